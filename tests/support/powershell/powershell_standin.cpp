// A stand-in for "powershell.exe" that answers the two scripts of the Store-app scan
// with canned output from a fixture folder named by ZORV_POWERSHELL_FIXTURE:
//   a command line with "Get-StartApps" writes the bytes of "start-apps.txt" (UTF-16
//     text, as PowerShell writes its redirected output) to the file that the quoted
//     string after "> " names, read as PowerShell reads a single-quoted string: any of
//     its five single quotes (' and U+2018 to U+201B) ends it, two in a row stand for
//     one. Whatever script follows that string PowerShell would run: it is appended,
//     in UTF-8 with a line feed, to "ran.txt" in the fixture folder. A string without
//     its end is a parse error, and then nothing runs and nothing is written;
//   a command line with "Get-AppxPackage" writes the bytes of "packages.txt" to its
//     standard output and ends with the number in "exit-code.txt" (0 without it).
// Each command line is appended, in UTF-8 with a line feed, to the file named by
// ZORV_POWERSHELL_LOG when that is set. "delay.txt" holds milliseconds to wait first.
// Three files make a run hold on; each holds the name of an event of the test's own,
// and the test makes a mutex of that name followed by "Holder":
//   "start-hang.txt": once it has written the Start menu's file, the Start-menu run
//     holds on, owning that mutex, until the event is set (at most a minute);
//   "hang.txt": once it has written the listing, the package run holds on in the same
//     way, keeping its output open;
//   "grandchild.txt": once it has written the listing, the run starts a copy of this
//     program that inherits its standard output and holds it in the same way, and ends
//     as soon as the copy holds;
//   "flood.txt": once it has written the listing, the package run goes on writing
//     spaces to its output without a pause, owning that mutex, until the event is set
//     (at most ten seconds).
// Whatever holds writes a line to "let-go.txt" when the event (or the minute) has let it
// go, before it lets go of the mutex: a holder ended from outside writes nothing and
// leaves the mutex abandoned.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::wstring variable(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

std::string readAll(const std::wstring& path) {
    std::string bytes;
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char chunk[4096];
    DWORD read = 0;
    while (::ReadFile(file, chunk, sizeof(chunk), &read, nullptr) && read > 0) bytes.append(chunk, read);
    ::CloseHandle(file);
    return bytes;
}

void writeAll(HANDLE target, const std::string& bytes) {
    DWORD written = 0;
    if (!bytes.empty()) ::WriteFile(target, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void appendLine(const std::wstring& path, const std::wstring& line) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    bytes += '\n';
    for (int attempt = 0; attempt < 200; ++attempt) {
        const HANDLE file =
            ::CreateFileW(path.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            writeAll(file, bytes);
            ::CloseHandle(file);
            return;
        }
        ::Sleep(10);
    }
}

// The characters that open and close PowerShell's single-quoted strings.
bool isSingleQuote(wchar_t c) { return c == L'\'' || (c >= 0x2018 && c <= 0x201B); }

// The script as PowerShell's command line gives it: the arguments after the program's
// name, joined by blanks.
std::wstring scriptOf(const std::wstring& commandLine) {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(commandLine.c_str(), &count);
    std::wstring script;
    for (int i = 1; arguments != nullptr && i < count; ++i) script += (i > 1 ? L" " : L"") + std::wstring(arguments[i]);
    ::LocalFree(arguments);
    return script;
}

// The file that the redirection "> '...'" names, and the script after its string;
// false when the string has no end.
bool redirection(const std::wstring& script, std::wstring& file, std::wstring& rest) {
    std::size_t at = script.find(L"> ");
    if (at == std::wstring::npos) return false;
    at = script.find_first_not_of(L' ', at + 1);
    if (at == std::wstring::npos || !isSingleQuote(script[at])) return false;
    for (++at; at < script.size(); ++at) {
        if (isSingleQuote(script[at])) {
            if (at + 1 < script.size() && isSingleQuote(script[at + 1])) {
                file += script[++at];
                continue;
            }
            rest = script.substr(at + 1);
            const std::size_t first = rest.find_first_not_of(L' ');
            rest = first == std::wstring::npos ? std::wstring() : rest.substr(first);
            return true;
        }
        file += script[at];
    }
    return false;
}

// The copy's first argument, which the tests' scripts never are.
constexpr wchar_t kHoldOutputArgument[] = L"--hold-output";

std::wstring textOf(const std::string& bytes) { return std::wstring(bytes.begin(), bytes.end()); }  // ASCII names

// Tells the test that the holder has let go, then lets go of the mutex.
void letGo(const std::wstring& fixture, HANDLE holder) {
    appendLine(fixture + L"\\let-go.txt", L"let go");
    if (holder != nullptr) {
        ::ReleaseMutex(holder);
        ::CloseHandle(holder);
    }
}

// Holds on, owning the mutex, until the test's event is set; tells `held` (when given)
// once it owns the mutex.
void holdOutput(const std::wstring& fixture, const std::wstring& name, HANDLE held) {
    const HANDLE holder = ::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, (name + L"Holder").c_str());
    if (holder != nullptr) ::WaitForSingleObject(holder, 60000);
    if (held != nullptr) ::SetEvent(held);
    const HANDLE release = ::OpenEventW(SYNCHRONIZE, FALSE, name.c_str());
    if (release != nullptr) {
        ::WaitForSingleObject(release, 60000);
        ::CloseHandle(release);
    }
    letGo(fixture, holder);
}

