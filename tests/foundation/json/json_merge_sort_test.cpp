#include "foundation/json/json_merge_sort.h"

#include <gtest/gtest.h>

#include <random>

#include "foundation/json/json_document.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

struct MergeCase {
    const char* name;
    const char* target;
    const char* path;
    const char* text;
    bool addMissing;
    bool result;
    const char* after;
};

class JsonMergeText : public testing::TestWithParam<MergeCase> {};

TEST_P(JsonMergeText, MergesMemberByMember) {
    const auto& c = GetParam();
    JsonDocument doc;
    ASSERT_TRUE(doc.load(c.target));
    EXPECT_EQ(doc.mergeJson(c.path, c.text, kJsonDefaultOptions, c.addMissing), c.result);
    EXPECT_EQ(doc.toJson(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonMergeText, testing::Values(
    MergeCase{"Replaces", "{\"a\":2,\"b\":3}", "", "{\"a\":1}", false, true, "{\"a\":1,\"b\":3}"},
    MergeCase{"SkipsNew", "{\"a\":2,\"b\":3}", "", "{\"c\":4}", false, true, "{\"a\":2,\"b\":3}"},
    MergeCase{"AddsNewAtTheEnd", "{\"a\":2,\"b\":3}", "", "{\"c\":4,\"a\":5}", true, true,
              "{\"a\":5,\"b\":3,\"c\":4}"},
    MergeCase{"ArrayReplacesObject", "{\"a\":{\"x\":1}}", "", "{\"a\":[1,2]}", false, true, "{\"a\":[1,2]}"},
    MergeCase{"ObjectReplacesScalar", "{\"a\":1}", "", "{\"a\":{\"x\":1}}", false, true, "{\"a\":{\"x\":1}}"},
    MergeCase{"Nested", "{\"a\":{\"x\":1,\"y\":2}}", "", "{\"a\":{\"y\":3,\"z\":4}}", true, true,
              "{\"a\":{\"x\":1,\"y\":3,\"z\":4}}"},
    MergeCase{"EmptyText", "{\"a\":1}", "", "{}", false, true, "{\"a\":1}"},
    MergeCase{"EmptyObjectThenNew", "{\"a\":{}}", "", "{\"a\":{},\"b\":2}", true, true, "{\"a\":{},\"b\":2}"},
    MergeCase{"ArrayIntoRoot", "{\"a\":1}", "", "[1]", true, false, "{\"a\":1}"},
    MergeCase{"BadText", "{\"a\":1}", "", "{\"a\":", true, false, "{\"a\":1}"},
    MergeCase{"IntoAMissingMember", "{}", "sec", "{\"k\":\"v\"}", false, true, "{\"sec\":{\"k\":\"v\"}}"},
    MergeCase{"IntoAnElement", "{\"l\":[1]}", "l[0]", "{\"k\":1}", false, false, "{\"l\":[1]}"}),
    testing_support::CaseName());

TEST(JsonMergeLanguagePack, TraditionalOverSimplified) {
    JsonDocument tips;
    ASSERT_TRUE(tips.load("{\"tips\":{\"errFNF\":\"\xD5\xD2\xB2\xBB\xB5\xBD\",\"ok\":\"\xC8\xB7\xB6\xA8\"},"
                          "\"menu\":{\"exit\":\"\xCD\xCB\xB3\xF6\"}}"));
    ASSERT_TRUE(tips.mergeJsonW(L"", L"{\"tips\":{\"errFNF\":\"\u627E\u4E0D\u5230\"},\"menu\":{\"exit\":\"\u9000\u51FA\","
                                     L"\"help\":\"\u8AAA\u660E\"}}",
                                kJsonDefaultOptions, true));
    EXPECT_EQ(tips.asTextW(L"tips.errFNF"), L"\u627E\u4E0D\u5230");
    EXPECT_EQ(tips.asText("tips.ok"), "\xC8\xB7\xB6\xA8") << "what the second pack lacks stays";
    EXPECT_EQ(tips.asTextW(L"menu.help"), L"\u8AAA\u660E");
    std::vector<std::string> keys;
    tips.keys("menu", keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"exit", "help"}));
}

TEST(JsonMergeDepth, DeepObjectsMergeWithoutRecursion) {
    std::string text;
    for (int i = 0; i < 50000; ++i) text += "{\"k\":";
    std::string target = text + "1" + std::string(50000, '}');
    std::string source = text + "2" + std::string(50000, '}');
    JsonDocument doc;
    ASSERT_TRUE(doc.load(target));
    ASSERT_TRUE(doc.mergeJson("", source));
    EXPECT_EQ(doc.toJson(), source);
}

