#include "tests/support/engine/page_action_runner.h"

#include "foundation/system/whole_file.h"
#include "foundation/text/conversions.h"
#include "tests/support/engine/engine_state.h"
#include "tests/support/engine/page_events.h"
#include "tests/support/engine/thread_mailbox.h"

namespace zorv::engine_standin {
namespace {

std::wstring environment(const wchar_t* name) {
    // The size query counts the terminator. The second call returns the length without it, so the
    // resize trims the terminator off.
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

// A reply as the report shows it. A long string (a whole data file, say) is cut after its
// first characters and given with its length: a report line costs little next to the call.
constexpr std::size_t kReportedReplyLimit = 4096;

std::string replyText(const std::optional<ScriptContent>& reply, std::size_t length) {
    if (!reply) return "(no script value)";
    switch (reply->kind) {
    case ScriptKind::Undefined: return "undefined";
    case ScriptKind::Null: return "null";
    case ScriptKind::True: return "true";
    case ScriptKind::False: return "false";
    case ScriptKind::String: break;
    }
    // The reply holds no more than the limit's units (callBound copied only those).
    const bool cut = length > kReportedReplyLimit;
    std::string text = "\"";
    for (const char c : wideToUtf8(std::wstring_view(reply->text).substr(0, kReportedReplyLimit))) {
        // Quotes and backslashes are escaped and line breaks written as \n or \r. For example, a"b
        // appears as "a\"b".
        if (c == '"' || c == '\\') text += '\\';
        if (c == '\n') text += "\\n";
        else if (c == '\r') text += "\\r";
        else text += c;
    }
    // A 5000-character reply shows its first 4096 characters, then ..." (5000 characters).
    if (cut) return text + "...\" (" + std::to_string(length) + " characters)";
    return text + '"';
}

// The "time" line of a timed call.
std::string timesText(const std::string& line, const BoundCallOutcome& outcome) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    const std::string string = outcome.stringCalled != 0 ? std::to_string(outcome.stringCalled) : "none";
    // Raw counter stamps go out with the counter frequency, so a reader computes seconds as
    // (returned - called) / per-second. A zero string stamp is written as none.
    return "time " + line + " called " + std::to_string(outcome.called) + " string " + string + " returned " +
           std::to_string(outcome.returned) + " per-second " + std::to_string(frequency.QuadPart);
}

}  // namespace

PageActionRunner& pageActions() {
    static PageActionRunner runner;
    return runner;
}

void PageActionRunner::viewMade(std::uintptr_t view) {
    lastView_ = view;
    // The environment is read once. Later views only move lastView_.
    if (environmentRead_) return;
    environmentRead_ = true;
    const std::wstring log = environment(L"ZORV_ENGINE_LOG");
    if (!log.empty()) engineState().journal().writeCallsTo(log);
    const std::wstring path = environment(L"ZORV_ENGINE_ACTIONS");
    if (path.empty()) return;
    std::wstring reportPath = environment(L"ZORV_ENGINE_REPORT");
    // The report defaults to the actions path with ".report" appended, e.g. actions.txt gives
    // actions.txt.report.
    if (reportPath.empty()) reportPath = path + L".report";
    const std::optional<Bytes> script = readWholeFile(path);
    if (!script) {
        ::DeleteFileW(reportPath.c_str());
        appendLine(reportPath, "error the actions file " + wideToUtf8(path) + " cannot be read");
        return;
    }
    start(std::string(script->begin(), script->end()), reportPath);
}

void PageActionRunner::start(const std::string& script, const std::wstring& reportPath) {
    stop();
    // advance is always posted back to the thread that started the run.
    thread_ = ::GetCurrentThreadId();
    reportPath_ = reportPath;
    ::DeleteFileW(reportPath_.c_str());
    EngineState& state = engineState();
    state.journal().writeViolationsTo(reportPath_);
    script_ = parsePageActions(script);
    // Parse errors are reported and the runner never becomes active.
    if (!script_.errors.empty()) {
        for (const std::string& error : script_.errors) report("error " + error);
        return;
    }
    {
        const EngineState::Lock held = state.lock();
        // The cursors start past what already happened, so waits only match scripts and loads that
        // occur after the run starts.
        scriptCursor_ = state.scriptRuns.size();
        loadCursor_ = state.servedLoads.size();
    }
    active_ = true;
    mailbox().openForThisThread();
    hear();
}

void PageActionRunner::hear() {
    if (active_) mailbox().post(thread_, [this] { advance(); });
}

void PageActionRunner::stop() {
    active_ = false;
    script_ = {};
    next_ = 0;
    deadline_ = 0;
    // Waits time out after 10000 ms unless a timeout action changes this.
    limit_ = 10000;
    currentView_ = 0;
    // An empty path stops writing violations to the report.
    engineState().journal().writeViolationsTo(L"");
}

void PageActionRunner::advance() {
    if (!active_) return;
    // A re-entrant advance only sets again_, and the outer loop then runs once more so the message
    // is not lost.
    if (running_) {  // a step is calling into the program, which dispatched our message
        again_ = true;
        return;
    }
    running_ = true;
    do {
        again_ = false;
        while (active_ && next_ < script_.actions.size()) {
            // A false step leaves next_ unchanged, so the same action is retried on the next
            // advance.
            if (!step(script_.actions[next_])) break;
            ++next_;
            // Clearing the deadline lets the next wait start its own timer.
            deadline_ = 0;
        }
        // finish clears active_, so "done" is reported once.
        if (active_ && next_ == script_.actions.size()) finish("done");
    } while (again_ && active_);
    running_ = false;
}

bool PageActionRunner::step(const PageAction& action) {
    const std::string line = std::to_string(action.line);
    EngineState& state = engineState();
    switch (action.kind) {
    case ActionKind::Timeout:
        limit_ = action.milliseconds;
        report("ok " + line + " timeout " + std::to_string(limit_));
        return true;
    case ActionKind::WaitLoaded: {
        {
            const EngineState::Lock held = state.lock();
            // The search starts at the cursor. A match moves the cursor past itself, so one load
            // cannot satisfy two waits, and its view becomes the target of later calls and
            // requests.
            for (std::size_t i = loadCursor_; i < state.servedLoads.size(); ++i) {
                if (state.servedLoads[i].url.find(action.text) == std::string::npos) continue;
                loadCursor_ = i + 1;
                currentView_ = state.servedLoads[i].view;
                report("ok " + line + " wait-loaded " + state.servedLoads[i].url);
                return true;
            }
        }
        return waitExpired(action, "a page whose address holds " + action.text);
    }
    case ActionKind::ExpectScript: {
        {
            const EngineState::Lock held = state.lock();
            for (std::size_t i = scriptCursor_; i < state.scriptRuns.size(); ++i) {
                if (state.scriptRuns[i].text.find(action.text) == std::string::npos) continue;
                scriptCursor_ = i + 1;
                report("ok " + line + " expect-script " + state.scriptRuns[i].text);
                return true;
            }
        }
        return waitExpired(action, "a script holding " + action.text);
    }
    case ActionKind::Call:
    case ActionKind::Request:
        break;
    }
    // The view of the last awaited load is used if there is one, else the view made most recently.
    const std::uintptr_t view = currentView_ != 0 ? currentView_ : lastView_.load();
    if (view == 0) {
        finish("fail " + line + " there is no view");
        return false;
    }
    if (action.kind == ActionKind::Call) {
        const BoundCallOutcome outcome = callBound(action.text, view, action.arguments, kReportedReplyLimit);
        if (!outcome.bound) {
            finish("fail " + line + " no function named " + action.text + " is bound");
            return false;
        }
        report("ok " + line + " call " + action.text + " -> " + replyText(outcome.reply, outcome.replyLength));
        if (action.timed) report(timesText(line, outcome));
        return true;
    }
    const RequestOutcome outcome = requestUrl(view, action.text);
    std::string result = !outcome.handler ? "no load-URL-begin callback"
                         : outcome.answered ? "answered, " + std::to_string(outcome.data.size()) + " bytes"
                                            : "not answered";
    report("ok " + line + " request " + action.text + " -> " + result);
    return true;
}

bool PageActionRunner::waitExpired(const PageAction& action, const std::string& what) {
    const ULONGLONG now = ::GetTickCount64();
    // The first miss arms the deadline and posts a delayed advance 1 ms past it. With a 10000 ms
    // limit, the deadline is now+10000 and the post comes after 10001 ms, so that retry finds the
    // time expired if nothing arrived.
    if (deadline_ == 0) {
        deadline_ = now + limit_;
        mailbox().postAfter(thread_, limit_ + 1, [this] { advance(); });
        return false;
    }
    // Before the deadline the wait simply stays pending. At or after it, the run fails with the
    // timeout.
    if (now >= deadline_) {
        finish("fail " + std::to_string(action.line) + " timed out after " + std::to_string(limit_) +
               " ms waiting for " + what);
    }
    return false;
}

void PageActionRunner::report(const std::string& line) const { appendLine(reportPath_, line); }

void PageActionRunner::finish(const std::string& line) {
    report(line);
    // Once inactive, advance loops stop and queued messages are ignored.
    active_ = false;
}

}  // namespace zorv::engine_standin
