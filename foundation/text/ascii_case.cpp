/*
 * Lowers and compares ASCII letters one byte at a time; any byte outside 'A' to 'Z' is left as it
 * is.
 */
#include "foundation/text/ascii_case.h"

namespace zorv {
namespace {

char lowerAsciiChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string lowerAscii(std::string text) {
    for (char& c : text) c = lowerAsciiChar(c);
    return text;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAsciiChar(a[i]) != lowerAsciiChar(b[i])) return false;
    }
    return true;
}

std::size_t findIgnoringCase(std::string_view text, std::string_view part, std::size_t from) {
    if (part.empty()) return std::string::npos;
    // Tries each start whose remainder still fits part: text "abcd" with part "cd" tries 0 through
    // 2, and a from past the end tries none.
    for (std::size_t at = from; at + part.size() <= text.size(); ++at) {
        if (equalIgnoringCase(text.substr(at, part.size()), part)) return at;
    }
    return std::string::npos;
}

}  // namespace zorv
