// An exit asked for while the panel's thread waits in a nested loop (here: for the child
// that converts a large icon) ends the program's own loop, with exit code 0, on the panel
// made in the test process.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "app/config/command_id.h"
#include "foundation/system/unique_handle.h"
#include "tests/app/support/panel_fixture.h"
#include "tests/support/message_window.h"
#include "uikit/windows/ui_window.h"

namespace zorv {
namespace {

using testing_support::MessageWindow;
using testing_support::PanelFixture;

// The loop's code when the work ran through and no exit was waiting for the loop.
constexpr int kLoopKeptRunning = 99;

// After the work: an exit that is waiting stays for the loop; without one, the loop is
// ended with its own code, so that a lost exit shows as that code instead of a loop that
// never ends.
void endTheLoopUnlessAnExitWaits() {
    MSG quit{};
    if (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        ::PostQuitMessage(static_cast<int>(quit.wParam));
    } else {
        ::PostQuitMessage(kLoopKeptRunning);
    }
}

std::wstring childProgram() {
    std::wstring path = L"Z:" + textToWide(ZORV_ICON_CHILD_PATH, CP_UTF8);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

class ExitWhileWaiting : public PanelFixture {
protected:
    void SetUp() override {
        writeCfg("");
        ASSERT_EQ(makePanel(), PanelMade::Ready);
        // The icon child in place of the program, told to hold until the test lets it go.
        ASSERT_TRUE(::CopyFileW(childProgram().c_str(), scratch.pathOf(L"program\\Zorv.exe").c_str(), FALSE));
        const std::wstring suffix = std::to_wstring(::GetCurrentProcessId());
        startedName_ = L"ZorvIconChildStarted" + suffix;
        holdName_ = L"ZorvIconChildHold" + suffix;
        started_.reset(::CreateEventW(nullptr, FALSE, FALSE, startedName_.c_str()));
        hold_.reset(::CreateEventW(nullptr, TRUE, FALSE, holdName_.c_str()));
        abandon_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        ASSERT_TRUE(started_ && hold_ && abandon_);
        ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_STARTED", startedName_.c_str());
        ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_HOLD", holdName_.c_str());
        writeLargeSource();
    }
    void TearDown() override {
        ::SetEvent(abandon_.get());
        ::SetEvent(hold_.get());
        if (asker_.joinable()) asker_.join();
        ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_STARTED", nullptr);
        ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_HOLD", nullptr);
    }

    // Above the size that the server converts in a child of its own.
    void writeLargeSource() const {
        const UniqueFileHandle file(::CreateFileW(scratch.pathOf(L"program\\large.txt").c_str(), GENERIC_WRITE, 0,
                                                  nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        const std::vector<char> block(1 << 20, 'z');
        for (int i = 0; i < 51; ++i) {
            DWORD written = 0;
            ASSERT_TRUE(::WriteFile(file.get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr));
        }
    }

    // Once the child runs, a person's exit reaches the panel (sent from another thread,
    // so the panel answers it inside the wait), and then the child is let go.
    void askForTheExitWhileTheChildRuns() {
        asker_ = std::thread([this] {
            const HANDLE events[] = {started_.get(), abandon_.get()};
            if (::WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) return;
            ::SendMessageW(panel(), WM_COMMAND, MAKEWPARAM(static_cast<int>(CommandId::Exit), 0), 0);
            ::SetEvent(hold_.get());
        });
    }

    std::wstring startedName_;
    std::wstring holdName_;
    UniqueKernelHandle started_;
    UniqueKernelHandle hold_;
    UniqueKernelHandle abandon_;
    std::thread asker_;
};

TEST_F(ExitWhileWaiting, AnExitAskedForWhileTheIconChildRunsEndsTheLoopWithZero) {
    const std::string source = globals.appState->appDir + "large.txt";
    bool requested = false;
    const MessageWindow work([&] {
        askForTheExitWhileTheChildRuns();
        const unsigned char* data = nullptr;
        int length = 0;
        control.stubRequest(view(), ("cache/icon/k||large||" + source).c_str(), &data, &length);
        requested = true;
        endTheLoopUnlessAnExitWaits();
    });
    ASSERT_TRUE(work.post());
    EXPECT_EQ(globals.application->run(*mainWindowObject(), false), 0);
    EXPECT_TRUE(requested);
}

}  // namespace
}  // namespace zorv
