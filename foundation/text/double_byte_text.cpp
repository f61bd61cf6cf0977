/*
 * Walks 8-bit texts of code page 936 one character at a time, so that searches, splits and
 * replacements match only where a character starts. characterLength decides each step from the
 * lead and trail byte ranges, and both finders step by it. splitOnCharacters and
 * replaceOnCharacters repeat findOnCharacters from just past each match.
 */
#include "foundation/text/double_byte_text.h"

namespace zorv {

bool isLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

bool isTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

std::size_t characterLength(std::string_view text, std::size_t at) {
    // For 96 7C at 0 both tests pass and the step is 2, so the 7C is never tried as "|".
    const bool pair = at + 1 < text.size() && isLeadByte(static_cast<unsigned char>(text[at])) &&
                      isTrailByte(static_cast<unsigned char>(text[at + 1]));
    return pair ? 2 : 1;
}

std::size_t findOnCharacters(std::string_view text, std::string_view what, std::size_t from) {
    // An empty `what` would match again at the same place and stall the split and replace loops.
    if (what.empty()) return std::string_view::npos;
    for (std::size_t at = from; at < text.size(); at += characterLength(text, at)) {
        if (text.substr(at, what.size()) == what) return at;
    }
    return std::string_view::npos;
}

std::size_t findFirstOfOnCharacters(std::string_view text, std::string_view characters, std::size_t from) {
    for (std::size_t at = from; at < text.size(); at += characterLength(text, at)) {
        // A double-byte character never matches, even when one of its bytes is in `characters`.
        if (characterLength(text, at) == 1 && characters.find(text[at]) != std::string_view::npos) {
            return at;
        }
    }
    return std::string_view::npos;
}

std::vector<std::string> splitOnCharacters(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = findOnCharacters(text, separator, start)) != std::string_view::npos;
         start = at + separator.size()) {
        pieces.emplace_back(text.substr(start, at - start));
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string replaceOnCharacters(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at; (at = findOnCharacters(text, from, start)) != std::string_view::npos;
         start = at + from.size()) {
        result.append(text.substr(start, at - start)).append(to);
    }
    return result.append(text.substr(start));
}

}  // namespace zorv
