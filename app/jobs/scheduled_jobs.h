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

// The jobs' start-up step: makes their state, held by the globals. Once.
void startScheduledJobs(LauncherGlobals& globals);
// Starts ("autoBack" "1") or stops the backup timer on the panel.
void updateBackupTimer(LauncherGlobals& globals);
// The panel's WM_TIMER: runs the job of kBackupTimerId or kShutdownTimerId; false for
// any other timer (and before the jobs' start-up step).
bool handleJobTimer(LauncherGlobals& globals, UINT_PTR timerId);

// What the jobs work on; the launcher's comes from its globals, a test makes its own
// (its clock, system folder and boxes in the SystemCalls it hands in).
struct JobContext {
    const SystemCalls* calls = nullptr;
    AppState* state = nullptr;
    SettingsRecord* settings = nullptr;
};

// The jobs' own state: what they work on and the shutdown's memory of the minute asked.
class ScheduledJobs {
public:
    explicit ScheduledJobs(const JobContext& context) : context_(context) {}

    // The job of the panel's timer; false for a timer that is not the jobs'.
    bool handleTimer(UINT_PTR timerId);
    // The timed shutdown's check of one tick (every second while the shutdown is on).
    void onTimedShutdownTick();

private:
    JobContext context_;
    // Set while the current minute has been asked about.
    bool shutdownAsked_ = false;
};

// SetTimer of kBackupTimerId on the panel (its WM_TIMER goes to the panel's own
// handler) when "autoBack" is "1", else KillTimer.
void updateBackupTimer(const JobContext& context);
// The backup: when "JDB.json" differs from the newest copy in "bak\", a new copy named
// "JDB-yyyyMMdd_HHmmss.json"; at most one oldest copy goes first once ten are there.
void backupData(const JobContext& context);

// The entries matching "*.json" that are not folders.
int countJsonFiles(const std::string& folder);
// The full path of the newest (or oldest) backup by creation time to the second
// (fileTimesText); names beginning with "." and copies whose time is unknown are left
// out; the first listed wins a tie; "" when there is none.
std::string findBackupByAge(const std::string& folder, bool newest);
// Deletes the oldest backup when ten or more are there.
void pruneBackups(const std::string& folder);

// The command that the timed shutdown starts: the program's full path in the system
// folder and its command line; empty when the system folder is unknown.
struct ToolCommand {
    std::wstring program;
    std::wstring commandLine;
};
ToolCommand shutdownCommand(const SystemCalls& calls);

}  // namespace zorv
