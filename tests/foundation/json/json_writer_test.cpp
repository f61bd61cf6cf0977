/*
 * Checks the JSON writer: compact and pretty layout, escaping in values and keys, line ends that
 * survive repeated writing and reading, number texts, booleans, 8-bit output in code page 936, and
 * the growable text buffer. Most tests load or build a JsonDocument and compare serializeJsonW or
 * serializeJson output with exact strings. The 8-bit checks compare against WideCharToMultiByte
 * applied to the UTF-16 output, so the writer's conversion must match the system's byte for byte,
 * including for characters the code page lacks and for lone surrogates.
 */
#include "foundation/json/json_writer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <limits>

#include "foundation/json/json_document.h"
#include "foundation/text/conversions.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

struct LayoutCase {
    const char* name;
    std::wstring text;
    std::wstring compact;
    std::wstring pretty;
};

class JsonWriterLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(JsonWriterLayout, CompactAndPretty) {
    JsonDocument doc;
    ASSERT_TRUE(doc.loadW(GetParam().text));
    EXPECT_EQ(serializeJsonW(doc.node()), GetParam().compact);
    EXPECT_EQ(serializeJsonW(doc.node(), true), GetParam().pretty);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonWriterLayout, testing::Values(
    LayoutCase{"MembersAndArray", L"{\"a\":1,\"b\":[1,2]}", L"{\"a\":1,\"b\":[1,2]}",
               L"{\r\n\t\"a\":1,\r\n\t\"b\":[1,2]\r\n}"},
    LayoutCase{"NestedObject", L"{\"a\":{\"b\":1}}", L"{\"a\":{\"b\":1}}",
               L"{\r\n\t\"a\":{\r\n\t\t\"b\":1\r\n\t}\r\n}"},
    LayoutCase{"ObjectInArray", L"[{\"a\":1}]", L"[{\"a\":1}]", L"[{\r\n\t\t\"a\":1\r\n\t}]"},
    LayoutCase{"EmptyObject", L"{}", L"{}", L"{\r\n}"},
    LayoutCase{"EmptyNestedObject", L"{\"a\":{}}", L"{\"a\":{}}", L"{\r\n\t\"a\":{\r\n\t}\r\n}"},
    LayoutCase{"EmptyArray", L"[]", L"[]", L"[]"},
    LayoutCase{"NumberTexts", L"[1.50,1e5,-0.0,1E+05]", L"[1.50,1e5,-0.0,1E+05]", L"[1.50,1e5,-0.0,1E+05]"},
    LayoutCase{"LenientNumberTexts", L"[1 000.0,+5,.5,007,1.,- 3]", L"[1,5,0.5,7,1,0]", L"[1,5,0.5,7,1,0]"},
    LayoutCase{"Scalars", L"[null,true,false,\"\",'x']", L"[null,true,false,\"\",\"x\"]",
               L"[null,true,false,\"\",\"x\"]"}),
    testing_support::CaseName());

struct EscapeCase {
    const char* name;
    std::wstring value;     // the string, also used as the key
    std::wstring asValue;   // written as a value, escaped
    std::wstring asKey;     // written as a key, escaped
};

class JsonWriterEscapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonWriterEscapes, OfValuesAndKeys) {
    JsonDocument doc;
    doc.load();
    ASSERT_TRUE(putJsonMember(doc.node(), std::wstring_view(GetParam().value), newJsonStringW(doc.node(), L"")));
    JsonValue* value = newJsonStringW(doc.node(), GetParam().value);
    // The same text serves as both key and value so the two escapes can differ: only keys escape
    // the slash.
    EXPECT_EQ(serializeJsonW(value), L"\"" + GetParam().asValue + L"\"");
    EXPECT_EQ(serializeJsonW(doc.node()), L"{\"" + GetParam().asKey + L"\":\"\"}");
    // value was never attached to the document, so it is freed here.
    freeJsonValue(value);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonWriterEscapes, testing::Values(
    EscapeCase{"Plain", L"abc", L"abc", L"abc"},
    EscapeCase{"Slash", L"a/b", L"a/b", L"a\\/b"},
    EscapeCase{"Quote", L"a\"b", L"a\\\"b", L"a\\\"b"},
    EscapeCase{"Backslash", L"a\\b", L"a\\\\b", L"a\\\\b"},
    EscapeCase{"Controls", L"\b\t\n\f\r", L"\\b\\t\\n\\f\\r", L"\\b\\t\\n\\f\\r"},
    EscapeCase{"OtherControls", L"a\x01\x1F", L"a\\u0001\\u001f", L"a\\u0001\\u001f"},
    EscapeCase{"AboveAscii", L"\u4E2D\u00E9\x7F", L"\u4E2D\u00E9\x7F", L"\u4E2D\u00E9\x7F"}),
    testing_support::CaseName());

// The parser reads "\n" as CR LF (a lone LF only after a CR or at the start of a key),
// so a text written, read and written again must give the same bytes whatever its line
// ends: a CR LF pair is written "\n", a lone CR "\r", a lone LF "\n".
struct LineEndCase {
    const char* name;
    std::wstring text;     // the string, also used as the key
    std::wstring written;  // its escaped form
};

class JsonWriterLineEnds : public testing::TestWithParam<LineEndCase> {};

TEST_P(JsonWriterLineEnds, WriteParseAndWriteAgainGiveTheSameBytes) {
    JsonDocument doc;
    doc.load();
    const std::wstring& text = GetParam().text;
    ASSERT_TRUE(putJsonMember(doc.node(), std::wstring_view(text), newJsonStringW(doc.node(), text)));
    ASSERT_TRUE(putJsonMember(doc.node(), std::wstring_view(L"list"), newJsonArray(doc.node())));
    ASSERT_TRUE(appendJsonElement(jsonMemberOf(doc.node(), L"list"), newJsonStringW(doc.node(), text)));
    const std::wstring& w = GetParam().written;
    const std::wstring first = serializeJsonW(doc.node());
    ASSERT_EQ(first, L"{\"" + w + L"\":\"" + w + L"\",\"list\":[\"" + w + L"\"]}");
    std::wstring previous = first;
    // Three more rounds of parsing and writing show the first output is a fixed point in both the
    // UTF-16 and the 8-bit forms.
    for (int round = 1; round <= 3; ++round) {
        JsonDocument again;
        ASSERT_TRUE(again.loadW(previous));
        const std::wstring next = serializeJsonW(again.node());
        EXPECT_EQ(next, first) << "round " << round;
        EXPECT_EQ(again.toJson(), doc.toJson()) << "the 8-bit text too, round " << round;
        previous = next;
    }
}

// A CR directly before CR LF stays its own \r, and an LF directly before a CR is written \n then
// \r.
INSTANTIATE_TEST_SUITE_P(Cases, JsonWriterLineEnds, testing::Values(
    LineEndCase{"Lf", L"a\nb", L"a\\nb"},
    LineEndCase{"Cr", L"a\rb", L"a\\rb"},
    LineEndCase{"CrLf", L"a\r\nb", L"a\\nb"},
    LineEndCase{"Mixed", L"a\r\nb\nc\rd\r\n", L"a\\nb\\nc\\rd\\n"},
    LineEndCase{"CrBeforeCrLf", L"a\r\r\nb", L"a\\r\\r\\nb"},
    LineEndCase{"CrCrLfLf", L"\r\r\n\n", L"\\r\\r\\n\\n"},
    LineEndCase{"LfCr", L"a\n\rb", L"a\\n\\rb"},
    LineEndCase{"LeadingLfs", L"\n\nx", L"\\n\\nx"},
    LineEndCase{"LeadingCrLf", L"\r\nx", L"\\nx"},
    LineEndCase{"TrailingCr", L"x\r", L"x\\r"}),
    testing_support::CaseName());

