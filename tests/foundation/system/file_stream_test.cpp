/*
 * Checks the buffered file streams against a file longer than two buffers. The writer must put
 * pieces of any size back in order. The reader must split at stop bytes that fall across buffer
 * ends and refuse reads past the end. Both must fail on paths that cannot open.
 */
#include "foundation/system/file_stream.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

// More than two buffers' worth, with a NUL every 1,000 bytes.
Bytes content() {
    // The extra 12,345 bytes leave a tail that is not a whole buffer, so the last buffer is read
    // and written only partly filled.
    Bytes bytes(2 * kFileStreamBuffer + 12345);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Byte i is 1 + i % 200, which is never 0, except at indexes 999, 1999 and so on. Each
        // 1,000-byte run is therefore 999 non-stop bytes and then one stop byte.
        bytes[i] = i % 1000 == 999 ? 0 : static_cast<std::uint8_t>(1 + i % 200);
    }
    return bytes;
}

class FileStreamTest : public testing::Test {
protected:
    testing_support::ScratchFolder folder{L"stream"};
    const std::wstring file = folder.pathOf(L"data.bin");
    const Bytes bytes = content();
};

TEST_F(FileStreamTest, PiecesOfAnySizeAreWrittenInOrder) {
    FileWriteStream out(file);
    ASSERT_TRUE(out.isOpen());
    std::size_t done = 0;
    const std::size_t steps[] = {1, 7, kFileStreamBuffer - 3, 0, 2 * kFileStreamBuffer};
    for (std::size_t step : steps) {
        step = std::min(step, bytes.size() - done);
        EXPECT_TRUE(out.write(bytes.data() + done, step));
        done += step;
    }
    // What the steps left is written in one piece, and finish must follow before the file is read
    // back.
    EXPECT_TRUE(out.write(bytes.data() + done, bytes.size() - done));
    EXPECT_TRUE(out.finish());
    EXPECT_EQ(folder.readFile(L"data.bin"), bytes);
}

TEST_F(FileStreamTest, ReadsAndReadsUntilAStopByteAcrossBufferEnds) {
    ASSERT_TRUE(folder.writeFile(L"data.bin", bytes));
    FileReadStream in(file);
    ASSERT_TRUE(in.isOpen());
    EXPECT_EQ(in.size(), bytes.size());
    Bytes joined;
    Bytes piece;
    // Each readUntil takes 999 bytes plus the stop byte, so position moves 1,000 at a time. The
    // tail after the last stop byte has none, so it is read with read.
    while (in.position() + 1000 <= bytes.size()) {
        ASSERT_TRUE(in.readUntil(0, piece));
        EXPECT_EQ(piece.size(), 999u);
        joined.insert(joined.end(), piece.begin(), piece.end());
        // The piece leaves out the stop byte, so it is put back to rebuild the file.
        joined.push_back(0);
    }
    Bytes rest(bytes.size() - in.position());
    ASSERT_TRUE(in.read(rest.data(), rest.size()));
    joined.insert(joined.end(), rest.begin(), rest.end());
    EXPECT_EQ(joined, bytes);
    std::uint8_t more;
    EXPECT_FALSE(in.read(&more, 1)) << "nothing past the end";
}

TEST_F(FileStreamTest, AStopByteThatNeverComesIsAFailure) {
    ASSERT_TRUE(folder.writeFile(L"data.bin", "no stop here"));
    FileReadStream in(file);
    Bytes piece;
    // Reaching the file's end without the stop byte makes readUntil answer false.
    EXPECT_FALSE(in.readUntil(0, piece));
}

TEST_F(FileStreamTest, MissingFilesAndFoldersDoNotOpen) {
    FileReadStream in(folder.pathOf(L"missing.bin"));
    EXPECT_FALSE(in.isOpen());
    EXPECT_EQ(in.size(), 0u);
    std::uint8_t byte;
    EXPECT_FALSE(in.read(&byte, 1));
    // The folder "missing" does not exist, so the writer cannot create the file.
    FileWriteStream out(folder.pathOf(L"missing\\data.bin"));
    EXPECT_FALSE(out.isOpen());
    EXPECT_FALSE(out.write("x", 1));
    EXPECT_FALSE(out.finish());
}

}  // namespace
}  // namespace zorv
