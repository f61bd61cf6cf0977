// tools/bench icons: 1,000 cached icons served through the resource server (the icon
// request, its file tests and the read of the cache file), against reading the same
// 1,000 files with ReadFile (goal: within 1.5x). Each figure is the best of several
// rounds after a warm-up, so the file cache is warm for both sides.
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
    const testing_support::ScratchFolder scratch(L"zorv-bench-icons");
    testing_support::LauncherSystem system(scratch);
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

    int answered = 0;
    const double served = bench::best([&] {
        answered = 0;
        for (const std::string& url : urls) answered += serveRequest(nullptr, &globals, url.c_str(), nullptr) ? 1 : 0;
    });
    std::size_t bytes = 0;
    const double plain = bench::best([&] {
        bytes = 0;
        for (const std::wstring& file : files) bytes += readPlain(file);
    });
    if (answered != kIcons || bytes != kIcons * kIconBytes) {
        std::printf("not every icon was served (%d) or read (%zu bytes)\n", answered, bytes);
        return 1;
    }
    const double ratio = served / plain;
    std::printf("icons: %d cached icons served in %.2f ms, read with ReadFile in %.2f ms: %.2fx (goal 1.5x) %s\n",
                kIcons, served * 1000, plain * 1000, ratio, ratio <= 1.5 ? "ok" : "SLOWER");
    return 0;
}

}  // namespace
}  // namespace zorv

int main() { return zorv::run(); }
