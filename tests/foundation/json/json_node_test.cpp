/*
 * Tests the read-only side of JsonDocument and JsonNode. The text, bool, int, int64 and double
 * getters convert each kind of value by a fixed table, and structure queries return types, counts,
 * children, keys and parents. The fixture loads one document holding one value of each kind, plus
 * strings the number getters have to parse. Later tests cover an empty handle, parseAt, and dots
 * escaped inside path keys.
 */
#include "foundation/json/json_node.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/json/json_path.h"

#include "foundation/json/json_document.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

// One value of each kind, and a few that the getters convert.
class JsonGetters : public testing::Test {
protected:
    void SetUp() override {
        // i is 2^32 + 5, so its low 32 bits are 5. fw holds a full-width sign, digits, point and
        // letter. huge and nhuge lie far outside the 64-bit integer range.
        ASSERT_TRUE(doc.loadW(LR"({"s":"12abc","one":"1","blank":" 42","fw":"＋１２．５ｘ","real":-1.5e2,
            "d":2.9,"nd":-2.9,"i":4294967301,"t":true,"f":false,"n":null,"a":[1,2,3],"o":{"x":1,"y":2},
            "huge":1e300,"nhuge":-1e300,"cn":"中文","e":""})"));
        JsonValue* root = doc.node();
        // JSON text cannot spell NaN, so it is added after loading through the lower-level
        // putJsonMember.
        putJsonMember(root, std::wstring_view(L"nan"), newJsonDouble(root, std::numeric_limits<double>::quiet_NaN()));
    }
    JsonDocument doc;
};

