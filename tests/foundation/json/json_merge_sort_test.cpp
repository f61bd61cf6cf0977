/*
 * Tests merging JSON text or an object into a path, appending one array to another, and sorting
 * members by key or elements by a compare function. The order ties end in is checked against a
 * plain recursive quicksort. That reference runs on a thread with a large stack. Each element
 * holds its key and its first index, so every tie's place can be traced.
 */
#include "foundation/json/json_merge_sort.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/json/json_document.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

// Each case gives the starting JSON, the path to merge into, the text merged there, whether absent
// members are added, the expected result, and the exact JSON afterwards.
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
    // The JSON is compared as text, so member order counts. Replaced members keep their place and
    // added ones go at the end: in AddsNewAtTheEnd, a takes 5 where it stood and c follows b.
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

// The second pack is given as wide text. The members it has replace the first pack's, the ones it
// lacks stay, and new ones are added because addMissing is true.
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
    // help was added after exit, so it comes second.
    EXPECT_EQ(keys, (std::vector<std::string>{"exit", "help"}));
}

// 50000 nested objects are merged one level at a time. Only the innermost 1 becomes 2, so the
// result equals the source.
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
    // o's b replaces t's b in place, and c is added at the end.
    EXPECT_TRUE(doc.mergeObject("t", doc.nodeAt("o")));
    EXPECT_EQ(doc.toJson("t"), "{\"a\":1,\"b\":3,\"c\":4}");
    EXPECT_FALSE(doc.mergeObject("x", doc.nodeAt("l")));
    EXPECT_EQ(doc.typeAt("x"), JsonType::Null) << "the path is created, nothing else";
    EXPECT_TRUE(doc.mergeObject("l", doc.nodeAt("o"))) << "an array target becomes an object";
    EXPECT_EQ(doc.toJson("l"), "{\"b\":3,\"c\":4}");
    // Merging t into itself leaves it unchanged.
    EXPECT_TRUE(doc.mergeObject("t", doc.nodeAt("t")));
    EXPECT_EQ(doc.toJson("t"), "{\"a\":1,\"b\":3,\"c\":4}");
    // The target holds the source: converting the target frees it, so it is copied first.
    ASSERT_TRUE(doc.load("{\"t\":[{\"k\":1}]}"));
    // The source is t's only element. Turning t into an object would free it, so it is copied
    // first and survives as t's content.
    EXPECT_TRUE(doc.mergeObject("t", doc.childAt("t", 0)));
    EXPECT_EQ(doc.toJson(), "{\"t\":{\"k\":1}}");
}

TEST(JsonAppendArray, AppendsCopiesAndDoublesItself) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load("{\"a\":[1,{\"x\":2}],\"s\":\"t\"}"));
    // a is appended to itself, so two elements become four.
    EXPECT_TRUE(doc.appendArray("a", doc.nodeAt("a")));
    EXPECT_EQ(doc.toJson("a"), "[1,{\"x\":2},1,{\"x\":2}]");
    // A string source, or a node with no value, is refused.
    EXPECT_FALSE(doc.appendArray("a", doc.nodeAt("s")));
    EXPECT_FALSE(doc.appendArray("a", JsonNode()));
    // The string target becomes an array holding copies of a's four elements.
    EXPECT_TRUE(doc.appendArray("s", doc.nodeAt("a")));
    EXPECT_EQ(doc.countAt("s"), 4);
    ASSERT_TRUE(doc.load("{\"o\":{\"in\":[7]}}"));
    // The source lives inside the target o, and it still ends up as o's new content, [7].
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
    // The order puts alpha before beta before Zeta rather than grouping capitals first.
    EXPECT_EQ(keysOf(doc), (std::vector<std::string>{"alpha", "beta", "Zeta"}));
    EXPECT_EQ(doc.asInt("alpha"), 2) << "lookups still work";
    EXPECT_TRUE(doc.sortByKeyW(L"", true));
    EXPECT_EQ(keysOf(doc), (std::vector<std::string>{"Zeta", "beta", "alpha"}));
    // A number member and a missing path cannot be sorted.
    EXPECT_FALSE(doc.sortByKey("alpha"));
    EXPECT_FALSE(doc.sortByKey("missing"));
}

TEST(JsonSortByKey, EqualKeysWithoutCaseKeepTheQuicksortOrder) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load("{\"b\":1,\"A\":2,\"a\":3}"));
    // Ignoring case, A and a tie. On b, A, a, the median-of-three step swaps b and a, giving a, A,
    // b. The pivot a then meets A, which equals it, and the scan leaves A where it is. The order
    // stays a, A, b.
    EXPECT_TRUE(doc.sortByKey("", false, true));
    EXPECT_EQ(keysOf(doc), (std::vector<std::string>{"a", "A", "b"}));
}

// The difference of the two r values is the result; userValue is the 42 that sortWith passes
// through.
int byRank(JsonNode first, JsonNode second, std::intptr_t userValue) {
    EXPECT_EQ(userValue, 42);
    return first.asInt("r") - second.asInt("r");
}

