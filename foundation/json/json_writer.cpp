#include "foundation/json/json_writer.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/json/json_work_stack.h"
#include "foundation/text/conversions.h"

namespace zorv {

namespace {

// Chunks grow to this many units; a longer piece gets a chunk of its own size.
constexpr std::size_t kChunkUnits = 64 * 1024 - 32;

// The escape of a unit, or empty when it is written as it is.
std::wstring_view escapeOf(wchar_t unit, bool isKey, wchar_t (&scratch)[7]) {
    switch (unit) {
    case L'\\': return L"\\\\";
    case L'"': return L"\\\"";
    case L'\b': return L"\\b";
    case L'\t': return L"\\t";
    case L'\n': return L"\\n";
    case L'\f': return L"\\f";
    case L'\r': return L"\\r";
    case L'/': return isKey ? L"\\/" : L"";
    default:
        break;
    }
    if (unit >= 0x20) return {};
    // Other control characters would make the text invalid JSON.
    static constexpr wchar_t kHex[] = L"0123456789abcdef";
    scratch[0] = L'\\';
    scratch[1] = L'u';
    scratch[2] = L'0';
    scratch[3] = L'0';
    scratch[4] = kHex[unit >> 4];
    scratch[5] = kHex[unit & 0xF];
    return {scratch, 6};
}

bool needsEscape(wchar_t unit, bool isKey) {
    return unit < 0x20 || unit == L'"' || unit == L'\\' || (isKey && unit == L'/');
}

void copyUnits(wchar_t* to, const wchar_t* from, std::size_t count) {
    if (count > 16) {
        std::memcpy(to, from, count * sizeof(wchar_t));
        return;
    }
    for (std::size_t k = 0; k < count; ++k) to[k] = from[k];
}

}  // namespace

JsonTextBuffer::JsonTextBuffer(JsonHeap* heap, std::int32_t initialChars) : heap_(heap) {
    first_ = last_ = makeChunk(static_cast<std::size_t>(initialChars > 0 ? initialChars : kJsonInitialChars));
}

JsonTextBuffer::~JsonTextBuffer() {
    for (Chunk* chunk = first_; chunk != nullptr;) {
        Chunk* next = chunk->next;
        heap_->release(chunk);
        chunk = next;
    }
}

JsonTextBuffer::Chunk* JsonTextBuffer::makeChunk(std::size_t capacity) {
    if (heap_ == nullptr || capacity > SIZE_MAX / 8) return nullptr;
    auto* chunk = static_cast<Chunk*>(heap_->allocate(sizeof(Chunk) + capacity * sizeof(wchar_t)));
    if (chunk != nullptr) chunk->capacity = capacity;
    return chunk;
}

wchar_t* JsonTextBuffer::reserve(std::size_t n) {
    if (last_ == nullptr) return nullptr;
    if (last_->capacity - last_->used < n) {
        Chunk* chunk = makeChunk(std::max(n, std::min(2 * last_->capacity, kChunkUnits)));
        if (chunk == nullptr) return nullptr;
        last_->next = chunk;
        last_ = chunk;
    }
    return last_->units() + last_->used;
}

void JsonTextBuffer::append(std::wstring_view piece) {
    wchar_t* to = reserve(piece.size());
    if (to == nullptr) return;
    copyUnits(to, piece.data(), piece.size());
    commit(piece.size());
}

void JsonTextBuffer::appendChar(wchar_t unit) {
    wchar_t* to = reserve(1);
    if (to == nullptr) return;
    *to = unit;
    commit(1);
}

void JsonTextBuffer::appendEscaped(std::wstring_view text, bool isKey) {
    // The whole string is one piece: its escaped length is counted first.
    wchar_t scratch[7];
    std::size_t length = text.size();
    for (wchar_t unit : text)
        if (needsEscape(unit, isKey)) length += escapeOf(unit, isKey, scratch).size() - 1;
    wchar_t* to = reserve(length);
    if (to == nullptr) return;
    for (wchar_t unit : text) {
        if (!needsEscape(unit, isKey)) {
            *to++ = unit;
            continue;
        }
        for (wchar_t escaped : escapeOf(unit, isKey, scratch)) *to++ = escaped;
    }
    commit(length);
}

template <typename Visit>
void JsonTextBuffer::forEachChunk(Visit visit) const {
    for (Chunk* chunk = first_; chunk != nullptr; chunk = chunk->next)
        if (chunk->used > 0) visit(std::wstring_view(chunk->units(), chunk->used));
}

std::wstring JsonTextBuffer::toWide() const {
    std::wstring text;
    text.reserve(length_);
    forEachChunk([&text](std::wstring_view units) { text.append(units); });
    return text;
}

std::string JsonTextBuffer::toText(unsigned codePage) const {
    // Chunks end between pieces, never inside a surrogate pair, so converting them one
    // by one gives what converting the whole text would.
    std::size_t size = 0;
    forEachChunk([&](std::wstring_view units) {
        size += static_cast<std::size_t>(::WideCharToMultiByte(codePage, 0, units.data(), static_cast<int>(units.size()),
                                                               nullptr, 0, nullptr, nullptr));
    });
    std::string text(size, '\0');
    std::size_t at = 0;
    forEachChunk([&](std::wstring_view units) {
        at += static_cast<std::size_t>(::WideCharToMultiByte(codePage, 0, units.data(), static_cast<int>(units.size()),
                                                             text.data() + at, static_cast<int>(size - at), nullptr,
                                                             nullptr));
    });
    text.resize(at);
    return text;
}

namespace {

bool isWritableNumberUnit(wchar_t unit) {
    return (unit >= L'0' && unit <= L'9') || unit == L'.' || unit == L'e' || unit == L'E' || unit == L'+' ||
           unit == L'-' || unit == L' ' || unit == L'\t' || unit == L'\r' || unit == L'\n';
}

// A number's text is written when it is made of number characters (with the signs and
// blanks the parser lets through) and holds a digit; otherwise, and for a number made
// from NaN or an infinity, what is written is valid JSON made from the value.
void writeNumber(JsonTextBuffer& out, const JsonValue* v) {
    const std::wstring_view text = v->numberText != nullptr ? std::wstring_view(v->numberText) : std::wstring_view();
    bool hasDigit = false, writable = true;
    for (wchar_t unit : text) {
        hasDigit = hasDigit || (unit >= L'0' && unit <= L'9');
        writable = writable && isWritableNumberUnit(unit);
    }
    if (hasDigit && writable) {
        out.append(text);
    } else if (v->type == JsonType::Double) {
        if (std::isfinite(v->value.number)) out.append(formatJsonDouble(v->value.number));
        else out.append(L"null");
    } else {
        out.append(formatJsonInteger(v->value.integer));
    }
}

void writeString(JsonTextBuffer& out, const wchar_t* text, bool escape, bool isKey) {
    const std::wstring_view units = text != nullptr ? std::wstring_view(text) : std::wstring_view();
    out.appendChar(L'"');
    if (escape) out.appendEscaped(units, isKey);
    else out.append(units);
    out.appendChar(L'"');
}

class Writer {
public:
    Writer(JsonTextBuffer& out, JsonHeap* heap, bool pretty, bool escape)
        : out_(out), open_(heap, 64), pretty_(pretty), escape_(escape) {}

