#include "foundation/system/folders.h"

#include <windows.h>

#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/text/conversions.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::ScratchFolder;

TEST(EnsureFolder, MakesEveryFolderOnTheWayWithOrWithoutTheLastBackslash) {
    ScratchFolder scratch{L"folders"};
    EXPECT_TRUE(ensureFolder(scratch.textPathOf(L"a\\b\\c")));
    EXPECT_TRUE(::PathIsDirectoryW(scratch.pathOf(L"a\\b\\c").c_str()));
    // The web data folder's path has a doubled backslash: the temporary folder's own
    // and the one before "miniblink".
    EXPECT_TRUE(ensureFolder(scratch.textPathOf(L"t\\") + "\\miniblink\\"));
    EXPECT_TRUE(::PathIsDirectoryW(scratch.pathOf(L"t\\miniblink").c_str()));
}

// Folders are made by the system's own calls: no folder maker's DLL (dbghelp) comes into
// a start, whether its folders are there already or not.
TEST(EnsureFolder, AnExistingFolderIsAnsweredWithoutLoadingTheFolderMaker) {
    ScratchFolder scratch{L"folders"};
    ASSERT_TRUE(::CreateDirectoryW(scratch.pathOf(L"here").c_str(), nullptr));
    ASSERT_EQ(::GetModuleHandleW(L"dbghelp.dll"), nullptr);
    EXPECT_TRUE(ensureFolder(scratch.textPathOf(L"here")));
    EXPECT_TRUE(ensureFolder(scratch.textPathOf(L"here\\")));
    EXPECT_EQ(::GetModuleHandleW(L"dbghelp.dll"), nullptr);
}

struct SeparatorCase {
    const char* name;
    const wchar_t* folder;  // under the scratch folder, as the caller writes it
    const wchar_t* made;    // the same folder written with backslashes
    bool slashesInTheScratchPath;  // the scratch folder's own path written with "/" too
};

class EnsureFolderSeparators : public testing::TestWithParam<SeparatorCase> {};

// The system takes "/" for a separator as well as "\": a temporary folder written with
// "/" in the environment reaches the folder maker so, and every folder on the way is made.
TEST_P(EnsureFolderSeparators, MakesEveryFolderOnTheWay) {
    const SeparatorCase& c = GetParam();
    ScratchFolder scratch{L"folders"};
    std::wstring under = scratch.path();
    if (c.slashesInTheScratchPath) std::replace(under.begin(), under.end(), L'\\', L'/');
    EXPECT_TRUE(ensureFolder(wideToText(under + L"\\" + c.folder)));
    EXPECT_TRUE(::PathIsDirectoryW(scratch.pathOf(c.made).c_str()));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, EnsureFolderSeparators,
    testing::Values(SeparatorCase{"Slashes", L"a/b/c", L"a\\b\\c", false},
                    SeparatorCase{"SlashAtTheEnd", L"a/b/", L"a\\b", false},
                    SeparatorCase{"Mixed", L"a\\b/c\\d", L"a\\b\\c\\d", false},
                    SeparatorCase{"MixedEndingInASlash", L"a/b\\c/", L"a\\b\\c", false},
                    // The web data folder, "\miniblink\" after a temporary folder written
                    // with "/" whose last folders are not there yet.
                    SeparatorCase{"TemporaryFolderWithSlashes", L"temp/user\\miniblink\\",
                                  L"temp\\user\\miniblink", true}),
    testing_support::CaseName());

struct FileInTheWayCase {
    const char* name;
    const wchar_t* folder;  // under the scratch folder, whose file "f" is a file
};

class EnsureFolderWithAFile : public testing::TestWithParam<FileInTheWayCase> {};

// A file where a folder should be is no folder: the caller would go on to write into
// a folder that is not there.
TEST_P(EnsureFolderWithAFile, IsRefused) {
    ScratchFolder scratch{L"folders"};
    ASSERT_TRUE(scratch.writeFile(L"f", std::string_view("not a folder")));
    EXPECT_FALSE(ensureFolder(scratch.textPathOf(GetParam().folder)));
    EXPECT_FALSE(::PathIsDirectoryW(scratch.pathOf(GetParam().folder).c_str()));
}

INSTANTIATE_TEST_SUITE_P(Paths, EnsureFolderWithAFile,
                         testing::Values(FileInTheWayCase{"TheFolderItself", L"f"},
                                         FileInTheWayCase{"TheFolderItselfWithItsBackslash", L"f\\"},
                                         FileInTheWayCase{"AFolderOnTheWay", L"f\\sub"}),
                         testing_support::CaseName());

struct DoubleByteCase {
    const char* name;
    const wchar_t* folder;  // under the scratch folder
    const wchar_t* absent;  // what a cut at the character's second byte would make; null: none
};

class EnsureFolderOnCharacters : public testing::TestWithParam<DoubleByteCase> {};

// "乗" is 81 5C in code page 936: its second byte is the backslash's, and no folder
// ends there.
TEST_P(EnsureFolderOnCharacters, ADoubleByteCharacterIsNoSeparator) {
    const DoubleByteCase& c = GetParam();
    ScratchFolder scratch{L"folders"};
    const std::string path = scratch.textPathOf(c.folder);
    ASSERT_NE(path.find("\x81\x5C"), std::string::npos);
    EXPECT_TRUE(ensureFolder(path));
    EXPECT_TRUE(::PathIsDirectoryW(scratch.pathOf(c.folder).c_str()));
    if (c.absent != nullptr) {
        EXPECT_FALSE(::PathFileExistsW(scratch.pathOf(c.absent).c_str())) << "a folder cut at the second byte";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, EnsureFolderOnCharacters,
    testing::Values(DoubleByteCase{"InTheLastFolder", L"x\u4E57y", L"x\u4E57"},
                    DoubleByteCase{"InAFolderOnTheWay", L"x\u4E57y\\z", L"x\u4E57"},
                    // The path's last byte is 5C, and still no backslash ends it.
                    DoubleByteCase{"EndingTheLastFolder", L"a\u4E57", nullptr},
                    DoubleByteCase{"EndingAFolderOnTheWay", L"a\u4E57\\b", nullptr}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
