// The engine's exports. Each one records its call, checks the view (or execution
// state, string, request) and its thread, and then does what engine_standin.h says.
// None lets an exception out: the program's frames are on the stack.
#include <windows.h>

#include <algorithm>
#include <concepts>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "foundation/system/c_boundary.h"
#include "tests/support/engine/engine_state.h"
#include "tests/support/engine/memory_extent.h"
#include "tests/support/engine/page_action_runner.h"
#include "tests/support/engine/page_events.h"
#include "tests/support/engine/thread_mailbox.h"
#include "webview/engine/engine_api.h"

// One declaration for both sides: each export is declared from the program's own list,
// so a definition below whose signature differs from it does not compile.
#define ZORV_STANDIN_DECLARE_EXPORT(name, result, params) extern "C" result ZORV_ENGINE_CALL name params;
// Implements the engine's exported C functions on one shared EngineState: each export runs its
// body through guardedCall, takes the state lock, journals its name, arguments and calling thread,
// and then, except wkeIsInitialize, checks what it was handed through useView, useState,
// useString, useJob or useEngine. Most view calls go through enterView, whose ViewCall keeps the
// lock for the rest of the body and carries the view record or null; a rejected call still leaves
// its journal entry and answers a neutral value. Setters mostly keep their argument as text in the
// view's switches map under the export's name, and string getters copy their answer into buffers
// held by the view record. Exports that hand control onward, such as script runs, view creation
// and repaint, release the lock before calling pageActions() or repaintIfNeeded. Initialisation
// records the engine thread and opens a mailbox, and each thread that creates a view opens its
// own.
ZORV_ENGINE_EXPORTS(ZORV_STANDIN_DECLARE_EXPORT)
#undef ZORV_STANDIN_DECLARE_EXPORT

using namespace zorv;
using namespace zorv::engine_standin;
using engine::BoolResult;
using engine::CallbackKind;
using engine::EngineString;
using engine::Frame;
using engine::NetJob;
using engine::ScriptState;
using engine::View;

namespace {

// ---- Arguments as the journal writes them ----

constexpr std::size_t kRecordedTextLimit = 4096;

// Appended after a cut text: a 5000-unit text keeps its first 4096 units followed by "...(5000
// units)", so the journal shows both the start and the full length.
std::string cutNote(std::size_t length) { return "...(" + std::to_string(length) + " units)"; }
std::string describe(const char* text) {
    // A null pointer is never measured; rawText gives the journal its form for it.
    if (text == nullptr) return rawText(text);
    const std::size_t length = std::strlen(text);
    if (length <= kRecordedTextLimit) return std::string(text, length);
    return std::string(text, kRecordedTextLimit) + cutNote(length);
}
std::string describe(const wchar_t* text) {
    if (text == nullptr) return wideText(text);
    const std::size_t length = std::wcslen(text);
    // Lengths here are counted in wchar_t units, not bytes, and the same 4096-unit limit applies;
    // wideText converts only the kept units.
    if (length <= kRecordedTextLimit) return wideText(text, length);
    return wideText(text, kRecordedTextLimit) + cutNote(length);
}
// These non-template overloads win over the integral and pointer templates below, so a bool is
// written by boolText and a const char* or const wchar_t* as text rather than as an address.
std::string describe(bool value) { return boolText(value); }
std::string describe(float value) {
    char text[32];
    // %g keeps short values short: 1.5f is written as 1.5 and 100.0f as 100.
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}
std::string describe(POINT point) { return std::to_string(point.x) + "," + std::to_string(point.y); }
// Every other integer type, WPARAM, LPARAM and the unsigned key codes included, is written in
// decimal.
template <std::integral Number>
std::string describe(Number value) {
    return std::to_string(value);
}
// Any remaining pointer, such as a handle, callback, parameter or buffer, is journalled by its
// address only and never dereferenced here.
template <typename Pointer>
    requires std::is_pointer_v<Pointer>
std::string describe(Pointer pointer) {
    return addressText(reinterpret_cast<std::uintptr_t>(pointer));
}

// Each argument goes through the describe overload its type selects, and the entry carries the
// calling thread's id; every caller in this file already holds the state lock.
template <typename... Args>
void record(const char* function, Args... args) {
    engineState().journal().record(CallRecord{function, {describe(args)...}, ::GetCurrentThreadId()});
}

// Views are integer handles cast to the API's View type and back; nothing here dereferences a
// View.
std::uintptr_t handleOf(View view) { return reinterpret_cast<std::uintptr_t>(view); }
View viewOf(std::uintptr_t handle) { return reinterpret_cast<View>(handle); }

// The body of an export: any exception ends in the export's neutral answer.
template <typename Body>
auto exported(Body body) {
    return guardedCall(body);
}

// A call on a view: recorded, checked, and answered while the state is locked.
struct ViewCall {
    // Held from enterView until the ViewCall is destroyed at the end of the export's body, unless
    // runScript or wkeRepaintIfNeeded unlock it first.
    EngineState::Lock lock;
    ViewRecord* view;  // null: no live view, the call is a violation and does nothing
};

template <typename... Args>
ViewCall enterView(const char* function, View view, Args... args) {
    EngineState& state = engineState();
    // The lock is taken before anything is journalled or looked up, so the entry and the check of
    // the handle happen as one step with respect to other threads.
    ViewCall call{state.lock(), nullptr};
    // The view goes to record as the first argument, so view calls journal the handle's address
    // first; recording comes before useView, so the call is journalled even when the handle is
    // rejected.
    record(function, view, args...);
    call.view = state.useView(function, view);
    return call;
}

// Setters whose value only matters to tests: kept under the function's name.
template <typename Value>
void keepSwitch(const char* function, View view, Value value) {
    // The stored value is the journal's text of the argument, so a wide string over 4096 units is
    // kept cut with its length note, and a later call of the same setter replaces the earlier
    // value.
    const ViewCall call = enterView(function, view, value);
    if (call.view != nullptr) call.view->switches[function] = describe(value);
}

// Answers the value that the view's last call of the setter left, `otherwise` before one.
std::string switchValue(const ViewRecord& view, const char* setter, const char* otherwise) {
    // Example: wkeIsCookieEnabled asks for "wkeSetCookieEnabled" with "1", so a view on which that
    // setter was never called counts as enabled.
    const auto found = view.switches.find(setter);
    return found != view.switches.end() ? found->second : otherwise;
}

BoolResult eventResult(const char* function) {
    // Tests preset one result per export name and any export without one answers 0; callers read
    // this map while their ViewCall holds the lock, and answer it whether or not the view was
    // accepted.
    const auto& results = engineState().eventResults;
    const auto found = results.find(function);
    return found != results.end() ? found->second : 0;
}

template <typename Routine>
void registerCallback(const char* function, View view, CallbackKind kind, Routine routine, void* param,
                      Routine ViewRecord::*typed = nullptr) {
    // The routine and param are journalled as addresses; a rejected view stores nothing.
    const ViewCall call = enterView(function, view, routine, param);
    if (call.view == nullptr) return;
    // Both are kept as integers in the slot for the kind, so a later registration of the same
    // kind, a null routine included, replaces the earlier one.
    call.view->registrations[static_cast<int>(kind)] = {reinterpret_cast<std::uintptr_t>(routine),
                                                        reinterpret_cast<std::uintptr_t>(param)};
    // Only kinds that the engine calls back pass a member pointer; the forwarded kinds leave it
    // null and keep just the integer pair.
    if (typed != nullptr) call.view->*typed = routine;
}

// The fixed-size block the program hands over, read no further than it is readable.
Bytes readBlock(const char* function, const void* address, std::size_t size) {
    // Example: a 24-byte block with only 10 readable bytes gives a violation naming 10 of 24 and a
    // copy of those 10 bytes; the engine goes on with the short copy.
    const std::size_t readable = readableBytes(address, size);
    if (readable < size) {
        engineState().journal().violation(std::string(function) + ": the block at " + addressText(address) + " has " +
                                          std::to_string(readable) + " readable bytes of the " +
                                          std::to_string(size) + " the engine reads");
    }
    const auto* bytes = static_cast<const std::uint8_t*>(address);
    // When nothing is readable the address is not touched and the copy is empty.
    return readable == 0 ? Bytes() : Bytes(bytes, bytes + readable);
}

bool isUtf8(const char* text) {
    // A null or empty text counts as UTF-8 and never reaches the conversion.
    if (text == nullptr || *text == '\0') return true;
    // With MB_ERR_INVALID_CHARS the call returns 0 on any malformed sequence; a length of -1
    // measures up to the NUL, and a null output buffer only asks for the size, so nothing is
    // converted.
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0) > 0;
}

