#include "foundation/text/conversions.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

#include <windows.h>

#include <cstring>

namespace zorv {
namespace {

// The UTF-16 text with its NUL unit, as bytes: what a wide system call receives.
Bytes bytesWithTerminator(const std::wstring& wide) {
    Bytes bytes(wide.size() * 2 + 2);
    std::memcpy(bytes.data(), wide.c_str(), bytes.size());
    return bytes;
}

TEST(Environment, TheAnsiCodePageIs936) {
    // The test runner sets the locale so that code page 0 means 936, as on the target systems.
    EXPECT_EQ(::GetACP(), 936u);
    EXPECT_EQ(textToWide("\xD6\xD0", 0), L"\u4E2D");
}

struct TextToWideCase {
    const char* name;
    std::string text;
    unsigned codePage;
    Bytes expected;  // including the NUL unit
};

class TextToWide : public testing::TestWithParam<TextToWideCase> {};

TEST_P(TextToWide, GivesTheUnitsAndOneNulUnit) {
    const auto& c = GetParam();
    EXPECT_EQ(bytesWithTerminator(textToWide(c.text, c.codePage)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextToWide, testing::Values(
    TextToWideCase{"Ascii", "ab", kGbkCodePage, {0x61, 0, 0x62, 0, 0, 0}},
    TextToWideCase{"Empty", "", kGbkCodePage, {0, 0}},
    TextToWideCase{"Gbk", "\xD6\xD0\xCE\xC4", kGbkCodePage, {0x2D, 0x4E, 0x87, 0x65, 0, 0}},
    TextToWideCase{"GbkMixed", "a\xD6\xD0" "1", kGbkCodePage, {0x61, 0, 0x2D, 0x4E, 0x31, 0, 0, 0}},
    TextToWideCase{"Utf8CodePage", "\xE4\xB8\xAD", kUtf8CodePage, {0x2D, 0x4E, 0, 0}},
    TextToWideCase{"MissingCodePage", "ab", 12345, {0, 0}}),
    testing_support::CaseName());

TEST(WideBytesToText, ConvertsWholeUnitsAndStopsAtTheFirstNul) {
    EXPECT_EQ(wideBytesToText(Bytes{0x61, 0x00, 0x62}), "a") << "an odd last byte is ignored";
    EXPECT_EQ(wideBytesToText(Bytes{0x61, 0, 0x62, 0, 0, 0, 0x63, 0}), "ab");
    EXPECT_EQ(wideBytesToText(Bytes{0x2D, 0x4E, 0x87, 0x65}), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(wideBytesToText(Bytes{}), "");
    EXPECT_EQ(wideBytesToText(Bytes{0x61}), "");
    EXPECT_EQ(wideBytesToText(Bytes{0x2D, 0x4E}, kUtf8CodePage), "\xE4\xB8\xAD");
}

TEST(WideToText, ConvertsToTheFirstNulAndTakesNoAddressAsEmpty) {
    EXPECT_EQ(wideToText(static_cast<const wchar_t*>(nullptr)), "");
    EXPECT_EQ(wideToText(L"\u4E2D\u6587"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(wideToText(std::wstring_view(L"a\0b", 3)), "a");
    // A character that code page 936 lacks becomes its default character.
    EXPECT_EQ(wideToText(L"\u00E9x").back(), 'x');
    EXPECT_FALSE(wideToText(L"\u00E9x").empty());
}

TEST(Utf8, DecodesToWideAndToText) {
    EXPECT_EQ(utf8ToWide(std::string_view("\xE4\xB8\xAD" "a")), L"\u4E2Da");
    EXPECT_EQ(utf8ToWide(Bytes{}), L"");
    EXPECT_EQ(utf8ToText(Bytes{}), "");
    EXPECT_EQ(utf8ToText(std::string_view("\xE4\xB8\xAD\xE6\x96\x87")), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(utf8ToWide(std::string_view("a\xFF" "b")), L"a\uFFFDb") << "invalid bytes are substituted, not an error";
    EXPECT_EQ(wideToUtf8(L"\u4E2D"), "\xE4\xB8\xAD");
    EXPECT_EQ(textToUtf8("\xD6\xD0"), "\xE4\xB8\xAD");
}

TEST(WideBytes, RoundTripLowByteFirst) {
    EXPECT_EQ(wideToBytes(L"a\u4E2D"), (Bytes{0x61, 0, 0x2D, 0x4E}));
    EXPECT_EQ(bytesToWide(Bytes{0x61, 0, 0x2D, 0x4E, 0x7F}), L"a\u4E2D");
}

}  // namespace
}  // namespace zorv
