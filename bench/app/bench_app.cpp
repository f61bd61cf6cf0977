// tools/bench app: the real launcher (Zorv.exe with the stand-in engine, driven from
// outside) against bare Win32 programs of our own (bare_program.h): the bare window
// (bare_window.cpp) registers a class, creates a hidden 590 x 540 window and runs a
// message loop; the bare panel (bare_panel.cpp) also shows its layered window, active as
// the panel is shown, and paints it once. Each figure is printed with its goal and
// whether it is met:
//   start-up     process start to a ready panel (its page served, so its bindings are
//                made) against process start to the bare window (goal within 1.5x) and
//                to the bare panel painted (goal within 1.25x); both the launcher's
//                report and the bare panel's title come at a turn of their loops after
//                the first paint; 21 runs of each, interleaved (launcher, bare window,
//                bare panel, launcher, ...), medians
//   show         Alt+Space to the panel visible against Alt+Space to the bare window
//                visible (one ShowWindow); goal within one frame (16 ms) more
//   working set  while hidden, after the launcher's own trim (10 s hidden), against the
//                bare window's after a trim; goal within 1.3x
//   hand-off     JDB.json of 5,000 items loaded by the page ("JDB"/"load") and handed to
//                it as a script string, against reading the file: the launcher's own
//                share, from the page's call entering the launcher to the engine's string
//                call being entered (the stand-in's stamps of a timed call, in this
//                program's performance-counter clock), goal within 0.5x; and the whole
//                figure per load, from one call's entry to the next's in the same clock
//                (the engine's string copy and the stand-in's report included), goal
//                within 2.5x; medians of the loads
// Under Wine on a virtual display without a window manager, showing a window that was
// hidden before waits for the display (about 1.8 s, measured with a posted WM_HOTKEY as
// well), on both sides alike: the show figure to read is the difference.
// "tools/bench app start-up" measures the start-up alone (about a minute).
// The launcher's start-up ends when the stand-in engine's report file grew by the line
// of the served page (polled every millisecond). The figures mean something only on a
// quiet machine: on a loaded one the polling itself is late.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/config/command_id.h"
#include "bench/app/bare_program.h"
#include "foundation/system/whole_file.h"
#include "tools/launcher_driver/launcher_process.h"

