// The form's tray icon: every record that reaches the shell is recorded through the
// form's table of shell calls; one test uses the real shell of the test display.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/kit_names.h"
#include "uikit/windows/ui_form.h"

namespace zorv {
namespace {

namespace prop = kit_property;

// Each entry pairs the shell message with a full copy of the record, so later changes the form
// makes to its own record do not alter what a test reads back.
struct ShellCall {
    DWORD message;
    NOTIFYICONDATAW record;  // a copy, as the shell saw it
};

// Globals shared by the two fake shell functions; SetUp resets all three before each test, because
// the tests change them.
std::vector<ShellCall> shellCalls;
BOOL shellAnswer = TRUE;
UINT registeredMessage = 0xC123;

BOOL WINAPI recordNotifyIcon(DWORD message, PNOTIFYICONDATAW record) {
    // The record is copied rather than its pointer kept, because the form reuses one record for
    // every call and the tests compare what each call carried.
    shellCalls.push_back({message, *record});
    return shellAnswer;
}

UINT WINAPI fakeRegisterMessage(LPCWSTR name) {
    // Only the taskbar-created name gets the preset id; any other name gets 0, as a failed
    // registration would.
    return std::wstring(name) == kTaskbarCreatedMessageName ? registeredMessage : 0;
}

// Handed to the form at construction in place of the real shell functions, so every call below
// lands in shellCalls.
constexpr TrayCalls kRecordingShell{&recordNotifyIcon, &fakeRegisterMessage};

class FormTrayTest : public testing_support::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        shellCalls.clear();
        shellAnswer = TRUE;
        registeredMessage = 0xC123;
        ASSERT_TRUE(testing_support::createTopWindow(form_, WS_POPUP));
        hwnd_ = own(form_.handle());
        ASSERT_TRUE(icon_.loadSystemIcon(32512));  // IDI_APPLICATION
    }

    // The form is built with the recording table, so none of these tests reach the real shell.
    UiForm form_{&kRecordingShell};
    HWND hwnd_ = nullptr;
    GfxIcon icon_;
};

