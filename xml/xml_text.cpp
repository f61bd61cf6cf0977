/*
 * Converts texts between 8-bit code pages and UTF-16 through the system's functions, and trims,
 * compares and entity-decodes the texts of records. The helpers keep no state of their own;
 * decodeEntities alone changes its argument, in place.
 */
#include "xml/xml_text.h"

#include <windows.h>

#include <climits>
#include <cwchar>

namespace zorv::xml {

// Both conversions ask the system for the size first and then fill a string of exactly that size.
// They answer empty for texts longer than INT_MAX, since the system functions take int lengths,
// and when either pass fails or writes a different count.
std::wstring textToWide(std::string_view text, unsigned codePage) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (units <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (::MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), units) != units) return {};
    return wide;
}

std::string wideToText(std::wstring_view text, unsigned codePage) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    const int bytes = ::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    if (::WideCharToMultiByte(codePage, 0, text.data(), length, narrow.data(), bytes, nullptr, nullptr) != bytes) {
        return {};
    }
    return narrow;
}

std::wstring_view untilNul(std::wstring_view text) {
    const std::size_t end = text.find(L'\0');
    return end == std::wstring_view::npos ? text : text.substr(0, end);
}

// Only U+0020 is trimmed: for "  ab " first is 2 and the last non-space is at 3, so substr(2, 2)
// gives "ab". A text of spaces alone, or an empty one, gives an empty view.
std::wstring_view trimSpaces(std::wstring_view text) {
    const std::size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring_view::npos) return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

bool sameText(const wchar_t* left, std::wstring_view right) { return viewOf(left) == right; }

bool sameTextNoCase(const wchar_t* left, std::wstring_view right) {
    const std::wstring_view leftView = viewOf(left);
    // TRUE makes CompareStringOrdinal ignore case; lengths that no int can carry count as unequal.
    if (leftView.size() > INT_MAX || right.size() > INT_MAX) return false;
    return ::CompareStringOrdinal(leftView.data(), static_cast<int>(leftView.size()), right.data(),
                                  static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

namespace {

struct Entity {
    std::wstring_view written;
    std::wstring_view meaning;
};

constexpr Entity kEntities[] = {
    {L"&lt;", L"<"},    {L"&gt;", L">"},     {L"&amp;", L"&"},
    {L"&apos;", L"'"},  {L"&quot;", L"\""},  {L"&crlf;", L"\r\n"},
};

}  // namespace

// `write` never passes `read`, because every meaning is shorter than its written form. For
// "a&lt;b" (length 6) a, < and b land at units 0 to 2 and read ends at 6; units 3 to 5 become NUL
// and the answer is 3.
std::int32_t decodeEntities(wchar_t* text) {
    if (text == nullptr) return 0;
    const std::size_t length = std::wcslen(text);
    std::size_t read = 0;
    std::size_t write = 0;
    while (read < length) {
        const std::wstring_view rest(text + read, length - read);
        const Entity* found = nullptr;
        if (rest.front() == L'&') {
            for (const Entity& entity : kEntities) {
                if (rest.starts_with(entity.written)) {
                    found = &entity;
                    break;
                }
            }
        }
        if (found == nullptr) {
            text[write++] = text[read++];
            continue;
        }
        for (const wchar_t unit : found->meaning) text[write++] = unit;
        read += found->written.size();
    }
    // Clearing the freed units keeps the text NUL-terminated at its new length.
    std::wmemset(text + write, L'\0', length - write);
    return static_cast<std::int32_t>(write);
}

}  // namespace zorv::xml
