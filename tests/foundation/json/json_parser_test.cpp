/*
 * Table and fuzz tests for the parser behind JsonDocument's load, loadW and parse. Each ParseCase
 * names the input text, the options, the expected status and stop position, and the root written
 * back compactly, and one parameterised test checks all four. The tables record lenient reading:
 * single quotes, unquoted keys, empty elements and trailing commas are accepted, a repeated key
 * replaces the earlier value in place, and a second top-level object adds to the first. The other
 * tests cover eight-bit against UTF-16 input, newline escapes, number tokens kept as text, very
 * deep nesting, long scalars, parse against load, and fuzz runs that only check the results stay
 * consistent.
 */
#include "foundation/json/json_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "foundation/json/json_document.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

struct ParseCase {
    const char* name;
    std::wstring text;
    std::int32_t options;
    JsonParseStatus status;
    // stop is the expected result.stopPosition, an index into the text in UTF-16 units.
    std::int32_t stop;
    std::wstring written;  // the root afterwards, compact and escaped
};

class JsonParserCases : public testing::TestWithParam<ParseCase> {};

TEST_P(JsonParserCases, GiveTheirStatusStopAndTree) {
    const auto& c = GetParam();
    JsonDocument doc;
    JsonParseResult result;
    // load returns true exactly when the status is Ok.
    EXPECT_EQ(doc.loadW(c.text, c.options, &result), c.status == JsonParseStatus::Ok);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.stopPosition, c.stop);
    // After a failure the root is written as null. The one exception is NothingToParse: the fresh
    // document stays {}.
    EXPECT_EQ(doc.toJsonW(), c.written);
}

constexpr auto kOk = JsonParseStatus::Ok;
constexpr auto kNothing = JsonParseStatus::NothingToParse;
constexpr auto kStructure = JsonParseStatus::BadStructure;
constexpr auto kUnclosed = JsonParseStatus::Unclosed;
constexpr auto kToken = JsonParseStatus::BadToken;
constexpr auto kQuote = JsonParseStatus::UnclosedQuote;

