// The stand-in's control exports for tests (engine_standin.h). They are not engine
// calls: nothing here is journaled or checked.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "foundation/system/c_boundary.h"
#include "tests/support/engine/engine_standin.h"
#include "tests/support/engine/engine_state.h"
#include "tests/support/engine/page_action_runner.h"
#include "tests/support/engine/page_events.h"
#include "tests/support/engine/thread_mailbox.h"

// Declares every control export with C linkage and the engine's calling convention from the shared
// list, so each definition below must match its entry there.
#define ZORV_STANDIN_DECLARE_CONTROL(name, result, params) extern "C" result ZORV_ENGINE_CALL name params;
ZORV_STANDIN_CONTROLS(ZORV_STANDIN_DECLARE_CONTROL)
#undef ZORV_STANDIN_DECLARE_CONTROL

using namespace zorv;
using namespace zorv::engine_standin;
using engine::View;

namespace {

// Every export runs its body through guardedCall from the C boundary header; the export returns
// what guardedCall returns.
template <typename Body>
auto exported(Body body) {
    return guardedCall(body);
}

// The view handle, taken as a number, is the key the state finds its views by.
std::uintptr_t handleOf(View view) { return reinterpret_cast<std::uintptr_t>(view); }

// The view of that handle, live or not; null for no view.
ViewRecord* anyView(View view) { return engineState().findView(handleOf(view)); }

// Maps the control constants to the view's text fields; any other number gives none, and the
// setter and clearer then change nothing.
std::optional<ViewString> viewStringOf(int which) {
    switch (which) {
    case ZORV_STANDIN_TITLE: return ViewString::Title;
    case ZORV_STANDIN_URL: return ViewString::Url;
    case ZORV_STANDIN_COOKIE: return ViewString::Cookie;
    default: return std::nullopt;
    }
}

ScriptContent contentOf(int kind, const char* text) {
    // A kind outside the UNDEFINED to STRING range becomes UNDEFINED. Text is kept only for a
    // String, converted from UTF-8, so other kinds carry an empty text.
    if (kind < ZORV_STANDIN_UNDEFINED || kind > ZORV_STANDIN_STRING) kind = ZORV_STANDIN_UNDEFINED;
    ScriptContent content{static_cast<ScriptKind>(kind), {}};
    if (content.kind == ScriptKind::String && text != nullptr) content.text = utf8ToWide(std::string_view(text));
    return content;
}

// Snapshots that the indexed readers read, and the buffers behind returned texts.
std::vector<CallRecord> callSnapshot;
std::vector<std::string> violationSnapshot;
// A returned text pointer stays valid only until the next call that refills the same buffer, so a
// caller copies it before asking again.
std::string returnedReply;
std::string returnedPrompt;
std::string returnedScript;
std::string returnedSwitch;
std::string returnedUrl;
Bytes returnedRequest;
Bytes returnedDocument;

// Stores the text in the given buffer and returns its characters; e.g. a second stubScript call
// replaces what the first one's pointer showed.
const char* keep(std::string& buffer, std::string text) {
    buffer = std::move(text);
    return buffer.c_str();
}

// Gives -1 when there is no block. Otherwise it copies at most size bytes and returns that count,
// a negative size counting as 0; e.g. a 10-byte block asked with size 4 returns 4. With out null
// nothing is copied, but the count is still capped by size.
int copyBlock(const std::optional<Bytes>& block, unsigned char* out, int size) {
    if (!block) return -1;
    const std::size_t count = std::min(block->size(), static_cast<std::size_t>(std::max(size, 0)));
    if (out != nullptr) std::memcpy(out, block->data(), count);
    return static_cast<int>(count);
}

}  // namespace

extern "C" void ZORV_ENGINE_CALL stubReset() {
    exported([] {
        // Page actions stop before the state resets, so no action runs against state while it is
        // being cleared.
        pageActions().stop();
        engineState().reset();
    });
}

extern "C" void ZORV_ENGINE_CALL stubFailNextCreateView() {
    exported([] {
        // Each setter holds the state's lock for the whole change, because engine calls on other
        // threads read the same state.
        const EngineState::Lock held = engineState().lock();
        engineState().failNextView = true;
    });
}

extern "C" void ZORV_ENGINE_CALL stubSetEventResult(const char* function, engine::BoolResult result) {
    exported([&] {
        const EngineState::Lock held = engineState().lock();
        // A later result for the same function name replaces the earlier one; a null name is
        // ignored.
        if (function != nullptr) engineState().eventResults[function] = result;
    });
}

