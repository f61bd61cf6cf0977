// Everything the stand-in engine keeps: whether it runs and with which settings, the
// views (each with its pixels, registered callbacks, page and scripts), the global
// table of bound script functions, the script values and execution states, engine
// strings, requests in flight, the call journal and what tests configured. One lock
// guards it all; it is never held while the program is called back, since the
// program calls into the engine from its callbacks and the paint callback may run
// on another thread.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/conversions.h"
#include "tests/support/engine/call_journal.h"
#include "tests/support/engine/page_canvas.h"
#include "tests/support/engine/page_text.h"
#include "tests/support/engine/script_values.h"
#include "webview/engine/engine_api.h"

namespace zorv::engine_standin {

enum class LoadState { None, Loading, Succeeded, Failed };

// A registration as the program made it: the routine's address and the user parameter.
struct Registration {
    std::uintptr_t routine = 0;
    std::uintptr_t param = 0;
};

// Texts that tests can put in place of what the view would answer; a value of
// nothing makes the engine function answer no string at all.
enum class ViewString { Title, Url, Cookie };

struct ViewRecord {
    std::uintptr_t handle = 0;
    DWORD thread = 0;  // the thread that made the view: the only one allowed to use it
    bool alive = true;
    HWND host = nullptr;

    PageCanvas canvas;
    bool stale = true;        // the pixels no longer show the view's state
    bool unannounced = true;  // the paint callback has not been told of the last change
    bool pattern = false;     // show the fixed pattern instead of the page
    // The paint callback's calls for the view's changes, and those of them that showed
    // no served page (a blank view: loading, failed or never loaded).
    int paintsAnnounced = 0;
    int blankPaintsAnnounced = 0;

    std::array<Registration, engine::kCallbackKindCount> registrations{};
    engine::PaintUpdatedCallback paint = nullptr;
    engine::LoadUrlBeginCallback loadUrlBegin = nullptr;
    engine::AlertBoxCallback alert = nullptr;
    engine::ConfirmBoxCallback confirm = nullptr;
    engine::PromptBoxCallback prompt = nullptr;

    std::optional<std::pair<int, int>> contentSize;  // tests' value; else the view's size
    engine::CaretRect caret{};

    std::string url;  // UTF-8: the page shown or being loaded
    std::optional<std::string> html;  // UTF-8: the text wkeLoadHTMLW loaded, in place of a request
    Bytes document;   // what the request of `url` was answered with
    PageText page;
    LoadState load = LoadState::None;
    unsigned navigation = 0;  // counts loads, so that an older one finishing is ignored
    std::map<ViewString, std::optional<std::string>> overrides;  // UTF-8

    std::vector<std::string> scripts;  // UTF-8, every script run in the view, in order
    std::map<std::string, std::string> switches;  // the last value of each setter, by function
    std::map<std::string, void*> userValues;
    Bytes proxy;  // the last proxy record, as read
    std::string name;
    float zoom = 1.0f;
    float volume = 1.0f;

    std::uintptr_t globalState = 0;  // the view's own execution state
    std::uintptr_t mainFrame = 0;

    // Buffers behind the strings the view's functions return: each lives until the
    // next call of the same function.
    std::string returnedSource, returnedName, returnedUrl, returnedCookie;
    std::wstring returnedTitle, returnedCookieW;

    // Something the pixels show changed: they are drawn again when next used, and the
    // next wkeRepaintIfNeeded tells the paint callback.
    void changed() { stale = unannounced = true; }
    int width() const { return canvas.width(); }
    int height() const { return canvas.height(); }
};

// The execution state of one script call (a bound function's arguments) or a view's
// global one (no arguments).
struct ScriptFrame {
    std::uintptr_t view = 0;
    std::vector<ScriptWord> arguments;
};

// A request in flight: open only during the load-URL-begin callback.
struct RequestJob {
    std::uintptr_t view = 0;
    bool open = true;
    bool answered = false;
    Bytes data;
};

struct EngineStringRecord {
    std::uintptr_t view = 0;  // 0: made by wkeCreateStringW
    std::wstring text;
};

struct Binding {
    engine::BoundFunctionCallback routine = nullptr;
    void* param = nullptr;
    unsigned argumentCount = 0;
};

// One script run in a view, in the order of all views.
struct ScriptRun {
    std::uintptr_t view = 0;
    std::string function;
    std::string text;  // UTF-8
};

// A load that was served, in the order of all views.
struct ServedLoad {
    std::uintptr_t view = 0;
    std::string url;  // UTF-8
};

class EngineState {
public:
    using Lock = std::unique_lock<std::recursive_mutex>;

    Lock lock() { return Lock(mutex_); }

    // Forgets every view, binding, value, string, setting and journal entry; the engine
    // is not initialised afterwards. Work queued for later is dropped.
    void reset();

    // Checks made at every entry point; each failed check is a violation in the
    // journal, named after the function. Call them holding the lock.
    // The live view behind the handle, checked to be used on its own thread; null for
    // 0, an unknown handle or a destroyed view.
    ViewRecord* useView(const char* function, engine::View view);
    ScriptFrame* useState(const char* function, engine::ScriptState state);
    EngineStringRecord* useString(const char* function, engine::EngineString text);
    RequestJob* useJob(const char* function, engine::NetJob job);
    // Calls that name no view: the engine must be initialised and used on its thread.
    void useEngine(const char* function);

    std::uintptr_t newHandle() { return nextHandle_ += 0x10; }
    ViewRecord& addView(DWORD thread);
    ViewRecord* findView(std::uintptr_t handle);

    // The view's pixels brought up to date.
    void render(ViewRecord& view);

    CallJournal& journal() { return journal_; }

    bool initialised = false;
    DWORD engineThread = 0;
    std::optional<Bytes> settings;  // what wkeInitializeEx was given, as read
    bool failNextView = false;

    std::map<std::uintptr_t, ViewRecord> views;
    std::map<std::string, Binding> bindings;
    ScriptValues values;
    std::map<std::uintptr_t, ScriptFrame> frames;
    std::map<std::uintptr_t, EngineStringRecord> strings;
    std::map<std::uintptr_t, RequestJob> jobs;
    std::vector<ScriptRun> scriptRuns;
    std::vector<ServedLoad> servedLoads;

    // The performance counter when jsStringW was last entered (before it did anything),
    // so that a bound call's time up to the string of its reply can be reported.
    std::int64_t lastStringCall = 0;

    std::map<std::string, engine::BoolResult> eventResults;  // by function; 0 unless set
    std::map<std::string, ScriptContent> scriptResults;       // by script text (UTF-8)

private:
    void violation(const char* function, const std::string& what);
    void checkThread(const char* function, DWORD owner);

    std::recursive_mutex mutex_;
    CallJournal journal_;
    std::uintptr_t nextHandle_ = 0x1000;
};

EngineState& engineState();

// The performance counter now: one clock for every stamp the stand-in reports, and the
// one a program outside reads with QueryPerformanceCounter too.
inline std::int64_t performanceCount() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

}  // namespace zorv::engine_standin
