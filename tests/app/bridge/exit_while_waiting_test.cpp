// The panel's thread waits for the child that converts a large icon inside the engine's
// request callback, handling no message meanwhile: what is posted to it then (a command,
// an exit) is handled after the request has been answered, and an exit still ends the
// program's own loop with exit code 0, on the panel made in the test process.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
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

// Whether a quit waits in the queue; it stays there.
bool quitWaiting() {
    MSG quit{};
    if (!::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
    ::PostQuitMessage(static_cast<int>(quit.wParam));
    return true;
}

// After the work: an exit that is waiting stays for the loop; without one, the loop is
// ended with its own code, so that a lost exit shows as that code instead of a loop that
// never ends.
void endTheLoopUnlessAnExitWaits() {
    if (!quitWaiting()) ::PostQuitMessage(kLoopKeptRunning);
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

    // Once the child runs, `act` runs on another thread, and then the child is let go.
    void whileTheChildRuns(std::function<void()> act) {
        asker_ = std::thread([this, act = std::move(act)] {
            const HANDLE events[] = {started_.get(), abandon_.get()};
            if (::WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) return;
            act();
            ::SetEvent(hold_.get());
        });
    }
    // The icon request of the large source, answered by the server inside the engine's callback.
    void requestTheLargeIcon() {
        const std::string source = globals.appState->appDir + "large.txt";
        const unsigned char* data = nullptr;
        int length = 0;
        control.stubRequest(view(), ("cache/icon/k||large||" + source).c_str(), &data, &length);
    }

    std::wstring startedName_;
    std::wstring holdName_;
    UniqueKernelHandle started_;
    UniqueKernelHandle hold_;
    UniqueKernelHandle abandon_;
    std::thread asker_;
};

TEST_F(ExitWhileWaiting, ACommandPostedWhileTheIconChildRunsIsHandledAfterTheRequest) {
    bool requested = false;
    std::optional<bool> handledAfterTheRequest;
    const MessageWindow command([&] { handledAfterTheRequest = requested; });
    const MessageWindow work([&] {
        whileTheChildRuns([&] { command.post(); });
        requestTheLargeIcon();
        requested = true;
        ::PostQuitMessage(kLoopKeptRunning);  // after what is queued already
    });
    ASSERT_TRUE(work.post());
    EXPECT_EQ(globals.application->run(*mainWindowObject(), false), kLoopKeptRunning);
    ASSERT_TRUE(handledAfterTheRequest.has_value()) << "the command was handled";
    EXPECT_TRUE(*handledAfterTheRequest) << "not inside the engine's callback";
}

TEST_F(ExitWhileWaiting, AnExitPostedWhileTheIconChildRunsEndsTheLoopWithZeroAfterTheRequest) {
    bool requested = false;
    bool quitWhenTheRequestReturned = false;
    // Queued behind the exit: by then the exit's quit waits, unless the exit was lost.
    const MessageWindow check([] { endTheLoopUnlessAnExitWaits(); });
    const MessageWindow work([&] {
        whileTheChildRuns([this] {
            ::PostMessageW(panel(), WM_COMMAND, MAKEWPARAM(static_cast<int>(CommandId::Exit), 0), 0);
        });
        requestTheLargeIcon();
        requested = true;
        quitWhenTheRequestReturned = quitWaiting();
        check.post();
    });
    ASSERT_TRUE(work.post());
    EXPECT_EQ(globals.application->run(*mainWindowObject(), false), 0);
    EXPECT_TRUE(requested);
    EXPECT_FALSE(quitWhenTheRequestReturned) << "the exit was not handled inside the engine's callback";
}

}  // namespace
}  // namespace zorv
