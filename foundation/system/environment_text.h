#pragma once
// The process's environment variables ("%NAME%") expanded in a text.

#include <string>
#include <string_view>

namespace zorv {

// The text (code page 936) with every variable of this process's environment expanded;
// a variable that is not set stays as it is written. A text whose expansion the system
// refuses, or that would take more than 40,960 characters, comes back unchanged.
std::string expandEnvironment(std::string_view text);

}  // namespace zorv
