#include "foundation/system/child_process.h"

#include <shellapi.h>

#include <algorithm>

#include "foundation/system/com_scope.h"
#include "foundation/system/unique_handle.h"

namespace zorv {

std::optional<std::wstring> quotedCommandLine(const std::vector<std::wstring>& arguments) {
    std::wstring line;
    for (const std::wstring& argument : arguments) {
        if (argument.find(L'"') != std::wstring::npos) return std::nullopt;
        if (!line.empty()) line.push_back(L' ');
        line.push_back(L'"');
        line.append(argument);
        // Backslashes before the closing quote would escape it: doubled, they stay.
        const std::size_t last = argument.find_last_not_of(L'\\');
        const std::size_t trailing = argument.size() - (last == std::wstring::npos ? 0 : last + 1);
        line.append(trailing, L'\\');
        line.push_back(L'"');
    }
    return line;
}

std::optional<DWORD> runChildAndWait(const std::wstring& program, const std::wstring& folder,
                                     const std::vector<std::wstring>& arguments, DWORD timeoutMs, MessageWait wait) {
    const std::optional<std::wstring> parameters = quotedCommandLine(arguments);
    if (!parameters) return std::nullopt;
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    execute.lpVerb = L"open";
    execute.lpFile = program.c_str();
    execute.lpParameters = parameters->c_str();
    execute.lpDirectory = folder.c_str();
    execute.nShow = SW_HIDE;
    {
        const ComScope com(COINIT_MULTITHREADED);
        if (!::ShellExecuteExW(&execute) || execute.hProcess == nullptr) return std::nullopt;
    }
    const UniqueKernelHandle process(execute.hProcess);
    // The thread's windows stay answered while the child runs, so that a child that
    // sends them something cannot hang on us, nor we on it.
    if (wait(process.get(), timeoutMs) == WaitEnd::Signalled) {
        DWORD code = 0;
        if (!::GetExitCodeProcess(process.get(), &code)) return std::nullopt;
        return code;
    }
    // Out of time, or the program is ending (the wait left the quit for its loop).
    ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), 5000);
    return std::nullopt;
}

bool runAndCaptureOutput(const std::wstring& commandLine, std::string& output, std::string& error, DWORD& exitCode) {
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof(attributes);
    attributes.bInheritHandle = TRUE;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &attributes, 0)) return false;
    UniqueKernelHandle reader(readEnd);
    UniqueKernelHandle writer(writeEnd);
    // Only the write end goes to the child: a child holding the read end too keeps the
    // pipe from ending.
    ::SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    ::GetStartupInfoW(&startup);
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = nullptr;
    startup.hStdOutput = writer.get();
    startup.hStdError = writer.get();
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    // No folder given: the child starts in this process's current folder.
    const bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                          &process) != FALSE;
    writer.reset();
    if (!started) return false;
    UniqueKernelHandle processHandle(process.hProcess);
    UniqueKernelHandle threadHandle(process.hThread);

    std::string collected;
    char chunk[1024];
    DWORD read = 0;
    while (::ReadFile(reader.get(), chunk, sizeof(chunk), &read, nullptr) && read > 0) {
        collected.append(chunk, std::find(chunk, chunk + read, '\0'));
    }
    ::WaitForSingleObject(processHandle.get(), INFINITE);
    exitCode = 1;
    ::GetExitCodeProcess(processHandle.get(), &exitCode);
    (exitCode == 0 ? output : error) = std::move(collected);
    return exitCode == 0;
}

}  // namespace zorv