// A text handed with a length: the units up to the length or the first NUL, whichever
// comes first; a length past the NUL is a violation.
std::wstring measuredText(const char* function, const wchar_t* text, std::size_t length) {
    // A null text with length 0 is an empty text with no violation; with any other length it is
    // reported and still empty.
    if (text == nullptr) {
        if (length != 0) engineState().journal().violation(std::string(function) + ": no text but a length of " +
                                                           std::to_string(length));
        return {};
    }
    // wcsnlen reads at most length units, so the scan stops at the given length even without a
    // NUL. Example: L"ab" passed with length 5 gives 2 units, a violation naming 5 and 2, and the
    // text L"ab".
    const std::size_t units = ::wcsnlen(text, length);
    if (units < length) {
        engineState().journal().violation(std::string(function) + ": a length of " + std::to_string(length) +
                                          " for a text of " + std::to_string(units) + " units");
    }
    return std::wstring(text, units);
}

// What lies between a text's NUL and the length it came with, which the engine takes
// as part of the string: nothing ("") when the length stops at the NUL; "then N zero
// units" when they all lie in the text's own storage and are zero; else what is amiss.
std::string unitsPastTheText(const wchar_t* text, std::size_t length) {
    // Example: a 5-unit buffer holding L"ab" and three zeros, passed with length 5, gives "then 3
    // zero units"; had only 3 of those 5 units been readable, the answer would be "then 3 units, 2
    // of them past the text's storage".
    if (text == nullptr) return "";
    const std::size_t units = ::wcsnlen(text, length);
    if (units >= length) return "";
    const std::string past = "then " + std::to_string(length - units) + " ";
    // Readability is measured before the tail is read, so the all_of below runs only when every
    // unit up to length is readable.
    const std::size_t stored = readableBytes(text, length * sizeof(wchar_t)) / sizeof(wchar_t);
    if (stored < length) {
        return past + "units, " + std::to_string(length - stored) + " of them past the text's storage";
    }
    const bool zero = std::all_of(text + units, text + length, [](wchar_t unit) { return unit == L'\0'; });
    return past + (zero ? "zero units" : "units, not all zero");
}

engine::ScriptValue runScript(ViewCall& call, const char* function, std::string text) {
    EngineState& state = engineState();
    // A rejected view runs nothing and answers Undefined; the lock then stays held until the
    // caller's ViewCall ends.
    if (call.view == nullptr) return ScriptValues::constant(ScriptKind::Undefined);
    // The script text is kept twice: in the view's own list and in the engine-wide list of runs,
    // together with the view's handle and the export's name.
    call.view->scripts.push_back(text);
    state.scriptRuns.push_back({call.view->handle, function, text});
    // Tests preset answers by exact script text, and a script without one gives Undefined; the
    // value is made while the lock is still held.
    const auto canned = state.scriptResults.find(text);
    const engine::ScriptValue result = canned != state.scriptResults.end()
                                           ? state.values.make(canned->second)
                                           : ScriptValues::constant(ScriptKind::Undefined);
    // The lock is released before pageActions().hear(), so that call runs with the state unlocked;
    // the answer is already fixed by then.
    call.lock.unlock();
    pageActions().hear();
    return result;
}

void load(const char* function, View view, const wchar_t* url) {
    const ViewCall call = enterView(function, view, url);
    if (call.view == nullptr) return;
    // A null address is reported, leaves the view's kept HTML as it was and starts nothing.
    if (url == nullptr) {
        engineState().journal().violation(std::string(function) + ": no address");
        return;
    }
    // Clearing the kept HTML means a later wkeReload navigates to this address instead of
    // replaying markup from an earlier wkeLoadHTMLW.
    call.view->html.reset();
    startNavigation(call.view->handle, wideToUtf8(url));
}

// The text the view answers for a replaceable string: the test's, else its own.
std::optional<std::string> viewString(const ViewRecord& view, ViewString which, std::optional<std::string> own) {
    // A test's override wins even when the view has its own text; with neither, the getter returns
    // null.
    const auto replaced = view.overrides.find(which);
    return replaced != view.overrides.end() ? replaced->second : std::move(own);
}

// The answer points into a buffer held by the view record, so it stays usable until the same
// getter on the same view refills that buffer; an empty optional gives null, an empty string a
// pointer to "".
const char* keepReturned(std::string& buffer, const std::optional<std::string>& text) {
    if (!text) return nullptr;
    buffer = *text;
    return buffer.c_str();
}

const wchar_t* keepReturned(std::wstring& buffer, const std::optional<std::string>& text) {
    if (!text) return nullptr;
    // The wide buffer is filled from the UTF-8 text, so the narrow and wide getters of one string
    // each keep their own buffer.
    buffer = utf8ToWide(*text);
    return buffer.c_str();
}

std::optional<std::string> ownTitle(const ViewRecord& view) {
    // A page without a title answers nullopt, so wkeGetTitleW returns null rather than an empty
    // string unless a test overrides it.
    if (view.page.title.empty()) return std::nullopt;
    return wideToUtf8(view.page.title);
}

// Frames: each view has its main frame only.
bool isMainFrameOf(const ViewRecord& view, Frame frame) { return reinterpret_cast<std::uintptr_t>(frame) == view.mainFrame; }

void checkFrame(const char* function, const ViewRecord& view, Frame frame) {
    // A frame other than the view's main frame is only reported; callers carry on with the view's
    // single script state as if the frame matched.
    if (!isMainFrameOf(view, frame)) {
        engineState().journal().violation(std::string(function) + ": " + addressText(frame) +
                                          " is not a frame of the view");
    }
}

void initialise(const char* function, std::optional<Bytes> settings) {
    EngineState& state = engineState();
    // A second initialisation is reported but still carried out: the engine thread becomes the
    // caller's and the settings are replaced.
    if (state.initialised) state.journal().violation(std::string(function) + ": the engine was already initialised");
    state.initialised = true;
    state.engineThread = ::GetCurrentThreadId();
    // wkeInitialize stores nullopt, while wkeInitializeEx always stores a block, possibly short or
    // empty, so the two calls stay distinguishable.
    state.settings = std::move(settings);
    mailbox().openForThisThread();
}

}  // namespace

