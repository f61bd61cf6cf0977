/*
 * Tests UiControl's window state against what the system reports: its own style bits, geometry and
 * moves, z-order, visibility and enabling, focus, parenting, messages, invalidation and closing.
 * It also checks how an object with no window answers. The fixture builds a 300 by 200 popup at
 * (10, 20) and a 40 by 30 child with id 7 at (5, 6) inside it, and the worked rectangles in the
 * tests start from these.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/kit_names.h"

namespace zorv {
namespace {

class ControlStateTest : public testing_support::KitTest {
protected:
    // The child needs the popup as its parent, so the popup is created first.
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(testing_support::createTopWindow(top_, WS_POPUP, {10, 20}, {300, 200}));
        own(top_.handle());
        ASSERT_TRUE(testing_support::createChildWindow(child_, top_.handle(), 7, {5, 6}, {40, 30}));
    }

    // GetWindowRect gives screen coordinates, for children as well as top-level windows.
    static RECT systemWindowRect(HWND window) {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        return rect;
    }

    UiControl top_, child_;
};

// Each call returns the bits held before. addKitStyle(7) returns 0, and removeKitStyle(2) returns
// 7 and leaves 7 & ~2 = 5. setKitStyle(0) returns 5 and stores 0 under kKxStyle.
TEST_F(ControlStateTest, KitStyleBitsAreAddedRemovedAndSet) {
    EXPECT_EQ(top_.addKitStyle(7), 0);
    EXPECT_EQ(top_.removeKitStyle(2), 7);
    EXPECT_EQ(top_.kitStyle(), 5);
    EXPECT_EQ(top_.setKitStyle(0), 5);
    EXPECT_EQ(top_.getProperty(kit_property::kKxStyle), 0);
}

TEST_F(ControlStateTest, GeometryAgreesWithTheSystem) {
    const RECT screen = systemWindowRect(top_.handle());
    EXPECT_EQ(top_.position(), (IntPair{screen.left, screen.top})) << "no parent or owner: screen coordinates";
    EXPECT_EQ(top_.size(), (IntPair{300, 200}));
    EXPECT_EQ(top_.windowRect(), screen);
    RECT client{};
    ::GetClientRect(top_.handle(), &client);
    EXPECT_EQ(top_.clientRect(), client);
    EXPECT_EQ(top_.clientWidth(), client.right);
    EXPECT_EQ(top_.clientHeight(), client.bottom);

    // The child's rectangle is (5, 6) plus its size of 40 by 30, giving right 45 and bottom 36.
    EXPECT_EQ(child_.position(), (IntPair{5, 6})) << "a child reports its parent's client coordinates";
    EXPECT_EQ(child_.windowRect(), (RECT{5, 6, 45, 36}));
    EXPECT_EQ(child_.size(), (IntPair{40, 30}));
}

// move(50) changes only the left edge, so the 300 by 200 size gives (50, 20, 350, 220). Setting
// top 30 and height 100 gives bottom 130, with left and width kept.
TEST_F(ControlStateTest, MoveKeepsWhatIsLeftOut) {
    top_.move(50);
    EXPECT_EQ(systemWindowRect(top_.handle()), (RECT{50, 20, 350, 220}));
    top_.move(std::nullopt, 30, std::nullopt, 100);
    EXPECT_EQ(systemWindowRect(top_.handle()), (RECT{50, 30, 350, 130}));
    // Position (11, 12) and size 20 by 25 give right 31 and bottom 37.
    child_.setPosition({11, 12});
    child_.setSize({20, 25});
    EXPECT_EQ(child_.windowRect(), (RECT{11, 12, 31, 37}));
}

// Each edge or extent setter returns nonzero on success. Left 100 with width 60 gives right 160,
// and top 3 with height 70 gives bottom 73.
TEST_F(ControlStateTest, EdgeAndExtentSettersMoveOnlyTheirValue) {
    EXPECT_NE(child_.left(100), 0);
    EXPECT_EQ(child_.left(), 100);
    EXPECT_NE(child_.top(3), 0);
    EXPECT_NE(child_.width(60), 0);
    EXPECT_NE(child_.height(70), 0);
    EXPECT_EQ(child_.windowRect(), (RECT{100, 3, 160, 73}));
    EXPECT_EQ(child_.width(), 60);
    EXPECT_EQ(child_.height(), 70);
    EXPECT_EQ(child_.top(), 3);
}

// The sibling is raised before each call, so finding the child first among the popup's children
// shows that the call itself raised it. Kinds 0 and 7 behave like 1.
TEST_F(ControlStateTest, ZOrderKindsOutsideOneToFourMeanTheTop) {
    const RECT before = systemWindowRect(top_.handle());
    top_.setZOrder(ZOrder::kTopmost);
    EXPECT_NE(::GetWindowLongW(top_.handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    top_.setZOrder(ZOrder::kNotTopmost);
    EXPECT_EQ(::GetWindowLongW(top_.handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    const HWND sibling = own(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, top_.handle(), nullptr,
                                               nullptr, nullptr));
    // 0 and 7 as a number read from a description may give them.
    for (int kind : {0, 7, 1}) {
        ::SetWindowPos(sibling, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        child_.setZOrder(static_cast<ZOrder>(kind));
        EXPECT_EQ(::GetWindow(top_.handle(), GW_CHILD), child_.handle()) << kind;
    }
    ::SetWindowPos(sibling, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    child_.setZOrder();
    EXPECT_EQ(::GetWindow(top_.handle(), GW_CHILD), child_.handle()) << "the top when left out";
    // kBottom puts the child below the sibling, which then comes first.
    child_.setZOrder(ZOrder::kBottom);
    EXPECT_EQ(::GetWindow(top_.handle(), GW_CHILD), sibling);
    EXPECT_EQ(systemWindowRect(top_.handle()), before) << "position and size never change";
}

// visible(bool) and disabled(bool) change the state and return what it was before. show hands
// SW_HIDE to the window and reports true here, where the child was visible.
TEST_F(ControlStateTest, VisibleAndDisabledTellThePreviousState) {
    EXPECT_FALSE(top_.visible());
    testing_support::showWithoutActivating(top_.handle());
    EXPECT_TRUE(top_.visible());
    child_.visible(false);
    EXPECT_FALSE(child_.visible());
    EXPECT_FALSE(child_.visible(true)) << "it was hidden";
    EXPECT_TRUE(child_.visible(true));
    EXPECT_TRUE(::IsWindowVisible(child_.handle()));
    EXPECT_TRUE(child_.show(SW_HIDE));
    EXPECT_FALSE(::IsWindowVisible(child_.handle()));
    EXPECT_FALSE(top_.disabled(true)) << "it was enabled";
    EXPECT_TRUE(top_.disabled());
    EXPECT_FALSE(::IsWindowEnabled(top_.handle()));
    EXPECT_TRUE(top_.disabled(false));
    EXPECT_FALSE(top_.disabled());
}

TEST_F(ControlStateTest, ClassNameFocusParentAndMessages) {
    EXPECT_EQ(top_.className(), L"kxWindow");
    EXPECT_EQ(top_.classNameAnsi(), "kxWindow");
    EXPECT_EQ(child_.parent(), top_.handle());
    EXPECT_TRUE(child_.isWindow());
    testing_support::showWithoutActivating(top_.handle());
    child_.setFocus();
    EXPECT_TRUE(child_.hasFocus());
    EXPECT_FALSE(top_.hasFocus());
    // setParent returns the previous parent. After detaching with nullptr, that previous parent
    // reads as the desktop window.
    EXPECT_EQ(child_.setParent(nullptr), top_.handle());
    EXPECT_EQ(child_.setParent(top_.handle()), ::GetDesktopWindow());
    EXPECT_EQ(top_.sendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"sent")), TRUE);
    EXPECT_EQ(top_.text(), L"sent");
    // The handler records only WM_APP + 3, with values[1] and values[2] holding wParam and lParam.
    top_.setOnWndMsg([](HWND window, const EventValues& values) -> std::intptr_t {
        if (values[0] == WM_APP + 3) testing_support::handlerCalls().push_back({"posted", window, {values[1], values[2]}});
        return 0;
    });
    EXPECT_TRUE(top_.postMessage(WM_APP + 3, 4, 5));
    EXPECT_TRUE(testing_support::handlerCalls().empty()) << "posted, not sent";
    ASSERT_TRUE(testing_support::pumpUntil([] { return !testing_support::handlerCalls().empty(); }));
    EXPECT_EQ(testing_support::handlerCalls()[0].values, (std::vector<std::intptr_t>{4, 5}));
    top_.setCapture();
    EXPECT_EQ(::GetCapture(), top_.handle());
    EXPECT_TRUE(top_.releaseCapture());
    EXPECT_EQ(::GetCapture(), nullptr);
}

// invalidateRect marks exactly the given rectangle. update paints it so nothing is left dirty.
// suspendRedraw and resumeRedraw toggle the visibility that the system reports.
TEST_F(ControlStateTest, InvalidationAndRedrawSwitch) {
    testing_support::showWithoutActivating(top_.handle());
    top_.validate();
    EXPECT_FALSE(::GetUpdateRect(top_.handle(), nullptr, FALSE));
    top_.invalidateRect(RECT{1, 2, 3, 4});
    RECT dirty{};
    EXPECT_TRUE(::GetUpdateRect(top_.handle(), &dirty, FALSE));
    EXPECT_EQ(dirty, (RECT{1, 2, 3, 4}));
    top_.update();
    EXPECT_FALSE(::GetUpdateRect(top_.handle(), nullptr, FALSE));
    top_.invalidate();
    EXPECT_TRUE(::GetUpdateRect(top_.handle(), nullptr, FALSE));
    top_.validate();
    top_.suspendRedraw();
    EXPECT_FALSE(::IsWindowVisible(top_.handle())) << "WM_SETREDRAW off hides the window's drawing";
    top_.resumeRedraw();
    EXPECT_TRUE(::IsWindowVisible(top_.handle()));
}

// close destroys the window, after which the registry holds no objects.
TEST_F(ControlStateTest, ClosingGoesThroughTheWindowsClose) {
    top_.close();
    EXPECT_FALSE(top_.isWindow());
    EXPECT_EQ(testing_support::registryCount(), 0);
}

// With no window, every call here does nothing, and each getter answers zero, false or empty.
// propValues leaves the vector as given.
TEST(ControlWithoutWindow, DoesNothingAndAnswersNeutrally) {
    UiControl control;
    control.move(1, 2, 3, 4);
    control.invalidate();
    control.invalidateRect(RECT{0, 0, 1, 1});
    control.refreshFrame();
    EXPECT_FALSE(control.isWindow());
    EXPECT_FALSE(control.visible());
    EXPECT_EQ(control.position(), (IntPair{0, 0}));
    EXPECT_EQ(control.clientRect(), (RECT{0, 0, 0, 0}));
    EXPECT_EQ(control.className(), L"");
    EXPECT_EQ(control.text(), L"");
    EXPECT_EQ(control.style(), 0u);
    EXPECT_FALSE(control.killTimer());
    std::vector<std::intptr_t> values{5};
    EXPECT_EQ(control.propValues(values), 0);
    EXPECT_EQ(values, std::vector<std::intptr_t>{5});
}

}  // namespace
}  // namespace zorv
