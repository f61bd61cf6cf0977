/*
 * Drives the callbacks the program registered on views: loads, paints, alert, confirm and prompt
 * boxes, and bound-function calls. Each entry point finds the live view or binding under the
 * engine lock and copies the routine, its param and any handles it makes. It then calls the
 * program without the lock and takes the lock again to collect results and free what it made. A
 * navigation is numbered by startNavigation and finished on the view's thread, where the page is
 * fetched, kept only if no newer load began, and followed by waking the action runner and a
 * repaint.
 */
#include "tests/support/engine/page_events.h"

#include <thread>

#include "foundation/system/unique_handle.h"
#include "tests/support/engine/engine_state.h"
#include "tests/support/engine/page_action_runner.h"
#include "tests/support/engine/thread_mailbox.h"

namespace zorv::engine_standin {
namespace {

engine::View asView(std::uintptr_t handle) { return reinterpret_cast<engine::View>(handle); }

void* paramOf(const ViewRecord& view, engine::CallbackKind kind) {
    return reinterpret_cast<void*>(view.registrations[static_cast<int>(kind)].param);
}

// The live view of that handle, or null; call holding the lock.
ViewRecord* liveView(EngineState& state, std::uintptr_t handle) {
    ViewRecord* view = state.findView(handle);
    // A destroyed view may keep its record; it is treated as absent.
    return view != nullptr && view->alive ? view : nullptr;
}

std::uintptr_t addString(EngineState& state, std::uintptr_t view, const std::wstring& text) {
    // The text is filed under a fresh handle, tied to the view, until the caller erases it.
    const std::uintptr_t handle = state.newHandle();
    state.strings[handle] = EngineStringRecord{view, text};
    return handle;
}

engine::EngineString asString(std::uintptr_t handle) { return reinterpret_cast<engine::EngineString>(handle); }

void finishNavigation(std::uintptr_t handle, unsigned number, const std::string& url,
                      const std::optional<std::string>& html) {
    RequestOutcome outcome;
    // Given html is the page itself; no load-URL-begin callback is asked.
    if (html) {
        outcome.dataSet = true;
        outcome.data.assign(html->begin(), html->end());
    } else {
        outcome = requestUrl(handle, url);
    }
    EngineState& state = engineState();
    {
        const EngineState::Lock held = state.lock();
        ViewRecord* view = liveView(state, handle);
        if (view == nullptr || view->navigation != number) return;  // destroyed, or a newer load began
        view->document = std::move(outcome.data);
        view->page = outcome.dataSet ? readPageText(decodeDocument(view->document)) : PageText{};
        view->load = outcome.dataSet ? LoadState::Succeeded : LoadState::Failed;
        view->changed();
        // Only served loads are recorded, so a wait-loaded never matches a failed one.
        if (outcome.dataSet) state.servedLoads.push_back({handle, url});
    }
    // Both run after the lock is released, so the runner and the paint callback aren't entered
    // with it held.
    pageActions().hear();
    repaintIfNeeded(handle);
}

}  // namespace

RequestOutcome requestUrl(std::uintptr_t handle, const std::string& url) {
    EngineState& state = engineState();
    RequestOutcome outcome;
    engine::LoadUrlBeginCallback routine = nullptr;
    void* param = nullptr;
    std::uintptr_t job = 0;
    {
        const EngineState::Lock held = state.lock();
        const ViewRecord* view = liveView(state, handle);
        // With no live view or no handler, the outcome reports nothing handled and no job is made.
        if (view == nullptr || view->loadUrlBegin == nullptr) return outcome;
        routine = view->loadUrlBegin;
        param = paramOf(*view, engine::CallbackKind::LoadUrlBegin);
        job = state.newHandle();
        // The job starts open and unanswered; the callback fills it through the job handle.
        state.jobs[job] = RequestJob{handle, true, false, {}};
    }
    outcome.handler = true;
    // The lock is not held here, so the callback can answer the job through the engine.
    outcome.answered = routine(asView(handle), param, url.c_str(), reinterpret_cast<engine::NetJob>(job));
    const EngineState::Lock held = state.lock();
    const auto found = state.jobs.find(job);
    if (found == state.jobs.end()) return outcome;  // reset meanwhile
    // Closed from here on; the data the callback gave is moved out of the job.
    found->second.open = false;
    outcome.dataSet = found->second.answered;
    outcome.data = std::move(found->second.data);
    // The callback's return and whether it supplied data must agree; a mismatch is journaled as a
    // violation, and the outcome still reports both.
    if (outcome.answered && !outcome.dataSet) {
        state.journal().violation("load-URL-begin callback: answered " + url + " as served but gave no data");
    } else if (!outcome.answered && outcome.dataSet) {
        state.journal().violation("load-URL-begin callback: gave data for " + url + " but answered it as not served");
    }
    return outcome;
}

void startNavigation(std::uintptr_t handle, std::string url, std::optional<std::string> html) {
    EngineState& state = engineState();
    ViewRecord* view = liveView(state, handle);
    if (view == nullptr) return;
    // Each load takes the next number, and finishNavigation drops its result if the number has
    // moved on. Example: two loads started back to back get 1 and 2; when load 1 finishes,
    // navigation is 2, so its result is dropped.
    const unsigned number = ++view->navigation;
    view->url = url;
    view->load = LoadState::Loading;
    view->changed();
    // Finishing is posted to the view's own thread, so the fetch and its callbacks run there and
    // never inside this call.
    const bool posted = mailbox().post(view->thread, [handle, number, url = std::move(url), html = std::move(html)] {
        finishNavigation(handle, number, url, html);
    });
    if (!posted) state.journal().violation("load of " + view->url + ": the view's thread has no message window");
}

void repaintIfNeeded(std::uintptr_t handle) {
    EngineState& state = engineState();
    engine::PaintUpdatedCallback routine = nullptr;
    void* param = nullptr;
    HDC dc = nullptr;
    int width = 0;
    int height = 0;
    {
        const EngineState::Lock held = state.lock();
        ViewRecord* view = liveView(state, handle);
        // Only a view marked unannounced is painted, and the mark is cleared first, so one change
        // is announced once however often this runs.
        if (view == nullptr || !view->unannounced) return;
        view->unannounced = false;
        state.render(*view);
        routine = view->paint;
        param = paramOf(*view, engine::CallbackKind::PaintUpdated);
        dc = view->canvas.dc();
        width = view->width();
        height = view->height();
        // The counts rise only when the callback will really run; a paint before a successful load
        // also counts as blank.
        if (routine != nullptr && width > 0 && height > 0) {
            ++view->paintsAnnounced;
            if (view->load != LoadState::Succeeded) ++view->blankPaintsAnnounced;
        }
    }
    if (routine != nullptr && width > 0 && height > 0) routine(asView(handle), param, dc, 0, 0, width, height);
}

bool firePaint(std::uintptr_t handle, const RECT& area, bool fromOtherThread) {
    EngineState& state = engineState();
    engine::PaintUpdatedCallback routine = nullptr;
    void* param = nullptr;
    HDC dc = nullptr;
    {
        const EngineState::Lock held = state.lock();
        ViewRecord* view = liveView(state, handle);
        if (view == nullptr || view->paint == nullptr) return false;
        state.render(*view);
        routine = view->paint;
        param = paramOf(*view, engine::CallbackKind::PaintUpdated);
        dc = view->canvas.dc();
    }
    const auto call = [=] {
        routine(asView(handle), param, dc, area.left, area.top, area.right - area.left, area.bottom - area.top);
    };
    if (!fromOtherThread) {
        call();
        return true;
    }
    // The callback may touch this thread's windows: their messages are dispatched
    // while it runs.
    const UniqueKernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE doneEvent = done.get();
    std::thread painter([&call, doneEvent] {
        call();
        ::SetEvent(doneEvent);
    });
    // The wait ends only when the event is signalled; on any other return, queued messages are
    // dispatched and the wait resumes, so the callback can reach this thread's windows and get
    // answers.
    while (::MsgWaitForMultipleObjects(1, &doneEvent, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    // call is captured by reference, so the thread is joined before it goes out of scope.
    painter.join();
    return true;
}

int fireAlert(std::uintptr_t handle, const std::wstring& message) {
    EngineState& state = engineState();
    engine::AlertBoxCallback routine = nullptr;
    void* param = nullptr;
    std::uintptr_t text = 0;
    {
        const EngineState::Lock held = state.lock();
        const ViewRecord* view = liveView(state, handle);
        // -1 means no live view or no alert handler; the string is made only when the callback
        // will run.
        if (view == nullptr || view->alert == nullptr) return -1;
        routine = view->alert;
        param = paramOf(*view, engine::CallbackKind::AlertBox);
        text = addString(state, handle, message);
    }
    routine(asView(handle), param, asString(text));
    const EngineState::Lock held = state.lock();
    state.strings.erase(text);
    return 1;
}

int fireConfirm(std::uintptr_t handle, const std::wstring& message) {
    EngineState& state = engineState();
    engine::ConfirmBoxCallback routine = nullptr;
    void* param = nullptr;
    std::uintptr_t text = 0;
    {
        const EngineState::Lock held = state.lock();
        const ViewRecord* view = liveView(state, handle);
        if (view == nullptr || view->confirm == nullptr) return -1;
        routine = view->confirm;
        param = paramOf(*view, engine::CallbackKind::ConfirmBox);
        text = addString(state, handle, message);
    }
    const bool yes = routine(asView(handle), param, asString(text));
    const EngineState::Lock held = state.lock();
    state.strings.erase(text);
    return yes ? 1 : 0;
}

int firePrompt(std::uintptr_t handle, const std::wstring& message, const std::wstring& defaultText,
               std::wstring& result) {
    EngineState& state = engineState();
    engine::PromptBoxCallback routine = nullptr;
    void* param = nullptr;
    std::uintptr_t texts[3] = {};
    {
        const EngineState::Lock held = state.lock();
        const ViewRecord* view = liveView(state, handle);
        if (view == nullptr || view->prompt == nullptr) return -1;
        routine = view->prompt;
        param = paramOf(*view, engine::CallbackKind::PromptBox);
        texts[0] = addString(state, handle, message);
        texts[1] = addString(state, handle, defaultText);
        // The third string holds the current result, which the callback may replace; it is read
        // back before all three strings are erased.
        texts[2] = addString(state, handle, result);
    }
    const bool answered = routine(asView(handle), param, asString(texts[0]), asString(texts[1]), asString(texts[2]));
    const EngineState::Lock held = state.lock();
    const auto left = state.strings.find(texts[2]);
    if (left != state.strings.end()) result = left->second.text;
    for (const std::uintptr_t text : texts) state.strings.erase(text);
    return answered ? 1 : 0;
}

BoundCallOutcome callBound(const std::string& name, std::uintptr_t view, const std::vector<ScriptContent>& arguments,
                           std::size_t keptUnits) {
    EngineState& state = engineState();
    BoundCallOutcome outcome;
    Binding binding;
    std::uint32_t mark = 0;
    std::uintptr_t frame = 0;
    {
        const EngineState::Lock held = state.lock();
        const auto found = state.bindings.find(name);
        // For an unknown name the outcome has bound false and nothing is called.
        if (found == state.bindings.end()) return outcome;
        binding = found->second;
        // Every value made after this mark, the arguments included, is released when the call
        // ends.
        mark = state.values.mark();
        ScriptFrame call{view, {}};
        for (const ScriptContent& argument : arguments) call.arguments.push_back(state.values.make(argument));
        frame = state.newHandle();
        state.frames[frame] = std::move(call);
        // Cleared so that stringCalled reflects only a string entry during this call, and stays 0
        // when there was none.
        state.lastStringCall = 0;
    }
    outcome.bound = true;
    // Both counter readings are taken outside the lock, so they bracket the routine and not the
    // wait for the lock.
    outcome.called = performanceCount();
    // A binding with no routine answers undefined.
    const ScriptWord result =
        binding.routine != nullptr
            ? binding.routine(reinterpret_cast<engine::ScriptState>(frame), binding.param)
            : ScriptValues::constant(ScriptKind::Undefined);
    outcome.returned = performanceCount();
    const EngineState::Lock held = state.lock();
    outcome.stringCalled = state.lastStringCall;
    // The reply is cut to keptUnits while replyLength is the full length, so a cut reply still
    // reports its size.
    outcome.reply = state.values.read(result, keptUnits);
    outcome.replyLength = state.values.length(result);
    state.frames.erase(frame);
    state.values.releaseSince(mark);  // the arguments and whatever the call made
    return outcome;
}

}  // namespace zorv::engine_standin
