// The replaced-file writes seen through their file calls: what reaches the disk before
// the old file goes, what a failed flush leaves, and what a leftover temporary file of
// a killed write can do to the next write.
#include "app/config/replaced_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/system/whole_file.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

// The system's calls, each recorded first; a flush can be made to fail.
class RecordedFileCalls final : public ReplacedFileCalls {
public:
    struct Step {
        std::string what;           // "flush" or "replace"
        long long flushedSize = 0;  // the open file's size at its flush
        std::wstring from, to;      // a replacement's files
    };

    bool flush(HANDLE file) const override {
        LARGE_INTEGER size{};
        ::GetFileSizeEx(file, &size);
        steps.push_back({"flush", size.QuadPart, {}, {}});
        return !failFlush && systemReplacedFileCalls().flush(file);
    }
    bool replace(const std::wstring& from, const std::wstring& to) const override {
        steps.push_back({"replace", 0, from, to});
        return systemReplacedFileCalls().replace(from, to);
    }

    bool failFlush = false;
    mutable std::vector<Step> steps;
};

// One of the three writes, putting `text` into the file at `path`.
using Write = bool (*)(const std::string& path, const std::string& text, const ReplacedFileCalls& calls);

ByteView bytesOf(std::string_view text) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}
bool writeText(const std::string& path, std::string_view text) {
    return writeWholeFile(textToWide(path), bytesOf(text));
}

bool writeContent(const std::string& path, const std::string& text, const ReplacedFileCalls& calls) {
    return replaceFileContent(path, bytesOf(text), calls);
}
// The copy gets the text in place of what it holds, as the profile functions rewrite a file.
bool writeThroughCopy(const std::string& path, const std::string& text, const ReplacedFileCalls& calls) {
    return changeFileThroughCopy(path, [&](const std::string& copy) { return writeText(copy, text); }, calls);
}
bool writeFromWriter(const std::string& path, const std::string& text, const ReplacedFileCalls& calls) {
    return replaceFileFromWriter(path, [&](const std::string& temporary) { return writeText(temporary, text); }, calls);
}

struct WriteCase {
    const char* name;
    Write write;
};

