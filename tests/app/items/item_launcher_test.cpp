/*
 * Tests the item launcher: launchItem with its mode words, shellRun, the "$$" system commands and
 * "$" shell locations, error boxes, launch jobs handed to threads, process priorities and COM
 * handling. The fixture's recording system keeps the shell executes, command lines, key presses,
 * execution states and boxes the launcher asks for. A test can answer shell executes itself
 * through shellAnswer. Real starts run a probe program that appends one tab-separated line per
 * start to the file named by ZORV_PROBE_LOG, and probeStarts polls that file. Launches on a thread
 * go through a job store in the globals, which pendingLaunchJobs counts.
 */
#include "app/items/item_launcher.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "app/items/item_texts.h"
#include "app/startup/start_up.h"
#include "foundation/system/unique_handle.h"
#include "foundation/text/double_byte_text.h"
#include "tests/app/items/items_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/message_window.h"

namespace zorv {
namespace {

using testing_support::buildPath;
using testing_support::CaseName;
using testing_support::RecordedShellExecute;

// One start of the probe as it recorded it.
struct ProbeStart {
    std::string arguments;
    std::string folder;
    // -1 marks a show mode not yet read. Every parsed row sets it from its third field.
    int show = -1;
};

class ItemLauncherTest : public testing_support::ItemsTest {
protected:
    // Points the probe at a log inside this test's scratch folder, and makes "work" as a folder
    // that exists for the folder cases.
    ItemLauncherTest() {
        ::SetEnvironmentVariableW(L"ZORV_PROBE_LOG", probeLog().c_str());
        ::CreateDirectoryW(scratch.pathOf(L"work").c_str(), nullptr);
    }
    // Environment variables are process-wide, so this one is removed to keep later tests' probes
    // from writing into a folder that is gone.
    ~ItemLauncherTest() override { ::SetEnvironmentVariableW(L"ZORV_PROBE_LOG", nullptr); }

    std::wstring probeLog() const { return scratch.pathOf(L"probe.log"); }
    // ZORV_PROBE_PATH is the probe's build path, turned into the launcher's 8-bit text.
    static std::string probe() { return wideToText(buildPath(ZORV_PROBE_PATH)); }

    // The probe's records once there are `count` of them (ten seconds at most).
    std::vector<ProbeStart> probeStarts(std::size_t count = 1) const {
        std::vector<ProbeStart> starts;
        // Up to 1000 passes at 10 ms each, about ten seconds. Each pass rereads the whole log and
        // rebuilds the list from scratch.
        for (int wait = 0; wait < 1000; ++wait) {
            starts.clear();
            const Bytes bytes = scratch.readFile(L"probe.log");
            const std::string text = utf8ToText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            for (const std::string& line : splitOnCharacters(text, "\n")) {
                const std::vector<std::string> fields = splitOnCharacters(line, "\t");
                // A line without exactly three tab-separated fields, such as one still being
                // written, is skipped. atoi turns a show field that is no number into 0.
                if (fields.size() == 3) starts.push_back({fields[0], fields[1], std::atoi(fields[2].c_str())});
            }
            if (starts.size() >= count) break;
            ::Sleep(10);
        }
        // After the time limit, whatever was read comes back, so callers check the count
        // themselves.
        return starts;
    }

    // A run that shows no box, waiting for the process or not.
    static ShellRunOptions silently(bool wait) {
        ShellRunOptions options;
        options.wait = wait;
        options.silent = true;
        return options;
    }

    // Shell executes are recorded and answered as the test says, the system not asked.
    void answerShell(DWORD code, bool done) {
        // The code goes back through hInstApp, the way ShellExecuteEx reports it, and done is the
        // call's result. For example, 42 with true stands for a success, and 2 with false for a
        // missing file.
        system.shellAnswer = [code, done](SHELLEXECUTEINFOW& info) {
            info.hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(code));
            return done;
        };
    }
};

// A launch mode, the show mode the probe must report for it, and whether ThreadRun sends the start
// to a thread.
struct ModeCase {
    const char* name;
    const char* mode;
    int show;
    bool onThread;
};

class LaunchModeTest : public ItemLauncherTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(LaunchModeTest, StartsTheProbeWithItsArgumentsFolderAndShowMode) {
    const ModeCase& c = GetParam();
    // With ThreadRun at 1, launchItem stores a job and hands the start to a launch thread instead
    // of running it itself.
    globals.settings->ThreadRun = c.onThread ? 1 : 0;
    const std::string folder = scratch.textPathOf(L"work");
    // launchItem gives 1 in both ways, even before a thread has run the start.
    EXPECT_EQ(launchItem(globals, c.mode, probe(), "one \"two three\"", folder), 1);
    const std::vector<ProbeStart> starts = probeStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments, "one \"two three\"");
    EXPECT_EQ(starts[0].folder, folder);
    EXPECT_EQ(starts[0].show, c.show);
    // Waits up to five seconds for the thread to take its job out of the store. No job may be left
    // at the end.
    for (int wait = 0; wait < 500 && pendingLaunchJobs(globals) != 0; ++wait) ::Sleep(10);
    EXPECT_EQ(pendingLaunchJobs(globals), 0);
}