extern "C" void ZORV_ENGINE_CALL stubSetContentSize(View view, int width, int height) {
    exported([&] {
        const EngineState::Lock held = engineState().lock();
        ViewRecord* record = anyView(view);
        if (record == nullptr) return;
        // A negative width or height removes any size set before instead of storing one.
        if (width < 0 || height < 0) record->contentSize.reset();
        else record->contentSize = std::pair(width, height);
    });
}

extern "C" void ZORV_ENGINE_CALL stubSetCaretRect(View view, int x, int y, int width, int height) {
    exported([&] {
        const EngineState::Lock held = engineState().lock();
        if (ViewRecord* record = anyView(view)) record->caret = {x, y, width, height};
    });
}

extern "C" void ZORV_ENGINE_CALL stubSetPaintPattern(View view, bool pattern) {
    exported([&] {
        const EngineState::Lock held = engineState().lock();
        if (ViewRecord* record = anyView(view)) {
            record->pattern = pattern;
            // Marks the view changed after the new pattern is stored, as the view string setter
            // and clearer also do.
            record->changed();
        }
    });
}

extern "C" void ZORV_ENGINE_CALL stubSetScriptResult(const char* script, int kind, const char* text) {
    exported([&] {
        const EngineState::Lock held = engineState().lock();
        if (script != nullptr) engineState().scriptResults[script] = contentOf(kind, text);
    });
}

extern "C" void ZORV_ENGINE_CALL stubSetViewString(View view, int which, const char* text) {
    exported([&] {
        const EngineState::Lock held = engineState().lock();
        ViewRecord* record = anyView(view);
        const std::optional<ViewString> field = viewStringOf(which);
        if (record == nullptr || !field) return;
        // A null text stores an override that holds no text, which is not the same as having no
        // override; stubClearViewString removes the override instead.
        record->overrides[*field] = text != nullptr ? std::optional<std::string>(text) : std::nullopt;
        record->changed();
    });
}

extern "C" void ZORV_ENGINE_CALL stubClearViewString(View view, int which) {
    exported([&] {
        const EngineState::Lock held = engineState().lock();
        ViewRecord* record = anyView(view);
        const std::optional<ViewString> field = viewStringOf(which);
        if (record == nullptr || !field) return;
        record->overrides.erase(*field);
        record->changed();
    });
}

extern "C" int ZORV_ENGINE_CALL stubCallCount() {
    return exported([] {
        // Refreshes the snapshot that every indexed call reader reads, so a test asks for the
        // count first; later calls do not appear until the count is asked again.
        callSnapshot = engineState().journal().calls();
        return static_cast<int>(callSnapshot.size());
    });
}

extern "C" const char* ZORV_ENGINE_CALL stubCallName(int index) {
    return exported([&]() -> const char* {
        // An index outside the snapshot gives null. For the same case the argument count gives -1
        // and the thread gives 0.
        if (index < 0 || static_cast<std::size_t>(index) >= callSnapshot.size()) return nullptr;
        return callSnapshot[static_cast<std::size_t>(index)].name.c_str();
    });
}

extern "C" int ZORV_ENGINE_CALL stubCallArgumentCount(int index) {
    return exported([&] {
        if (index < 0 || static_cast<std::size_t>(index) >= callSnapshot.size()) return -1;
        return static_cast<int>(callSnapshot[static_cast<std::size_t>(index)].arguments.size());
    });
}

extern "C" const char* ZORV_ENGINE_CALL stubCallArgument(int index, int argument) {
    return exported([&]() -> const char* {
        if (index < 0 || static_cast<std::size_t>(index) >= callSnapshot.size()) return nullptr;
        const auto& arguments = callSnapshot[static_cast<std::size_t>(index)].arguments;
        if (argument < 0 || static_cast<std::size_t>(argument) >= arguments.size()) return nullptr;
        return arguments[static_cast<std::size_t>(argument)].c_str();
    });
}

extern "C" DWORD ZORV_ENGINE_CALL stubCallThread(int index) {
    return exported([&]() -> DWORD {
        if (index < 0 || static_cast<std::size_t>(index) >= callSnapshot.size()) return 0;
        return callSnapshot[static_cast<std::size_t>(index)].thread;
    });
}

