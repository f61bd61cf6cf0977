/*
 * Checks UiControl's style and extended style setters, which return the style held before the
 * change and write it through to the window. Also checks the window text in wide and 8-bit forms,
 * and message boxes, which a DialogCloser answers and whose caption it reports.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/dialog_closer.h"
#include "tests/uikit/windows/kit_fixture.h"

namespace zorv {
namespace {

class ControlTextTest : public testing_support::KitWindowTest {
protected:
    DWORD systemStyle(int index) const { return static_cast<DWORD>(::GetWindowLongW(hwnd_, index)); }
};

TEST_F(ControlTextTest, StyleChangesGiveThePreviousStyleAndReachTheWindow) {
    const DWORD before = window_.style();
    EXPECT_EQ(before, systemStyle(GWL_STYLE));
    EXPECT_EQ(before & WS_BORDER, 0u);
    EXPECT_EQ(window_.addStyle(WS_BORDER), before);
    EXPECT_NE(systemStyle(GWL_STYLE) & WS_BORDER, 0u);
    // removeStyle returns the style held before removal, which still includes the WS_BORDER just
    // added.
    EXPECT_EQ(window_.removeStyle(WS_BORDER), before | WS_BORDER);
    EXPECT_EQ(systemStyle(GWL_STYLE), before);
    EXPECT_EQ(window_.setStyle(before | WS_THICKFRAME), before);
    EXPECT_EQ(window_.style(), before | WS_THICKFRAME);

    const DWORD ex = window_.exStyle();
    EXPECT_EQ(window_.addExStyle(WS_EX_TOOLWINDOW), ex);
    EXPECT_NE(systemStyle(GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0u);
    EXPECT_EQ(window_.removeExStyle(WS_EX_TOOLWINDOW) & WS_EX_TOOLWINDOW, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    EXPECT_EQ(systemStyle(GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0u);
    window_.setExStyle(ex | WS_EX_ACCEPTFILES);
    EXPECT_EQ(window_.exStyle(), ex | WS_EX_ACCEPTFILES);
}

TEST_F(ControlTextTest, TextInBothForms) {
    EXPECT_TRUE(window_.setText(L"ab"));
    EXPECT_EQ(window_.text(), L"ab");
    EXPECT_EQ(window_.textLength(), 2);
    // "中文" in code page 936.
    EXPECT_TRUE(window_.setTextAnsi("\xD6\xD0\xCE\xC4"));
    wchar_t system[16] = {};
    ::GetWindowTextW(hwnd_, system, 16);
    EXPECT_STREQ(system, L"\u4e2d\u6587");
    EXPECT_EQ(window_.textAnsi(), "\xD6\xD0\xCE\xC4");
    // An empty text reads back empty in both forms.
    EXPECT_TRUE(window_.setText(L""));
    EXPECT_EQ(window_.text(), L"");
    EXPECT_EQ(window_.textAnsi(), "");
}

TEST_F(ControlTextTest, MessageBoxesAreOwnedAndCaptionedByDefault) {
    // The closer answers IDNO. With no caption given, the box still gets one, which finish
    // returns.
    testing_support::DialogCloser closer(IDNO);
    EXPECT_EQ(window_.messageBoxAnsi("\xC4\xFA\xBA\xC3", MB_YESNO), IDNO);
    EXPECT_EQ(closer.finish(), L"\u4fe1\u606f\uff1a");
}

TEST_F(ControlTextTest, MessageBoxesTakeAGivenCaption) {
    testing_support::DialogCloser closer(IDOK);
    // A given caption, wide or 8-bit, is the one the box shows.
    EXPECT_EQ(window_.messageBox(L"text", MB_OK, L"Caption"), IDOK);
    EXPECT_EQ(closer.finish(), L"Caption");
    testing_support::DialogCloser again(IDOK);
    EXPECT_EQ(window_.messageBoxAnsi("text", MB_OK, "8-bit caption"), IDOK);
    EXPECT_EQ(again.finish(), L"8-bit caption");
}

}  // namespace
}  // namespace zorv