// "mini" in any letter case, alone or followed by "|noHide", gives SW_SHOWMINIMIZED, and "null"
// gives SW_SHOWDEFAULT.
INSTANTIATE_TEST_SUITE_P(Table, LaunchModeTest,
                         ::testing::Values(ModeCase{"PlainAtOnce", "null", SW_SHOWDEFAULT, false},
                                           ModeCase{"PlainOnAThread", "null", SW_SHOWDEFAULT, true},
                                           ModeCase{"MinimisedAtOnce", "mini|noHide", SW_SHOWMINIMIZED, false},
                                           ModeCase{"MinimisedOnAThread", "MINI", SW_SHOWMINIMIZED, true}),
                         CaseName{});

TEST_F(ItemLauncherTest, AFolderOfNullOrUndefinedCountsAsNoneAndThePathsFolderServes) {
    for (const char* none : {"null", "undefined", ""}) {
        ::DeleteFileW(probeLog().c_str());
        ASSERT_EQ(launchItem(globals, "null", probe(), "", none), 1);
        const std::vector<ProbeStart> starts = probeStarts();
        ASSERT_EQ(starts.size(), 1u) << none;
        // directoryOf keeps the trailing backslash, and the probe reports its folder without one.
        std::string expected = directoryOf(probe());
        expected.pop_back();  // the probe's own folder, as the system names it
        EXPECT_EQ(starts[0].folder, expected) << none;
    }
    ASSERT_GE(system.shellExecutes().size(), 1u);
    // The shell itself was handed the path's folder with its backslash.
    EXPECT_EQ(wideToText(system.shellExecutes()[0].directory), directoryOf(probe()));
}

// Of two folders, only the one that exists gets a backslash appended; the missing one is passed to
// the shell as given.
TEST_F(ItemLauncherTest, AnExistingFolderGetsItsBackslash) {
    answerShell(42, true);
    launchItem(globals, "null", "C:\\a.exe", "", scratch.textPathOf(L"work"));
    launchItem(globals, "null", "C:\\a.exe", "", scratch.textPathOf(L"missing"));
    const std::vector<RecordedShellExecute> runs = system.shellExecutes();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].directory, scratch.pathOf(L"work\\"));
    EXPECT_EQ(runs[1].directory, scratch.pathOf(L"missing"));
}

// A mode and path, with the verb, file, parameters and show mode the recorded shell execute must
// carry.
struct ShellCase {
    const char* name;
    const char* mode;
    const char* path;
    const wchar_t* verb;
    const wchar_t* file;
    const wchar_t* parameters;
    int show;
};

class ShellLaunchTest : public ItemLauncherTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellLaunchTest, AsksTheShellForTheModesVerbAndShowMode) {
    const ShellCase& c = GetParam();
    answerShell(42, true);
    EXPECT_EQ(launchItem(globals, c.mode, c.path, "-x", "C:\\"), 1);
    const std::vector<RecordedShellExecute> runs = system.shellExecutes();
    ASSERT_EQ(runs.size(), 1u);
    // Each of these runs asks for a process handle and for no system error UI.
    EXPECT_EQ(runs[0].mask, ULONG{SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI});
    EXPECT_EQ(runs[0].verb, c.verb);
    EXPECT_EQ(runs[0].file, c.file);
    EXPECT_EQ(runs[0].parameters, c.parameters);
    EXPECT_EQ(runs[0].directory, L"C:\\");
    EXPECT_EQ(runs[0].show, c.show);
}

// "admin" asks for the "runas" verb, while "admin null" asks for none. A "URL:" path loses that
// prefix. "free" runs rundll32 with shell32's OpenAs_RunDLL and the path, and the item's own "-x"
// is not passed.
INSTANTIATE_TEST_SUITE_P(
    Table, ShellLaunchTest,
    ::testing::Values(
        ShellCase{"Admin", "admin", "C:\\a.exe", L"runas", L"C:\\a.exe", L"-x", SW_SHOWDEFAULT},
        ShellCase{"NullBeforeAdmin", "admin null", "C:\\a.exe", L"", L"C:\\a.exe", L"-x", SW_SHOWDEFAULT},
        ShellCase{"WebLink", "null", "URL:http://example.com/", L"", L"http://example.com/", L"-x", SW_SHOWDEFAULT},
        ShellCase{"OpenWith", "free", "C:\\a.txt", L"", L"C:\\system\\rundll32.exe",
                  L"shell32,OpenAs_RunDLL C:\\a.txt", SW_SHOWDEFAULT}),
    CaseName{});

