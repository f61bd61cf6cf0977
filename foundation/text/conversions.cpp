#include "foundation/text/conversions.h"

#include <windows.h>

#include <climits>
#include <cstring>

namespace zorv {
namespace {

// MultiByteToWideChar into `into`. A code page gives at most one UTF-16 unit per byte
// (a double-byte character is one unit, an invalid byte one default character, a
// UTF-8 sequence of four bytes two units), so room for as many units as there are
// bytes takes the whole text in one pass; a code page that still asks for more room
// is sized first and converted again, so the result never depends on that guess.
void multiByteToWide(const char* data, std::size_t size, unsigned codePage, std::wstring& into) {
    into.clear();
    if (data == nullptr || size == 0 || size > INT_MAX) return;
    const int length = static_cast<int>(size);
    into.resize(size);
    int units = ::MultiByteToWideChar(codePage, 0, data, length, into.data(), length);
    if (units <= 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        units = ::MultiByteToWideChar(codePage, 0, data, length, nullptr, 0);
        if (units > 0) {
            into.resize(static_cast<std::size_t>(units));
            if (::MultiByteToWideChar(codePage, 0, data, length, into.data(), units) != units) units = 0;
        }
    }
    into.resize(units > 0 ? static_cast<std::size_t>(units) : 0);
}

std::wstring multiByteToWide(const char* data, std::size_t size, unsigned codePage) {
    std::wstring wide;
    multiByteToWide(data, size, codePage, wide);
    return wide;
}

// WideCharToMultiByte in two passes; the text ends at the first NUL unit.
std::string wideToMultiByte(const wchar_t* data, std::size_t units, unsigned codePage) {
    if (data == nullptr || units == 0 || units > INT_MAX) return {};
    const int length = static_cast<int>(units);
    const int size = ::WideCharToMultiByte(codePage, 0, data, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    if (::WideCharToMultiByte(codePage, 0, data, length, text.data(), size, nullptr, nullptr) != size) return {};
    text.resize(std::strlen(text.c_str()));
    return text;
}

}  // namespace

std::wstring textToWide(std::string_view text, unsigned codePage) {
    return multiByteToWide(text.data(), text.size(), codePage);
}

void textToWideInto(std::string_view text, std::wstring& into, unsigned codePage) {
    multiByteToWide(text.data(), text.size(), codePage, into);
}

std::string wideToText(const wchar_t* text, unsigned codePage) {
    if (text == nullptr) return {};
    return wideToMultiByte(text, std::wcslen(text), codePage);
}

std::string wideToText(std::wstring_view text, unsigned codePage) {
    return wideToMultiByte(text.data(), text.size(), codePage);
}

std::string wideBytesToText(ByteView bytes, unsigned codePage) {
    const std::wstring wide = bytesToWide(bytes);
    return wideToMultiByte(wide.data(), wide.size(), codePage);
}

std::wstring utf8ToWide(ByteView bytes, unsigned codePage) {
    return multiByteToWide(reinterpret_cast<const char*>(bytes.data()), bytes.size(), codePage);
}

std::wstring utf8ToWide(std::string_view bytes, unsigned codePage) {
    return multiByteToWide(bytes.data(), bytes.size(), codePage);
}

std::string utf8ToText(ByteView bytes) {
    return wideToText(std::wstring_view(utf8ToWide(bytes)));
}

std::string utf8ToText(std::string_view bytes) {
    return wideToText(std::wstring_view(utf8ToWide(bytes)));
}

std::string wideToUtf8(std::wstring_view text) {
    return wideToMultiByte(text.data(), text.size(), kUtf8CodePage);
}

std::string textToUtf8(std::string_view text, unsigned codePage) {
    return wideToUtf8(textToWide(text, codePage));
}

Bytes wideToBytes(std::wstring_view text) {
    Bytes bytes(text.size() * sizeof(wchar_t));
    if (!bytes.empty()) std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

std::wstring bytesToWide(ByteView bytes) {
    std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
    if (!wide.empty()) std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
    return wide;
}

}  // namespace zorv
