/*
 * Tests the backup of JDB.json into the bak folder and the timed shutdown. Both run through a
 * JobContext that points at one LauncherSystem, one AppState and one SettingsRecord. A backup
 * compares the data with the newest copy by creation time, removes the oldest once ten copies
 * exist, and copies the data only when it differs. The shutdown asks once in the set minute and
 * then starts the system's shutdown tool. The tests move the clock through system_.now and read
 * back the boxes and programs the system recorded, using real files in a scratch folder and real
 * window timers.
 */
#include "app/jobs/scheduled_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/config/launcher_threads.h"
#include "foundation/system/unique_handle.h"
#include "foundation/system/whole_file.h"
#include "tests/support/file_times.h"
#include "tests/support/import_patch.h"
#include "tests/support/launcher_system.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::LauncherSystem;
using testing_support::ScratchFolder;

// Leaves the day of the week and the milliseconds at 0.
SYSTEMTIME at(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0) {
    return SYSTEMTIME{year, month, 0, day, hour, minute, second, 0};
}

class JobTest : public testing::Test {
protected:
    // system_ is built over scratch_, which is declared first and so already exists. context_ is
    // assigned last, once the three objects it points at are filled in. Until a test sets a time,
    // the clock stands at 09:45:12 on 31 January 2024, which is where the first copy's name below
    // comes from.
    JobTest() : system_(scratch_) {
        state_.appDir = system_.appDir();
        state_.backupDir = state_.appDir + "bak\\";
        state_.dataFilePath = state_.appDir + "JDB.json";
        settings_.winName = "Zorv";
        settings_.timeShutdown = "23:30";
        context_ = {&system_, &state_, &settings_};
    }

    std::wstring programFile(std::wstring_view name) const {
        return system_.programFolder() + L"\\" + std::wstring(name);
    }
    std::wstring backupFile(std::wstring_view name) const { return programFile(L"bak\\" + std::wstring(name)); }
    void writeData(std::string_view text) const { ASSERT_TRUE(scratch_.writeFile(L"program\\JDB.json", text)); }
    // A backup made at the time: its creation and its last write (where the file system
    // keeps no creation time of its own, the last write gives it).
    void writeBackup(std::wstring_view name, std::string_view text, SYSTEMTIME created) {
        ASSERT_TRUE(scratch_.writeFile(L"program\\bak\\" + std::wstring(name), text));
        // Creation and last write get the same time and last access gets none, so an age
        // comparison sees this time whichever of the two it reads.
        ASSERT_TRUE(testing_support::setLocalFileTimes(backupFile(name), created, std::nullopt, created));
    }
    std::vector<std::wstring> backups() const {
        std::vector<std::wstring> names = testing_support::folderContents(programFile(L"bak"));
        // Sorted by name, so for JDB-yyyyMMdd_hhmmss copies front is the oldest and back the
        // newest.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string fileText(const std::wstring& path) const {
        // A missing or unreadable file reads as empty text.
        const Bytes bytes = readWholeFile(path).value_or(Bytes());
        return std::string(bytes.begin(), bytes.end());
    }
    // Ten backups with the text, made a day apart in January 2024.
    void writeTenBackups(std::string_view text) {
        for (int day = 1; day <= 10; ++day) {
            // Days below 10 get a leading zero so the names sort by date, from
            // JDB-20240101_120000.json to JDB-20240110_120000.json.
            writeBackup(L"JDB-202401" + std::wstring(day < 10 ? L"0" : L"") + std::to_wstring(day) + L"_120000.json",
                        text, at(2024, 1, static_cast<WORD>(day), 12, 0));
        }
    }

    ScratchFolder scratch_{L"zorv-jobs"};
    LauncherSystem system_;
    AppState state_;
    SettingsRecord settings_;
    // Holds pointers to the three members above, so it must not outlive the fixture.
    JobContext context_;
};

using BackupTest = JobTest;

