// The real Zorv.exe run by a test: its path as the build made it (a path of the machine
// that runs Wine), an environment with the test's own temporary folder, and one run
// that hands the process id to the test while the program runs.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"

namespace zorv::testing_support {

inline std::wstring builtProgram() {
    std::wstring path = L"Z:" + textToWide(ZORV_PROGRAM_PATH, CP_UTF8);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// This process's environment without TEMP and TMP, with the entries ("NAME=value") added.
inline std::wstring environmentWith(const std::vector<std::wstring>& added) {
    std::wstring block;
    LPWCH strings = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring_view text(entry);
        if (text.starts_with(L"TEMP=") || text.starts_with(L"TMP=")) continue;
        block.append(text).push_back(L'\0');
    }
    ::FreeEnvironmentStringsW(strings);
    for (const std::wstring& entry : added) block.append(entry).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// Starts the program in the folder with the environment; `whileRunning` (if any) gets its
// process id. The exit code, or -1 when it could not be started or did not end within 30 s
// (it is then ended).
inline long runProgram(const std::wstring& program, std::wstring environment, const std::wstring& folder,
                       const std::function<void(DWORD)>& whileRunning) {
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                          environment.data(), folder.c_str(), &startup, &process)) {
        return -1;
    }
    UniqueKernelHandle processHandle(process.hProcess);
    UniqueKernelHandle threadHandle(process.hThread);
    if (whileRunning) whileRunning(process.dwProcessId);
    if (::WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 99);
        return -1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    return static_cast<long>(code);
}

}  // namespace zorv::testing_support
