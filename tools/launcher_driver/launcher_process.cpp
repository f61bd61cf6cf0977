/*
 * Drives the launched program from outside during tests. It builds a program folder from the built
 * executable, the engine and the demo data, then starts Zorv.exe there with its own temp folder
 * and environment. LauncherProcess keeps the process handle and id from start(); waitForPanel,
 * waitForExit and kill read or end that process, and the destructor kills it if it is still
 * running. The free functions find windows by owning process id, read message-box and tray tooltip
 * texts, and send show requests, commands, key presses and file drops.
 */
#include "tools/launcher_driver/launcher_process.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>

#include <shellapi.h>
#include <shlobj.h>
#include <commctrl.h>

#include "app/config/instance_message.h"
#include "app/startup/instance_guard.h"
#include "foundation/system/whole_file.h"
#include "tools/pack_writer/pack_writer.h"

namespace zorv {

namespace {

// Stores the message only when the caller asked for one and always returns false, so a failure is
// reported in a single return statement.
bool failWith(std::wstring* error, std::wstring message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

// Overwrites an existing target, since the last argument to CopyFileW is FALSE.
bool copyInto(const std::wstring& from, const std::wstring& to, std::wstring* error) {
    if (::CopyFileW(from.c_str(), to.c_str(), FALSE)) return true;
    return failWith(error, L"cannot copy " + from + L" to " + to);
}

}  // namespace

ProgramFolderSources demoSources(const std::wstring& repositoryRoot, const std::wstring& program,
                                 const std::wstring& engine) {
    // For repositoryRoot "/src/z" the page folder becomes "Z:\src\z\demo\page".
    const std::wstring demo = windowsPathOf(repositoryRoot) + L"\\demo\\";
    return {.program = windowsPathOf(program),
            .engine = windowsPathOf(engine),
            .pageFolder = demo + L"page",
            .cfgIni = demo + L"program\\cfg.ini",
            .dataFile = demo + L"program\\JDB.json"};
}

// Directory creation results are ignored, so an existing folder is reused. The program and engine
// are always copied, and a failure returns at once and may leave a partly filled folder.
bool makeProgramFolder(const std::wstring& folder, const ProgramFolderSources& sources, std::wstring* error) {
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::CreateDirectoryW((folder + L"\\temp").c_str(), nullptr);
    if (!copyInto(sources.program, folder + L"\\Zorv.exe", error)) return false;
    if (!copyInto(sources.engine, folder + L"\\mb.dll", error)) return false;
    const auto copyData = [&](const std::wstring& from, const std::wstring& name) {
        const std::wstring to = folder + L"\\" + name;
        // A data file is skipped when it has no source, or when keepData is set and the target
        // already exists, so earlier data survives a rebuild.
        if (from.empty() || (sources.keepData && ::GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES)) {
            return true;
        }
        return copyInto(from, to, error);
    };
    if (!copyData(sources.cfgIni, L"cfg.ini") || !copyData(sources.dataFile, L"JDB.json")) return false;
    PackWriter writer;
    // The page folder is packed into one app.arae file, and the pack writer's own error text is
    // added to the message.
    if (!writer.addTree(sources.pageFolder) || !writer.writeTo(folder + L"\\app.arae")) {
        return failWith(error, L"cannot pack " + sources.pageFolder + L": " + writer.error());
    }
    return true;
}

std::wstring windowsPathOf(std::wstring path) {
    // Only paths beginning with '/' are changed: slashes become backslashes and drive Z: goes in
    // front, so "/tmp/a" becomes "Z:\tmp\a". Empty and Windows paths come back unchanged.
    if (path.empty() || path.front() != L'/') return path;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return L"Z:" + path;
}

// Tests the condition before the deadline, so it is tried at least once even with a zero timeout,
// and once more after the sleep that passes the deadline.
bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD stepMs) {
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (::GetTickCount64() >= deadline) return false;
        ::Sleep(stepMs);
    }
}

