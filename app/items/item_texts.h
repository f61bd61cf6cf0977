// Small text and path routines that the item launcher, the item tools, the dropped-file
// import and the Store-app scan share. Texts are code page 936; searches that ignore
// letter case work on UTF-16, so that they never match inside a double-byte character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// The 1-based position of the first match of the pattern at or after the 1-based start,
// letter case ignored; -1 when there is none. Positions are bytes of the text as given,
// also after characters whose other letter case code page 936 cannot write.
int findTextNoCase(std::string_view text, std::string_view pattern, int start = 1);
// The path up to and including its last "\"; empty when it holds none.
std::string directoryOf(std::string_view path);
// The extension with its dot, as the shell finds it; empty when there is none.
std::string fileExtension(std::string_view path);
// Deletes the file; true when it was deleted.
bool deleteFile(std::string_view path);
// The last part of the path; a folder (or a path whose attributes cannot be read)
// keeps it whole, a file loses its extension unless withExtension is set.
std::string fileNameOf(std::string_view path, bool withExtension);
// The text between the first start marker at or after the 1-based start and the next
// end marker after it; empty when either is missing. Markers are found on characters,
// never inside a double-byte one; with ignoreCase, in any letter case.
std::string textBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                        int start = 1, bool ignoreCase = false);
// The text without blanks at both ends.
std::string trimBlanks(std::string_view text);
// A number in [low, high] from the processor's time-stamp counter; a high of 0 means
// 2147483647.
std::int32_t randomInRange(std::int32_t low, std::int32_t high);
// The prefix followed by random digits and lower-case letters up to the total length;
// mixed draws capitals as well.
std::string randomText(std::string_view prefix, bool mixed = false, int totalLength = 10);
// The process's current folder followed by "\"; empty when it cannot be read.
std::string currentDirectory();
// Every occurrence of the folder, letter case ignored, that is followed by "\" or ends
// the text, replaced by the macro; an empty folder replaces nothing.
std::string replaceFolderNoCase(std::string_view text, std::string_view folder, std::string_view macro);
// The decimal text of the number.
std::string decimalText(std::int64_t number);

}  // namespace zorv
