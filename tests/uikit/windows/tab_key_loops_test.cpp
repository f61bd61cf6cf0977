// One Tab key-down for a web view's host, through each loop that may take it off the
// queue, with the engine's Tab-key hook on the thread: the hook dispatches the key as it
// leaves the queue, so the host sees it once whichever loop took it. A host of kit style
// 0 leaves Tab to the kit's loops, which move the focus to the tab stop after it; the
// system's and the plain loops dispatch every message they take.
#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/system/thread_wait.h"
#include "foundation/system/unique_handle.h"
#include "tests/support/case_name.h"
#include "tests/support/dialog_closer.h"
#include "tests/support/message_window.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/ui_application.h"
#include "uikit/windows/ui_window.h"
#include "webview/engine/engine_startup.h"

namespace zorv {
namespace {

using testing_support::handlerCalls;
using testing_support::recordingHandler;
namespace event = kit_event;

enum class TabLoop {
    PlainWait,      // waitDispatchingMessages
    PendingEvents,  // processPendingEvents with its default wait
    MessageBox,     // the system's loop of a message box
    NestedLoop,     // UiApplication::runNestedLoop
    ProgramLoop,    // UiApplication::run
    DialogLoop,     // UiApplication::runDialogLoop
    ModalWindow,    // UiWindow::showModal, the host inside the modal window
};

struct TabLoopCase {
    const char* name;
    TabLoop loop;
    bool movesTheFocus;  // the loop uses Tab for a window that leaves it to the loop
};

class TabThroughEachLoopSharedDesktop;
TabThroughEachLoopSharedDesktop* world = nullptr;  // for the modal window's creation handler

// The focus is the desktop's: a window another case activates takes it, so these cases
// hold the shared desktop.
class TabThroughEachLoopSharedDesktop : public testing_support::KitTest,
                                        public testing::WithParamInterface<TabLoopCase> {
protected:
    static void SetUpTestSuite() {
        KitTest::SetUpTestSuite();
        installTabKeyHook();
    }
    void SetUp() override {
        KitTest::SetUp();
        application_.init(nullptr, false);
        ASSERT_TRUE(testing_support::createTopWindow(form_, WS_POPUP));
        own(form_.handle());
        testing_support::showWithoutActivating(form_.handle());
        world = this;
    }

    // In `parent`: the host (kit style 0, carrying the host property) with the focus and
    // the tab stop after it; then the Tab key-down for the host, and behind it the
    // message whose dispatch ends the loop.
    void startIn(HWND parent) {
        testing_support::showWithoutActivating(parent);
        ASSERT_TRUE(host_.create(parent, L"", {0, 0}, {40, 30}, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                                 kKitWindowClass));
        ASSERT_TRUE(next_.create(parent, L"", {50, 0}, {40, 30}, 11, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                                 kKitWindowClass));
        host_.setKitStyle(0);
        host_.setOnKeyDown(&recordingHandler<event::kOnKeyDown>);
        ASSERT_TRUE(::SetPropA(host_.handle(), kHostObjectProperty, reinterpret_cast<HANDLE>(host_.handle())));
        hostWindow_ = host_.handle();
        nextWindow_ = next_.handle();
        host_.setFocus();
        ASSERT_TRUE(host_.hasFocus());
        handlerCalls().clear();
        ASSERT_TRUE(::PostMessageW(hostWindow_, WM_KEYDOWN, VK_TAB, 1));
        ASSERT_TRUE(done_.post());
    }

    static std::intptr_t startInTheModalWindow(HWND window, const EventValues&) {
        world->modalWindow_ = window;
        world->startIn(window);
        return 0;
    }

    // Runs the case's loop until the message behind the Tab has been dispatched.
    void runLoop(TabLoop loop) {
        loop_ = loop;
        if (loop != TabLoop::ModalWindow) startIn(form_.handle());
        switch (loop) {
        case TabLoop::PlainWait: EXPECT_EQ(waitDispatchingMessages(doneEvent_.get(), 10000), WaitEnd::Signalled); break;
        case TabLoop::PendingEvents: processPendingEvents(); break;
        case TabLoop::MessageBox: {
            testing_support::DialogCloser closer(IDOK);
            EXPECT_EQ(::MessageBoxW(nullptr, L"Tab", L"Tab", MB_OK), IDOK);
            break;
        }
        case TabLoop::NestedLoop:
            EXPECT_EQ(UiApplication::runNestedLoop(doneEvent_.get(), 10000), WaitEnd::Signalled);
            break;
        case TabLoop::ProgramLoop: EXPECT_EQ(application_.run(form_, false), 0); break;
        case TabLoop::DialogLoop: EXPECT_EQ(application_.runDialogLoop(form_, false), 0); break;
        case TabLoop::ModalWindow: {
            UiWindow modal;
            modal.setOnCreate(&startInTheModalWindow);
            modal.showModal({.style = WS_POPUP});
            break;
        }
        }
        EXPECT_EQ(::WaitForSingleObject(doneEvent_.get(), 0), WAIT_OBJECT_0) << "the loop took what was posted";
    }

    // The message behind the Tab: what has the focus then, and the loop's end.
    void finish() {
        focusAfterTheTab_ = ::GetFocus();
        ::SetEvent(doneEvent_.get());
        if (loop_ == TabLoop::ProgramLoop || loop_ == TabLoop::DialogLoop) ::PostQuitMessage(0);
        if (loop_ == TabLoop::ModalWindow) ::DestroyWindow(modalWindow_);
    }

    int hostTabKeyDowns() const {
        int count = 0;
        for (const auto& call : handlerCalls()) {
            if (call.event == event::kOnKeyDown && call.window == hostWindow_ && call.values[0] == VK_TAB) ++count;
        }
        return count;
    }

    UiApplication application_;
    UiForm form_;
    UiControl host_, next_;
    HWND hostWindow_ = nullptr, nextWindow_ = nullptr, modalWindow_ = nullptr;
    HWND focusAfterTheTab_ = nullptr;
    TabLoop loop_ = TabLoop::PlainWait;
    UniqueKernelHandle doneEvent_{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    testing_support::MessageWindow done_{[this] { finish(); }};
};

TEST_P(TabThroughEachLoopSharedDesktop, TheHostHasTheKeyDownOnceAndTheKitsLoopsMoveTheFocus) {
    const TabLoopCase& c = GetParam();
    runLoop(c.loop);
    EXPECT_EQ(hostTabKeyDowns(), 1);
    if (c.movesTheFocus) {
        EXPECT_EQ(focusAfterTheTab_, nextWindow_) << "the focus moved on to the tab stop";
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, TabThroughEachLoopSharedDesktop,
                         testing::Values(TabLoopCase{"ThePlainWait", TabLoop::PlainWait, false},
                                         TabLoopCase{"ProcessPendingEvents", TabLoop::PendingEvents, false},
                                         TabLoopCase{"AMessageBoxsLoop", TabLoop::MessageBox, false},
                                         TabLoopCase{"TheKitsNestedLoop", TabLoop::NestedLoop, true},
                                         TabLoopCase{"TheProgramsLoop", TabLoop::ProgramLoop, true},
                                         TabLoopCase{"TheDialogLoop", TabLoop::DialogLoop, true},
                                         TabLoopCase{"AModalWindowsLoop", TabLoop::ModalWindow, true}),
                         testing_support::CaseName());

}  // namespace
}  // namespace zorv
