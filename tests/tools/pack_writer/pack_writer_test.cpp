/*
 * Checks PackWriter, which gathers files and folders by name or from a folder tree and builds one
 * byte buffer. The buffer holds the entry bytes, then a JSON index of names, offsets and sizes,
 * then a marker, the index offset in decimal digits and a fixed trailer. readTail parses that end
 * back, so each test can compare offsets, index text and entry bytes. Entries added as plain are
 * stored as given, and the rest go through packCipher with the writer's key. A refused name leaves
 * the built bytes unchanged, and addTree must build exactly what adding the same content by name
 * builds.
 */
#include "tools/pack_writer/pack_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/pack/pack_cipher.h"
#include "foundation/pack/pack_format.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::ScratchFolder;

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// What the end of a pack says: where the marker is, the index's offset and its text.
struct Tail {
    // Byte offset of the marker within the whole pack.
    std::size_t marker = 0;
    // Parsed from the digits between the marker and the trailer.
    std::size_t indexOffset = 0;
    // The bytes from indexOffset up to the marker, with any trailing padding.
    std::string index;
};

// Searches only the last kPackTailSize bytes for the marker, so marker-like bytes further back in
// entry data are never taken. std::stoull then reads the digits between the marker and the
// trailer.
Tail readTail(const Bytes& pack) {
    Tail tail;
    EXPECT_GE(pack.size(), kPackTailSize);
    EXPECT_TRUE(std::equal(kPackTrailer.begin(), kPackTrailer.end(), pack.end() - kPackTrailer.size()));
    const auto window = pack.end() - static_cast<std::ptrdiff_t>(kPackTailSize);
    const auto marker = std::search(window, pack.end(), kPackMarker.begin(), kPackMarker.end());
    EXPECT_NE(marker, pack.end());
    tail.marker = static_cast<std::size_t>(marker - pack.begin());
    const std::string digits(marker + kPackMarker.size(), pack.end() - kPackTrailer.size());
    tail.indexOffset = std::stoull(digits);
    tail.index.assign(pack.begin() + static_cast<std::ptrdiff_t>(tail.indexOffset), marker);
    return tail;
}

// Drops trailing spaces only. When the text is all spaces, find_last_not_of gives npos, npos + 1
// wraps to 0, and everything is erased.
std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The key "k" is used to cipher each entry not marked plain.
TEST(PackWriterLayout, EntriesThenIndexMarkerOffsetAndTrailer) {
    PackWriter writer("k");
    const Bytes png(300, 0x89);
    ASSERT_TRUE(writer.addFile(L"index.html", bytesOf("<p>"), false));
    ASSERT_TRUE(writer.addFile(L"img/a.png", png, true));
    ASSERT_TRUE(writer.addFile(L"empty.txt", {}, false));
    ASSERT_TRUE(writer.addFolder(L"fonts"));
    const Bytes pack = writer.build();
    const Tail tail = readTail(pack);

    // Entries lie in index name order, not in the order they were added. empty.txt has size 0 at
    // offset 0, img/a.png fills 0 to 300 and index.html fills 300 to 303, so the index starts at
    // 303.
    EXPECT_EQ(tail.indexOffset, 303u);
    // A path splits at its separator into nested objects, and a folder is an empty object. "int"
    // is 1 for a plain entry and 0 for a ciphered one.
    EXPECT_EQ(trimmed(tail.index),
              "{\"files\":{\"empty.txt\":{\"offset\":0,\"size\":0,\"int\":0},\"fonts\":{},"
              "\"img\":{\"a.png\":{\"offset\":0,\"size\":300,\"int\":1}},"
              "\"index.html\":{\"offset\":300,\"size\":3,\"int\":0}}}");
    EXPECT_EQ(Bytes(pack.begin(), pack.begin() + 300), png) << "a plain entry is stored as it is";
    EXPECT_EQ(Bytes(pack.begin() + 300, pack.begin() + 303), packCipher(bytesOf("<p>"), bytesOf("k")));
    // The index runs right up to the marker, with nothing between them.
    EXPECT_EQ(tail.marker, tail.indexOffset + tail.index.size());
}

TEST(PackWriterLayout, ChineseNamesAreWrittenAsUtf8) {
    PackWriter writer;
    // A backslash nests the name as well, and the characters reach the index as UTF-8 bytes.
    ASSERT_TRUE(writer.addFile(L"\u9875\u9762\\\u9996\u9875.html", bytesOf("x"), true));  // 页面\首页.html
    const Tail tail = readTail(writer.build());
    EXPECT_NE(tail.index.find("\"\xE9\xA1\xB5\xE9\x9D\xA2\":{\"\xE9\xA6\x96\xE9\xA1\xB5.html\":"), std::string::npos)
        << tail.index;
}

TEST(PackWriterLayout, EntryBytesNeverComeBeforeTheMarkerInTheLastHundredBytes) {
    PackWriter writer;
    Bytes markers;
    // Twenty markers in one plain entry, so the entry's bytes look like a marker throughout.
    for (int i = 0; i < 20; ++i) markers.insert(markers.end(), kPackMarker.begin(), kPackMarker.end());
    ASSERT_TRUE(writer.addFile(L"m", markers, true));
    const Bytes pack = writer.build();
    const Tail tail = readTail(pack);
    // The single entry fills the start of the pack, so the index begins right after its bytes.
    EXPECT_EQ(tail.indexOffset, markers.size());
    EXPECT_EQ(tail.marker, tail.indexOffset + tail.index.size()) << "the first marker found is the real one";
}