extern "C" void ZORV_ENGINE_CALL stubClearCallLog() {
    exported([] {
        // The journal and both snapshots are emptied together, so indexed readers find nothing
        // until a count refreshes them.
        engineState().journal().clear();
        callSnapshot.clear();
        violationSnapshot.clear();
    });
}

extern "C" int ZORV_ENGINE_CALL stubViolationCount() {
    return exported([] {
        // Refreshes the snapshot that stubViolation reads, as stubCallCount does for calls.
        violationSnapshot = engineState().journal().violations();
        return static_cast<int>(violationSnapshot.size());
    });
}

extern "C" const char* ZORV_ENGINE_CALL stubViolation(int index) {
    return exported([&]() -> const char* {
        if (index < 0 || static_cast<std::size_t>(index) >= violationSnapshot.size()) return nullptr;
        return violationSnapshot[static_cast<std::size_t>(index)].c_str();
    });
}

extern "C" int ZORV_ENGINE_CALL stubSettingsBlock(unsigned char* out, int size) {
    return exported([&] {
        const EngineState::Lock held = engineState().lock();
        // Gives -1 when no settings block was set.
        return copyBlock(engineState().settings, out, size);
    });
}

extern "C" int ZORV_ENGINE_CALL stubProxyBlock(View view, unsigned char* out, int size) {
    return exported([&] {
        const EngineState::Lock held = engineState().lock();
        const ViewRecord* record = anyView(view);
        // An empty proxy block gives -1, the same as an unknown view.
        if (record == nullptr || record->proxy.empty()) return -1;
        return copyBlock(record->proxy, out, size);
    });
}

extern "C" int ZORV_ENGINE_CALL stubViewCount() {
    return exported([] {
        const EngineState::Lock held = engineState().lock();
        return static_cast<int>(engineState().views.size());
    });
}

extern "C" View ZORV_ENGINE_CALL stubView(int index) {
    return exported([&]() -> View {
        const EngineState::Lock held = engineState().lock();
        const auto& views = engineState().views;  // ordered by handle, which grows with each view
        if (index < 0 || static_cast<std::size_t>(index) >= views.size()) return nullptr;
        // std::next walks the ordered map from its start, so index 2 gives the third handle in
        // order.
        return reinterpret_cast<View>(std::next(views.begin(), index)->first);
    });
}

extern "C" int ZORV_ENGINE_CALL stubScriptCount(View view) {
    return exported([&] {
        const EngineState::Lock held = engineState().lock();
        const ViewRecord* record = anyView(view);
        // -1 tells an unknown view apart from a known view with no scripts.
        return record != nullptr ? static_cast<int>(record->scripts.size()) : -1;
    });
}

extern "C" const char* ZORV_ENGINE_CALL stubScript(View view, int index) {
    return exported([&]() -> const char* {
        const EngineState::Lock held = engineState().lock();
        const ViewRecord* record = anyView(view);
        if (record == nullptr || index < 0 || static_cast<std::size_t>(index) >= record->scripts.size()) return nullptr;
        return keep(returnedScript, record->scripts[static_cast<std::size_t>(index)]);
    });
}

extern "C" const char* ZORV_ENGINE_CALL stubViewSwitch(View view, const char* function) {
    return exported([&]() -> const char* {
        const EngineState::Lock held = engineState().lock();
        const ViewRecord* record = anyView(view);
        if (record == nullptr || function == nullptr) return nullptr;
        const auto found = record->switches.find(function);
        return found != record->switches.end() ? keep(returnedSwitch, found->second) : nullptr;
    });
}

extern "C" const unsigned char* ZORV_ENGINE_CALL stubViewDocument(View view, int* length) {
    return exported([&]() -> const unsigned char* {
        const EngineState::Lock held = engineState().lock();
        const ViewRecord* record = anyView(view);
        // The length is reported for any known view, but the data pointer only once its load has
        // succeeded; an unknown view gives length 0 and null.
        returnedDocument = record != nullptr ? record->document : Bytes();
        if (length != nullptr) *length = static_cast<int>(returnedDocument.size());
        return record != nullptr && record->load == LoadState::Succeeded ? returnedDocument.data() : nullptr;
    });
}

extern "C" const char* ZORV_ENGINE_CALL stubViewUrl(View view) {
    return exported([&]() -> const char* {
        const EngineState::Lock held = engineState().lock();
        const ViewRecord* record = anyView(view);
        return record != nullptr ? keep(returnedUrl, record->url) : nullptr;
    });
}