TEST_F(BackupTest, NoDataFileMakesNothing) {
    backupData(context_);
    // INVALID_FILE_ATTRIBUTES shows that not even the bak folder was made when there is no data to
    // copy.
    EXPECT_EQ(::GetFileAttributesW(programFile(L"bak").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(BackupTest, FirstChangeMakesTheFolderAndACopyNamedByTheClock) {
    writeData("{\"a\":1}");
    backupData(context_);
    ASSERT_EQ(backups(), std::vector<std::wstring>{L"JDB-20240131_094512.json"});
    EXPECT_EQ(fileText(backupFile(L"JDB-20240131_094512.json")), "{\"a\":1}");
}

TEST_F(BackupTest, NoCopyWithoutAChangeAndACopyAfterOne) {
    writeData("{\"a\":1}");
    backupData(context_);
    system_.now = at(2024, 1, 31, 9, 55, 12);  // ten minutes later
    backupData(context_);
    EXPECT_EQ(backups().size(), 1u) << "unchanged since the newest copy";
    writeData("{\"a\":2}");
    system_.now = at(2024, 1, 31, 10, 5, 12);
    backupData(context_);
    ASSERT_EQ(backups().size(), 2u);
    EXPECT_EQ(fileText(backupFile(L"JDB-20240131_100512.json")), "{\"a\":2}");
}

// The data equals the copy made last by time, which is named 20240101, so no copy is made. A
// comparison with the name that sorts last, 20240201 holding old, would have made a third.
TEST_F(BackupTest, ComparedWithTheNewestCopyByCreationTime) {
    writeData("new");
    // The newest copy by time holds the data; its name says it is older.
    writeBackup(L"JDB-20240201_000000.json", "old", at(2024, 1, 5, 8, 0));
    writeBackup(L"JDB-20240101_000000.json", "new", at(2024, 1, 6, 8, 0));
    backupData(context_);
    EXPECT_EQ(backups().size(), 2u);
}

// With ten copies the oldest goes before anything else; the data matches the newest, so nine
// remain. The second run removes nothing, because fewer than ten are left.
TEST_F(BackupTest, TenUnchangedCopiesLoseTheOldestAndGainNone) {
    writeTenBackups("same");
    writeData("same");
    backupData(context_);
    std::vector<std::wstring> names = backups();
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names.front(), L"JDB-20240102_120000.json") << "the oldest went";
    backupData(context_);
    EXPECT_EQ(backups().size(), 9u) << "nine: nothing more goes";
}

// The oldest copy goes and the changed data becomes the tenth copy, named by the clock.
TEST_F(BackupTest, TenCopiesAndAChangeKeepTen) {
    writeTenBackups("before");
    writeData("after");
    backupData(context_);
    const std::vector<std::wstring> names = backups();
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), L"JDB-20240102_120000.json");
    EXPECT_EQ(names.back(), L"JDB-20240131_094512.json");
}

