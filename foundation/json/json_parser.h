// The JSON parser: one pass over UTF-16 text with an explicit stack of open
// containers, filling one target value in place. It is lenient in the ways stored
// files rely on: either quote character, unquoted keys, empty elements and trailing
// commas passed over, a missing comma after a nested container tolerated (unless
// another container follows), and a further top-level container filling the same
// target. Numbers keep the exact text they were read from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/json/json_value.h"

namespace zorv {

enum class JsonParseStatus : std::int32_t {
    Ok = 0,
    NothingToParse = -2,  // no target, or a text of no units at all
    OutOfMemory = -3,     // also: a value could not be attached
    BadStructure = -4,    // a container where none may begin; a key missing (not even "") or wrongly quoted
    Unclosed = -5,        // the text ended with containers open
    BadToken = -6,        // a token that is no value, or a member without a value
    UnclosedQuote = -7,   // the text ended inside quotes
};

// Option bits: decode "\u" escapes in strings and keys; pass over every character
// outside any container (text around a container, such as a call around it).
inline constexpr std::int32_t kJsonDecodeUnicode = 1;
inline constexpr std::int32_t kJsonSkipOutside = 2;
inline constexpr std::int32_t kJsonDefaultOptions = kJsonDecodeUnicode;

struct JsonParseResult {
    JsonParseStatus status = JsonParseStatus::Ok;
    std::int32_t stopPosition = 0;  // in UTF-16 units from the start; 0 on success
    bool ok() const { return status == JsonParseStatus::Ok; }
};

// Parses the units, which end at their first NUL or at the end of the view, into the
// target, whose old content is freed. An empty view is nothing to parse and leaves the
// target as it was. On failure the target is left a Null: no partial tree survives.
JsonParseResult parseJson(JsonValue* target, std::wstring_view text, std::int32_t options = kJsonDefaultOptions);
// The same for 8-bit text (code page 936); the empty text parses to a Null.
JsonParseResult parseJsonText(JsonValue* target, std::string_view text, std::int32_t options = kJsonDefaultOptions);

// The pieces the parser and the getters share.
// Decodes the backslash escapes of the text in place and gives its new length; the
// units freed at its end become NUL. "\n" gives CR LF unless a CR or nothing precedes it.
std::size_t unescapeJson(wchar_t* text, std::size_t length, bool decodeUnicode);
// 0 null, 1 double, 2 integer, 3 bool, -1 neither literal nor number text.
int classifyJsonToken(std::wstring_view token);
// True for number text (blanks passed over; at most one dot, one exponent letter and one
// sign after the first unit); isDouble tells whether a dot, exponent or later sign is in it.
bool isJsonNumberText(std::wstring_view token, bool& isDouble);
// The decimal number at the start of the text (leading blanks, sign, digits, fraction,
// exponent); 0 when none begins it.
double jsonTextToDouble(std::wstring_view token);
// Leading blanks, a sign and decimal digits; 0 when none; beyond the range, the nearest end.
std::int64_t jsonTextToInt64(std::wstring_view token);

}  // namespace zorv
