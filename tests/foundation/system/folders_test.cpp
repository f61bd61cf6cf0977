#include "foundation/system/folders.h"

#include <windows.h>

#include <shlwapi.h>

#include <gtest/gtest.h>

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

// The folder maker's DLL is not part of a start whose folders are there already.
TEST(EnsureFolder, AnExistingFolderIsAnsweredWithoutLoadingTheFolderMaker) {
    ScratchFolder scratch{L"folders"};
    ASSERT_TRUE(::CreateDirectoryW(scratch.pathOf(L"here").c_str(), nullptr));
    ASSERT_EQ(::GetModuleHandleW(L"dbghelp.dll"), nullptr);
    EXPECT_TRUE(ensureFolder(scratch.textPathOf(L"here")));
    EXPECT_TRUE(ensureFolder(scratch.textPathOf(L"here\\")));
    EXPECT_EQ(::GetModuleHandleW(L"dbghelp.dll"), nullptr);
}

}  // namespace
}  // namespace zorv
