// Code page 936 text to UTF-16 units for the parser and back for the writer: quick for
// the ASCII and double-byte characters that fill stored files, and unit for unit and
// byte for byte what the system's own conversion of the whole text gives.
#pragma once

#include <cstddef>

namespace zorv {

// Converts the bytes up to the first NUL or `count` into `units`, which has room for
// `count` units (a code page 936 text never has more units than bytes), and gives the
// number of units written.
std::size_t jsonUnitsFromText(const char* text, std::size_t count, wchar_t* units);

// Converts `count` units into `to`, which has room for 2 * `count` bytes, and gives the
// end of what was written.
char* jsonTextFromUnits(const wchar_t* from, std::size_t count, char* to);

}  // namespace zorv