// Stop positions count units from 0. In {"a":1, :0} the stray colon is at index 8. An unclosed
// text stops one past its end: 7 for the six units of {"a":1, and 3 for [[. Many token errors
// report 0. An empty element is dropped in an array but refused inside an object, unless it is the
// trailing one.
INSTANTIATE_TEST_SUITE_P(Structure, JsonParserCases, testing::Values(
    ParseCase{"NoUnitsAtAll", L"", 1, kNothing, 0, L"{}"},
    ParseCase{"OnlyBlanks", L" \t\r\n ", 1, kOk, 0, L"null"},
    ParseCase{"Plain", L"{\"a\":1,\"b\":[true,false,null,\"s\"]}", 1, kOk, 0,
              L"{\"a\":1,\"b\":[true,false,null,\"s\"]}"},
    ParseCase{"RepeatedKeyKeepsThePlace", L"{\"a\":1,\"b\":0,\"a\":2}", 1, kOk, 0, L"{\"a\":2,\"b\":0}"},
    ParseCase{"RepeatedKeyWithContainer", L"{\"a\":1,\"a\":{\"b\":2}}", 1, kOk, 0, L"{\"a\":{\"b\":2}}"},
    ParseCase{"EmptyElements", L"[1,,2,]", 1, kOk, 0, L"[1,2]"},
    ParseCase{"TrailingComma", L"{\"a\":1,}", 1, kOk, 0, L"{\"a\":1}"},
    ParseCase{"LeadingComma", L"{,\"a\":1}", 1, kToken, 0, L"null"},
    ParseCase{"EmptyMember", L"{\"a\":1,,\"b\":2}", 1, kToken, 0, L"null"},
    ParseCase{"SingleQuotes", L"{'a':'b'}", 1, kOk, 0, L"{\"a\":\"b\"}"},
    ParseCase{"UnquotedKey", L"{a:\"b\"}", 1, kOk, 0, L"{\"a\":\"b\"}"},
    ParseCase{"MixedQuotes", L"{\"it's\":'say \"hi\"'}", 1, kOk, 0, L"{\"it's\":\"say \\\"hi\\\"\"}"},
    ParseCase{"EmptyKey", L"{\"\":0}", 1, kOk, 0, L"{\"\":0}"},
    ParseCase{"EmptyKeyInSingleQuotes", L"{'' : 0}", 1, kOk, 0, L"{\"\":0}"},
    ParseCase{"EmptyKeyAmongOthers", L"{\"a\":1,\"\":2,\"\":3}", 1, kOk, 0, L"{\"a\":1,\"\":3}"},
    ParseCase{"EmptyKeyOfContainers", L"{\"\":{\"\":[]}}", 1, kOk, 0, L"{\"\":{\"\":[]}}"},
    ParseCase{"EmptyKeyLast", L"{\"\":\"\"}", 1, kOk, 0, L"{\"\":\"\"}"},
    ParseCase{"MissingKey", L"{:0}", 1, kStructure, 1, L"null"},
    ParseCase{"MissingKeyAfterMember", L"{\"a\":1, :0}", 1, kStructure, 8, L"null"},
    ParseCase{"EmptyKeyWithoutValue", L"{\"\"}", 1, kToken, 0, L"null"},
    ParseCase{"EmptyKeyWithColonWithoutValue", L"{\"\": }", 1, kToken, 5, L"null"},
    ParseCase{"QuoteAfterEmptyKey", L"{\"\"\"a\":1}", 1, kStructure, 4, L"null"},
    ParseCase{"TextAfterEmptyKey", L"{\"\"b:1}", 1, kStructure, 3, L"null"},
    ParseCase{"KeyWithoutValue", L"{\"a\"}", 1, kToken, 0, L"null"},
    ParseCase{"KeyWithColonWithoutValue", L"{\"a\": }", 1, kToken, 6, L"null"},
    ParseCase{"QuoteAfterUnquotedKey", L"{ab\"c\":1}", 1, kStructure, 4, L"null"},
    ParseCase{"TextAfterQuotedKey", L"{\"a\"b:1}", 1, kStructure, 4, L"null"},
    ParseCase{"ContainerAsKey", L"{{}}", 1, kStructure, 1, L"null"},
    ParseCase{"MissingCommaAfterNested", L"[[1] 2]", 1, kOk, 0, L"[[1],2]"},
    ParseCase{"ContainerAfterNested", L"[[1] [2]]", 1, kStructure, 5, L"null"},
    ParseCase{"MemberAfterNestedObject", L"{\"a\":{} \"b\":1}", 1, kOk, 0, L"{\"a\":{},\"b\":1}"},
    ParseCase{"ContainerAfterToken", L"[1[2]]", 1, kToken, 1, L"null"},
    ParseCase{"TwoTopObjectsFillOne", L"{\"a\":1}{\"b\":2}", 1, kOk, 0, L"{\"a\":1,\"b\":2}"},
    ParseCase{"TopArrayReplacesObject", L"{\"a\":1}[2]", 1, kOk, 0, L"[2]"},
    ParseCase{"TextAfterContainer", L"{\"a\":1} x", 1, kToken, 0, L"null"},
    ParseCase{"ByteOrderMark", L"\uFEFF{\"a\":1}", 1, kToken, 0, L"null"},
    ParseCase{"CallAroundSkipped", L"cb({\"a\":1});", 3, kOk, 0, L"{\"a\":1}"},
    ParseCase{"CallAroundRefused", L"cb({\"a\":1});", 1, kToken, 0, L"null"},
    ParseCase{"Unclosed", L"{\"a\":1", 1, kUnclosed, 7, L"null"},
    ParseCase{"UnclosedNested", L"[[", 1, kUnclosed, 3, L"null"},
    ParseCase{"QuoteOpenInValue", L"{\"a\":\"x", 1, kQuote, 2, L"null"},
    ParseCase{"QuoteOpenInKey", L"{\"", 1, kQuote, 0, L"null"},
    ParseCase{"QuoteOpenInArray", L"[1, \"x", 1, kQuote, 4, L"null"},
    ParseCase{"CommentsAreText", L"[1,//x\n2]", 1, kToken, 3, L"null"}),
    testing_support::CaseName());

