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

}  // namespace
}  // namespace zorv
