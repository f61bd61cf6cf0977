// The JSON writer: a value and everything below it as JSON text. Members come in
// their insertion order; numbers are written from the text each number keeps, so a
// number read by the parser comes back as it was read, unless that text is no JSON
// number ("+5", ".5"): then from its value. With `pretty`, objects are laid
// out over lines (CR LF) with one tab per level, while arrays stay on one line. With
// `escape`, strings and keys are escaped (keys also get "\/"), control characters as
// \u00XX, and a CR LF pair as "\n", which the parser reads back as CR LF, so that text
// written, read and written again stays the same; without it they are written raw.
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

// The text the writer builds, on a JSON heap: UTF-16 units (wchar_t), or code page 936
// bytes (char) converted as they are appended, so that the 8-bit text needs no second
// pass over a UTF-16 copy. A chain of chunks, so that growing never copies what is
// written and the chunks are reused from the heap. A piece goes into one chunk whole;
// when memory runs out it is dropped whole and writing goes on.
template <typename Unit>
class JsonTextBuffer {
public:
    // A buffer whose first chunk holds `initialChars` units (1024 when not above 0).
    JsonTextBuffer(JsonHeap* heap, std::int32_t initialChars);
    ~JsonTextBuffer();
    JsonTextBuffer(const JsonTextBuffer&) = delete;
    JsonTextBuffer& operator=(const JsonTextBuffer&) = delete;

    // True when the first chunk could be made.
    bool valid() const { return first_ != nullptr; }
    // Units written.
    std::size_t length() const { return length_; }

    void append(std::wstring_view piece);
    void appendChar(wchar_t unit);
    // Appends the NUL-terminated text (null for none) between U+0022 quotes, as one
    // piece: escaped as a value or as a key, or raw.
    void appendQuoted(const wchar_t* text, bool escape, bool isKey);

    // The whole text.
    std::basic_string<Unit> text() const;

private:
    struct Chunk {
        Chunk* next;
        std::size_t used;
        std::size_t capacity;
        Unit* units() { return reinterpret_cast<Unit*>(this + 1); }
    };
    Chunk* makeChunk(std::size_t capacity);
    // Room for n contiguous units at the end; null when memory runs out.
    Unit* reserve(std::size_t n) {
        if (last_ != nullptr && last_->capacity - last_->used >= n) return last_->units() + last_->used;
        return reserveInNewChunk(n);
    }
    Unit* reserveInNewChunk(std::size_t n);
    // Counts what was written from the reserved place up to `end`.
    void commitUpTo(const Unit* end) {
        const auto n = static_cast<std::size_t>(end - (last_->units() + last_->used));
        last_->used += n;
        length_ += n;
    }

    JsonHeap* heap_;
    Chunk* first_ = nullptr;
    Chunk* last_ = nullptr;
    std::size_t length_ = 0;
};

}  // namespace zorv
