#include "foundation/json/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/json/json_document.h"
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
    LayoutCase{"NumberTexts", L"[1.50,+5,1e5,-0.0]", L"[1.50,+5,1e5,-0.0]", L"[1.50,+5,1e5,-0.0]"},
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
    EXPECT_EQ(serializeJsonW(value), L"\"" + GetParam().asValue + L"\"");
    EXPECT_EQ(serializeJsonW(doc.node()), L"{\"" + GetParam().asKey + L"\":\"\"}");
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

TEST(JsonWriterRaw, WritesStringsAsTheyAreWithoutEscape) {
    JsonDocument doc;
    ASSERT_TRUE(doc.loadW(L"{\"a/\\\"\":\"x\\\"y\"}"));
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
    EXPECT_EQ(serializeJsonW(root), L"{\"nan\":null,\"inf\":null,\"text\":2.5,\"sign\":0,\"big\":1e999}");
}

TEST(JsonWriterBools, FollowTheValueNotTheText) {
    JsonDocument doc;
    doc.load();
    JsonValue* flag = newJsonBool(doc.node(), false);
    flag->value.flag = 1;
    EXPECT_EQ(serializeJsonW(flag), L"true");
    flag->value.flag = 0;
    EXPECT_EQ(serializeJsonW(flag), L"false");
    freeJsonValue(flag);
}

TEST(JsonWriterText, EightBitOutputUsesCodePage936) {
    JsonDocument doc;
    ASSERT_TRUE(doc.loadW(L"[\"\u4E2D\u6587\",\"\u0E01\"]"));
    EXPECT_EQ(serializeJson(doc.node()), "[\"\xD6\xD0\xCE\xC4\",\"?\"]");
    EXPECT_EQ(serializeJson(nullptr), "");
    EXPECT_EQ(serializeJsonW(nullptr), L"");
}

TEST(JsonWriterText, ChineseTextRoundTrips) {
    const std::string text = "{\"\xC3\xFB\xB3\xC6\":\"\xCE\xA2\xD0\xC5\",\"path\":\"C:\\\\\xCE\xC4\\\\a.exe\",\"n\":[1,2.50]}";
    JsonDocument doc;
    ASSERT_TRUE(doc.load(text));
    EXPECT_EQ(doc.toJson(), text);
    JsonDocument again;
    ASSERT_TRUE(again.loadW(doc.toJsonW(L"", true)));
    EXPECT_EQ(again.toJson(), text);
}

TEST(JsonTextBufferGrowth, KeepsEveryPieceAcrossGrowth) {
    JsonTextBuffer buffer(jsonHeap(), 1);
    ASSERT_TRUE(buffer.valid());
    std::wstring expected;
    for (int i = 0; i < 500; ++i) {
        buffer.append(L"ab");
        buffer.appendChar(L'c');
        buffer.appendQuoted(L"\"/", true, i % 2 == 0);
        expected += i % 2 == 0 ? L"abc\"\\\"\\/\"" : L"abc\"\\\"/\"";
    }
    EXPECT_EQ(buffer.toWide(), expected);
    EXPECT_EQ(buffer.length(), expected.size());
    JsonTextBuffer none(nullptr, 8);
    EXPECT_FALSE(none.valid());
    none.append(L"x");
    EXPECT_TRUE(none.toWide().empty());
    EXPECT_EQ(none.toText(), "");
}

}  // namespace
}  // namespace zorv