// Splits on '\n' and strips one '\r' before it. Empty lines inside are kept but a final empty
// piece is not, so "a\r\n\nb" gives "a", "", "b". A file that cannot be read gives no lines.
std::vector<std::string> readLines(const std::wstring& path) {
    const Bytes bytes = readWholeFile(path).value_or(Bytes{});
    std::vector<std::string> lines;
    std::string line;
    for (const std::uint8_t byte : bytes) {
        if (byte == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line.push_back(static_cast<char>(byte));
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// Builds the current environment minus TEMP, TMP and any name the caller supplies, then adds TEMP
// and TMP set to temp, then the caller's entries, each NUL-terminated.
std::wstring environmentBlock(const std::wstring& temp, const std::vector<std::wstring>& added) {
    std::wstring block;
    LPWCH strings = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring_view text(entry);
        if (text.starts_with(L"TEMP=") || text.starts_with(L"TMP=")) continue;
        // An entry the caller gives again takes the caller's value.
        const std::wstring_view name = text.substr(0, text.find(L'=') + 1);
        if (std::any_of(added.begin(), added.end(), [&](const std::wstring& own) { return own.starts_with(name); })) {
            continue;
        }
        block.append(text).push_back(L'\0');
    }
    ::FreeEnvironmentStringsW(strings);
    block.append(L"TEMP=" + temp).push_back(L'\0');
    block.append(L"TMP=" + temp).push_back(L'\0');
    for (const std::wstring& entry : added) block.append(entry).push_back(L'\0');
    // The extra NUL ends the list, as a Windows environment block requires.
    block.push_back(L'\0');
    return block;
}

LauncherProcess::~LauncherProcess() {
    if (running()) kill();
}

bool LauncherProcess::start(const std::wstring& folder, const std::vector<std::wstring>& environment,
                            const std::wstring& arguments) {
    // Quoting the executable path keeps a folder with spaces in one argument; the arguments follow
    // after one space.
    std::wstring commandLine = L"\"" + folder + L"\\Zorv.exe\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    // Temp points at the temp directory that makeProgramFolder creates, with a trailing backslash.
    std::wstring block = environmentBlock(folder + L"\\temp\\", environment);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The command line is passed writable because CreateProcessW may change it.
    // CREATE_UNICODE_ENVIRONMENT is needed because the block is wide, and the program folder
    // becomes the working directory. On failure nothing is stored.
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                          block.data(), folder.c_str(), &startup, &process)) {
        return false;
    }
    ::CloseHandle(process.hThread);
    process_.reset(process.hProcess);
    id_ = process.dwProcessId;
    return true;
}

bool LauncherProcess::running() const {
    // True only while a handle is held and the process is not yet signalled.
    return process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

HWND LauncherProcess::waitForPanel(DWORD timeoutMs) const {
    HWND panel = nullptr;
    // Stops early when the process exits, so a crash does not wait out the timeout; the result is
    // null then and on timeout.
    waitUntil([&] { return (panel = findProcessWindow(id_, kPanelClass, kPanelTitle)) != nullptr || !running(); }, timeoutMs);
    return panel;
}

std::optional<DWORD> LauncherProcess::waitForExit(DWORD timeoutMs) const {
    // No value when no process was started or it is still running at the timeout.
    if (!process_ || ::WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.get(), &code);
    return code;
}

void LauncherProcess::kill(UINT code) {
    if (!process_) return;
    ::TerminateProcess(process_.get(), code);
    ::WaitForSingleObject(process_.get(), 5000);
}

HWND findProcessWindow(DWORD process, const wchar_t* className, const wchar_t* title) {
    // Walks every top-level window with this class and title, since several processes may have
    // one, and returns the first owned by the given process id.
    for (HWND window = ::FindWindowExW(nullptr, nullptr, className, title); window != nullptr;
         window = ::FindWindowExW(nullptr, window, className, title)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == process) return window;
    }
    return nullptr;
}

// Lists the texts of the visible #32770 windows of the process; each is read into 512 units, so
// longer texts are cut.
std::vector<std::wstring> messageBoxTexts(DWORD process) {
    std::vector<std::wstring> texts;
    for (HWND box = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box != nullptr;
         box = ::FindWindowExW(nullptr, box, L"#32770", nullptr)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(box, &owner);
        if (owner != process || !::IsWindowVisible(box)) continue;
        wchar_t text[512] = {};
        ::GetDlgItemTextW(box, 0xFFFF, text, 512);
        texts.emplace_back(text);
    }
    return texts;
}

bool sendShowMessage(HWND panel, const std::wstring& folder) {
    // The identity comes from the narrow folder path with a trailing backslash, and its id travels
    // as dwData.
    const InstanceIdentity identity = instanceIdentity(wideToText(folder) + "\\");
    const std::string text = instanceMessageText(kShowPanelCommand);
    COPYDATASTRUCT data{};
    data.dwData = identity.id;
    // The size includes the terminating NUL. The const_cast only satisfies the field type;
    // WM_COPYDATA hands the receiver its own copy of the data.
    data.cbData = static_cast<DWORD>(text.size() + 1);
    data.lpData = const_cast<char*>(text.c_str());
    DWORD_PTR answer = 0;
    // Succeeds only when the message is delivered within 5 seconds and the receiver answers
    // nonzero; a hung receiver aborts the call.
    return ::SendMessageTimeoutW(panel, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000,
                                 &answer) != 0 &&
           answer != 0;
}