// The r values are 2, 1, 2, 1. The median step swaps ids 0 and 3, and the pivot, id 3, stays
// first. The rest (ids 1, 2, 0) swap ids 2 and 1, and id 1 fills the hole at the left. The result
// is 3, 1, 2, 0.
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

// Many equal elements among others cost the quicksort time that grows with the square
// of their number (JsonSortTies shows their order); all equal, sorted either way, or
// spread over many keys, they take neither long nor a deep stack.
TEST(JsonSortWith, ManyEqualOrSortedElementsNeitherRecurseDeeplyNorTakeLong) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load("[]"));
    // 200000 equal values are sorted first, then the same elements rising, falling and random.
    for (int k = 0; k < 200000; ++k) doc.setInt("[]", 5);
    doc.sortWith("", byValue);
    EXPECT_EQ(doc.countAt(), 200000);
    // "[k]" overwrites element k rather than appending.
    for (int k = 0; k < 200000; ++k) doc.setInt("[" + std::to_string(k) + "]", k);
    doc.sortWith("", byValue);
    EXPECT_EQ(doc.asInt("[199999]"), 199999);
    for (int k = 0; k < 200000; ++k) doc.setInt("[" + std::to_string(k) + "]", 200000 - k);
    doc.sortWith("", byValue);
    // Falling values run from 200000 down to 1 (at k = 199999), so the smallest, 1, must come
    // first.
    EXPECT_EQ(doc.asInt("[0]"), 1);
    std::mt19937 random(3);
    for (int k = 0; k < 200000; ++k) doc.setInt("[" + std::to_string(k) + "]", static_cast<int>(random() % 1000));
    doc.sortWith("", byValue);
    for (int k = 1; k < 200000; ++k) ASSERT_LE(doc.asInt("[" + std::to_string(k - 1) + "]"), doc.asInt("[" + std::to_string(k) + "]"));
}

// The quicksort of members and elements, written the plain recursive way: the median of
// three is moved to lo and taken as the pivot, the hole it leaves is filled from the
// right and the left in turn, then both sides are sorted. Ties end where this puts them.
using EntryCompare = int (*)(const JsonValue* first, const JsonValue* second);

// After the three compare-and-swaps, e[hi] holds the largest of the three and e[lo] their median,
// which becomes the pivot. The recursion goes one level deeper for each part, so a run of ties can
// make it as deep as the run is long.
void referenceQuicksort(std::vector<JsonValue*>& e, std::ptrdiff_t lo, std::ptrdiff_t hi, EntryCompare compare) {
    if (lo >= hi) return;
    const std::ptrdiff_t mid = lo + (hi - lo) / 2;
    if (compare(e[lo], e[hi]) > 0) std::swap(e[lo], e[hi]);
    if (compare(e[mid], e[hi]) > 0) std::swap(e[mid], e[hi]);
    if (compare(e[mid], e[lo]) > 0) std::swap(e[mid], e[lo]);
    JsonValue* pivot = e[lo];
    std::ptrdiff_t l = lo, m = hi;
    // The right scan moves the first entry smaller than the pivot into the hole at l, and the left
    // scan moves the first larger one into the hole at m. Entries equal to the pivot are passed
    // over by both scans.
    while (l < m) {
        while (l < m && compare(e[m], pivot) >= 0) --m;
        if (l < m) e[l++] = e[m];
        while (l < m && compare(e[l], pivot) <= 0) ++l;
        if (l < m) e[m--] = e[l];
    }
    // The pivot fills the last hole. Entries left of it are no greater than it and entries right
    // of it are no smaller.
    e[l] = pivot;
    referenceQuicksort(e, lo, l - 1, compare);
    referenceQuicksort(e, l + 1, hi, compare);
}

// The reference recurses once per entry over a run of ties, deeper than a test thread's
// stack may go, so it runs on a thread with a large one.
std::vector<JsonValue*> referenceOrder(std::span<JsonValue* const> entries, EntryCompare compare) {
    struct Run {
        std::vector<JsonValue*> e;
        EntryCompare compare;
        static DWORD WINAPI sort(void* self) {
            auto* run = static_cast<Run*>(self);
            referenceQuicksort(run->e, 0, static_cast<std::ptrdiff_t>(run->e.size()) - 1, run->compare);
            return 0;
        }
    } run{std::vector<JsonValue*>(entries.begin(), entries.end()), compare};
    // 64 MiB of stack is reserved rather than committed. If the thread cannot start, the result is
    // empty, and the size check at the call site fails.
    HANDLE thread = ::CreateThread(nullptr, 64u << 20, &Run::sort, &run, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) return {};
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
    return run.e;
}

// Each element is an integer holding its sort key times kKeyStep plus its first index,
// so the order after sorting shows where every tie went.
constexpr std::int64_t kKeyStep = 1000000;

// The key is the integer divided by kKeyStep. For example, key 3 at index 17 is stored as 3000017,
// and 3000017 / 1000000 = 3. The index stays below kKeyStep, so it never changes the key.
int byKeyOfEntry(const JsonValue* first, const JsonValue* second) {
    const std::int64_t a = first->value.integer / kKeyStep, b = second->value.integer / kKeyStep;
    return a < b ? -1 : (a > b ? 1 : 0);
}

