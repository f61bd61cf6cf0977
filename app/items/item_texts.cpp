/*
 * Text and path helpers for code page 936 strings that convert to UTF-16 for any letter-case work
 * or shell path call, then convert back. findTextNoCase lowers both texts in UTF-16 and searches
 * there. It then maps the UTF-16 index back to a byte position by walking the original text
 * character by character. textBetween uses findTextNoCase, through findMarker, when case is
 * ignored. replaceFolderNoCase matches on a lowered copy and copies the unmatched spans from the
 * unlowered one, which works because lowering in place keeps the length.
 */
#include "app/items/item_texts.h"

#include <windows.h>
#include <shlwapi.h>

#include <intrin.h>

#include "foundation/text/conversions.h"
#include "foundation/text/double_byte_text.h"

namespace zorv {
namespace {

std::wstring lowerWide(std::wstring text) {
    if (!text.empty()) ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The number of UTF-16 units that the first `bytes` bytes of the text make.
std::size_t unitsOfPrefix(std::string_view text, std::size_t bytes) {
    return textToWide(text.substr(0, bytes)).size();
}

// Where the character begins, in bytes of the text as given, whose UTF-16 form begins at
// `unit`. Counted on the text's own characters: its lower-cased form may hold characters
// that code page 936 has no code for (the small "ⅺ" of "Ⅺ", A2 FB), so turned back into
// the code page it is not the length of the original.
std::size_t bytesBeforeUnit(std::string_view text, std::size_t unit) {
    std::size_t at = 0;
    // ASCII bytes count one unit without a conversion; other characters are converted to count
    // their units. For example, in "a中b" with unit 2, the loop passes "a" (at 1) and "中" (at 3)
    // and returns 3.
    for (std::size_t units = 0; at < text.size() && units < unit;) {
        const std::size_t length = characterLength(text, at);
        units += static_cast<unsigned char>(text[at]) < 0x80 ? 1 : textToWide(text.substr(at, length)).size();
        at += length;
    }
    return at;
}

// Where the marker begins at or after `from`, found on characters and, with ignoreCase,
// in any letter case; an empty marker is at `from`; npos when there is none.
std::size_t findMarker(std::string_view text, std::string_view marker, std::size_t from, bool ignoreCase) {
    if (marker.empty()) return from;
    if (!ignoreCase) return findOnCharacters(text, marker, from);
    // findTextNoCase is 1-based, so from 0 goes in as start 1, and a result of 5 comes back as
    // byte 4.
    const int found = findTextNoCase(text, marker, static_cast<int>(from) + 1);
    return found < 0 ? std::string_view::npos : static_cast<std::size_t>(found - 1);
}

}  // namespace

int findTextNoCase(std::string_view text, std::string_view pattern, int start) {
    if (start < 1) start = 1;
    // A start one past the end is allowed, so an empty pattern there still returns that start.
    if (static_cast<std::size_t>(start - 1) > text.size()) return -1;
    const std::wstring wideText = lowerWide(textToWide(text));
    const std::wstring widePattern = lowerWide(textToWide(pattern));
    if (pattern.empty()) return start;
    // A text or pattern that converts to nothing while not being empty gives -1 instead of a false
    // match.
    if (widePattern.empty() || (wideText.empty() && !text.empty())) return -1;
    // The search begins at the unit where byte start-1 falls; in "a中b", start 4 skips 3 bytes,
    // which is 2 units.
    const std::size_t found = wideText.find(widePattern, unitsOfPrefix(text, static_cast<std::size_t>(start - 1)));
    if (found == std::wstring::npos) return -1;
    // For "a中b" and pattern "B", the match is at unit 2, which is byte 3, so the result is 4.
    return static_cast<int>(bytesBeforeUnit(text, found)) + 1;
}

std::string directoryOf(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    // Only a backslash counts, so "C:/x/y" gives an empty folder.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string fileExtension(std::string_view path) {
    const std::wstring wide = textToWide(path);
    if (wide.empty()) return {};
    return wideToText(::PathFindExtensionW(wide.c_str()));
}

std::string fileNameOf(std::string_view path, bool withExtension) {
    const std::wstring wide = textToWide(path);
    if (wide.empty()) return {};
    const std::string name = wideToText(::PathFindFileNameW(wide.c_str()));
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (withExtension || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return name;
    }
    // Only the last extension goes: "a.b.txt" becomes "a.b".
    return name.substr(0, name.size() - fileExtension(name).size());
}

std::string textBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker, int start,
                        bool ignoreCase) {
    if (start < 1) start = 1;
    if (static_cast<std::size_t>(start - 1) > text.size()) return {};
    const std::size_t begin = findMarker(text, startMarker, static_cast<std::size_t>(start - 1), ignoreCase);
    if (begin == std::string_view::npos) return {};
    // The end marker is searched only after the whole start marker; in "[x]" with "[" and "]",
    // begin is 0, valueStart 1 and end 2, giving "x".
    const std::size_t valueStart = begin + startMarker.size();
    const std::size_t end = findMarker(text, endMarker, valueStart, ignoreCase);
    if (end == std::string_view::npos) return {};
    return std::string(text.substr(valueStart, end - valueStart));
}

std::string trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // Only spaces are trimmed, not tabs.
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::int32_t randomInRange(std::int32_t low, std::int32_t high) {
    std::uint32_t x = static_cast<std::uint32_t>(__rdtsc());
    x = x * 214013u + 2531011u;
    // This is one step of a linear congruential generator, whose bits 16 to 30 give r from 0 to
    // 32767.
    const std::uint32_t r = (x >> 16) & 0x7FFFu;
    if (high == 0) high = 2147483647;
    // The span is worked out in unsigned arithmetic; the full 32-bit range wraps to 0, and then r
    // is added unreduced.
    const std::uint32_t span = static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low) + 1u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + (span == 0 ? r : r % span));
}

