/*
 * Tests how a UiForm takes a window shape from a picture, from round corners or from a region
 * object, and how it holds its background image, menu bar and accelerator table. Each test works
 * on the fixture's hidden 40 x 30 popup form and reads the result back from the system through
 * shapeOf, through the form's properties or through reference counts. Windows are destroyed inside
 * tests to check that the form lets go of what it held. The accelerator tests check translation in
 * both the application loop and a modal window's loop.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/case_name.h"
#include "tests/uikit/graphics/graphics_test_support.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/event_views.h"
#include "uikit/windows/kit_names.h"
#include "uikit/windows/ui_application.h"
#include "uikit/windows/ui_form.h"
#include "uikit/windows/ui_window.h"

namespace zorv {
namespace {

using testing_support::handlerCalls;
using testing_support::recordingHandler;
namespace prop = kit_property;
namespace event = kit_event;

// The rectangles of the window's region, in the system's band order; none without one.
std::vector<RECT> shapeOf(HWND window) {
    // GetWindowRgn copies into a region that already exists, so an empty one is made first to
    // receive the copy.
    UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
    // ERROR means the window has no region at all, which is reported as no rectangles.
    if (::GetWindowRgn(window, region.get()) == ERROR) return {};
    return testing_support::regionRects(region.get());
}

using testing_support::kInk;
using testing_support::kKey;
using testing_support::pictureOf;

// Each test starts from a borderless 40 x 30 popup, so the window and its client area are the same
// size and shapes can be compared in window coordinates.
class FormShapeTest : public testing_support::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(testing_support::createTopWindow(form_, WS_POPUP, {0, 0}, {40, 30}));
        hwnd_ = own(form_.handle());
    }

    UiForm form_;
    HWND hwnd_ = nullptr;
};

// One shape case: the rows are the text picture given to pictureOf, key is the colour to cut away
// (nullopt lets the form choose it), and expected is the band list the window should end up with.
struct ShapeCase {
    const char* name;
    std::vector<std::string> rows;
    std::optional<Gdiplus::ARGB> key;
    std::vector<RECT> expected;
};

class ShapeFromImageTest : public FormShapeTest, public testing::WithParamInterface<ShapeCase> {};

// In the first case K marks the key, as the expected bands show: row 0 "KAAK" keeps x 1 to 3,
// giving {1,0,3,1}, and row 1 "KAKA" keeps two single pixels, giving {1,1,2,2} and {3,1,4,2}.
TEST_P(ShapeFromImageTest, TheWindowTakesTheShapeOfThePixelsThatDifferFromTheKey) {
    const ShapeCase& c = GetParam();
    GfxBitmap picture = pictureOf(c.rows);
    EXPECT_TRUE(form_.shapeFromImage(picture, c.key));
    EXPECT_EQ(shapeOf(hwnd_), c.expected);
    // The picture also becomes the background image, stored as its native object's address.
    EXPECT_EQ(form_.getProperty(prop::kPBackImage), reinterpret_cast<std::intptr_t>(picture.nativeObject()));
    EXPECT_EQ(form_.imageDisplayMode(), 1) << "the picture at its natural size under its shape";
}

// Without a key, the first pixel of each row is the key. So "AKKA" keys on A and keeps the two K
// pixels, {1,0,3,1}. Pixels that differ only in alpha still count as shape, and an all-key picture
// leaves no rectangles.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShapeFromImageTest,
    testing::Values(ShapeCase{"GivenKey", {"KAAK", "KAKA"}, kKey, {{1, 0, 3, 1}, {1, 1, 2, 2}, {3, 1, 4, 2}}},
                    ShapeCase{"EachRowsFirstPixel", {"KAAK", "KAKA"}, std::nullopt, {{1, 0, 3, 1}, {1, 1, 2, 2}, {3, 1, 4, 2}}},
                    ShapeCase{"ARowStartingWithInkKeysOnInk", {"AKKA"}, std::nullopt, {{1, 0, 3, 1}}},
                    ShapeCase{"OnlyAlphaDiffers", {"aa"}, kKey, {{0, 0, 2, 1}}},
                    ShapeCase{"AllKey", {"KK"}, kKey, {}}),
    testing_support::CaseName());

// ---- the background image ----

TEST_F(FormShapeTest, TheBackgroundImageIsHeldAndGivenBackEncodedAgain) {
    // Before anything is set, reading gives empty bytes and an image with no handle.
    EXPECT_TRUE(form_.backgroundImageBytes().empty()) << "no image yet";
    EXPECT_EQ(form_.backgroundImage().handle(), nullptr);
    GfxBitmap picture = testing_support::solidBitmap(3, 2, kInk);
    const Bytes png = picture.saveToBytes(kPngFormat);
    ASSERT_FALSE(png.empty());
    // With an argument the call sets the image and answers empty bytes, not the image it read.
    EXPECT_TRUE(form_.backgroundImageBytes(ByteView(png)).empty()) << "setting answers empty bytes";
    const GfxImage held = form_.backgroundImage();
    EXPECT_EQ(held.width(), 3);
    EXPECT_EQ(held.nativeObject(), reinterpret_cast<UiNativeObject*>(form_.getProperty(prop::kPBackImage)));
    const Bytes again = form_.backgroundImageBytes();
    // Eight bytes is the PNG signature's length; its second byte is 'P'.
    ASSERT_GE(again.size(), 8u);
    EXPECT_EQ(again[1], 'P') << "encoded again in its own format, PNG";
    GfxBitmap decoded;
    ASSERT_TRUE(decoded.fromBytes(again));
    EXPECT_EQ(decoded.height(), 2);
}

// Bytes that are no image still leave a non-zero property, but reading gives no handle and no
// bytes.
TEST_F(FormShapeTest, BytesThatAreNoImageLeaveAnEmptyImageAndTheWindowsEndReleasesIt) {
    const Bytes junk{1, 2, 3};
    form_.backgroundImageBytes(ByteView(junk));
    EXPECT_NE(form_.getProperty(prop::kPBackImage), 0) << "an image object that holds nothing";
    EXPECT_EQ(form_.backgroundImage().handle(), nullptr);
    EXPECT_TRUE(form_.backgroundImageBytes().empty());
    GfxBitmap picture = testing_support::solidBitmap(2, 2, kInk);
    const LONG before = picture.nativeObject()->referenceCount;
    // Setting a picture adds one reference, and destroying the window gives that reference back
    // and clears the property.
    form_.backgroundImage(&picture);
    EXPECT_EQ(picture.nativeObject()->referenceCount, before + 1);
    ::DestroyWindow(hwnd_);
    EXPECT_EQ(picture.nativeObject()->referenceCount, before);
    EXPECT_EQ(form_.getProperty(prop::kPBackImage), 0);
}

TEST_F(FormShapeTest, AnUnreadableImageTouchesNeitherShapeNorBackground) {
    GfxBitmap nothing;
    // A bitmap that holds nothing makes the call fail before any region or property is set.
    EXPECT_FALSE(form_.shapeFromImage(nothing));
    EXPECT_TRUE(shapeOf(hwnd_).empty());
    EXPECT_EQ(form_.getProperty(prop::kPBackImage), 0);
}

// The system's round rectangles leave out their right and bottom edges, so the
// rectangle is compared with the one the system makes of the window's size.
TEST_F(FormShapeTest, RoundCornersOf0GiveTheWindowsRectangle) {
    UiForm square;
    ASSERT_TRUE(testing_support::createTopWindow(square, WS_POPUP, {0, 0}, {40, 30}));
    own(square.handle());
    // The reference shape is made on a second window of the same size, so the expected bands come
    // from the system itself.
    ASSERT_TRUE(applyWindowShape(square.handle(), UniqueRegion(::CreateRoundRectRgn(0, 0, 40, 30, 0, 0))));
    const std::vector<RECT> expected = shapeOf(square.handle());
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_TRUE(form_.setRoundCorners(0));
    EXPECT_EQ(shapeOf(hwnd_), expected);
    // A radius of 16 cuts the corners, which splits the region into several bands whose first
    // starts right of x 0.
    EXPECT_TRUE(form_.setRoundCorners(16));
    const std::vector<RECT> rounded = shapeOf(hwnd_);
    ASSERT_GT(rounded.size(), 1u);
    EXPECT_GT(rounded.front().left, 0) << "the top corners are cut";
}

TEST_F(FormShapeTest, ARegionObjectBecomesTheShape) {
    GfxRegion region;
    // RectF takes x, y, width and height, so 2, 3, 10, 5 becomes the RECT {2, 3, 12, 8}.
    ASSERT_TRUE(region.fromRect(Gdiplus::RectF(2, 3, 10, 5)));
    EXPECT_TRUE(form_.setRegion(region));
    EXPECT_EQ(shapeOf(hwnd_), (std::vector<RECT>{{2, 3, 12, 8}}));
}

TEST_F(FormShapeTest, AShapeThatNoWindowTakesIsDeleted) {
    const HRGN shape = ::CreateRectRgn(0, 0, 5, 5);
    // The region is handed over even when there is no window. A failed apply still deletes it, and
    // GetObjectType then answers 0 for the stale handle.
    EXPECT_FALSE(applyWindowShape(nullptr, UniqueRegion(shape)));
    EXPECT_EQ(::GetObjectType(shape), 0u);
    EXPECT_TRUE(applyWindowShape(hwnd_, UniqueRegion(::CreateRectRgn(0, 0, 5, 5))));
    EXPECT_EQ(shapeOf(hwnd_), (std::vector<RECT>{{0, 0, 5, 5}}));
    UiForm windowless;
    // A form with no window cannot take round corners.
    EXPECT_FALSE(windowless.setRoundCorners(4));
}

TEST_F(FormShapeTest, TheMenuBarIsSetReadAndRemoved) {
    EXPECT_EQ(form_.menu().handle(), nullptr);
    MenuRef bar;
    ASSERT_TRUE(bar.create());
    ASSERT_TRUE(bar.appendItemW(L"&File", 301));
    EXPECT_TRUE(form_.setMenu(&bar));
    EXPECT_EQ(form_.menu().handle(), bar.handle());
    // With no argument setMenu removes the bar, and the bar is destroyed by hand because the
    // window no longer holds it.
    EXPECT_TRUE(form_.setMenu());
    EXPECT_EQ(::GetMenu(hwnd_), nullptr);
    bar.destroy();
}

TEST_F(FormShapeTest, AMenuItemsCommandReachesTheCommandHandler) {
    form_.setOnMenuItemClick(&recordingHandler<event::kOnMenuItemClick>);
    MenuRef bar;
    ASSERT_TRUE(bar.create());
    ASSERT_TRUE(bar.appendItemW(L"&Open", 302));
    ASSERT_TRUE(form_.setMenu(&bar));
    // What the system sends when the item is chosen.
    ::SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(form_.menu().itemId(0), 0), 0);
    ASSERT_EQ(handlerCalls().size(), 1u);
    EXPECT_EQ(handlerCalls()[0].values[0], 302);
}

// F5 as a virtual key gives command 1205.
constexpr ACCEL kF5{FVIRTKEY, VK_F5, 1205};

// The key down is posted to a child, so only translation against the form's table can turn it into
// the form's command.
TEST_F(FormShapeTest, TheApplicationLoopTranslatesTheFormsAccelerators) {
    form_.setOnMenuItemClick(&recordingHandler<event::kOnMenuItemClick>);
    AcceleratorTable table;
    ASSERT_TRUE(table.create({&kF5, 1}));
    form_.setAccelerators(table);
    EXPECT_EQ(form_.getProperty(prop::kPAccelTable), reinterpret_cast<std::intptr_t>(table.nativeObject()));
    UiControl child;
    ASSERT_TRUE(testing_support::createChildWindow(child, hwnd_, 4));
    child.setOnKeyDown(&recordingHandler<event::kOnKeyDown>);
    ::PostMessageW(child.handle(), WM_KEYDOWN, VK_F5, 0);
    ::PostQuitMessage(0);
    UiApplication application;
    EXPECT_EQ(application.run(form_, false), 0);
    ASSERT_EQ(handlerCalls().size(), 1u) << "translated, not dispatched";
    EXPECT_EQ(handlerCalls()[0].event, event::kOnMenuItemClick);
    EXPECT_EQ(handlerCalls()[0].values[0], 1205);
}

// Posted during creation, the key waits in the queue until the modal loop reads it.
std::intptr_t pressF5(HWND window, const EventValues&) {
    ::PostMessageW(window, WM_KEYDOWN, VK_F5, 0);
    return 0;
}

// Records the command id itself, then posts WM_CLOSE so that showModal returns.
std::intptr_t closeOnCommand(HWND window, const EventValues& values) {
    handlerCalls().push_back({event::kOnMenuItemClick, window, {CommandEvent(values).id(), 0, 0, 0}});
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}

TEST_F(FormShapeTest, TheModalLoopTranslatesTheWindowsAccelerators) {
    AcceleratorTable table;
    ASSERT_TRUE(table.create({&kF5, 1}));
    UiWindow modal;
    modal.setOnCreate(&pressF5);
    modal.setOnMenuItemClick(&closeOnCommand);
    modal.setAccelerators(table);
    // showModal returns only after closeOnCommand has closed the window, so exactly one command is
    // recorded.
    modal.showModal({.style = WS_POPUP});
    ASSERT_EQ(handlerCalls().size(), 1u);
    EXPECT_EQ(handlerCalls()[0].values[0], 1205);
}

// Each table set on the form holds one reference. Setting an empty table releases the previous
// one, and destroying the window releases the last one and clears the property.
TEST_F(FormShapeTest, TheAcceleratorReferenceGoesWithTheWindow) {
    AcceleratorTable table;
    ASSERT_TRUE(table.create({&kF5, 1}));
    const LONG before = table.nativeObject()->referenceCount;
    form_.setAccelerators(table);
    EXPECT_EQ(table.nativeObject()->referenceCount, before + 1);
    form_.setAccelerators(AcceleratorTable());
    EXPECT_EQ(table.nativeObject()->referenceCount, before) << "the one before is released";
    form_.setAccelerators(table);
    ::DestroyWindow(hwnd_);
    EXPECT_EQ(table.nativeObject()->referenceCount, before);
    EXPECT_EQ(form_.getProperty(prop::kPAccelTable), 0);
}

}  // namespace
}  // namespace zorv
