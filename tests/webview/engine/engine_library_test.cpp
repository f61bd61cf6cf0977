#include "webview/engine/engine_library.h"

#include <gtest/gtest.h>

#include <cstring>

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

TEST(EngineLibrary, ProgramEngineIsMbDllInTheProgramFolder) {
    EXPECT_EQ(programEngine().path(), programFolder() + L"mb.dll");
    EXPECT_EQ(programFolder().back(), L'\\');
}

TEST(EngineApi, BooleanResultsCountOnlyTheirLowByte) {
    EXPECT_FALSE(engine::engineTrue(0x100));
    EXPECT_TRUE(engine::engineTrue(0x101));
    EXPECT_TRUE(engine::engineTrue(1));
}

}  // namespace
}  // namespace zorv
