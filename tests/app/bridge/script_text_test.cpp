#include "app/config/script_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    bool unicode;
    bool slash;
    std::string expected;
};

class EscapeJsString : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeJsString, GivesTheEscapedText) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(escapeJsString(c.text, c.unicode, c.slash), c.expected);
}

// "表" is B1 ED; "誠" in code page 936 is D5 5C, whose second byte is "\". No
// character ends in "'", so a lead byte followed by one is a cut character.
INSTANTIATE_TEST_SUITE_P(Cases, EscapeJsString, ::testing::Values(
    EscapeCase{"Plain", "Ctrl+A", false, false, "Ctrl+A"},
    EscapeCase{"Controls", "\b\t\n\f\r", false, false, "\\b\\t\\n\\f\\r"},
    EscapeCase{"Quotes", "a\"b'c", false, false, "a\\\"b\\'c"},
    EscapeCase{"Backslash", "\\", false, false, "\\\\"},
    EscapeCase{"SlashKeptWithoutOption", "a/b", false, false, "a/b"},
    EscapeCase{"SlashWithOption", "a/b", false, true, "a\\/b"},
    EscapeCase{"DoubleByteKept", "\xB1\xED", false, false, "\xB1\xED"},
    EscapeCase{"TrailBackslashStaysInItsCharacter", "\xD5\x5C'", false, false, "\xD5\x5C\\'"},
    EscapeCase{"TrailBackslashThenBackslash", "\xD5\x5C\\", false, false, "\xD5\x5C\\\\"},
    EscapeCase{"LoneLeadAtTheEndIsDropped", "ab\x81", false, false, "ab"},
    EscapeCase{"LeadBeforeAQuoteIsDropped", "a\x81'", false, false, "a\\'"},
    EscapeCase{"UnicodeEscape", "\xB1\xED", true, false, "\\u8868"},
    EscapeCase{"UnicodeEscapeOfTrailBackslash", "\xD5\x5C", true, false, "\\u8AA0"},
    EscapeCase{"UnicodeLoneLeadDropped", "x\xB1", true, false, "x"},
    EscapeCase{"Empty", "", false, false, ""}),
    testing_support::CaseName());

// A dropped file's name with a trail byte 0x5C right before "'" stays inside the
// single-quoted string: every quote of the result is escaped, and the double-byte
// character is whole.
TEST(EscapeJsStringScript, ATrailBackslashBeforeAQuoteCannotEndTheString) {
    const std::string name = "\xD5\x5C'); alert(1); ('";
    const std::string script = "x('" + escapeJsString(name) + "');";
    // Walk the script as the engine reads code page 936: the string ends at the first
    // "'" that is not escaped and not a second byte.
    std::size_t end = std::string::npos;
    for (std::size_t i = 3; i < script.size(); ++i) {
        const auto byte = static_cast<unsigned char>(script[i]);
        if (byte >= 0x81 && byte <= 0xFE) {
            ++i;
        } else if (byte == '\\') {
            ++i;
        } else if (byte == '\'') {
            end = i;
            break;
        }
    }
    EXPECT_EQ(end, script.size() - 3);
}

struct KeyCase {
    const char* name;
    int virtualKey;
    std::vector<int> down;  // keys whose pressed bit is set
    std::vector<int> sincePressed;  // keys pressed since the last query but up now
    std::string expected;
};

std::vector<int> keysDown;
std::vector<int> keysPressedSince;
short fakeKeyState(int key) {
    short state = 0;
    for (int down : keysDown) {
        if (down == key) state = static_cast<short>(0x8000);
    }
    for (int since : keysPressedSince) {
        if (since == key) state = static_cast<short>(state | 1);
    }
    return state;
}

class HotKeyTextOfKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HotKeyTextOfKeys, NamesTheKeyWithItsModifiers) {
    const KeyCase& c = GetParam();
    keysDown = c.down;
    keysPressedSince = c.sincePressed;
    EXPECT_EQ(hotKeyText(c.virtualKey, &fakeKeyState), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HotKeyTextOfKeys, ::testing::Values(
    KeyCase{"CtrlShiftA", 'A', {VK_CONTROL, VK_SHIFT}, {}, "Ctrl+Shift+A"},
    KeyCase{"F5", VK_F5, {}, {}, "F5"},
    KeyCase{"F12", VK_F12, {}, {}, "F12"},
    KeyCase{"Numpad7", VK_NUMPAD7, {}, {}, "Num7"},
    KeyCase{"Digit1", '1', {}, {}, "D1"},
    KeyCase{"AltSpace", VK_SPACE, {VK_MENU}, {}, "Alt+Space"},
    KeyCase{"Apostrophe", 222, {}, {}, "'"},
    KeyCase{"Backslash", 220, {}, {}, "\\"},
    KeyCase{"Tilde", 192, {}, {}, "~"},
    KeyCase{"NumDivide", VK_DIVIDE, {}, {}, "Num/"},
    KeyCase{"Arrows", VK_LEFT, {VK_CONTROL}, {}, "Ctrl+Left"},
    KeyCase{"LeftWindowsKey", 'E', {VK_LWIN}, {}, "Win+E"},
    KeyCase{"RightWindowsKey", 'E', {VK_RWIN}, {}, "Win+E"},
    KeyCase{"AllModifiersInOrder", 'Z', {VK_MENU, VK_SHIFT, VK_CONTROL, VK_LWIN}, {}, "Win+Ctrl+Shift+Alt+Z"},
    KeyCase{"PressedSinceButUpDoesNotCount", 'A', {}, {VK_CONTROL, VK_SHIFT}, "A"},
    KeyCase{"ModifierAloneHasNoName", VK_CONTROL, {VK_CONTROL}, {}, ""},
    KeyCase{"EscapeHasNoName", VK_ESCAPE, {VK_CONTROL}, {}, ""},
    KeyCase{"CapsLockHasNoName", VK_CAPITAL, {}, {}, ""}),
    testing_support::CaseName());

TEST(HotKeyTextCapture, TheApostropheAndBackslashKeysAreCarriedEscaped) {
    keysDown = {};
    keysPressedSince = {};
    EXPECT_EQ(escapeJsString(hotKeyText(222, &fakeKeyState)), "\\'");
    EXPECT_EQ(escapeJsString(hotKeyText(220, &fakeKeyState)), "\\\\");
}

struct NoValueCase {
    const char* name;
    std::string text;
    bool noValue;
};

class PageNoValue : public ::testing::TestWithParam<NoValueCase> {};

TEST_P(PageNoValue, IsOnlyWhatAScriptsNullOrUndefinedReadsAs) {
    EXPECT_EQ(isNoValue(GetParam().text), GetParam().noValue);
}

INSTANTIATE_TEST_SUITE_P(Texts, PageNoValue, ::testing::Values(
    NoValueCase{"Empty", "", true},
    NoValueCase{"Null", "null", true},
    NoValueCase{"Undefined", "undefined", true},
    // Compared exactly: anything else is a value of its own.
    NoValueCase{"NullInCapitals", "NULL", false},
    NoValueCase{"UndefinedWithABlank", "undefined ", false},
    NoValueCase{"Blank", " ", false},
    NoValueCase{"Zero", "0", false},
    NoValueCase{"NullInAWord", "nullable", false}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