TEST(PackWriterLayout, AnEmptyPackHoldsAnEmptyIndex) {
    const Tail tail = readTail(PackWriter().build());
    EXPECT_EQ(tail.indexOffset, 0u);
    EXPECT_EQ(trimmed(tail.index), "{\"files\":{}}");
}

struct BadNameCase {
    const char* name;
    std::wstring entry;
};

class PackWriterBadName : public testing::TestWithParam<BadNameCase> {};

TEST_P(PackWriterBadName, IsRefusedAndAddsNothing) {
    PackWriter writer;
    ASSERT_TRUE(writer.addFile(L"taken", bytesOf("1"), false));
    ASSERT_TRUE(writer.addFolder(L"folder"));
    // build is called again later and must return the same bytes, so the comparison shows the
    // refused add changed nothing.
    const Bytes before = writer.build();
    EXPECT_FALSE(writer.addFile(GetParam().entry, bytesOf("2"), false));
    EXPECT_FALSE(writer.error().empty());
    EXPECT_EQ(writer.build(), before);
}

// Covers an empty name, an empty part, a trailing separator, "." and ".." parts, an asterisk and a
// character outside code page 936. It also covers a duplicate, a path below an existing file and a
// file over an existing folder, using both separators.
INSTANTIATE_TEST_SUITE_P(Cases, PackWriterBadName, testing::Values(
    BadNameCase{"Empty", L""},
    BadNameCase{"EmptyPart", L"a\\\\b"},
    BadNameCase{"TrailingSeparator", L"a\\"},
    BadNameCase{"DotDot", L"..\\x"},
    BadNameCase{"Dot", L"a/./b"},
    BadNameCase{"Asterisk", L"a*b.js"},
    BadNameCase{"NotInCodePage936", L"\U0001F600.png"},
    BadNameCase{"SameFileAgain", L"taken"},
    BadNameCase{"BelowAFile", L"taken\\x"},
    BadNameCase{"FileOverAFolder", L"folder"}),
    testing_support::CaseName());

// The folder that the tree tests pack, and the same content added by name.
void fillFolder(const ScratchFolder& folder) {
    ASSERT_TRUE(folder.writeFile(L"index.html", "<html></html>"));
    ASSERT_TRUE(folder.writeFile(L"js\\lib\\a.min.js", "var a=1;"));
    ASSERT_TRUE(folder.writeFile(L"images\\logo.PNG", "\x89PNG"));
    ASSERT_TRUE(folder.writeFile(L"empty.txt", ""));
    ASSERT_TRUE(::CreateDirectoryW(folder.pathOf(L"fonts").c_str(), nullptr));
}

// Mirrors fillFolder with forward slashes. logo.PNG is marked plain, so addTree must match ".png"
// against ".PNG" regardless of case.
void addSameByName(PackWriter& writer) {
    ASSERT_TRUE(writer.addFile(L"index.html", bytesOf("<html></html>"), false));
    ASSERT_TRUE(writer.addFile(L"js/lib/a.min.js", bytesOf("var a=1;"), false));
    ASSERT_TRUE(writer.addFile(L"images/logo.PNG", bytesOf("\x89PNG"), true));
    ASSERT_TRUE(writer.addFile(L"empty.txt", {}, false));
    ASSERT_TRUE(writer.addFolder(L"fonts"));
}

TEST(PackWriterTree, PacksNestedFoldersEmptyFilesAndPlainExtensions) {
    ScratchFolder folder(L"pages");
    fillFolder(folder);
    PackWriter fromTree;
    // The list names the extensions whose files are stored plain.
    ASSERT_TRUE(fromTree.addTree(folder.path(), {L".png", L".jpg"})) << fromTree.error();
    PackWriter byName;
    addSameByName(byName);
    EXPECT_EQ(fromTree.build(), byName.build());
}

TEST(PackWriterTree, WritesThePackFile) {
    ScratchFolder folder(L"pages");
    fillFolder(folder);
    PackWriter writer;
    ASSERT_TRUE(writer.addTree(folder.path(), {L".png"}));
    // writeTo writes exactly the bytes build returns. A target inside a folder that does not exist
    // fails and leaves an error.
    ASSERT_TRUE(writer.writeTo(folder.pathOf(L"app.arae")));
    EXPECT_EQ(folder.readFile(L"app.arae"), writer.build());
    EXPECT_FALSE(writer.writeTo(folder.pathOf(L"missing\\app.arae")));
    EXPECT_FALSE(writer.error().empty());
}

TEST(PackWriterTree, AMissingFolderIsAFailure) {
    ScratchFolder folder(L"pages");
    PackWriter writer;
    EXPECT_FALSE(writer.addTree(folder.pathOf(L"missing")));
    EXPECT_FALSE(writer.error().empty());
}

}  // namespace
}  // namespace zorv