// "noHide" alone holds no launch word. launchItem still gives 1, but nothing runs and no job is
// stored.
TEST_F(ItemLauncherTest, AModeWithoutAKnownWordRunsNothing) {
    answerShell(42, true);
    EXPECT_EQ(launchItem(globals, "noHide", "C:\\a.exe", "", ""), 1);
    EXPECT_TRUE(system.shellExecutes().empty());
    EXPECT_EQ(pendingLaunchJobs(globals), 0);
}

// "@cmd" goes through a command line, not the shell: cmd.exe with /k and the parameter. A
// parameter of "undefined" counts as empty and leaves "/k ".
TEST_F(ItemLauncherTest, ACommandWindowItemRunsTheSystemsCmdWithItsParameter) {
    EXPECT_EQ(launchItem(globals, "null", "@cmd", "dir /w", "null"), 1);
    EXPECT_EQ(launchItem(globals, "null", "@cmd", "undefined", "null"), 1);
    const auto lines = system.commandLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, L"\"C:\\system\\cmd.exe\" /k dir /w");
    EXPECT_EQ(lines[0].second, UINT{SW_SHOWNORMAL});
    EXPECT_EQ(lines[1].first, L"\"C:\\system\\cmd.exe\" /k ");
    EXPECT_TRUE(system.shellExecutes().empty());
}

struct CommandCase {
    const char* name;
    const char* path;
    const wchar_t* commandLine;
};

class SystemCommandTest : public ItemLauncherTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SystemCommandTest, RunsTheSystemProgramByItsFullPath) {
    globals.settings->ThreadRun = 1;  // "$$" items never go to a thread
    EXPECT_EQ(launchItem(globals, "null", GetParam().path, "", ""), 1);
    const auto lines = system.commandLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, GetParam().commandLine);
    // Every one of these system commands runs hidden.
    EXPECT_EQ(lines[0].second, UINT{SW_HIDE});
}

// Shutdown, reboot, hibernate and log off go through "cmd /c shutdown.exe" with their switch.
// Sleep and lock call rundll32 directly.
INSTANTIATE_TEST_SUITE_P(
    Table, SystemCommandTest,
    ::testing::Values(
        CommandCase{"Shutdown", "$$shutdown", L"\"C:\\system\\cmd.exe\" /c \"C:\\system\\shutdown.exe\" -s -t 0"},
        CommandCase{"Reboot", "$$reboot", L"\"C:\\system\\cmd.exe\" /c \"C:\\system\\shutdown.exe\" -r -t 0"},
        CommandCase{"Hibernate", "$$dormancy", L"\"C:\\system\\cmd.exe\" /c \"C:\\system\\shutdown.exe\" -h"},
        CommandCase{"LogOff", "$$cancellation", L"\"C:\\system\\cmd.exe\" /c \"C:\\system\\shutdown.exe\" -l"},
        CommandCase{"Sleep", "$$sleep", L"\"C:\\system\\rundll32.exe\" powrprof.dll,SetSuspendState Sleep"},
        CommandCase{"Lock", "$$lockscreen", L"\"C:\\system\\rundll32.exe\" user32.dll,LockWorkStation"}),
    CaseName{});

struct KeyCase {
    const char* name;
    const char* path;
    BYTE key;
};

class MediaKeyTest : public ItemLauncherTest, public ::testing::WithParamInterface<KeyCase> {};