// ---- Start-up ----

extern "C" BoolResult ZORV_ENGINE_CALL wkeIsInitialize() {
    return exported([] {
        // Unlike the other engine-wide exports it makes no useEngine check, so asking before
        // initialisation is not reported.
        const EngineState::Lock held = engineState().lock();
        record("wkeIsInitialize");
        return BoolResult{engineState().initialised ? 1u : 0u};
    });
}

extern "C" void ZORV_ENGINE_CALL wkeInitializeEx(const engine::EngineSettings* settings) {
    exported([&] {
        const EngineState::Lock held = engineState().lock();
        record("wkeInitializeEx", settings);
        // The settings block is copied at once, up to sizeof(engine::EngineSettings) or as much of
        // it as is readable, before initialise stores it.
        initialise("wkeInitializeEx", readBlock("wkeInitializeEx", settings, sizeof(engine::EngineSettings)));
    });
}

extern "C" void ZORV_ENGINE_CALL wkeInitialize() {
    exported([] {
        const EngineState::Lock held = engineState().lock();
        record("wkeInitialize");
        initialise("wkeInitialize", std::nullopt);
    });
}

// ---- Views ----

extern "C" View ZORV_ENGINE_CALL wkeCreateWebView() {
    return exported([]() -> View {
        EngineState& state = engineState();
        EngineState::Lock held = state.lock();
        record("wkeCreateWebView");
        // The useEngine answer is not used, so a call before initialisation is reported and the
        // view is still made.
        state.useEngine("wkeCreateWebView");
        // failNextView is a one-shot switch: the next creation answers null and clears it, and no
        // view record or mailbox is made for that call.
        if (state.failNextView) {
            state.failNextView = false;
            return nullptr;
        }
        mailbox().openForThisThread();
        // addView records the creating thread's id; only the handle, not the record, is used once
        // the lock is dropped.
        const std::uintptr_t handle = state.addView(::GetCurrentThreadId()).handle;
        // The lock is dropped before pageActions().viewMade, so that hook runs with the state
        // unlocked.
        held.unlock();
        pageActions().viewMade(handle);
        return viewOf(handle);
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSetHandle(View view, HWND window) {
    exported([&] {
        const ViewCall call = enterView("wkeSetHandle", view, window);
        // The window is kept as given, unchecked, and wkeGetHostHWND hands it back.
        if (call.view != nullptr) call.view->host = window;
    });
}

extern "C" void ZORV_ENGINE_CALL wkeDestroyWebView(View view) {
    exported([&] {
        const ViewCall call = enterView("wkeDestroyWebView", view);
        if (call.view == nullptr) return;
        EngineState& state = engineState();
        // The entry keyed by the view's script state leaves the frames map, the same value
        // wkeGlobalExec hands out as a ScriptState.
        state.frames.erase(call.view->globalState);
        ViewRecord& dead = *call.view;
        // The record stays in the state with alive cleared instead of being erased; its canvas is
        // emptied and every registration and typed callback dropped, so nothing kept for the view
        // still holds the program's routines or parameters.
        dead.alive = false;
        dead.canvas.resize(0, 0);
        dead.registrations = {};
        dead.paint = nullptr;
        dead.loadUrlBegin = nullptr;
        dead.alert = nullptr;
        dead.confirm = nullptr;
        dead.prompt = nullptr;
    });
}

extern "C" HWND ZORV_ENGINE_CALL wkeGetHostHWND(View view) {
    return exported([&]() -> HWND {
        const ViewCall call = enterView("wkeGetHostHWND", view);
        return call.view != nullptr ? call.view->host : nullptr;
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSetTransparent(View view, bool transparent) {
    exported([&] { keepSwitch("wkeSetTransparent", view, transparent); });
}

extern "C" void ZORV_ENGINE_CALL wkeResize(View view, int width, int height) {
    exported([&] {
        const ViewCall call = enterView("wkeResize", view, width, height);
        if (call.view == nullptr) return;
        // Width and height reach the canvas as given; changed() is called only after the canvas
        // has its new size.
        call.view->canvas.resize(width, height);
        call.view->changed();
    });
}

extern "C" void ZORV_ENGINE_CALL wkeRepaintIfNeeded(View view) {
    exported([&] {
        ViewCall call = enterView("wkeRepaintIfNeeded", view);
        if (call.view == nullptr) return;
        // The lock is released before repaintIfNeeded, which receives the handle rather than the
        // record and runs with the state unlocked.
        call.lock.unlock();
        repaintIfNeeded(handleOf(view));
    });
}

extern "C" HDC ZORV_ENGINE_CALL wkeGetViewDC(View view) {
    return exported([&]() -> HDC {
        const ViewCall call = enterView("wkeGetViewDC", view);
        if (call.view == nullptr) return nullptr;
        // The view is rendered into its canvas first, so the device context handed back holds
        // current content.
        engineState().render(*call.view);
        return call.view->canvas.dc();
    });
}

extern "C" int ZORV_ENGINE_CALL wkeGetWidth(View view) {
    return exported([&] {
        const ViewCall call = enterView("wkeGetWidth", view);
        return call.view != nullptr ? call.view->width() : 0;
    });
}

extern "C" int ZORV_ENGINE_CALL wkeGetHeight(View view) {
    return exported([&] {
        const ViewCall call = enterView("wkeGetHeight", view);
        return call.view != nullptr ? call.view->height() : 0;
    });
}

extern "C" int ZORV_ENGINE_CALL wkeGetContentWidth(View view) {
    return exported([&] {
        const ViewCall call = enterView("wkeGetContentWidth", view);
        if (call.view == nullptr) return 0;
        // contentSize, when a test has set it, overrides the view's own size; otherwise the
        // content is exactly as wide as the view.
        return call.view->contentSize ? call.view->contentSize->first : call.view->width();
    });
}

extern "C" int ZORV_ENGINE_CALL wkeGetContentHeight(View view) {
    return exported([&] {
        const ViewCall call = enterView("wkeGetContentHeight", view);
        if (call.view == nullptr) return 0;
        return call.view->contentSize ? call.view->contentSize->second : call.view->height();
    });
}

extern "C" void ZORV_ENGINE_CALL wkePaint(View view, void* bits, int pitch) {
    exported([&] {
        EngineState& state = engineState();
        const EngineState::Lock held = state.lock();
        // findView is used before useView so the journal entry can carry the view's size, or
        // "none" for an unknown handle, as an extra argument; the checking lookup follows.
        ViewRecord* target = state.findView(handleOf(view));
        const std::string size = target != nullptr ? std::to_string(target->width()) + "x" +
                                                         std::to_string(target->height())
                                                   : "none";
        record("wkePaint", view, bits, pitch, size.c_str());
        target = state.useView("wkePaint", view);
        if (target == nullptr) return;
        if (bits == nullptr) {
            state.journal().violation("wkePaint: no buffer");
            return;
        }
        const std::size_t rowBytes = static_cast<std::size_t>(target->width()) * 4;
        // A pitch of zero or less means rows packed at width*4 bytes.
        const std::size_t stride = pitch > 0 ? static_cast<std::size_t>(pitch) : rowBytes;
        const auto rows = static_cast<std::size_t>(target->height());
        // The last row needs only its own bytes, not a full stride. Example: a 100x50 view with
        // pitch 512 needs 512*49+400 = 25488 bytes; with pitch 0 it needs 400*49+400 = 20000.
        const std::size_t needed = rows == 0 || rowBytes == 0 ? 0 : stride * (rows - 1) + rowBytes;
        // An empty view needs nothing, and the buffer is not examined.
        if (needed == 0) return;
        // The engine writes the whole view: into memory the stand-in cannot size, it writes nothing.
        const std::optional<std::size_t> room = writableBytes(bits);
        if (!room || *room < needed) {
            state.journal().violation(
                "wkePaint: the buffer at " + addressText(bits) +
                (room ? " has " + std::to_string(*room) + " bytes, a " + std::to_string(target->width()) + " x " +
                            std::to_string(target->height()) + " view needs " + std::to_string(needed)
                      : std::string(" cannot be sized")) +
                "; nothing was painted");
            return;
        }
        // Rendering happens only once the buffer is known to be large enough.
        state.render(*target);
        const std::uint32_t* pixels = target->canvas.pixels();
        // A canvas without pixels leaves the buffer as it was.
        if (pixels == nullptr) return;
        // Rows are copied one by one because the destination stride may differ from the canvas's
        // packed rows of width*4 bytes.
        for (int y = 0; y < target->height(); ++y) {
            std::memcpy(static_cast<std::uint8_t*>(bits) + stride * static_cast<std::size_t>(y),
                        pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target->width()), rowBytes);
        }
    });
}

// ---- Input ----

extern "C" BoolResult ZORV_ENGINE_CALL wkeFireKeyDownEvent(View view, unsigned virtualKey, unsigned flags,
                                                           bool systemKey) {
    return exported([&] {
        // The event is journalled and checked but changes nothing in the view; the answer is the
        // preset for this export, 0 by default, even when the view was rejected.
        const ViewCall call = enterView("wkeFireKeyDownEvent", view, virtualKey, flags, systemKey);
        return eventResult("wkeFireKeyDownEvent");
    });
}

extern "C" BoolResult ZORV_ENGINE_CALL wkeFireKeyUpEvent(View view, unsigned virtualKey, unsigned flags, bool systemKey) {
    return exported([&] {
        const ViewCall call = enterView("wkeFireKeyUpEvent", view, virtualKey, flags, systemKey);
        return eventResult("wkeFireKeyUpEvent");
    });
}

extern "C" BoolResult ZORV_ENGINE_CALL wkeFireKeyPressEvent(View view, unsigned charCode, unsigned flags,
                                                            bool systemKey) {
    return exported([&] {
        const ViewCall call = enterView("wkeFireKeyPressEvent", view, charCode, flags, systemKey);
        return eventResult("wkeFireKeyPressEvent");
    });
}

extern "C" BoolResult ZORV_ENGINE_CALL wkeFireMouseEvent(View view, unsigned message, int x, int y, unsigned flags) {
    return exported([&] {
        const ViewCall call = enterView("wkeFireMouseEvent", view, message, x, y, flags);
        return eventResult("wkeFireMouseEvent");
    });
}

extern "C" BoolResult ZORV_ENGINE_CALL wkeFireContextMenuEvent(View view, int x, int y, unsigned flags) {
    return exported([&] {
        const ViewCall call = enterView("wkeFireContextMenuEvent", view, x, y, flags);
        return eventResult("wkeFireContextMenuEvent");
    });
}

extern "C" BoolResult ZORV_ENGINE_CALL wkeFireMouseWheelEvent(View view, int x, int y, int delta, unsigned flags) {
    return exported([&] {
        const ViewCall call = enterView("wkeFireMouseWheelEvent", view, x, y, delta, flags);
        return eventResult("wkeFireMouseWheelEvent");
    });
}

extern "C" BoolResult ZORV_ENGINE_CALL wkeFireWindowsMessage(View view, HWND window, UINT message, WPARAM wParam,
                                                             LPARAM lParam, LRESULT* result) {
    return exported([&] {
        // result is journalled as an address and never written.
        const ViewCall call = enterView("wkeFireWindowsMessage", view, window, message, wParam, lParam, result);
        return eventResult("wkeFireWindowsMessage");
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSetFocus(View view) {
    exported([&] {
        const ViewCall call = enterView("wkeSetFocus", view);
        // Focus is kept as the "focus" switch, "1" here and "0" from wkeKillFocus; no export reads
        // it back.
        if (call.view != nullptr) call.view->switches["focus"] = "1";
    });
}

extern "C" void ZORV_ENGINE_CALL wkeKillFocus(View view) {
    exported([&] {
        const ViewCall call = enterView("wkeKillFocus", view);
        if (call.view != nullptr) call.view->switches["focus"] = "0";
    });
}

extern "C" engine::CaretRect ZORV_ENGINE_CALL wkeGetCaretRect(View view) {
    return exported([&] {
        const ViewCall call = enterView("wkeGetCaretRect", view);
        // A rejected view answers a value-initialised CaretRect.
        return call.view != nullptr ? call.view->caret : engine::CaretRect{};
    });
}

// ---- Callback registrations ----

extern "C" void ZORV_ENGINE_CALL wkeOnPaintUpdated(View view, engine::PaintUpdatedCallback callback, void* param) {
    exported([&] {
        // PaintUpdated, AlertBox, ConfirmBox, PromptBox and LoadUrlBegin also keep the typed
        // routine in the view record, and wkeDestroyWebView clears each of those five members.
        registerCallback("wkeOnPaintUpdated", view, CallbackKind::PaintUpdated, callback, param, &ViewRecord::paint);
    });
}

extern "C" void ZORV_ENGINE_CALL wkeOnAlertBox(View view, engine::AlertBoxCallback callback, void* param) {
    exported([&] { registerCallback("wkeOnAlertBox", view, CallbackKind::AlertBox, callback, param, &ViewRecord::alert); });
}

extern "C" void ZORV_ENGINE_CALL wkeOnConfirmBox(View view, engine::ConfirmBoxCallback callback, void* param) {
    exported([&] {
        registerCallback("wkeOnConfirmBox", view, CallbackKind::ConfirmBox, callback, param, &ViewRecord::confirm);
    });
}

extern "C" void ZORV_ENGINE_CALL wkeOnPromptBox(View view, engine::PromptBoxCallback callback, void* param) {
    exported([&] {
        registerCallback("wkeOnPromptBox", view, CallbackKind::PromptBox, callback, param, &ViewRecord::prompt);
    });
}

extern "C" void ZORV_ENGINE_CALL wkeOnLoadUrlBegin(View view, engine::LoadUrlBeginCallback callback, void* param) {
    exported([&] {
        registerCallback("wkeOnLoadUrlBegin", view, CallbackKind::LoadUrlBegin, callback, param,
                         &ViewRecord::loadUrlBegin);
    });
}

// The kinds the program only forwards: kept, never called.
#define ZORV_STANDIN_STORED_CALLBACK(function, kind, type)                                              \
    extern "C" void ZORV_ENGINE_CALL function(View view, engine::type callback, void* param) {          \
        exported([&] { registerCallback(#function, view, CallbackKind::kind, callback, param); });       \
    }
// Each line defines one export that records only the routine and parameter in the slot of its
// kind, with no typed copy.
ZORV_STANDIN_STORED_CALLBACK(wkeOnTitleChanged, TitleChanged, Forwarded3Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnURLChanged, URLChanged, Forwarded3Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnURLChanged2, URLChanged2, Forwarded4Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnNavigation, Navigation, Forwarded4Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnCreateView, CreateView, Forwarded5Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnDocumentReady, DocumentReady, Forwarded2Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnDocumentReady2, DocumentReady2, Forwarded3Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnLoadingFinish, LoadingFinish, Forwarded5Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnDownload, Download, Forwarded3Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnConsole, Console, Forwarded7Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnLoadUrlEnd, LoadUrlEnd, Forwarded6Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnDidCreateScriptContext, DidCreateScriptContext, Forwarded6Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnWillReleaseScriptContext, WillReleaseScriptContext, Forwarded5Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeNetOnResponse, NetOnResponse, Forwarded4Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnMouseOverUrlChanged, MouseOverUrlChanged, Forwarded3Callback)
ZORV_STANDIN_STORED_CALLBACK(wkeOnWillMediaLoad, WillMediaLoad, Forwarded4Callback)
#undef ZORV_STANDIN_STORED_CALLBACK

extern "C" void ZORV_ENGINE_CALL wkeShowDevtools(View view, const wchar_t* path, engine::Forwarded2Callback callback,
                                                 void* param) {
    exported([&] {
        // Registered by hand because the export also takes a path; the path is kept whole by
        // wideText, while the journal's copy of it is cut by describe after 4096 units.
        const ViewCall call = enterView("wkeShowDevtools", view, path, callback, param);
        if (call.view == nullptr) return;
        call.view->registrations[static_cast<int>(CallbackKind::ShowDevtools)] = {
            reinterpret_cast<std::uintptr_t>(callback), reinterpret_cast<std::uintptr_t>(param)};
        call.view->switches["wkeShowDevtools"] = wideText(path);
    });
}

// ---- Scripts ----

extern "C" void ZORV_ENGINE_CALL wkeJsBindFunction(const char* name, engine::BoundFunctionCallback function,
                                                   void* param, unsigned argumentCount) {
    exported([&] {
        EngineState& state = engineState();
        const EngineState::Lock held = state.lock();
        record("wkeJsBindFunction", name, function, param, argumentCount);
        // Bindings belong to the engine, not to a view; a call before initialisation is reported
        // but the binding is still kept.
        state.useEngine("wkeJsBindFunction");
        if (name == nullptr) {
            state.journal().violation("wkeJsBindFunction: no name");
            return;
        }
        // A second binding with the same name replaces the first.
        state.bindings[name] = Binding{function, param, argumentCount};
    });
}

extern "C" engine::ScriptValue ZORV_ENGINE_CALL jsArg(ScriptState scriptState, int index) {
    return exported([&] {
        EngineState& state = engineState();
        const EngineState::Lock held = state.lock();
        record("jsArg", scriptState, index);
        const ScriptFrame* frame = state.useState("jsArg", scriptState);
        // An unknown script state, a negative index, or an index at or past the number of
        // arguments the frame holds all answer Undefined.
        if (frame == nullptr || index < 0 || static_cast<std::size_t>(index) >= frame->arguments.size()) {
            return ScriptValues::constant(ScriptKind::Undefined);
        }
        return frame->arguments[static_cast<std::size_t>(index)];
    });
}

extern "C" const wchar_t* ZORV_ENGINE_CALL jsToStringW(ScriptState scriptState, engine::ScriptValue value) {
    return exported([&]() -> const wchar_t* {
        EngineState& state = engineState();
        const EngineState::Lock held = state.lock();
        record("jsToStringW", scriptState, value);
        // The state check only reports; the value's string form is looked up whatever the check
        // finds.
        state.useState("jsToStringW", scriptState);
        return state.values.stringForm(value);
    });
}

extern "C" engine::ScriptValue ZORV_ENGINE_CALL jsTrue() {
    return exported([] {
        const EngineState::Lock held = engineState().lock();
        record("jsTrue");
        engineState().useEngine("jsTrue");
        return ScriptValues::constant(ScriptKind::True);
    });
}

extern "C" engine::ScriptValue ZORV_ENGINE_CALL jsFalse() {
    return exported([] {
        const EngineState::Lock held = engineState().lock();
        record("jsFalse");
        engineState().useEngine("jsFalse");
        return ScriptValues::constant(ScriptKind::False);
    });
}

extern "C" engine::ScriptValue ZORV_ENGINE_CALL jsUndefined() {
    return exported([] {
        const EngineState::Lock held = engineState().lock();
        record("jsUndefined");
        engineState().useEngine("jsUndefined");
        return ScriptValues::constant(ScriptKind::Undefined);
    });
}

extern "C" engine::ScriptValue ZORV_ENGINE_CALL jsStringW(ScriptState scriptState, const wchar_t* text) {
    // The time is taken before the lock, so lastStringCall marks when the call arrived rather than
    // when it got the lock.
    const std::int64_t entered = performanceCount();
    return exported([&] {
        EngineState& state = engineState();
        const EngineState::Lock held = state.lock();
        state.lastStringCall = entered;
        record("jsStringW", scriptState, text);
        state.useState("jsStringW", scriptState);
        // A null text is reported and answered with an empty string value, not Undefined.
        if (text == nullptr) state.journal().violation("jsStringW: no text");
        return state.values.makeString(text != nullptr ? std::wstring(text) : std::wstring());
    });
}

extern "C" View ZORV_ENGINE_CALL jsGetWebView(ScriptState scriptState) {
    return exported([&]() -> View {
        EngineState& state = engineState();
        const EngineState::Lock held = state.lock();
        record("jsGetWebView", scriptState);
        const ScriptFrame* frame = state.useState("jsGetWebView", scriptState);
        // A script frame keeps its view as a handle, turned back into a View here.
        return frame != nullptr ? viewOf(frame->view) : nullptr;
    });
}

extern "C" BoolResult ZORV_ENGINE_CALL jsIsString(engine::ScriptValue value) {
    return exported([&]() -> BoolResult {
        EngineState& state = engineState();
        const EngineState::Lock held = state.lock();
        record("jsIsString", value);
        state.useEngine("jsIsString");
        const std::optional<ScriptContent> content = state.values.read(value);
        // A value that values.read does not know answers 0, like any value that is not a string.
        return content && content->kind == ScriptKind::String ? 1 : 0;
    });
}

extern "C" engine::ScriptValue ZORV_ENGINE_CALL wkeRunJS(View view, const char* utf8Script) {
    return exported([&] {
        ViewCall call = enterView("wkeRunJS", view, utf8Script);
        // The UTF-8 check is made only for an accepted view; runScript then answers Undefined for
        // a rejected one.
        if (call.view != nullptr && !isUtf8(utf8Script)) {
            engineState().journal().violation("wkeRunJS: the script is not UTF-8");
        }
        return runScript(call, "wkeRunJS", rawText(utf8Script));
    });
}

extern "C" engine::ScriptValue ZORV_ENGINE_CALL wkeRunJSW(View view, const wchar_t* script) {
    return exported([&] {
        ViewCall call = enterView("wkeRunJSW", view, script);
        // A wide script needs no encoding check; wideText makes the text that is kept and matched
        // against preset answers.
        return runScript(call, "wkeRunJSW", wideText(script));
    });
}

extern "C" engine::ScriptValue ZORV_ENGINE_CALL wkeRunJsByFrame(View view, Frame frame, const char* utf8Script,
                                                                bool inClosure) {
    return exported([&] {
        ViewCall call = enterView("wkeRunJsByFrame", view, frame, utf8Script, inClosure);
        if (call.view != nullptr) {
            // A wrong frame is reported, but the script still runs in the view as if sent to its
            // main frame; inClosure is only journalled.
            checkFrame("wkeRunJsByFrame", *call.view, frame);
            if (!isUtf8(utf8Script)) engineState().journal().violation("wkeRunJsByFrame: the script is not UTF-8");
        }
        return runScript(call, "wkeRunJsByFrame", rawText(utf8Script));
    });
}

extern "C" ScriptState ZORV_ENGINE_CALL wkeGlobalExec(View view) {
    return exported([&]() -> ScriptState {
        const ViewCall call = enterView("wkeGlobalExec", view);
        // Each view has one script state, kept in the record as an integer and handed out as a
        // ScriptState.
        return call.view != nullptr ? reinterpret_cast<ScriptState>(call.view->globalState) : nullptr;
    });
}

extern "C" ScriptState ZORV_ENGINE_CALL wkeGetGlobalExecByFrame(View view, Frame frame) {
    return exported([&]() -> ScriptState {
        const ViewCall call = enterView("wkeGetGlobalExecByFrame", view, frame);
        if (call.view == nullptr) return nullptr;
        checkFrame("wkeGetGlobalExecByFrame", *call.view, frame);
        // The same state is answered for any frame, after checkFrame has reported a foreign one.
        return reinterpret_cast<ScriptState>(call.view->globalState);
    });
}

extern "C" Frame ZORV_ENGINE_CALL wkeWebFrameGetMainFrame(View view) {
    return exported([&]() -> Frame {
        const ViewCall call = enterView("wkeWebFrameGetMainFrame", view);
        return call.view != nullptr ? reinterpret_cast<Frame>(call.view->mainFrame) : nullptr;
    });
}

extern "C" BoolResult ZORV_ENGINE_CALL wkeIsMainFrame(View view, Frame frame) {
    return exported([&] {
        const ViewCall call = enterView("wkeIsMainFrame", view, frame);
        // True only when the view is accepted and the frame is its main frame.
        return BoolResult{call.view != nullptr && isMainFrameOf(*call.view, frame) ? 1u : 0u};
    });
}

extern "C" BoolResult ZORV_ENGINE_CALL wkeIsWebRemoteFrame(View view, Frame frame) {
    return exported([&] {
        const ViewCall call = enterView("wkeIsWebRemoteFrame", view, frame);
        // No frame is ever remote, so the answer is 0 whatever view or frame is passed.
        return BoolResult{0};
    });
}

extern "C" void ZORV_ENGINE_CALL wkeWebFrameGetMainWorldScriptContext(View view, Frame frame, void* contextOut) {
    // contextOut is journalled as an address and never written.
    exported([&] { const ViewCall call = enterView("wkeWebFrameGetMainWorldScriptContext", view, frame, contextOut); });
}

// ---- Loading ----

extern "C" void ZORV_ENGINE_CALL wkeLoadURLW(View view, const wchar_t* url) {
    // wkeLoadURLW, wkeLoadW and wkeLoadFileW all share load(), so a file path is navigated to
    // exactly as an address would be.
    exported([&] { load("wkeLoadURLW", view, url); });
}

extern "C" void ZORV_ENGINE_CALL wkeLoadW(View view, const wchar_t* url) {
    exported([&] { load("wkeLoadW", view, url); });
}

extern "C" void ZORV_ENGINE_CALL wkeLoadFileW(View view, const wchar_t* path) {
    exported([&] { load("wkeLoadFileW", view, path); });
}

extern "C" void ZORV_ENGINE_CALL wkeLoadHTMLW(View view, const wchar_t* html) {
    exported([&] {
        const ViewCall call = enterView("wkeLoadHTMLW", view, html);
        if (call.view == nullptr) return;
        // The markup is kept so wkeReload can replay it; it is navigated under about:blank.
        call.view->html = wideText(html);
        startNavigation(call.view->handle, "about:blank", call.view->html);
    });
}

extern "C" void ZORV_ENGINE_CALL wkePostURLW(View view, const wchar_t* url, const char* data, int length) {
    // data is cast to const void* so the journal writes its address: the body need not end in a
    // NUL, which the const char* overload would look for with strlen. Nothing is posted.
    exported([&] { const ViewCall call = enterView("wkePostURLW", view, url, static_cast<const void*>(data), length); });
}

extern "C" void ZORV_ENGINE_CALL wkeReload(View view) {
    exported([&] {
        const ViewCall call = enterView("wkeReload", view);
        // A view that has never had an address has nothing to reload; otherwise its current
        // address is navigated again with whatever HTML the view keeps.
        if (call.view == nullptr || call.view->url.empty()) return;
        startNavigation(call.view->handle, call.view->url, call.view->html);
    });
}

extern "C" void ZORV_ENGINE_CALL wkeStopLoading(View view) {
    exported([&] {
        const ViewCall call = enterView("wkeStopLoading", view);
        // Only a view that is loading can be stopped; in any other state the call does nothing.
        if (call.view == nullptr || call.view->load != LoadState::Loading) return;
        ++call.view->navigation;  // the queued request is dropped
        call.view->load = LoadState::Failed;
    });
}

extern "C" void ZORV_ENGINE_CALL wkeNetSetData(NetJob job, const void* data, int length) {
    exported([&] {
        EngineState& state = engineState();
        const EngineState::Lock held = state.lock();
        record("wkeNetSetData", job, data, length);
        RequestJob* request = state.useJob("wkeNetSetData", job);
        if (request == nullptr) return;
        // A negative length, or a null pointer with bytes to read, is reported and leaves the
        // request unanswered; a null pointer with length 0 answers with no data.
        if (length < 0 || (data == nullptr && length > 0)) {
            state.journal().violation("wkeNetSetData: " + std::to_string(length) + " bytes at " + addressText(data));
            return;
        }
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        request->data.assign(bytes, bytes + length);
        // The request counts as answered even when the data is empty.
        request->answered = true;
    });
}

extern "C" const char* ZORV_ENGINE_CALL wkeGetURL(View view) {
    return exported([&]() -> const char* {
        const ViewCall call = enterView("wkeGetURL", view);
        if (call.view == nullptr) return nullptr;
        ViewRecord& target = *call.view;
        // An empty address counts as none, so the getter returns null unless a test overrides it.
        const std::optional<std::string> own = target.url.empty() ? std::nullopt : std::optional(target.url);
        return keepReturned(target.returnedUrl, viewString(target, ViewString::Url, own));
    });
}

extern "C" const wchar_t* ZORV_ENGINE_CALL wkeGetTitleW(View view) {
    return exported([&]() -> const wchar_t* {
        const ViewCall call = enterView("wkeGetTitleW", view);
        if (call.view == nullptr) return nullptr;
        return keepReturned(call.view->returnedTitle, viewString(*call.view, ViewString::Title, ownTitle(*call.view)));
    });
}

extern "C" const char* ZORV_ENGINE_CALL wkeGetSource(View view) {
    return exported([&]() -> const char* {
        const ViewCall call = enterView("wkeGetSource", view);
        // The source exists only after a successful load; while loading or after a failure the
        // answer is null.
        if (call.view == nullptr || call.view->load != LoadState::Succeeded) return nullptr;
        // The document is copied into a buffer the view keeps, so the pointer lasts until the next
        // wkeGetSource on this view.
        call.view->returnedSource.assign(call.view->document.begin(), call.view->document.end());
        return call.view->returnedSource.c_str();
    });
}

#define ZORV_STANDIN_LOAD_STATE(function, test)                               \
    extern "C" BoolResult ZORV_ENGINE_CALL function(View view) {              \
        return exported([&] {                                                 \
            const ViewCall call = enterView(#function, view);                 \
            if (call.view == nullptr) return BoolResult{0};                   \
            const LoadState load = call.view->load;                           \
            return BoolResult{(test) ? 1u : 0u};                              \
        });                                                                   \
    }
// wkeIsDocumentReady makes the same test as wkeIsLoadingSucceeded, and wkeIsLoadingCompleted is
// true after success or failure; a rejected view answers 0 to all five.
ZORV_STANDIN_LOAD_STATE(wkeIsLoading, load == LoadState::Loading)
ZORV_STANDIN_LOAD_STATE(wkeIsLoadingSucceeded, load == LoadState::Succeeded)
ZORV_STANDIN_LOAD_STATE(wkeIsLoadingFailed, load == LoadState::Failed)
ZORV_STANDIN_LOAD_STATE(wkeIsLoadingCompleted, load == LoadState::Succeeded || load == LoadState::Failed)
ZORV_STANDIN_LOAD_STATE(wkeIsDocumentReady, load == LoadState::Succeeded)
#undef ZORV_STANDIN_LOAD_STATE

// No history: there is never a page to go back or forward to.
#define ZORV_STANDIN_NO_HISTORY(function)                                     \
    extern "C" BoolResult ZORV_ENGINE_CALL function(View view) {              \
        return exported([&] {                                                 \
            const ViewCall call = enterView(#function, view);                 \
            return BoolResult{0};                                             \
        });                                                                   \
    }
ZORV_STANDIN_NO_HISTORY(wkeCanGoBack)
ZORV_STANDIN_NO_HISTORY(wkeGoBack)
ZORV_STANDIN_NO_HISTORY(wkeCanGoForward)
ZORV_STANDIN_NO_HISTORY(wkeGoForward)
#undef ZORV_STANDIN_NO_HISTORY

// ---- Calls only recorded: editor commands and the like ----

#define ZORV_STANDIN_RECORDED(function)                                                   \
    extern "C" void ZORV_ENGINE_CALL function(View view) {                                \
        exported([&] { const ViewCall call = enterView(#function, view); });              \
    }
ZORV_STANDIN_RECORDED(wkeEditorSelectAll)
ZORV_STANDIN_RECORDED(wkeEditorUnSelect)
ZORV_STANDIN_RECORDED(wkeEditorCopy)
ZORV_STANDIN_RECORDED(wkeEditorCut)
ZORV_STANDIN_RECORDED(wkeEditorPaste)
ZORV_STANDIN_RECORDED(wkeEditorDelete)
ZORV_STANDIN_RECORDED(wkeEditorUndo)
ZORV_STANDIN_RECORDED(wkeEditorRedo)
#undef ZORV_STANDIN_RECORDED

extern "C" void ZORV_ENGINE_CALL wkeGC(View view, int delayMs) {
    // Garbage collection is only journalled; delayMs has no effect.
    exported([&] { const ViewCall call = enterView("wkeGC", view, delayMs); });
}

extern "C" void ZORV_ENGINE_CALL wkeSetCookie(View view, const char* url, const char* cookie) {
    // The cookie is only journalled; wkeGetCookie and wkeGetCookieW never see it.
    exported([&] { const ViewCall call = enterView("wkeSetCookie", view, url, cookie); });
}

// ---- Setters kept for tests, and the getters that read them back ----

#define ZORV_STANDIN_SWITCH(function, type)                                                \
    extern "C" void ZORV_ENGINE_CALL function(View view, type value) {                    \
        exported([&] { keepSwitch(#function, view, value); });                            \
    }
// Each line defines a setter kept by keepSwitch under its own name; string values are stored as
// their journal text, cut after 4096 units.
ZORV_STANDIN_SWITCH(wkeSetNavigationToNewWindowEnable, bool)
ZORV_STANDIN_SWITCH(wkeSetMouseEnabled, bool)
ZORV_STANDIN_SWITCH(wkeSetTouchEnabled, bool)
ZORV_STANDIN_SWITCH(wkeSetNpapiPluginsEnabled, bool)
ZORV_STANDIN_SWITCH(wkeSetHeadlessEnabled, bool)
ZORV_STANDIN_SWITCH(wkeSetDragEnable, bool)
ZORV_STANDIN_SWITCH(wkeSetDragDropEnable, bool)
ZORV_STANDIN_SWITCH(wkeSetMemoryCacheEnable, bool)
ZORV_STANDIN_SWITCH(wkeSetCookieEnabled, bool)
ZORV_STANDIN_SWITCH(wkeSetEditable, bool)
ZORV_STANDIN_SWITCH(wkeSetCspCheckEnable, bool)
ZORV_STANDIN_SWITCH(wkeSetUserAgentW, const wchar_t*)
ZORV_STANDIN_SWITCH(wkeSetCookieJarPath, const wchar_t*)
ZORV_STANDIN_SWITCH(wkeSetCookieJarFullPath, const wchar_t*)
ZORV_STANDIN_SWITCH(wkeSetLocalStorageFullPath, const wchar_t*)
ZORV_STANDIN_SWITCH(wkeAddPluginDirectory, const wchar_t*)
ZORV_STANDIN_SWITCH(wkeSetViewNetInterface, const char*)
#undef ZORV_STANDIN_SWITCH

extern "C" BoolResult ZORV_ENGINE_CALL wkeIsCookieEnabled(View view) {
    return exported([&] {
        const ViewCall call = enterView("wkeIsCookieEnabled", view);
        // A view on which wkeSetCookieEnabled was never called counts as enabled; a rejected view
        // counts as disabled.
        return BoolResult{call.view != nullptr && switchValue(*call.view, "wkeSetCookieEnabled", "1") == "1" ? 1u : 0u};
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSleep(View view) {
    exported([&] {
        const ViewCall call = enterView("wkeSleep", view);
        // Sleep and wake only flip the "awake" switch that wkeIsAwake reads.
        if (call.view != nullptr) call.view->switches["awake"] = "0";
    });
}

extern "C" void ZORV_ENGINE_CALL wkeWake(View view) {
    exported([&] {
        const ViewCall call = enterView("wkeWake", view);
        if (call.view != nullptr) call.view->switches["awake"] = "1";
    });
}

extern "C" BoolResult ZORV_ENGINE_CALL wkeIsAwake(View view) {
    return exported([&] {
        const ViewCall call = enterView("wkeIsAwake", view);
        // Views start awake: with no "awake" switch the default "1" applies, and a rejected view
        // answers 0.
        return BoolResult{call.view != nullptr && switchValue(*call.view, "awake", "1") == "1" ? 1u : 0u};
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSetDebugConfig(View view, const char* name, const char* value) {
    exported([&] {
        const ViewCall call = enterView("wkeSetDebugConfig", view, name, value);
        if (call.view == nullptr) return;
        // An invalid value is reported but still stored; the name itself is not checked.
        if (!isUtf8(value)) engineState().journal().violation("wkeSetDebugConfig: the value is not UTF-8");
        // Each name gets its own switch, so a later call with the same name replaces the earlier
        // value.
        call.view->switches[std::string("wkeSetDebugConfig:") + rawText(name)] = rawText(value);
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSetDeviceParameter(View view, const char* name, const char* text, int integer,
                                                       float number) {
    exported([&] {
        const ViewCall call = enterView("wkeSetDeviceParameter", view, name, text, integer, number);
        if (call.view == nullptr) return;
        // Only the text is stored; integer and number reach the journal only.
        call.view->switches[std::string("wkeSetDeviceParameter:") + rawText(name)] = rawText(text);
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSetViewProxy(View view, const engine::ProxyRecord* proxy) {
    exported([&] {
        const ViewCall call = enterView("wkeSetViewProxy", view, proxy);
        // The proxy block is copied now, as far as it is readable, so later changes to the
        // program's block are not reflected.
        if (call.view != nullptr) call.view->proxy = readBlock("wkeSetViewProxy", proxy, sizeof(engine::ProxyRecord));
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSetName(View view, const char* name) {
    exported([&] {
        const ViewCall call = enterView("wkeSetName", view, name);
        if (call.view != nullptr) call.view->name = rawText(name);
    });
}

extern "C" const char* ZORV_ENGINE_CALL wkeGetName(View view) {
    return exported([&]() -> const char* {
        const ViewCall call = enterView("wkeGetName", view);
        if (call.view == nullptr) return nullptr;
        // The name is always wrapped in an optional, so a view with no name set answers an empty
        // string, never null.
        return keepReturned(call.view->returnedName, std::optional(call.view->name));
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSetZoomFactor(View view, float factor) {
    exported([&] {
        const ViewCall call = enterView("wkeSetZoomFactor", view, factor);
        // The factor is kept as given, with no range check; the getter answers 0 for a rejected
        // view.
        if (call.view != nullptr) call.view->zoom = factor;
    });
}

extern "C" float ZORV_ENGINE_CALL wkeGetZoomFactor(View view) {
    return exported([&] {
        const ViewCall call = enterView("wkeGetZoomFactor", view);
        return call.view != nullptr ? call.view->zoom : 0.0f;
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSetMediaVolume(View view, float volume) {
    exported([&] {
        const ViewCall call = enterView("wkeSetMediaVolume", view, volume);
        if (call.view != nullptr) call.view->volume = volume;
    });
}

extern "C" float ZORV_ENGINE_CALL wkeGetMediaVolume(View view) {
    return exported([&] {
        const ViewCall call = enterView("wkeGetMediaVolume", view);
        return call.view != nullptr ? call.view->volume : 0.0f;
    });
}

extern "C" int ZORV_ENGINE_CALL wkeGetCursorInfoType(View view) {
    return exported([&] {
        const ViewCall call = enterView("wkeGetCursorInfoType", view);
        // The cursor type is always 0.
        return 0;
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSetUserKeyValue(View view, const char* key, void* value) {
    exported([&] {
        const ViewCall call = enterView("wkeSetUserKeyValue", view, key, value);
        // The pointer is kept as an opaque value and never dereferenced; a second value for the
        // same key replaces the first.
        if (call.view != nullptr) call.view->userValues[rawText(key)] = value;
    });
}

extern "C" void* ZORV_ENGINE_CALL wkeGetUserKayValue(View view, const char* key) {
    return exported([&]() -> void* {
        const ViewCall call = enterView("wkeGetUserKayValue", view, key);
        if (call.view == nullptr) return nullptr;
        const auto found = call.view->userValues.find(rawText(key));
        return found != call.view->userValues.end() ? found->second : nullptr;
    });
}

extern "C" const char* ZORV_ENGINE_CALL wkeGetCookie(View view) {
    return exported([&]() -> const char* {
        const ViewCall call = enterView("wkeGetCookie", view);
        if (call.view == nullptr) return nullptr;
        // Only a test's override supplies a cookie; without one the answer is null.
        return keepReturned(call.view->returnedCookie, viewString(*call.view, ViewString::Cookie, std::nullopt));
    });
}

extern "C" const wchar_t* ZORV_ENGINE_CALL wkeGetCookieW(View view) {
    return exported([&]() -> const wchar_t* {
        const ViewCall call = enterView("wkeGetCookieW", view);
        if (call.view == nullptr) return nullptr;
        // The wide form is converted from the same override into its own buffer, separate from
        // wkeGetCookie's.
        return keepReturned(call.view->returnedCookieW, viewString(*call.view, ViewString::Cookie, std::nullopt));
    });
}

// ---- Engine strings ----

extern "C" EngineString ZORV_ENGINE_CALL wkeCreateStringW(const wchar_t* text, std::size_t length) {
    return exported([&]() -> EngineString {
        EngineState& state = engineState();
        const EngineState::Lock held = state.lock();
        // The tail past the NUL is described before anything else reads the text, and goes to the
        // journal as an extra argument after the pointer and length.
        const std::string past = unitsPastTheText(text, length);
        record("wkeCreateStringW", text, length, past.c_str());
        state.useEngine("wkeCreateStringW");
        // Each string gets a fresh handle from the state; its record keeps the text as measured,
        // up to the length or the first NUL.
        const std::uintptr_t handle = state.newHandle();
        state.strings[handle] = EngineStringRecord{0, measuredText("wkeCreateStringW", text, length)};
        return reinterpret_cast<EngineString>(handle);
    });
}

extern "C" const wchar_t* ZORV_ENGINE_CALL wkeGetStringW(EngineString text) {
    return exported([&]() -> const wchar_t* {
        EngineState& state = engineState();
        const EngineState::Lock held = state.lock();
        record("wkeGetStringW", text);
        const EngineStringRecord* string = state.useString("wkeGetStringW", text);
        // The pointer refers to the string record's own text, which wkeSetStringW replaces.
        return string != nullptr ? string->text.c_str() : nullptr;
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSetStringW(EngineString text, const wchar_t* characters, std::size_t length) {
    exported([&] {
        EngineState& state = engineState();
        const EngineState::Lock held = state.lock();
        record("wkeSetStringW", text, characters, length);
        EngineStringRecord* string = state.useString("wkeSetStringW", text);
        // The new text is measured as in wkeCreateStringW; an unknown handle leaves nothing to
        // replace.
        if (string != nullptr) string->text = measuredText("wkeSetStringW", characters, length);
    });
}

extern "C" void ZORV_ENGINE_CALL wkeSetDragFiles(View view, POINT clientPoint, POINT screenPoint, EngineString* files,
                                                 int count) {
    exported([&] {
        const ViewCall call = enterView("wkeSetDragFiles", view, clientPoint, screenPoint, files, count);
        if (call.view == nullptr) return;
        EngineState& state = engineState();
        // A negative count, or a null array with files in it, is reported and leaves the previous
        // list in place.
        if (count < 0 || (files == nullptr && count > 0)) {
            state.journal().violation("wkeSetDragFiles: " + std::to_string(count) + " files at " + addressText(files));
            return;
        }
        std::string list;
        // Each handle is checked on its own, and an unknown one leaves an empty line so positions
        // are kept. Example: three files whose texts are a, unknown and c give a, an empty line,
        // then c.
        for (int i = 0; i < count; ++i) {
            const EngineStringRecord* file = state.useString("wkeSetDragFiles", files[i]);
            if (i > 0) list += '\n';
            if (file != nullptr) list += wideToUtf8(file->text);
        }
        // The list replaces any earlier one; a count of 0 stores an empty list.
        call.view->switches["wkeSetDragFiles"] = list;
    });
}