TEST_F(FormTrayTest, AddingFillsTheRecordAndAsksTheShellToAdd) {
    ASSERT_TRUE(form_.addTrayIcon(icon_, L"Zorv"));
    ASSERT_EQ(shellCalls.size(), 1u);
    const NOTIFYICONDATAW& record = shellCalls[0].record;
    EXPECT_EQ(shellCalls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(record.cbSize, kTrayRecordSize);
    EXPECT_EQ(record.hWnd, hwnd_);
    EXPECT_EQ(record.uID, 1u);
    EXPECT_EQ(record.uFlags, 7u);
    EXPECT_EQ(record.uCallbackMessage, 0x3019u);
    // The kNotifyIcon property holds the handle that the record gives to the shell.
    EXPECT_EQ(record.hIcon, reinterpret_cast<HICON>(form_.getProperty(prop::kNotifyIcon)));
    EXPECT_NE(record.hIcon, icon_.handle()) << "the form's own copy";
    EXPECT_STREQ(record.szTip, L"Zorv");
    EXPECT_EQ(record.dwState, 0u);
    EXPECT_EQ(record.dwStateMask, 0u);
    // The form keeps the registered restart id that the fake returned; the restart tests send this
    // id.
    EXPECT_EQ(form_.getProperty(prop::kTaskbarCreatedMsg), 0xC123);
}

TEST_F(FormTrayTest, TipIconAndBalloonChangeTheShownIcon) {
    // Before any add there is no record, so each call fails without reaching the shell.
    EXPECT_FALSE(form_.setTrayTip(L"tip")) << "no record yet";
    EXPECT_FALSE(form_.setTrayIcon(icon_));
    EXPECT_FALSE(form_.showBalloon(L"text", L"title"));
    EXPECT_FALSE(form_.removeTrayIcon());
    EXPECT_TRUE(shellCalls.empty());

    ASSERT_TRUE(form_.addTrayIcon(icon_, L"first"));
    const auto firstCopy = reinterpret_cast<HICON>(form_.getProperty(prop::kNotifyIcon));
    EXPECT_TRUE(form_.setTrayTip(L"second"));
    EXPECT_TRUE(form_.setTrayIcon(icon_));
    EXPECT_TRUE(form_.showBalloon(L"saved", L""));
    // The ANSI texts are turned into wide strings in the record; the expected results are checked
    // at the fifth call.
    EXPECT_TRUE(form_.showBalloonAnsi("\xC4\xE3\xBA\xC3", "\xB1\xEA\xCC\xE2", NIIF_WARNING, 500));
    EXPECT_TRUE(form_.removeTrayIcon());
    // The six calls are add, modify for the tip, modify for the icon, two balloons and delete.
    ASSERT_EQ(shellCalls.size(), 6u);

    EXPECT_EQ(shellCalls[1].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(shellCalls[1].record.uFlags, 7u);
    EXPECT_STREQ(shellCalls[1].record.szTip, L"second");

    const NOTIFYICONDATAW& changed = shellCalls[2].record;
    EXPECT_EQ(changed.hIcon, reinterpret_cast<HICON>(form_.getProperty(prop::kNotifyIcon)));
    // setTrayIcon makes a new copy of the icon and destroys the old one, so GetIconInfo on the old
    // handle fails.
    EXPECT_NE(changed.hIcon, firstCopy);
    ICONINFO info{};
    EXPECT_FALSE(::GetIconInfo(firstCopy, &info)) << "the copy before is destroyed";

    const NOTIFYICONDATAW& balloon = shellCalls[3].record;
    // 0x1F adds NIF_STATE and NIF_INFO to the 7 used for the plain icon (NIF_MESSAGE, NIF_ICON and
    // NIF_TIP).
    EXPECT_EQ(balloon.uFlags, 0x1Fu);
    EXPECT_STREQ(balloon.szInfo, L"saved");
    EXPECT_STREQ(balloon.szInfoTitle, L"");
    // With only text and title given, the balloon uses a timeout of 10000 and the info icon.
    EXPECT_EQ(balloon.uTimeout, 10000u);
    EXPECT_EQ(balloon.dwInfoFlags, static_cast<DWORD>(NIIF_INFO));
    EXPECT_STREQ(balloon.szTip, L"second") << "tip and icon stay";
    EXPECT_EQ(balloon.hIcon, changed.hIcon);

    const NOTIFYICONDATAW& ansi = shellCalls[4].record;
    EXPECT_STREQ(ansi.szInfo, L"\u4f60\u597d");
    EXPECT_STREQ(ansi.szInfoTitle, L"\u6807\u9898");
    EXPECT_EQ(ansi.uTimeout, 500u);
    EXPECT_EQ(ansi.dwInfoFlags, static_cast<DWORD>(NIIF_WARNING));

    EXPECT_EQ(shellCalls[5].message, static_cast<DWORD>(NIM_DELETE));
    // NIM_DELETE only takes the icon off the taskbar; the form's record stays bound to the window.
    EXPECT_NE(form_.getProperty(prop::kNotifyIconData), 0) << "the record stays";
}

TEST_F(FormTrayTest, AnEmptyIconRemovesTheTrayIconInstead) {
    ASSERT_TRUE(form_.addTrayIcon(icon_));
    shellAnswer = FALSE;
    // An empty icon sends NIM_DELETE instead of NIM_ADD, and the call returns the shell's answer,
    // which is set to FALSE here.
    EXPECT_FALSE(form_.addTrayIcon(GfxIcon()));
    ASSERT_EQ(shellCalls.size(), 2u);
    EXPECT_EQ(shellCalls[1].message, static_cast<DWORD>(NIM_DELETE));
}

TEST_F(FormTrayTest, ARestartedTaskbarGetsTheShownIconBackFromTheRecord) {
    ASSERT_TRUE(form_.addTrayIcon(icon_, L"tip"));
    ASSERT_TRUE(form_.showBalloon(L"balloon", L"title"));
    shellCalls.clear();
    ::SendMessageW(hwnd_, registeredMessage, 0, 0);
    // The restart message deletes and then re-adds from the stored record, with uFlags set back to
    // 7; the balloon text stays in the record but is not flagged.
    ASSERT_EQ(shellCalls.size(), 2u);
    EXPECT_EQ(shellCalls[0].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(shellCalls[1].message, static_cast<DWORD>(NIM_ADD));
    const NOTIFYICONDATAW& record = shellCalls[1].record;
    EXPECT_EQ(record.uFlags, 7u);
    EXPECT_STREQ(record.szTip, L"tip");
    EXPECT_STREQ(record.szInfo, L"balloon") << "the other fields as they were";
    EXPECT_EQ(record.hWnd, hwnd_);
}

TEST_F(FormTrayTest, AnIconTakenAwayStaysAwayWhenTheTaskbarRestarts) {
    ASSERT_TRUE(form_.addTrayIcon(icon_, L"tip"));
    ASSERT_TRUE(form_.removeTrayIcon());
    shellCalls.clear();
    ::SendMessageW(hwnd_, registeredMessage, 0, 0);
    // A removed icon is not re-added when the taskbar restarts.
    EXPECT_TRUE(shellCalls.empty()) << "the record stays, but no icon is shown from it";
    EXPECT_NE(form_.getProperty(prop::kNotifyIconData), 0);

    ASSERT_TRUE(form_.addTrayIcon(icon_, L"again"));
    shellCalls.clear();
    ::SendMessageW(hwnd_, registeredMessage, 0, 0);
    ASSERT_EQ(shellCalls.size(), 2u) << "shown again, so back again";
    EXPECT_EQ(shellCalls[1].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_STREQ(shellCalls[1].record.szTip, L"again");
}

// A failed add still keeps the record and counts as shown, so the next restart adds it.
TEST_F(FormTrayTest, AnIconTheShellHadNoTaskbarForComesWithTheTaskbar) {
    shellAnswer = FALSE;  // no taskbar yet
    EXPECT_FALSE(form_.addTrayIcon(icon_, L"tip"));
    shellAnswer = TRUE;
    shellCalls.clear();
    ::SendMessageW(hwnd_, registeredMessage, 0, 0);
    ASSERT_EQ(shellCalls.size(), 2u);
    EXPECT_EQ(shellCalls[1].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_STREQ(shellCalls[1].record.szTip, L"tip");
}

// With an id of 0, the message WM_NULL (also 0) must not be taken as a restart.
TEST_F(FormTrayTest, WithoutARegisteredRestartMessageNoMessageCountsAsTheRestart) {
    registeredMessage = 0;  // the registration failed
    ASSERT_TRUE(form_.addTrayIcon(icon_, L"tip"));
    EXPECT_EQ(form_.getProperty(prop::kTaskbarCreatedMsg), 0);
    shellCalls.clear();
    ::SendMessageW(hwnd_, WM_NULL, 0, 0);
    EXPECT_TRUE(shellCalls.empty());
}

// The fields hold 128, 256 and 64 wide characters, so for example the 300-character tip keeps 127
// characters plus the terminating zero.
TEST_F(FormTrayTest, TextsLongerThanTheirFieldsAreCutWithATerminatingZero) {
    const std::wstring tip(300, L't'), info(600, L'i'), title(100, L'h');
    ASSERT_TRUE(form_.addTrayIcon(icon_, tip));
    ASSERT_TRUE(form_.showBalloon(info, title));
    const NOTIFYICONDATAW& record = shellCalls.back().record;
    EXPECT_EQ(std::wstring(record.szTip), std::wstring(127, L't'));
    EXPECT_EQ(std::wstring(record.szInfo), std::wstring(255, L'i'));
    EXPECT_EQ(std::wstring(record.szInfoTitle), std::wstring(63, L'h'));
}

// The 0xAB fill shows which bytes are written: only the id and the tip up to its zero change, and
// uFlags and the rest of szTip stay as they were.
TEST(FillNotifyIconDataTest, WritesOnlyTheGivenFieldsAndLeavesTheRestOfATextField) {
    NOTIFYICONDATAW record{};
    std::memset(&record, 0xAB, sizeof record);
    fillNotifyIconData(&record, {.id = 4, .tip = L"ab"});
    EXPECT_EQ(record.uID, 4u);
    EXPECT_EQ(record.uFlags, 0xABABABABu);
    EXPECT_EQ(record.szTip[0], L'a');
    EXPECT_EQ(record.szTip[2], L'\0');
    EXPECT_EQ(record.szTip[3], static_cast<wchar_t>(0xABAB));
    fillNotifyIconData(nullptr, {.id = 4});  // nothing happens
}

// Destroying the window deletes the tray icon, clears both properties and destroys the icon copy.
TEST_F(FormTrayTest, TheWindowsEndTakesTheIconAwayAndFreesRecordAndCopy) {
    ASSERT_TRUE(form_.addTrayIcon(icon_, L"tip"));
    const auto copy = reinterpret_cast<HICON>(form_.getProperty(prop::kNotifyIcon));
    shellCalls.clear();
    ::DestroyWindow(hwnd_);
    ASSERT_EQ(shellCalls.size(), 1u);
    EXPECT_EQ(shellCalls[0].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(form_.getProperty(prop::kNotifyIconData), 0);
    EXPECT_EQ(form_.getProperty(prop::kNotifyIcon), 0);
    ICONINFO info{};
    EXPECT_FALSE(::GetIconInfo(copy, &info));
}

// The shell of the test display answers the real calls.
using FormRealTrayTest = testing_support::KitTest;

// Here the real shell answers; once the icon is removed, changing the tip fails.
TEST_F(FormRealTrayTest, TheShellTakesAndGivesBackTheIcon) {
    UiForm form;
    ASSERT_TRUE(testing_support::createTopWindow(form, WS_POPUP));
    GfxIcon icon;
    ASSERT_TRUE(icon.loadSystemIcon(32512));
    EXPECT_TRUE(form.addTrayIcon(icon, L"Zorv"));
    EXPECT_TRUE(form.setTrayTip(L"Zorv ready"));
    EXPECT_TRUE(form.showBalloon(L"text", L"title", NIIF_INFO, 1000));
    EXPECT_TRUE(form.removeTrayIcon());
    EXPECT_FALSE(form.setTrayTip(L"gone")) << "no icon to change";
    ::DestroyWindow(form.handle());
}

}  // namespace
}  // namespace zorv
