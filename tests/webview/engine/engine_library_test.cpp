#include "webview/engine/engine_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/search_places.h"

namespace zorv {
namespace {

TEST(EngineApi, ExportNamesAreUniqueAndKeepTheSpellingTheEngineExports) {
    for (std::size_t i = 0; i < engine::kExportCount; ++i) {
        for (std::size_t j = i + 1; j < engine::kExportCount; ++j) {
            EXPECT_STRNE(engine::kExportNames[i], engine::kExportNames[j]);
        }
    }
    bool found = false;
    for (const char* name : engine::kExportNames) found = found || std::strcmp(name, "wkeGetUserKayValue") == 0;
    EXPECT_TRUE(found);
}

TEST(EngineLibrary, AMissingDllLeavesEveryEntryNullAndCallsAnswerNeutrally) {
    const EngineLibrary library(programFolder() + L"no-such-folder\\mb.dll");
    const engine::EngineApi& api = library.api();
    EXPECT_FALSE(library.loaded());
    EXPECT_EQ(api.wkeCreateWebView, nullptr);
    EXPECT_EQ(callEngine(api.wkeCreateWebView), nullptr);
    EXPECT_EQ(callEngine(api.wkeGetWidth, nullptr), 0);
    EXPECT_EQ(callEngine(api.wkeIsInitialize), 0u);
    EXPECT_EQ(callEngine(api.wkeGetZoomFactor, nullptr), 0.0f);
    const engine::CaretRect caret = callEngine(api.wkeGetCaretRect, nullptr);
    EXPECT_EQ(caret.width, 0);
    callEngine(api.wkeResize, nullptr, 10, 10);  // nothing to call, nothing happens
}

TEST(EngineLibrary, AFileThatIsNoDllLoadsNothing) {
    const EngineLibrary library(programFolder() + L"test_webview_engine.exe.missing");
    EXPECT_FALSE(library.bindFrom(programFolder() + L"also-missing.dll"));
    EXPECT_FALSE(library.loaded());
}

// The program's engine is bound by the path of the program's own folder, read here from
// the program's file name; never by the library search. This program has no engine
// beside it, but a decoy "mb.dll" in the current folder and on PATH, where the search
// looks (as the bare-name load at the end shows): the program's engine stays missing.
TEST(EngineLibrary, ProgramEngineIsMbDllInTheProgramFolder) {
    const std::wstring folder = testing_support::folderOfThisProgram();
    EXPECT_EQ(programEngine().path(), folder + L"mb.dll");
    EXPECT_EQ(programFolder(), folder);

    const testing_support::ScratchFolder scratch(L"decoys");
    const testing_support::SearchPathDecoys decoys(scratch, folder + L"decoy\\mb.dll", L"mb.dll");
    ASSERT_TRUE(decoys.ready());

    EXPECT_EQ(programEngine().api().wkeCreateWebView, nullptr);
    EXPECT_FALSE(programEngine().loaded());
    EXPECT_EQ(::GetModuleHandleW(L"mb.dll"), nullptr) << "no decoy was loaded";

    const HMODULE found = ::LoadLibraryW(L"mb.dll");
    ASSERT_NE(found, nullptr) << "the search finds a decoy";
    ::FreeLibrary(found);
}

TEST(EngineApi, BooleanResultsCountOnlyTheirLowByte) {
    EXPECT_FALSE(engine::engineTrue(0x100));
    EXPECT_TRUE(engine::engineTrue(0x101));
    EXPECT_TRUE(engine::engineTrue(1));
}

}  // namespace
}  // namespace zorv