// A copy that another program holds open without sharing is still known by its time,
// which is read without access to its data: it stays the newest, and the oldest copy goes.
TEST_F(BackupTest, ACopyHeldOpenByAnotherProgramKeepsItsTimeAndTheOldestGoes) {
    writeTenBackups("same");
    // Made now (after January 2024): its time is the file system's own, not set by the test.
    ASSERT_TRUE(scratch_.writeFile(L"program\\bak\\JDB-held.json", "same"));
    const UniqueFileHandle held(::CreateFileW(backupFile(L"JDB-held.json").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    FileTimeTexts times;
    EXPECT_TRUE(fileTimesText(wideToText(backupFile(L"JDB-held.json")), times));
    const std::string folder = state_.backupDir;
    // The held copy was made after every dated copy, so it is the newest even while another handle
    // locks it.
    EXPECT_EQ(findBackupByAge(folder, true), folder + "JDB-held.json");
    writeData("changed");
    // The data differs from the newest copy, so a copy is made and the oldest, 20240101, is
    // removed; the held copy is kept.
    backupData(context_);
    const std::vector<std::wstring> names = backups();
    EXPECT_EQ(std::count(names.begin(), names.end(), L"JDB-20240101_120000.json"), 0) << "the oldest went";
    EXPECT_EQ(std::count(names.begin(), names.end(), L"JDB-held.json"), 1);
}

// The one file whose opening the system refuses, as it refuses one whose access list
// denies reading its attributes (no file here can be made so).
std::wstring refusedFile;

// Replaces CreateFileW while the ImportPatch lives. The refused path, compared without regard to
// case as Windows compares paths, fails with access denied. Every other call goes on to kernel32's
// own CreateFileW, which is looked up once and kept in a static.
HANDLE WINAPI refusingCreateFile(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE model) {
    if (name != nullptr && _wcsicmp(name, refusedFile.c_str()) == 0) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    static const auto systemOpen =
        testing_support::systemRoutine<decltype(&::CreateFileW)>(L"kernel32.dll", "CreateFileW");
    return systemOpen(name, access, share, security, disposition, flags, model);
}

// A copy whose time cannot be read is neither the newest nor the oldest: never the one removed.
TEST_F(BackupTest, ACopyOfUnknownTimeIsNeverTheOneRemoved) {
    writeTenBackups("same");
    ASSERT_TRUE(scratch_.writeFile(L"program\\bak\\JDB-unknown.json", "other"));
    // A global, because the replacement routine has no other way to learn the path.
    refusedFile = backupFile(L"JDB-unknown.json");
    const testing_support::ImportPatch<decltype(&::CreateFileW)> refusal("CreateFileW", &refusingCreateFile);
    ASSERT_TRUE(refusal.active());
    FileTimeTexts times;
    // Confirms that the patch reaches the open inside fileTimesText, so the checks below see a
    // copy of unknown time.
    ASSERT_FALSE(fileTimesText(wideToText(refusedFile), times));
    writeData("same");
    const std::string folder = state_.backupDir;
    // Among the ten dated copies, 20240101 is the oldest and 20240110 the newest; the unknown copy
    // is neither.
    EXPECT_EQ(findBackupByAge(folder, false), folder + "JDB-20240101_120000.json");
    EXPECT_EQ(findBackupByAge(folder, true), folder + "JDB-20240110_120000.json");
    // The data matches the newest known copy, so nothing is made. The ten dated copies plus the
    // unknown one make eleven, and removing the oldest leaves ten.
    backupData(context_);
    const std::vector<std::wstring> names = backups();
    ASSERT_EQ(names.size(), 10u) << "one copy went, none was made: the data is the newest known copy";
    EXPECT_EQ(std::count(names.begin(), names.end(), L"JDB-unknown.json"), 1);
    // JDB-2 sorts before JDB-u, so front is the oldest dated copy left.
    EXPECT_EQ(names.front(), L"JDB-20240102_120000.json");
}

TEST_F(BackupTest, NewestAndOldestAcrossTheYearsEnd) {
    // b.json, at 00:30 on 1 January 2024, is newer than a.json at 23:30 the day before, although
    // its hour, day and month are all smaller. Only a comparison of the whole date orders them
    // right.
    writeBackup(L"b.json", "x", at(2024, 1, 1, 0, 30));
    writeBackup(L"a.json", "x", at(2023, 12, 31, 23, 30));
    const std::string folder = state_.backupDir;
    EXPECT_EQ(findBackupByAge(folder, true), folder + "b.json");
    EXPECT_EQ(findBackupByAge(folder, false), folder + "a.json");
}

// With equal times neither copy replaces the other, so whichever the folder listing returns first
// wins as both the newest and the oldest.
TEST_F(BackupTest, SameSecondGoesToTheFirstListed) {
    writeBackup(L"a.json", "x", at(2024, 3, 1, 10, 0, 7));
    writeBackup(L"b.json", "x", at(2024, 3, 1, 10, 0, 7));
    const std::string folder = state_.backupDir;
    EXPECT_EQ(findBackupByAge(folder, true), folder + "a.json");
    EXPECT_EQ(findBackupByAge(folder, false), folder + "a.json");
}

TEST_F(BackupTest, DotJsonIsCountedButNeverTheNewestOrOldest) {
    writeBackup(L".json", "x", at(2030, 1, 1, 0, 0));
    writeBackup(L"JDB-1.json", "x", at(2024, 1, 1, 0, 0));
    ASSERT_TRUE(scratch_.writeFile(L"program\\bak\\notes.txt", "x"));
    ::CreateDirectoryW(backupFile(L"folder.json").c_str(), nullptr);
    const std::string folder = state_.backupDir;
    // Counts the files .json and JDB-1.json but not notes.txt or the folder folder.json, so 2.
    EXPECT_EQ(countJsonFiles(folder), 2);
    EXPECT_EQ(countJsonFiles(folder.substr(0, folder.size() - 1)), 2) << "without the final backslash";
    // .json is left out of newest and oldest, even though its 2030 time is the latest.
    EXPECT_EQ(findBackupByAge(folder, true), folder + "JDB-1.json");
    EXPECT_EQ(findBackupByAge(folder, false), folder + "JDB-1.json");
    // A folder that does not exist gives an empty path.
    EXPECT_EQ(findBackupByAge(state_.appDir + "none\\", true), "");
}

LRESULT CALLBACK plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(BackupTest, TimerRunsWhileAutoBackIsOn) {
    // A hidden popup of a registered class gives updateBackupTimer a real window to hold the
    // timer.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &plainProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZorvJobsTestPanel";
    ::RegisterClassW(&windowClass);
    const HWND panel = ::CreateWindowExW(0, L"ZorvJobsTestPanel", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                         windowClass.hInstance, nullptr);
    state_.mainWindowHandle = panel;
    settings_.autoBack = 1;
    updateBackupTimer(context_);
    // KillTimer succeeds only when the timer was set, so TRUE shows that turning autoBack on set
    // it.
    EXPECT_TRUE(::KillTimer(panel, kBackupTimerId));
    // Sets the timer again, so the call with autoBack off has a running timer to stop. FALSE below
    // then shows that it stopped.
    updateBackupTimer(context_);
    settings_.autoBack = 0;
    updateBackupTimer(context_);
    EXPECT_FALSE(::KillTimer(panel, kBackupTimerId));
    ::DestroyWindow(panel);
}

class TimedShutdownTest : public JobTest {
protected:
    // Sets the clock, then ticks the given number of times at that same moment.
    void tickAt(SYSTEMTIME time, int times = 1) {
        system_.now = time;
        for (int i = 0; i < times; ++i) jobs_.onTimedShutdownTick();
    }

    // Built after the body of JobTest's constructor has run, so context_ already points at the
    // fixture's members.
    ScheduledJobs jobs_{context_};
};

TEST_F(TimedShutdownTest, AskedOnceInTheMinuteThenShutsDownByTheToolsFullPath) {
    // One second before 23:30 nothing is asked.
    tickAt(at(2024, 5, 1, 23, 29, 59));
    EXPECT_TRUE(system_.timedBoxes().empty());
    // Sixty ticks inside 23:30 ask only once. The box waits 30000 ms, and the answer it gets by
    // default leads to a single start of the tool.
    tickAt(at(2024, 5, 1, 23, 30), 60);
    const auto boxes = system_.timedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].box.caption, L"Zorv");
    EXPECT_EQ(boxes[0].box.flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[0].timeoutMs, 30000u);
    EXPECT_NE(boxes[0].box.text.find(L"(30"), std::wstring::npos);
    const auto programs = system_.programs();
    ASSERT_EQ(programs.size(), 1u);
    // The path is the system folder as LauncherSystem reports it, plus shutdown.exe. It is quoted
    // in the command line, and the program is started hidden.
    const std::wstring tool = L"C:\\system\\shutdown.exe";
    EXPECT_EQ(programs[0].program, tool);
    EXPECT_EQ(programs[0].commandLine, L"\"" + tool + L"\" -s -t 0");
    EXPECT_EQ(programs[0].show, SW_HIDE);
}