INSTANTIATE_TEST_SUITE_P(Tokens, JsonParserCases, testing::Values(
    ParseCase{"TopInteger", L"123", 1, kOk, 0, L"123"},
    ParseCase{"TopDoubleKeepsText", L"1.50", 1, kOk, 0, L"1.50"},
    ParseCase{"TopTrue", L"true", 1, kOk, 0, L"true"},
    ParseCase{"TopString", L"\"s\"", 1, kOk, 0, L"\"s\""},
    ParseCase{"TopBlankBeforeLiteral", L" true", 1, kToken, 0, L"null"},
    ParseCase{"TopStringWithBrace", L"\"a{b\"", 1, kOk, 0, L"\"a{b\""},
    ParseCase{"TopStringWithBrackets", L"\"[1]\"", 1, kOk, 0, L"\"[1]\""},
    ParseCase{"CaseMatters", L"[NULL]", 1, kToken, 1, L"null"},
    ParseCase{"CaseMattersToo", L"[True]", 1, kToken, 1, L"null"},
    ParseCase{"Exponent", L"[1e5]", 1, kOk, 0, L"[1e5]"},
    ParseCase{"PlusSign", L"[+5]", 1, kOk, 0, L"[5]"},
    ParseCase{"LeadingDot", L"[.5]", 1, kOk, 0, L"[0.5]"},
    ParseCase{"LeadingZeros", L"[007]", 1, kOk, 0, L"[7]"},
    ParseCase{"TwoDots", L"[1.2.3]", 1, kToken, 1, L"null"},
    ParseCase{"TwoExponents", L"[1e5e5]", 1, kToken, 1, L"null"},
    ParseCase{"Hexadecimal", L"[0x10]", 1, kToken, 1, L"null"},
    ParseCase{"BareWord", L"{\"a\":yes}", 1, kToken, 5, L"null"},
    ParseCase{"TextAfterTheClosingQuote", L"[\"a\"x]", 1, kToken, 1, L"null"},
    ParseCase{"OtherQuoteDoesNotClose", L"['a\"]", 1, kQuote, 1, L"null"},
    ParseCase{"UnicodeDecoded", L"[\"x\\u0041\"]", 1, kOk, 0, L"[\"xA\"]"},
    ParseCase{"UnicodeKept", L"[\"x\\u0041\"]", 0, kOk, 0, L"[\"x\\\\u0041\"]"},
    ParseCase{"UnicodeInKey", L"{\"\\u4e2d\":1}", 1, kOk, 0, L"{\"\u4E2D\":1}"},
    ParseCase{"NulEscapeDisappears", L"[\"a\\u0000b\"]", 1, kOk, 0, L"[\"ab\"]"},
    ParseCase{"LineFeedBecomesCrLf", L"[\"a\\nb\"]", 1, kOk, 0, L"[\"a\\nb\"]"},
    ParseCase{"CrLfStaysCrLf", L"[\"a\\r\\nb\"]", 1, kOk, 0, L"[\"a\\nb\"]"},
    ParseCase{"OtherEscapes", L"[\"\\b\\t\\f\\/\\\\\\\"\"]", 1, kOk, 0, L"[\"\\b\\t\\f/\\\\\\\"\"]"},
    ParseCase{"EscapedApostropheKeepsBackslash", L"[\"it\\'s\"]", 1, kOk, 0, L"[\"it\\\\'s\"]"},
    ParseCase{"EscapedQuoteInside", L"[\"a\\\"b\"]", 1, kOk, 0, L"[\"a\\\"b\"]"}),
    testing_support::CaseName());

