// A stand-in for "powershell.exe" that answers the two scripts of the Store-app scan
// with canned output from a fixture folder named by ZORV_POWERSHELL_FIXTURE:
//   a command line with "Get-StartApps" writes the bytes of "start-apps.txt" (UTF-16
//     text, as PowerShell writes its redirected output) to the file named after "> '"
//     and before the last apostrophe ('' stands for one apostrophe, as in PowerShell);
//   a command line with "Get-AppxPackage" writes the bytes of "packages.txt" to its
//     standard output and ends with the number in "exit-code.txt" (0 without it).
// Each command line is appended, in UTF-8 with a line feed, to the file named by
// ZORV_POWERSHELL_LOG when that is set. "delay.txt" holds milliseconds to wait first.
#include <windows.h>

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

// The file named in "> '...'", with '' read as one apostrophe.
std::wstring outputFileOf(const std::wstring& commandLine) {
    const std::size_t start = commandLine.find(L"> '");
    const std::size_t end = commandLine.rfind(L'\'');
    if (start == std::wstring::npos || end == std::wstring::npos || end < start + 3) return {};
    std::wstring quoted = commandLine.substr(start + 3, end - start - 3);
    std::wstring file;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        file += quoted[i];
        if (quoted[i] == L'\'' && i + 1 < quoted.size() && quoted[i + 1] == L'\'') ++i;
    }
    return file;
}

}  // namespace

int main() {
    const std::wstring commandLine = ::GetCommandLineW();
    const std::wstring log = variable(L"ZORV_POWERSHELL_LOG");
    if (!log.empty()) appendLine(log, commandLine);
    const std::wstring fixture = variable(L"ZORV_POWERSHELL_FIXTURE");
    if (fixture.empty()) return 0;
    const std::string delay = readAll(fixture + L"\\delay.txt");
    if (!delay.empty()) ::Sleep(static_cast<DWORD>(std::atoi(delay.c_str())));
    if (commandLine.find(L"Get-StartApps") != std::wstring::npos) {
        const std::wstring output = outputFileOf(commandLine);
        if (output.empty()) return 1;
        const HANDLE file =
            ::CreateFileW(output.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return 1;
        writeAll(file, readAll(fixture + L"\\start-apps.txt"));
        ::CloseHandle(file);
        return 0;
    }
    if (commandLine.find(L"Get-AppxPackage") != std::wstring::npos) {
        writeAll(::GetStdHandle(STD_OUTPUT_HANDLE), readAll(fixture + L"\\packages.txt"));
        const std::string code = readAll(fixture + L"\\exit-code.txt");
        return code.empty() ? 0 : std::atoi(code.c_str());
    }
    return 0;
}
