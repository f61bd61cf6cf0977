// tools/bench icons: 1,000 cached icons served through the resource server (the icon
// request, its file tests and the read of the cache file), against reading the same
// 1,000 files with ReadFile (goal: within 1.5x). Each figure is the best of several
// rounds after a warm-up, so the file cache is warm for both sides. The requests come as
// the engine makes them, through the stand-in engine ("mb.dll" beside the benchmark), from
// the panel's view showing the launcher's own page: the server reads files only for such
// a view, and every answer's bytes are checked.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/bridge/resource_server.h"
#include "app/startup/launcher_globals.h"
#include "bench/bench_timing.h"
#include "foundation/system/whole_file.h"
#include "tests/app/support/no_apply_steps.h"
#include "tests/support/engine/engine_control.h"
#include "tests/support/launcher_system.h"

namespace zorv {
namespace {

constexpr int kIcons = 1000;
constexpr std::size_t kIconBytes = 4096;

// Reads the file as a plain program would: open, size, one ReadFile, close.
std::size_t readPlain(const std::wstring& path) {
    const UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return 0;
    std::vector<std::uint8_t> bytes(::GetFileSize(file.get(), nullptr));
    DWORD read = 0;
    ::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    return read;
}

int run() {
    const testing_support::StandInEngine standIn;
    if (!standIn.loaded()) {
        std::printf("no stand-in engine (mb.dll) beside the benchmark\n");
        return 1;
    }
    const EngineLibrary engine(testing_support::StandInEngine::besideProgram(L"mb.dll"));
    const testing_support::ScratchFolder scratch(L"zorv-bench-icons");
    testing_support::LauncherSystem system(scratch);
    system.engine = &engine;
    testing_support::NoApplySteps steps;
    LauncherGlobals globals(system, steps);
    globals.appState->appDir = system.appDir();
    const std::string source = system.appDir() + "tool.exe";
    writeWholeFile(system.programFolder() + L"\\tool.exe", Bytes(64, 'M'));

    ::CreateDirectoryW((system.programFolder() + L"\\cache").c_str(), nullptr);
    ::CreateDirectoryW((system.programFolder() + L"\\cache\\icon").c_str(), nullptr);
    std::vector<std::string> urls;
    std::vector<std::wstring> files;
    for (int i = 0; i < kIcons; ++i) {
        const std::wstring file = system.programFolder() + L"\\cache\\icon\\icon" + std::to_wstring(i) + L".png";
        if (!writeWholeFile(file, Bytes(kIconBytes, static_cast<std::uint8_t>(i)))) {
            std::printf("cannot write the cache files\n");
            return 1;
        }
        files.push_back(file);
        urls.push_back("cache/icon/k" + std::to_string(i) + "||icon" + std::to_string(i) + "||" + source);
    }

    // The panel's view on a window of the benchmark's own, at the launcher's main page.
    const HWND panel = ::CreateWindowExW(0, L"STATIC", L"panel", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                         nullptr);
    if (panel == nullptr || !globals.mainWebView->createView(panel, false)) {
        std::printf("cannot make the panel's view\n");
        return 1;
    }
    globals.mainWebView->setLoadUrlBeginHandler(&serveRequest, &globals);
    const engine::View view = globals.mainWebView->viewHandle();
    standIn.control().stubSetViewString(view, ZORV_STANDIN_URL, "file:///velq:/index.html");

    int answered = 0;
    const double served = bench::best([&] {
        answered = 0;
        for (int i = 0; i < kIcons; ++i) {
            const unsigned char* data = nullptr;
            int length = 0;
            const bool whole = standIn.control().stubRequest(view, urls[i].c_str(), &data, &length) == 1 &&
                               length == static_cast<int>(kIconBytes) && data[0] == static_cast<std::uint8_t>(i) &&
                               data[kIconBytes - 1] == static_cast<std::uint8_t>(i);
            answered += whole ? 1 : 0;
        }
    });
    std::size_t bytes = 0;
    const double plain = bench::best([&] {
        bytes = 0;
        for (const std::wstring& file : files) bytes += readPlain(file);
    });
    if (answered != kIcons || bytes != kIcons * kIconBytes) {
        std::printf("not every icon was served whole (%d) or read (%zu bytes)\n", answered, bytes);
        return 1;
    }
    globals.mainWebView->destroyView();
    ::DestroyWindow(panel);
    const double ratio = served / plain;
    std::printf("icons: %d cached icons served in %.2f ms, read with ReadFile in %.2f ms: %.2fx (goal 1.5x) %s\n",
                kIcons, served * 1000, plain * 1000, ratio, ratio <= 1.5 ? "ok" : "SLOWER");
    return 0;
}

}  // namespace
}  // namespace zorv

int main() { return zorv::run(); }
