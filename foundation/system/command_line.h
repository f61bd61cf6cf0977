#pragma once
// This process's command line split as the system splits it (CommandLineToArgvW).
#include <string>
#include <vector>

namespace zorv {

// Every argument, the program's own name first; empty when the system cannot split it.
std::vector<std::wstring> processArguments();

}  // namespace zorv
