/*
 * Checks PropertyMap, a chained hash map whose keys and values are PropertyItem words read by
 * their PropertyItemType. Int32 items are the numbers themselves, while the other types point to
 * text or bytes that the map copies. find, keys and values hand back OwnedItem copies owned by the
 * caller. When a new key pushes the count past the threshold, the bucket count goes from n to 2n +
 * 1 (11, 23, 47), and the threshold follows (8 for 11, 35 for 47). The UiNativeObject property
 * calls reach a map whose address sits in the object's data word.
 */
#include "uikit/core/property_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "tests/support/case_name.h"
#include "uikit/core/native_object.h"

namespace zorv {
namespace {

// A map that is destroyed with the test.
struct MapDeleter {
    // Lets unique_ptr free the map through PropertyMap::destroy when a test ends.
    void operator()(PropertyMap* map) const { PropertyMap::destroy(map); }
};
using MapPtr = std::unique_ptr<PropertyMap, MapDeleter>;

MapPtr makeMap(PropertyItemType key, PropertyItemType value, std::int32_t buckets = 11) {
    return MapPtr(PropertyMap::create(key, value, buckets));
}

// One row per item type: how to make item number i, and how to read an item back.
struct ItemTypeCase {
    const char* name;
    PropertyItemType type;
    // Gives a distinct item for each i, so keys i and values 100 + i never collide.
    std::function<OwnedItem(int)> make;
    // Turns any item into a string, so every type is compared by the same code.
    std::function<std::string(const OwnedItem&)> read;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const ItemTypeCase& c, std::ostream* out) { *out << c.name; }

std::string readBytes(const OwnedItem& item) {
    const ByteView bytes = item.asBytes();
    return std::string(bytes.begin(), bytes.end());
}

// The embedded NUL means a Block item must keep its full length instead of stopping at the first
// zero byte.
std::string blockText(int i) { return "block-" + std::to_string(i) + std::string(1, '\0') + "tail"; }

const ItemTypeCase kItemTypes[] = {
    {"Int32", PropertyItemType::Int32, [](int i) { return OwnedItem::int32(1000 + i); },
     [](const OwnedItem& item) { return std::to_string(item.get()); }},
    {"Text", PropertyItemType::Text, [](int i) { return OwnedItem::text("name" + std::to_string(i)); },
     [](const OwnedItem& item) { return std::string(item.asText()); }},
    {"Bytes", PropertyItemType::Bytes,
     [](int i) {
         // raw ends when the lambda returns, so the returned item must hold its own copy of the
         // bytes.
         const std::string raw = "b\x01" + std::to_string(i);
         return OwnedItem::bytes(ByteView(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()));
     },
     readBytes},
    {"Block", PropertyItemType::Block,
     [](int i) {
         const std::string raw = blockText(i);
         return OwnedItem::bytes(ByteView(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()),
                                 PropertyItemType::Block);
     },
     readBytes},
    {"Utf16Bytes", PropertyItemType::Utf16Bytes, [](int i) { return OwnedItem::wide(L"W\u00e9rt" + std::to_wstring(i)); },
     [](const OwnedItem& item) { return wideToText(item.asWide(), kUtf8CodePage); }},
};

class PropertyMapItemTypes : public testing::TestWithParam<ItemTypeCase> {};

// Every type as keys and as values: stored, found as copies, replaced, removed and
// listed, while the map grows from 11 to 23 to 47 buckets.
TEST_P(PropertyMapItemTypes, StoreFindReplaceRemoveAndListWhileGrowing) {
    const ItemTypeCase& c = GetParam();
    MapPtr map = makeMap(c.type, c.type);
    ASSERT_NE(map, nullptr);
    constexpr int kKeys = 20;
    for (int i = 0; i < kKeys; ++i) {
        const OwnedItem key = c.make(i), value = c.make(100 + i);
        // put answers 0 for a new key and 1 when it replaces a value.
        ASSERT_EQ(map->put(key.get(), value.get()), 0) << i;
        // Int32 items are plain numbers, so only the other types can show by address that the map
        // stored its own copy.
        if (c.type != PropertyItemType::Int32) {
            const OwnedItem found = map->find(key.get());
            EXPECT_NE(found.get(), value.get()) << "the map keeps its own copy";
        }
    }
    EXPECT_EQ(map->count(), kKeys);
    // With twenty keys, the ninth grows the map from 11 to 23 buckets and the eighteenth from 23
    // to 47, and 47 buckets give a threshold of 35.
    EXPECT_EQ(map->bucketCount(), 47);
    EXPECT_EQ(map->threshold(), 35);

    for (int i = 0; i < kKeys; ++i) {
        // The key is made anew, so finding it shows that keys compare by content, not by address.
        const OwnedItem found = map->find(c.make(i).get());
        EXPECT_EQ(c.read(found), c.read(c.make(100 + i))) << i;
    }
    EXPECT_EQ(map->put(c.make(3).get(), c.make(999).get()), 1) << "an existing key is replaced";
    EXPECT_EQ(map->count(), kKeys);
    EXPECT_EQ(c.read(map->find(c.make(3).get())), c.read(c.make(999)));

    EXPECT_TRUE(map->remove(c.make(5).get()));
    EXPECT_FALSE(map->remove(c.make(5).get()));
    EXPECT_FALSE(map->contains(c.make(5).get()));
    // An absent key finds 0.
    EXPECT_EQ(map->find(c.make(5).get()).get(), 0);
    EXPECT_EQ(map->count(), kKeys - 1);

    std::vector<OwnedItem> keys, values;
    // keys and values fill their vectors in one shared order, which the loop below checks pair by
    // pair.
    ASSERT_EQ(map->keys(keys), kKeys - 1);
    ASSERT_EQ(map->values(values), kKeys - 1);
    std::set<std::string> keyTexts, valueTexts, expectedKeys, expectedValues;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keyTexts.insert(c.read(keys[i]));
        valueTexts.insert(c.read(values[i]));
        // Listed in the same order: each value is the one stored under its key.
        EXPECT_EQ(c.read(map->find(keys[i].get())), c.read(values[i]));
    }
    for (int i = 0; i < kKeys; ++i) {
        if (i == 5) continue;
        expectedKeys.insert(c.read(c.make(i)));
        expectedValues.insert(c.read(c.make(i == 3 ? 999 : 100 + i)));
    }
    EXPECT_EQ(keyTexts, expectedKeys);
    EXPECT_EQ(valueTexts, expectedValues);

