// launcher_driver: what tools/run does under Wine, from outside the launcher.
//   launcher_driver make <repository> <Zorv.exe> <mb.dll> <folder>
//       lays out the program folder (the folder's own cfg.ini and JDB.json are kept)
//   launcher_driver run <folder>
//       starts the launcher and waits for it to end; its exit code
//   launcher_driver screenshot <folder> <file.png>
//       starts the launcher, waits for its page to be served, shows the panel, saves a
//       picture of the screen and ends the launcher with its exit command
// Paths may be Unix paths (they are read as paths on Wine's root drive).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/config/command_id.h"
#include "foundation/system/command_line.h"
#include "foundation/system/whole_file.h"
#include "tools/launcher_driver/launcher_process.h"
#include "tools/launcher_driver/screen_capture.h"

namespace {

using namespace zorv;

int fail(const std::string& message) {
    std::fprintf(stderr, "launcher_driver: %s\n", message.c_str());
    return 1;
}

std::string shown(const std::wstring& text) { return wideToText(text, CP_UTF8); }

int make(const std::vector<std::wstring>& args) {
    ProgramFolderSources sources = demoSources(args[2], args[3], args[4]);
    sources.keepData = true;
    std::wstring error;
    if (!makeProgramFolder(windowsPathOf(args[5]), sources, &error)) return fail(shown(error));
    return 0;
}

int run(const std::wstring& folder) {
    LauncherProcess launcher;
    if (!launcher.start(folder)) return fail("cannot start " + shown(folder) + "\\Zorv.exe");
    const auto code = launcher.waitForExit(INFINITE);
    std::printf("launcher_driver: the launcher ended with %lu\n", code.value_or(1));
    return static_cast<int>(code.value_or(1));
}

int screenshot(const std::wstring& folder, const std::wstring& picture) {
    // The stand-in engine reports when the panel's page has been served.
    const std::wstring actions = folder + L"\\temp\\screenshot.actions";
    const std::wstring report = actions + L".report";
    ::DeleteFileW(report.c_str());
    const std::string script = "timeout 20000\nwait-loaded index.html\n";
    if (!writeWholeFile(actions, ByteView(reinterpret_cast<const std::uint8_t*>(script.data()), script.size()))) {
        return fail("cannot write " + shown(actions));
    }
    LauncherProcess launcher;
    if (!launcher.start(folder, {L"ZORV_ENGINE_ACTIONS=" + actions})) return fail("cannot start the launcher");
    const HWND panel = launcher.waitForPanel(30000);
    if (panel == nullptr) {
        const auto code = launcher.waitForExit(0);
        if (code) return fail("the launcher ended with " + std::to_string(*code) + " before it made its panel");
        return fail("the launcher made no panel within 30 s");
    }
    const bool served = waitUntil(
        [&] {
            const auto lines = readLines(report);
            return !lines.empty() && (lines.back() == "done" || lines.back().starts_with("fail"));
        },
        20000, 20);
    const auto lines = readLines(report);
    if (!served || lines.empty() || lines.back() != "done") {
        std::fprintf(stderr, "launcher_driver: the panel's page was not served (%s)\n",
                     lines.empty() ? "no report" : lines.back().c_str());
    }
    for (const std::wstring& box : messageBoxTexts(launcher.id())) {
        std::fprintf(stderr, "launcher_driver: the launcher shows a message box: %s\n", shown(box).c_str());
    }
    if (!sendShowMessage(panel, folder)) std::fprintf(stderr, "launcher_driver: the panel did not take WinShow\n");
    if (!waitUntil([&] { return ::IsWindowVisible(panel) != FALSE; }, 5000)) {
        std::fprintf(stderr, "launcher_driver: the panel did not become visible\n");
    }
    ::Sleep(500);  // the engine's first paint of the shown panel
    const bool saved = saveScreenPng(picture);
    if (!saved) std::fprintf(stderr, "launcher_driver: cannot save %s\n", shown(picture).c_str());
    postCommand(panel, static_cast<int>(CommandId::Exit));
    const auto code = launcher.waitForExit(15000);
    if (!code) {
        DWORD_PTR answer = 0;
        const bool answers = ::SendMessageTimeoutW(panel, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer) != 0;
        std::fprintf(stderr, "launcher_driver: the panel %s, %s messages\n", ::IsWindow(panel) ? "exists" : "is gone",
                     answers ? "answers" : "does not answer");
        for (const std::wstring& box : messageBoxTexts(launcher.id())) {
            std::fprintf(stderr, "launcher_driver: the launcher shows a message box: %s\n", shown(box).c_str());
        }
        return fail("the launcher did not end within 15 s of its exit command");
    }
    std::printf("launcher_driver: the launcher ended with %lu\n", *code);
    return saved && *code == 0 ? 0 : 1;
}

}  // namespace

int main() {
    const std::vector<std::wstring> args = processArguments();
    if (args.size() == 6 && args[1] == L"make") return make(args);
    if (args.size() == 3 && args[1] == L"run") return run(windowsPathOf(args[2]));
    if (args.size() == 4 && args[1] == L"screenshot") return screenshot(windowsPathOf(args[2]), windowsPathOf(args[3]));
    return fail("usage: launcher_driver make <repository> <Zorv.exe> <mb.dll> <folder> | run <folder> | "
                "screenshot <folder> <file.png>");
}