std::string randomText(std::string_view prefix, bool mixed, int totalLength) {
    std::string text(prefix);
    // A prefix at or past totalLength gets nothing added.
    for (int added = totalLength - static_cast<int>(prefix.size()); added > 0; --added) {
        switch (randomInRange(1, mixed ? 3 : 2)) {
            case 1:
                text += static_cast<char>(randomInRange('0', '9'));
                break;
            case 2:
                text += static_cast<char>(randomInRange('a', 'z'));
                break;
            default:
                text += static_cast<char>(randomInRange('A', 'Z'));
                break;
        }
    }
    return text;
}

std::string currentDirectory() {
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return {};
    std::wstring folder(size, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(size, folder.data());
    // A length at or above size means the folder grew between the two calls.
    if (length == 0 || length >= size) return {};
    folder.resize(length);
    return wideToText(folder) + "\\";
}

bool deleteFile(std::string_view path) {
    const std::wstring wide = textToWide(path);
    return !wide.empty() && ::DeleteFileW(wide.c_str()) != FALSE;
}

std::string replaceFolderNoCase(std::string_view text, std::string_view folder, std::string_view macro) {
    const std::wstring wideText = textToWide(text);
    const std::wstring wideFolder = lowerWide(textToWide(folder));
    if (wideFolder.empty() || wideText.empty()) return std::string(text);
    const std::wstring lowered = lowerWide(wideText);
    const std::wstring wideMacro = textToWide(macro);
    std::wstring result;
    std::size_t position = 0;
    for (std::size_t found = lowered.find(wideFolder); found != std::wstring::npos;
         found = lowered.find(wideFolder, found + 1)) {
        if (found < position) continue;
        const std::size_t end = found + wideFolder.size();
        // "C:\Zorv" is not the folder of "C:\Zorv2\a.exe".
        if (end < lowered.size() && lowered[end] != L'\\' && wideFolder.back() != L'\\') continue;
        // Copying from wideText keeps the original letter case outside each match.
        result.append(wideText, position, found - position).append(wideMacro);
        position = end;
    }
    result.append(wideText, position);
    return wideToText(result);
}

std::string decimalText(std::int64_t number) { return std::to_string(number); }

}  // namespace zorv