    // Listed copies belong to the caller: they outlive the map.
    map.reset();
    EXPECT_EQ(valueTexts.count(c.read(values.front())), 1u);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, PropertyMapItemTypes, testing::ValuesIn(kItemTypes), testing_support::CaseName());

TEST(PropertyMapHash, TextKeysHashByTheirBytes) {
    // The numbers fit h = 31 * h + byte starting from 0. For "abc": 97 * 961 + 98 * 31 + 99 =
    // 96354.
    EXPECT_EQ(PropertyMap::hashKey(PropertyItemType::Text, textItem("hWnd")), 3185381);
    EXPECT_EQ(PropertyMap::hashKey(PropertyItemType::Text, textItem("OnLButtonDblClk")), -1095445709);
    EXPECT_EQ(PropertyMap::hashKey(PropertyItemType::Text, textItem("abc")), 96354);
    // An Int32 key hashes to itself, and this Block key hashes to 0.
    EXPECT_EQ(PropertyMap::hashKey(PropertyItemType::Int32, -7), -7);
    EXPECT_EQ(PropertyMap::hashKey(PropertyItemType::Block, OwnedItem::bytes(Bytes{1, 2}).get()), 0);
    const OwnedItem wide = OwnedItem::wide(L"abc");
    // UTF-16 "abc" folds to upper case and then hashes as the bytes 'A',0,'B',0,'C',0.
    EXPECT_EQ(PropertyMap::hashKey(PropertyItemType::Utf16Bytes, wide.get()),
              PropertyMap::hashKey(PropertyItemType::Bytes, OwnedItem::bytes(Bytes{'A', 0, 'B', 0, 'C', 0}).get()))
        << "UTF-16 units hash as their two bytes each, after the case fold";
}

TEST(PropertyMapHash, Utf16KeysThatDifferOnlyInCaseAreOneKey) {
    // Lower and upper case, the accented letter included, give one hash and compare equal.
    const OwnedItem lower = OwnedItem::wide(L"caption\u00e9"), upper = OwnedItem::wide(L"CAPTION\u00c9");
    EXPECT_EQ(PropertyMap::hashKey(PropertyItemType::Utf16Bytes, lower.get()),
              PropertyMap::hashKey(PropertyItemType::Utf16Bytes, upper.get()));
    EXPECT_TRUE(PropertyMap::keysEqual(PropertyItemType::Utf16Bytes, lower.get(), upper.get()));
    MapPtr map = makeMap(PropertyItemType::Utf16Bytes, PropertyItemType::Int32, 101);
    EXPECT_EQ(map->put(lower.get(), 1), 0);
    // The second put replaces the first, so case never splits a key.
    EXPECT_EQ(map->put(upper.get(), 2), 1) << "found whatever bucket count the map has";
    EXPECT_EQ(map->find(lower.get()).get(), 2);
    // A shorter text that is a prefix is not equal.
    EXPECT_FALSE(PropertyMap::keysEqual(PropertyItemType::Utf16Bytes, lower.get(), OwnedItem::wide(L"captio").get()));
}

TEST(PropertyMapGrowth, TheNinthAndEighteenthNewKeysGrowTheMap) {
    MapPtr map = makeMap(PropertyItemType::Text, PropertyItemType::Int32);
    EXPECT_EQ(map->threshold(), 8);
    // The ninth key passes the threshold of 8 and grows the map to 23 buckets; the eighteenth
    // grows it to 47.
    const std::int32_t expectedBuckets[] = {11, 11, 11, 11, 11, 11, 11, 11, 23, 23, 23, 23, 23, 23, 23, 23, 23, 47};
    for (int i = 0; i < 18; ++i) {
        map->put(OwnedItem::text("k" + std::to_string(i)).get(), i);
        EXPECT_EQ(map->bucketCount(), expectedBuckets[i]) << "after key " << i + 1;
    }
    // Replacing adds no key, so the map does not grow.
    EXPECT_EQ(map->put(OwnedItem::text("k0").get(), 5), 1) << "replacing never grows";
    EXPECT_EQ(map->bucketCount(), 47);
}

TEST(PropertyMapCreate, RefusesANegativeBucketCountAndATinyLoadFactor) {
    // A bucket count of -1 is refused. The extra argument below is a load factor, and both 0 and a
    // tiny value are refused.
    EXPECT_EQ(PropertyMap::create(PropertyItemType::Int32, PropertyItemType::Int32, -1), nullptr);
    EXPECT_EQ(PropertyMap::create(PropertyItemType::Int32, PropertyItemType::Int32, 11, 0.0f), nullptr);
    EXPECT_EQ(PropertyMap::create(PropertyItemType::Int32, PropertyItemType::Int32, 11, 0.00000001f), nullptr);
}

TEST(PropertyMapCreate, AMapWithoutBucketsAnswersNothingUntilItsFirstPut) {
    // With 0 buckets every lookup misses; the first put grows the map to 2 * 0 + 1 = 1 bucket.
    MapPtr map = makeMap(PropertyItemType::Int32, PropertyItemType::Int32, 0);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->contains(4));
    EXPECT_EQ(map->find(4).get(), 0);
    EXPECT_FALSE(map->remove(4));
    EXPECT_EQ(map->put(4, 40), 0);
    EXPECT_EQ(map->bucketCount(), 1);
    EXPECT_EQ(map->find(4).get(), 40);
}

