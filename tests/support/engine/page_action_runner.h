// Runs a page-actions script (page_actions.h) on one thread, the one that made the
// first view, from that thread's message loop: each step runs as posted work, never
// inside a call the program is making. Every outcome is appended to a report file as
// one UTF-8 line the moment it is known:
//
//   ok <line> <what happened>        an action finished ("-> <reply>" for a call, a
//                                    string cut after 4,096 characters with its length,
//                                    "-> answered|not answered, N bytes" for a request)
//   time <line> called <count> string <count|none> returned <count> per-second <count>
//                                    after a timed call's "ok": the performance counter
//                                    when the bound routine was called, when it last
//                                    entered jsStringW (the reply's string, taken on
//                                    entry) and when it returned, and the counter's
//                                    frequency; a program outside reads the same clock
//   fail <line> <why>                an action failed; nothing after it runs
//   error <line N: why>              a line that is no action; nothing runs
//   violation <text>                 a rule of the engine that the program broke
//   done                             every action finished
//
// Started by the environment: ZORV_ENGINE_ACTIONS names the script; the report goes to
// ZORV_ENGINE_REPORT, else to the script's path followed by ".report";
// ZORV_ENGINE_LOG, when set, names a file that receives every call as well.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "tests/support/engine/page_actions.h"

namespace zorv::engine_standin {

class PageActionRunner {
public:
    // A view was made on the calling thread: the first time, the script named by the
    // environment starts on this thread.
    void viewMade(std::uintptr_t view);
    // Starts the script on the calling thread (which must have a mailbox), replacing
    // any running one; the report file is started afresh.
    void start(const std::string& script, const std::wstring& reportPath);
    // Something the waits look at happened (a load was served, a script was run): the
    // runner looks again, from its own thread.
    void hear();
    // Stops and forgets the script.
    void stop();

private:
    void advance();
    bool step(const PageAction& action);  // false: still waiting
    bool waitExpired(const PageAction& action, const std::string& what);
    void report(const std::string& line) const;
    void finish(const std::string& line);

    // Read from any thread (hear, viewMade); the rest only on the runner's thread.
    std::atomic<DWORD> thread_ = 0;
    std::atomic<bool> active_ = false;
    std::atomic<std::uintptr_t> lastView_ = 0;

    bool environmentRead_ = false;
    ActionScript script_;
    std::size_t next_ = 0;
    bool running_ = false;
    bool again_ = false;
    unsigned limit_ = 10000;
    ULONGLONG deadline_ = 0;  // of the wait in progress; 0 when none
    std::uintptr_t currentView_ = 0;
    std::size_t scriptCursor_ = 0;  // the first script run that an expect may take
    std::size_t loadCursor_ = 0;    // the first served load that a wait may take
    std::wstring reportPath_;
};

PageActionRunner& pageActions();

}  // namespace zorv::engine_standin
