// The JSON writer: a value and everything below it as JSON text. Members come in
// their insertion order; numbers are written from the text each number keeps, so a
// number read by the parser comes back as it was read. With `pretty`, objects are laid
// out over lines (CR LF) with one tab per level, while arrays stay on one line. With
// `escape`, strings and keys are escaped (keys also get "\/"), control characters as
// \u00XX; without it they are written raw.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/json/json_value.h"

namespace zorv {

inline constexpr std::int32_t kJsonInitialChars = 1024;

// The text as UTF-16; empty with no node or when no buffer can be made.
std::wstring serializeJsonW(const JsonValue* node, bool pretty = false, bool escape = true,
                            std::int32_t initialChars = kJsonInitialChars);
// The text as 8-bit text (code page 936; a character it lacks becomes its default character).
std::string serializeJson(const JsonValue* node, bool pretty = false, bool escape = true,
                          std::int32_t initialChars = kJsonInitialChars);

// The growable UTF-16 text the writer builds, on a JSON heap. It grows to more than
// twice its size when full; a piece that does not fit when memory runs out is dropped
// whole and writing goes on.
class JsonTextBuffer {
public:
    // A buffer with room for `initialChars` units (1024 when not above 0).
    JsonTextBuffer(JsonHeap* heap, std::int32_t initialChars);
    ~JsonTextBuffer();
    JsonTextBuffer(const JsonTextBuffer&) = delete;
    JsonTextBuffer& operator=(const JsonTextBuffer&) = delete;

    // True when the first block could be made.
    bool valid() const { return units_ != nullptr; }
    std::wstring_view text() const { return {units_, length_}; }

    void append(std::wstring_view piece);
    void appendChar(wchar_t unit);
    // Appends the string escaped as a value or as a key.
    void appendEscaped(std::wstring_view text, bool isKey);

private:
    // Room for n more units and the NUL after them; false when the buffer cannot grow.
    bool reserve(std::size_t n);

    JsonHeap* heap_;
    wchar_t* units_ = nullptr;
    std::size_t capacity_ = 0;  // in units, the NUL included
    std::size_t length_ = 0;
};

}  // namespace zorv