TEST(PropertyMapLookup, AbsentKeysAndZeroValuesAreToldApartByContains) {
    MapPtr map = makeMap(PropertyItemType::Text, PropertyItemType::Int32);
    map->put(textItem("zero"), 0);
    // find gives 0 both for a stored 0 and for an absent key; only contains tells the two apart.
    EXPECT_EQ(map->find(textItem("zero")).get(), 0);
    EXPECT_EQ(map->find(textItem("absent")).get(), 0);
    EXPECT_TRUE(map->contains(textItem("zero")));
    EXPECT_FALSE(map->contains(textItem("absent")));
}

TEST(PropertyMapLookup, TheEmptyTextIsStoredAsNoTextAndFoundByItOnly) {
    MapPtr map = makeMap(PropertyItemType::Text, PropertyItemType::Int32);
    const char empty[] = "";
    // The empty text is stored as item 0, so 0 and "" are one key, and the key listed back is 0.
    EXPECT_EQ(map->put(reinterpret_cast<PropertyItem>(empty), 7), 0);
    EXPECT_EQ(map->find(0).get(), 7);
    EXPECT_EQ(map->put(0, 8), 1) << "no text and the empty text are the same key";
    EXPECT_FALSE(map->contains(textItem(" ")));
    std::vector<OwnedItem> keys;
    ASSERT_EQ(map->keys(keys), 1);
    EXPECT_EQ(keys[0].get(), 0);
}

TEST(PropertyMapLookup, KeysSharingABucketAreToldApartAndTheHeadCanGo) {
    MapPtr map = makeMap(PropertyItemType::Int32, PropertyItemType::Int32);
    // Int32 keys hash to themselves, so 1, 12, 23 and 34 all leave 1 mod 11 and share bucket 1's
    // chain, with each new key at its head.
    map->put(1, 10);
    map->put(12, 120);  // bucket 1 of 11 as well, now the head of the chain
    map->put(23, 230);
    // Removes the head 23, then 12, leaving 1; 34 was never stored.
    EXPECT_TRUE(map->remove(23));
    EXPECT_EQ(map->find(12).get(), 120);
    EXPECT_TRUE(map->remove(12));
    EXPECT_EQ(map->find(1).get(), 10);
    EXPECT_FALSE(map->remove(34));
    EXPECT_EQ(map->count(), 1);
}

