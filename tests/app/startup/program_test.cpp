// The real program, Zorv.exe, started from a folder of the test's own with the
// temporary folder moved there too, so that it touches nothing of the real user's.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "app/startup/instance_guard.h"
#include "app/startup/start_up.h"
#include "foundation/pack/pack_settings.h"
#include "tests/app/support/fake_panel.h"
#include "tests/app/support/program_run.h"
#include "tests/support/launcher_system.h"
#include "tests/support/startup_folder.h"
#include "tools/pack_writer/pack_writer.h"

namespace zorv {
namespace {

using testing_support::ScratchFolder;

using testing_support::builtProgram;

// The first visible dialog box of the process.
HWND findBoxOf(DWORD process) {
    for (HWND box = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box != nullptr;
         box = ::FindWindowExW(nullptr, box, L"#32770", nullptr)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(box, &owner);
        if (owner == process && ::IsWindowVisible(box)) return box;
    }
    return nullptr;
}

// Closes the process's panel once it is shown (the panel's loop ends with its window).
void closePanelOf(DWORD process) {
    for (int i = 0; i < 1500; ++i) {
        for (HWND panel = ::FindWindowExW(nullptr, nullptr, L"ZorvLauncher", L"Zorv"); panel != nullptr;
             panel = ::FindWindowExW(nullptr, panel, L"ZorvLauncher", L"Zorv")) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(panel, &owner);
            if (owner == process && ::IsWindowVisible(panel)) {
                ::PostMessageW(panel, WM_CLOSE, 0, 0);
                return;
            }
        }
        ::Sleep(10);
    }
}

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        ::CreateDirectoryW(scratch.pathOf(L"temp").c_str(), nullptr);
        copied = ::CopyFileW(builtProgram().c_str(), scratch.pathOf(L"Zorv.exe").c_str(), FALSE) != FALSE;
    }
    // The run left the user's Startup folder as it found it: no shortcut to this folder,
    // which goes with the test.
    void TearDown() override { testing_support::expectNoStartupShortcutLeft(scratch.textPath() + "\\"); }

    // Runs the program in the scratch folder; `whileRunning` gets its process id. The
    // exit code, or -1 when it could not be started or did not end in time.
    long run(const std::function<void(DWORD)>& whileRunning = {}) {
        const std::wstring temp = scratch.pathOf(L"temp\\");
        std::vector<std::wstring> environment{L"TEMP=" + temp, L"TMP=" + temp};
        environment.insert(environment.end(), addedEnvironment.begin(), addedEnvironment.end());
        return testing_support::runProgram(scratch.pathOf(L"Zorv.exe"), testing_support::environmentWith(environment),
                                           scratch.path(), whileRunning);
    }

    std::vector<std::wstring> contents() const {
        std::vector<std::wstring> names = testing_support::folderContents(scratch.path());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The stand-in engine, built beside the program, into the folder.
    bool copyEngine() const {
        std::wstring program = builtProgram();
        const std::wstring engine = program.substr(0, program.find_last_of(L'\\') + 1) + L"mb.dll";
        return ::CopyFileW(engine.c_str(), scratch.pathOf(L"mb.dll").c_str(), FALSE) != FALSE;
    }

    ScratchFolder scratch{L"program"};
    bool copied = false;
    std::vector<std::wstring> addedEnvironment;
};

TEST_F(ProgramTest, TheProgramFileDoesNotHoldThePackKey) {
    const Bytes program = readWholeFile(builtProgram()).value_or(Bytes{});
    ASSERT_GT(program.size(), 100000u);
    const auto found = std::search(program.begin(), program.end(), kPackKey.begin(), kPackKey.end());
    EXPECT_EQ(found, program.end());
}

TEST_F(ProgramTest, ASecondStartShowsTheRunningPanelEndsWithZeroAndWritesNothing) {
    ASSERT_TRUE(copied);
    // This test is the running instance: it holds the folder's event and has the panel.
    const InstanceIdentity identity = instanceIdentity(scratch.textPath() + "\\");
    const InstanceEvent running = acquireInstanceEvent(identity.key);
    ASSERT_FALSE(running.anotherInstanceRuns);
    testing_support::FakePanel panel(L"ZorvLauncher", L"Zorv");
    const auto before = contents();

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(panel.received(identity.id), std::vector<std::string>{std::string("@Velq-IPC:WinShow", 18)});
    EXPECT_EQ(contents(), before);
}

TEST_F(ProgramTest, WithoutAPackItShowsPackFailAndEndsWithZero) {
    ASSERT_TRUE(copied);
    std::wstring boxText;
    const long code = run([&](DWORD process) {
        for (int i = 0; i < 1500; ++i) {
            if (HWND box = findBoxOf(process)) {
                wchar_t text[64] = {};
                ::GetDlgItemTextW(box, 0xFFFF, text, 64);
                boxText = text;
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            ::Sleep(10);
        }
    });
    EXPECT_EQ(boxText, L"pack fail");
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(::PathFileExistsW(scratch.pathOf(L"cfg.ini").c_str()));
}

// With its pack and its engine the program runs its whole start-up, its panel (which
// starts the engine with its settings block) and its exit, touching only the web views' folder. A box or a hang in either would keep it from ending with 0 in
// time.
TEST_F(ProgramTest, WithItsPackAndEngineItStartsAndExitsWithZero) {
    ASSERT_TRUE(copied);
    ASSERT_TRUE(copyEngine());
    PackWriter writer;
    const std::string language = R"({"exe":{"only":"base"}})";
    writer.addFile(L"lang\\zh-CN.min.json", ByteView(reinterpret_cast<const std::uint8_t*>(language.data()), language.size()),
                   false);
    ASSERT_TRUE(scratch.writeFile(L"app.arae", writer.build()));
    ASSERT_TRUE(scratch.writeFile(L"cfg.ini", "[cfg]\r\nautoStart=0\r\n"));
    addedEnvironment.push_back(L"ZORV_ENGINE_LOG=" + scratch.pathOf(L"temp\\calls.log"));
    auto expected = contents();
    expected.push_back(L"temp\\miniblink");

    // The panel's loop runs until the panel is closed.
    EXPECT_EQ(run([](DWORD process) { closePanelOf(process); }), 0);
    auto after = contents();
    after.erase(std::remove(after.begin(), after.end(), L"temp\\calls.log"), after.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
}

// Without an engine beside it the panel gets no web view: the program says so in a box
// and ends with 0, as every path that ends it does.
TEST_F(ProgramTest, InDebugModeItStartsWithoutAPackAndEndsWhenThePanelGetsNoWebView) {
    ASSERT_TRUE(copied);
    ASSERT_TRUE(scratch.writeFile(L"cfg.ini", "[cfg]\r\ndebug=1\r\nautoStart=0\r\n"));
    bool boxShown = false;
    const long code = run([&](DWORD process) {
        for (int i = 0; i < 1500; ++i) {
            if (HWND box = findBoxOf(process)) {
                boxShown = true;
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            ::Sleep(10);
        }
    });
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(::PathIsDirectoryW(scratch.pathOf(L"temp\\miniblink").c_str()));
}

}  // namespace
}  // namespace zorv
