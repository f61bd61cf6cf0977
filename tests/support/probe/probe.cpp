// The probe: a program of our own that the launch tests start. It appends one line to
// the file named by ZORV_PROBE_LOG, in UTF-8: its arguments (the command line after the
// program's name), a tab, its working folder, a tab, and the show mode it was given
// (-1 when none), then ends with code 0. Without ZORV_PROBE_LOG it records nothing.
#include <windows.h>

#include <string>

namespace {

std::wstring argumentsOf(const wchar_t* commandLine) {
    const wchar_t* rest = commandLine;
    if (*rest == L'"') {
        ++rest;
        while (*rest != L'\0' && *rest != L'"') ++rest;
        if (*rest == L'"') ++rest;
    } else {
        while (*rest != L'\0' && *rest != L' ' && *rest != L'\t') ++rest;
    }
    while (*rest == L' ' || *rest == L'\t') ++rest;
    return rest;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                          nullptr);
    return bytes;
}

}  // namespace

int main() {
    wchar_t log[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"ZORV_PROBE_LOG", log, MAX_PATH) == 0) return 0;
    wchar_t folder[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    ::GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    const std::string line = utf8(argumentsOf(::GetCommandLineW())) + "\t" + utf8(folder) + "\t" +
                             std::to_string(show) + "\n";
    // Launches may come at the same time: each waits for the file to be free.
    for (int attempt = 0; attempt < 200; ++attempt) {
        const HANDLE file = ::CreateFileW(log, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
            ::CloseHandle(file);
            break;
        }
        ::Sleep(10);
    }
    return 0;
}
