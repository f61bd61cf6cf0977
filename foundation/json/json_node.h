// JsonNode: a non-owning handle to one value of a JSON tree. Every operation addresses
// the value it works on by a path relative to the handle's value (member names joined
// by dots, element indexes in brackets: a.b[2].c; the empty path is the value itself;
// see json_path.h). Reading operations change nothing; changing operations create what
// their path misses. 8-bit texts are code page 936; the operations ending in W take and
// give UTF-16. An empty handle, or a path that leads nowhere, gives the neutral answer.
// A handle is not told when its value is freed; it must not be used afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json/json_parser.h"
#include "foundation/json/json_value.h"
#include "foundation/json/json_writer.h"

namespace zorv {

class JsonNode {
public:
    JsonNode() = default;
    explicit JsonNode(JsonValue* value) : node_(value) {}

    // A new handle to the same value.
    JsonNode copy() const { return *this; }
    // True when the handle points at a value.
    bool isValid() const { return node_ != nullptr; }
    // The value; null for an empty handle.
    JsonValue* node() const { return node_; }
    // Points the handle at the value; nothing is taken over or freed.
    void attach(JsonValue* value) { node_ = value; }

    // A new detached value of the type on the heap of the handle's value (a Double or
    // Integer 0 with text "0", an empty string, array or object); empty for another
    // type or an empty handle. It belongs to the caller until it is stored somewhere.
    JsonNode newNode(JsonType type) const;

    // Reading.
    // The JSON text of the value (json_writer.h); compact and escaped unless asked.
    std::string toJson(std::string_view path = {}, bool pretty = false, bool escape = true,
                       std::int32_t initialChars = kJsonInitialChars) const;
    std::wstring toJsonW(std::wstring_view path = {}, bool pretty = false, bool escape = true,
                         std::int32_t initialChars = kJsonInitialChars) const;
    // The value's JsonType; Missing when the path leads nowhere.
    JsonType typeAt(std::string_view path = {}) const;
    JsonType typeAtW(std::wstring_view path = {}) const;
    // The array or object that holds the value; empty for a root or a detached value.
    JsonNode parentAt(std::string_view path = {}) const;
    JsonNode parentAtW(std::wstring_view path = {}) const;
    // Members of an object, elements of an array, 0 otherwise.
    std::int32_t countAt(std::string_view path = {}) const;
    std::int32_t countAtW(std::wstring_view path = {}) const;
    // The member of that key of the object at the path.
    JsonNode member(std::string_view path, std::string_view key) const;
    JsonNode memberW(std::wstring_view path, std::wstring_view key) const;
    // The member key of the value (empty for a root and for elements).
    std::string keyName(std::string_view path = {}) const;
    std::wstring keyNameW(std::wstring_view path = {}) const;
    // Element `index` of an array, or the member at that position of an object.
    JsonNode childAt(std::string_view path, std::int32_t index) const;
    JsonNode childAtW(std::wstring_view path, std::int32_t index) const;
    // True when the path is not empty and leads to a value.
    bool exists(std::string_view path) const;
    bool existsW(std::wstring_view path) const;
    // The number text of a number ("true"/"false" for a bool); empty for other values.
    std::string numberText(std::string_view path = {}) const;
    std::wstring numberTextW(std::wstring_view path = {}) const;
    // A string's text, or the text of a number or bool; empty for null and containers.
    std::string asText(std::string_view path = {}) const;
    std::wstring asTextW(std::wstring_view path = {}) const;
    // Doubles beyond 1e-7 in magnitude, integers whose low 32 bits are not all 0, true
    // bools; false for strings and everything else.
    bool asBool(std::string_view path = {}) const;
    bool asBoolW(std::wstring_view path = {}) const;
    // Numbers and bools by value; a string read as a decimal number from its start
    // (full-width digits, signs and points count as ASCII ones); 0 otherwise.
    double asDouble(std::string_view path = {}) const;
    double asDoubleW(std::wstring_view path = {}) const;
    // Doubles truncated toward zero (NaN 0, beyond the range the nearest end); a string
    // read as leading blanks, a sign and decimal digits; bools 1 or 0.
    std::int64_t asInt64(std::string_view path = {}) const;
    std::int64_t asInt64W(std::wstring_view path = {}) const;
    // The low 32 bits of an integer or of a truncated double (NaN 0; a double beyond the
    // 64-bit range the nearest 32-bit end); a string read as a sign and decimal digits.
    std::int32_t asInt(std::string_view path = {}) const;
    std::int32_t asIntW(std::wstring_view path = {}) const;
    // Replaces the list by the member keys in insertion order and gives their number;
    // 0, the list left as it was, for a value that is not an object.
    std::int32_t keys(std::string_view path, std::vector<std::string>& list) const;
    std::int32_t keysW(std::wstring_view path, std::vector<std::wstring>& list) const;
    // Replaces the list by handles of the members or elements and gives their number;
    // 0, the list left as it was, when there are none.
    std::int32_t children(std::string_view path, std::vector<JsonNode>& list) const;
    std::int32_t childrenW(std::wstring_view path, std::vector<JsonNode>& list) const;

    // Changing.
    // The value's content is replaced by what the parser reads from the text; true when
    // it parsed. On failure the value is left a Null (a UTF-16 text of no units at all
    // leaves it as it was).
    bool parseAt(std::string_view path, std::string_view text, std::int32_t options = kJsonDefaultOptions);
    bool parseAtW(std::wstring_view path, std::wstring_view text, std::int32_t options = kJsonDefaultOptions);

protected:
    JsonValue* find(std::wstring_view path) const;
    JsonValue* find(std::string_view path) const;
    JsonValue* make(std::wstring_view path) const;
    JsonValue* make(std::string_view path) const;

    JsonValue* node_ = nullptr;
};

}  // namespace zorv
