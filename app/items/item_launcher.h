// The item launcher: a page request to start an item becomes a launch job, run at once
// or on a thread of its own; shellRun is the one shell execute of the launcher.
// Texts are code page 936.
#pragma once

#include <windows.h>

#include <string>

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

}  // namespace zorv
