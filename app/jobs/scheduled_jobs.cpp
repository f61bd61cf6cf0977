/*
 * Runs the launcher's two timed jobs, the data backup and the timed shutdown, on its main window's
 * timers. startScheduledJobs makes the ScheduledJobs object once from a context of pointers into
 * the globals, and handleJobTimer passes each timer id to it. A backup first prunes the oldest
 * copy when the folder already holds kMostBackups JSON files, then copies the data file under a
 * time-stamped name unless its MD5 equals the newest copy's. The shutdown tick compares the local
 * "hh:mm" with the set time and asks once per matching minute.
 */
#include "app/jobs/scheduled_jobs.h"

#include <vector>

#include "app/config/fixed_texts.h"
#include "app/config/launcher_threads.h"
#include "app/jobs/job_routines.h"
#include "app/startup/launcher_globals.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/file_exists.h"
#include "foundation/system/folders.h"
#include "foundation/system/unique_handle.h"
#include "foundation/system/whole_file.h"

namespace zorv {
namespace {

constexpr int kMostBackups = 10;
constexpr DWORD kShutdownQuestionMs = 30000;
// What the timed box answers when its time ran out.
constexpr int kTimedOut = 32000;

std::string withBackslash(std::string folder) {
    // An empty folder becomes "\" alone.
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

// The names of the files of the folder that match "*.json" (folders left out).
std::vector<std::string> jsonFiles(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    UniqueFindHandle search(::FindFirstFileW(textToWide(withBackslash(folder) + "*.json").c_str(), &found));
    if (!search) return names;
    do {
        // Only names are collected; callers join them to the folder.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(wideToText(found.cFileName));
    } while (::FindNextFileW(search.get(), &found));
    return names;
}

// The file's creation time to the second as fileTimesText gives it, "yyyy-MM-dd HH:mm:ss":
// texts of that one shape sort as their times do, also across a year's end. Empty when
// its time is unknown.
std::string creationKey(const std::string& path) {
    FileTimeTexts times;
    // The length test turns away any text that is not the full 19-character "yyyy-MM-dd HH:mm:ss".
    if (!fileTimesText(path, times) || times.creation.size() != 19) return {};
    return times.creation;
}

// The jobs' context over the launcher's globals.
JobContext contextOf(LauncherGlobals& globals) {
    // The context holds pointers into the globals, so they must outlive the jobs that use it.
    return JobContext{.calls = &globals.calls, .state = &*globals.appState, .settings = &*globals.settings};
}

}  // namespace

void startScheduledJobs(LauncherGlobals& globals) {
    // Further calls find the jobs made and leave them as they are.
    if (!globals.scheduledJobs.exists()) globals.scheduledJobs.make(contextOf(globals));
}

bool handleJobTimer(LauncherGlobals& globals, UINT_PTR timerId) {
    return globals.scheduledJobs.exists() && globals.scheduledJobs->handleTimer(timerId);
}

// True tells the window that the timer was one of the jobs'; any other id is left to the caller.
bool ScheduledJobs::handleTimer(UINT_PTR timerId) {
    if (timerId == kBackupTimerId) {
        backupData(context_);
        return true;
    }
    if (timerId == kShutdownTimerId) {
        onTimedShutdownTick();
        return true;
    }
    return false;
}

int countJsonFiles(const std::string& folder) { return static_cast<int>(jsonFiles(folder).size()); }

std::string findBackupByAge(const std::string& folder, bool newest) {
    const std::string base = withBackslash(folder);
    std::string best;
    std::string bestKey;
    for (const std::string& name : jsonFiles(base)) {
        // Names starting with "." are never chosen, though countJsonFiles still counts them.
        if (name.front() == '.') continue;
        const std::string path = base + name;
        // A copy whose time is unknown is neither the newest nor the oldest, so it is
        // never the one that the pruning removes.
        const std::string key = creationKey(path);
        if (key.empty()) continue;
        if (best.empty() || (newest ? key > bestKey : key < bestKey)) {
            best = path;
            bestKey = key;
        }
    }
    return best;
}

void pruneBackups(const std::string& folder) {
    // With 10 copies present, the oldest is removed before the new one is made, so a new copy
    // brings the count back to 10.
    if (countJsonFiles(folder) < kMostBackups) return;
    const std::string oldest = findBackupByAge(folder, false);
    if (!oldest.empty()) ::DeleteFileW(textToWide(oldest).c_str());
}

void backupData(const JobContext& context) {
    const AppState& state = *context.state;
    if (!fileExists(state.dataFilePath)) return;
    if (!isDirectory(state.backupDir)) ensureFolder(state.backupDir);
    pruneBackups(state.backupDir);
    // Found after the pruning, so the newest copy is still there to compare with.
    const std::string newest = findBackupByAge(state.backupDir, true);
    const auto hashOf = [](const std::string& path) {
        return md5Hex(ByteView(readWholeFile(textToWide(path)).value_or(Bytes())));
    };
    // A hash that could not be made is "", which never counts as unchanged.
    const std::string newestHash = hashOf(newest);
    if (!newestHash.empty() && newestHash == hashOf(state.dataFilePath)) return;
    // "hh" with the forced 24-hour form gives the hour from 00 to 23: at 14:05:09 the name ends
    // "_140509.json".
    const std::string stamp = formatDateTime(context.calls->localTime(), "yyyyMMdd_", "hhmmss", true);
    const std::string copy = withBackslash(state.backupDir) + "JDB-" + stamp + ".json";
    ::CopyFileW(textToWide(state.dataFilePath).c_str(), textToWide(copy).c_str(), FALSE);
}

void updateBackupTimer(const JobContext& context) {
    const HWND panel = context.state->mainWindowHandle;
    if (panel == nullptr) return;
    // Only the value 1 turns the backup on. Setting the same timer id again replaces the running
    // timer with the new period.
    if (context.settings->autoBack == 1) {
        ::SetTimer(panel, kBackupTimerId, context.calls->backupPeriodMs(), nullptr);
    } else {
        ::KillTimer(panel, kBackupTimerId);
    }
}

void updateBackupTimer(LauncherGlobals& globals) { updateBackupTimer(contextOf(globals)); }

ToolCommand shutdownCommand(const SystemCalls& calls) {
    const std::wstring program = calls.systemProgramPath(SystemProgram::Shutdown);
    if (program.empty()) return {};
    // The path is quoted as the command line's first word; "-s -t 0" asks for a shutdown with no
    // delay.
    return {program, L"\"" + program + L"\" -s -t 0"};
}

void ScheduledJobs::onTimedShutdownTick() {
    const SystemCalls& calls = *context_.calls;
    const std::string now = formatDateTime(calls.localTime(), {}, "hh:mm", true);
    const std::string& wanted = context_.settings->timeShutdown;
    // A second tick in the matching minute after the question was asked does nothing: with the
    // time set to 23:30, the tick at 23:30 asks and later ticks at 23:30 return; the first tick at
    // 23:31 clears the flag.
    if (shutdownAsked_ && wanted == now) return;
    shutdownAsked_ = false;
    if (wanted != now) return;
    // Set before the question, so ticks that come while the box is open in the same minute do not
    // ask again.
    shutdownAsked_ = true;
    const int answer = calls.timedMessageBox(context_.state->mainWindowHandle, textToWide(kTimedShutdownQuestion),
                                             textToWide(context_.settings->winName), MB_YESNO | MB_ICONQUESTION,
                                             kShutdownQuestionMs);
    // Yes, or no answer within 30 seconds, goes on to the shutdown; any other answer ends here.
    if (answer != IDYES && answer != kTimedOut) return;
    const ToolCommand command = shutdownCommand(calls);
    if (!command.program.empty()) calls.startProgram(command.program, command.commandLine, SW_HIDE);
}

}  // namespace zorv
