/*
 * Tests the conversions between 8-bit code-page text, UTF-16 and UTF-8, run under the ANSI code
 * page 936. Several tests patch the import of MultiByteToWideChar with ImportPatch to count or
 * refuse its calls. They check that textToWide and textToWideInto convert in a single system call
 * and match a reference that sizes first and converts second. Other tests cover reuse of
 * textToWideInto's storage, NUL and odd-length handling in wideBytesToText, and round trips
 * through bytes.
 */
#include "foundation/text/conversions.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/import_patch.h"

#include <windows.h>

#include <cstring>

namespace zorv {
namespace {

// The UTF-16 text with its NUL unit, as bytes: what a wide system call receives.
Bytes bytesWithTerminator(const std::wstring& wide) {
    // size()*2+2 covers two bytes per UTF-16 unit plus the NUL unit that c_str provides; for "ab"
    // that is 6 bytes.
    Bytes bytes(wide.size() * 2 + 2);
    std::memcpy(bytes.data(), wide.c_str(), bytes.size());
    return bytes;
}

TEST(Environment, TheAnsiCodePageIs936) {
    // The test runner sets the locale so that code page 0 means 936, as on the target systems.
    EXPECT_EQ(::GetACP(), 936u);
    // Code page 0 means the ANSI code page, so these two bytes give this one unit only when that
    // page is 936.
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

// A code page the system lacks gives an empty result, not an error, so only the NUL unit remains.
INSTANTIATE_TEST_SUITE_P(Cases, TextToWide, testing::Values(
    TextToWideCase{"Ascii", "ab", kGbkCodePage, {0x61, 0, 0x62, 0, 0, 0}},
    TextToWideCase{"Empty", "", kGbkCodePage, {0, 0}},
    TextToWideCase{"Gbk", "\xD6\xD0\xCE\xC4", kGbkCodePage, {0x2D, 0x4E, 0x87, 0x65, 0, 0}},
    TextToWideCase{"GbkMixed", "a\xD6\xD0" "1", kGbkCodePage, {0x61, 0, 0x2D, 0x4E, 0x31, 0, 0, 0}},
    TextToWideCase{"Utf8CodePage", "\xE4\xB8\xAD", kUtf8CodePage, {0x2D, 0x4E, 0, 0}},
    TextToWideCase{"MissingCodePage", "ab", 12345, {0, 0}}),
    testing_support::CaseName());

// The conversion as the system gives it when asked for the size first and then for
// the units: the result every input had before the conversion went to one pass.
std::wstring sizedThenConverted(const std::string& text, unsigned codePage) {
    // Empty input returns before the system is called, because a length of zero cannot be passed
    // to it.
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    // A size of zero or less means the conversion failed, and the result is empty.
    if (units <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    // A second call that writes a different count is also treated as a failure.
    if (::MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), units) != units) return {};
    return wide;
}

using MultiByteToWideCharRoutine = int(WINAPI*)(UINT, DWORD, LPCSTR, int, LPWSTR, int);

// Looked up from kernel32 on each call, so the counting and refusing hooks reach the real routine
// rather than the patched import.
MultiByteToWideCharRoutine systemMultiByteToWideChar() {
    return testing_support::systemRoutine<MultiByteToWideCharRoutine>(L"kernel32.dll", "MultiByteToWideChar");
}

int conversionCalls = 0;

int WINAPI countedMultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out, int room) {
    ++conversionCalls;
    return systemMultiByteToWideChar()(codePage, flags, text, length, out, room);
}

std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct OnePassCase {
    const char* name;
    std::string text;
    unsigned codePage;
};

// Prints only the name, so a failing case with 150000 bytes of text does not flood the output.
void PrintTo(const OnePassCase& row, std::ostream* out) { *out << row.name; }

class OnePassConversion : public testing::TestWithParam<OnePassCase> {};

TEST_P(OnePassConversion, GivesWhatSizingFirstGaveWithOneCallOfTheSystem) {
    const auto& c = GetParam();
    const std::wstring expected = sizedThenConverted(c.text, c.codePage);
    conversionCalls = 0;
    std::wstring wide;
    // Longer than some results, so textToWideInto has to shrink it as well as fill it.
    std::wstring kept = L"an older text that is longer than some of the results";
    {
        const testing_support::ImportPatch<MultiByteToWideCharRoutine> counted("MultiByteToWideChar",
                                                                               &countedMultiByteToWideChar);
        ASSERT_TRUE(counted.active());
        wide = textToWide(c.text, c.codePage);
        // Empty input needs no system call and any other input exactly one.
        EXPECT_EQ(conversionCalls, c.text.empty() ? 0 : 1);
        // Called after the count is checked, so its calls are not part of that expectation.
        textToWideInto(c.text, kept, c.codePage);
    }
    EXPECT_EQ(wide, expected);
    EXPECT_EQ(kept, expected);
}

// The cases include a trailing lead byte, invalid trail bytes, a NUL inside, long input and
// invalid UTF-8, where a one-pass result could differ from the sized one.
INSTANTIATE_TEST_SUITE_P(Cases, OnePassConversion, testing::Values(
    OnePassCase{"Empty", "", kGbkCodePage},
    OnePassCase{"Ascii", "{\"items\":[1,2,3]}", kGbkCodePage},
    OnePassCase{"Gbk", "\xD6\xD0\xCE\xC4", kGbkCodePage},
    OnePassCase{"LeadByteAtTheEnd", "ab\xD6", kGbkCodePage},
    OnePassCase{"LeadByteWithAnInvalidTrail", "\xD6\x7F" "x", kGbkCodePage},
    OnePassCase{"LeadByteBeforeANul", std::string("\xD6\0a", 3), kGbkCodePage},
    OnePassCase{"Byte80", "\x80", kGbkCodePage},
    OnePassCase{"BytesFF", "\xFF\xFF" "a", kGbkCodePage},
    OnePassCase{"NulInside", std::string("a\0b", 3), kGbkCodePage},
    OnePassCase{"ManyDoubleByteCharacters", repeated("\xD6\xD0" "a\xCE\xC4", 50000), kGbkCodePage},
    OnePassCase{"AnsiCodePage", "\xD6\xD0", 0},
    OnePassCase{"Utf8FourBytesToTwoUnits", "\xF0\x9F\x98\x80", kUtf8CodePage},
    OnePassCase{"Utf8Invalid", "a\xFF" "b\xE4\xB8", kUtf8CodePage},
    OnePassCase{"MissingCodePage", "ab", 12345}),
    testing_support::CaseName());

// Counts only calls that bring an output buffer, so sizing calls are not counted.
int tooLittleRoomAnswers = 0;

// The system as it would answer if a code page needed more units than bytes: the first
// call with room is refused for want of room.
int WINAPI refusingTheFirstRoom(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out, int room) {
    // The first call with room gets ERROR_INSUFFICIENT_BUFFER and 0; later calls go to the system.
    if (out != nullptr && tooLittleRoomAnswers++ == 0) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return systemMultiByteToWideChar()(codePage, flags, text, length, out, room);
}

TEST(OnePassConversion, TooLittleRoomIsSizedAndConvertedAgain) {
    const std::string text = "a\xD6\xD0" "b";
    tooLittleRoomAnswers = 0;
    std::wstring wide;
    {
        const testing_support::ImportPatch<MultiByteToWideCharRoutine> refusing("MultiByteToWideChar",
                                                                                &refusingTheFirstRoom);
        ASSERT_TRUE(refusing.active());
        wide = textToWide(text);
    }
    // Two calls with room: the refused one and the retry after sizing.
    EXPECT_EQ(tooLittleRoomAnswers, 2);
    EXPECT_EQ(wide, L"a\u4E2Db");
}

// The storage stays in place when the text shrinks to two units and grows back to 4096, since the
// string keeps its capacity; empty input and a missing code page both leave it empty.
TEST(TextToWideInto, ReusesTheStorageItIsGiven) {
    std::wstring kept;
    textToWideInto(std::string(4096, 'a'), kept);
    ASSERT_EQ(kept.size(), 4096u);
    const wchar_t* storage = kept.data();
    textToWideInto("\xD6\xD0" "b", kept);
    EXPECT_EQ(kept, L"\u4E2Db");
    EXPECT_EQ(kept.data(), storage);
    textToWideInto(std::string(4096, 'c'), kept);
    EXPECT_EQ(kept, std::wstring(4096, L'c'));
    EXPECT_EQ(kept.data(), storage);
    textToWideInto("", kept);
    EXPECT_TRUE(kept.empty());
    textToWideInto("ab", kept, 12345);
    EXPECT_TRUE(kept.empty());
}

TEST(WideBytesToText, ConvertsWholeUnitsAndStopsAtTheFirstNul) {
    // Three bytes hold one whole unit and a leftover byte.
    EXPECT_EQ(wideBytesToText(Bytes{0x61, 0x00, 0x62}), "a") << "an odd last byte is ignored";
    // The zero unit ends the text, so the c after it is dropped.
    EXPECT_EQ(wideBytesToText(Bytes{0x61, 0, 0x62, 0, 0, 0, 0x63, 0}), "ab");
    EXPECT_EQ(wideBytesToText(Bytes{0x2D, 0x4E, 0x87, 0x65}), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(wideBytesToText(Bytes{}), "");
    // A single byte is no whole unit, so nothing is converted.
    EXPECT_EQ(wideBytesToText(Bytes{0x61}), "");
    EXPECT_EQ(wideBytesToText(Bytes{0x2D, 0x4E}, kUtf8CodePage), "\xE4\xB8\xAD");
}

TEST(WideToText, ConvertsToTheFirstNulAndTakesNoAddressAsEmpty) {
    // A null pointer gives an empty string.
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
    // Low byte first: unit 0x4E2D is stored as 2D then 4E.
    EXPECT_EQ(wideToBytes(L"a\u4E2D"), (Bytes{0x61, 0, 0x2D, 0x4E}));
    // The trailing 0x7F byte is not a whole unit and is dropped.
    EXPECT_EQ(bytesToWide(Bytes{0x61, 0, 0x2D, 0x4E, 0x7F}), L"a\u4E2D");
}

}  // namespace
}  // namespace zorv
