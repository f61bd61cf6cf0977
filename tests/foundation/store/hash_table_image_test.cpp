/*
 * Checks HashTable's image, a byte form that starts with the 'h','a','s','h' tag and three more
 * words: key type, value type and count. Each entry then has a key field and a value field,
 * followed by a data part for text and arrays. Integer entries hold their values in the fields
 * directly. Text and array entries hold offsets into the data part, and an array's length word
 * sits in front of its bytes. toImage writes this form, and loadImage rebuilds a table from it,
 * sized for its entries. saveImageFile and loadImageFile carry the same bytes through a file
 * stream. A refused image must allocate nothing, or free again whatever the stream made, and must
 * leave the old table in place.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/store/hash_table.h"
#include "tests/foundation/store/table_heaps.h"
#include "tests/support/allocation_ledger.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::AllocationLedger;
using testing_support::heapsSince;
using testing_support::processHeaps;

// The image grows as needed, so tests can write words past its current end. Words are stored in
// the machine's byte order.
void putWord(Bytes& image, std::size_t offset, std::int32_t word) {
    if (image.size() < offset + 4) image.resize(offset + 4);
    std::memcpy(image.data() + offset, &word, 4);
}

// The image of the one entry "ab" -> 01 02 03, as the cache file holds it.
const Bytes kOneEntryImage = {
    0x68, 0x61, 0x73, 0x68, 0x0A, 0, 0, 0, 0x0B, 0, 0, 0, 0x01, 0, 0, 0,
    0x18, 0, 0, 0, 0x1B, 0, 0, 0,
    0x61, 0x62, 0x00,
    0x01, 0, 0, 0, 0x03, 0, 0, 0, 0x01, 0x02, 0x03};

TEST(HashTableImage, OneTextToBytesEntryIsWrittenByteForByte) {
    HashTable table;
    ASSERT_TRUE(table.create(ValueTypeCode::Text, ValueTypeCode::ByteArray));
    table.set(std::string("ab"), Bytes{1, 2, 3});
    EXPECT_EQ(table.toImage(), kOneEntryImage);
}

TEST(HashTableImage, LoadingSizesTheTableForItsEntries) {
    HashTable table;
    ASSERT_TRUE(table.loadImage(kOneEntryImage));
    EXPECT_EQ(table.bucketCount(), 12);
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.keyType(), ValueTypeCode::Text);
    EXPECT_EQ(table.valueType(), ValueTypeCode::ByteArray);
    EXPECT_EQ(table.get(std::string("ab")), HashItem(Bytes{1, 2, 3}));
}

TEST(HashTableImage, IntegerTablesHaveNoDataPartAndEmptyTablesOnlyTheHeader) {
    HashTable table;
    ASSERT_TRUE(table.create(ValueTypeCode::Int32, ValueTypeCode::Int32));
    // An empty table's image is only the 16-byte header, with a count of 0.
    EXPECT_EQ(table.toImage(), (Bytes{'h', 'a', 's', 'h', 3, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
    table.set(-2, 7);
    const Bytes image = table.toImage();
    // One integer entry adds 8 bytes: the key and value words at 16 and 20.
    ASSERT_EQ(image.size(), 24u);
    std::int32_t fields[2];
    std::memcpy(fields, image.data() + 16, 8);
    EXPECT_EQ(fields[0], -2);
    EXPECT_EQ(fields[1], 7);
}

TEST(HashTableImage, ARepeatedKeyLoadsWithItsLaterValue) {
    Bytes image = {'h', 'a', 's', 'h'};
    putWord(image, 4, 3);
    putWord(image, 8, 10);
    putWord(image, 12, 2);
    putWord(image, 16, 9);
    // Both entries have key 9. Their value fields point at 32 and 34, where "x" and "y" begin
    // right after the 32 bytes of header and fields.
    putWord(image, 20, 32);
    putWord(image, 24, 9);
    putWord(image, 28, 34);
    image.insert(image.end(), {'x', 0, 'y', 0});
    HashTable table;
    ASSERT_TRUE(table.loadImage(image));
    // The header says two entries, but the second one replaces the first, so one is left.
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.get(9), HashItem(std::string("y")));
}

TEST(HashTableImage, ABigMixedTableRoundTrips) {
    HashTable table;
    ASSERT_TRUE(table.create(ValueTypeCode::Text, ValueTypeCode::ByteArray));
    std::vector<std::pair<std::string, Bytes>> entries;
    for (int i = 0; i < 300; ++i) {
        std::string key = "\xCD\xBC\xB1\xEA/" + std::to_string(i);  // "图标/" + number
        Bytes value(static_cast<std::size_t>(i * 7), static_cast<std::uint8_t>(i));
        entries.emplace_back(key, value);
        // set returns 0 for each new key here. All 300 keys differ.
        ASSERT_EQ(table.set(key, value), 0);
    }
    const Bytes image = table.toImage();
    HashTable loaded;
    ASSERT_TRUE(loaded.loadImage(image));
    EXPECT_EQ(loaded.count(), 300);
    EXPECT_EQ(loaded.bucketCount(), 623) << "311 buckets to start, grown once past 233 entries";
    for (const auto& [key, value] : entries) EXPECT_EQ(loaded.get(key), HashItem(value)) << key;
    // Entry 0's value has 0 * 7 bytes, so the image must still carry an empty array.
    EXPECT_EQ(loaded.get(std::string("\xCD\xBC\xB1\xEA/0")), HashItem(Bytes{})) << "an empty array is kept";
}

TEST(HashTableImage, IntegerKeysAndTextValuesRoundTrip) {
    HashTable table;
    ASSERT_TRUE(table.create(ValueTypeCode::Int32, ValueTypeCode::Text));
    // 0x7FFFFFFF checks that the largest int32 key survives the round trip.
    for (std::int32_t key : {-5, 0, 17, 0x7FFFFFFF}) table.set(key, "v" + std::to_string(key));
    HashTable loaded;
    ASSERT_TRUE(loaded.loadImage(table.toImage()));
    EXPECT_EQ(loaded.count(), 4);
    for (std::int32_t key : {-5, 0, 17, 0x7FFFFFFF}) EXPECT_EQ(loaded.get(key), HashItem("v" + std::to_string(key)));
}

// A loaded table that a refused image must leave in place.
class HashTableImageRefusal : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(table.create(ValueTypeCode::Int32, ValueTypeCode::Int32));
        table.set(1, 100);
    }
    // The image is refused before anything is allocated (no heap, no block, not even
    // one made and freed again), and the old table stays.
    void expectRefused(const Bytes& image) {
        // This snapshot lets heapsSince list any heap that loadImage makes and leaves behind.
        const auto before = processHeaps();
        int allocations = -1;
        bool loaded = true;
        {
            AllocationLedger ledger;
            ASSERT_TRUE(ledger.watching());
            loaded = table.loadImage(image);
            // The count is read inside the block, before the ledger stops watching.
            allocations = ledger.allocations();
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(allocations, 0) << "nothing is allocated for a refused image";
        EXPECT_TRUE(heapsSince(before).empty());
        EXPECT_EQ(table.keyType(), ValueTypeCode::Int32);
        EXPECT_EQ(table.get(1), HashItem(100));
    }
    HashTable table;
};

TEST_F(HashTableImageRefusal, EveryTruncationOfAnImageIsRefused) {
    HashTable source;
    source.create(ValueTypeCode::Text, ValueTypeCode::ByteArray);
    source.set(std::string("first"), Bytes{9, 8, 7});
    source.set(std::string("second"), Bytes{});
    const Bytes image = source.toImage();
    // Every prefix of the two-entry image, from 0 bytes up to one byte short, must be refused.
    for (std::size_t size = 0; size < image.size(); ++size) {
        SCOPED_TRACE(size);
        expectRefused(Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size)));
    }
}

struct ForgedCase {
    const char* name;
    std::size_t offset;  // where the word of the one-entry image is forged
    std::int32_t word;
};

class HashTableForgedImage : public HashTableImageRefusal, public testing::WithParamInterface<ForgedCase> {};

TEST_P(HashTableForgedImage, IsRefusedBeforeAnyAllocation) {
    Bytes image = kOneEntryImage;
    putWord(image, GetParam().offset, GetParam().word);
    expectRefused(image);
}

// Each case overwrites one word of the one-entry image: the tag, a type code, the count, the
// entry's key or value field, or the value's length word.
INSTANTIATE_TEST_SUITE_P(Cases, HashTableForgedImage, testing::Values(
    ForgedCase{"UpperCaseTag", 0, 0x48534148},  // "HASH"
    ForgedCase{"KeyTypeFour", 4, 4},
    ForgedCase{"ValueTypeZero", 8, 0},
    ForgedCase{"NegativeCount", 12, -1},
    ForgedCase{"CountPastTheEnd", 12, 3},
    ForgedCase{"HugeCount", 12, 0x7FFFFFFF},
    ForgedCase{"KeyOffsetPastTheEnd", 16, 38},
    ForgedCase{"KeyOffsetFarOut", 16, -16},
    ForgedCase{"ValueHeaderPastTheEnd", 20, 31},
    ForgedCase{"ValueLengthPastTheEnd", 31, 4},
    ForgedCase{"NegativeValueLength", 31, -1},
    ForgedCase{"KeyTextRunsOffTheEnd", 16, 35}),
    testing_support::CaseName());

TEST_F(HashTableImageRefusal, ShortAndEmptyBytesAreRefused) {
    // 15 bytes is one short of the 16-byte header.
    expectRefused(Bytes(kOneEntryImage.begin(), kOneEntryImage.begin() + 15));
    expectRefused(Bytes{});
}

TEST_F(HashTableImageRefusal, TheCountOfAllocationsSeesAnImageThatLoads) {
    AllocationLedger ledger;
    ASSERT_TRUE(table.loadImage(kOneEntryImage));
    // A load that succeeds does show up in the ledger, so a count of 0 in the refusal tests is not
    // just the ledger missing something.
    EXPECT_EQ(ledger.heapsMade(), 1) << "the new table's heap";
    EXPECT_GE(ledger.allocations(), 4) << "the heap, its header, the buckets and the entry at least";
}

// The image as the cache file, written and read through the small buffer.
class HashTableImageFile : public testing::Test {
protected:
    testing_support::ScratchFolder folder{L"cache"};
    const std::wstring file = folder.pathOf(L"MemoryCache.dat");
};

TEST_F(HashTableImageFile, HoldsExactlyTheImageAndLoadsBack) {
    HashTable table;
    ASSERT_TRUE(table.create(ValueTypeCode::Text, ValueTypeCode::ByteArray));
    for (int i = 0; i < 200; ++i) {
        // About 800 KB, so that items cross the stream's buffer ends.
        table.set("icon" + std::to_string(i), Bytes(static_cast<std::size_t>(i) * 40, static_cast<std::uint8_t>(i)));
    }
    // The empty text key is a key like any other and must survive the file round trip.
    table.set(std::string(), Bytes{7});
    ASSERT_TRUE(table.saveImageFile(file));
    // The file must hold exactly the bytes of toImage, with no framing of its own.
    EXPECT_EQ(folder.readFile(L"MemoryCache.dat"), table.toImage());
    HashTable loaded;
    ASSERT_TRUE(loaded.loadImageFile(file));
    EXPECT_EQ(loaded.count(), 201);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(loaded.get("icon" + std::to_string(i)),
                  HashItem(Bytes(static_cast<std::size_t>(i) * 40, static_cast<std::uint8_t>(i))));
    }
    EXPECT_EQ(loaded.get(std::string()), HashItem(Bytes{7}));
}

TEST_F(HashTableImageFile, TheOneEntryFileMatchesTheImage) {
    HashTable table;
    ASSERT_TRUE(table.loadImage(kOneEntryImage));
    ASSERT_TRUE(table.saveImageFile(file));
    EXPECT_EQ(folder.readFile(L"MemoryCache.dat"), kOneEntryImage);
    HashTable none;
    // A table that was never created saves an empty file, and that still counts as success.
    ASSERT_TRUE(none.saveImageFile(file));
    EXPECT_TRUE(folder.readFile(L"MemoryCache.dat").empty()) << "no table, no bytes";
    // Saving into a folder that does not exist fails.
    EXPECT_FALSE(table.saveImageFile(folder.pathOf(L"missing\\MemoryCache.dat")));
}

TEST_F(HashTableImageFile, ItemsOutOfFieldOrderStillLoad) {
    // Two text-to-text entries whose items lie in reverse order.
    Bytes image = {'h', 'a', 's', 'h'};
    putWord(image, 4, 10);
    putWord(image, 8, 10);
    putWord(image, 12, 1);
    // The key field points at 26 and the value field at 24, so the value's text comes before the
    // key's in the data part.
    putWord(image, 16, 26);
    putWord(image, 20, 24);
    image.insert(image.end(), {'v', 0, 'k', 0});
    ASSERT_TRUE(folder.writeFile(L"MemoryCache.dat", image));
    HashTable table;
    ASSERT_TRUE(table.loadImageFile(file));
    EXPECT_EQ(table.get(std::string("k")), HashItem(std::string("v")));
}

TEST_F(HashTableImageFile, DamagedOrMissingFilesAreRefusedAndLeaveNothingBehind) {
    HashTable source;
    source.create(ValueTypeCode::Text, ValueTypeCode::ByteArray);
    source.set(std::string("first"), Bytes{9, 8, 7});
    source.set(std::string("second"), Bytes{});
    const Bytes image = source.toImage();
    HashTable table;
    table.create(ValueTypeCode::Int32, ValueTypeCode::Int32);
    table.set(1, 100);
    // Whatever the stream made before it met the damage is freed again.
    auto expectRefused = [&](const Bytes& bytes) {
        ASSERT_TRUE(folder.writeFile(L"MemoryCache.dat", bytes));
        const auto before = processHeaps();
        AllocationLedger ledger;
        EXPECT_FALSE(table.loadImageFile(file));
        EXPECT_EQ(ledger.outstanding(), 0);
        EXPECT_TRUE(heapsSince(before).empty());
        EXPECT_EQ(table.get(1), HashItem(100));
    };
    for (std::size_t size = 0; size < image.size(); ++size) {
        SCOPED_TRACE(size);
        expectRefused(Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size)));
    }
    Bytes forged = kOneEntryImage;
    // A count of 0x7FFFFFF0 fits the header, but entries that many cannot fit in the file.
    putWord(forged, 12, 0x7FFFFFF0);
    expectRefused(forged);
    forged = kOneEntryImage;
    // A huge value length makes the stream fail partway through the data part.
    putWord(forged, 31, 0x7FFFFFF0);
    expectRefused(forged);
    // A header or fields that do not fit the file are refused before the table's heap
    // is made.
    for (const auto& [offset, word] : {std::pair{12, 0x7FFFFFF0}, std::pair{16, 38}, std::pair{20, 31}}) {
        forged = kOneEntryImage;
        putWord(forged, static_cast<std::size_t>(offset), word);
        ASSERT_TRUE(folder.writeFile(L"MemoryCache.dat", forged));
        AllocationLedger ledger;
        EXPECT_FALSE(table.loadImageFile(file));
        EXPECT_EQ(ledger.heapsMade(), 0) << offset;
    }
    // A missing file is refused as well, and the old entry is still there afterwards.
    EXPECT_FALSE(table.loadImageFile(folder.pathOf(L"absent.dat")));
    EXPECT_EQ(table.get(1), HashItem(100));
}

}  // namespace
}  // namespace zorv