TEST(JsonWriterRaw, WritesStringsAsTheyAreWithoutEscape) {
    JsonDocument doc;
    ASSERT_TRUE(doc.loadW(L"{\"a/\\\"\":\"x\\\"y\"}"));
    // With escaping off, the quote inside each string and the slash in the key are written bare.
    EXPECT_EQ(serializeJsonW(doc.node(), false, false), L"{\"a/\"\":\"x\"y\"}");
}

TEST(JsonWriterNumbers, NeverWriteWhatIsNotJson) {
    JsonDocument doc;
    doc.load();
    JsonValue* root = doc.node();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    putJsonMember(root, std::wstring_view(L"nan"), newJsonDouble(root, nan));
    putJsonMember(root, std::wstring_view(L"inf"), newJsonDouble(root, -inf));
    putJsonMember(root, std::wstring_view(L"text"), newJsonDouble(root, 2.5, L"\x01"));
    putJsonMember(root, std::wstring_view(L"sign"), newJsonInt64(root, 0, L"-"));
    putJsonMember(root, std::wstring_view(L"big"), newJsonDouble(root, inf, L"1e999"));
    // NaN and infinity become null; a kept text that is not a JSON number, a control character or
    // a lone sign, is replaced by the value's own form, while a valid text such as 1e999 is kept
    // even though the value is infinite.
    EXPECT_EQ(serializeJsonW(root), L"{\"nan\":null,\"inf\":null,\"text\":2.5,\"sign\":0,\"big\":1e999}");
}

// A number keeps the text it was read from, and the writer writes that text only when
// it is a JSON number; the parser also takes signs, dots and blanks that JSON does not.
struct NumberTextCase {
    const char* name;
    JsonType type;
    double number;         // the value of a Double, or of an Integer truncated
    std::wstring text;     // the number's kept text
    std::wstring written;
};

class JsonWriterNumberTexts : public testing::TestWithParam<NumberTextCase> {};

TEST_P(JsonWriterNumberTexts, AreWrittenWhenTheyAreJsonNumbers) {
    JsonDocument doc;
    doc.load();
    const auto& c = GetParam();
    JsonValue* number = c.type == JsonType::Double ? newJsonDouble(doc.node(), c.number, c.text)
                                                   : newJsonInt64(doc.node(), static_cast<std::int64_t>(c.number), c.text);
    ASSERT_NE(number, nullptr);
    // The text is stored exactly as given, so any rewriting happens only in the writer.
    ASSERT_STREQ(number->numberText, c.text.c_str());
    EXPECT_EQ(serializeJsonW(number), c.written);
    freeJsonValue(number);
}

constexpr auto kDouble = JsonType::Double;
constexpr auto kInteger = JsonType::Integer;

// Valid texts are kept even beyond 64 bits; invalid ones fall back to the stored value, so 1e with
// value 100 is written 100.
INSTANTIATE_TEST_SUITE_P(Cases, JsonWriterNumberTexts, testing::Values(
    NumberTextCase{"Zero", kInteger, 0, L"0", L"0"},
    NumberTextCase{"NegativeZero", kDouble, -0.0, L"-0.0", L"-0.0"},
    NumberTextCase{"TrailingZero", kDouble, 1.5, L"1.50", L"1.50"},
    NumberTextCase{"Exponent", kDouble, 1e5, L"1e5", L"1e5"},
    NumberTextCase{"SignedExponent", kDouble, 1.5e-7, L"15E-8", L"15E-8"},
    NumberTextCase{"BeyondSixtyFourBits", kInteger, 0, L"12345678901234567890", L"12345678901234567890"},
    NumberTextCase{"InnerBlank", kDouble, 1, L"1 000.", L"1"},
    NumberTextCase{"LeadingBlank", kDouble, 2.5, L" 2.5", L"2.5"},
    NumberTextCase{"TrailingBlank", kDouble, 2.5, L"2.5\t", L"2.5"},
    NumberTextCase{"PlusSign", kInteger, 5, L"+5", L"5"},
    NumberTextCase{"LeadingDot", kDouble, 0.5, L".5", L"0.5"},
    NumberTextCase{"TrailingDot", kDouble, 1, L"1.", L"1"},
    NumberTextCase{"LeadingZeros", kInteger, 7, L"007", L"7"},
    NumberTextCase{"ZeroBeforeDigits", kDouble, 1.5, L"01.5", L"1.5"},
    NumberTextCase{"SignAfterDigits", kInteger, 1, L"1-", L"1"},
    NumberTextCase{"SignOnly", kInteger, 0, L"-", L"0"},
    NumberTextCase{"EmptyExponent", kDouble, 100, L"1e", L"100"},
    NumberTextCase{"ExponentBeforeDot", kDouble, 3, L"3e.5", L"3"},
    NumberTextCase{"SignBeforeExponent", kDouble, 3, L"3-e5", L"3"},
    NumberTextCase{"TwoSignsInExponent", kDouble, 3, L"3e+-5", L"3"}),
    testing_support::CaseName());

