/*
 * Checks showMessage, which turns code page 936 texts into UTF-16 for a message box owned by the
 * main window. The checks run through a LauncherSystem that records each box and returns a chosen
 * answer. Also checks that the fixed texts are code page 936 bytes.
 */
#include "app/config/message_box.h"

#include <gtest/gtest.h>

#include "app/config/fixed_texts.h"
#include "tests/support/launcher_system.h"

namespace zorv {
namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    testing_support::ScratchFolder scratch{L"box"};
    testing_support::LauncherSystem system{scratch};
    AppState state;
};

TEST_F(MessageBoxTest, IsOwnedByThePanelTopmostAndCaptionedBySpaceWhenNoCaptionIsGiven) {
    state.mainWindowHandle = reinterpret_cast<HWND>(0x1234);
    system.boxAnswer = IDYES;
    EXPECT_EQ(showMessage(system, state, "text"), IDYES);
    // An empty caption shows as one space, like a missing one, and the given flags are added to
    // MB_TOPMOST.
    EXPECT_EQ(showMessage(system, state, "text", "", MB_ICONERROR), IDYES);
    const auto boxes = system.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.owner, state.mainWindowHandle);
        EXPECT_EQ(box.caption, L" ");
        EXPECT_EQ(box.text, L"text");
    }
    EXPECT_EQ(boxes[0].flags, UINT{MB_TOPMOST});
    EXPECT_EQ(boxes[1].flags, UINT{MB_TOPMOST | MB_ICONERROR});
}

TEST_F(MessageBoxTest, ShowsCodePage936TextsAsUtf16) {
    showMessage(system, state, "\xB6\xA8\xCA\xB1\xC6\xF7", "Zorv");  // "定时器"
    ASSERT_EQ(system.boxes().size(), 1u);
    EXPECT_EQ(system.boxes()[0].text, L"定时器");
    EXPECT_EQ(system.boxes()[0].caption, L"Zorv");
}

// The fixed texts are code page 936 bytes, whatever the compiler's character sets: the
// bytes the system makes of the Chinese text, and back.
TEST(FixedTexts, AreCodePage936BytesOfTheirChineseText) {
    const std::wstring text = L"开机启动，设置失败";
    char bytes[64] = {};
    // Converting with code page 936 gives the bytes to compare. The eight Chinese characters and
    // the full-width comma take two bytes each, 18 in all.
    const int length = ::WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), bytes,
                                             sizeof bytes, nullptr, nullptr);
    EXPECT_EQ(std::string_view(bytes, static_cast<std::size_t>(length)), kAutoStartFailText);
    EXPECT_EQ(kAutoStartFailText.size(), 18u);
    EXPECT_EQ(textToWide(kAutoStartFailText), text);
    EXPECT_EQ(kPackFailText, "pack fail");
}

}  // namespace
}  // namespace zorv
