/*
 * Checks PackReader against packs that PackWriter builds from a scratch folder, and against packs
 * put together byte by byte with rawPack. Reads go through many address forms, through index
 * paths, comma-separated lists and numbered chunks. Chunks hand out the stored bytes, while
 * readFile deciphers entries whose "int" flag is even or absent. Damaged packs must be refused,
 * with no handle, index or heap block left behind. Folder mode serves plain files from the folder
 * named like the pack and refuses any name that leaves that folder.
 */
#include "foundation/pack/pack_reader.h"

#include <gtest/gtest.h>

#include "foundation/pack/pack_cipher.h"
#include "foundation/pack/pack_format.h"
#include "foundation/json/json_heap.h"
#include "tests/support/allocation_ledger.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"
#include "tools/pack_writer/pack_writer.h"

namespace zorv {
namespace {

using testing_support::AllocationLedger;
using testing_support::ScratchFolder;

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

constexpr std::string_view kKey = "\xD4\xBF\xB3\xD7-key-16-bytes";  // "钥匙" and ASCII

// A pack put together by hand: entries, index text, marker, the offset digits as
// given (the entries' length when none) and the trailer.
Bytes rawPack(std::string_view entries, std::string_view index, std::string digits = {}) {
    Bytes pack = bytesOf(entries);
    // The offset digits give where the index starts, right after the entries. For "abcd" the
    // default is "4".
    if (digits.empty()) digits = std::to_string(entries.size());
    pack.insert(pack.end(), index.begin(), index.end());
    pack.insert(pack.end(), kPackMarker.begin(), kPackMarker.end());
    pack.insert(pack.end(), digits.begin(), digits.end());
    pack.insert(pack.end(), kPackTrailer.begin(), kPackTrailer.end());
    return pack;
}

// True when no handle of this process (or any other) keeps the file open.
bool nobodyHolds(const std::wstring& path) {
    // Share mode 0 makes this open fail while any other handle to the file exists. A valid handle
    // therefore shows the reader has let the file go.
    UniqueFileHandle exclusive(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    return exclusive.valid();
}

struct IndexPathCase {
    const char* name;
    std::string entry;
    std::string path;
};

class PackIndexPath : public testing::TestWithParam<IndexPathCase> {};

TEST_P(PackIndexPath, EscapesDotsAndBracketsAndTurnsSeparatorsIntoPathDots) {
    // Judging by these cases, a leading "\\" or ".\\" is dropped, separators become path dots,
    // literal dots and brackets get a backslash, and '*' reads as a dot. An empty name or a lone
    // separator gives an empty path.
    EXPECT_EQ(PackReader::indexPath(GetParam().entry), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackIndexPath, testing::Values(
    IndexPathCase{"LeadingBackslash", "\\index.html", "files.index\\.html"},
    IndexPathCase{"Bare", "index.html", "files.index\\.html"},
    IndexPathCase{"DotBackslash", ".\\index.html", "files.index\\.html"},
    IndexPathCase{"Nested", "\\lang\\zh-CN.min.json", "files.lang.zh-CN\\.min\\.json"},
    IndexPathCase{"Brackets", "\\lib\\a[1].js", "files.lib.a\\[1\\]\\.js"},
    IndexPathCase{"AsteriskReadsAsDot", "a*js", "files.a\\.js"},
    IndexPathCase{"Empty", "", ""},
    IndexPathCase{"OnlyBackslash", "\\", ""}),
    testing_support::CaseName());

TEST(PackFolderForPack, DropsTheExtensionAndEndsWithABackslash) {
    // "D:\\Apps\\app.arae" loses ".arae" and gains a trailing backslash. A path with no extension,
    // or one that is only an extension, comes back unchanged.
    EXPECT_EQ(PackReader::folderForPack("D:\\Apps\\app.arae"), "D:\\Apps\\app\\");
    EXPECT_EQ(PackReader::folderForPack("D:\\Apps\\app"), "D:\\Apps\\app");
    EXPECT_EQ(PackReader::folderForPack(".arae"), ".arae");
}

// The pages folder that the writer packs: nested folders, plain and enciphered
// files, an empty file, a name with brackets, and Chinese names (added by name, as
// not every test machine can hold them on disk).
class PackReaderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pages.writeFile(L"index.html", "<html>\xD6\xD0\xCE\xC4</html>"));
        ASSERT_TRUE(pages.writeFile(L"lang\\zh-CN.min.json", "{\"tips\":\"\xCC\xE1\xCA\xBE\"}"));
        ASSERT_TRUE(pages.writeFile(L"images\\logo.png", logo));
        ASSERT_TRUE(pages.writeFile(L"lib\\a[1].js", "var a=[1];"));
        ASSERT_TRUE(pages.writeFile(L"js\\lib\\deep\\x.min.js", big));
        ASSERT_TRUE(pages.writeFile(L"empty.txt", ""));
        PackWriter writer(kKey);
        // The {L".png"} list names the files stored plain:
        // TheKeyDecidesWhatEncipheredEntriesReadAs reads logo.png under a wrong key.
        ASSERT_TRUE(writer.addTree(pages.path(), {L".png"})) << writer.error();
        // 页面\首页.html
        ASSERT_TRUE(writer.addFile(L"\u9875\u9762\\\u9996\u9875.html", bytesOf("\xCA\xD7\xD2\xB3"), false));
        ASSERT_TRUE(writer.writeTo(folder.pathOf(L"app.arae"))) << writer.error();
        // Every test of this fixture starts with the reader open on the written pack.
        ASSERT_TRUE(reader.open(pack, kKey));
    }

