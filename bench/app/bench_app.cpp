// tools/bench app: the real launcher (Zorv.exe with the stand-in engine, driven from
// outside) against a bare Win32 program of our own (bare_window.cpp) that registers a
// class, creates a 590 x 540 window and runs a message loop:
//   start-up     process start to a ready panel (its page served, so its bindings are
//                made) against process start to the bare window; goal within 1.5x
//   show         Alt+Space to the panel visible against Alt+Space to the bare window
//                visible (one ShowWindow); goal within one frame (16 ms) more
//   working set  while hidden, after the launcher's own trim (10 s hidden), against the
//                bare program's after a trim; goal within 2x
//   JDB.json     5,000 items loaded by the page ("JDB"/"load") and handed to it as a
//                script string, against reading the file; goal within 2x
// Under Wine on a virtual display without a window manager, showing a window that was
// hidden before waits for the display (about 1.8 s, measured with a posted WM_HOTKEY as
// well), on both sides alike: the show figure to read is the difference.
// Times of the page's steps are when the stand-in engine's report file grew by their
// line (polled every millisecond); figures are medians of several runs.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/config/command_id.h"
#include "foundation/system/whole_file.h"
#include "tools/launcher_driver/launcher_process.h"

namespace zorv {
namespace {

constexpr int kRuns = 5;
constexpr int kShows = 5;
constexpr int kJdbItems = 5000;
constexpr int kJdbLoads = 10;
constexpr DWORD kOwnTrimWaitMs = 11000;  // the launcher trims every 10 s while hidden

double nowMs() {
    static const double frequency = [] {
        LARGE_INTEGER value;
        ::QueryPerformanceFrequency(&value);
        return static_cast<double>(value.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER value;
    ::QueryPerformanceCounter(&value);
    return static_cast<double>(value.QuadPart) / frequency;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool writeText(const std::wstring& path, const std::string& text) {
    return writeWholeFile(path, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<ULONGLONG> fileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Follows the stand-in engine's report file while the page's steps run: the time at
// which each size of the file was first seen, so each line's time is known afterwards.
class ReportWatch {
public:
    ReportWatch(std::wstring path, double startMs) : path_(std::move(path)), start_(startMs) {}

    // Until the report's last line is "done" (true) or a failure, or the time runs out.
    bool follow(const LauncherProcess& launcher, DWORD timeoutMs) {
        const double deadline = nowMs() + timeoutMs;
        ULONGLONG last = 0;
        while (nowMs() < deadline) {
            const ULONGLONG size = fileSize(path_).value_or(0);
            if (size != last) {
                seen_.push_back({nowMs() - start_, size});
                last = size;
                const std::vector<std::string> lines = readLines(path_);
                if (!lines.empty() && lines.back() == "done") return true;
                if (!lines.empty() && (lines.back().starts_with("fail") || lines.back().starts_with("error"))) {
                    std::printf("  the page's steps failed: %s\n", lines.back().substr(0, 200).c_str());
                    return false;
                }
            } else if (!launcher.running()) {
                return false;
            }
            ::Sleep(1);
        }
        return false;
    }

    // When the first line that begins with the text was complete; nothing when none is.
    std::optional<double> timeOf(const std::string& start) const {
        const Bytes bytes = readWholeFile(path_).value_or(Bytes{});
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\n') continue;
            const std::string line(bytes.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(i));
            if (line.starts_with(start)) {
                for (const auto& [time, size] : seen_) {
                    if (size >= i + 1) return time;
                }
            }
            lineStart = i + 1;
        }
        return std::nullopt;
    }

private:
    std::wstring path_;
    double start_;
    std::vector<std::pair<double, ULONGLONG>> seen_;
};

bool waitVisible(HWND window, bool visible, DWORD timeoutMs) {
    return waitUntil([&] { return (::IsWindowVisible(window) != FALSE) == visible; }, timeoutMs, 0);
}

// Alt+Space to the window visible, median of several shows; nothing when it never showed.
std::optional<double> showOnHotKey(HWND window) {
    if (::IsWindowVisible(window)) {
        pressAltSpace();
        if (!waitVisible(window, false, 2000)) return std::nullopt;
    }
    std::vector<double> times;
    for (int i = 0; i < kShows; ++i) {
        ::Sleep(100);
        const double start = nowMs();
        pressAltSpace();
        if (!waitVisible(window, true, 2000)) return std::nullopt;
        times.push_back(nowMs() - start);
        ::Sleep(100);
        pressAltSpace();
        if (!waitVisible(window, false, 2000)) return std::nullopt;
    }
    return median(times);
}

double workingSetKb(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(process, &counters, sizeof counters)) return 0;
    return static_cast<double>(counters.WorkingSetSize) / 1024.0;
}

double trimmedWorkingSetKb(HANDLE process) {
    ::SetProcessWorkingSetSize(process, static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
    ::Sleep(200);
    return workingSetKb(process);
}

// The bare program, started and running its window.
class BareProgram {
public:
    explicit BareProgram(const std::wstring& program) {
        std::wstring commandLine = L"\"" + program + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        const double start = nowMs();
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process)) {
            return;
        }
        ::CloseHandle(process.hThread);
        process_.reset(process.hProcess);
        waitUntil([&] { return (window_ = findProcessWindow(process.dwProcessId, L"ZorvBenchBare")) != nullptr; },
                  10000, 0);
        startMs_ = nowMs() - start;
    }
    ~BareProgram() {
        if (window_ != nullptr) ::PostMessageW(window_, WM_CLOSE, 0, 0);
        if (process_ && ::WaitForSingleObject(process_.get(), 5000) != WAIT_OBJECT_0) ::TerminateProcess(process_.get(), 1);
    }
    HWND window() const { return window_; }
    HANDLE handle() const { return process_.get(); }
    double startMs() const { return startMs_; }

private:
    UniqueKernelHandle process_;
    HWND window_ = nullptr;
    double startMs_ = 0;
};

// The launcher of the folder, started with a page-actions script; ready once its page's
// steps are done.
class LauncherRun {
public:
    LauncherRun(const std::wstring& folder, const std::string& actions, DWORD timeoutMs)
        : report_(folder + L"\\temp\\bench.report"), watch_(report_, 0) {
        const std::wstring script = folder + L"\\temp\\bench.actions";
        ::DeleteFileW(report_.c_str());
        if (!writeText(script, actions)) return;
        const double start = nowMs();
        watch_ = ReportWatch(report_, start);
        if (!launcher_.start(folder, {L"ZORV_ENGINE_ACTIONS=" + script, L"ZORV_ENGINE_REPORT=" + report_})) return;
        done_ = watch_.follow(launcher_, timeoutMs);
        panel_ = findProcessWindow(launcher_.id(), kPanelClass, kPanelTitle);
        if (!done_) {
            const auto code = launcher_.waitForExit(0);
            if (code) std::printf("  the launcher ended with %lu before its page was ready\n", *code);
        }
    }
    ~LauncherRun() {
        if (panel_ != nullptr) postCommand(panel_, static_cast<int>(CommandId::Exit));
        if (!launcher_.waitForExit(15000)) launcher_.kill();
    }
    bool ready() const { return done_ && panel_ != nullptr; }
    HWND panel() const { return panel_; }
    HANDLE handle() const { return launcher_.handle(); }
    std::optional<double> timeOf(const std::string& line) const { return watch_.timeOf(line); }

private:
    std::wstring report_;
    ReportWatch watch_;
    LauncherProcess launcher_;
    bool done_ = false;
    HWND panel_ = nullptr;
};

constexpr const char* kReadyScript = "timeout 30000\nwait-loaded index.html\n";

std::string manyItems(int count) {
    std::string json = "{\"category\":[{\"name\":\"Bench\",\"items\":[";
    for (int i = 0; i < count; ++i) {
        if (i > 0) json += ",";
        const std::string n = std::to_string(i);
        json += "{\"name\":\"Item " + n + "\",\"path\":\"C:\\\\Programs\\\\Tool " + n + "\\\\tool" + n +
                ".exe\",\"param\":\"--item " + n + "\",\"dir\":\"C:\\\\Programs\\\\Tool " + n +
                "\",\"icon\":\"cache-" + n + "\"}";
    }
    return json + "]}]}";
}

void ratioLine(const char* what, double ours, double theirs, const char* unit, double goal) {
    const double ratio = theirs > 0 ? ours / theirs : 0;
    std::printf("%s: launcher %.1f %s, bare %.1f %s: %.2fx (goal within %.1fx: %s)\n", what, ours, unit, theirs, unit,
                ratio, goal, ratio <= goal ? "met" : "missed");
}

int runBench() {
    const std::wstring root = textToWide(ZORV_SOURCE_ROOT, CP_UTF8);
    const std::wstring program = windowsPathOf(textToWide(ZORV_PROGRAM_PATH, CP_UTF8));
    const std::wstring engine = windowsPathOf(textToWide(ZORV_ENGINE_PATH, CP_UTF8));
    const std::wstring bare = windowsPathOf(textToWide(ZORV_BARE_PATH, CP_UTF8));
    wchar_t here[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, here);
    const std::wstring folder = std::wstring(here) + L"\\launcher";
    std::wstring error;
    if (!makeProgramFolder(folder, demoSources(root, program, engine), &error)) {
        std::printf("cannot make the program folder: %s\n", wideToText(error, CP_UTF8).c_str());
        return 1;
    }

    // Start-up.
    std::vector<double> bareStarts, launcherStarts;
    for (int i = 0; i < kRuns; ++i) {
        {
            BareProgram bareRun(bare);
            if (bareRun.window() != nullptr) bareStarts.push_back(bareRun.startMs());
        }
        LauncherRun run(folder, kReadyScript, 30000);
        if (const auto ready = run.timeOf("ok 2 "); run.ready() && ready) launcherStarts.push_back(*ready);
    }
    if (launcherStarts.empty() || bareStarts.empty()) {
        std::printf("start-up to a ready panel (goal within 1.5x): not measured: %s never became ready "
                    "(bare window: %.1f ms)\n",
                    launcherStarts.empty() ? "the launcher's panel" : "the bare window", median(bareStarts));
    } else {
        ratioLine("start-up to a ready panel", median(launcherStarts), median(bareStarts), "ms", 1.5);
    }

    // Show on the hot key, and the working set while hidden.
    std::optional<double> bareShow;
    double bareSet = 0;
    {
        BareProgram bareRun(bare);
        if (bareRun.window() != nullptr) {
            bareShow = showOnHotKey(bareRun.window());
            bareSet = trimmedWorkingSetKb(bareRun.handle());
        }
    }
    {
        LauncherRun run(folder, kReadyScript, 30000);
        const std::optional<double> show = run.ready() ? showOnHotKey(run.panel()) : std::nullopt;
        if (show && bareShow) {
            std::printf("show on the hot key: launcher %.1f ms, bare ShowWindow %.1f ms: %.1f ms more "
                        "(goal within 16 ms more: %s)\n",
                        *show, *bareShow, *show - *bareShow, *show - *bareShow <= 16 ? "met" : "missed");
        } else {
            std::printf("show on the hot key (goal within 16 ms more): not measured: the hot key did not show %s "
                        "(bare ShowWindow: %.1f ms)\n",
                        show ? "the bare window" : "the panel", bareShow.value_or(-1));
        }
        if (run.ready() && bareSet > 0 && !::IsWindowVisible(run.panel())) {
            ::Sleep(kOwnTrimWaitMs);
            const double own = workingSetKb(run.handle());
            const double trimmed = trimmedWorkingSetKb(run.handle());
            ratioLine("working set while hidden, after trimming", own, bareSet, "KB", 2.0);
            std::printf("  (the launcher after its own trim; %.0f KB once trimmed from outside as the bare one was)\n",
                        trimmed);
        } else {
            std::printf("working set while hidden (goal within 2x): not measured: no hidden panel (bare: %.0f KB)\n",
                        bareSet);
        }
    }

    // JDB.json of 5,000 items.
    const std::string items = manyItems(kJdbItems);
    if (!writeText(folder + L"\\JDB.json", items)) return 1;
    std::string script = kReadyScript;
    for (int i = 0; i < kJdbLoads; ++i) script += "call sendMessage \"JDB\" \"load\"\n";
    double perLoad = 0;
    {
        LauncherRun run(folder, script, 60000);
        const auto ready = run.timeOf("ok 2 ");
        const auto last = run.timeOf("ok " + std::to_string(2 + kJdbLoads) + " ");
        if (run.ready() && ready && last) perLoad = (*last - *ready) / kJdbLoads;
    }
    std::vector<double> reads;
    for (int round = 0; round < 3; ++round) {
        const double start = nowMs();
        for (int i = 0; i < kJdbLoads; ++i) (void)readWholeFile(folder + L"\\JDB.json");
        reads.push_back((nowMs() - start) / kJdbLoads);
    }
    // Restore the demo's own items for the next run.
    (void)makeProgramFolder(folder, demoSources(root, program, engine));
    if (perLoad > 0) {
        std::printf("JDB.json of %d items (%zu bytes) loaded and handed to the page: ", kJdbItems, items.size());
        ratioLine("per load", perLoad, *std::min_element(reads.begin(), reads.end()), "ms", 2.0);
        std::printf("  (the bare figure is reading the file; the launcher's includes the stand-in engine's own "
                    "work on each call: its journal and its report line)\n");
    } else {
        std::printf("JDB.json of %d items loaded and handed to the page (goal within 2x): not measured: the page's "
                    "loads did not finish\n",
                    kJdbItems);
    }
    return 0;
}

}  // namespace
}  // namespace zorv

int main() { return zorv::runBench(); }