// Texts that once made the scan or the decoding step past the end of the text.
INSTANTIATE_TEST_SUITE_P(Ends, JsonParserCases, testing::Values(
    ParseCase{"EscapeAtTheEnd", L"[\\u", 1, kToken, 1, L"null"},
    ParseCase{"ShortUnicodeAtTheEnd", L"[\"\\u1", 1, kQuote, 1, L"null"},
    ParseCase{"ShortUnicodeInTopString", L"\"\\u1\"", 1, kOk, 0, L"\"\\\\u1\""},
    ParseCase{"BackslashAtTheEnd", L"{\"a\":\"\\", 1, kQuote, 2, L"null"},
    ParseCase{"KeyEscapeAtTheEnd", L"{\\u", 1, kToken, 0, L"null"},
    ParseCase{"LoneBackslashTop", L"\\", 1, kToken, 0, L"null"}),
    testing_support::CaseName());

TEST(JsonParserText, EightBitTextIsNeverNothing) {
    JsonDocument doc;
    JsonParseResult result;
    // Empty eight-bit text parses as Ok with a null root. Empty wide text, by contrast, is
    // NothingToParse.
    EXPECT_TRUE(doc.load("", 1, &result));
    EXPECT_EQ(doc.typeAt(), JsonType::Null);
    // Eight-bit bytes are converted to wide units on reading and back to the same bytes on
    // writing, so the wide lookup finds the key.
    EXPECT_TRUE(doc.load("{\"\xD6\xD0\":\"\xCE\xC4\"}"));
    EXPECT_EQ(doc.asTextW(L"\u4E2D"), L"\u6587");
    EXPECT_EQ(doc.toJson(), "{\"\xD6\xD0\":\"\xCE\xC4\"}");
}

TEST(JsonParserText, AUtf16TextEndsAtItsFirstNulOrAtItsEnd) {
    const std::wstring buffer = L"[1]X";
    JsonDocument doc;
    // The view ends after three units, so the X beyond it is never read.
    EXPECT_TRUE(doc.loadW(std::wstring_view(buffer).substr(0, 3)));
    EXPECT_EQ(doc.toJsonW(), L"[1]");
    const wchar_t withNul[] = L"[2]\0garbage";
    // The view's length includes the garbage, but parsing stops at the embedded NUL.
    EXPECT_TRUE(doc.loadW(std::wstring_view(withNul, sizeof withNul / sizeof(wchar_t) - 1)));
    EXPECT_EQ(doc.toJsonW(), L"[2]");
}

// The writer writes a CR LF pair as "\n", so the units themselves show the reading.
TEST(JsonParserEscapes, LineFeedGivesCrLfUnlessACrOrNothingPrecedesIt) {
    JsonDocument doc;
    ASSERT_TRUE(doc.loadW(L"{\"\\nk\\n\":[\"a\\nb\",\"a\\r\\nb\",\"\\n\",\"a\\n\\nb\",\"\\r\\r\\n\"]}"));
    // A key has no quote before its first unit, so a leading \n stays a lone LF and only the
    // trailing one becomes CR LF. An escaped \r directly before \n blocks the added CR.
    EXPECT_EQ(doc.keyNameW(L"[0]"), L"\nk\r\n") << "a key is read without its quotes";
    EXPECT_EQ(doc.asTextW(L"[0][0]"), L"a\r\nb");
    EXPECT_EQ(doc.asTextW(L"[0][1]"), L"a\r\nb");
    EXPECT_EQ(doc.asTextW(L"[0][2]"), L"\r\n") << "a string is read with its opening quote";
    EXPECT_EQ(doc.asTextW(L"[0][3]"), L"a\r\n\r\nb");
    EXPECT_EQ(doc.asTextW(L"[0][4]"), L"\r\r\n");
}

