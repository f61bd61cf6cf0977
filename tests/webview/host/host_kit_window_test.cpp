// The host in a window of the kit, as the launcher uses it: what the view leaves
// reaches the kit's own handlers, and the kit unbinds its window as usual at the end.
#include <algorithm>
#include <memory>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "tests/webview/host/host_fixture.h"
#include "uikit/windows/window_subclass.h"

namespace zorv::testing_support {
namespace {

// The base SetUp runs first, so the kit window hwnd_ and its object window_ exist before the
// engine's journal is reset.
class HostKitWindowTest : public KitWindowTest {
protected:
    void SetUp() override {
        KitWindowTest::SetUp();
        ASSERT_TRUE(hostStandIn().loaded());
        hostStandIn().control().stubReset();
    }
    void TearDown() override {
        KitWindowTest::TearDown();
        // This runs after the base teardown; on a host whose view has already ended it has nothing
        // left to free.
        host_.destroyView();
        hostStandIn().control().stubReset();
    }
    WebViewHost host_;
};

TEST_F(HostKitWindowTest, KeysTheViewLeavesReachTheKitsHandlers) {
    window_.setOnKeyDown(&recordingHandler<kit_event::kOnKeyDown>);
    ASSERT_TRUE(host_.createView(hwnd_, true));
    ::SendMessageW(hwnd_, WM_KEYDOWN, 'A', 1);
    ASSERT_EQ(handlerCalls().size(), 1u);
    EXPECT_EQ(handlerCalls()[0].event, kit_event::kOnKeyDown);
    // Once the engine reports the key as handled, the kit's handler sees no second call.
    hostStandIn().control().stubSetEventResult("wkeFireKeyDownEvent", 1);
    ::SendMessageW(hwnd_, WM_KEYDOWN, 'B', 1);
    EXPECT_EQ(handlerCalls().size(), 1u);  // handled by the view
}

TEST_F(HostKitWindowTest, DestroyingTheKitWindowEndsTheViewAndTheKitsBinding) {
    ASSERT_TRUE(host_.createView(hwnd_, true));
    // A transparent view makes the kit window layered.
    EXPECT_NE(::GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    ::DestroyWindow(hwnd_);
    // Destroying the window ends the view: the handle is cleared, the kit's registry is emptied,
    // and wkeDestroyWebView is called exactly once.
    EXPECT_EQ(host_.viewHandle(), nullptr);
    EXPECT_EQ(registryCount(), 0);
    EXPECT_EQ(hostStandIn().callsOf("wkeDestroyWebView").size(), 1u);
    EXPECT_TRUE(hostStandIn().violations().empty());
}

// Handlers put in front of the view's host procedure after the view was made, as the
// settings window puts its own: however the view goes, they stay in front until their
// window goes, and then let go of everything they hold.
enum class ViewEnd { WithItsWindow, BeforeItsWindow, MadeAgainOnTheWindow, MadeAgainByAnotherObject };
struct ViewEndCase {
    const char* name;
    ViewEnd end;
};

class ASubclassInFrontOfTheView : public HostKitWindowTest, public testing::WithParamInterface<ViewEndCase> {
protected:
    // Counts how many times the handler in front saw a message.
    int seenOf(UINT message) const { return static_cast<int>(std::count(seen_.begin(), seen_.end(), message)); }
    // These are the cases where a view is on the window again after destroyView, so a key still
    // reaches the engine.
    bool madeAgain() const {
        return GetParam().end == ViewEnd::MadeAgainOnTheWindow || GetParam().end == ViewEnd::MadeAgainByAnotherObject;
    }
    std::vector<UINT> seen_;
    WindowSubclass subclass_;
    // A second host, used only by the MadeAgainByAnotherObject case.
    WebViewHost other_;
};

TEST_P(ASubclassInFrontOfTheView, StaysInFrontUntilItsWindowGoesAndThenLetsGo) {
    window_.setOnKeyDown(&recordingHandler<kit_event::kOnKeyDown>);
    ASSERT_TRUE(host_.createView(hwnd_, true));
    // The lambda holds a copy of held; use_count drops back to 1 only once the handler itself is
    // destroyed.
    const auto held = std::make_shared<int>(0);
    ASSERT_TRUE(subclass_.install(hwnd_, [this, held](HWND, const EventValues& values) -> std::intptr_t {
        seen_.push_back(MessageEvent(values).message());
        return 0;
    }));
    // WithItsWindow skips this block and destroys the window while the view still exists.
    if (GetParam().end != ViewEnd::WithItsWindow) {
        host_.destroyView();
        if (GetParam().end == ViewEnd::MadeAgainOnTheWindow) {
            ASSERT_TRUE(host_.createView(hwnd_, true));
        } else if (GetParam().end == ViewEnd::MadeAgainByAnotherObject) {
            ASSERT_TRUE(other_.createView(hwnd_, true)) << "the view left behind is no view of the window";
        }
        // The journal is cleared so only the key sent below is counted.
        hostStandIn().control().stubClearCallLog();
        ::SendMessageW(hwnd_, WM_KEYDOWN, 'C', 1);
        EXPECT_EQ(seenOf(WM_KEYDOWN), 1) << "the handlers still come first";
        EXPECT_EQ(handlerCalls().size(), 1u) << "and the kit still gets what they leave";
        // wkeFireKeyDownEvent is called only when a view exists on the window again.
        EXPECT_EQ(hostStandIn().callsOf("wkeFireKeyDownEvent").size(), madeAgain() ? 1u : 0u);
    }
    ::DestroyWindow(hwnd_);
    // The handler in front still receives WM_NCDESTROY, the window's last message.
    EXPECT_EQ(seenOf(WM_NCDESTROY), 1) << "the handlers see their window go";
    EXPECT_EQ(subclass_.window(), nullptr);
    EXPECT_EQ(held.use_count(), 1) << "the handler and what it holds are let go";
    EXPECT_EQ(host_.viewHandle(), nullptr);
    EXPECT_EQ(other_.viewHandle(), nullptr);
    EXPECT_EQ(registryCount(), 0) << "the kit unbinds its window as usual";
    EXPECT_TRUE(hostStandIn().violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, ASubclassInFrontOfTheView,
                         testing::Values(ViewEndCase{"WithItsWindow", ViewEnd::WithItsWindow},
                                         ViewEndCase{"BeforeItsWindow", ViewEnd::BeforeItsWindow},
                                         ViewEndCase{"MadeAgainOnTheWindow", ViewEnd::MadeAgainOnTheWindow},
                                         ViewEndCase{"MadeAgainByAnotherObject", ViewEnd::MadeAgainByAnotherObject}),
                         CaseName());

}  // namespace
}  // namespace zorv::testing_support