TEST(JsonWriterBools, FollowTheValueNotTheText) {
    JsonDocument doc;
    doc.load();
    JsonValue* flag = newJsonBool(doc.node(), false);
    // The flag is set directly while the number text stays as created, so the output must follow
    // the flag.
    flag->value.flag = 1;
    EXPECT_EQ(serializeJsonW(flag), L"true");
    flag->value.flag = 0;
    EXPECT_EQ(serializeJsonW(flag), L"false");
    freeJsonValue(flag);
}

TEST(JsonWriterText, EightBitOutputUsesCodePage936) {
    JsonDocument doc;
    ASSERT_TRUE(doc.loadW(L"[\"\u4E2D\u6587\",\"\u0E01\"]"));
    // A character the code page has no form for becomes a question mark, and a null value gives
    // empty output in both widths.
    EXPECT_EQ(serializeJson(doc.node()), "[\"\xD6\xD0\xCE\xC4\",\"?\"]");
    EXPECT_EQ(serializeJson(nullptr), "");
    EXPECT_EQ(serializeJsonW(nullptr), L"");
}

TEST(JsonWriterText, ChineseTextRoundTrips) {
    const std::string text = "{\"\xC3\xFB\xB3\xC6\":\"\xCE\xA2\xD0\xC5\",\"path\":\"C:\\\\\xCE\xC4\\\\a.exe\",\"n\":[1,2.50]}";
    JsonDocument doc;
    ASSERT_TRUE(doc.load(text));
    // The 8-bit text must be written back byte for byte, and again after a trip through the UTF-16
    // output and a second parse.
    EXPECT_EQ(doc.toJson(), text);
    JsonDocument again;
    ASSERT_TRUE(again.loadW(doc.toJsonW(L"", true)));
    EXPECT_EQ(again.toJson(), text);
}

// The 8-bit text must be exactly what the system makes of the UTF-16 text, whatever
// the characters: ASCII, Chinese, characters that code page 936 lacks, lone surrogates.
struct CodePageCase {
    const char* name;
    std::wstring text;
};

class JsonWriterCodePage : public testing::TestWithParam<CodePageCase> {};

