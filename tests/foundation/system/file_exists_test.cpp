/*
 * Checks that `fileExistsW` and the narrow `fileExists` agree on files, folders with or without a
 * trailing backslash, a non-ASCII name, missing paths and the empty path, all below a scratch
 * folder.
 */
#include "foundation/system/file_exists.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::ScratchFolder;

struct ExistsCase {
    const char* name;
    const wchar_t* relative;  // below the scratch folder; null: the empty path
    bool exists;
};

class FileExists : public ::testing::TestWithParam<ExistsCase> {
protected:
    // Writing the files also creates `folder`, so the folder cases have something to find.
    void SetUp() override {
        ASSERT_TRUE(scratch.writeFile(L"folder\\note.txt", "note"));
        ASSERT_TRUE(scratch.writeFile(L"\x6771.txt", "east"));
    }
    ScratchFolder scratch{L"file-exists"};
};

TEST_P(FileExists, AnswersForFilesAndFolders) {
    // A null relative path stands for the empty path itself, not the scratch folder.
    const std::wstring path = GetParam().relative != nullptr ? scratch.pathOf(GetParam().relative) : L"";
    EXPECT_EQ(fileExistsW(path), GetParam().exists);
    // The narrow form goes through `wideToText`, so the non-ASCII name also tests that conversion.
    EXPECT_EQ(fileExists(wideToText(path)), GetParam().exists);
}

INSTANTIATE_TEST_SUITE_P(Paths, FileExists, ::testing::Values(
    ExistsCase{"File", L"folder\\note.txt", true},
    ExistsCase{"Folder", L"folder", true},
    ExistsCase{"FolderWithBackslash", L"folder\\", true},
    ExistsCase{"DoubleByteName", L"\x6771.txt", true},
    ExistsCase{"Missing", L"folder\\none.txt", false},
    ExistsCase{"InAMissingFolder", L"none\\note.txt", false},
    ExistsCase{"Empty", nullptr, false}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