namespace zorv {
namespace {

// Start-ups of each program: medians of 11 runs moved by up to a tenth from one run of
// the benchmark to the next on this machine; 21 runs narrow that, at about a minute more.
constexpr int kRuns = 21;
constexpr int kShows = 5;
constexpr int kJdbItems = 5000;
constexpr int kJdbLoads = 11;  // the whole figure is one call to the next: 10 of them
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

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (const double value : values) sum += value;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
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

// A bare program, started and running its window: ready once its window of the class
// (and of the title, when one is given) exists.
class BareProgram {
public:
    BareProgram(const std::wstring& program, const wchar_t* className, const wchar_t* readyTitle = nullptr) {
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
        ready_ = waitUntil(
            [&] { return (window_ = findProcessWindow(process.dwProcessId, className, readyTitle)) != nullptr; }, 10000,
            0);
        startMs_ = nowMs() - start;
        if (!ready_) window_ = findProcessWindow(process.dwProcessId, className);  // still ended through its window
    }
    ~BareProgram() {
        if (window_ != nullptr) ::PostMessageW(window_, WM_CLOSE, 0, 0);
        if (process_ && ::WaitForSingleObject(process_.get(), 5000) != WAIT_OBJECT_0) ::TerminateProcess(process_.get(), 1);
    }
    bool ready() const { return ready_; }
    HWND window() const { return window_; }
    HANDLE handle() const { return process_.get(); }
    double startMs() const { return startMs_; }

private:
    UniqueKernelHandle process_;
    HWND window_ = nullptr;
    bool ready_ = false;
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
    std::vector<std::string> reportLines() const { return readLines(report_); }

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

// "<ratio>x (goal within <goal>x: met|missed)"
std::string ratioText(double ours, double theirs, double goal) {
    const double ratio = theirs > 0 ? ours / theirs : 0;
    char text[96];
    std::snprintf(text, sizeof text, "%.2fx (goal within %gx: %s)", ratio, goal,
                  theirs > 0 && ratio <= goal ? "met" : "missed");
    return text;
}

// The paths of the programs, as Wine's own.
struct BenchPrograms {
    std::wstring root;
    std::wstring launcher;
    std::wstring engine;
    std::wstring bareWindow;
    std::wstring barePanel;
};

// Start-up, in runs interleaved so that a change in the machine's load falls on all alike.
void measureStartUp(const BenchPrograms& programs, const std::wstring& folder) {
    std::vector<double> launcherStarts, windowStarts, panelStarts;
    for (int i = 0; i < kRuns; ++i) {
        {
            LauncherRun run(folder, kReadyScript, 30000);
            if (const auto ready = run.timeOf("ok 2 "); run.ready() && ready) launcherStarts.push_back(*ready);
        }
        {
            BareProgram bareRun(programs.bareWindow, bench::kBareWindowClass);
            if (bareRun.ready()) windowStarts.push_back(bareRun.startMs());
        }
        {
            BareProgram bareRun(programs.barePanel, bench::kBarePanelClass, bench::kBarePanelPaintedTitle);
            if (bareRun.ready()) panelStarts.push_back(bareRun.startMs());
        }
    }
    const char* missing = launcherStarts.empty() ? "the launcher's panel"
                          : windowStarts.empty() ? "the bare window"
                          : panelStarts.empty()  ? "the bare panel"
                                                 : nullptr;
    if (missing != nullptr) {
        std::printf("start-up to a ready panel (goals within 1.5x of the bare window, 1.25x of the bare panel): not "
                    "measured: %s never became ready\n",
                    missing);
        return;
    }
    const double launcher = median(launcherStarts);
    std::printf("start-up to a ready panel, medians of %d interleaved runs: launcher %.1f ms (%zu runs ready)\n", kRuns,
                launcher, launcherStarts.size());
    std::printf("  against the bare window %.1f ms: %s\n", median(windowStarts),
                ratioText(launcher, median(windowStarts), 1.5).c_str());
    std::printf("  against the bare panel (shown and painted once) %.1f ms: %s\n", median(panelStarts),
                ratioText(launcher, median(panelStarts), 1.25).c_str());
}

void measureShowAndWorkingSet(const BenchPrograms& programs, const std::wstring& folder) {
    std::optional<double> bareShow;
    double bareSet = 0;
    {
        BareProgram bareRun(programs.bareWindow, bench::kBareWindowClass);
        if (bareRun.ready()) {
            bareShow = showOnHotKey(bareRun.window());
            bareSet = trimmedWorkingSetKb(bareRun.handle());
        }
    }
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
        std::printf("working set while hidden, after trimming: launcher %.0f KB, bare window %.0f KB: %s\n", own,
                    bareSet, ratioText(own, bareSet, 1.3).c_str());
        std::printf("  (the launcher after its own trim; %.0f KB once trimmed from outside as the bare one was)\n",
                    trimmed);
    } else {
        std::printf("working set while hidden (goal within 1.3x): not measured: no hidden panel (bare: %.0f KB)\n",
                    bareSet);
    }
}

// One timed call's steps, from the stand-in's "time" line, in ms of the performance
// counter: when the page's call entered the launcher, from there to the engine's string
// call being entered, and from there to the call's return. Nothing when the line is not
// one or the call made no string.
struct TimedCall {
    double called = 0;
    double toString = 0;
    double stringToReturn = 0;
};

std::optional<TimedCall> timedCallOf(const std::string& line) {
    long long called = 0, returned = 0, perSecond = 0;
    char string[32] = {};
    if (std::sscanf(line.c_str(), "time %*d called %lld string %31s returned %lld per-second %lld", &called, string,
                    &returned, &perSecond) != 4 ||
        perSecond <= 0 || std::string(string) == "none") {
        return std::nullopt;
    }
    const double msPerCount = 1000.0 / static_cast<double>(perSecond);
    const double stringCalled = static_cast<double>(std::atoll(string)) * msPerCount;
    const double calledMs = static_cast<double>(called) * msPerCount;
    return TimedCall{calledMs, stringCalled - calledMs, static_cast<double>(returned) * msPerCount - stringCalled};
}

// JDB.json of 5,000 items loaded by the page again and again, against reading the file.
void measureHandOff(const BenchPrograms& programs, const std::wstring& folder) {
    const std::string items = manyItems(kJdbItems);
    if (!writeText(folder + L"\\JDB.json", items)) {
        std::printf("hand-off: not measured: JDB.json cannot be written\n");
        return;
    }
    std::string script = kReadyScript;
    for (int i = 0; i < kJdbLoads; ++i) script += "timed-call sendMessage \"JDB\" \"load\"\n";
    std::vector<TimedCall> calls;
    {
        LauncherRun run(folder, script, 60000);
        if (run.ready()) {
            for (const std::string& line : run.reportLines()) {
                if (const std::optional<TimedCall> call = timedCallOf(line)) calls.push_back(*call);
            }
        }
    }
    std::vector<double> reads;
    for (int round = 0; round < 3; ++round) {
        const double start = nowMs();
        for (int i = 0; i < kJdbLoads; ++i) (void)readWholeFile(folder + L"\\JDB.json");
        reads.push_back((nowMs() - start) / kJdbLoads);
    }
    // Restore the demo's own items for the next run.
    (void)makeProgramFolder(folder, demoSources(programs.root, programs.launcher, programs.engine));
    if (calls.size() != static_cast<std::size_t>(kJdbLoads)) {
        std::printf("hand-off of JDB.json (goals within 0.5x and 2.5x of reading the file): not measured: %zu of the "
                    "page's %d loads finished with the engine's string call\n",
                    calls.size(), kJdbLoads);
        return;
    }
    // Each load but the last: the whole figure (one call's entry to the next's: the
    // launcher's work, the engine's string copy, the stand-in's report and next step),
    // and its parts.
    std::vector<double> wholes, shares, afterStrings;
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        wholes.push_back(calls[i + 1].called - calls[i].called);
        shares.push_back(calls[i].toString);
        afterStrings.push_back(calls[i].stringToReturn);
    }
    const double read = *std::min_element(reads.begin(), reads.end());
    std::printf("hand-off of JDB.json, %d items (%zu bytes), per load, medians of %zu loads: reading the file %.2f ms "
                "(best of 3 rounds of %d reads)\n",
                kJdbItems, items.size(), wholes.size(), read, kJdbLoads);
    std::printf("  the launcher's own share (the page's call to the engine's string call) %.2f ms: %s\n",
                median(shares), ratioText(median(shares), read, 0.5).c_str());
    std::printf("  the whole figure (one call to the next: with the engine's string copy and the stand-in's report) "
                "%.2f ms: %s\n",
                median(wholes), ratioText(median(wholes), read, 2.5).c_str());
    std::printf("  (means: the launcher's share %.2f ms, from the string call to the call's return %.2f ms, the "
                "stand-in between calls (its report, the next step, the arguments) %.2f ms)\n",
                mean(shares), mean(afterStrings), mean(wholes) - mean(shares) - mean(afterStrings));
}

int runBench(bool startUpOnly) {
    const BenchPrograms programs{textToWide(ZORV_SOURCE_ROOT, CP_UTF8),
                                 windowsPathOf(textToWide(ZORV_PROGRAM_PATH, CP_UTF8)),
                                 windowsPathOf(textToWide(ZORV_ENGINE_PATH, CP_UTF8)),
                                 windowsPathOf(textToWide(ZORV_BARE_WINDOW_PATH, CP_UTF8)),
                                 windowsPathOf(textToWide(ZORV_BARE_PANEL_PATH, CP_UTF8))};
    wchar_t here[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, here);
    const std::wstring folder = std::wstring(here) + L"\\launcher";
    std::wstring error;
    if (!makeProgramFolder(folder, demoSources(programs.root, programs.launcher, programs.engine), &error)) {
        std::printf("cannot make the program folder: %s\n", wideToText(error, CP_UTF8).c_str());
        return 1;
    }
    measureStartUp(programs, folder);
    if (startUpOnly) return 0;
    measureShowAndWorkingSet(programs, folder);
    measureHandOff(programs, folder);
    return 0;
}

}  // namespace
}  // namespace zorv

int main(int argc, char** argv) { return zorv::runBench(argc > 1 && std::string(argv[1]) == "start-up"); }
