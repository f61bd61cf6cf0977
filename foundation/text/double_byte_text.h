// Searches and cuts in 8-bit texts of code page 936 that see characters, not bytes: the
// second byte of a double-byte character may be "|" (0x7C, "東" is 96 7C) or "\" (0x5C,
// "乗" is 81 5C), and it is never taken for a separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// Code page 936: the bytes that start a double-byte character, and those that may follow one.
bool isLeadByte(unsigned char byte);
bool isTrailByte(unsigned char byte);
// The byte count of the character that starts at `at`: 2 for a lead byte with its second
// byte, else 1 (a lead byte at the end stands alone).
std::size_t characterLength(std::string_view text, std::size_t at);

// The first place at or after `from` (the start of a character) where `what` begins at
// the start of a character; npos when there is none or `what` is empty.
std::size_t findOnCharacters(std::string_view text, std::string_view what, std::size_t from = 0);
// The first character at or after `from` (the start of a character) that is one of the
// (ASCII) `characters`; npos when there is none.
std::size_t findFirstOfOnCharacters(std::string_view text, std::string_view characters, std::size_t from = 0);
// The text cut at every `separator` found on characters, left to right; one piece when
// there is none (an empty text or an empty separator: the text itself as one piece).
std::vector<std::string> splitOnCharacters(std::string_view text, std::string_view separator);
// Every `from` found on characters, left to right without overlap, replaced by `to`; an
// empty `from` replaces nothing.
std::string replaceOnCharacters(std::string_view text, std::string_view from, std::string_view to);

}  // namespace zorv