class ReplacedFiles : public ::testing::TestWithParam<WriteCase> {
protected:
    std::string text(const wchar_t* name) const {
        const Bytes bytes = scratch.readFile(name);
        return std::string(bytes.begin(), bytes.end());
    }
    bool exists(const wchar_t* name) const {
        return ::GetFileAttributesW(scratch.pathOf(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    std::string path() const { return scratch.textPathOf(L"JDB.json"); }

    testing_support::ScratchFolder scratch{L"replaced"};
    RecordedFileCalls calls;
};

// A power cut right after the replacement must find the new content on the disk.
TEST_P(ReplacedFiles, TheNewContentIsFlushedWholeBeforeItReplacesTheFile) {
    ASSERT_TRUE(scratch.writeFile(L"JDB.json", "{\"items\":[1,2,3]}"));
    ASSERT_TRUE(GetParam().write(path(), "{\"items\":[]}", calls));
    EXPECT_EQ(text(L"JDB.json"), "{\"items\":[]}");
    ASSERT_EQ(calls.steps.size(), 2u);
    EXPECT_EQ(calls.steps[0].what, "flush");
    EXPECT_EQ(calls.steps[0].flushedSize, 12);
    EXPECT_EQ(calls.steps[1].what, "replace");
    EXPECT_EQ(calls.steps[1].from, scratch.pathOf(L"JDB.json.tmp"));
    EXPECT_EQ(calls.steps[1].to, scratch.pathOf(L"JDB.json"));
}

TEST_P(ReplacedFiles, AFailedFlushKeepsTheOldFileAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(scratch.writeFile(L"JDB.json", "{\"items\":[1]}"));
    calls.failFlush = true;
    EXPECT_FALSE(GetParam().write(path(), "{}", calls));
    EXPECT_EQ(text(L"JDB.json"), "{\"items\":[1]}");
    EXPECT_FALSE(exists(L"JDB.json.tmp"));
    for (const RecordedFileCalls::Step& step : calls.steps) {
        EXPECT_NE(step.what, "replace");
    }
}

// A killed write leaves its temporary file; the user then removes the file itself. The
// next write must not bring the leftover's content back.
TEST_P(ReplacedFiles, ALeftoverTemporaryFileNeverBecomesTheFile) {
    ASSERT_TRUE(scratch.writeFile(L"JDB.json.tmp", "old items and more"));
    ASSERT_TRUE(GetParam().write(path(), "new", calls));
    EXPECT_EQ(text(L"JDB.json"), "new");
    EXPECT_FALSE(exists(L"JDB.json.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Writes, ReplacedFiles, ::testing::Values(
    WriteCase{"Content", &writeContent},
    WriteCase{"ThroughCopy", &writeThroughCopy},
    WriteCase{"FromWriter", &writeFromWriter}),
    testing_support::CaseName());

// A leftover keeps the attributes it was made with: a copy of a read-only picture is
// read-only too (0x21 with the archive mark), and a read-only file refuses its delete. Were
// it to stay, every later write of the file would fail, for good.
struct LeftoverCase {
    const char* name;
    Write write;
    DWORD attributes;
};

class LeftoverAttributes : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(LeftoverAttributes, NeverStopTheNextWrite) {
    const testing_support::ScratchFolder scratch{L"replaced"};
    const LeftoverCase& c = GetParam();
    const std::wstring leftover = scratch.pathOf(L"icon.png.tmp");
    ASSERT_TRUE(scratch.writeFile(L"icon.png", "old icon"));
    ASSERT_TRUE(scratch.writeFile(L"icon.png.tmp", "half a pic"));
    ASSERT_TRUE(::SetFileAttributesW(leftover.c_str(), c.attributes));
    ASSERT_EQ(::GetFileAttributesW(leftover.c_str()) & c.attributes, c.attributes) << "the files keep no such marks";
    EXPECT_TRUE(c.write(scratch.textPathOf(L"icon.png"), "new icon", systemReplacedFileCalls()));
    const Bytes bytes = scratch.readFile(L"icon.png");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new icon");
    EXPECT_EQ(::GetFileAttributesW(leftover.c_str()), INVALID_FILE_ATTRIBUTES);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftoverAttributes, ::testing::Values(
    LeftoverCase{"ReadOnlyCopyBeforeContent", &writeContent, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
    LeftoverCase{"ReadOnlyCopyBeforeACopy", &writeThroughCopy, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
    LeftoverCase{"ReadOnlyCopyBeforeAWriter", &writeFromWriter, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
    LeftoverCase{"ReadOnly", &writeFromWriter, FILE_ATTRIBUTE_READONLY},
    LeftoverCase{"ReadOnlyHiddenSystem", &writeContent,
                 FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    LeftoverCase{"Hidden", &writeContent, FILE_ATTRIBUTE_HIDDEN},
    LeftoverCase{"System", &writeThroughCopy, FILE_ATTRIBUTE_SYSTEM}),
    testing_support::CaseName());

struct WriterCase {
    const char* name;
    const char* left;  // what the writer leaves in its file; null: no file
    bool answer;       // what the writer answers
    bool readOnly;     // whether the file it leaves is marked read-only (a copy of a read-only file)
};

class WriterOutcomes : public ::testing::TestWithParam<WriterCase> {};

// Another program's output replaces the file only when it ended well and left content.
TEST_P(WriterOutcomes, ReplaceTheFileOnlyWhenTheWriterSucceededWithContent) {
    const testing_support::ScratchFolder scratch{L"replaced"};
    ASSERT_TRUE(scratch.writeFile(L"icon.png", "old icon"));
    const WriterCase& c = GetParam();
    const bool replaced = replaceFileFromWriter(scratch.textPathOf(L"icon.png"), [&](const std::string& temporary) {
        EXPECT_EQ(::GetFileAttributesW(textToWide(temporary).c_str()), INVALID_FILE_ATTRIBUTES);
        if (c.left != nullptr) {
            EXPECT_TRUE(writeText(temporary, c.left));
            if (c.readOnly) {
                EXPECT_TRUE(::SetFileAttributesW(textToWide(temporary).c_str(), FILE_ATTRIBUTE_READONLY));
            }
        }
        return c.answer;
    });
    const bool wanted = c.answer && c.left != nullptr && *c.left != '\0';
    EXPECT_EQ(replaced, wanted);
    const Bytes bytes = scratch.readFile(L"icon.png");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), wanted ? std::string(c.left) : "old icon");
    EXPECT_EQ(::GetFileAttributesW(scratch.pathOf(L"icon.png.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, WriterOutcomes, ::testing::Values(
    WriterCase{"SucceededWithContent", "new icon", true, false},
    WriterCase{"SucceededWithoutAFile", nullptr, true, false},
    WriterCase{"SucceededWithAnEmptyFile", "", true, false},
    WriterCase{"FailedLeavingAFile", "cut ic", false, false},
    // A copy stopped part-way before its read-only mark was taken off.
    WriterCase{"FailedLeavingAReadOnlyFile", "cut ic", false, true}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
