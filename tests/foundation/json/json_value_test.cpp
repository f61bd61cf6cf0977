/*
 * Exercises the JSON value tree: node creation, member maps, element lists, conversion between
 * kinds, copying, assignment, clearing and number text. Most tests use a fixture whose root object
 * owns every value attached to it and is freed at the end, so a test frees only the values it
 * leaves unattached. The map keeps members in insertion order beside hash buckets sized by a load
 * factor, and the list grows its capacity to twice plus one; several tests check those sizes
 * directly. Putting, appending or indexing on a value of another kind converts it, while cycles
 * and values already held elsewhere are refused.
 */
#include "foundation/json/json_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

// A fresh empty object as the root of a tree, freed at the end of each test.
class JsonTree : public testing::Test {
protected:
    // root is made in its initializer, so SetUp can only check it; TearDown frees it with
    // everything attached, which is why tests free only detached values.
    void SetUp() override { ASSERT_NE(root, nullptr); }
    void TearDown() override { freeJsonValue(root); }

    // Both helpers make values that are unattached until a test puts them into a container.
    JsonValue* integer(std::int64_t n) { return newJsonInt64(root, n); }
    JsonValue* string(const wchar_t* text) { return newJsonStringW(root, text); }

    // Keys come back in member order, not bucket order, so tests can check the order after growth
    // and removal.
    std::vector<std::wstring> keysOf(const JsonValue* object) const { return JsonMap::keys(object->value.members); }

    JsonValue* root = newJsonRoot();
};

// Strings give their text and every other kind its number text, which booleans also carry as true
// or false; a missing text reads as empty.
std::wstring textOf(const JsonValue* v) {
    const wchar_t* text = v->type == JsonType::String ? jsonStringValue(v) : jsonNumberText(v);
    return text != nullptr ? text : L"";
}

struct HashCase {
    const char* name;
    std::wstring key;
    std::int32_t hash;
    std::int32_t bucket;  // of 11
};

class JsonKeyHash : public testing::TestWithParam<HashCase> {};

TEST_P(JsonKeyHash, FoldsTheBytesFromTheLast) {
    const auto& c = GetParam();
    // The hash folds the bytes of the UTF-16 units from the last byte to the first as h = h * 31 +
    // byte: for ab the bytes 61 00 62 00 give 98 * 31 * 31 + 97 = 94275. The sign bit is masked
    // before the modulo, so 94275 % 11 = 5.
    EXPECT_EQ(hashJsonKey(c.key), c.hash);
    EXPECT_EQ((static_cast<std::uint32_t>(c.hash) & 0x7FFFFFFFu) % 11, static_cast<std::uint32_t>(c.bucket));
}

// The hash of name wraps to a negative number, which is why the bucket check masks the sign first.
INSTANTIATE_TEST_SUITE_P(Cases, JsonKeyHash, testing::Values(
    HashCase{"Ab", L"ab", 94275, 5},
    HashCase{"Name", L"name", -455684319, 0},
    HashCase{"Empty", L"", 0, 0},
    // One unit: its low byte comes last, so h = high * 31 + low.
    HashCase{"Chinese", L"\u4E2D", 0x4E * 31 + 0x2D, (0x4E * 31 + 0x2D) % 11}),
    testing_support::CaseName());

