#include "foundation/json/json_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/json/json_code_page.h"
#include "foundation/json/json_work_stack.h"

namespace zorv {

namespace {

// Chunks grow to about this many bytes; a longer piece gets a chunk of its own size.
constexpr std::size_t kChunkBytes = 128 * 1024 - 64;

bool needsEscape(wchar_t unit, bool isKey) {
    return unit < 0x20 || unit == L'"' || unit == L'\\' || (isKey && unit == L'/');
}

// The escape of the unit at k of the NUL-terminated text, for a unit that needsEscape;
// empty when the unit is left out. The parser reads "\n" as CR LF unless a CR comes
// just before it, so a CR LF pair is written "\n" (its CR left out), except after a
// lone CR, where it is written "\r\n"; then writing what was read gives the same text.
std::wstring_view escapeAt(const wchar_t* text, std::size_t k, bool isKey, wchar_t (&scratch)[7]) {
    switch (text[k]) {
    case L'\\': return L"\\\\";
    case L'"': return L"\\\"";
    case L'\b': return L"\\b";
    case L'\t': return L"\\t";
    case L'\n': return L"\\n";
    case L'\f': return L"\\f";
    case L'\r': return text[k + 1] == L'\n' && (k == 0 || text[k - 1] != L'\r') ? L"" : L"\\r";
    case L'/': return isKey ? L"\\/" : L"/";
    default:
        break;
    }
    // Other control characters would make the text invalid JSON.
    static constexpr wchar_t kHex[] = L"0123456789abcdef";
    const wchar_t unit = text[k];
    scratch[0] = L'\\';
    scratch[1] = L'u';
    scratch[2] = L'0';
    scratch[3] = L'0';
    scratch[4] = kHex[unit >> 4];
    scratch[5] = kHex[unit & 0xF];
    return {scratch, 6};
}

bool isWide(wchar_t unit) { return unit > 0x7F; }

// Units a wide unit may take beyond one: a code page 936 character has up to two bytes.
template <typename Unit>
constexpr std::size_t kWideExtra = sizeof(Unit) == 1 ? 1 : 0;

// Writes units that need no escape at `to`; gives the end of what was written.
wchar_t* putUnits(wchar_t* to, const wchar_t* from, std::size_t count) {
    if (count > 16) {
        std::memcpy(to, from, count * sizeof(wchar_t));
        return to + count;
    }
    for (std::size_t k = 0; k < count; ++k) to[k] = from[k];
    return to + count;
}

// The same as code page 936 bytes.
char* putUnits(char* to, const wchar_t* from, std::size_t count) { return jsonTextFromUnits(from, count, to); }

}  // namespace

template <typename Unit>
JsonTextBuffer<Unit>::JsonTextBuffer(JsonHeap* heap, std::int32_t initialChars) : heap_(heap) {
    first_ = last_ = makeChunk(static_cast<std::size_t>(initialChars > 0 ? initialChars : kJsonInitialChars));
}

template <typename Unit>
JsonTextBuffer<Unit>::~JsonTextBuffer() {
    for (Chunk* chunk = first_; chunk != nullptr;) {
        Chunk* next = chunk->next;
        heap_->release(chunk);
        chunk = next;
    }
}

template <typename Unit>
typename JsonTextBuffer<Unit>::Chunk* JsonTextBuffer<Unit>::makeChunk(std::size_t capacity) {
    if (heap_ == nullptr || capacity > SIZE_MAX / 8) return nullptr;
    // Chunks are written before they are read, so they skip the zero filling.
    auto* chunk = static_cast<Chunk*>(heap_->allocate(sizeof(Chunk) + capacity * sizeof(Unit), false));
    if (chunk != nullptr) *chunk = Chunk{nullptr, 0, capacity};
    return chunk;
}

template <typename Unit>
Unit* JsonTextBuffer<Unit>::reserveInNewChunk(std::size_t n) {
    if (last_ == nullptr) return nullptr;
    Chunk* chunk = makeChunk(std::max(n, std::min(2 * last_->capacity, kChunkBytes / sizeof(Unit))));
    if (chunk == nullptr) return nullptr;
    last_->next = chunk;
    last_ = chunk;
    return chunk->units();
}

template <typename Unit>
void JsonTextBuffer<Unit>::append(std::wstring_view piece) {
    const auto wide = static_cast<std::size_t>(std::count_if(piece.begin(), piece.end(), isWide));
    Unit* to = reserve(piece.size() + wide * kWideExtra<Unit>);
    if (to != nullptr) commitUpTo(putUnits(to, piece.data(), piece.size()));
}

template <typename Unit>
void JsonTextBuffer<Unit>::appendChar(wchar_t unit) {
    Unit* to = reserve(1 + kWideExtra<Unit>);
    if (to != nullptr) commitUpTo(putUnits(to, &unit, 1));
}

template <typename Unit>
void JsonTextBuffer<Unit>::appendQuoted(const wchar_t* text, bool escape, bool isKey) {
    // One walk over the text measures it, counts its escapes and the units they write,
    // and counts its wide units; then the whole piece is written into one reservation.
    wchar_t scratch[7];
    std::size_t length = 0, escaped = 0, escapeUnits = 0, wide = 0;
    if (text != nullptr) {
        for (; text[length] != L'\0'; ++length) {
            const wchar_t unit = text[length];
            if (isWide(unit)) {
                ++wide;
            } else if (escape && needsEscape(unit, isKey)) {
                ++escaped;
                escapeUnits += escapeAt(text, length, isKey, scratch).size();
            }
        }
    }
    Unit* to = reserve(length - escaped + escapeUnits + 2 + wide * kWideExtra<Unit>);
    if (to == nullptr) return;
    *to++ = '"';
    std::size_t done = 0;  // units before this one are written
    if (escaped > 0) {
        for (std::size_t k = 0; k < length; ++k) {
            if (!needsEscape(text[k], isKey)) continue;
            to = putUnits(to, text + done, k - done);
            for (wchar_t unit : escapeAt(text, k, isKey, scratch)) *to++ = static_cast<Unit>(unit);
            done = k + 1;
        }
    }
    to = putUnits(to, text + done, length - done);
    *to++ = '"';
    commitUpTo(to);
}

template <typename Unit>
std::basic_string<Unit> JsonTextBuffer<Unit>::text() const {
    // Reserved rather than sized, so that the new memory is written once, not filled first.
    std::basic_string<Unit> text;
    text.reserve(length_);
    for (Chunk* chunk = first_; chunk != nullptr; chunk = chunk->next) text.append(chunk->units(), chunk->used);
    return text;
}

template class JsonTextBuffer<wchar_t>;
template class JsonTextBuffer<char>;

namespace {

bool isDigitUnit(wchar_t unit) { return unit >= L'0' && unit <= L'9'; }

// Moves past a run of digits; true when there was at least one.
bool skipDigits(const wchar_t*& text) {
    const wchar_t* start = text;
    while (isDigitUnit(*text)) ++text;
    return text != start;
}

// True when the whole text is a JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(const wchar_t* text) {
    if (text == nullptr) return false;
    if (*text == L'-') ++text;
    if (*text == L'0') ++text;
    else if (!skipDigits(text)) return false;
    if (*text == L'.' && !skipDigits(++text)) return false;
    if (*text == L'e' || *text == L'E') {
        ++text;
        if (*text == L'+' || *text == L'-') ++text;
        if (!skipDigits(text)) return false;
    }
    return *text == L'\0';
}

// A number's text is written when it is a JSON number. The parser also keeps texts
// that are not ("+5", ".5", "007", or "1 000." with a blank inside); for those, and for
// a number made from NaN or an infinity, what is written is valid JSON made from the value.
template <typename Buffer>
void writeNumber(Buffer& out, const JsonValue* v) {
    if (isJsonNumber(v->numberText)) {
        out.append(std::wstring_view(v->numberText));
    } else if (v->type == JsonType::Double) {
        if (std::isfinite(v->value.number)) out.append(formatJsonDouble(v->value.number));
        else out.append(L"null");
    } else {
        out.append(formatJsonInteger(v->value.integer));
    }
}

template <typename Unit>
class Writer {
public:
    Writer(JsonTextBuffer<Unit>& out, JsonHeap* heap, bool pretty, bool escape)
        : out_(out), open_(heap, 64), pretty_(pretty), escape_(escape) {}

