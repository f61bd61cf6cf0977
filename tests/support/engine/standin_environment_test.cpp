// The page actions as an end-to-end run uses them: a program with no test code in it
// (standin_demo_host.exe) started with the environment naming an actions file, driven
// by the stand-in from its own message loop, and the report and call log it leaves.
#include <gtest/gtest.h>

#include "foundation/system/unique_handle.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/scratch_folder.h"

namespace zorv::testing_support {
namespace {

// Runs the demo host with the variables set (for the child only), giving up after
// `limitMs`, and answers its exit code.
DWORD runDemoHost(const std::vector<std::pair<const wchar_t*, std::wstring>>& variables, int limitMs) {
    for (const auto& [name, value] : variables) ::SetEnvironmentVariableW(name, value.c_str());
    std::wstring program = StandInEngine::besideProgram(L"standin_demo_host.exe");
    std::wstring commandLine = L"\"" + program + L"\" " + std::to_wstring(limitMs);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                          nullptr, &startup, &process);
    for (const auto& variable : variables) ::SetEnvironmentVariableW(variable.first, nullptr);
    if (!started) return 1000;
    const UniqueKernelHandle thread(process.hThread);
    const UniqueKernelHandle child(process.hProcess);
    if (::WaitForSingleObject(child.get(), 30000) != WAIT_OBJECT_0) {
        ::TerminateProcess(child.get(), 1001);
        return 1001;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(child.get(), &code);
    return code;
}

TEST(StandInEnvironmentTest, ActionsFileDrivesAProgramAndLeavesAReportBesideIt) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.writeFile(L"demo.actions",
                                 "# the demo host's page, as a person would use it\n"
                                 "wait-loaded velq:/index.html\n"
                                 "call sendMessage \"hello\" \"\xE4\xB8\xAD\"\n"
                                 "expect-script Fn.winEvent.show();\n"
                                 "call sendMessage \"exit\"\n"));
    const DWORD code = runDemoHost({{L"ZORV_ENGINE_ACTIONS", folder.pathOf(L"demo.actions")},
                                    {L"ZORV_ENGINE_LOG", folder.pathOf(L"calls.log")}},
                                   20000);
    EXPECT_EQ(code, 0u) << "2: no engine, 3: gave up waiting";
    EXPECT_EQ(fileLines(folder.pathOf(L"demo.actions.report")),
              (std::vector<std::string>{"ok 2 wait-loaded file:///velq:/index.html", "ok 3 call sendMessage -> \"hello\"",
                                        "ok 4 expect-script javascript:Fn.winEvent.show();",
                                        "ok 5 call sendMessage -> true", "done"}));
    const std::vector<std::string> log = fileLines(folder.pathOf(L"calls.log"));
    ASSERT_GE(log.size(), 3u);
    // The calls before the first view are in the file too: it is opened at the first view.
    EXPECT_TRUE(log[0].starts_with("call\t")) << log[0];
    EXPECT_NE(log[0].find("\twkeInitialize"), std::string::npos) << log[0];
    bool loaded = false;
    for (const std::string& line : log) loaded = loaded || line.find("\twkeLoadURLW\t") != std::string::npos;
    EXPECT_TRUE(loaded);
}

TEST(StandInEnvironmentTest, ReportGoesWhereTheEnvironmentSaysAndAMissingFileIsAnError) {
    ScratchFolder folder;
    const DWORD code = runDemoHost({{L"ZORV_ENGINE_ACTIONS", folder.pathOf(L"missing.actions")},
                                    {L"ZORV_ENGINE_REPORT", folder.pathOf(L"elsewhere.txt")}},
                                   300);
    EXPECT_EQ(code, 3u);  // nothing ended it
    const std::vector<std::string> report = fileLines(folder.pathOf(L"elsewhere.txt"));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_TRUE(report[0].starts_with("error the actions file ")) << report[0];
}

}  // namespace
}  // namespace zorv::testing_support