TEST(PropertyMapListing, KeysComeInBucketOrderAndAnEmptyMapListsNothing) {
    MapPtr map = makeMap(PropertyItemType::Text, PropertyItemType::Int32);
    std::vector<OwnedItem> keys;
    EXPECT_EQ(map->values(keys), 0);
    map->put(textItem("Border"), 1);  // bucket 10 of 11
    map->put(textItem("hWnd"), 2);    // bucket 1
    // "hWnd" hashes to 3185381, which leaves 1 mod 11. Keys are listed by ascending bucket, so
    // "hWnd" comes before "Border" although it was added later.
    ASSERT_EQ(map->keys(keys), 2);
    EXPECT_EQ(keys[0].asText(), "hWnd");
    EXPECT_EQ(keys[1].asText(), "Border");
}

TEST(PropertyMapItems, BlockCopiesAreWholeCopiesThatTheirOwnerFrees) {
    const std::uint8_t raw[] = {9, 8, 7};
    // Given a size, copyItem copies that many bytes into a block that records its own length.
    const PropertyItem sized = PropertyMap::copyItem(nullptr, PropertyItemType::Block, reinterpret_cast<PropertyItem>(raw), 3);
    ASSERT_NE(sized, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(byteBlockView(sized).begin(), byteBlockView(sized).end()),
              (std::vector<std::uint8_t>{9, 8, 7}));
    const PropertyItem copy = PropertyMap::copyItem(nullptr, PropertyItemType::Block, sized);
    EXPECT_NE(copy, sized) << "a block copied without a size takes its own length, not an address inside it";
    EXPECT_TRUE(PropertyMap::keysEqual(PropertyItemType::Block, copy, sized));
    // Freeing the first block leaves the copy readable.
    PropertyMap::freeItem(nullptr, PropertyItemType::Block, sized);
    EXPECT_EQ(byteBlockView(copy).size(), 3u);
    PropertyMap::freeItem(nullptr, PropertyItemType::Block, copy);
    // A null Bytes item copies to null. Null equals null, but not an empty byte item.
    EXPECT_EQ(PropertyMap::copyItem(nullptr, PropertyItemType::Bytes, 0), 0);
    EXPECT_TRUE(PropertyMap::keysEqual(PropertyItemType::Bytes, 0, 0));
    EXPECT_FALSE(PropertyMap::keysEqual(PropertyItemType::Bytes, 0, OwnedItem::bytes(Bytes{}).get()));
}

TEST(NativeObjectProperties, ReachTheMapInTheDataWordAndAnswerNeutrallyWithout) {
    PropertyMap* map = PropertyMap::create(PropertyItemType::Text, PropertyItemType::Int32);
    UiNativeObject* native = UiNativeObject::create({}, reinterpret_cast<std::uintptr_t>(map));
    // setProperty answers 0 for a new name and 1 when it replaces a value.
    EXPECT_EQ(UiNativeObject::setProperty(native, "hWnd", 44), 0);
    EXPECT_EQ(UiNativeObject::setProperty(native, "hWnd", 45), 1);
    EXPECT_EQ(UiNativeObject::getProperty(native, "hWnd"), 45);
    EXPECT_TRUE(UiNativeObject::hasProperty(native, "hWnd"));
    EXPECT_TRUE(UiNativeObject::removeProperty(native, "hWnd"));
    EXPECT_FALSE(UiNativeObject::removeProperty(native, "hWnd"));

    // A null object answers 2 and an object with data word 0 answers -1. get, has and remove
    // answer 0 or false.
    EXPECT_EQ(UiNativeObject::setProperty(nullptr, "hWnd", 1), 2);
    EXPECT_EQ(UiNativeObject::getProperty(nullptr, "hWnd"), 0);
    EXPECT_FALSE(UiNativeObject::hasProperty(nullptr, "hWnd"));
    EXPECT_FALSE(UiNativeObject::removeProperty(nullptr, "hWnd"));
    UiNativeObject* bare = UiNativeObject::create({}, 0);
    EXPECT_EQ(UiNativeObject::setProperty(bare, "hWnd", 1), -1) << "no map to put into";
    UiNativeObject::release(bare);
    UiNativeObject::release(native);
    PropertyMap::destroy(map);
}

}  // namespace
}  // namespace zorv
