/*
 * Tests how hot-key text becomes a registration. keyNameToVirtualKey maps one key name to a
 * virtual-key code, or to 0 when the name is unknown. splitHotKeyText strips the modifier words
 * out as flags and keeps the rest as the key's name, and parseHotKeyText combines both steps. The
 * fixture tests drive registerPanelHotKey from world_.settings and check with RegisterHotKey that
 * the combination is really held. The tests that take a combination give it up before they end.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/config/hot_key_ids.h"
#include "app/config/script_text.h"
#include "app/desktop/desktop_triggers.h"
#include "tests/app/desktop/desktop_fixture.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::CaseName;

// One key name and the code it must give; a code of 0 means the name must be unknown. The name
// field labels the case and is not read by the test body.
struct KeyCase {
    const char* name;
    const char* key;
    int code;
};

class KeyNameTest : public testing::TestWithParam<KeyCase> {};

// Names match in any case ("TAB", "NUM9"). Letters give their upper-case character code (a gives
// 65, Z gives 90), d0..d9 give 48..57, f1..f12 give 112..123 and num0..num9 give 96..105. The
// names f0, f13 and num10, a bare digit, the empty string and words outside the table all give 0.
TEST_P(KeyNameTest, NameGivesVirtualKey) { EXPECT_EQ(keyNameToVirtualKey(GetParam().key), GetParam().code); }

INSTANTIATE_TEST_SUITE_P(
    Names, KeyNameTest,
    testing::Values(KeyCase{"Backspace", "backspace", 8}, KeyCase{"TabAnyCase", "TAB", 9},
                    KeyCase{"Enter", "Enter", 13}, KeyCase{"Space", "space", 32}, KeyCase{"Tilde", "~", 192},
                    KeyCase{"Minus", "-", 189}, KeyCase{"Equals", "=", 187}, KeyCase{"Backslash", "\\", 220},
                    KeyCase{"Quote", "'", 222}, KeyCase{"Slash", "/", 191}, KeyCase{"F1", "f1", 112},
                    KeyCase{"F12", "F12", 123}, KeyCase{"F13Unknown", "f13", 0}, KeyCase{"F0Unknown", "f0", 0},
                    KeyCase{"Digit0", "d0", 48}, KeyCase{"Digit9", "D9", 57}, KeyCase{"BareDigitUnknown", "5", 0},
                    KeyCase{"LetterA", "a", 65}, KeyCase{"LetterZ", "Z", 90}, KeyCase{"Left", "left", 37},
                    KeyCase{"Down", "down", 40}, KeyCase{"NumSlash", "num/", 111}, KeyCase{"NumDot", "num.", 110},
                    KeyCase{"Num0", "num0", 96}, KeyCase{"Num9", "NUM9", 105}, KeyCase{"Num10Unknown", "num10", 0},
                    KeyCase{"Empty", "", 0}, KeyCase{"Word", "home", 0}),
    CaseName());

// Counts the known names by asking for every candidate: all 128 one-character strings, f0..f13,
// d0..d10, num0..num10 and 13 words. The out-of-range names (f0, f13, d10, num10) are asked too,
// so a table that accepted them would raise the count.
TEST(KeyNameTest, TableHoldsEightyTwoNames) {
    int known = 0;
    for (int c = 0; c < 128; ++c) known += keyNameToVirtualKey(std::string(1, static_cast<char>(c))) != 0 ? 1 : 0;
    for (int n = 0; n <= 13; ++n) known += keyNameToVirtualKey("f" + std::to_string(n)) != 0 ? 1 : 0;
    for (int n = 0; n <= 10; ++n) known += keyNameToVirtualKey("d" + std::to_string(n)) != 0 ? 1 : 0;
    for (int n = 0; n <= 10; ++n) known += keyNameToVirtualKey("num" + std::to_string(n)) != 0 ? 1 : 0;
    // With all 13 words known, the total is 52 letters + 11 signs + 12 + 10 + 10 numbered names +
    // 13 words = 108, and 108 - 26 = 82.
    for (const char* name : {"backspace", "tab", "enter", "space", "left", "up", "right", "down", "num/", "num*",
                             "num-", "num+", "num."}) {
        known += keyNameToVirtualKey(name) != 0 ? 1 : 0;
    }
    // 26 letters (lower case; upper case counted again) and 11 signs among the single characters.
    EXPECT_EQ(known - 26, 82);
}

// A hot-key text and the flags and virtual key it must parse to; a key of 0 means the text must be
// refused.
struct ComboCase {
    const char* name;
    const char* text;
    UINT modifiers;
    UINT key;
};

class HotKeyTextTest : public testing::TestWithParam<ComboCase> {};

TEST_P(HotKeyTextTest, ModifiersAndKey) {
    const HotKeyCombination combination = parseHotKeyText(GetParam().text);
    EXPECT_EQ(combination.virtualKey, GetParam().key);
    // A refused text's modifiers carry no meaning, so they are compared only for texts that parse;
    // "Ctrl+" and "Ctrl+F13" list 0 for both.
    if (GetParam().key != 0) {
        EXPECT_EQ(combination.modifiers, GetParam().modifiers);
    }
}

// Modifier words may come in any order and case and anywhere in the text. "ctrl+CTRL+x" gives
// MOD_CONTROL once with key 88, and removing "Shift+" from "AShift+" leaves the name "A", which
// gives 65.
INSTANTIATE_TEST_SUITE_P(
    Texts, HotKeyTextTest,
    testing::Values(ComboCase{"Default", "Alt+Space", MOD_ALT, 32},
                    ComboCase{"CtrlAltSpace", "Ctrl+Alt+Space", MOD_CONTROL | MOD_ALT, 32},
                    ComboCase{"WinA", "Win+A", MOD_WIN, 65},
                    ComboCase{"AllFour", "Win+Ctrl+Shift+Alt+F5", MOD_WIN | MOD_CONTROL | MOD_SHIFT | MOD_ALT, 116},
                    ComboCase{"RepeatedModifier", "ctrl+CTRL+x", MOD_CONTROL, 88},
                    // Each word goes in one pass over the text: what its removal leaves
                    // ("ctr" + "l+") is part of the key's name, which no key has.
                    ComboCase{"WordLeftByTheRemoval", "ctrctrl+l+A", 0, 0},
                    ComboCase{"ModifierAnywhere", "AShift+", MOD_SHIFT, 65},
                    ComboCase{"ModifierOnly", "Ctrl+", 0, 0}, ComboCase{"UnknownKey", "Ctrl+F13", 0, 0},
                    ComboCase{"Empty", "", 0, 0}),
    CaseName());

// What splitHotKeyText must return: the OR of the modifier flags it found and the rest of the
// text, lower-cased in every case here, as the key's name.
struct PartsCase {
    const char* name;
    std::string text;
    UINT modifiers;
    std::string keyName;
};

class HotKeyPartsTest : public testing::TestWithParam<PartsCase> {};

TEST_P(HotKeyPartsTest, ModifiersAndTheKeysName) {
    const HotKeyParts parts = splitHotKeyText(GetParam().text);
    EXPECT_EQ(parts.modifiers, GetParam().modifiers);
    EXPECT_EQ(parts.keyName, GetParam().keyName);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HotKeyPartsTest,
    testing::Values(PartsCase{"Default", "Alt+Space", MOD_ALT, "space"},
                    PartsCase{"AllFour", "Shift+Alt+Win+Ctrl+K", MOD_WIN | MOD_CONTROL | MOD_SHIFT | MOD_ALT, "k"},
                    PartsCase{"NoModifier", "F5", 0, "f5"},
                    // Code page 936: 81 77 is one character whose second byte is "w"; no
                    // "win+" begins inside it.
                    PartsCase{"WordInsideADoubleByteCharacter", "\x81win+a", 0, "\x81win+a"},
                    PartsCase{"WordAfterADoubleByteCharacter", "\x81\x77win+a", MOD_WIN, "\x81\x77" "a"}),
    CaseName());

// registerPanelHotKey reads HotKeyEnable and HotKey from world_.settings and registers for the
// fixture's context_, so each test sets those fields before calling it.
class PanelHotKeyTest : public testing_support::DesktopTest {};
// Its cases that press keys on the shared desktop.
using PanelHotKeySharedDesktop = PanelHotKeyTest;

// Hands the panel's hot key to the toggle, as the panel's message filter does.
LRESULT CALLBACK hotKeyPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A WM_HOTKEY with another id, or one that arrives for a window with no context, falls through
    // to default handling.
    DesktopContext* context = testing_support::panelContextOf(window);
    if (message == WM_HOTKEY && wParam == kPanelHotKeyId && context != nullptr) {
        togglePanel(*context, false);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Sends every key down in the given order, then every key up in reverse, in one SendInput batch.
// {Ctrl, Alt, F11} becomes Ctrl, Alt, F11 down followed by F11, Alt, Ctrl up, with no other input
// between them.
void pressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    // Steps back from end() with a pre-decrement, so the last key pressed is released first.
    for (auto key = keys.end(); key != keys.begin();) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

TEST_F(PanelHotKeySharedDesktop, PressingTheRegisteredKeysTogglesThePanel) {
    testing_support::TestWindow window(testing_support::apartFromOtherTests({600, 400, 700, 500}, 9), &hotKeyPanelProc,
                                       L"ZorvDesktopTestHotKeyPanel");
    testing_support::makePanelOf(window.handle(), context_);
    world_.settings.HotKeyEnable = 1;
    world_.settings.HotKey = "Ctrl+Alt+F11";
    ASSERT_TRUE(registerPanelHotKey(context_));
    pressKeys({VK_CONTROL, VK_MENU, VK_F11});
    EXPECT_TRUE(testing_support::pumpUntil([&] { return ::IsWindowVisible(window.handle()) != FALSE; }));
    pressKeys({VK_CONTROL, VK_MENU, VK_F11});
    EXPECT_TRUE(testing_support::pumpUntil([&] { return ::IsWindowVisible(window.handle()) == FALSE; }));
    // Turning the setting off and registering again releases Ctrl+Alt+F11 for later tests.
    world_.settings.HotKeyEnable = 0;
    registerPanelHotKey(context_);
}

// RegisterHotKey refuses a combination that is already registered. Its failure at id 2 shows that
// the panel holds the combination, and its success after the setting is turned off shows the
// combination was let go.
TEST_F(PanelHotKeyTest, RegisteredFromTheSettingsAndArrivesAsHotKeyOne) {
    const HWND panel = makePanel({600, 400, 700, 500}, false);
    world_.settings.HotKeyEnable = 1;
    world_.settings.HotKey = "Ctrl+Alt+Shift+F9";
    ASSERT_TRUE(registerPanelHotKey(context_));
    // Registering again replaces the hot key: the same combination is free for id 1.
    EXPECT_TRUE(registerPanelHotKey(context_));
    EXPECT_FALSE(::RegisterHotKey(panel, 2, MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_F9));
    world_.settings.HotKeyEnable = 0;
    // With HotKeyEnable 0 the call returns false even though it has unregistered the key, so false
    // alone does not mean a failure.
    EXPECT_FALSE(registerPanelHotKey(context_));
    EXPECT_TRUE(::RegisterHotKey(panel, 2, MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_F9)) << "turned off: unregistered";
    ::UnregisterHotKey(panel, 2);
}

// Another window takes Ctrl+Shift+F8 first, and the panel's text names the same combination in
// another order. The registration returns false and raises no message box.
TEST_F(PanelHotKeyTest, KeyHeldByAnotherWindowFailsSilently) {
    makePanel({600, 400, 700, 500}, false);
    testing_support::TestWindow other(RECT{0, 0, 10, 10});
    ASSERT_TRUE(::RegisterHotKey(other.handle(), 7, MOD_CONTROL | MOD_SHIFT, VK_F8));
    world_.settings.HotKeyEnable = 1;
    world_.settings.HotKey = "Shift+Ctrl+F8";
    EXPECT_FALSE(registerPanelHotKey(context_));
    EXPECT_TRUE(world_.system.boxes().empty());
    ::UnregisterHotKey(other.handle(), 7);
}

// F13 lies outside f1..f12, so the text does not parse and nothing is registered.
TEST_F(PanelHotKeyTest, UnknownKeyRegistersNothing) {
    makePanel({600, 400, 700, 500}, false);
    world_.settings.HotKeyEnable = 1;
    world_.settings.HotKey = "Ctrl+F13";
    EXPECT_FALSE(registerPanelHotKey(context_));
}

}  // namespace
}  // namespace zorv
