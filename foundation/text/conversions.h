// Conversions between the program's 8-bit texts (code page 936 unless another is
// given), UTF-16 and UTF-8. None of them fails loudly: an input that cannot be
// converted gives the empty result.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// A byte array: a length and that many bytes; an empty array holds nothing.
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

static_assert(sizeof(wchar_t) == 2, "UTF-16 texts are held as wchar_t");

inline constexpr unsigned kGbkCodePage = 936;
inline constexpr unsigned kUtf8CodePage = 65001;

// The text's bytes as UTF-16; the result ends with its NUL unit (c_str), empty when
// the text is empty or the code page cannot convert it. Code page 0 is the ANSI one.
std::wstring textToWide(std::string_view text, unsigned codePage = kGbkCodePage);
// The same conversion into `into`, whose storage is reused when it is large enough (a
// text converted again and again, a large reply kept between calls); `into` is empty
// when textToWide would be. The system converts once: no pass only to size the result.
void textToWideInto(std::string_view text, std::wstring& into, unsigned codePage = kGbkCodePage);

// The NUL-terminated UTF-16 text at `text` as 8-bit text; "" for a null address.
std::string wideToText(const wchar_t* text, unsigned codePage = kGbkCodePage);
// The UTF-16 text as 8-bit text, up to its first NUL unit.
std::string wideToText(std::wstring_view text, unsigned codePage = kGbkCodePage);

// UTF-16 units held in a byte array (low byte first; an odd last byte is ignored)
// as 8-bit text, which ends at the first NUL unit; "" when nothing converts.
std::string wideBytesToText(ByteView bytes, unsigned codePage = kGbkCodePage);

// The bytes (UTF-8 unless another code page is given) as UTF-16; empty when they
// are empty or cannot be decoded. Invalid sequences become the replacement character.
std::wstring utf8ToWide(ByteView bytes, unsigned codePage = kUtf8CodePage);
std::wstring utf8ToWide(std::string_view bytes, unsigned codePage = kUtf8CodePage);

// UTF-8 bytes as 8-bit text in code page 936; "" when empty or undecodable.
std::string utf8ToText(ByteView bytes);
std::string utf8ToText(std::string_view bytes);

// The reverse direction, which the web view and the JSON writer need:
// the UTF-16 text as UTF-8, and an 8-bit text as UTF-8.
std::string wideToUtf8(std::wstring_view text);
std::string textToUtf8(std::string_view text, unsigned codePage = kGbkCodePage);

// The bytes of a UTF-16 text (low byte first) without its NUL unit, and back.
Bytes wideToBytes(std::wstring_view text);
std::wstring bytesToWide(ByteView bytes);

}  // namespace zorv
