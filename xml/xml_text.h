// The XML library's own text helpers: code-page conversions through the system's
// functions (the library uses nothing else of the program), entity decoding, and the
// small comparisons that names and values need.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorv::xml {

// 8-bit texts that the library takes and gives (paths, XPath texts, the 8-bit method
// forms) are in this code page; the XML text itself follows the document's code page.
inline constexpr unsigned kAnsiCodePage = 936;

// The 8-bit text as UTF-16 (code page 0 is the system's ANSI code page); empty when the
// text is empty or the code page cannot convert it.
std::wstring textToWide(std::string_view text, unsigned codePage = kAnsiCodePage);
// The UTF-16 text as 8-bit text; empty when it is empty or cannot be converted.
std::string wideToText(std::wstring_view text, unsigned codePage = kAnsiCodePage);

// The NUL-terminated text as a view; empty for null.
inline std::wstring_view viewOf(const wchar_t* text) {
    return text != nullptr ? std::wstring_view(text) : std::wstring_view();
}
// The view up to its first NUL unit, as the W arguments are read.
std::wstring_view untilNul(std::wstring_view text);

// Space, CR, LF or TAB: the units that separate a tag's name and attributes.
constexpr bool isBlank(wchar_t unit) { return unit == L' ' || unit == L'\r' || unit == L'\n' || unit == L'\t'; }
// The view without U+0020 at either end.
std::wstring_view trimSpaces(std::wstring_view text);

// Exact (ordinal) equality; a null text equals only an empty one.
bool sameText(const wchar_t* left, std::wstring_view right);
// Equality without regard to letter case, as attribute names are found by name.
bool sameTextNoCase(const wchar_t* left, std::wstring_view right);

// Decodes "&lt;", "&gt;", "&amp;", "&apos;", "&quot;" and "&crlf;" (CR LF) in one pass
// over the NUL-terminated text, in place; the text never grows, the freed units at its
// end become NUL. A decoded "&" is never read again, so "&amp;lt;" gives "&lt;". Other
// entities and character references stay as written. Answers the new length.
std::int32_t decodeEntities(wchar_t* text);

}  // namespace zorv::xml