    void write(const JsonValue* root);

private:
    struct Level {
        const JsonValue* container;
        std::int32_t next;
    };

    void open(const JsonValue* v);
    void close(const JsonValue* container);
    void tabs() {
        if (pretty_)
            for (std::int32_t k = 0; k < depth_; ++k) out_.appendChar(L'\t');
    }
    void lineBreak() {
        if (pretty_) out_.append(L"\r\n");
    }

    JsonTextBuffer& out_;
    JsonWorkStack<Level> open_;
    bool pretty_, escape_;
    std::int32_t depth_ = 0;
};

// Writes a scalar whole, or a container's opening, entering it.
void Writer::open(const JsonValue* v) {
    switch (v->type) {
    case JsonType::Double:
    case JsonType::Integer: writeNumber(out_, v); return;
    case JsonType::Bool: out_.append(jsonValueIsTrue(v) ? L"true" : L"false"); return;
    case JsonType::String: writeString(out_, v->value.text, escape_, false); return;
    case JsonType::Array: out_.appendChar(L'['); break;
    case JsonType::Object:
        out_.appendChar(L'{');
        lineBreak();
        break;
    default: out_.append(L"null"); return;
    }
    ++depth_;
    // Without memory for another level the container is written empty.
    if (!open_.push({v, 0})) close(v);
}

void Writer::close(const JsonValue* container) {
    --depth_;
    if (container->type == JsonType::Array) {
        out_.appendChar(L']');
        return;
    }
    if (depth_ > 0) tabs();
    out_.appendChar(L'}');
}

void Writer::write(const JsonValue* root) {
    open(root);
    while (!open_.empty()) {
        Level& level = open_.top();
        const auto children = jsonChildrenOf(level.container);
        const bool isObject = level.container->type == JsonType::Object;
        if (level.next >= static_cast<std::int32_t>(children.size())) {
            const JsonValue* container = open_.pop().container;
            if (isObject && !children.empty()) lineBreak();
            close(container);
            continue;
        }
        const std::int32_t k = level.next++;
        const JsonValue* child = children[static_cast<std::size_t>(k)];
        if (k > 0) out_.appendChar(L',');
        if (isObject) {
            if (k > 0) lineBreak();
            if (depth_ > 0) tabs();
            writeString(out_, child->key, escape_, true);
            out_.appendChar(L':');
        }
        open(child);
    }
}

}  // namespace

namespace {
template <typename Take>
auto serialize(const JsonValue* node, bool pretty, bool escape, std::int32_t initialChars, Take take) {
    JsonTextBuffer out(node != nullptr ? node->heap : nullptr, initialChars);
    if (node != nullptr && out.valid()) Writer(out, node->heap, pretty, escape).write(node);
    return take(out);
}
}  // namespace

std::wstring serializeJsonW(const JsonValue* node, bool pretty, bool escape, std::int32_t initialChars) {
    return serialize(node, pretty, escape, initialChars, [](const JsonTextBuffer& out) { return out.toWide(); });
}

std::string serializeJson(const JsonValue* node, bool pretty, bool escape, std::int32_t initialChars) {
    return serialize(node, pretty, escape, initialChars,
                     [](const JsonTextBuffer& out) { return out.toText(kGbkCodePage); });
}

}  // namespace zorv
