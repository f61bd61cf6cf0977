// app/jobs/: the scheduled jobs. It uses app/startup/ and app/config/ only (not items/
// or desktop/, which stand beside it).
//
// Scheduled jobs on the panel's timers (user-interface thread): the backup of the item
// data every ten minutes and the timed shutdown.
#pragma once

#include <windows.h>

#include <string>

#include "app/config/app_state.h"
#include "app/config/settings_record.h"
#include "app/config/system_calls.h"
#include "app/jobs/job_routines.h"

namespace zorv {

class LauncherGlobals;

// Starts ("autoBack" "1") or stops the backup timer.
void updateBackupTimer(LauncherGlobals& globals);
// The timed-shutdown tick, every second on the panel while the shutdown is on.
void CALLBACK onTimedShutdownTick(HWND window, UINT message, UINT_PTR id, DWORD time) noexcept;

// What the jobs work on; the launcher's comes from its globals, a test makes its own
// (its clock, file times, system folder and boxes in the SystemCalls it hands in).
struct JobContext {
    const SystemCalls* calls = nullptr;
    AppState* state = nullptr;
    SettingsRecord* settings = nullptr;
};

// The process's context over the launcher's globals. updateBackupTimer makes it the one
// that the shutdown tick (a window timer without a parameter) works on.
JobContext& launcherJobContext(LauncherGlobals& globals);
void updateBackupTimer(JobContext& context);
// Makes the context the one the timer routines of the jobs work on.
void installJobContext(JobContext& context);

// The backup: when "JDB.json" differs from the newest copy in "bak\", a new copy named
// "JDB-yyyyMMdd_HHmmss.json"; at most one oldest copy goes first once ten are there.
void backupData(JobContext& context);
// The timed shutdown's check of one tick.
void timedShutdownTick(JobContext& context);

// The entries matching "*.json" that are not folders.
int countJsonFiles(const std::string& folder);
// The full path of the newest (or oldest) backup by creation time to the second; names
// beginning with "." and copies whose time is unknown are left out; the first listed
// wins a tie; "" when there is none.
std::string findBackupByAge(const SystemCalls& calls, const std::string& folder, bool newest);
// Deletes the oldest backup when ten or more are there.
void pruneBackups(const SystemCalls& calls, const std::string& folder);

// The command that the timed shutdown starts: the program's full path in the system
// folder and its command line; empty when the system folder is unknown.
struct ToolCommand {
    std::wstring program;
    std::wstring commandLine;
};
ToolCommand shutdownCommand(const SystemCalls& calls);

}  // namespace zorv
