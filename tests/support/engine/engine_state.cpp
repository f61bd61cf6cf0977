#include "tests/support/engine/engine_state.h"

#include "tests/support/engine/thread_mailbox.h"

namespace zorv::engine_standin {

EngineState& engineState() {
    // A function-local static: built on first use and shared by every entry point for the life of
    // the process.
    static EngineState state;
    return state;
}

void EngineState::reset() {
    const Lock held = lock();
    initialised = false;
    engineThread = 0;
    settings.reset();
    failNextView = false;
    views.clear();
    bindings.clear();
    values.clear();
    frames.clear();
    strings.clear();
    jobs.clear();
    scriptRuns.clear();
    servedLoads.clear();
    lastStringCall = 0;
    eventResults.clear();
    scriptResults.clear();
    journal_.clear();
    // The mailbox is cleared too, so work queued for later by an earlier test cannot run against
    // the fresh state.
    mailbox().clear();
}

void EngineState::violation(const char* function, const std::string& what) {
    journal_.violation(std::string(function) + ": " + what);
}

void EngineState::checkThread(const char* function, DWORD owner) {
    const DWORD current = ::GetCurrentThreadId();
    // An owner of 0 means none is recorded (engineThread is 0 until initialisation), so the check
    // is skipped. With owner 1234 and current thread 5678, the journal gets "called on thread
    // 5678, which does not own it (thread 1234 does)".
    if (owner != 0 && current != owner) {
        violation(function, "called on thread " + std::to_string(current) + ", which does not own it (thread " +
                                std::to_string(owner) + " does)");
    }
}

void EngineState::useEngine(const char* function) {
    if (!initialised) {
        violation(function, "called before the engine was initialised");
        // Returning here avoids a thread check against an engineThread that was never set.
        return;
    }
    checkThread(function, engineThread);
}

ViewRecord* EngineState::useView(const char* function, engine::View view) {
    const auto handle = reinterpret_cast<std::uintptr_t>(view);
    if (handle == 0) {
        // No view: the call belongs to the engine's thread, like those that name none.
        violation(function, "called with view 0");
        checkThread(function, engineThread);
        return nullptr;
    }
    ViewRecord* record = findView(handle);
    if (record == nullptr) {
        violation(function, "called with " + addressText(handle) + ", which is no view");
        return nullptr;
    }
    // Destroyed views stay in the map with alive cleared, which is how a stale handle is told
    // apart from one that was never a view.
    if (!record->alive) {
        violation(function, "called with the destroyed view " + addressText(handle));
        return nullptr;
    }
    checkThread(function, record->thread);
    return record;
}

ScriptFrame* EngineState::useState(const char* function, engine::ScriptState state) {
    const auto found = frames.find(reinterpret_cast<std::uintptr_t>(state));
    if (found == frames.end()) {
        violation(function, "called with " + addressText(state) + ", which is no execution state in use");
        return nullptr;
    }
    const ViewRecord* view = findView(found->second.view);
    // A frame whose view is not in the map gets no thread check. A destroyed view is still found
    // here, so its thread still applies.
    if (view != nullptr) checkThread(function, view->thread);
    return &found->second;
}

EngineStringRecord* EngineState::useString(const char* function, engine::EngineString text) {
    const auto found = strings.find(reinterpret_cast<std::uintptr_t>(text));
    if (found == strings.end()) {
        violation(function, "called with " + addressText(text) + ", which is no engine string in use");
        return nullptr;
    }
    const ViewRecord* view = findView(found->second.view);
    // Strings with view 0 come from wkeCreateStringW and belong to the engine's thread.
    // findView(0) finds nothing, since handles start above 0x1000.
    checkThread(function, view != nullptr ? view->thread : engineThread);
    return &found->second;
}

RequestJob* EngineState::useJob(const char* function, engine::NetJob job) {
    const auto found = jobs.find(reinterpret_cast<std::uintptr_t>(job));
    if (found == jobs.end()) {
        violation(function, "called with " + addressText(job) + ", which is no request");
        return nullptr;
    }
    // A job is open only while its load-URL-begin callback runs, so a job kept past that is
    // refused.
    if (!found->second.open) {
        violation(function, "called with the request " + addressText(job) +
                                " after its load-URL-begin callback had returned");
        return nullptr;
    }
    const ViewRecord* view = findView(found->second.view);
    if (view != nullptr) checkThread(function, view->thread);
    return &found->second;
}

ViewRecord& EngineState::addView(DWORD thread) {
    // A view takes three consecutive handles. On a fresh state these are 0x1010 for the view,
    // 0x1020 for its global state and 0x1030 for its main frame.
    const std::uintptr_t handle = newHandle();
    ViewRecord& view = views[handle];
    view.handle = handle;
    view.thread = thread;
    view.globalState = newHandle();
    view.mainFrame = newHandle();
    // The global state is entered in frames with no arguments, so useState accepts it and maps it
    // back to this view.
    frames[view.globalState] = ScriptFrame{handle, {}};
    return view;
}

ViewRecord* EngineState::findView(std::uintptr_t handle) {
    const auto found = views.find(handle);
    return found != views.end() ? &found->second : nullptr;
}

void EngineState::render(ViewRecord& view) {
    // stale is cleared before painting, and only changed() sets it again. Repeated renders without
    // a change therefore leave the canvas alone.
    if (!view.stale) return;
    view.stale = false;
    if (view.pattern) {
        view.canvas.paintPattern();
        return;
    }
    PageImage image;
    const auto title = view.overrides.find(ViewString::Title);
    // An override of nothing gives an empty title, while no override at all falls back to the
    // served page's title.
    if (title != view.overrides.end()) image.title = title->second ? utf8ToWide(*title->second) : L"";
    else image.title = view.page.title;
    image.address = utf8ToWide(view.url);
    // The body text follows the load state: placeholder text while loading or after a failed
    // request, otherwise the page's body.
    if (view.load == LoadState::Loading) image.text = L"(loading)";
    else if (view.load == LoadState::Failed) image.text = L"(the request was not answered)";
    else image.text = view.page.body;
    view.canvas.paintPage(image);
}

}  // namespace zorv::engine_standin