// Each media command is exactly one key down followed by one key up of its virtual key, the number
// the table gives.
TEST_P(MediaKeyTest, PressesAndReleasesTheKeyOnce) {
    launchItem(globals, "null", GetParam().path, "", "");
    const std::vector<std::pair<BYTE, DWORD>> expected = {{GetParam().key, 0}, {GetParam().key, KEYEVENTF_KEYUP}};
    EXPECT_EQ(system.keys(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MediaKeyTest,
                         ::testing::Values(KeyCase{"VolumeUp", "$$volumeUp", 175},
                                           KeyCase{"VolumeDown", "$$volumeDown", 174},
                                           KeyCase{"Mute", "$$volumeMute", 173},
                                           KeyCase{"Previous", "$$mediaLast", 177},
                                           KeyCase{"Next", "$$mediaNext", 176},
                                           KeyCase{"PlayPause", "$$mediaPlay", 179}),
                         CaseName{});

TEST_F(ItemLauncherTest, AnUnknownSystemCommandDoesNothing) {
    // The lookup is case-sensitive: "$$MEDIAPLAY" matches nothing, just like the unknown
    // "$$coffee".
    launchItem(globals, "null", "$$coffee", "", "");
    runSystemCommand(globals, "$$MEDIAPLAY");
    EXPECT_TRUE(system.commandLines().empty());
    EXPECT_TRUE(system.keys().empty());
    EXPECT_TRUE(system.shellExecutes().empty());
}

// disableCloseScreen asks for continuous system and display use, and enableCloseScreen goes back
// to ES_CONTINUOUS alone. executionStateAnswer 0 makes only the second call fail, and only that
// failure shows the ExecFail text.
TEST_F(ItemLauncherTest, TheScreenCommandsSetTheExecutionStateAndTellWhenRefused) {
    useTexts(R"({"tips":{"ExecFail":"exec failed"}})");
    launchItem(globals, "null", "$$disableCloseScreen", "", "");
    system.executionStateAnswer = 0;
    launchItem(globals, "null", "$$enableCloseScreen", "", "");
    const std::vector<EXECUTION_STATE> expected = {ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED,
                                                   ES_CONTINUOUS};
    EXPECT_EQ(system.executionStates(), expected);
    ASSERT_EQ(system.boxes().size(), 1u);
    EXPECT_EQ(system.boxes()[0].text, L"exec failed");
}

// The bytes of an item id list, its terminating zero included; empty for none.
Bytes idListBytes(const void* list) {
    // Each SHITEMID starts with its 16-bit size, and a size of 0 ends the list. For example, items
    // of 20 and 14 bytes give 34 bytes plus the 2-byte terminator, 36 in all.
    if (list == nullptr) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(list);
    std::size_t size = 0;
    for (USHORT item = 0; (item = *reinterpret_cast<const USHORT*>(bytes + size)) != 0;) size += item;
    return Bytes(bytes, bytes + size + sizeof(USHORT));
}
// The id list the system gives for a shell location; empty when it has none.
Bytes locationBytes(int location) {
    UniqueItemIdList list;
    // The id list is owned by UniqueItemIdList, which frees it on return, after idListBytes has
    // copied it.
    if (FAILED(::SHGetFolderLocation(nullptr, location, nullptr, 0, list.put()))) return {};
    return idListBytes(list.get());
}

// The shell execute of a "$" name: recorded, answered as done, with the id list it was
// handed (read while the call runs: the launcher frees it afterwards).
class ShellLocationTest : public ItemLauncherTest {
protected:
    ShellLocationTest() {
        // Copies the list while the call runs. The value 42 with true tells the launcher the open
        // succeeded.
        system.shellAnswer = [this](SHELLEXECUTEINFOW& info) {
            handedLists.push_back(idListBytes(info.lpIDList));
            info.hInstApp = reinterpret_cast<HINSTANCE>(std::uintptr_t{42});
            return true;
        };
    }
    void expectAShellLocationRun(const RecordedShellExecute& run) {
        // A location is opened by id list with "open" and no file name. No process handle is asked
        // for, so none comes back.
        EXPECT_EQ(run.mask, ULONG{SEE_MASK_IDLIST | SEE_MASK_FLAG_NO_UI});
        EXPECT_EQ(run.verb, L"open");
        EXPECT_EQ(run.file, L"");
    }
    std::vector<Bytes> handedLists;
};

TEST_F(ShellLocationTest, AShellLocationOpensItsIdListAndGivesNoProcess) {
    // A location opens no process, so shellRun gives 0 for both names.
    EXPECT_EQ(shellRun(globals, {}, "$recycle"), 0u);
    EXPECT_EQ(shellRun(globals, {}, "$elsewhere"), 0u);
    const std::vector<RecordedShellExecute> runs = system.shellExecutes();
    ASSERT_EQ(runs.size(), 2u);
    for (const RecordedShellExecute& run : runs) {
        expectAShellLocationRun(run);
        EXPECT_TRUE(run.idList);
    }
    // The recycle bin's own list; a name not in the table opens the desktop.
    const Bytes recycleBin = locationBytes(CSIDL_BITBUCKET);
    ASSERT_FALSE(recycleBin.empty());
    ASSERT_NE(recycleBin, locationBytes(CSIDL_DESKTOP));
    // The lists are kept in call order: the recycle bin's, then the desktop's for the unknown
    // name.
    EXPECT_EQ(handedLists, (std::vector<Bytes>{recycleBin, locationBytes(CSIDL_DESKTOP)}));
}

struct LocationCase {
    const char* name;
    const char* file;
    int location;
};
class ShellLocations : public ShellLocationTest, public ::testing::WithParamInterface<LocationCase> {};

// Where the system has no list for a location (Wine has none for the network
// connections or the common alternate Startup folder), none is handed to the shell.
TEST_P(ShellLocations, OpenTheIdListOfTheirLocation) {
    // Empty where the system has no list for the location; the launcher must then hand none.
    const Bytes expected = locationBytes(GetParam().location);
    // A list equal to the desktop's could not be told from the fallback for unknown names, so such
    // a row would prove nothing.
    if (GetParam().location != CSIDL_DESKTOP && !expected.empty()) {
        ASSERT_NE(expected, locationBytes(CSIDL_DESKTOP)) << "the location cannot be told from the desktop";
    }
    EXPECT_EQ(shellRun(globals, {}, GetParam().file), 0u);
    ASSERT_EQ(system.shellExecutes().size(), 1u);
    expectAShellLocationRun(system.shellExecutes()[0]);
    // The idList flag is set exactly when a list was handed.
    EXPECT_EQ(system.shellExecutes()[0].idList, !expected.empty());
    ASSERT_EQ(handedLists.size(), 1u);
    EXPECT_EQ(handedLists[0], expected);
}

INSTANTIATE_TEST_SUITE_P(Names, ShellLocations, ::testing::Values(
    LocationCase{"Computer", "$computer", CSIDL_DRIVES},
    LocationCase{"Recycle", "$recycle", CSIDL_BITBUCKET},
    LocationCase{"Controls", "$controls", CSIDL_CONTROLS},
    LocationCase{"Connections", "$connections", CSIDL_CONNECTIONS},
    LocationCase{"Network", "$network", CSIDL_NETWORK},
    LocationCase{"Printers", "$printers", CSIDL_PRINTERS},
    LocationCase{"Startup", "$startup", CSIDL_STARTUP},
    LocationCase{"AltStartup", "$altstartup", CSIDL_COMMON_ALTSTARTUP},
    LocationCase{"OtherName", "$elsewhere", CSIDL_DESKTOP},
    LocationCase{"NamesAreCaseSensitive", "$Computer", CSIDL_DESKTOP}),
    CaseName{});

// The screen command asks the panel to switch the monitors off; nothing else runs.
TEST_F(ItemLauncherTest, TheScreenOffCommandAsksThePanelToPowerTheMonitorsOff) {
    // A panel that keeps the system commands and carries out none: the monitors stay on.
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    // Handles WM_SYSCOMMAND by recording it and returning 0, so default handling never runs. Every
    // other message takes the window's usual path.
    const testing_support::MessageWindow panel(
        [&](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_SYSCOMMAND) return std::nullopt;
            commands.emplace_back(wParam, lParam);
            return 0;
        });
    ASSERT_NE(panel.handle(), nullptr);
    // The launcher sends the command to the main window, so the panel stands in for it. It is
    // cleared afterwards, so nothing reaches the destroyed window later.
    globals.appState->mainWindowHandle = panel.handle();
    EXPECT_EQ(launchItem(globals, "null", "$$closescreen", "", ""), 1);
    globals.appState->mainWindowHandle = nullptr;
    // SC_MONITORPOWER with 2 asks for the monitors to be powered off, and it is sent only once.
    const std::vector<std::pair<WPARAM, LPARAM>> expected = {{SC_MONITORPOWER, 2}};
    EXPECT_EQ(commands, expected);
    EXPECT_TRUE(system.commandLines().empty());
    EXPECT_TRUE(system.shellExecutes().empty());
    EXPECT_TRUE(system.executionStates().empty());
}

TEST_F(ItemLauncherTest, AShellExecuteThatMadeNoProcessIsNotWaitedFor) {
    // Done, but no process handle (a document given to a program already running).
    system.shellAnswer = [](SHELLEXECUTEINFOW& info) {
        info.hInstApp = reinterpret_cast<HINSTANCE>(std::uintptr_t{42});
        info.hProcess = nullptr;
        ::SetLastError(ERROR_SUCCESS);
        return true;
    };
    // A wait is asked for, but with no process handle shellRun returns 0 and waits on nothing.
    EXPECT_EQ(shellRun(globals, {}, "C:\\a.txt", silently(true)), 0u);
    // A wait for the missing handle (or its id, or closing it) fails with this error:
    // none of them was tried.
    EXPECT_NE(::GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

TEST_F(ItemLauncherTest, ShellRunWaitsForTheProcessAndGivesItsId) {
    ShellRunOptions waited = silently(true);
    waited.parameters = "waited";
    waited.showMode = SW_HIDE;
    // The id of the started process. Because of the wait, the probe's line is already in the log
    // when the call returns.
    const DWORD id = shellRun(globals, {}, probe(), waited);
    EXPECT_NE(id, 0u);
    // Waited for: the probe has written its line before shellRun came back.
    const Bytes bytes = scratch.readFile(L"probe.log");
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("waited\t"), std::string::npos);
}

struct ErrorCase {
    const char* name;
    DWORD code;
    const char* key;
};

class ShellErrorTest : public ItemLauncherTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ShellErrorTest, ShowsTheCodeItsTextAndThePath) {
    const ErrorCase& c = GetParam();
    // Drops the 5-character "tips." prefix, so "tips.errFNF" becomes "errFNF", the key in the
    // "tips" section of the texts.
    const std::string key = std::string(c.key).substr(5);
    useTexts(R"({"tips":{")" + key + R"(":"text of )" + key + R"("}})");
    answerShell(c.code, false);
    EXPECT_EQ(shellRun(globals, {}, "C:\\a.exe"), 0u);
    ASSERT_EQ(system.boxes().size(), 1u);
    EXPECT_EQ(system.boxes()[0].text, textToWide(launchErrorText(c.code, "text of " + key, "C:\\a.exe")));
    // Errors show as top-most boxes with the error icon.
    EXPECT_EQ(system.boxes()[0].flags, UINT{MB_ICONERROR | MB_TOPMOST});
    EXPECT_EQ(shellErrorKey(c.code), c.key);
}

// Codes 2 and 3 share errFNF, and 8 and 32 share errOOM.
INSTANTIATE_TEST_SUITE_P(Table, ShellErrorTest,
                         ::testing::Values(ErrorCase{"FileNotFound", 2, "tips.errFNF"},
                                           ErrorCase{"PathNotFound", 3, "tips.errFNF"},
                                           ErrorCase{"AccessDenied", 5, "tips.errACCESSDENIED"},
                                           ErrorCase{"OutOfMemory", 8, "tips.errOOM"},
                                           ErrorCase{"Share", 26, "tips.errSHARE"},
                                           ErrorCase{"AssociationIncomplete", 27, "tips.errASSOCINCOMPLETE"},
                                           ErrorCase{"DdeTimeOut", 28, "tips.errDDETIMEOUT"},
                                           ErrorCase{"DdeFailed", 29, "tips.errDDEFAIL"},
                                           ErrorCase{"DdeBusy", 30, "tips.errDDEBUSY"},
                                           ErrorCase{"NoAssociation", 31, "tips.errNOASSOC"},
                                           ErrorCase{"DllNotFound", 32, "tips.errOOM"}),
                         CaseName{});

TEST_F(ItemLauncherTest, TheErrorTextHasThreeLinesWithFullWidthColons) {
    // Three lines joined by "\r\n": Code, Info and Path, each followed by the same two-byte
    // separator and then its value.
    EXPECT_EQ(launchErrorText(2, "gone", "C:\\a.exe"), "Code\xA3\xBA" "2\r\nInfo\xA3\xBAgone\r\nPath\xA3\xBA" "C:\\a.exe");
}

// No shellAnswer is set, so the real shell is asked and fails with code 2.
TEST_F(ItemLauncherTest, AMissingFileUnderTheRealShellShowsFileNotFound) {
    useTexts(R"({"tips":{"errFNF":"not found"}})");
    const std::string missing = scratch.textPathOf(L"missing.exe");
    EXPECT_EQ(launchItem(globals, "null", missing, "", ""), 1);
    ASSERT_EQ(system.boxes().size(), 1u);
    EXPECT_EQ(system.boxes()[0].text, textToWide(launchErrorText(2, "not found", missing)));
}

// Three ways to no box: a silent run, a code whose key has no text, and code 12, which has no key.
TEST_F(ItemLauncherTest, SilentRunsAndCodesWithoutATextShowNothing) {
    useTexts(R"({"tips":{"errFNF":"not found"}})");
    answerShell(2, false);
    shellRun(globals, {}, "C:\\a.exe", silently(false));
    answerShell(5, false);  // no text for this key
    shellRun(globals, {}, "C:\\a.exe");
    answerShell(12, false);  // no key for this code
    shellRun(globals, {}, "C:\\a.exe");
    EXPECT_TRUE(system.boxes().empty());
}

// If the thread cannot start, launchItemWith gives 0. The job stays in the store under "1" with
// its mode, path, parameter and directory, and nothing runs.
TEST_F(ItemLauncherTest, AJobWhoseThreadCannotStartStaysInTheStoreAndNothingRuns) {
    globals.settings->ThreadRun = 1;
    const LaunchThreadStarter refuse = [](LPTHREAD_START_ROUTINE, void*) -> HANDLE { return nullptr; };
    EXPECT_EQ(launchItemWith(globals, refuse, "null", "C:\\a.exe", "-p", "C:\\"), 0);
    EXPECT_EQ(pendingLaunchJobs(globals), 1);
    EXPECT_EQ(globals.launchJobs->toJson(),
              R"({"1":{"mode":"null","path":"C:\\a.exe","parameter":"-p","directory":"C:\\"}})");
    EXPECT_TRUE(system.shellExecutes().empty());
}

TEST_F(ItemLauncherTest, AJobIsStoredWithItsFourTextsUntilItsThreadTakesIt) {
    globals.settings->ThreadRun = 1;
    // Statics, so the capture-free starter can pass the routine and its parameter back to the
    // test.
    static LPTHREAD_START_ROUTINE heldRoutine = nullptr;
    static void* heldParameter = nullptr;
    const LaunchThreadStarter hold = [](LPTHREAD_START_ROUTINE routine, void* parameter) -> HANDLE {
        heldRoutine = routine;
        heldParameter = parameter;
        return ::CreateEventW(nullptr, TRUE, FALSE, nullptr);  // a handle to close, standing for the thread
    };
    answerShell(42, true);
    EXPECT_EQ(launchItemWith(globals, hold, "null", "C:\\a.exe", "-p", "C:\\"), 1);
    // The job is in the store before any thread has taken it.
    const std::string stored = globals.launchJobs->toJson();
    EXPECT_NE(stored.find(R"("mode":"null","path":"C:\\a.exe","parameter":"-p","directory":"C:\\")"),
              std::string::npos)
        << stored;
    ASSERT_NE(heldRoutine, nullptr);
    // Calling the routine here does the thread's work: it takes the job out of the store and runs
    // it once.
    heldRoutine(heldParameter);  // the thread, run here
    EXPECT_EQ(pendingLaunchJobs(globals), 0);
    EXPECT_EQ(system.shellExecutes().size(), 1u);
}

// An exit asked for while a launch thread waits in the shell (a consent prompt, a slow
// network path): the exit ends while the call is held, and when the call comes back the
// thread touches nothing of the globals. Canaries stand where the destroyed state and
// language texts were: a thread that used them would show their box.
TEST_F(ItemLauncherTest, AnExitWhileTheShellHoldsALaunchThreadEndsAndTheThreadTouchesNothingAfter) {
    useTexts(R"({"tips":{"errFNF":"not found"}})");
    globals.settings->ThreadRun = 1;
    const UniqueKernelHandle inShell(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const UniqueKernelHandle letGo(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueKernelHandle launchThread;
    // Runs on the launch thread. It opens a handle to that thread, signals that it is inside the
    // shell, and blocks until letGo. Then it reports a missing file, which would normally show the
    // errFNF text.
    system.shellAnswer = [&](SHELLEXECUTEINFOW& info) {
        launchThread.reset(::OpenThread(SYNCHRONIZE, FALSE, ::GetCurrentThreadId()));
        ::SetEvent(inShell.get());
        ::WaitForSingleObject(letGo.get(), INFINITE);
        info.hInstApp = reinterpret_cast<HINSTANCE>(std::uintptr_t{SE_ERR_FNF});  // a box would follow
        return false;
    };
    ASSERT_EQ(launchItem(globals, "null", "C:\\a.exe", "", ""), 1);
    ASSERT_EQ(::WaitForSingleObject(inShell.get(), INFINITE), WAIT_OBJECT_0);

    // The exit runs while the launch thread is held. The language texts being gone shows the
    // globals were torn down.
    programExit(globals);
    EXPECT_FALSE(globals.languageTexts.exists());
    // Fresh globals with a "canary" errFNF text: any box shown after the release means the thread
    // read the globals made after the exit.
    globals.appState.make();
    globals.appState->appDir = system.appDir();
    globals.resourcePack.make();
    globals.languageTexts.make();
    useTexts(R"({"tips":{"errFNF":"canary"}})");

    ::SetEvent(letGo.get());
    ASSERT_TRUE(launchThread);
    // The launch thread must end by itself once it is let go.
    ASSERT_EQ(::WaitForSingleObject(launchThread.get(), INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(system.boxes().empty()) << "the thread went on against the globals after the exit";
}

// What the text threads were handed, and a signal for each.
struct HandedTexts {
    std::mutex lock;
    std::vector<std::string> texts;
    // At most two releases, one per text thread; the test waits for both.
    UniqueKernelHandle arrived{::CreateSemaphoreW(nullptr, 0, 2, nullptr)};
};
// Global, because recordHandedText is a plain function with no state of its own.
HandedTexts handed;

// Runs on each started thread. It records the text under the lock, then signals one arrival.
void recordHandedText(LauncherGlobals&, GlobalsUse&, const std::string& text) {
    {
        std::lock_guard guard(handed.lock);
        handed.texts.push_back(text);
    }
    ::ReleaseSemaphore(handed.arrived.get(), 1, nullptr);
}

TEST_F(ItemLauncherTest, AThreadWithTextGetsItsOwnCopyAndTheMostRecentIsKept) {
    EXPECT_EQ(openLocationText(globals), "") << "nothing kept before the first";
    std::string text = "%ZORV_ITEMS%\\docs\\a.txt";
    // The caller's string is changed right after the start, yet the thread still receives the
    // first text, which shows it got its own copy.
    startThreadWithText(globals, &recordHandedText, text);
    text = "changed by the caller";
    startThreadWithText(globals, &recordHandedText, "C:\\b.txt");
    // openLocationText holds the text of the most recent start, never an older one.
    EXPECT_EQ(openLocationText(globals), "C:\\b.txt");
    for (int i = 0; i < 2; ++i) ASSERT_EQ(::WaitForSingleObject(handed.arrived.get(), INFINITE), WAIT_OBJECT_0);
    std::lock_guard guard(handed.lock);
    // Sorted, because the two threads may record in either order.
    std::sort(handed.texts.begin(), handed.texts.end());
    EXPECT_EQ(handed.texts, (std::vector<std::string>{"%ZORV_ITEMS%\\docs\\a.txt", "C:\\b.txt"}));
}

struct PriorityCase {
    const char* name;
    const char* mode;
    DWORD priorityClass;
};

class PriorityTest : public ::testing::TestWithParam<PriorityCase> {};

// The "pc-N" words are read in any letter case, and the highest N wins: "pc-5|pc-2" gives idle. In
// the table, levels 1, 2, 4 and 5 give above normal, high, below normal and idle.
TEST_P(PriorityTest, TheHighestSuffixDecides) {
    applyPriorityFromMode(::GetCurrentProcessId(), GetParam().mode);
    const DWORD seen = ::GetPriorityClass(::GetCurrentProcess());
    ::SetPriorityClass(::GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    EXPECT_EQ(seen, GetParam().priorityClass);
}

INSTANTIATE_TEST_SUITE_P(Table, PriorityTest,
                         ::testing::Values(PriorityCase{"None", "null", NORMAL_PRIORITY_CLASS},
                                           PriorityCase{"HighInCapitals", "NULL|PC-2", HIGH_PRIORITY_CLASS},
                                           PriorityCase{"HighThenIdle", "null|pc-5|pc-2", IDLE_PRIORITY_CLASS},
                                           PriorityCase{"AboveNormal", "null|pc-1", ABOVE_NORMAL_PRIORITY_CLASS},
                                           PriorityCase{"BelowNormal", "null|pc-4", BELOW_NORMAL_PRIORITY_CLASS}),
                         CaseName{});

// Level 0 is normal and 3 is realtime. Level 6 has no class, and setting it fails.
TEST(PriorityLevelTest, LevelsOutsideTheTableHaveNoClass) {
    EXPECT_EQ(priorityClassOfLevel(0), DWORD{NORMAL_PRIORITY_CLASS});
    EXPECT_EQ(priorityClassOfLevel(3), DWORD{REALTIME_PRIORITY_CLASS});
    EXPECT_EQ(priorityClassOfLevel(6), 0u);
    EXPECT_FALSE(setProcessPriority(::GetCurrentProcessId(), 6));
}

// The thread sets up its own single-threaded apartment. A second CoInitializeEx gives S_FALSE only
// if shellRun left that apartment in place, and the two CoUninitialize calls balance both
// initialisations.
TEST_F(ItemLauncherTest, ShellRunLeavesAThreadsOtherApartmentAlone) {
    answerShell(42, true);
    bool stillInitialised = false;
    std::thread([&] {
        ASSERT_EQ(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        shellRun(globals, {}, "C:\\a.exe");
        // S_FALSE: the thread's own apartment is still there.
        stillInitialised = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) == S_FALSE;
        ::CoUninitialize();
        ::CoUninitialize();
    }).join();
    EXPECT_TRUE(stillInitialised);
}

// Only an exact, upper-case "URL:" at the very start is removed; lower case, or the prefix later
// in the text, stays.
TEST(StripUrlPrefixTest, RemovesOnlyAnExactLeadingPrefix) {
    EXPECT_EQ(stripUrlPrefix("URL:http://a"), "http://a");
    EXPECT_EQ(stripUrlPrefix("url:http://a"), "url:http://a");
    EXPECT_EQ(stripUrlPrefix("C:\\URL:"), "C:\\URL:");
}

}  // namespace
}  // namespace zorv
