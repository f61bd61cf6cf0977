// Paths into a JSON tree: member names joined by dots, element indexes in brackets
// (a.b[2].c, [0].key, a[0]b). A backslash before ".", "[", "]" or another backslash
// makes that character part of a name; before anything else it stays as it is.
// Empty brackets (and, when creating, any negative index) append. Every text is a
// valid path; one that yields no segments names the start value itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json/json_value.h"

namespace zorv {

struct JsonPathSegment {
    enum Kind : std::int32_t { Member = 1, Index = 2 };
    Kind kind = Member;
    std::wstring_view key;   // Member: the name, escapes removed
    std::int32_t index = 0;  // Index: the index, -1 for empty brackets
};

// The segments of one path, cut from the path's text (which is never changed; when
// escapes have to be removed, from a copy the path keeps).
class JsonPath {
public:
    explicit JsonPath(std::wstring_view path);
    JsonPath(const JsonPath&) = delete;
    JsonPath& operator=(const JsonPath&) = delete;

    std::span<const JsonPathSegment> segments() const { return segments_; }

private:
    std::wstring unescaped_;
    std::vector<JsonPathSegment> segments_;
};

// The value the path leads to from `start`, or null; nothing is changed.
JsonValue* findJsonPath(JsonValue* start, std::wstring_view path);
// The value the path leads to, creating missing members and elements as nulls and
// turning values in the way into objects (for names) or arrays (for indexes); null
// only for a missing start, a padding gap that is too far, or no memory.
JsonValue* makeJsonPath(JsonValue* start, std::wstring_view path);
// True when the path has segments and leads to a value.
bool jsonPathExists(JsonValue* start, std::wstring_view path);

// The text read as StrToIntW reads it: an optional sign, then decimal digits up to the
// first other character (0 when there are none), in 32-bit arithmetic.
std::int32_t jsonTextToInt32(std::wstring_view text);

}  // namespace zorv