extern "C" int ZORV_ENGINE_CALL stubRunPending() {
    return exported([] { return mailbox().runPending(); });
}

extern "C" int ZORV_ENGINE_CALL stubRequest(View view, const char* url, const unsigned char** data, int* length) {
    return exported([&] {
        // A null url is passed on as an empty one.
        RequestOutcome outcome = requestUrl(handleOf(view), url != nullptr ? url : "");
        returnedRequest = std::move(outcome.data);
        if (data != nullptr) *data = returnedRequest.data();
        if (length != nullptr) *length = static_cast<int>(returnedRequest.size());
        // -1 when no handler took the url, 1 when one answered, 0 when one took it without
        // answering; data and length are set in every case.
        if (!outcome.handler) return -1;
        return outcome.answered ? 1 : 0;
    });
}

extern "C" int ZORV_ENGINE_CALL stubCallBound(const char* name, View view, int count, const int* kinds,
                                              const char* const* texts, const char** reply) {
    return exported([&] {
        std::vector<ScriptContent> arguments;
        for (int i = 0; i < count; ++i) {
            // Argument i pairs kinds[i] with texts[i]. A null kinds array makes every argument
            // undefined, and a null texts array leaves every argument without text.
            arguments.push_back(contentOf(kinds != nullptr ? kinds[i] : ZORV_STANDIN_UNDEFINED,
                                          texts != nullptr ? texts[i] : nullptr));
        }
        const BoundCallOutcome outcome = callBound(name != nullptr ? name : "", handleOf(view), arguments);
        if (reply != nullptr) *reply = keep(returnedReply, outcome.reply ? wideToUtf8(outcome.reply->text) : "");
        // -1 when nothing is bound under the name, 0 when it is bound but gave no reply, otherwise
        // the reply's kind as its number; the reply text is set in every case, empty when there is
        // no reply.
        if (!outcome.bound) return -1;
        return outcome.reply ? static_cast<int>(outcome.reply->kind) : 0;
    });
}

extern "C" int ZORV_ENGINE_CALL stubFireAlert(View view, const char* message) {
    // A null message is sent as an empty one, here and in the confirm and prompt exports.
    return exported([&] { return fireAlert(handleOf(view), utf8ToWide(std::string_view(message ? message : ""))); });
}

extern "C" int ZORV_ENGINE_CALL stubFireConfirm(View view, const char* message) {
    return exported([&] { return fireConfirm(handleOf(view), utf8ToWide(std::string_view(message ? message : ""))); });
}

extern "C" int ZORV_ENGINE_CALL stubFirePrompt(View view, const char* message, const char* defaultText,
                                               const char** result) {
    return exported([&] {
        std::wstring text;
        const int answer = firePrompt(handleOf(view), utf8ToWide(std::string_view(message ? message : "")),
                                      utf8ToWide(std::string_view(defaultText ? defaultText : "")), text);
        // The prompt's answer text goes back through result, kept in its own buffer.
        if (result != nullptr) *result = keep(returnedPrompt, wideToUtf8(text));
        return answer;
    });
}

extern "C" int ZORV_ENGINE_CALL stubFirePaint(View view, int x, int y, int width, int height, bool fromOtherThread) {
    return exported([&] {
        // Turns origin and size into edges; e.g. x 10, y 20, width 30 and height 40 give left 10,
        // top 20, right 40 and bottom 60.
        const RECT area{x, y, x + width, y + height};
        return firePaint(handleOf(view), area, fromOtherThread) ? 1 : 0;
    });
}

extern "C" int ZORV_ENGINE_CALL stubPaintsAnnounced(View view, int* blank) {
    return exported([&] {
        const EngineState::Lock held = engineState().lock();
        const ViewRecord* record = anyView(view);
        // -1 for an unknown view. Otherwise it gives the count of announced paints, and writes the
        // count of blank ones to blank when that pointer is given.
        if (record == nullptr) return -1;
        if (blank != nullptr) *blank = record->blankPaintsAnnounced;
        return record->paintsAnnounced;
    });
}

extern "C" void ZORV_ENGINE_CALL stubStartActions(const char* script, const wchar_t* reportPath) {
    // A null script or report path becomes an empty text before the page actions start.
    exported([&] { pageActions().start(script != nullptr ? script : "", reportPath != nullptr ? reportPath : L""); });
}