TEST_F(JsonTree, PuttingAKeyAgainReplacesTheMemberInItsPlace) {
    ASSERT_TRUE(putJsonMember(root, std::wstring_view(L"a"), integer(1)));
    ASSERT_TRUE(putJsonMember(root, std::wstring_view(L"b"), integer(2)));
    JsonValue* second = integer(3);
    // A second put of a key swaps the value in place: order, count and first position stay, and
    // the new value takes the parent, key and cached hash.
    ASSERT_TRUE(putJsonMember(root, std::wstring_view(L"a"), second));
    EXPECT_EQ(keysOf(root), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(jsonMemberOf(root, L"a"), second);
    EXPECT_EQ(jsonChildAt(root, 0), second);
    EXPECT_EQ(second->parent, root);
    EXPECT_STREQ(second->key, L"a");
    EXPECT_EQ(second->keyHash, hashJsonKey(L"a"));
    EXPECT_EQ(root->value.members->memberCount, 2);
}

// The default map has 11 buckets and threshold 8, that is 11 * 0.75 rounded down. Growth goes to
// twice plus one: the 9th member gives 23 buckets with threshold 17, and the 18th passes 17 again,
// giving 47 and 35.
TEST_F(JsonTree, GrowsItsBucketsByTheLoadFactorAndKeepsTheOrder) {
    JsonMap* map = root->value.members;
    EXPECT_EQ(map->bucketCount, 11);
    EXPECT_EQ(map->threshold, 8);
    std::vector<std::wstring> keys;
    for (int i = 0; i < 18; ++i) {
        // Keys are added in descending numeric order, so insertion order is not sorted order.
        keys.push_back(L"key" + std::to_wstring(17 - i));
        ASSERT_TRUE(putJsonMember(root, std::wstring_view(keys.back()), integer(i)));
        if (i == 7) {
            EXPECT_EQ(map->bucketCount, 11) << "8 members fit in 11 buckets";
        }
        if (i == 8) {
            EXPECT_EQ(map->bucketCount, 23);
            EXPECT_EQ(map->threshold, 17);
        }
    }
    EXPECT_EQ(map->bucketCount, 47);
    EXPECT_EQ(map->threshold, 35);
    EXPECT_EQ(keysOf(root), keys);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(jsonMemberOf(root, keys[i])->value.integer, i);
}

TEST_F(JsonTree, RemovingAMemberMovesTheLaterOnesUp) {
    // Each value is the code of its key's character, so the member c is checked against L'c'.
    for (const wchar_t* key : {L"a", L"b", L"c", L"d"}) putJsonMember(root, std::wstring_view(key), integer(key[0]));
    // Removal closes the gap in the order, and a second removal of the same key returns false.
    EXPECT_TRUE(removeJsonMember(root, L"b"));
    EXPECT_FALSE(removeJsonMember(root, L"b"));
    EXPECT_EQ(keysOf(root), (std::vector<std::wstring>{L"a", L"c", L"d"}));
    EXPECT_EQ(jsonMemberOf(root, L"c")->value.integer, L'c');
    EXPECT_EQ(jsonMemberOf(root, L"b"), nullptr);
    EXPECT_EQ(jsonCountOf(root), 3);
}

// putAt inserts a new key at the given position, shifting later ones, and returns that position. A
// position past the count (3 with two members) gives -1 and leaves the value with the caller, so
// the test frees outside.
TEST_F(JsonTree, PutAtPlacesNewKeysAndReplacesOldOnesWhereTheyAre) {
    JsonMap* map = root->value.members;
    JsonValue* a = integer(1);
    JsonValue* b = integer(2);
    a->parent = b->parent = root;
    EXPECT_EQ(JsonMap::putAt(map, 0, L"a", a), 0);
    EXPECT_EQ(JsonMap::putAt(map, 0, L"b", b), 0);
    JsonValue* outside = integer(3);
    EXPECT_EQ(JsonMap::putAt(map, 3, L"c", outside), -1);
    EXPECT_EQ(keysOf(root), (std::vector<std::wstring>{L"b", L"a"}));
    JsonValue* replaced = nullptr;
    JsonValue* newA = integer(4);
    newA->parent = root;
    EXPECT_EQ(JsonMap::putAt(map, 7, L"a", newA, &replaced), 1) << "an existing key ignores the position";
    // The replaced value is handed back and no longer held by the map, so the test frees a.
    EXPECT_EQ(replaced, a);
    EXPECT_EQ(keysOf(root), (std::vector<std::wstring>{L"b", L"a"}));
    freeJsonValue(a);
    freeJsonValue(outside);
}

TEST_F(JsonTree, MapsWithUnusualSizesStillWork) {
    JsonMap* empty = JsonMap::create(jsonHeap(), 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(JsonMap::get(empty, L"a"), nullptr) << "no buckets: nothing to find, nothing to divide by";
    JsonValue* v = integer(1);
    // The first put into a map with no buckets grows it to 2 * 0 + 1 = 1 bucket.
    EXPECT_EQ(JsonMap::put(empty, L"a", v), 0);
    EXPECT_EQ(empty->bucketCount, 1);
    EXPECT_EQ(JsonMap::get(empty, L"a"), v);
    JsonMap::destroy(empty);
    freeJsonValue(v);
    // A negative size and a load factor this small are both refused with null.
    EXPECT_EQ(JsonMap::create(jsonHeap(), -1), nullptr);
    EXPECT_EQ(JsonMap::create(jsonHeap(), 11, 1e-8f), nullptr);
    EXPECT_EQ(JsonList::create(jsonHeap(), -1), nullptr);
}

// Capacity grows from 0 to 1, 3 and 7, twice the old plus one; the items are stack values used
// only as pointers and never freed by the list.
TEST(JsonListGrowth, GrowsToTwiceAndOneAndTouchesNothingBeyond) {
    JsonList* list = JsonList::create(jsonHeap(), 0);
    ASSERT_NE(list, nullptr);
    JsonValue items[20];
    EXPECT_EQ(JsonList::append(list, items), 0);
    EXPECT_EQ(list->capacity, 1);
    EXPECT_EQ(JsonList::append(list, items + 1), 1);
    EXPECT_EQ(list->capacity, 3);
    for (int i = 2; i < 7; ++i) JsonList::append(list, items + i);
    EXPECT_EQ(list->capacity, 7);
    EXPECT_EQ(list->count, 7) << "full";
    // Removal clears the slot at the old end, so nothing stale is left past the count.
    EXPECT_TRUE(JsonList::removeAt(list, 6));
    EXPECT_EQ(list->items[6], nullptr);
    EXPECT_FALSE(JsonList::removeAt(list, 6));
    // Insert accepts an index up to the count: with count 6, index 7 is refused, and 0 shifts
    // every item up.
    EXPECT_EQ(JsonList::insert(list, 7, items), -1);
    EXPECT_EQ(JsonList::insert(list, 0, items + 9), 0);
    EXPECT_EQ(JsonList::get(list, 0), items + 9);
    EXPECT_EQ(JsonList::get(list, 1), items);
    EXPECT_EQ(JsonList::get(list, 7), nullptr);
    EXPECT_EQ(JsonList::get(list, -1), nullptr);
    EXPECT_TRUE(JsonList::remove(list, items + 9));
    EXPECT_EQ(JsonList::indexOf(list, items + 3), 3);
    JsonList::destroy(list);
    EXPECT_EQ(JsonList::size(nullptr), 0);
    EXPECT_EQ(JsonList::append(nullptr, items), -1);
}

// Setting index 3 in an empty array pads 0 to 2 with nulls, each parented to the array; setting an
// index in range replaces it without changing the count.
TEST_F(JsonTree, SettingAnElementReplacesOrPadsWithNulls) {
    JsonValue* array = newJsonArray(root);
    putJsonMember(root, std::wstring_view(L"list"), array);
    ASSERT_TRUE(setJsonElement(array, 3, string(L"v")));
    ASSERT_EQ(jsonCountOf(array), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(jsonChildAt(array, i)->type, JsonType::Null);
    EXPECT_EQ(textOf(jsonChildAt(array, 3)), L"v");
    EXPECT_EQ(jsonChildAt(array, 0)->parent, array);

    ASSERT_TRUE(setJsonElement(array, 1, string(L"w")));
    EXPECT_EQ(jsonCountOf(array), 4);
    EXPECT_EQ(textOf(jsonChildAt(array, 1)), L"w");
    EXPECT_FALSE(setJsonElement(array, -1, integer(1)) );
}

// An index beyond kMaxJsonPadding is refused before any padding and the value stays unowned, so it
// is freed here; exactly kMaxJsonPadding pads the array to kMaxJsonPadding + 1 elements.
TEST_F(JsonTree, AFarIndexIsRefusedWithoutPadding) {
    JsonValue* array = newJsonArray(root);
    putJsonMember(root, std::wstring_view(L"list"), array);
    JsonValue* value = integer(7);
    EXPECT_FALSE(setJsonElement(array, 0x7FFFFFFF, value));
    EXPECT_EQ(value->parent, nullptr) << "still the caller's";
    EXPECT_EQ(jsonCountOf(array), 0);
    EXPECT_EQ(jsonElementOrNew(array, 0x7FFFFFFF), nullptr);
    EXPECT_EQ(jsonCountOf(array), 0);
    EXPECT_NE(jsonElementOrNew(array, static_cast<std::int32_t>(kMaxJsonPadding)), nullptr);
    EXPECT_EQ(jsonCountOf(array), kMaxJsonPadding + 1);
    freeJsonValue(value);
}

// Putting a member back under its own key, or setting an element to itself, succeeds and keeps the
// value intact.
TEST_F(JsonTree, AMemberPutBackUnderItsOwnKeyStaysAsItIs) {
    JsonValue* a = string(L"kept");
    putJsonMember(root, std::wstring_view(L"a"), a);
    EXPECT_TRUE(putJsonMember(root, std::wstring_view(L"a"), a));
    EXPECT_EQ(jsonMemberOf(root, L"a"), a);
    EXPECT_EQ(textOf(a), L"kept");
    EXPECT_TRUE(setJsonElement(root, 0, a) == false) << "not an element";

    JsonValue* array = newJsonArray(root);
    putJsonMember(root, std::wstring_view(L"list"), array);
    JsonValue* e = string(L"e");
    appendJsonElement(array, e);
    EXPECT_TRUE(setJsonElement(array, 0, e));
    EXPECT_EQ(textOf(jsonChildAt(array, 0)), L"e");
}

// Each refusal leaves the tree unchanged: no member is added and the target is not converted.
TEST_F(JsonTree, ContainersRefuseValuesThatBelongElsewhereOrHoldThem) {
    JsonValue* child = newJsonObject(root);
    putJsonMember(root, std::wstring_view(L"child"), child);
    EXPECT_FALSE(putJsonMember(child, std::wstring_view(L"loop"), root)) << "a cycle";
    EXPECT_FALSE(appendJsonElement(child, root));
    EXPECT_FALSE(putJsonMember(root, std::wstring_view(L"self"), root));
    EXPECT_FALSE(putJsonMember(root, std::wstring_view(L"again"), child)) << "already a member";
    EXPECT_EQ(jsonCountOf(root), 1);
    EXPECT_EQ(child->type, JsonType::Object) << "nothing was converted";
}

TEST_F(JsonTree, ContainersTurnOtherValuesIntoThemselves) {
    JsonValue* s = string(L"x");
    putJsonMember(root, std::wstring_view(L"s"), s);
    // Each container call converts a target of another kind and drops what it held: the string
    // becomes an object here, then an array holding only the appended 2.
    ASSERT_TRUE(putJsonMember(s, std::wstring_view(L"k"), integer(1)));
    EXPECT_EQ(s->type, JsonType::Object);
    ASSERT_TRUE(appendJsonElement(s, integer(2)));
    EXPECT_EQ(s->type, JsonType::Array);
    EXPECT_EQ(jsonCountOf(s), 1);
    EXPECT_TRUE(insertJsonElement(s, 0, integer(3)));
    // Inserting past the count, 5 with two elements, is refused.
    EXPECT_FALSE(insertJsonElement(s, 5, integer(4)));
    EXPECT_EQ(jsonChildAt(s, 0)->value.integer, 3);
    EXPECT_TRUE(removeJsonElement(s, 0));
    EXPECT_FALSE(removeJsonElement(s, 1));
    EXPECT_EQ(jsonChildAt(s, 0)->value.integer, 2);
    // jsonMemberOrNew makes s an object again with a null member, and jsonElementOrNew(s, 2) turns
    // it back into an array padded to three elements.
    EXPECT_EQ(jsonMemberOrNew(s, L"m")->type, JsonType::Null);
    EXPECT_EQ(s->type, JsonType::Object);
    EXPECT_EQ(jsonElementOrNew(s, 2)->parent, s);
    EXPECT_EQ(jsonCountOf(s), 3);
}

TEST_F(JsonTree, CloningKeepsEveryKeyAndMakesNumberTextsFromValues) {
    putJsonMember(root, std::wstring_view(L"x"), newJsonDouble(root, 1.5, L"1.50"));
    putJsonMember(root, std::wstring_view(L""), newJsonInt64(root, 7, L"007"));
    JsonValue* inner = newJsonArray(root);
    putJsonMember(root, std::wstring_view(L"list"), inner);
    appendJsonElement(inner, newJsonBool(root, true));
    appendJsonElement(inner, newJsonString(root, {}));
    appendJsonElement(inner, newJsonValue(root));
    EXPECT_EQ(textOf(jsonMemberOf(root, L"x")), L"1.50");

    // The clone is detached and rebuilds number texts from the stored values, so 1.50 comes back
    // as 1.5 and 007 as 7; keys, the empty one included, keep their order.
    JsonValue* copy = cloneJsonValue(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent, nullptr);
    EXPECT_EQ(JsonMap::keys(copy->value.members), (std::vector<std::wstring>{L"x", L"", L"list"}));
    EXPECT_EQ(textOf(jsonMemberOf(copy, L"x")), L"1.5");
    EXPECT_EQ(textOf(jsonMemberOf(copy, L"")), L"7");
    JsonValue* list = jsonMemberOf(copy, L"list");
    ASSERT_EQ(jsonCountOf(list), 3);
    EXPECT_NE(list, inner);
    EXPECT_EQ(list->parent, copy);
    EXPECT_EQ(textOf(jsonChildAt(list, 0)), L"true");
    EXPECT_EQ(jsonChildAt(list, 1)->type, JsonType::String);
    EXPECT_EQ(jsonChildAt(list, 2)->type, JsonType::Null);
    freeJsonValue(copy);
}

TEST_F(JsonTree, AssignmentReadsASourceInsideItsTargetBeforeClearingIt) {
    JsonValue* a = newJsonObject(root);
    putJsonMember(root, std::wstring_view(L"a"), a);
    JsonValue* b = newJsonArray(root);
    putJsonMember(a, std::wstring_view(L"b"), b);
    appendJsonElement(b, newJsonDouble(root, 2.0, L"2.00"));
    appendJsonElement(b, string(L"s"));

    // b lives inside root, so it is read before root is cleared; root becomes an array copy of b
    // whose number text is rebuilt, 2.00 turning into 2, and whose elements are parented to root.
    ASSERT_TRUE(assignJsonValue(root, b));
    EXPECT_EQ(root->type, JsonType::Array);
    ASSERT_EQ(jsonCountOf(root), 2);
    EXPECT_EQ(textOf(jsonChildAt(root, 0)), L"2");
    EXPECT_EQ(textOf(jsonChildAt(root, 1)), L"s");
    EXPECT_EQ(jsonChildAt(root, 1)->parent, root);

    // Assigning a value to itself leaves it unchanged.
    ASSERT_TRUE(assignJsonValue(root, root));
    EXPECT_EQ(jsonCountOf(root), 2);
}

TEST_F(JsonTree, AssignmentOfAContainerIntoItsOwnMember) {
    JsonValue* a = integer(1);
    putJsonMember(root, std::wstring_view(L"a"), a);
    // a receives a copy of root as it was, with a still holding 1 under the key a.
    ASSERT_TRUE(assignJsonValue(a, root));
    EXPECT_EQ(a->type, JsonType::Object);
    EXPECT_STREQ(a->key, L"a") << "key, parent and position stay";
    EXPECT_EQ(a->parent, root);
    EXPECT_EQ(jsonMemberOf(a, L"a")->value.integer, 1);
}

struct ClearCase {
    const char* name;
    // Builds an unattached value of one kind from the root it is given.
    JsonValue* (*make)(JsonValue* model);
};

class ClearJsonValue : public testing::TestWithParam<ClearCase> {};

TEST_P(ClearJsonValue, LeavesANullInPlace) {
    JsonValue* root = newJsonRoot();
    JsonValue* v = GetParam().make(root);
    ASSERT_TRUE(putJsonMember(root, std::wstring_view(L"v"), v));
    // Clearing frees the contents but keeps the node in its parent's slot.
    clearJsonValue(v);
    EXPECT_EQ(v->type, JsonType::Null);
    EXPECT_EQ(v->numberText, nullptr);
    EXPECT_EQ(v->value.bits, 0u);
    EXPECT_EQ(jsonMemberOf(root, L"v"), v);
    freeJsonValue(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearJsonValue, testing::Values(
    ClearCase{"Object", [](JsonValue* m) {
        JsonValue* v = newJsonObject(m);
        putJsonMember(v, std::wstring_view(L"k"), newJsonBool(m, true));
        return v;
    }},
    ClearCase{"Array", [](JsonValue* m) {
        JsonValue* v = newJsonArray(m);
        appendJsonElement(v, newJsonArray(m));
        return v;
    }},
    ClearCase{"String", [](JsonValue* m) { return newJsonStringW(m, L"text"); }},
    ClearCase{"Number", [](JsonValue* m) { return newJsonDouble(m, 2.5); }}),
    testing_support::CaseName());

TEST_F(JsonTree, MakingAContainerFreesWhatWasThere) {
    JsonValue* a = newJsonObject(root);
    putJsonMember(root, std::wstring_view(L"a"), a);
    putJsonMember(a, std::wstring_view(L"k"), integer(1));
    // Making a container discards the old members; a size of 0 selects the default 11 buckets, and
    // a negative array capacity selects 8.
    ASSERT_TRUE(makeJsonObject(a, 0));
    EXPECT_EQ(jsonCountOf(a), 0);
    EXPECT_EQ(a->value.members->bucketCount, 11);
    ASSERT_TRUE(makeJsonArray(a, -3));
    EXPECT_EQ(a->value.elements->capacity, 8);
}

struct NumberTextCase {
    const char* name;
    double number;
    const wchar_t* text;
};

class JsonNumberTexts : public testing::TestWithParam<NumberTextCase> {};

// Texts keep 13 significant digits, so 123456789012345 rounds to 1.234567890123e+14; exponent form
// appears for 1e20 and 0.00001, while 0.0001 stays fixed.
TEST_P(JsonNumberTexts, FollowThirteenSignificantDigits) {
    EXPECT_EQ(formatJsonDouble(GetParam().number), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonNumberTexts, testing::Values(
    NumberTextCase{"Tenth", 0.1, L"0.1"},
    NumberTextCase{"One", 1.0, L"1"},
    NumberTextCase{"Negative", -2.5, L"-2.5"},
    NumberTextCase{"Large", 1e20, L"1e+20"},
    NumberTextCase{"Rounded", 123456789012345.0, L"1.234567890123e+14"},
    NumberTextCase{"Small", 0.0001, L"0.0001"},
    NumberTextCase{"Tiny", 0.00001, L"1e-05"}),
    testing_support::CaseName());

// Each setter rewrites both the kind and the number text.
TEST_F(JsonTree, ScalarsKeepTheirTexts) {
    JsonValue* v = integer(-5);
    EXPECT_EQ(textOf(v), L"-5");
    // The minimum int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    setJsonInt(v, -2147483647 - 1);
    EXPECT_EQ(v->value.integer, -2147483648LL);
    EXPECT_EQ(textOf(v), L"-2147483648");
    setJsonBool(v, false);
    EXPECT_EQ(textOf(v), L"false");
    EXPECT_FALSE(jsonValueIsTrue(v));
    setJsonText(v, "\xD6\xD0");
    EXPECT_EQ(textOf(v), L"\u4E2D");
    // An empty 8-bit text still makes a text, while an empty view clears it to null.
    setJsonText(v, "");
    EXPECT_NE(v->value.text, nullptr) << "an empty text is still a text";
    setJsonString(v, {});
    EXPECT_EQ(v->value.text, nullptr);
    setJsonInt64(v, 0x100000000LL);
    // An integer counts as true only through its low 32 bits, so 0x100000000 is false, while a
    // double as small as -1e-6 is true.
    EXPECT_FALSE(jsonValueIsTrue(v)) << "only the low 32 bits count";
    setJsonDouble(v, -1e-6);
    EXPECT_TRUE(jsonValueIsTrue(v));
    freeJsonValue(v);
    EXPECT_FALSE(setJsonNull(nullptr));
}

// Trees far deeper than any thread's stack would allow a recursive walk to reach.
TEST(JsonDeepTree, IsCopiedAndFreedWithoutRecursion) {
    JsonValue* root = newJsonRoot();
    JsonValue* level = root;
    // Even steps append and odd steps put under k, so each new level is converted and the chain
    // alternates between array and object.
    for (int i = 0; i < 200000; ++i) {
        JsonValue* inner = newJsonArray(root);
        ASSERT_TRUE(i % 2 == 0 ? appendJsonElement(level, inner) : putJsonMember(level, std::wstring_view(L"k"), inner));
        level = inner;
    }
    JsonValue* copy = cloneJsonValue(root);
    ASSERT_NE(copy, nullptr);
    int depth = 0;
    // The copy is walked through first children to check that none of the 200000 levels was lost.
    for (JsonValue* v = copy; jsonCountOf(v) > 0; v = jsonChildAt(v, 0)) ++depth;
    EXPECT_EQ(depth, 200000);
    freeJsonValue(copy);
    freeJsonValue(root);
}

}  // namespace
}  // namespace zorv