// Writes spaces to the standard output as fast as they are read, owning the mutex, until
// the test's event is set or ten seconds have passed.
void floodOutput(const std::wstring& fixture, const std::wstring& name) {
    const HANDLE holder = ::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, (name + L"Holder").c_str());
    if (holder != nullptr) ::WaitForSingleObject(holder, 60000);
    const HANDLE release = ::OpenEventW(SYNCHRONIZE, FALSE, name.c_str());
    const std::string spaces(4096, ' ');
    const ULONGLONG start = ::GetTickCount64();
    while (::GetTickCount64() - start < 10000 &&
           (release == nullptr || ::WaitForSingleObject(release, 0) == WAIT_TIMEOUT)) {
        writeAll(::GetStdHandle(STD_OUTPUT_HANDLE), spaces);
    }
    if (release != nullptr) ::CloseHandle(release);
    letGo(fixture, holder);
}

// Starts the copy that holds this run's standard output, and waits until it holds.
void leaveAGrandchild(const std::wstring& name) {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" " + kHoldOutputArgument + L" " + name;
    const HANDLE held = ::CreateEventW(nullptr, TRUE, FALSE, (name + L"Held").c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        const HANDLE either[] = {held, process.hProcess};
        ::WaitForMultipleObjects(2, either, FALSE, 60000);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    if (held != nullptr) ::CloseHandle(held);
}

}  // namespace

int main() {
    const std::wstring commandLine = ::GetCommandLineW();
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(commandLine.c_str(), &count);
    if (arguments != nullptr && count == 3 && std::wstring(arguments[1]) == kHoldOutputArgument) {
        const std::wstring name = arguments[2];
        ::LocalFree(arguments);
        const HANDLE held = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, (name + L"Held").c_str());
        holdOutput(variable(L"ZORV_POWERSHELL_FIXTURE"), name, held);
        if (held != nullptr) ::CloseHandle(held);
        return 0;
    }
    if (arguments != nullptr) ::LocalFree(arguments);
    const std::wstring log = variable(L"ZORV_POWERSHELL_LOG");
    if (!log.empty()) appendLine(log, commandLine);
    const std::wstring fixture = variable(L"ZORV_POWERSHELL_FIXTURE");
    if (fixture.empty()) return 0;
    const std::string delay = readAll(fixture + L"\\delay.txt");
    if (!delay.empty()) ::Sleep(static_cast<DWORD>(std::atoi(delay.c_str())));
    if (commandLine.find(L"Get-StartApps") != std::wstring::npos) {
        std::wstring output;
        std::wstring rest;
        if (!redirection(scriptOf(commandLine), output, rest) || output.empty()) return 1;
        const HANDLE file =
            ::CreateFileW(output.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            writeAll(file, readAll(fixture + L"\\start-apps.txt"));
            ::CloseHandle(file);
        }
        if (!rest.empty()) appendLine(fixture + L"\\ran.txt", rest);
        const std::string hang = readAll(fixture + L"\\start-hang.txt");
        if (!hang.empty()) holdOutput(fixture, textOf(hang), nullptr);
        return file == INVALID_HANDLE_VALUE ? 1 : 0;
    }
    if (commandLine.find(L"Get-AppxPackage") != std::wstring::npos) {
        writeAll(::GetStdHandle(STD_OUTPUT_HANDLE), readAll(fixture + L"\\packages.txt"));
        const std::string hang = readAll(fixture + L"\\hang.txt");
        if (!hang.empty()) holdOutput(fixture, textOf(hang), nullptr);
        const std::string grandchild = readAll(fixture + L"\\grandchild.txt");
        if (!grandchild.empty()) leaveAGrandchild(textOf(grandchild));
        const std::string flood = readAll(fixture + L"\\flood.txt");
        if (!flood.empty()) floodOutput(fixture, textOf(flood));
        const std::string code = readAll(fixture + L"\\exit-code.txt");
        return code.empty() ? 0 : std::atoi(code.c_str());
    }
    return 0;
}