TEST(JsonMergeObject, PutsCopiesInPlaceOfSameKeys) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load("{\"t\":{\"a\":1,\"b\":2},\"o\":{\"b\":3,\"c\":4},\"l\":[1]}"));
    EXPECT_TRUE(doc.mergeObject("t", doc.nodeAt("o")));
    EXPECT_EQ(doc.toJson("t"), "{\"a\":1,\"b\":3,\"c\":4}");
    EXPECT_FALSE(doc.mergeObject("x", doc.nodeAt("l")));
    EXPECT_EQ(doc.typeAt("x"), JsonType::Null) << "the path is created, nothing else";
    EXPECT_TRUE(doc.mergeObject("l", doc.nodeAt("o"))) << "an array target becomes an object";
    EXPECT_EQ(doc.toJson("l"), "{\"b\":3,\"c\":4}");
    EXPECT_TRUE(doc.mergeObject("t", doc.nodeAt("t")));
    EXPECT_EQ(doc.toJson("t"), "{\"a\":1,\"b\":3,\"c\":4}");
    // The target holds the source: converting the target frees it, so it is copied first.
    ASSERT_TRUE(doc.load("{\"t\":[{\"k\":1}]}"));
    EXPECT_TRUE(doc.mergeObject("t", doc.childAt("t", 0)));
    EXPECT_EQ(doc.toJson(), "{\"t\":{\"k\":1}}");
}

TEST(JsonAppendArray, AppendsCopiesAndDoublesItself) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load("{\"a\":[1,{\"x\":2}],\"s\":\"t\"}"));
    EXPECT_TRUE(doc.appendArray("a", doc.nodeAt("a")));
    EXPECT_EQ(doc.toJson("a"), "[1,{\"x\":2},1,{\"x\":2}]");
    EXPECT_FALSE(doc.appendArray("a", doc.nodeAt("s")));
    EXPECT_FALSE(doc.appendArray("a", JsonNode()));
    EXPECT_TRUE(doc.appendArray("s", doc.nodeAt("a")));
    EXPECT_EQ(doc.countAt("s"), 4);
    ASSERT_TRUE(doc.load("{\"o\":{\"in\":[7]}}"));
    EXPECT_TRUE(doc.appendArray("o", doc.nodeAt("o.in")));
    EXPECT_EQ(doc.toJson(), "{\"o\":[7]}");
}

std::vector<std::string> keysOf(const JsonDocument& doc) {
    std::vector<std::string> keys;
    doc.keys("", keys);
    return keys;
}

TEST(JsonSortByKey, UsesTheLocaleAwareOrder) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load("{\"beta\":1,\"alpha\":2,\"Zeta\":3}"));
    EXPECT_TRUE(doc.sortByKey());
    EXPECT_EQ(keysOf(doc), (std::vector<std::string>{"alpha", "beta", "Zeta"}));
    EXPECT_EQ(doc.asInt("alpha"), 2) << "lookups still work";
    EXPECT_TRUE(doc.sortByKeyW(L"", true));
    EXPECT_EQ(keysOf(doc), (std::vector<std::string>{"Zeta", "beta", "alpha"}));
    EXPECT_FALSE(doc.sortByKey("alpha"));
    EXPECT_FALSE(doc.sortByKey("missing"));
}

TEST(JsonSortByKey, EqualKeysWithoutCaseKeepTheQuicksortOrder) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load("{\"b\":1,\"A\":2,\"a\":3}"));
    EXPECT_TRUE(doc.sortByKey("", false, true));
    EXPECT_EQ(keysOf(doc), (std::vector<std::string>{"a", "A", "b"}));
}

int byRank(JsonNode first, JsonNode second, std::intptr_t userValue) {
    EXPECT_EQ(userValue, 42);
    return first.asInt("r") - second.asInt("r");
}

TEST(JsonSortWith, TiesEndWhereTheQuicksortPutsThem) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load("[{\"r\":2,\"id\":0},{\"r\":1,\"id\":1},{\"r\":2,\"id\":2},{\"r\":1,\"id\":3}]"));
    doc.sortWith("", byRank, 42);
    std::vector<int> ids;
    for (int k = 0; k < doc.countAt(); ++k) ids.push_back(doc.childAt("", k).asInt("id"));
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2, 0}));
}

int byValue(JsonNode first, JsonNode second, std::intptr_t) {
    const std::int64_t a = first.asInt64(), b = second.asInt64();
    return a < b ? -1 : (a > b ? 1 : 0);
}

TEST(JsonSortWith, ManyEqualOrSortedElementsNeitherRecurseDeeplyNorTakeLong) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load("[]"));
    for (int k = 0; k < 200000; ++k) doc.setInt("[]", 5);
    doc.sortWith("", byValue);
    EXPECT_EQ(doc.countAt(), 200000);
    for (int k = 0; k < 200000; ++k) doc.setInt("[" + std::to_string(k) + "]", k % 3 == 0 ? k : 7);
    doc.sortWith("", byValue);
    std::mt19937 random(3);
    for (int k = 0; k < 200000; ++k) doc.setInt("[" + std::to_string(k) + "]", static_cast<int>(random() % 1000));
    doc.sortWith("", byValue);
    for (int k = 1; k < 200000; ++k) ASSERT_LE(doc.asInt("[" + std::to_string(k - 1) + "]"), doc.asInt("[" + std::to_string(k) + "]"));
}

TEST(JsonSortWith, SortsObjectsAndLeavesOtherValuesAlone) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load("{\"o\":{\"x\":3,\"y\":1,\"z\":2},\"s\":\"q\"}"));
    doc.sortWithW(L"o", byValue);
    EXPECT_EQ(doc.toJson("o"), "{\"y\":1,\"z\":2,\"x\":3}");
    doc.sortWith("s", byValue);
    doc.sortWith("o", nullptr);
    EXPECT_EQ(doc.toJson("s"), "\"q\"");
}

}  // namespace
}  // namespace zorv
