// The item launcher: a page request to start an item becomes a launch job, run at once
// or on a thread of its own; shellRun is the one shell execute of the launcher.
// Texts are code page 936.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "app/items/launch_threads.h"

namespace zorv {

class LauncherGlobals;

// The launch jobs' start-up step: makes their state (the store's lock, the job counter,
// the launch threads) and adds the stop of the threads to the running work. Once.
void startLaunchJobs(LauncherGlobals& globals);
// 1 when the job ran or its thread started, 0 when its thread could not be made.
int launchItem(LauncherGlobals& globals, const std::string& mode, const std::string& path,
               const std::string& parameter, const std::string& workingFolder);
// The text without a leading "URL:".
std::string stripUrlPrefix(const std::string& text);
// How shellRun launches, besides the verb and the file.
struct ShellRunOptions {
    std::string parameters;
    std::string workingFolder;
    int showMode = SW_SHOWDEFAULT;
    // Waits until the started process has ended,
    bool wait = false;
    // but no longer than this: then the process is ended and the answer is 0.
    DWORD waitLimitMs = INFINITE;
    // Shows no box when the shell refuses.
    bool silent = false;
    // On a launch thread: its use of the globals, given up while the shell has the call.
    GlobalsUse* use = nullptr;
};
// Shell execute of a file, folder or link; the started process's id, or 0 (also when the
// exit came while a launch thread's call was with the shell, and when a waited-for
// process was ended at its limit).
DWORD shellRun(LauncherGlobals& globals, const std::string& verb, const std::string& file,
               const ShellRunOptions& options = {});
// A routine run on a thread of the launch threads with its own copy of a text; it gives
// its use of the globals up around a call that may wait for long.
using TextThreadRoutine = void (*)(LauncherGlobals& globals, GlobalsUse& use, const std::string& text);
// Starts the routine on a new launch thread and does not wait for it; the text is also
// kept as the most recent one (openLocationText).
void startThreadWithText(LauncherGlobals& globals, TextThreadRoutine routine, const std::string& text);
// The text most recently handed to startThreadWithText; empty before the first.
std::string openLocationText(LauncherGlobals& globals);

// --- The launcher's own steps ---

// launchItem with the thread start given (a test's that fails, say).
int launchItemWith(LauncherGlobals& globals, LaunchThreadStarter starter, const std::string& mode,
                   const std::string& path, const std::string& parameter, const std::string& workingFolder);
// Takes job n out of the launch-job store and runs it; a job not in the store does nothing.
void runLaunchJob(LauncherGlobals& globals, int job);
// The number of jobs stored and not yet taken.
int pendingLaunchJobs(LauncherGlobals& globals);
// The launch threads of the globals (made by startLaunchJobs).
LaunchThreads& launchThreads(LauncherGlobals& globals);
// One "$$" system command; any other text does nothing.
void runSystemCommand(LauncherGlobals& globals, const std::string& command);
// The priority class that each "|pc-k" of the mode asks for, k from 1 to 5 in turn.
void applyPriorityFromMode(DWORD processId, const std::string& mode);
// Level 0 normal, 1 above normal, 2 high, 3 realtime, 4 below normal, 5 idle; true when set.
bool setProcessPriority(DWORD processId, int level);
// The priority class of a level (0 for a level that has none).
DWORD priorityClassOfLevel(int level);
// The language key that explains a shell error code; empty for a code without one.
std::string_view shellErrorKey(DWORD code);
// The text of a launch error box: code, language text and path on three lines.
std::string launchErrorText(DWORD code, const std::string& info, const std::string& path);

}  // namespace zorv