    void write(const JsonValue* root);

private:
    // A container being written, with its children and the next one to write.
    struct Level {
        const JsonValue* container;
        std::span<JsonValue* const> children;
        std::size_t next;
        bool isObject;
    };

    void open(const JsonValue* v);
    void close(bool isObject);
    void tabs() {
        if (pretty_)
            for (std::int32_t k = 0; k < depth_; ++k) out_.appendChar(L'\t');
    }
    void lineBreak() {
        if (pretty_) out_.append(L"\r\n");
    }

    JsonTextBuffer<Unit>& out_;
    JsonWorkStack<Level> open_;
    bool pretty_, escape_;
    std::int32_t depth_ = 0;
};

// Writes a scalar whole, or a container's opening, entering it.
template <typename Unit>
void Writer<Unit>::open(const JsonValue* v) {
    switch (v->type) {
    case JsonType::Double:
    case JsonType::Integer: writeNumber(out_, v); return;
    case JsonType::Bool: out_.append(jsonValueIsTrue(v) ? L"true" : L"false"); return;
    case JsonType::String: out_.appendQuoted(v->value.text, escape_, false); return;
    case JsonType::Array: out_.appendChar(L'['); break;
    case JsonType::Object:
        out_.appendChar(L'{');
        lineBreak();
        break;
    default: out_.append(L"null"); return;
    }
    ++depth_;
    const bool isObject = v->type == JsonType::Object;
    // Without memory for another level the container is written empty.
    if (!open_.push({v, jsonChildrenOf(v), 0, isObject})) close(isObject);
}

template <typename Unit>
void Writer<Unit>::close(bool isObject) {
    --depth_;
    if (!isObject) {
        out_.appendChar(L']');
        return;
    }
    if (depth_ > 0) tabs();
    out_.appendChar(L'}');
}

template <typename Unit>
void Writer<Unit>::write(const JsonValue* root) {
    open(root);
    while (!open_.empty()) {
        Level& level = open_.top();
        if (level.next >= level.children.size()) {
            const Level done = open_.pop();
            if (done.isObject && !done.children.empty()) lineBreak();
            close(done.isObject);
            continue;
        }
        const std::size_t k = level.next++;
        const JsonValue* child = level.children[k];
        if (k > 0) out_.appendChar(L',');
        if (level.isObject) {
            if (k > 0) lineBreak();
            if (depth_ > 0) tabs();
            out_.appendQuoted(child->key, escape_, true);
            out_.appendChar(L':');
        }
        open(child);  // may push, so `level` is not used after it
    }
}

}  // namespace

namespace {
template <typename Unit>
std::basic_string<Unit> serialize(const JsonValue* node, bool pretty, bool escape, std::int32_t initialChars) {
    JsonTextBuffer<Unit> out(node != nullptr ? node->heap : nullptr, initialChars);
    if (node != nullptr && out.valid()) Writer<Unit>(out, node->heap, pretty, escape).write(node);
    return out.text();
}
}  // namespace

std::wstring serializeJsonW(const JsonValue* node, bool pretty, bool escape, std::int32_t initialChars) {
    return serialize<wchar_t>(node, pretty, escape, initialChars);
}

std::string serializeJson(const JsonValue* node, bool pretty, bool escape, std::int32_t initialChars) {
    return serialize<char>(node, pretty, escape, initialChars);
}

}  // namespace zorv
