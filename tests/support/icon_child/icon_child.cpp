// The icon-export child: a program of our own that the resource-server tests put in the
// program folder in place of the program itself, which the server starts as
// `program createCacheIcon <source> <output>` for large sources. It does what the
// environment it inherits says, to show how the server judges a child:
// - ZORV_ICON_CHILD_OUTPUT: the text it writes to <output> (the file is made even when the
//   text is empty); without it, no file is written;
// - ZORV_ICON_CHILD_EXIT: its exit code (decimal), 0 without it;
// - ZORV_ICON_CHILD_PRINT: a text it writes to its standard output, in one write, repeated
//   ZORV_ICON_CHILD_PRINT_TIMES times (decimal, once without it), so that the output
//   capture has something to collect, also more than a pipe holds;
// - ZORV_ICON_CHILD_STARTED and ZORV_ICON_CHILD_HOLD: names of two events of the test's
//   own; the child sets the first once it runs and then holds until the second is set
//   (at most a minute), so that a test can act while the server waits for it;
// - ZORV_ICON_CHILD_HOLDER: the name of a mutex of the test's own, which the child owns
//   from before it tells that it runs until it ends by itself: a child ended from
//   outside leaves it abandoned, one that still runs holds it.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

namespace {

bool environmentText(const wchar_t* name, std::wstring& text) {
    wchar_t buffer[1024] = {};
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length = ::GetEnvironmentVariableW(name, buffer, 1024);
    if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
    text.assign(buffer, length < 1024 ? length : 0);
    return true;
}

void writeOutput(const wchar_t* path, const std::wstring& text) {
    const std::string bytes(text.begin(), text.end());  // the tests write ASCII
    const HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    if (!bytes.empty()) ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

void printWhenTold() {
    std::wstring text;
    if (!environmentText(L"ZORV_ICON_CHILD_PRINT", text)) return;
    std::wstring times;
    const long count = environmentText(L"ZORV_ICON_CHILD_PRINT_TIMES", times) ? std::wcstol(times.c_str(), nullptr, 10)
                                                                               : 1;
    std::string bytes;
    for (long i = 0; i < count; ++i) bytes.append(text.begin(), text.end());  // the tests write ASCII
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Tells the test that the child runs and holds until the test lets it go on.
void holdWhenTold() {
    std::wstring started;
    std::wstring hold;
    if (!environmentText(L"ZORV_ICON_CHILD_STARTED", started) || !environmentText(L"ZORV_ICON_CHILD_HOLD", hold)) {
        return;
    }
    const HANDLE startedEvent = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, started.c_str());
    const HANDLE holdEvent = ::OpenEventW(SYNCHRONIZE, FALSE, hold.c_str());
    if (startedEvent != nullptr) ::SetEvent(startedEvent);
    if (holdEvent != nullptr) ::WaitForSingleObject(holdEvent, 60000);
    if (startedEvent != nullptr) ::CloseHandle(startedEvent);
    if (holdEvent != nullptr) ::CloseHandle(holdEvent);
}

// The mutex that shows the test whether the child still runs; null without one.
HANDLE takeHolder() {
    std::wstring name;
    if (!environmentText(L"ZORV_ICON_CHILD_HOLDER", name)) return nullptr;
    const HANDLE holder = ::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str());
    if (holder != nullptr) ::WaitForSingleObject(holder, 60000);
    return holder;
}

int run() {
    holdWhenTold();
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::wstring output;
    if (arguments != nullptr && count == 4 && environmentText(L"ZORV_ICON_CHILD_OUTPUT", output)) {
        writeOutput(arguments[3], output);
    }
    if (arguments != nullptr) ::LocalFree(arguments);
    printWhenTold();
    std::wstring code;
    return environmentText(L"ZORV_ICON_CHILD_EXIT", code) ? static_cast<int>(std::wcstol(code.c_str(), nullptr, 10))
                                                          : 0;
}

}  // namespace

int main() {
    const HANDLE holder = takeHolder();
    const int code = run();
    if (holder != nullptr) {
        ::ReleaseMutex(holder);
        ::CloseHandle(holder);
    }
    return code;
}