TEST_F(TimedShutdownTest, TimedOutQuestionShutsDown) {
    // The answer a box gives when its time runs out counts as yes.
    system_.timedBoxAnswer = 32000;
    tickAt(at(2024, 5, 1, 23, 30, 10));
    EXPECT_EQ(system_.programs().size(), 1u);
}

TEST_F(TimedShutdownTest, NoKeepsRunningUntilTheSameMinuteNextDay) {
    system_.timedBoxAnswer = IDNO;
    // Answering No at 23:30 asks once across five ticks. 23:31 and noon the next day ask nothing,
    // 23:30 the next day asks again, and No again starts nothing.
    tickAt(at(2024, 5, 1, 23, 30, 1), 5);
    EXPECT_TRUE(system_.programs().empty());
    EXPECT_EQ(system_.timedBoxes().size(), 1u);
    tickAt(at(2024, 5, 1, 23, 31));
    tickAt(at(2024, 5, 2, 12, 0));
    EXPECT_EQ(system_.timedBoxes().size(), 1u);
    tickAt(at(2024, 5, 2, 23, 30));
    EXPECT_EQ(system_.timedBoxes().size(), 2u);
    EXPECT_TRUE(system_.programs().empty());
}

TEST_F(TimedShutdownTest, TimeNotWrittenAsTwoDigitsNeverAsks) {
    // None of these is two digits, a colon and two digits, so neither 07:05 nor 19:05 asks.
    // Written as 07:05, the time asks once.
    for (const char* time : {"7:05", "07:5", "7:05 ", "19:05:00"}) {
        settings_.timeShutdown = time;
        tickAt(at(2024, 5, 1, 7, 5));
        tickAt(at(2024, 5, 1, 19, 5));
    }
    settings_.timeShutdown = "07:05";
    tickAt(at(2024, 5, 1, 7, 5));
    EXPECT_EQ(system_.timedBoxes().size(), 1u);
}