TEST(JsonParserNumbers, KeepTheirTokenAsText) {
    JsonDocument doc;
    // Each number keeps its token as text next to its value. 12345678901234567890 clamps to
    // INT64_MAX, 1e999 becomes infinity, and 1 000.0 is read as 1 up to the blank.
    ASSERT_TRUE(doc.loadW(L"[1.50,+5,1e5,-0,12345678901234567890,1e999,.5,007,1 000.0]"));
    EXPECT_EQ(doc.typeAt("[0]"), JsonType::Double);
    EXPECT_DOUBLE_EQ(doc.asDouble("[0]"), 1.5);
    EXPECT_EQ(doc.numberText("[0]"), "1.50");
    EXPECT_EQ(doc.typeAt("[1]"), JsonType::Integer);
    EXPECT_EQ(doc.asInt64("[1]"), 5);
    EXPECT_EQ(doc.numberText("[1]"), "+5");
    EXPECT_EQ(doc.typeAt("[2]"), JsonType::Double);
    EXPECT_DOUBLE_EQ(doc.asDouble("[2]"), 1e5);
    EXPECT_EQ(doc.asInt64("[4]"), INT64_MAX) << "beyond 64 bits: the nearest end";
    EXPECT_EQ(doc.numberText("[4]"), "12345678901234567890");
    EXPECT_TRUE(std::isinf(doc.asDouble("[5]")));
    EXPECT_DOUBLE_EQ(doc.asDouble("[6]"), 0.5);
    EXPECT_EQ(doc.numberText("[6]"), ".5");
    EXPECT_EQ(doc.asInt64("[7]"), 7);
    EXPECT_EQ(doc.numberText("[7]"), "007");
    EXPECT_EQ(doc.typeAt("[8]"), JsonType::Double);
    EXPECT_DOUBLE_EQ(doc.asDouble("[8]"), 1.0) << "read up to the blank";
    EXPECT_EQ(doc.numberText("[8]"), "1 000.") << "the units counted from the token's start";
}

TEST(JsonParserDepth, NestsBeyondTheFirstStack) {
    // A 3000-deep array must round-trip exactly. The 200000-deep array and the 100000-deep object
    // chain only have to load, and since the chain is already compact its written length equals
    // its input's.
    std::wstring text(3000, L'[');
    text.append(3000, L']');
    JsonDocument doc;
    ASSERT_TRUE(doc.loadW(text));
    EXPECT_EQ(doc.toJsonW(), text);
    std::wstring deeper(200000, L'[');
    deeper.append(200000, L']');
    ASSERT_TRUE(doc.loadW(deeper));
    std::wstring objects;
    for (int i = 0; i < 100000; ++i) objects += L"{\"k\":";
    objects += L"1";
    objects.append(100000, L'}');
    ASSERT_TRUE(doc.loadW(objects));
    EXPECT_EQ(doc.toJsonW().size(), objects.size());
}

// A long top-level value is read once, not again at each of its characters.
TEST(JsonParserTopLevel, ReadsALongScalarOnce) {
    std::wstring text = L"\"" + std::wstring(300000, L'x') + L"\"";
    JsonDocument doc;
    ASSERT_TRUE(doc.loadW(text));
    EXPECT_EQ(doc.asTextW().size(), 300000u);
    // A 300000-digit number is also read as a single Integer token.
    ASSERT_TRUE(doc.loadW(std::wstring(300000, L'7')));
    EXPECT_EQ(doc.typeAt(), JsonType::Integer);
}