int byKeyOfElement(JsonNode first, JsonNode second, std::intptr_t) { return byKeyOfEntry(first.node(), second.node()); }

struct TieCase {
    const char* name;
    int count;
    int (*keyAt)(int index, std::mt19937& random);
};

class JsonSortTies : public testing::TestWithParam<TieCase> {};

// Each value is appended with "[]". The reference order is taken before sorting, and the full
// integers are compared, so every tie must keep the same first index at each place.
TEST_P(JsonSortTies, EndWhereTheQuicksortPutsThem) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load("[]"));
    std::mt19937 random(11);
    for (int k = 0; k < GetParam().count; ++k)
        ASSERT_TRUE(doc.setInt64("[]", GetParam().keyAt(k, random) * kKeyStep + k));
    const std::vector<JsonValue*> expected = referenceOrder(jsonChildrenOf(doc.node()), byKeyOfEntry);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(GetParam().count));
    doc.sortWith("", byKeyOfElement);
    const auto sorted = jsonChildrenOf(doc.node());
    ASSERT_EQ(sorted.size(), expected.size());
    for (std::size_t k = 0; k < sorted.size(); ++k)
        ASSERT_EQ(sorted[k]->value.integer, expected[k]->value.integer) << "at " << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonSortTies, testing::Values(
    TieCase{"TwentyEqual", 20, [](int, std::mt19937&) { return 3; }},
    TieCase{"HundredEqual", 100, [](int, std::mt19937&) { return 3; }},
    TieCase{"TenThousandEqual", 10000, [](int, std::mt19937&) { return 3; }},
    TieCase{"TwentyEqualAmongDistinct", 100, [](int k, std::mt19937&) { return k % 5 == 0 ? 50 : 100 - k; }},
    TieCase{"HundredEqualAmongRandom", 300,
            [](int k, std::mt19937& random) { return k % 3 == 1 ? 42 : static_cast<int>(random() % 100); }},
    TieCase{"TwoThirdsEqualAmongRising", 3000, [](int k, std::mt19937&) { return k % 3 == 0 ? k : 7; }},
    TieCase{"TwoKeys", 2000, [](int k, std::mt19937&) { return k % 2; }},
    TieCase{"TenKeys", 5000, [](int, std::mt19937& random) { return static_cast<int>(random() % 10); }}),
    testing_support::CaseName());

// lstrcmpiW compares the keys ignoring case; swapping the arguments gives the descending order.
int caseInsensitively(const JsonValue* first, const JsonValue* second) { return ::lstrcmpiW(first->key, second->key); }
int caseInsensitivelyDescending(const JsonValue* first, const JsonValue* second) {
    return ::lstrcmpiW(second->key, first->key);
}

TEST(JsonSortTies, OfKeysThatDifferOnlyInCaseEndWhereTheQuicksortPutsThem) {
    // 100 of the 128 ways to write "abcdefg" in upper and lower case, in a shuffled order.
    std::vector<std::wstring> keys;
    // Each bit picks one of the seven letters to make capital: subtracting 32 turns 'a' into 'A'.
    // All 128 keys are equal when case is ignored.
    for (int bits = 0; bits < 128; ++bits) {
        std::wstring key = L"abcdefg";
        for (int c = 0; c < 7; ++c)
            if ((bits >> c) & 1) key[static_cast<std::size_t>(c)] = static_cast<wchar_t>(key[static_cast<std::size_t>(c)] - 32);
        keys.push_back(key);
    }
    std::shuffle(keys.begin(), keys.end(), std::mt19937(5));
    keys.resize(100);
    for (bool descending : {false, true}) {
        JsonDocument doc;
        doc.load();
        for (const std::wstring& key : keys) ASSERT_TRUE(doc.setIntW(key, 1));
        const std::vector<JsonValue*> expected = referenceOrder(
            jsonChildrenOf(doc.node()), descending ? caseInsensitivelyDescending : caseInsensitively);
        ASSERT_TRUE(doc.sortByKey("", descending, true));
        const auto sorted = jsonChildrenOf(doc.node());
        // Pointers are compared, so each member's own value must land where the reference put it.
        ASSERT_EQ(std::vector<JsonValue*>(sorted.begin(), sorted.end()), expected) << descending;
    }
}

TEST(JsonSortWith, SortsObjectsAndLeavesOtherValuesAlone) {
    JsonDocument doc;
    ASSERT_TRUE(doc.load("{\"o\":{\"x\":3,\"y\":1,\"z\":2},\"s\":\"q\"}"));
    doc.sortWithW(L"o", byValue);
    // The members are ordered by value: y (1), z (2), x (3).
    EXPECT_EQ(doc.toJson("o"), "{\"y\":1,\"z\":2,\"x\":3}");
    doc.sortWith("s", byValue);
    doc.sortWith("o", nullptr);
    // Sorting a string or sorting with no function changes nothing.
    EXPECT_EQ(doc.toJson("s"), "\"q\"");
}

}  // namespace
}  // namespace zorv
