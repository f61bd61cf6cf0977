// The ANSI code page a test run asks for: the whole run has 936, and the WesternCodePage
// runs of a folder's CMakeLists.txt set ZORV_EXPECTED_ANSI_CODE_PAGE to the one they
// give the program (1252), so each such run can check that it has what it tests.
#pragma once

#include <windows.h>

#include <cstdlib>

namespace zorv::testing_support {

inline UINT expectedAnsiCodePage() {
    const char* asked = std::getenv("ZORV_EXPECTED_ANSI_CODE_PAGE");
    return asked != nullptr ? static_cast<UINT>(std::atoi(asked)) : 936u;
}

}  // namespace zorv::testing_support
