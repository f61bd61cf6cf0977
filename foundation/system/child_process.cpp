#include "foundation/system/child_process.h"

#include <shellapi.h>

#include <algorithm>
#include <string>

#include "foundation/system/com_scope.h"
#include "foundation/system/unique_handle.h"

namespace zorv {
namespace {

// A pipe whose read end this process reads overlapped, so that a read can end at a time
// limit, and whose write end the child inherits. An anonymous pipe cannot be read so:
// its read waits until every writer has closed it, which a program the child started
// may never do.
struct CapturePipe {
    UniqueFileHandle reader;
    UniqueFileHandle writer;
};

std::optional<CapturePipe> makeCapturePipe() {
    LARGE_INTEGER stamp{};
    ::QueryPerformanceCounter(&stamp);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const std::wstring name = L"\\\\.\\pipe\\ZorvCapture-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(::GetCurrentThreadId()) + L"-" +
                                  std::to_wstring(stamp.QuadPart) + L"-" + std::to_wstring(attempt);
        // One instance, made first by us: a name someone else holds is not taken.
        UniqueFileHandle reader(::CreateNamedPipeW(
            name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 4096, 0, nullptr));
        if (!reader) continue;
        SECURITY_ATTRIBUTES inherited{};
        inherited.nLength = sizeof inherited;
        inherited.bInheritHandle = TRUE;
        UniqueFileHandle writer(
            ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!writer) return std::nullopt;
        return CapturePipe{std::move(reader), std::move(writer)};
    }
    return std::nullopt;
}

// Reads the pipe into `collected` until every writer has closed it (true), or until the
// time from `start` has passed or a read failed (false); each chunk up to its first zero
// byte.
bool readUntilClosed(HANDLE reader, ULONGLONG start, DWORD timeoutMs, PipeRead read, std::string& collected) {
    char chunk[1024];
    for (;;) {
        // A read that finds output waiting ends at once, whatever the time: a child that
        // writes faster than it is read would otherwise keep the loop past its limit.
        if (remainingMs(start, timeoutMs) == 0) return false;
        DWORD taken = 0;
        const DWORD answer = read(reader, chunk, sizeof chunk, remainingMs(start, timeoutMs), taken);
        // Only a broken pipe is its end. A read of no bytes is a writer's empty write,
        // and what follows it is still to come: a child with more to write would wait in
        // its write until the limit ended it.
        if (answer == ERROR_BROKEN_PIPE) return true;
        if (answer != ERROR_SUCCESS) return false;
        collected.append(chunk, std::find(chunk, chunk + taken, '\0'));
    }
}

}  // namespace

DWORD readPipeOverlapped(HANDLE pipe, char* buffer, DWORD size, DWORD waitMs, DWORD& bytesRead) {
    bytesRead = 0;
    const UniqueKernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done) return ::GetLastError();
    OVERLAPPED overlapped{};
    overlapped.hEvent = done.get();
    if (!::ReadFile(pipe, buffer, size, nullptr, &overlapped)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_IO_PENDING) return error;
    }
    const DWORD waited = ::WaitForSingleObject(done.get(), waitMs);
    if (waited != WAIT_OBJECT_0) {
        const DWORD why = waited == WAIT_TIMEOUT ? WAIT_TIMEOUT : ::GetLastError();
        // The read lets go of the buffer only once it has ended.
        ::CancelIoEx(pipe, &overlapped);
        DWORD late = 0;
        ::GetOverlappedResult(pipe, &overlapped, &late, TRUE);
        return why;
    }
    if (!::GetOverlappedResult(pipe, &overlapped, &bytesRead, FALSE)) return ::GetLastError();
    return ERROR_SUCCESS;
}

void endChild(HANDLE process) {
    ::TerminateProcess(process, 1);
    ::WaitForSingleObject(process, 5000);
}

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
    // The caller's wait says what this thread answers while the child runs.
    if (wait(process.get(), timeoutMs) == WaitEnd::Signalled) {
        DWORD code = 0;
        if (!::GetExitCodeProcess(process.get(), &code)) return std::nullopt;
        return code;
    }
    // Out of time, or the program is ending (the wait left the quit for its loop).
    endChild(process.get());
    return std::nullopt;
}

bool runAndCaptureOutput(const std::wstring& commandLine, std::string& output, std::string& error, DWORD& exitCode,
                         DWORD timeoutMs, PipeRead read) {
    const ULONGLONG start = ::GetTickCount64();
    std::optional<CapturePipe> pipe = makeCapturePipe();
    if (!pipe) return false;

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    ::GetStartupInfoW(&startup);
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = nullptr;
    startup.hStdOutput = pipe->writer.get();
    startup.hStdError = pipe->writer.get();
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    // No folder given: the child starts in this process's current folder.
    const bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                          &process) != FALSE;
    // Only the child holds the write end now, so the pipe ends with the child's output.
    pipe->writer.reset();
    if (!started) return false;
    UniqueKernelHandle processHandle(process.hProcess);
    UniqueKernelHandle threadHandle(process.hThread);

    std::string collected;
    const bool ended = readUntilClosed(pipe->reader.get(), start, timeoutMs, read, collected) &&
                       ::WaitForSingleObject(processHandle.get(), remainingMs(start, timeoutMs)) == WAIT_OBJECT_0;
    if (!ended) endChild(processHandle.get());
    exitCode = 1;
    ::GetExitCodeProcess(processHandle.get(), &exitCode);
    const bool succeeded = ended && exitCode == 0;
    (succeeded ? output : error) = std::move(collected);
    return succeeded;
}

}  // namespace zorv
