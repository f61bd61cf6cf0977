#include "foundation/json/json_node.h"

#include <cmath>
#include <limits>

#include "foundation/json/json_path.h"

namespace zorv {

namespace {

std::wstring textOrEmpty(const wchar_t* text) { return text != nullptr ? std::wstring(text) : std::wstring(); }

std::wstring textOf(const JsonValue* v) {
    if (v == nullptr) return {};
    if (v->type == JsonType::String) return textOrEmpty(v->value.text);
    return textOrEmpty(v->numberText);
}

// Full-width digits, signs and points read as their ASCII forms.
wchar_t halfWidth(wchar_t unit) {
    if (unit >= 0xFF10 && unit <= 0xFF19) return static_cast<wchar_t>(L'0' + (unit - 0xFF10));
    if (unit == 0xFF0B) return L'+';
    if (unit == 0xFF0D) return L'-';
    if (unit == 0xFF0E) return L'.';
    return unit;
}

std::int64_t truncateToInt64(double number) {
    if (std::isnan(number)) return 0;
    if (number >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (number <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(number);
}

std::int32_t truncateToInt32(double number) {
    if (number >= 9223372036854775808.0) return std::numeric_limits<std::int32_t>::max();
    if (number <= -9223372036854775808.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(truncateToInt64(number)));
}

bool boolOf(const JsonValue* v) { return v != nullptr && v->type != JsonType::String && jsonValueIsTrue(v); }

double doubleOf(const JsonValue* v) {
    if (v == nullptr) return 0.0;
    switch (v->type) {
    case JsonType::Double: return v->value.number;
    case JsonType::Integer: return static_cast<double>(v->value.integer);
    case JsonType::Bool: return v->value.flag != 0 ? 1.0 : 0.0;
    case JsonType::String: {
        std::wstring text = textOf(v);
        for (wchar_t& unit : text) unit = halfWidth(unit);
        return jsonTextToDouble(text);
    }
    default: return 0.0;
    }
}

std::int64_t int64Of(const JsonValue* v) {
    if (v == nullptr) return 0;
    switch (v->type) {
    case JsonType::Double: return truncateToInt64(v->value.number);
    case JsonType::Integer: return v->value.integer;
    case JsonType::Bool: return v->value.flag != 0 ? 1 : 0;
    case JsonType::String: return jsonTextToInt64(textOf(v));
    default: return 0;
    }
}

std::int32_t int32Of(const JsonValue* v) {
    if (v == nullptr) return 0;
    switch (v->type) {
    case JsonType::Double: return truncateToInt32(v->value.number);
    case JsonType::Integer: return static_cast<std::int32_t>(static_cast<std::uint32_t>(v->value.integer));
    case JsonType::Bool: return v->value.flag != 0 ? 1 : 0;
    case JsonType::String: return jsonTextToInt32(textOf(v));
    default: return 0;
    }
}

template <typename Text, typename Convert>
std::int32_t fillKeys(const JsonValue* v, std::vector<Text>& list, Convert convert) {
    if (v == nullptr || v->type != JsonType::Object) return 0;
    std::vector<Text> keys;
    for (const JsonValue* member : jsonChildrenOf(v)) keys.push_back(convert(member->key != nullptr ? member->key : L""));
    list = std::move(keys);
    return static_cast<std::int32_t>(list.size());
}

std::int32_t fillChildren(const JsonValue* v, std::vector<JsonNode>& list) {
    const auto children = jsonChildrenOf(v);
    if (children.empty()) return 0;
    std::vector<JsonNode> handles;
    handles.reserve(children.size());
    for (JsonValue* child : children) handles.emplace_back(child);
    list = std::move(handles);
    return static_cast<std::int32_t>(list.size());
}


}  // namespace

JsonValue* JsonNode::find(std::wstring_view path) const { return findJsonPath(node_, path); }
JsonValue* JsonNode::find(std::string_view path) const { return node_ != nullptr ? find(jsonWiden(path)) : nullptr; }
JsonValue* JsonNode::make(std::wstring_view path) const { return makeJsonPath(node_, path); }
JsonValue* JsonNode::make(std::string_view path) const { return node_ != nullptr ? make(jsonWiden(path)) : nullptr; }

JsonNode JsonNode::newNode(JsonType type) const {
    switch (type) {
    case JsonType::Null: return JsonNode(newJsonValue(node_));
    case JsonType::Double: return JsonNode(newJsonDouble(node_, 0.0, L"0"));
    case JsonType::Integer: return JsonNode(newJsonInt64(node_, 0, L"0"));
    case JsonType::Bool: return JsonNode(newJsonBool(node_, false));
    case JsonType::String: return JsonNode(newJsonString(node_, {}));
    case JsonType::Array: return JsonNode(newJsonArray(node_));
    case JsonType::Object: return JsonNode(newJsonObject(node_));
    default: return JsonNode();
    }
}

namespace {
JsonType typeOf(const JsonValue* v) { return v != nullptr ? v->type : JsonType::Missing; }
JsonNode parentOf(const JsonValue* v) { return JsonNode(v != nullptr ? v->parent : nullptr); }
std::wstring keyOf(const JsonValue* v) { return v != nullptr ? textOrEmpty(v->key) : std::wstring(); }
std::wstring numberTextOf(const JsonValue* v) { return v != nullptr ? textOrEmpty(v->numberText) : std::wstring(); }
}  // namespace

std::string JsonNode::toJson(std::string_view path, bool pretty, bool escape, std::int32_t initialChars) const {
    return serializeJson(find(path), pretty, escape, initialChars);
}
std::wstring JsonNode::toJsonW(std::wstring_view path, bool pretty, bool escape, std::int32_t initialChars) const {
    return serializeJsonW(find(path), pretty, escape, initialChars);
}

JsonType JsonNode::typeAt(std::string_view path) const { return typeOf(find(path)); }
JsonType JsonNode::typeAtW(std::wstring_view path) const { return typeOf(find(path)); }
JsonNode JsonNode::parentAt(std::string_view path) const { return parentOf(find(path)); }
JsonNode JsonNode::parentAtW(std::wstring_view path) const { return parentOf(find(path)); }
std::int32_t JsonNode::countAt(std::string_view path) const { return jsonCountOf(find(path)); }
std::int32_t JsonNode::countAtW(std::wstring_view path) const { return jsonCountOf(find(path)); }

JsonNode JsonNode::member(std::string_view path, std::string_view key) const {
    return JsonNode(jsonMemberOf(find(path), jsonWiden(key)));
}
JsonNode JsonNode::memberW(std::wstring_view path, std::wstring_view key) const {
    return JsonNode(jsonMemberOf(find(path), key));
}

std::string JsonNode::keyName(std::string_view path) const { return jsonNarrow(keyOf(find(path))); }
std::wstring JsonNode::keyNameW(std::wstring_view path) const { return keyOf(find(path)); }

JsonNode JsonNode::childAt(std::string_view path, std::int32_t index) const {
    return JsonNode(jsonChildAt(find(path), index));
}
JsonNode JsonNode::childAtW(std::wstring_view path, std::int32_t index) const {
    return JsonNode(jsonChildAt(find(path), index));
}

bool JsonNode::exists(std::string_view path) const { return node_ != nullptr && existsW(jsonWiden(path)); }
bool JsonNode::existsW(std::wstring_view path) const { return jsonPathExists(node_, path); }

std::string JsonNode::numberText(std::string_view path) const { return jsonNarrow(numberTextOf(find(path))); }
std::wstring JsonNode::numberTextW(std::wstring_view path) const { return numberTextOf(find(path)); }
std::string JsonNode::asText(std::string_view path) const { return jsonNarrow(textOf(find(path))); }
std::wstring JsonNode::asTextW(std::wstring_view path) const { return textOf(find(path)); }
bool JsonNode::asBool(std::string_view path) const { return boolOf(find(path)); }
bool JsonNode::asBoolW(std::wstring_view path) const { return boolOf(find(path)); }
double JsonNode::asDouble(std::string_view path) const { return doubleOf(find(path)); }
double JsonNode::asDoubleW(std::wstring_view path) const { return doubleOf(find(path)); }
std::int64_t JsonNode::asInt64(std::string_view path) const { return int64Of(find(path)); }
std::int64_t JsonNode::asInt64W(std::wstring_view path) const { return int64Of(find(path)); }
std::int32_t JsonNode::asInt(std::string_view path) const { return int32Of(find(path)); }
std::int32_t JsonNode::asIntW(std::wstring_view path) const { return int32Of(find(path)); }

std::int32_t JsonNode::keys(std::string_view path, std::vector<std::string>& list) const {
    return fillKeys(find(path), list, [](const wchar_t* key) { return jsonNarrow(key); });
}
std::int32_t JsonNode::keysW(std::wstring_view path, std::vector<std::wstring>& list) const {
    return fillKeys(find(path), list, [](const wchar_t* key) { return std::wstring(key); });
}
std::int32_t JsonNode::children(std::string_view path, std::vector<JsonNode>& list) const {
    return fillChildren(find(path), list);
}
std::int32_t JsonNode::childrenW(std::wstring_view path, std::vector<JsonNode>& list) const {
    return fillChildren(find(path), list);
}

bool JsonNode::parseAt(std::string_view path, std::string_view text, std::int32_t options) {
    JsonValue* target = make(path);
    return target != nullptr && parseJsonText(target, text, options).ok();
}

bool JsonNode::parseAtW(std::wstring_view path, std::wstring_view text, std::int32_t options) {
    JsonValue* target = make(path);
    return target != nullptr && parseJson(target, text, options).ok();
}

}  // namespace zorv
