// The item launcher: a page request to start an item becomes a launch job, run at once
// or on a thread of its own; shellRun is the one shell execute of the launcher.
// Texts are code page 936.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zorv {

class LauncherGlobals;

// 1 when the job ran or its thread started, 0 when its thread could not be made.
int launchItem(LauncherGlobals& globals, const std::string& mode, const std::string& path,
               const std::string& parameter, const std::string& workingFolder);
// The text without a leading "URL:".
std::string stripUrlPrefix(const std::string& text);
// Shell execute of a file, folder or link; the started process's id, or 0.
DWORD shellRun(LauncherGlobals& globals, const std::string& verb, const std::string& file,
               const std::string& parameters = {}, const std::string& workingFolder = {},
               int showMode = SW_SHOWDEFAULT, bool wait = false, bool silent = false);
// A routine run on a new thread with its own copy of a text.
using TextThreadRoutine = void (*)(LauncherGlobals& globals, const std::string& text);
// Starts the routine on a new thread and does not wait for it.
void startThreadWithText(LauncherGlobals& globals, TextThreadRoutine routine, const std::string& text);

// --- The launcher's own steps ---

// Starts a launch thread: CreateThread's answer for the routine and its parameter.
using LaunchThreadStarter = HANDLE (*)(LPTHREAD_START_ROUTINE routine, void* parameter);
// launchItem with the thread start given (a test's that fails, say).
int launchItemWith(LauncherGlobals& globals, LaunchThreadStarter starter, const std::string& mode,
                   const std::string& path, const std::string& parameter, const std::string& workingFolder);
// Takes job n out of the launch-job store and runs it; a job not in the store does nothing.
void runLaunchJob(LauncherGlobals& globals, int job);
// The number of jobs stored and not yet taken.
int pendingLaunchJobs(LauncherGlobals& globals);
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
