// The host in a window of the kit, as the launcher uses it: what the view leaves
// reaches the kit's own handlers, and the kit unbinds its window as usual at the end.
#include "tests/uikit/windows/kit_fixture.h"
#include "tests/webview/host/host_fixture.h"

namespace zorv::testing_support {
namespace {

class HostKitWindowTest : public KitWindowTest {
protected:
    void SetUp() override {
        KitWindowTest::SetUp();
        ASSERT_TRUE(hostStandIn().loaded());
        hostStandIn().control().stubReset();
    }
    void TearDown() override {
        KitWindowTest::TearDown();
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
    hostStandIn().control().stubSetEventResult("wkeFireKeyDownEvent", 1);
    ::SendMessageW(hwnd_, WM_KEYDOWN, 'B', 1);
    EXPECT_EQ(handlerCalls().size(), 1u);  // handled by the view
}

TEST_F(HostKitWindowTest, DestroyingTheKitWindowEndsTheViewAndTheKitsBinding) {
    ASSERT_TRUE(host_.createView(hwnd_, true));
    EXPECT_NE(::GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    ::DestroyWindow(hwnd_);
    EXPECT_EQ(host_.viewHandle(), nullptr);
    EXPECT_EQ(registryCount(), 0);
    EXPECT_EQ(hostStandIn().callsOf("wkeDestroyWebView").size(), 1u);
    EXPECT_TRUE(hostStandIn().violations().empty());
}

}  // namespace
}  // namespace zorv::testing_support