TEST(JsonParserReuse, ParseKeepsTheRootAndLoadReplacesIt) {
    JsonDocument doc;
    // parse reuses the same root pointer and overwrites its contents. Empty text leaves the
    // contents untouched, a failed parse sets the root to Null, and load() resets it to {}.
    ASSERT_TRUE(doc.parse("{\"a\":1}"));
    JsonValue* root = doc.node();
    ASSERT_TRUE(doc.parse("[1]"));
    EXPECT_EQ(doc.node(), root);
    EXPECT_EQ(doc.toJson(), "[1]");
    JsonParseResult result;
    EXPECT_FALSE(doc.parseW(L"", 1, &result));
    EXPECT_EQ(result.status, JsonParseStatus::NothingToParse);
    EXPECT_EQ(doc.toJson(), "[1]") << "nothing to parse leaves the root as it was";
    EXPECT_FALSE(doc.parse("[", 1, &result));
    EXPECT_EQ(doc.typeAt(), JsonType::Null);
    ASSERT_TRUE(doc.load());
    EXPECT_EQ(doc.toJson(), "{}");
}

// Any input gives a status and a stop position inside the text (or just past it).
void expectSound(std::wstring_view text) {
    JsonDocument doc;
    JsonParseResult result;
    const bool ok = doc.loadW(text, 1, &result);
    // n is the text's length up to its first NUL. The stop may be n + 1, as unclosed texts show.
    const auto n = static_cast<std::int32_t>(std::min(text.find(L'\0'), text.size()));
    ASSERT_EQ(ok, result.ok());
    ASSERT_GE(result.stopPosition, 0);
    ASSERT_LE(result.stopPosition, n + 1);
    // Every failure except NothingToParse must leave the root Null.
    if (!ok && result.status != JsonParseStatus::NothingToParse) {
        ASSERT_EQ(doc.typeAt(), JsonType::Null);
    }
    (void)doc.toJsonW(L"", true);
}

TEST(JsonParserFuzz, TruncationsOfAValidDocument) {
    // One valid text mixes quoted and unquoted keys, escapes, lenient numbers and a missing comma.
    // Every prefix of it, including the empty one, must give a consistent result.
    const std::wstring full =
        L"{\"items\":[{'name':\"\u5FAE\\u4FE1\",path:\"C:\\\\P\\\"x\",\"n\":[1.5,-2,+3,.4,1e5]},[],{},"
        L"[[1] 2],\"\\n\\r\\t\\b\\f\\/\\'\"],\"e\":{\"a\":{}\"b\":null},\"t\":true,\"f\":false}";
    JsonDocument doc;
    ASSERT_TRUE(doc.loadW(full)) << "the whole document is valid";
    for (std::size_t length = 0; length <= full.size(); ++length) expectSound(std::wstring_view(full).substr(0, length));
}

TEST(JsonParserFuzz, RandomStructuralTextWithAFixedSeed) {
    const std::wstring alphabet = L"{}[]:,\"'\\u0a1e.+- \t\r\nnulltrfs\u4E2D";
    // A fixed seed makes the 3000 rounds draw the same texts on every run. Each text is 0 to 39
    // units long, built from structural units, escape letters, digits, literal letters and one CJK
    // unit.
    std::mt19937 random(20240601);
    for (int round = 0; round < 3000; ++round) {
        std::wstring text(random() % 40, L' ');
        for (wchar_t& unit : text) unit = alphabet[random() % alphabet.size()];
        expectSound(text);
    }
}

TEST(JsonParserFuzz, RandomBytesAsEightBitAndAsUtf16) {
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        // Random bytes are loaded once as eight-bit text with option 3, and only the stop position
        // is checked. The same bytes are then read as UTF-16 units, with any odd last byte
        // dropped, and may hold NULs that end the text early.
        std::string bytes(random() % 64, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        JsonDocument doc;
        JsonParseResult result;
        doc.load(bytes, 3, &result);
        ASSERT_GE(result.stopPosition, 0);
        std::wstring units(bytes.size() / 2, L'\0');
        std::memcpy(units.data(), bytes.data(), units.size() * 2);
        expectSound(units);
    }
}

}  // namespace
}  // namespace zorv
