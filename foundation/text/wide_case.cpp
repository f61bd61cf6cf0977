/*
 * Compares UTF-16 texts without regard to case through CompareStringOrdinal. The prefix and suffix
 * tests cut the text to the part's length and compare that slice.
 */
#include "foundation/text/wide_case.h"

#include <windows.h>

namespace zorv {

bool equalIgnoringCaseW(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    // Two empty views are equal without a system call.
    if (a.empty()) return true;
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

bool startsWithIgnoringCaseW(std::wstring_view text, std::wstring_view part) {
    return text.size() >= part.size() && equalIgnoringCaseW(text.substr(0, part.size()), part);
}

bool endsWithIgnoringCaseW(std::wstring_view text, std::wstring_view part) {
    return text.size() >= part.size() && equalIgnoringCaseW(text.substr(text.size() - part.size()), part);
}

}  // namespace zorv
