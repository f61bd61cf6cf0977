// The end-to-end tests' fixture: a program folder of the test's own (the demo's page,
// settings and items with the built Zorv.exe and the stand-in engine), the launcher
// started in it with a page-actions script, and readers of what the page saw (the
// stand-in engine's report) and of the engine's call log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/startup_folder.h"
#include "tools/launcher_driver/launcher_process.h"

namespace zorv::testing_support {

class LauncherFixture : public ::testing::Test {
protected:
    LauncherFixture() {
        made = makeProgramFolder(folder(), demoSources(ZORV_SOURCE_ROOT_W, ZORV_PROGRAM_PATH_W, ZORV_ENGINE_PATH_W),
                                 &error);
    }

    // The run left the user's Startup folder as it found it: no shortcut to this
    // folder, which goes with the test.
    void TearDown() override { expectNoStartupShortcutLeft(scratch.textPath() + "\\"); }

    const std::wstring& folder() const { return scratch.path(); }
    std::wstring pathOf(const std::wstring& relative) const { return scratch.pathOf(relative); }
    std::wstring reportPath() const { return scratch.pathOf(L"temp\\page.report"); }
    std::wstring logPath() const { return scratch.pathOf(L"temp\\calls.log"); }

    // Starts the launcher with the page's actions (one a line, "timeout 20000" first);
    // false when it did not start.
    bool start(const std::vector<std::string>& actions, LauncherProcess& process,
               std::vector<std::wstring> environment = {}) const {
        std::string script = "timeout 20000\n";
        for (const std::string& action : actions) script += action + "\n";
        if (!scratch.writeFile(L"temp\\page.actions", script)) return false;
        ::DeleteFileW(reportPath().c_str());
        environment.push_back(L"ZORV_ENGINE_ACTIONS=" + pathOf(L"temp\\page.actions"));
        environment.push_back(L"ZORV_ENGINE_REPORT=" + reportPath());
        if (withCallLog) environment.push_back(L"ZORV_ENGINE_LOG=" + logPath());
        return process.start(folder(), environment);
    }
    bool start(const std::vector<std::string>& actions, std::vector<std::wstring> environment = {}) {
        return start(actions, launcher, std::move(environment));
    }

    // The page's report once its actions ended ("done" or a failure), or as it stands
    // when the time ran out or the launcher ended.
    std::vector<std::string> pageReport(DWORD timeoutMs = 20000) const {
        waitUntil(
            [&] {
                const auto lines = readLines(reportPath());
                return !lines.empty() && (lines.back() == "done" || lines.back().starts_with("fail") ||
                                          lines.back().starts_with("error"));
            },
            timeoutMs, 10);
        return readLines(reportPath());
    }

    // The first report line that begins with the text; empty when none does.
    static std::string lineStarting(const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& line : lines) {
            if (line.starts_with(start)) return line;
        }
        return {};
    }

    // Engine calls of the log with the function's name ("call", thread, name, arguments).
    std::vector<std::string> loggedCalls(const std::string& name) const {
        std::vector<std::string> found;
        for (const std::string& line : readLines(logPath())) {
            const std::size_t first = line.find('\t');
            const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
            if (second == std::string::npos) continue;
            const std::size_t end = line.find('\t', second + 1);
            if (line.substr(second + 1, end == std::string::npos ? end : end - second - 1) == name) found.push_back(line);
        }
        return found;
    }

    // The panel, started, served and hidden: what every test begins with.
    HWND readyPanel() {
        if (!start({"wait-loaded index.html"})) return nullptr;
        const HWND panel = launcher.waitForPanel(20000);
        if (panel == nullptr || pageReport().back() != "done") return nullptr;
        return panel;
    }

    // The engine's call log; large page operands make it large.
    bool withCallLog = true;
    ScratchFolder scratch{L"e2e"};
    bool made = false;
    std::wstring error;
    LauncherProcess launcher;
};

}  // namespace zorv::testing_support
