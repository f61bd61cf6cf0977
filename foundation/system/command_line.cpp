/*
 * Copies the system's split of this process's command line into owned strings, then frees the
 * system's array.
 */
#include "foundation/system/command_line.h"

#include <windows.h>
#include <shellapi.h>

namespace zorv {

std::vector<std::wstring> processArguments() {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr) return {};
    std::vector<std::wstring> result(arguments, arguments + count);
    ::LocalFree(arguments);
    return result;
}

}  // namespace zorv