    Bytes onDisk(const wchar_t* name) const { return pages.readFile(name); }

    ScratchFolder folder{L"pack"};
    ScratchFolder pages{L"pages"};
    // The reader takes the pack path as narrow text, while the scratch folder writes through the
    // wide path.
    const std::string pack = folder.textPathOf(L"app.arae");
    const Bytes logo = Bytes{0x89, 'P', 'N', 'G', 0, 0xFF, 0xFE, 0xFE};
    // 70003 bytes: with a chunk size of 30000 this is two full chunks and a last chunk of 10003.
    const std::string big = std::string(70000, 'z') + "end";
    PackReader reader;
};

struct AddressCase {
    const char* name;
    std::string entry;
    const wchar_t* file;
};

class PackReaderAddresses : public PackReaderTest, public testing::WithParamInterface<AddressCase> {};

TEST_P(PackReaderAddresses, ReadBackTheFileByteForByte) {
    // readFile returns the deciphered content, so it must equal the file the writer packed.
    EXPECT_EQ(reader.readFile(GetParam().entry), onDisk(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(Forms, PackReaderAddresses, testing::Values(
    AddressCase{"Slash", "/index.html", L"index.html"},
    AddressCase{"Backslash", "\\index.html", L"index.html"},
    AddressCase{"Bare", "index.html", L"index.html"},
    AddressCase{"DotBackslash", ".\\index.html", L"index.html"},
    AddressCase{"NestedSlashes", "/lang/zh-CN.min.json", L"lang\\zh-CN.min.json"},
    AddressCase{"NestedBare", "lang\\zh-CN.min.json", L"lang\\zh-CN.min.json"},
    AddressCase{"Plain", "/images/logo.png", L"images\\logo.png"},
    AddressCase{"Brackets", "/lib/a[1].js", L"lib\\a[1].js"},
    AddressCase{"Deep", "js/lib/deep/x.min.js", L"js\\lib\\deep\\x.min.js"},
    AddressCase{"Empty", "/empty.txt", L"empty.txt"}),
    testing_support::CaseName());

TEST_F(PackReaderTest, ChineseNamesAndOtherFormsReachTheSameEntries) {
    // A name given in narrow text reaches the entry the writer added under its wide name.
    EXPECT_EQ(reader.readFile("/\xD2\xB3\xC3\xE6/\xCA\xD7\xD2\xB3.html"), bytesOf("\xCA\xD7\xD2\xB3"));
    // readEntry takes an index path directly, without the name conversion that readFile does.
    EXPECT_EQ(reader.readEntry("files.index\\.html"), onDisk(L"index.html"));
    EXPECT_EQ(reader.readEntry(PackReader::indexPath("\\images\\logo.png")), logo);
    EXPECT_TRUE(reader.readFile("/missing.html").empty());
    EXPECT_TRUE(reader.readFile("").empty());
    EXPECT_TRUE(reader.readFile("\\").empty());
    // A name that only reaches a folder of the index reads as empty, the same as a missing one.
    EXPECT_TRUE(reader.readFile("/lang").empty()) << "a folder is no file";
}

TEST_F(PackReaderTest, ListsJoinTheFilesInOrderAndSkipEmptyNames) {
    Bytes expected = onDisk(L"lib\\a[1].js");
    const Bytes second = onDisk(L"index.html");
    expected.insert(expected.end(), second.begin(), second.end());
    // Names are read in list order and their bytes joined. The empty names between and after the
    // commas add nothing.
    EXPECT_EQ(reader.readFiles("/lib/a[1].js,,index.html,"), expected);
    EXPECT_TRUE(reader.readFiles("").empty());
}

TEST_F(PackReaderTest, TheKeyDecidesWhatEncipheredEntriesReadAs) {
    PackReader other;
    // Opening with a wrong key still succeeds. The key only matters once an enciphered entry is
    // read.
    ASSERT_TRUE(other.open(pack, "another key"));
    EXPECT_NE(other.readFile("/index.html"), onDisk(L"index.html"));
    EXPECT_EQ(other.readFile("/images/logo.png"), logo) << "plain entries need no key";
}

TEST_F(PackReaderTest, ChunksComeAsStoredAndEndAfterTheLast) {
    // readChunk never deciphers, so the expected chunks are the enciphered form of `big`.
    const Bytes stored = packCipher(bytesOf(big), packKeyBytes(kKey));
    // A call with a name and no buffer prepares that entry and returns its chunk count: 70003 /
    // 30000, rounded up, is 3.
    EXPECT_EQ(reader.readChunk("/js/lib/deep/x.min.js", nullptr, 0, 30000), 3);
    Bytes joined;
    Bytes chunk;
    for (int k = 1; k <= 3; ++k) {
        // An empty name keeps reading the entry that was prepared last. Chunk k covers bytes (k -
        // 1) * 30000 up to the entry's end.
        const std::int32_t count = reader.readChunk("", &chunk, k, 30000);
        EXPECT_EQ(count, k < 3 ? 30000 : 10003);
        joined.insert(joined.end(), chunk.begin(), chunk.end());
    }
    EXPECT_EQ(joined, stored) << "chunks are never deciphered";
    // A number past the last chunk returns 0 and empties the buffer.
    EXPECT_EQ(reader.readChunk("", &chunk, 4, 30000), 0);
    EXPECT_TRUE(chunk.empty());
    EXPECT_EQ(reader.readChunk("", &chunk, 0, 30000), -1) << "chunks count from 1";
    EXPECT_EQ(reader.readChunk("", &chunk, 1, 0), -1) << "a chunk size of 0 divides nothing";
    EXPECT_EQ(reader.readChunk("\\", &chunk, 1), -1);
    // An empty entry has no chunks.
    EXPECT_EQ(reader.readChunk("/empty.txt"), 0);
    // The call with no arguments returns 1 and leaves nothing prepared, as the next line checks.
    EXPECT_EQ(reader.readChunk(), 1);
    EXPECT_EQ(reader.readChunk("", &chunk, 1), 0) << "after a reset there is nothing to hand out";
}

TEST_F(PackReaderTest, ChunksEndWhereTheFileEndsWhenItWasCutShortAfterOpening) {
    const char* name = "/js/lib/deep/x.min.js";
    JsonDocument entry;
    ASSERT_TRUE(entry.load(reader.indexJson(PackReader::indexPath("\\js\\lib\\deep\\x.min.js"))));
    // The offset comes from the entry's own index JSON, so the cut below lands inside this entry.
    const std::int64_t offset = entry.asInt64("offset");
    ASSERT_EQ(entry.asInt64("size"), 70003);
    {
        // Another program cuts the pack 40,000 bytes into the entry.
        UniqueFileHandle writer(::CreateFileW(folder.pathOf(L"app.arae").c_str(), GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        // The handle shares reading and writing, so it opens beside the reader's own handle on the
        // pack.
        ASSERT_TRUE(writer.valid());
        LARGE_INTEGER end{};
        // Offset + 40000 keeps the first 40000 of the entry's 70003 bytes.
        end.QuadPart = offset + 40000;
        ASSERT_TRUE(::SetFilePointerEx(writer.get(), end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(::SetEndOfFile(writer.get()));
    }
    // The count follows what the file now holds: 40000 / 30000, rounded up, is 2.
    EXPECT_EQ(reader.readChunk(name, nullptr, 0, 30000), 2) << "chunks of what the file holds";
    Bytes chunk;
    EXPECT_EQ(reader.readChunk("", &chunk, 2, 30000), 10000);
    EXPECT_EQ(chunk.size(), 10000u);
    EXPECT_EQ(reader.readChunk("", &chunk, 3, 30000), 0);
    // readFile also stops at the file's end instead of failing.
    EXPECT_EQ(reader.readFile(name).size(), 40000u);
}

TEST_F(PackReaderTest, OpensOnceUntilClosedAndShowsItsIndex) {
    EXPECT_TRUE(reader.isOpen());
    EXPECT_FALSE(reader.folderMode());
    EXPECT_EQ(reader.path(), pack);
    EXPECT_NE(reader.fileHandle(), nullptr);
    EXPECT_FALSE(reader.open(pack, kKey)) << "a second open is refused";
    // 70043 equals 0 + 8 + 17 + 70003 + 15, the sizes of empty.txt, logo.png, index.html, x.min.js
    // and zh-CN.min.json, the entries that lie ahead of this one. "int":0 marks it enciphered.
    EXPECT_EQ(reader.indexJson("files.lib.a\\[1\\]\\.js"), "{\"offset\":70043,\"size\":10,\"int\":0}");
    // The second argument asks for the JSON with line breaks. Without it the text is one line, as
    // the check above shows.
    EXPECT_NE(reader.indexJson("files.lib", true).find('\n'), std::string::npos);
    reader.close();
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(reader.fileHandle(), nullptr);
    EXPECT_TRUE(nobodyHolds(folder.pathOf(L"app.arae")));
    EXPECT_TRUE(reader.readFile("/index.html").empty()) << "a closed reader reads nothing";
    // A closed reader can be opened again, and it then reads as it did before.
    ASSERT_TRUE(reader.open(pack, kKey));
    EXPECT_EQ(reader.readFile("/index.html"), onDisk(L"index.html"));
}

TEST_F(PackReaderTest, AReadOnlyPackOpens) {
    reader.close();
    // A read-only file cannot be opened for writing, so this open passing shows the reader asks
    // only to read.
    ASSERT_TRUE(::SetFileAttributesW(folder.pathOf(L"app.arae").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(reader.open(pack, kKey));
    EXPECT_EQ(reader.readFile("/images/logo.png"), logo);
}

struct FlagCase {
    const char* name;
    std::string member;  // the entry's "int" member, or none
    bool plain;
};

class PackReaderIntFlag : public testing::TestWithParam<FlagCase> {};

TEST_P(PackReaderIntFlag, OddMeansPlainAndEverythingElseEnciphered) {
    ScratchFolder folder(L"flag");
    const std::string content = "0123456789";
    // The 60 spaces make the pack long enough for the tail the reader looks for at its end.
    const std::string index = "{\"files\":{\"a.js\":{\"offset\":0,\"size\":10" + GetParam().member + "}}}" +
                              std::string(60, ' ');
    ASSERT_TRUE(folder.writeFile(L"app.arae", rawPack(content, index)));
    PackReader reader;
    ASSERT_TRUE(reader.open(folder.textPathOf(L"app.arae"), "k"));
    // An odd "int" means the stored bytes come back as they are. Zero, two or no member mean they
    // are deciphered with the key "k".
    const Bytes expected = GetParam().plain ? bytesOf(content) : packCipher(bytesOf(content), bytesOf("k"));
    EXPECT_EQ(reader.readFile("a.js"), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackReaderIntFlag, testing::Values(
    FlagCase{"One", ",\"int\":1", true},
    FlagCase{"MinusOne", ",\"int\":-1", true},
    FlagCase{"Three", ",\"int\":3", true},
    FlagCase{"Zero", ",\"int\":0", false},
    FlagCase{"Two", ",\"int\":2", false},
    FlagCase{"Absent", "", false}),
    testing_support::CaseName());

struct DamageCase {
    const char* name;
    Bytes pack;
};

const std::string kGoodIndex = "{\"files\":{\"a.js\":{\"offset\":0,\"size\":4,\"int\":1}}}" + std::string(60, ' ');

// A pack of the entries "abcd" and this index, long enough for its tail.
Bytes paddedPack(std::string_view index) { return rawPack("abcd", std::string(index) + std::string(60, ' ')); }

Bytes withoutMarker() {
    Bytes pack = rawPack("abcd", kGoodIndex);
    // Counting back from the end, this passes a 10-byte trailer, the one digit "4" and a 10-byte
    // marker.
    pack[pack.size() - 10 - 1 - 10] ^= 0xFF;  // the marker's first byte
    return pack;
}

// The pack's last `count` bytes.
Bytes lastBytes(const Bytes& pack, std::size_t count) {
    return Bytes(pack.end() - static_cast<std::ptrdiff_t>(count), pack.end());
}

Bytes withTrailer(std::uint8_t last) {
    Bytes pack = rawPack("abcd", kGoodIndex);
    // Only the trailer's last byte is changed, so every other part of the pack stays well formed.
    pack.back() = last;
    return pack;
}

class PackReaderDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(PackReaderDamage, IsRefusedAndLeavesNothingOpen) {
    ScratchFolder folder(L"damaged");
    ASSERT_TRUE(folder.writeFile(L"app.arae", GetParam().pack));
    PackReader reader;
    // The refusal must also undo everything the failed open did along the way.
    EXPECT_FALSE(reader.open(folder.textPathOf(L"app.arae"), "k"));
    EXPECT_FALSE(reader.isOpen()) << "a failed open closes the reader";
    EXPECT_EQ(reader.fileHandle(), nullptr);
    EXPECT_TRUE(nobodyHolds(folder.pathOf(L"app.arae")));
    EXPECT_TRUE(reader.readFile("a.js").empty());
    // indexJson with no arguments is the whole index, and a refused pack keeps none.
    EXPECT_EQ(reader.indexJson(), "") << "no index of a refused pack is kept";
}

TEST_P(PackReaderDamage, IsRefusedLeavingNoHeapBlockBehind) {
    ScratchFolder folder(L"damaged");
    ASSERT_TRUE(folder.writeFile(L"app.arae", GetParam().pack));
    const std::string path = folder.textPathOf(L"app.arae");
    {
        // Once, so that the JSON library's pool and the system's first-use tables are there.
        PackReader first;
        // This first refusal happens outside the ledger, so one-time setup is not counted as a
        // leak.
        EXPECT_FALSE(first.open(path, "k"));
    }
    PackReader reader;
    // The ledger sees the system's and the runtime's blocks; the JSON library cuts its
    // own blocks from its pool, which its heap counts.
    const std::size_t jsonBlocksBefore = jsonHeap()->liveBlocks();
    AllocationLedger ledger;
    ASSERT_TRUE(ledger.watching());
    // This key is too long for a short string's own room. A copy of it kept by the reader would
    // show up as an outstanding block.
    const bool opened = reader.open(path, "a key longer than a short string's own room");
    const int outstanding = ledger.outstanding();
    EXPECT_FALSE(opened);
    EXPECT_EQ(outstanding, 0) << "the refusal left blocks that the reader still holds";
    EXPECT_EQ(jsonHeap()->liveBlocks(), jsonBlocksBefore) << "the refused index left JSON blocks";
}

// The cases cover a missing or shortened tail, a broken trailer or marker, and offset digits that
// overrun, do not parse or overflow. They also cover an index that is not JSON, and entries at any
// depth, including inside other entries or arrays, that are negative or reach past the entry
// bytes.
INSTANTIATE_TEST_SUITE_P(Cases, PackReaderDamage, testing::Values(
    DamageCase{"Empty", Bytes{}},
    DamageCase{"ShorterThanATail", lastBytes(rawPack("abcd", kGoodIndex), 99)},
    DamageCase{"WrongTrailer", withTrailer(0x91)},
    DamageCase{"NoMarker", withoutMarker()},
    DamageCase{"OffsetPastTheMarker", rawPack("abcd", kGoodIndex, "9999")},
    DamageCase{"OffsetBeyondTheFile", rawPack("abcd", kGoodIndex, "99999999999999999")},
    DamageCase{"OffsetNotDigits", rawPack("abcd", kGoodIndex, "4x")},
    DamageCase{"OffsetTooLong", rawPack("abcd", kGoodIndex, "99999999999999999999999")},
    DamageCase{"IndexNotJson", rawPack("abcd", "{\"files\": not json" + std::string(70, ' '))},
    DamageCase{"EntryPastTheEnd",
               rawPack("abcd", "{\"files\":{\"a.js\":{\"offset\":0,\"size\":4000}}}" + std::string(60, ' '))},
    DamageCase{"NestedEntryPastTheEnd",
               rawPack("abcd", "{\"files\":{\"js\":{\"b.js\":{\"offset\":3,\"size\":200}}}}" + std::string(60, ' '))},
    DamageCase{"NegativeOffset",
               rawPack("abcd", "{\"files\":{\"a.js\":{\"offset\":-1,\"size\":4}}}" + std::string(60, ' '))},
    DamageCase{"NegativeSize",
               rawPack("abcd", "{\"files\":{\"a.js\":{\"offset\":0,\"size\":-5}}}" + std::string(60, ' '))},
    // An index path can name an entry inside an entry ("a.bin/sub"), or one in an array.
    DamageCase{"EntryInsideAnEntryPastTheEnd",
               paddedPack("{\"files\":{\"a.bin\":{\"offset\":0,\"size\":1,"
                          "\"sub\":{\"offset\":0,\"size\":1000000000000}}}}")},
    DamageCase{"NegativeOffsetInsideAnEntry",
               paddedPack("{\"files\":{\"a.bin\":{\"offset\":0,\"size\":1,\"sub\":{\"offset\":-1,\"size\":1}}}}")},
    DamageCase{"EntryTwoLevelsDownPastTheEnd",
               paddedPack("{\"files\":{\"a.bin\":{\"offset\":0,\"size\":1,\"sub\":{\"offset\":0,\"size\":1,"
                          "\"deeper\":{\"offset\":2,\"size\":5000}}}}}")},
    DamageCase{"EntryInAnArrayPastTheEnd",
               paddedPack("{\"files\":{\"a.bin\":{\"offset\":0,\"size\":1,\"list\":[1,{\"offset\":0,\"size\":5000}]}}}")}),
    testing_support::CaseName());

TEST(PackReaderOpen, EntriesInsideEntriesThatLieInTheFileAreRead) {
    ScratchFolder folder(L"inner");
    ASSERT_TRUE(folder.writeFile(
        L"app.arae", paddedPack("{\"files\":{\"a.bin\":{\"offset\":0,\"size\":1,\"int\":1,"
                                "\"sub\":{\"offset\":1,\"size\":3,\"int\":1}}}}")));
    PackReader reader;
    ASSERT_TRUE(reader.open(folder.textPathOf(L"app.arae"), "k"));
    EXPECT_EQ(reader.readFile("a.bin"), bytesOf("a"));
    // An entry inside an entry is addressed with a slash: "a.bin/sub" reads bytes 1 to 3 of
    // "abcd".
    EXPECT_EQ(reader.readFile("a.bin/sub"), bytesOf("bcd"));
}

TEST(PackReaderOpen, AMissingPackIsRefused) {
    ScratchFolder folder(L"missing");
    PackReader reader;
    EXPECT_FALSE(reader.open(folder.textPathOf(L"app.arae"), "k"));
    EXPECT_FALSE(reader.isOpen());
    // An empty path is refused too, not only a path to a file that is not there.
    EXPECT_FALSE(reader.open("", "k"));
}

TEST(PackReaderOpen, AnIndexLookingOnlyLikeAnEntryWhereItIsAFolderStillOpens) {
    // A folder holding files named "offset" and "size" is no entry of its own.
    ScratchFolder folder(L"names");
    PackWriter writer("k");
    ASSERT_TRUE(writer.addFile(L"odd\\offset", bytesOf("1"), true));
    ASSERT_TRUE(writer.addFile(L"odd\\size", bytesOf("22"), true));
    ASSERT_TRUE(writer.writeTo(folder.pathOf(L"app.arae")));
    PackReader reader;
    ASSERT_TRUE(reader.open(folder.textPathOf(L"app.arae"), "k"));
    // The file named "size" is still found, which shows the folder's members were not taken for an
    // entry's own fields.
    EXPECT_EQ(reader.readFile("odd/size"), bytesOf("22"));
}

class PackReaderFolderMode : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.writeFile(L"app\\index.html", "<p>debug</p>"));
        ASSERT_TRUE(folder.writeFile(L"app\\lang\\zh-CN.min.json", "{}"));
        ASSERT_TRUE(folder.writeFile(L"secret.txt", "outside"));
        // The third argument selects folder mode: files come from the "app" folder beside the pack
        // path, and the pack file itself is never needed.
        ASSERT_TRUE(reader.open(folder.textPathOf(L"app.arae"), "k", true));
    }
    ScratchFolder folder{L"debug"};
    PackReader reader;
};

TEST_F(PackReaderFolderMode, ServesPlainFilesFromTheFolderNamedLikeThePack) {
    EXPECT_TRUE(reader.folderMode());
    // In folder mode the path is the folder, ending with a backslash, and no file handle is held.
    EXPECT_EQ(reader.path(), folder.textPathOf(L"app\\"));
    EXPECT_EQ(reader.fileHandle(), nullptr);
    EXPECT_EQ(reader.readFile("/index.html"), bytesOf("<p>debug</p>"));
    EXPECT_EQ(reader.readFile("lang/zh-CN.min.json"), bytesOf("{}"));
    EXPECT_EQ(reader.readFiles("/index.html,lang\\zh-CN.min.json"), bytesOf("<p>debug</p>{}"));
    EXPECT_TRUE(reader.readFile("/missing.html").empty());
}

TEST_F(PackReaderFolderMode, RefusesNamesThatLeaveTheFolder) {
    for (const char* name : {"../secret.txt", "\\..\\secret.txt", "lang/../../secret.txt", ".. /secret.txt",
                             "lang\\...\\..\\secret.txt"}) {
        EXPECT_TRUE(reader.readFile(name).empty()) << name;
        // A refused name in a list only adds nothing, so the list still yields index.html's bytes.
        EXPECT_TRUE(reader.readFiles(std::string("index.html,") + name) == bytesOf("<p>debug</p>")) << name;
    }
    const std::string absolute = folder.textPathOf(L"secret.txt");
    EXPECT_TRUE(reader.readFile(absolute).empty()) << "a drive letter";
    EXPECT_TRUE(reader.readFile("C:secret.txt").empty());
    // A drive-relative name and a name with a stream suffix are refused just like climbing out
    // with "..".
    EXPECT_TRUE(reader.readFile("index.html:stream").empty());
}

TEST(PackReaderFolderModeOpen, NeedsNoFolder) {
    PackReader reader;
    // Folder mode opens even with no folder and an empty key. Reads then find nothing.
    EXPECT_TRUE(reader.open("D:\\x\\app.arae", {}, true));
    EXPECT_EQ(reader.path(), "D:\\x\\app\\");
    EXPECT_TRUE(reader.readFile("/index.html").empty());
    // As in pack mode, a second open is refused while the reader is open.
    EXPECT_FALSE(reader.open("D:\\x\\app.arae", {}, true));
}

// Chinese file names on disk, where the machine's file system can hold them.
TEST(PackReaderChineseFolder, PacksAndReadsChineseNamesFromAFolder) {
    ScratchFolder pages(L"cn");
    if (!pages.writeFile(L"\u6587\u4EF6\u5939\\\u56FE\u6807.png", "icon")) {  // 文件夹\图标.png
        GTEST_SKIP() << "this machine cannot hold non-ASCII file names";
    }
    ASSERT_TRUE(pages.writeFile(L"\u9996\u9875.html", "\xCA\xD7\xD2\xB3"));  // 首页.html
    PackWriter writer("k");
    ASSERT_TRUE(writer.addTree(pages.path(), {L".png"})) << writer.error();
    ScratchFolder out(L"cnpack");
    ASSERT_TRUE(writer.writeTo(out.pathOf(L"app.arae")));
    PackReader reader;
    ASSERT_TRUE(reader.open(out.textPathOf(L"app.arae"), "k"));
    // Narrow-text names reach the entries the writer took from the wide names on disk.
    EXPECT_EQ(reader.readFile("/\xCE\xC4\xBC\xFE\xBC\xD0/\xCD\xBC\xB1\xEA.png"), bytesOf("icon"));
    EXPECT_EQ(reader.readFile("\xCA\xD7\xD2\xB3.html"), bytesOf("\xCA\xD7\xD2\xB3"));
}

}  // namespace
}  // namespace zorv