TEST_F(TimedShutdownTest, ThePanelsTimerOfTheShutdownRunsTheTickAndOtherTimersAreNotTheJobs) {
    system_.timedBoxAnswer = IDNO;
    system_.now = at(2024, 5, 1, 23, 30);
    // handleTimer returns true and runs the tick only for the shutdown timer. The other timers
    // return false and leave the number of boxes at one.
    EXPECT_TRUE(jobs_.handleTimer(kShutdownTimerId));
    EXPECT_EQ(system_.timedBoxes().size(), 1u);
    EXPECT_FALSE(jobs_.handleTimer(kMemoryTrimTimerId));
    EXPECT_FALSE(jobs_.handleTimer(kSettingsReapplyTimerId));
    EXPECT_EQ(system_.timedBoxes().size(), 1u);
}

TEST_F(BackupTest, ThePanelsTimerOfTheBackupMakesTheCopy) {
    // The backup timer id makes handleTimer copy the data under a name taken from the default
    // clock.
    ScheduledJobs jobs(context_);
    writeData("{\"a\":1}");
    EXPECT_TRUE(jobs.handleTimer(kBackupTimerId));
    EXPECT_EQ(backups(), std::vector<std::wstring>{L"JDB-20240131_094512.json"});
}

TEST(SystemToolTest, TheShutdownToolIsTheOneInTheSystemFolder) {
    // Uses the real system: the tool must sit directly in the folder that GetSystemDirectoryW
    // gives, and shutdownCommand quotes that path.
    const std::wstring tool = realSystemCalls().systemProgramPath(SystemProgram::Shutdown);
    wchar_t folder[MAX_PATH] = {};
    ASSERT_NE(::GetSystemDirectoryW(folder, MAX_PATH), 0u);
    EXPECT_EQ(tool, std::wstring(folder) + L"\\shutdown.exe");
    EXPECT_EQ(shutdownCommand(realSystemCalls()).commandLine, L"\"" + tool + L"\" -s -t 0");
}

}  // namespace
}  // namespace zorv
