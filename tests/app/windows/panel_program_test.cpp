// The real Zorv.exe making its panel: started from a folder of the test's own (with the
// temporary folder moved there) beside the stand-in engine, which writes its call log.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "foundation/system/whole_file.h"
#include "tests/app/support/language_pack_fixture.h"
#include "tests/app/support/program_run.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/startup_folder.h"

namespace zorv {
namespace {

using testing_support::ScratchFolder;

using testing_support::builtProgram;

// The process's window of the class and title (not the hidden owner that keeps it off
// the taskbar), waited for up to about 15 s.
HWND waitForWindow(DWORD process, const wchar_t* className, const wchar_t* title) {
    for (int i = 0; i < 1500; ++i) {
        for (HWND window = ::FindWindowExW(nullptr, nullptr, className, title); window != nullptr;
             window = ::FindWindowExW(nullptr, window, className, title)) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == process) return window;
        }
        ::Sleep(10);
    }
    return nullptr;
}

class PanelProgram : public ::testing::Test {
protected:
    PanelProgram() {
        const std::wstring program = builtProgram();
        const std::wstring engine = program.substr(0, program.find_last_of(L'\\') + 1) + L"mb.dll";
        ::CreateDirectoryW(scratch.pathOf(L"program").c_str(), nullptr);
        ::CreateDirectoryW(scratch.pathOf(L"temp").c_str(), nullptr);
        copied = ::CopyFileW(program.c_str(), scratch.pathOf(L"program\\Zorv.exe").c_str(), FALSE) &&
                 ::CopyFileW(engine.c_str(), scratch.pathOf(L"program\\mb.dll").c_str(), FALSE);
        testing_support::writeLanguagePacks(scratch, L"program");
    }
    // The run left the user's Startup folder as it found it: no shortcut to this folder,
    // which goes with the test.
    void TearDown() override { testing_support::expectNoStartupShortcutLeft(scratch.textPathOf(L"program") + "\\"); }

    // Runs the program; `whileRunning` gets its process id and must make it end. The
    // exit code, or -1 when it could not be started or did not end in time.
    long run(const std::function<void(DWORD)>& whileRunning) {
        const std::wstring temp = scratch.pathOf(L"temp\\");
        return testing_support::runProgram(
            scratch.pathOf(L"program\\Zorv.exe"),
            testing_support::environmentWith(
                {L"TEMP=" + temp, L"TMP=" + temp, L"ZORV_ENGINE_LOG=" + scratch.pathOf(L"temp\\calls.log")}),
            scratch.pathOf(L"program"), whileRunning);
    }

    // The engine calls of the log, each "name<TAB>arguments...".
    std::vector<std::string> loggedCalls() const {
        std::vector<std::string> calls;
        for (const std::string& line : testing_support::fileLines(scratch.pathOf(L"temp\\calls.log"))) {
            if (line.rfind("call\t", 0) != 0) continue;
            const std::size_t name = line.find('\t', 5);
            calls.push_back(name == std::string::npos ? std::string() : line.substr(name + 1));
        }
        return calls;
    }

    ScratchFolder scratch{L"panelprogram"};
    bool copied = false;
};

TEST_F(PanelProgram, MakesThePanelFromCfgIniLoadsTheMainPageAndEndsWhenItCloses) {
    ASSERT_TRUE(copied);
    ASSERT_TRUE(scratch.writeFile(L"program\\cfg.ini", "[cfg]\r\ntop=40\r\nleft=60\r\nheight=500\r\nwidth=600\r\nautoStart=0\r\n"));
    wchar_t title[64] = {};
    RECT rect{};
    bool visible = false;
    const long code = run([&](DWORD process) {
        const HWND panel = waitForWindow(process, L"ZorvLauncher", L"Zorv");
        if (panel == nullptr) return;
        // The creation handler has run its course once the window is shown.
        for (int i = 0; i < 500 && !::IsWindowVisible(panel); ++i) ::Sleep(10);
        ::GetWindowTextW(panel, title, 64);
        ::GetWindowRect(panel, &rect);
        visible = ::IsWindowVisible(panel) != FALSE;
        ::PostMessageW(panel, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(title, L"Zorv");
    EXPECT_TRUE(visible);
    EXPECT_EQ(rect.left, 60);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right - rect.left, 600);
    EXPECT_EQ(rect.bottom - rect.top, 500);

    const std::vector<std::string> calls = loggedCalls();
    const std::vector<std::string> wanted = {"wkeCreateWebView", "wkeSetNavigationToNewWindowEnable",
                                             "wkeSetMemoryCacheEnable", "wkeSetCspCheckEnable", "wkeSetZoomFactor",
                                             "wkeSetCookieJarFullPath", "wkeSetLocalStorageFullPath",
                                             "wkeSetDeviceParameter", "wkeJsBindFunction", "wkeOnAlertBox",
                                             "wkeOnConfirmBox", "wkeOnPromptBox", "wkeOnLoadUrlBegin", "wkeLoadURLW"};
    std::vector<std::string> order;
    std::string loaded;
    for (const std::string& call : calls) {
        const std::string name = call.substr(0, call.find('\t'));
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
        if (name == "wkeLoadURLW") loaded = call;
    }
    EXPECT_EQ(order, wanted);
    EXPECT_NE(loaded.find("file:///velq:/index.html"), std::string::npos) << loaded;
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("wkeJsBindFunction\tsendMessage", 0) == 0;
    }));
}

}  // namespace
}  // namespace zorv