TEST_F(JsonGetters, TextOfEachKind) {
    // asText gives a string's text, a number's text or true/false. Null, containers and missing
    // paths all give "".
    EXPECT_EQ(doc.asText("s"), "12abc");
    EXPECT_EQ(doc.asText("d"), "2.9");
    EXPECT_EQ(doc.asText("t"), "true");
    EXPECT_EQ(doc.asText("f"), "false");
    EXPECT_EQ(doc.asText("n"), "");
    EXPECT_EQ(doc.asText("a"), "");
    EXPECT_EQ(doc.asText("o"), "");
    EXPECT_EQ(doc.asText("missing"), "");
    EXPECT_EQ(doc.asText("cn"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(doc.asTextW(L"cn"), L"\u4E2D\u6587");
    // numberText is empty for a string but gives "true" for a bool. For a number it keeps the
    // token's own spelling, such as -1.5e2.
    EXPECT_EQ(doc.numberText("s"), "");
    EXPECT_EQ(doc.numberText("t"), "true");
    EXPECT_EQ(doc.numberTextW(L"real"), L"-1.5e2");
}

TEST_F(JsonGetters, BoolsFollowTheConversionTable) {
    // A string never converts to true, not even "1". Any nonzero number does, and for i only its
    // low 32 bits count.
    EXPECT_FALSE(doc.asBool("one")) << "strings are false";
    EXPECT_TRUE(doc.asBool("d"));
    EXPECT_TRUE(doc.asBool("t"));
    EXPECT_FALSE(doc.asBool("f"));
    EXPECT_TRUE(doc.asBool("i")) << "the low 32 bits are 5";
    EXPECT_FALSE(doc.asBool("n"));
    EXPECT_FALSE(doc.asBool("o"));
    EXPECT_FALSE(doc.asBoolW(L"missing"));
}

TEST_F(JsonGetters, NumbersFollowTheConversionTable) {
    // asInt parses the digits that start a string, so "12abc" gives 12. Doubles are truncated
    // toward zero: 2.9 gives 2 and -2.9 gives -2.
    EXPECT_EQ(doc.asInt("s"), 12);
    EXPECT_EQ(doc.asInt("one"), 1);
    // " 42" separates the readers: asInt stops at the leading blank and gives 0, while asInt64 and
    // asDouble skip the blank.
    EXPECT_EQ(doc.asInt("blank"), 0) << "asInt reads no leading blanks";
    EXPECT_EQ(doc.asInt64("blank"), 42) << "asInt64 does";
    EXPECT_EQ(doc.asInt("d"), 2);
    EXPECT_EQ(doc.asInt("nd"), -2);
    EXPECT_EQ(doc.asInt64("nd"), -2);
    EXPECT_EQ(doc.asInt("i"), 5) << "the low 32 bits";
    EXPECT_EQ(doc.asInt64("i"), 4294967301LL);
    EXPECT_EQ(doc.asInt("t"), 1);
    EXPECT_EQ(doc.asInt("f"), 0);
    EXPECT_EQ(doc.asInt("a"), 0);
    EXPECT_DOUBLE_EQ(doc.asDouble("real"), -150.0);
    EXPECT_DOUBLE_EQ(doc.asDouble("s"), 12.0);
    EXPECT_DOUBLE_EQ(doc.asDouble("blank"), 42.0);
    // asDouble accepts full-width digits, sign and point and stops at the trailing full-width
    // letter, giving 12.5.
    EXPECT_DOUBLE_EQ(doc.asDouble("fw"), 12.5) << "full-width digits, sign and point";
    EXPECT_DOUBLE_EQ(doc.asDouble("i"), 4294967301.0);
    EXPECT_DOUBLE_EQ(doc.asDouble("t"), 1.0);
    EXPECT_DOUBLE_EQ(doc.asDouble("e"), 0.0);
    EXPECT_DOUBLE_EQ(doc.asDoubleW(L"missing"), 0.0);
}

TEST_F(JsonGetters, DoublesOutsideTheIntegerRangeHaveDefinedValues) {
    // Doubles out of range clamp to the nearest end of the target type, and NaN gives 0, so none
    // of these conversions is undefined.
    EXPECT_EQ(doc.asInt64("huge"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(doc.asInt64("nhuge"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(doc.asInt("huge"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(doc.asInt("nhuge"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(doc.asInt64("nan"), 0);
    EXPECT_EQ(doc.asInt("nan"), 0);
}

TEST_F(JsonGetters, StructureOfTheTree) {
    EXPECT_EQ(doc.typeAt(), JsonType::Object);
    EXPECT_EQ(doc.typeAt("a"), JsonType::Array);
    EXPECT_EQ(doc.typeAt("a[0]"), JsonType::Integer);
    EXPECT_EQ(doc.typeAtW(L"zzz"), JsonType::Missing);
    EXPECT_EQ(doc.countAt("a"), 3);
    EXPECT_EQ(doc.countAt("o"), 2);
    EXPECT_EQ(doc.countAt("s"), 0);
    // childAt counts object members in insertion order. An index past the end, or any index on a
    // string, gives an invalid handle.
    EXPECT_EQ(doc.childAt("", 1).keyName(), "one") << "the second member in insertion order";
    EXPECT_EQ(doc.childAt("a", 2).asInt(), 3);
    EXPECT_FALSE(doc.childAt("a", 3).isValid());
    EXPECT_FALSE(doc.childAt("s", 0).isValid());
    EXPECT_EQ(doc.member("o", "y").asInt(), 2);
    EXPECT_FALSE(doc.member("a", "y").isValid());
    EXPECT_EQ(doc.parentAt("o.x").node(), findJsonPath(doc.node(), L"o"));
    EXPECT_FALSE(doc.parentAt().isValid());
    EXPECT_EQ(doc.keyName("a[0]"), "") << "elements have no key";
    EXPECT_EQ(doc.keyNameW(L"o.y"), L"y");
    EXPECT_TRUE(doc.exists("o.x"));
    // An empty path answers false here even though the root exists.
    EXPECT_FALSE(doc.exists(""));
    EXPECT_FALSE(doc.existsW(L"o.z"));
}

TEST_F(JsonGetters, KeysAndChildrenFillListsOnlyWhenThereIsSomething) {
    // keys and children replace the list's contents only when the count is above 0. On an array
    // (no keys) or an empty string (no children), the old list stays as it was.
    std::vector<std::string> keys{"old"};
    EXPECT_EQ(doc.keys("o", keys), 2);
    EXPECT_EQ(keys, (std::vector<std::string>{"x", "y"}));
    keys = {"old"};
    EXPECT_EQ(doc.keys("a", keys), 0);
    EXPECT_EQ(keys, std::vector<std::string>{"old"});
    std::vector<std::wstring> wideKeys;
    EXPECT_EQ(doc.keysW(L"o", wideKeys), 2);
    std::vector<JsonNode> children{JsonNode()};
    EXPECT_EQ(doc.children("a", children), 3);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1].asInt(), 2);
    EXPECT_EQ(doc.childrenW(L"e", children), 0);
    EXPECT_EQ(children.size(), 3u);
}

TEST(JsonEmptyHandle, AnswersNeutrally) {
    // An empty handle answers every query with the neutral value: Missing, "", 0 or false.
    JsonNode none;
    EXPECT_EQ(none.typeAt(), JsonType::Missing);
    EXPECT_EQ(none.asText("a"), "");
    EXPECT_EQ(none.asInt(), 0);
    EXPECT_EQ(none.countAt(), 0);
    EXPECT_FALSE(none.exists("a"));
    EXPECT_EQ(none.toJson(), "");
    EXPECT_FALSE(none.parseAt("", "{}"));
    EXPECT_FALSE(none.childAt("", 0).isValid());
}

TEST(JsonParseAt, ReplacesTheValueAtThePath) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load());
    // parseAt builds the path and puts the parsed value there. A failed parse leaves null at the
    // path, while empty wide text is NothingToParse and leaves the old value.
    EXPECT_TRUE(doc.parseAt("a.b", "[1,{\"c\":2}]"));
    EXPECT_EQ(doc.toJson(), "{\"a\":{\"b\":[1,{\"c\":2}]}}");
    EXPECT_FALSE(doc.parseAt("a.b", "[1,"));
    EXPECT_EQ(doc.toJson(), "{\"a\":{\"b\":null}}");
    EXPECT_TRUE(doc.parseAtW(L"a.b", L"5"));
    EXPECT_FALSE(doc.parseAtW(L"a.b", L""));
    EXPECT_EQ(doc.toJson(), "{\"a\":{\"b\":5}}") << "no units at all leave it as it was";
}

TEST(JsonPackIndex, FileNamesWithDotsAreOneMember) {
    JsonDocument index;
    // These keys contain dots. In a path, a dot preceded by a backslash is part of the key, and an
    // unescaped dot starts a new level, so the last lookup finds nothing and gives 0.
    ASSERT_TRUE(index.load("{\"files\":{\"lang\":{\"zh-CN.min.json\":{\"offset\":120,\"size\":4096,\"int\":1}},"
                           "\"index.html\":{\"offset\":5}}}"));
    EXPECT_EQ(index.asInt64("files.lang.zh-CN\\.min\\.json.offset"), 120);
    EXPECT_EQ(index.asInt64("files.lang.zh-CN\\.min\\.json.size"), 4096);
    EXPECT_EQ(index.asInt("files.lang.zh-CN\\.min\\.json.int"), 1);
    EXPECT_EQ(index.asInt64("files.index\\.html.offset"), 5);
    EXPECT_EQ(index.asInt64("files.lang.zh-CN.min.json.offset"), 0) << "unescaped dots separate";
    EXPECT_EQ(index.toJson("files.lang"), "{\"zh-CN.min.json\":{\"offset\":120,\"size\":4096,\"int\":1}}");
}

}  // namespace
}  // namespace zorv
