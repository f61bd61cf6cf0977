// The fixture of the stand-in engine's own tests: the engine loaded once per process,
// forgotten before each test, and small helpers to start it and read its answers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/system/whole_file.h"
#include "foundation/text/conversions.h"
#include "tests/support/engine/engine_control.h"
#include "tests/support/message_pump.h"

namespace zorv::testing_support {

inline StandInEngine& standInEngine() {
    static StandInEngine engine;
    return engine;
}

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standIn.loaded()) << "mb.dll is not beside the test program";
        control.stubReset();
    }
    void TearDown() override { control.stubReset(); }

    // The engine started without settings and one view made.
    engine::View startView() {
        api.wkeInitialize();
        return api.wkeCreateWebView();
    }

    std::vector<std::string> violations() const { return standIn.violations(); }

    // Dispatches this thread's messages until none is left.
    static void pumpMessages() { testing_support::pumpMessages(); }

    StandInEngine& standIn = standInEngine();
    const engine::EngineApi& api = standIn.api();
    const StandInControls& control = standIn.control();
};

// The lines of a report or log file the stand-in wrote (CR LF ends each); none when
// there is no file.
inline std::vector<std::string> fileLines(const std::wstring& path) {
    const std::optional<Bytes> bytes = readWholeFile(path);
    std::vector<std::string> lines;
    if (!bytes) return lines;
    const std::string text(bytes->begin(), bytes->end());
    for (std::size_t start = 0, end; start < text.size(); start = end + 2) {
        end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// True when some violation holds the text.
inline bool anyHolds(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts) {
        if (text.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace zorv::testing_support