// Presses all keys in order and releases them in reverse, so {VK_MENU, VK_SPACE} sends Alt down,
// Space down, Space up, Alt up. The INPUT entries start zeroed, so only the key and the flags
// differ.
void pressKeys(std::initializer_list<WORD> codes) {
    std::vector<INPUT> keys(codes.size() * 2);
    std::size_t at = 0;
    for (const WORD code : codes) keys[at++].ki.wVk = code;
    for (auto code = std::rbegin(codes); code != std::rend(codes); ++code) {
        keys[at].ki.wVk = *code;
        keys[at++].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    for (INPUT& key : keys) key.type = INPUT_KEYBOARD;
    ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

void pressAltSpace() { pressKeys({VK_MENU, VK_SPACE}); }

// The record is a DROPFILES header followed by the wide paths, each NUL-terminated, with one more
// NUL ending the list. pFiles holds the offset of that list.
bool dropFiles(HWND window, HANDLE process, const std::vector<std::wstring>& paths) {
    std::vector<std::uint8_t> record(sizeof(DROPFILES));
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(record.data(), &header, sizeof header);
    std::wstring names;
    for (const std::wstring& path : paths) names.append(path).push_back(L'\0');
    names.push_back(L'\0');
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(names.data());
    record.insert(record.end(), bytes, bytes + names.size() * sizeof(wchar_t));
    // The record is copied into the target process's memory because the receiver reads the drop
    // handle there. Fails when the allocation fails or the write is not complete.
    void* remote = ::VirtualAllocEx(process, nullptr, record.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote == nullptr) return false;
    SIZE_T written = 0;
    if (!::WriteProcessMemory(process, remote, record.data(), record.size(), &written) || written != record.size()) {
        return false;
    }
    return ::PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0) != FALSE;
}

namespace {

// Every tool text of the tooltip window, read through a buffer in its own process.
void collectToolTips(HWND tooltip, std::vector<std::wstring>& tips) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(tooltip, &owner);
    // The tooltip control writes through lpszText in its own address space, so the TOOLINFOW and
    // its text buffer share one block allocated in the owner's process.
    UniqueKernelHandle process(
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, owner));
    if (!process) return;
    constexpr std::size_t kTextUnits = 256;
    const std::size_t size = sizeof(TOOLINFOW) + kTextUnits * sizeof(wchar_t);
    auto* remote = static_cast<std::uint8_t*>(
        ::VirtualAllocEx(process.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote == nullptr) return;
    const LRESULT count = ::SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.lpszText = reinterpret_cast<wchar_t*>(remote + sizeof(TOOLINFOW));
        wchar_t text[kTextUnits] = {};
        SIZE_T moved = 0;
        // Writing the zeroed text first clears the remote buffer, and reading back one unit less
        // keeps the local copy NUL-terminated. A tool whose transfer fails is skipped.
        if (!::WriteProcessMemory(process.get(), remote, &info, sizeof info, &moved) ||
            !::WriteProcessMemory(process.get(), remote + sizeof(TOOLINFOW), text, sizeof text, &moved) ||
            !::SendMessageW(tooltip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote)) ||
            !::ReadProcessMemory(process.get(), remote + sizeof(TOOLINFOW), text, sizeof text - sizeof(wchar_t),
                                 &moved)) {
            continue;
        }
        tips.emplace_back(text);
    }
    ::VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
}

}  // namespace

// Gathers the tips from every window of class __winex11_standalone_tray into one list, in window
// enumeration order.
std::vector<std::wstring> trayIconTips() {
    std::vector<std::wstring> tips;
    for (HWND tray = ::FindWindowExW(nullptr, nullptr, L"__winex11_standalone_tray", nullptr); tray != nullptr;
         tray = ::FindWindowExW(nullptr, tray, L"__winex11_standalone_tray", nullptr)) {
        // The icons' tooltips are top-level windows that the tray owns.
        for (HWND tooltip = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tooltip != nullptr;
             tooltip = ::FindWindowExW(nullptr, tooltip, TOOLTIPS_CLASSW, nullptr)) {
            if (::GetWindow(tooltip, GW_OWNER) == tray) collectToolTips(tooltip, tips);
        }
    }
    return tips;
}

bool postCommand(HWND panel, int command) {
    // The command is posted, not sent, so the call returns once it is queued; the result only says
    // whether posting worked.
    return ::PostMessageW(panel, WM_COMMAND, static_cast<WPARAM>(command), 0) != FALSE;
}

}  // namespace zorv