std::string systemConversion(const std::wstring& wide) {
    // Allows two bytes per UTF-16 unit; the count returned by WideCharToMultiByte trims the
    // string, and a failed conversion leaves it empty.
    std::string bytes(2 * wide.size(), '\0');
    bytes.resize(static_cast<std::size_t>(::WideCharToMultiByte(kGbkCodePage, 0, wide.data(),
                                                                static_cast<int>(wide.size()), bytes.data(),
                                                                static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

// Every unit from U+0001 up that is not a surrogate, each character of the code page
// and each one it lacks.
std::wstring everyUnitOutsideTheSurrogates() {
    std::wstring text;
    for (std::uint32_t unit = 1; unit <= 0xFFFF; ++unit)
        if (unit < 0xD800 || unit > 0xDFFF) text += static_cast<wchar_t>(unit);
    return text;
}

TEST_P(JsonWriterCodePage, MatchesTheSystemConversion) {
    JsonDocument doc;
    doc.load();
    JsonValue* root = doc.node();
    ASSERT_TRUE(putJsonMember(root, std::wstring_view(GetParam().text), newJsonStringW(root, GetParam().text)));
    JsonValue* list = newJsonArray(root);
    // The element adds a backslash, a slash and a quote so that both escape settings change the
    // bytes compared.
    ASSERT_TRUE(appendJsonElement(list, newJsonStringW(root, GetParam().text + L"\\/\"")));
    ASSERT_TRUE(putJsonMember(root, std::wstring_view(L"list"), list));
    // Every pairing of pretty layout and escaping must match the system conversion.
    for (bool pretty : {false, true}) {
        for (bool escape : {false, true}) {
            const std::wstring wide = serializeJsonW(root, pretty, escape);
            EXPECT_EQ(serializeJson(root, pretty, escape), systemConversion(wide)) << pretty << escape;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonWriterCodePage, testing::Values(
    CodePageCase{"Ascii", L"abc 123"},
    CodePageCase{"Chinese", L"\u5FAE\u4FE1\u529E\u516C"},
    CodePageCase{"Mixed", L"C:\\\u6587\u6863\\a\u00E9b\u3000.exe"},
    CodePageCase{"Lacking", L"\u0E01x\u20AC\uFFFF"},
    CodePageCase{"Emoji", L"a\U0001F600\U0001F680b"},
    CodePageCase{"LoneHigh", L"a\xD83D" L"b\xD83D"},
    CodePageCase{"LoneLow", L"\xDE00" L"a\u4E2D\xDE00\xD83D"},
    CodePageCase{"Controls", L"\x01\x7F\u4E2D\t"},
    CodePageCase{"HighBeforeChinese", L"\xD83D\u4E2D\xDE00\xD83D\xDE00\u6587\xDE00"},
    CodePageCase{"EveryOtherUnit", everyUnitOutsideTheSurrogates()}),
    testing_support::CaseName());

template <typename Unit>
class JsonTextBufferGrowth : public testing::Test {};
using BufferUnits = testing::Types<wchar_t, char>;
TYPED_TEST_SUITE(JsonTextBufferGrowth, BufferUnits);

TYPED_TEST(JsonTextBufferGrowth, KeepsEveryPieceAcrossGrowth) {
    // A capacity of 1 forces many grows over 500 rounds.
    JsonTextBuffer<TypeParam> buffer(jsonHeap(), 1);
    ASSERT_TRUE(buffer.valid());
    std::wstring expected;
    for (int i = 0; i < 500; ++i) {
        buffer.append(L"ab\u4E2D");
        buffer.appendChar(L'c');
        // The quote is escaped in every round, the slash only in rounds where the third argument
        // is true.
        buffer.appendQuoted(L"\"/\u6587", true, i % 2 == 0);
        expected += i % 2 == 0 ? L"ab\u4E2Dc\"\\\"\\/\u6587\"" : L"ab\u4E2Dc\"\\\"/\u6587\"";
    }
    if constexpr (sizeof(TypeParam) == 1) {
        // The char buffer holds the code page form, so it is compared with the system conversion
        // of the UTF-16 text.
        EXPECT_EQ(buffer.text(), systemConversion(expected));
    } else {
        EXPECT_EQ(buffer.text(), expected);
    }
    EXPECT_EQ(buffer.length(), buffer.text().size());
    // Without a heap the buffer is invalid and each append is ignored.
    JsonTextBuffer<TypeParam> none(nullptr, 8);
    EXPECT_FALSE(none.valid());
    none.append(L"x");
    none.appendQuoted(L"y", true, false);
    EXPECT_TRUE(none.text().empty());
}

}  // namespace
}  // namespace zorv
