/*
 * Checks how UiControl holds a cursor and a font. Each setter makes a handle the object owns and
 * deletes the one it held before. The held handle is freed when the window is destroyed or, for an
 * object with no window, with the object's last reference. Tests read the held handles through the
 * kHCursor and kHFont properties, and use GetIconInfo and GetObjectType to tell whether a handle
 * still exists.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/gdiplus_session.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/graphics/gfx_font.h"
#include "uikit/graphics/gfx_icon.h"
#include "uikit/windows/kit_names.h"

namespace zorv {
namespace {

namespace prop = kit_property;

constexpr char kFamily[] = "DejaVu Sans";  // a family that this machine's Wine has

// Whether the icon or cursor handle still exists.
bool cursorAlive(HCURSOR cursor) {
    ICONINFO info{};
    if (!::GetIconInfo(cursor, &info)) return false;
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    return true;
}

class ControlGraphicsTest : public testing_support::KitWindowTest {
protected:
    // Reads the object's own cursor copy from its kHCursor property.
    HCURSOR heldCursor() const { return reinterpret_cast<HCURSOR>(window_.getProperty(prop::kHCursor)); }
};

TEST_F(ControlGraphicsTest, TheCursorIsAPrivateCopyAppliedOverTheClientArea) {
    GfxIcon arrow, cross;
    ASSERT_TRUE(arrow.loadSystemCursor(32512));  // IDC_ARROW
    ASSERT_TRUE(cross.loadSystemCursor(32515));  // IDC_CROSS
    window_.setCursor(arrow);
    const HCURSOR first = heldCursor();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, arrow.handle()) << "a copy that the object owns";
    window_.setCursor(cross);
    EXPECT_FALSE(cursorAlive(first)) << "the first copy is destroyed when replaced";
    // Each send below puts its hit-test code in the low word of lParam. The held copy is applied
    // for HTCLIENT and not for HTCAPTION, and the cursor is reset to the arrow before each send so
    // the difference shows.
    const HCURSOR second = heldCursor();

    ::SetCursor(arrow.handle());
    ::SendMessageW(hwnd_, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), second);
    ::SetCursor(arrow.handle());
    ::SendMessageW(hwnd_, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd_), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
    EXPECT_NE(::GetCursor(), second) << "only over the client area";

    {
        GfxIcon given = window_.cursor();
        EXPECT_NE(given.handle(), nullptr);
        EXPECT_NE(given.handle(), second) << "the caller gets its own copy";
    }
    // Destroying the copy handed out by cursor() left the held copy alive.
    EXPECT_TRUE(cursorAlive(second));
    ::DestroyWindow(hwnd_);
    EXPECT_FALSE(cursorAlive(second)) << "destroyed with the window";
    EXPECT_EQ(window_.getProperty(prop::kHCursor), 0);
}

// An icon with no handle leaves nothing held, and cursor() then returns an empty icon.
TEST_F(ControlGraphicsTest, AnIconWithoutHandleSetsNoCursor) {
    window_.setCursor(GfxIcon());
    EXPECT_EQ(heldCursor(), nullptr);
    EXPECT_EQ(window_.cursor().handle(), nullptr);
}

// The button window is made directly and attached, so that WM_GETFONT can confirm that setFont
// sent the new HFONT to it.
TEST_F(ControlGraphicsTest, FontsAreMadeForTheWindowAndOwnedByTheObject) {
    const HWND buttonWindow = ::CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD, 0, 0, 50, 20, hwnd_,
                                                nullptr, nullptr, nullptr);
    UiControl button;
    ASSERT_TRUE(button.attachHandle(buttonWindow));
    GfxFont family;
    ASSERT_TRUE(family.createFromName(kFamily, 12.0f, 0, Gdiplus::UnitPoint));
    button.setFont(family);
    const auto first = reinterpret_cast<HFONT>(button.getProperty(prop::kHFont));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(buttonWindow, WM_GETFONT, 0, 0)), first);
    LOGFONTW logFont{};
    ASSERT_EQ(::GetObjectW(first, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
    EXPECT_EQ(wideToText(logFont.lfFaceName), kFamily);

    GfxFont read = button.font();
    ASSERT_NE(read.handle(), nullptr);
    EXPECT_EQ(read.family().name(), kFamily);
    // The size read back from the HFONT is in pixels.
    EXPECT_NEAR(read.size(), 16.0f, 0.5f) << "12 points are 16 pixels at 96 DPI";

    // Setting the same family again still makes a new HFONT and deletes the old one. GetObjectType
    // returns 0 for a deleted object.
    button.setFont(family);
    EXPECT_EQ(::GetObjectType(first), 0u) << "the first font is deleted by the second setFont";
    const auto second = reinterpret_cast<HFONT>(button.getProperty(prop::kHFont));
    EXPECT_NE(::GetObjectType(second), 0u);
    ::DestroyWindow(buttonWindow);
    EXPECT_EQ(::GetObjectType(second), 0u) << "deleted with the window";
}

// An empty font deletes the held HFONT and leaves kHFont present but 0. Sending that 0 with
// WM_SETFONT gives the button its default font.
TEST_F(ControlGraphicsTest, AFontThatGivesNoGdiFontLeavesTheWindowItsDefault) {
    UiControl button;
    ASSERT_TRUE(button.attachHandle(
        ::CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD, 0, 0, 50, 20, hwnd_, nullptr, nullptr, nullptr)));
    GfxFont made;
    ASSERT_TRUE(made.createFromName(kFamily, 10.0f));
    button.setFont(made);
    const auto first = reinterpret_cast<HFONT>(button.getProperty(prop::kHFont));
    ASSERT_NE(first, nullptr);
    button.setFont(GfxFont());
    EXPECT_EQ(::GetObjectType(first), 0u) << "the font it held is deleted";
    EXPECT_TRUE(button.hasProperty(prop::kHFont));
    EXPECT_EQ(button.getProperty(prop::kHFont), 0);
    EXPECT_EQ(button.sendMessage(WM_GETFONT, 0, 0), 0) << "WM_SETFONT with no font: the default";
}

// Both objects here have no window, so only releasing the object can free the cursor and font it
// made.
TEST_F(ControlGraphicsTest, AnObjectThatGoesWithoutAWindowFreesItsCursorAndFont) {
    HCURSOR cursor = nullptr;
    HFONT font = nullptr;
    {
        UiControl unbound;
        GfxIcon arrow;
        ASSERT_TRUE(arrow.loadSystemCursor(32512));
        unbound.setCursor(arrow);
        GfxFont family;
        ASSERT_TRUE(family.createFromName(kFamily, 9.0f));
        unbound.setFont(family);
        cursor = reinterpret_cast<HCURSOR>(unbound.getProperty(prop::kHCursor));
        font = reinterpret_cast<HFONT>(unbound.getProperty(prop::kHFont));
        ASSERT_TRUE(cursorAlive(cursor));
        ASSERT_NE(::GetObjectType(font), 0u);
    }
    EXPECT_FALSE(cursorAlive(cursor)) << "freed with the object's last reference";
    EXPECT_EQ(::GetObjectType(font), 0u);
}

// With no font set, font() matches the family and size that GfxFont::createDefault gives.
TEST_F(ControlGraphicsTest, AWindowWithoutAFontGivesTheDefaultGuiFont) {
    GfxFont read = window_.font();
    ASSERT_NE(read.handle(), nullptr);
    GfxFont expected;
    ASSERT_TRUE(expected.createDefault());
    EXPECT_EQ(read.family().name(), expected.family().name());
    EXPECT_EQ(read.size(), expected.size());
}

}  // namespace
}  // namespace zorv
