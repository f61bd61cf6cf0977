// The real Zorv.exe under Wine, each test in a program folder of its own, driven only
// from outside: the stand-in engine's page actions play the page, the system's input
// and window messages play the person and the desktop.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/config/command_id.h"
#include "app/config/launcher_threads.h"
#include "foundation/system/whole_file.h"
#include "tests/e2e/launcher_fixture.h"

namespace zorv::testing_support {
namespace {

constexpr int kExit = static_cast<int>(CommandId::Exit);

// A text operand of a page action: quoted, with its backslashes and quotes escaped.
std::string quoted(const std::wstring& text) {
    std::string out = "\"";
    for (const char c : wideToText(text, CP_UTF8)) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

bool fileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A hot key of this test alone: the launchers of the tests beside it (and the tests of the
// desktop triggers) register the default Alt+Space, and a global hot key has one owner.
constexpr const char* kOwnHotKey = "Ctrl+Alt+F9";  // the desktop tests own Ctrl+Alt+F11

// Flips the panel with the test's own hot key; true when it then shows `visible`.
bool hotKeyMakes(HWND panel, bool visible) {
    pressKeys({VK_CONTROL, VK_MENU, VK_F9});
    return waitUntil([&] { return (::IsWindowVisible(panel) != FALSE) == visible; }, 3000);
}

using LauncherEndToEnd = LauncherFixture;
// Its runs that press keys on the shared desktop.
using LauncherEndToEndSharedDesktop = LauncherFixture;

TEST_F(LauncherEndToEndSharedDesktop, ServesThePackShowsAndHidesOnTheHotKeyHasATrayIconAndExitsWithZeroSavingTheMemoryCache) {
    ASSERT_TRUE(made) << wideToText(error, CP_UTF8);
    std::string settings = textOf(scratch.readFile(L"cfg.ini"));
    settings.replace(settings.find("MemoryCache=0"), 13, "MemoryCache=1");
    // The tray icon's tip is the window name: one of this test's own among the tests beside it.
    const std::string name = "Zorv e2e " + std::to_string(::GetCurrentProcessId());
    settings.replace(settings.find("winName=Zorv"), 12, "winName=" + name);
    settings.replace(settings.find("HotKey=Alt+Space"), 16, std::string("HotKey=") + kOwnHotKey);
    const auto hasTrayIcon = [&] {
        const auto tips = trayIconTips();
        return std::find(tips.begin(), tips.end(), textToWide(name, CP_UTF8)) != tips.end();
    };
    ASSERT_TRUE(scratch.writeFile(L"cfg.ini", settings));
    ASSERT_TRUE(::CreateDirectoryW(pathOf(L"cache").c_str(), nullptr));
    const std::size_t pageSize = readWholeFile(demoSources(ZORV_SOURCE_ROOT_W, L"", L"").pageFolder + L"\\index.html")
                                     .value_or(Bytes{})
                                     .size();
    ASSERT_GT(pageSize, 0u);

    ASSERT_TRUE(start({"wait-loaded index.html", "request velq:/index.html"}));
    const HWND panel = launcher.waitForPanel(20000);
    ASSERT_NE(panel, nullptr);
    const auto report = pageReport();
    ASSERT_EQ(report.back(), "done");
    EXPECT_NE(lineStarting(report, "ok 2 wait-loaded file:///velq:/index.html"), "");
    EXPECT_EQ(lineStarting(report, "ok 3 "),
              "ok 3 request velq:/index.html -> answered, " + std::to_string(pageSize) + " bytes");

    if (::IsWindowVisible(panel)) {
        ASSERT_TRUE(hotKeyMakes(panel, false));
    }
    EXPECT_TRUE(hotKeyMakes(panel, true));
    EXPECT_TRUE(hotKeyMakes(panel, false));
    EXPECT_TRUE(waitUntil(hasTrayIcon, 3000));

    ASSERT_TRUE(postCommand(panel, kExit));
    EXPECT_EQ(launcher.waitForExit(15000), std::optional<DWORD>(0));
    EXPECT_FALSE(hasTrayIcon());
    EXPECT_TRUE(fileExists(pathOf(L"cache\\MemoryCache.dat")));
}

// The page asks for the exit and, in the same turn, for the settings: the settings
// window's opening dispatches what is queued and must leave the exit for the program's loop.
TEST_F(LauncherEndToEnd, AnExitAskedForJustBeforeTheSettingsOpenEndsTheLauncherWithZero) {
    ASSERT_TRUE(made) << wideToText(error, CP_UTF8);
    ASSERT_TRUE(start({"wait-loaded index.html", "call sendMessage \"button-menu\" \"exit\"",
                       "call sendMessage \"button-menu\" \"setting\""}));
    ASSERT_NE(launcher.waitForPanel(20000), nullptr);
    const auto report = pageReport();
    ASSERT_EQ(report.back(), "done");
    EXPECT_EQ(launcher.waitForExit(15000), std::optional<DWORD>(0));
}

TEST_F(LauncherEndToEnd, ASecondStartFromTheSameFolderShowsTheFirstPanelAndEnds) {
    ASSERT_TRUE(made) << wideToText(error, CP_UTF8);
    const HWND panel = readyPanel();
    ASSERT_NE(panel, nullptr);
    // Hidden by its own command (the global hot key may belong to a test beside this one).
    if (::IsWindowVisible(panel)) {
        ASSERT_TRUE(postCommand(panel, static_cast<int>(CommandId::ShowHide)));
        ASSERT_TRUE(waitUntil([&] { return ::IsWindowVisible(panel) == FALSE; }, 5000));
    }

    LauncherProcess second;
    ASSERT_TRUE(second.start(folder()));
    EXPECT_EQ(second.waitForExit(15000), std::optional<DWORD>(0));
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(panel) != FALSE; }, 8000));
    EXPECT_TRUE(launcher.running());
}

TEST_F(LauncherEndToEnd, RunStartsTheItemWithItsArgumentsInItsWorkingFolder) {
    ASSERT_TRUE(made) << wideToText(error, CP_UTF8);
    ASSERT_TRUE(::CreateDirectoryW(pathOf(L"probe").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(pathOf(L"work folder").c_str(), nullptr));
    const std::wstring probe = pathOf(L"probe\\probe.exe");
    ASSERT_TRUE(::CopyFileW(windowsPathOf(ZORV_PROBE_PATH_W).c_str(), probe.c_str(), FALSE));
    const std::wstring log = pathOf(L"probe\\probe.log");

    ASSERT_TRUE(start({"wait-loaded index.html", "call sendMessage \"listIcon\" \"RUN\" \"null\" " + quoted(probe) +
                                                     " \"--alpha \\\"two words\\\"\" " + quoted(pathOf(L"work folder"))},
                      {L"ZORV_PROBE_LOG=" + log}));
    const auto report = pageReport();
    ASSERT_EQ(report.back(), "done");
    EXPECT_EQ(lineStarting(report, "ok 3 "), "ok 3 call sendMessage -> true");
    ASSERT_TRUE(waitUntil([&] { return !readLines(log).empty(); }, 10000));
    const std::string seen = readLines(log).front();
    EXPECT_EQ(seen.substr(0, seen.rfind('\t')),
              "--alpha \"two words\"\t" + wideToText(pathOf(L"work folder"), CP_UTF8));
}

TEST_F(LauncherEndToEnd, ThePageSavesItsItemsToTheDataFileAndLoadsThemBack) {
    ASSERT_TRUE(made) << wideToText(error, CP_UTF8);
    const std::string items = "{\"category\":[{\"name\":\"Saved\",\"items\":[]}]}";
    ASSERT_TRUE(start({"wait-loaded index.html", "call sendMessage \"JDB\" \"save\" " + quoted(textToWide(items, CP_UTF8)),
                       "call sendMessage \"JDB\" \"load\""}));
    const auto report = pageReport();
    ASSERT_EQ(report.back(), "done");
    EXPECT_EQ(lineStarting(report, "ok 3 "), "ok 3 call sendMessage -> true");
    EXPECT_NE(lineStarting(report, "ok 4 ").find("Saved"), std::string::npos) << lineStarting(report, "ok 4 ");
    EXPECT_EQ(textOf(scratch.readFile(L"JDB.json")), items);
}

TEST_F(LauncherEndToEnd, SavedItemsAreBackedUpAfterTheBackupPeriodAndNotCopiedAgainUnchanged) {
    ASSERT_TRUE(made) << wideToText(error, CP_UTF8);
    std::string settings = textOf(scratch.readFile(L"cfg.ini"));
    settings.replace(settings.find("autoBack=0"), 10, "autoBack=1");
    ASSERT_TRUE(scratch.writeFile(L"cfg.ini", settings));
    const std::string items = "{\"category\":[{\"name\":\"Backed up\",\"items\":[]}]}";
    // The test build's shortened period stands for the product's ten minutes.
    const std::string save = "call sendMessage \"JDB\" \"save\" " + quoted(textToWide(items, CP_UTF8));
    ASSERT_TRUE(start({"wait-loaded index.html", save}, {L"ZORV_TEST_BACKUP_PERIOD_MS=300"}));
    ASSERT_EQ(pageReport().back(), "done");
    const auto backups = [&] {
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW entry{};
        const HANDLE search = ::FindFirstFileW(pathOf(L"bak\\JDB-*.json").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return found;
        do {
            found.push_back(entry.cFileName);
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
        return found;
    };
    // A tick before the save may have copied the demo's items first.
    const auto savedItemsBackedUp = [&] {
        const auto names = backups();
        return std::any_of(names.begin(), names.end(),
                           [&](const std::wstring& name) { return textOf(scratch.readFile(L"bak\\" + name)) == items; });
    };
    ASSERT_TRUE(waitUntil(savedItemsBackedUp, 10000));
    // Unchanged items are not copied again at the next periods: the backup timer's tick,
    // sent to the panel, has run when the send returns. A copy is named by the second it
    // was made in, so the copies so far take names no copy gets (their times and contents
    // kept): one made again in the same second would otherwise replace its namesake.
    const HWND panel = launcher.waitForPanel(20000);
    ASSERT_NE(panel, nullptr);
    for (const std::wstring& name : backups()) {
        ASSERT_TRUE(::MoveFileW(pathOf(L"bak\\" + name).c_str(), pathOf(L"bak\\JDB-kept-" + name.substr(4)).c_str()));
    }
    const std::size_t copies = backups().size();
    ::SendMessageW(panel, WM_TIMER, kBackupTimerId, 0);
    EXPECT_EQ(backups().size(), copies);
    // Once the items change, a tick copies them (that one, or the timer's own).
    const std::string changed = "{\"category\":[{\"name\":\"Changed\",\"items\":[]}]}";
    ASSERT_TRUE(scratch.writeFile(L"JDB.json", changed));
    ::SendMessageW(panel, WM_TIMER, kBackupTimerId, 0);
    const auto names = backups();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [&](const std::wstring& name) { return textOf(scratch.readFile(L"bak\\" + name)) == changed; }));
}

TEST_F(LauncherEndToEnd, AFileDroppedOnThePanelReachesThePageAsAnItem) {
    ASSERT_TRUE(made) << wideToText(error, CP_UTF8);
    ASSERT_TRUE(scratch.writeFile(L"dropped\\notes.txt", "notes"));
    const HWND panel = readyPanel();
    ASSERT_NE(panel, nullptr);

    ASSERT_TRUE(dropFiles(panel, launcher.handle(), {pathOf(L"dropped\\notes.txt")}));
    const auto reached = [&] {
        for (const std::string& call : loggedCalls("wkeRunJSW")) {
            if (call.find("Fn.h.addIconItem(") != std::string::npos && call.find("notes") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(waitUntil(reached, 5000)) << [&] {
        std::string scripts;
        for (const std::string& call : loggedCalls("wkeRunJSW")) scripts += call.substr(0, 300) + "\n";
        return scripts;
    }();
}

// The Startup folder's links of the launcher in this test's folder: those whose names end
// in "_" and its instance key, whatever window name they were made under.
std::vector<std::wstring> startupLinksOf(const std::string& appDir) {
    const std::wstring ending = L"_" + textToWide(instanceIdentity(appDir).key) + L".lnk";
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileW((userStartupFolder() + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        const std::wstring name = entry.cFileName;
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
            found.push_back(name);
        }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    std::sort(found.begin(), found.end());
    return found;
}

// The person renames the window while "Start with Windows" is on, then turns the start
// off, on the settings page: after the rename the launcher has the link of the new name
// alone, and after the start is off none, so it starts at no logon.
TEST_F(LauncherEndToEnd, AfterARenameTurningTheStartWithWindowsOffLeavesNoLinkOfTheLauncher) {
    ASSERT_TRUE(made) << wideToText(error, CP_UTF8);
    const std::string appDir = scratch.textPath() + "\\";
    const std::string tag = std::to_string(::GetCurrentProcessId());
    const std::string first = "ZorvFirst" + tag, second = "ZorvSecond" + tag;
    std::string settings = textOf(scratch.readFile(L"cfg.ini"));
    settings.replace(settings.find("autoStart=0"), 11, "autoStart=1");
    settings.replace(settings.find("winName=Zorv"), 12, "winName=" + first);
    ASSERT_TRUE(scratch.writeFile(L"cfg.ini", settings));
    const std::string key = instanceIdentity(appDir).key;
    const auto linksAre = [&](const std::vector<std::string>& names) {
        std::vector<std::wstring> expected;
        for (const std::string& name : names) expected.push_back(textToWide(name + "_" + key) + L".lnk");
        return [&appDir, expected] { return startupLinksOf(appDir) == expected; };
    };
    const std::vector<std::string> openSettings{"wait-loaded index.html",
                                                "call sendMessage \"button-menu\" \"setting\"", "wait-loaded set.html"};
    const auto endRun = [&](LauncherProcess& run) {
        const HWND panel = run.waitForPanel(20000);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(postCommand(panel, kExit));
        EXPECT_EQ(run.waitForExit(15000), std::optional<DWORD>(0));
    };

    std::vector<std::string> rename = openSettings;
    rename.push_back("call sendMessage_set \"cfg\" \"save\" \"winName\" \"" + second + "\"");
    {
        LauncherProcess run;
        ASSERT_TRUE(start(rename, run));
        ASSERT_EQ(pageReport().back(), "done");
        EXPECT_TRUE(waitUntil(linksAre({second}), 10000)) << startupLinksOf(appDir).size() << " links";
        endRun(run);
    }

    std::vector<std::string> startOff = openSettings;
    startOff.push_back("call sendMessage_set \"cfg\" \"save\" \"autoStart\" \"0\"");
    {
        LauncherProcess run;
        ASSERT_TRUE(start(startOff, run));
        ASSERT_EQ(pageReport().back(), "done");
        EXPECT_TRUE(waitUntil(linksAre({}), 10000)) << startupLinksOf(appDir).size() << " links";
        endRun(run);
    }
    for (const std::wstring& left : startupLinksOf(appDir)) ::DeleteFileW((userStartupFolder() + L"\\" + left).c_str());
}

// The page saves two different item lists in turn, large enough that each write takes a
// while; the launcher is killed in the middle of the saves. The file is then one of the
// lists whole (or the demo's own), never a cut one.
TEST_F(LauncherEndToEnd, KillingTheLauncherDuringSavesLeavesTheItemsFileWhole) {
    ASSERT_TRUE(made) << wideToText(error, CP_UTF8);
    const std::string original = textOf(scratch.readFile(L"JDB.json"));
    std::string first = "{\"category\":[", second = "{\"category\":[";
    for (int i = 0; i < 20000; ++i) {
        first += (i ? ",\"a" : "\"a") + std::to_string(i) + "\"";
        second += (i ? ",\"b" : "\"b") + std::to_string(i) + "\"";
    }
    first += "]}";
    second += "]}";
    std::vector<std::string> actions{"wait-loaded index.html"};
    for (int i = 0; i < 100; ++i) {
        actions.push_back("call sendMessage \"JDB\" \"save\" " + quoted(textToWide(i % 2 ? second : first, CP_UTF8)));
    }
    withCallLog = false;
    for (const int saves : {5, 17, 40}) {
        LauncherProcess run;
        ASSERT_TRUE(start(actions, run));
        ASSERT_TRUE(waitUntil([&] { return readLines(reportPath()).size() >= static_cast<std::size_t>(2 + saves); },
                              20000, 1));
        run.kill();
        const std::string left = textOf(scratch.readFile(L"JDB.json"));
        EXPECT_TRUE(left == first || left == second || left == original)
            << "after " << saves << " saves: " << left.size() << " bytes";
    }
}

}  // namespace
}  // namespace zorv::testing_support
