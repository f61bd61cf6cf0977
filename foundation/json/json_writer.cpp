#include "foundation/json/json_writer.h"

#include <cmath>
#include <cstring>

#include "foundation/json/json_work_stack.h"

namespace zorv {

JsonTextBuffer::JsonTextBuffer(JsonHeap* heap, std::int32_t initialChars) : heap_(heap) {
    const std::size_t units = static_cast<std::size_t>(initialChars > 0 ? initialChars : kJsonInitialChars) + 1;
    if (heap_ != nullptr) units_ = static_cast<wchar_t*>(heap_->allocate(units * sizeof(wchar_t)));
    if (units_ != nullptr) capacity_ = units;
}

JsonTextBuffer::~JsonTextBuffer() {
    if (heap_ != nullptr) heap_->release(units_);
}

bool JsonTextBuffer::reserve(std::size_t n) {
    if (length_ + n + 1 <= capacity_) return true;
    if (heap_ == nullptr || n > SIZE_MAX / 8 - capacity_) return false;
    const std::size_t capacity = 2 * capacity_ + n + 1;
    auto* units = static_cast<wchar_t*>(heap_->allocate(capacity * sizeof(wchar_t)));
    if (units == nullptr) return false;
    if (length_ > 0) std::memcpy(units, units_, length_ * sizeof(wchar_t));
    heap_->release(units_);
    units_ = units;
    capacity_ = capacity;
    return true;
}

void JsonTextBuffer::append(std::wstring_view piece) {
    if (piece.empty() || !reserve(piece.size())) return;
    std::memcpy(units_ + length_, piece.data(), piece.size() * sizeof(wchar_t));
    length_ += piece.size();
}

void JsonTextBuffer::appendChar(wchar_t unit) {
    if (!reserve(2)) return;
    units_[length_++] = unit;
}

namespace {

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

}  // namespace

void JsonTextBuffer::appendEscaped(std::wstring_view text, bool isKey) {
    // Copies runs of plain units whole; the whole string is one piece, so when the
    // buffer cannot grow for it nothing of it is written.
    std::size_t extra = 0;
    wchar_t scratch[7];
    for (wchar_t unit : text) extra += escapeOf(unit, isKey, scratch).size();
    if (extra == 0) {
        append(text);
        return;
    }
    if (!reserve(text.size() + extra)) return;
    std::size_t runStart = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const std::wstring_view escape = escapeOf(text[k], isKey, scratch);
        if (escape.empty()) continue;
        append(text.substr(runStart, k - runStart));
        append(escape);
        runStart = k + 1;
    }
    append(text.substr(runStart));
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
    return take(out.text());
}
}  // namespace

std::wstring serializeJsonW(const JsonValue* node, bool pretty, bool escape, std::int32_t initialChars) {
    return serialize(node, pretty, escape, initialChars, [](std::wstring_view text) { return std::wstring(text); });
}

std::string serializeJson(const JsonValue* node, bool pretty, bool escape, std::int32_t initialChars) {
    return serialize(node, pretty, escape, initialChars, [](std::wstring_view text) { return jsonNarrow(text); });
}

}  // namespace zorv
