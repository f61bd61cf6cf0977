/*
 * Gives JsonNode handles their path-based reads and changes over the JSON value tree. Reading
 * operations follow the path with find, which creates nothing, and convert whatever they reach
 * with lenient rules: a missing value gives zero, false, empty text or JsonType::Missing. Changing
 * operations follow the path with make, which can create or convert values on the way, so any copy
 * of another handle's value is taken before make runs. New and copied values go through
 * storeOrFree, which either stores them or frees them. Sorting and merging pass to the
 * json_merge_sort routines.
 */
#include "foundation/json/json_node.h"

#include <windows.h>

#include <cmath>
#include <limits>

#include "foundation/json/json_merge_sort.h"
#include "foundation/json/json_path.h"

namespace zorv {

namespace {

std::wstring textOrEmpty(const wchar_t* text) { return text != nullptr ? std::wstring(text) : std::wstring(); }

// Strings give their text; every other value gives its numberText, which is empty when it has
// none.
std::wstring textOf(const JsonValue* v) {
    if (v == nullptr) return {};
    if (v->type == JsonType::String) return textOrEmpty(v->value.text);
    return textOrEmpty(v->numberText);
}

// Full-width digits, signs and points read as their ASCII forms.
wchar_t halfWidth(wchar_t unit) {
    // Example: U+FF11 becomes '1'. Only doubleOf applies this folding; integer reads pass the text
    // through unfolded.
    if (unit >= 0xFF10 && unit <= 0xFF19) return static_cast<wchar_t>(L'0' + (unit - 0xFF10));
    if (unit == 0xFF0B) return L'+';
    if (unit == 0xFF0D) return L'-';
    if (unit == 0xFF0E) return L'.';
    return unit;
}

// NaN gives 0, and values at or beyond ±2^63 clamp to the int64 limits. The rest truncate toward
// zero, e.g. -2.7 gives -2.
std::int64_t truncateToInt64(double number) {
    if (std::isnan(number)) return 0;
    if (number >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (number <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(number);
}

// Beyond the int64 range the result clamps to the int32 limits. Inside it, the value truncates to
// int64 and keeps only the low 32 bits, so 4294967297.0 gives 1 and 2147483648.0 gives
// -2147483648. NaN fails both comparisons and gives 0.
std::int32_t truncateToInt32(double number) {
    if (number >= 9223372036854775808.0) return std::numeric_limits<std::int32_t>::max();
    if (number <= -9223372036854775808.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(truncateToInt64(number)));
}

// Strings always read as false, whatever their text; other values are judged by jsonValueIsTrue.
bool boolOf(const JsonValue* v) { return v != nullptr && v->type != JsonType::String && jsonValueIsTrue(v); }

// Booleans give 1.0 or 0.0, and strings are parsed after full-width digits and signs are folded.
// Any type not listed gives 0.0.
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

// Doubles truncate with clamping, strings are parsed as they stand, and any type not listed gives
// 0.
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
    // A stored int64 keeps its low 32 bits, so 4294967296 gives 0 and 2147483648 gives
    // -2147483648.
    case JsonType::Integer: return static_cast<std::int32_t>(static_cast<std::uint32_t>(v->value.integer));
    case JsonType::Bool: return v->value.flag != 0 ? 1 : 0;
    case JsonType::String: return jsonTextToInt32(textOf(v));
    default: return 0;
    }
}

// A non-object gives 0 and leaves the list as it was. Otherwise the keys are gathered in a
// separate vector and moved in, so the list is replaced whole, even by an empty one; a member
// without key text contributes an empty key.
template <typename Text, typename Convert>
std::int32_t fillKeys(const JsonValue* v, std::vector<Text>& list, Convert convert) {
    if (v == nullptr || v->type != JsonType::Object) return 0;
    std::vector<Text> keys;
    for (const JsonValue* member : jsonChildrenOf(v)) keys.push_back(convert(member->key != nullptr ? member->key : L""));
    list = std::move(keys);
    return static_cast<std::int32_t>(list.size());
}

// With no children, the list is left as it was rather than emptied. Otherwise it is replaced by
// one handle per child, in order.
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

// Reads resolve paths with find, which creates nothing. The narrow overloads widen the path first
// and skip that work when the handle is empty.
JsonValue* JsonNode::find(std::wstring_view path) const { return findJsonPath(node_, path); }
JsonValue* JsonNode::find(std::string_view path) const { return node_ != nullptr ? find(jsonWiden(path)) : nullptr; }
// make follows the path and may create or convert values on it; every changing operation below
// uses it.
JsonValue* JsonNode::make(std::wstring_view path) const { return makeJsonPath(node_, path); }
JsonValue* JsonNode::make(std::string_view path) const { return node_ != nullptr ? make(jsonWiden(path)) : nullptr; }

// Makes a value of the type through this handle's value, not yet stored; the add and insert
// helpers store it or free it. Numbers start at 0 with the text "0", and an unknown type gives an
// empty handle.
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
// Null-tolerant field readers: a missing value gives JsonType::Missing, an empty parent handle or
// empty text.
JsonType typeOf(const JsonValue* v) { return v != nullptr ? v->type : JsonType::Missing; }
JsonNode parentOf(const JsonValue* v) { return JsonNode(v != nullptr ? v->parent : nullptr); }
std::wstring keyOf(const JsonValue* v) { return v != nullptr ? textOrEmpty(v->key) : std::wstring(); }
std::wstring numberTextOf(const JsonValue* v) { return v != nullptr ? textOrEmpty(v->numberText) : std::wstring(); }
}  // namespace

// Serialises the value found at the path; the path is read with find, so nothing is created.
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

// The path is found first; then the key, widened from the narrow form, is looked up in whatever
// was found.
JsonNode JsonNode::member(std::string_view path, std::string_view key) const {
    return JsonNode(jsonMemberOf(find(path), jsonWiden(key)));
}
JsonNode JsonNode::memberW(std::wstring_view path, std::wstring_view key) const {
    return JsonNode(jsonMemberOf(find(path), key));
}

// Empty when the value is not found or has no key.
std::string JsonNode::keyName(std::string_view path) const { return jsonNarrow(keyOf(find(path))); }
std::wstring JsonNode::keyNameW(std::wstring_view path) const { return keyOf(find(path)); }

JsonNode JsonNode::childAt(std::string_view path, std::int32_t index) const {
    return JsonNode(jsonChildAt(find(path), index));
}
JsonNode JsonNode::childAtW(std::wstring_view path, std::int32_t index) const {
    return JsonNode(jsonChildAt(find(path), index));
}

// An empty handle answers false without widening the path.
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

// The narrow form converts each key with jsonNarrow; both forms share fillKeys.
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
    // make creates or converts the path before parsing, and nothing here removes it again when the
    // parse fails.
    JsonValue* target = make(path);
    return target != nullptr && parseJsonText(target, text, options).ok();
}

bool JsonNode::parseAtW(std::wstring_view path, std::wstring_view text, std::int32_t options) {
    JsonValue* target = make(path);
    return target != nullptr && parseJson(target, text, options).ok();
}

}  // namespace zorv

// Changing operations.
namespace zorv {

namespace {

// A copy of the other handle's value, made before the path is followed, because
// following a path may convert (and so free) the value that the other handle shows.
JsonValue* copyOf(const JsonNode& other) { return cloneJsonValue(other.node()); }

// Stores a new or copied value with `store`; when storing fails it is freed again.
template <typename Store>
JsonValue* storeOrFree(JsonValue* target, JsonValue* value, Store store) {
    // A null target also frees the value, so a copy taken before a failed make is released. On
    // success, the stored value is returned so a handle can show it.
    if (target == nullptr || value == nullptr || !store(target, value)) {
        freeJsonValue(value);
        return nullptr;
    }
    return value;
}

// The new value is made with the maker's newNode only when the path was made, so a failed path
// allocates nothing.
JsonNode addMemberTo(JsonValue* target, const JsonNode& maker, std::wstring_view key, JsonType type) {
    return JsonNode(storeOrFree(target, target != nullptr ? maker.newNode(type).node() : nullptr,
                                [key](JsonValue* t, JsonValue* v) { return putJsonMember(t, key, v); }));
}

JsonNode insertMemberInto(JsonValue* target, const JsonNode& maker, std::int32_t position, std::wstring_view key,
                          JsonType type) {
    return JsonNode(storeOrFree(target, target != nullptr ? maker.newNode(type).node() : nullptr,
                                [&](JsonValue* t, JsonValue* v) { return insertJsonMember(t, position, key, v); }));
}

JsonNode insertElementInto(JsonValue* target, const JsonNode& maker, std::int32_t index, JsonType type) {
    return JsonNode(storeOrFree(target, target != nullptr ? maker.newNode(type).node() : nullptr,
                                [index](JsonValue* t, JsonValue* v) { return insertJsonElement(t, index, v); }));
}

JsonNode appendElementTo(JsonValue* target, const JsonNode& maker, JsonType type) {
    return JsonNode(storeOrFree(target, target != nullptr ? maker.newNode(type).node() : nullptr, appendJsonElement));
}

// Takes over an already made copy, which is either stored under the key or freed.
bool putCopy(JsonValue* target, std::wstring_view key, JsonValue* copy) {
    return storeOrFree(target, copy, [key](JsonValue* t, JsonValue* v) { return putJsonMember(t, key, v); }) != nullptr;
}

bool appendCopyTo(JsonValue* target, JsonValue* copy) { return storeOrFree(target, copy, appendJsonElement) != nullptr; }

bool setElementTo(JsonValue* target, std::int32_t index, JsonValue* copy) {
    return storeOrFree(target, copy, [index](JsonValue* t, JsonValue* v) { return setJsonElement(t, index, v); }) !=
           nullptr;
}

bool assignTo(JsonValue* target, JsonValue* copy) {
    return storeOrFree(target, copy, replaceJsonContent) != nullptr;
}

template <typename Set>
bool setAt(JsonValue* target, Set set) {
    return target != nullptr && set(target);
}

// A member without key text compares as the empty string. lstrcmpW and lstrcmpiW are the Windows
// string comparisons, giving <0, 0 or >0 as the sort needs.
int compareKeys(const JsonValue* first, const JsonValue* second, bool caseInsensitive) {
    const wchar_t* a = first->key != nullptr ? first->key : L"";
    const wchar_t* b = second->key != nullptr ? second->key : L"";
    return caseInsensitive ? ::lstrcmpiW(a, b) : ::lstrcmpW(a, b);
}

// The key-order settings, handed to the comparator through the void pointer.
struct KeyOrder {
    bool descending;
    bool caseInsensitive;
};

// Descending order swaps the arguments rather than negating the result.
int compareByKey(const JsonValue* first, const JsonValue* second, void* context) {
    const auto* order = static_cast<const KeyOrder*>(context);
    return order->descending ? compareKeys(second, first, order->caseInsensitive)
                             : compareKeys(first, second, order->caseInsensitive);
}

// Only objects are sorted; the member order list is sorted in place, and the bucket chains do not
// depend on it. With caseInsensitive set, keys such as "a" and "A" compare equal and end wherever
// the quicksort leaves them.
bool sortKeys(JsonValue* v, bool descending, bool caseInsensitive) {
    if (v == nullptr || v->type != JsonType::Object) return false;
    KeyOrder order{descending, caseInsensitive};
    sortJsonNodes(jsonSortableEntries(v), compareByKey, &order);
    return true;
}

// Carries the caller's routine and value into the comparator.
struct UserOrder {
    JsonNode::CompareRoutine compare;
    std::intptr_t userValue;
};

int compareByRoutine(const JsonValue* first, const JsonValue* second, void* context) {
    const auto* order = static_cast<const UserOrder*>(context);
    // Each raw pointer is wrapped in a handle for the routine; the const_cast is needed because
    // handles hold non-const pointers.
    return order->compare(JsonNode(const_cast<JsonValue*>(first)), JsonNode(const_cast<JsonValue*>(second)),
                          order->userValue);
}

// Arrays and objects are sorted in place. Any other value, or a missing one, gives an empty span
// and nothing happens; no result is reported.
void sortByRoutine(JsonValue* v, JsonNode::CompareRoutine compare, std::intptr_t userValue) {
    if (compare == nullptr) return;
    UserOrder order{compare, userValue};
    sortJsonNodes(jsonSortableEntries(v), compareByRoutine, &order);
}

// Merges the parsed text, held in a detached object that is freed afterwards.
template <typename Parse>
bool mergeText(JsonValue* target, bool addMissing, Parse parse) {
    if (target == nullptr) return false;
    // The parse goes into a fresh object made through target, so the target is not overwritten by
    // the parse itself.
    JsonValue* parsed = newJsonObject(target);
    if (parsed == nullptr) return false;
    // A failed parse skips the merge and answers false. The merge copies from the parsed object,
    // so freeing it afterwards leaves the target intact.
    const bool merged = parse(parsed).ok() && mergeJsonValue(target, parsed, addMissing);
    freeJsonValue(parsed);
    return merged;
}

// The topmost value reached through parent links; two values share a tree when their roots match.
const JsonValue* rootOf(const JsonValue* v) {
    while (v != nullptr && v->parent != nullptr) v = v->parent;
    return v;
}

// The other handle's value when it is of the type, copied when it lies in the tree
// that the operation changes (converting the target may free it); null otherwise.
const JsonValue* sourceFor(const JsonNode& self, const JsonNode& other, JsonType type, JsonValue*& copy) {
    copy = nullptr;
    const JsonValue* source = other.node();
    if (source == nullptr || source->type != type) return nullptr;
    // A source in another tree is used directly; only one in the changed tree is copied, and the
    // caller frees copy afterwards.
    if (rootOf(source) != rootOf(self.node())) return source;
    // A failed clone gives null, which fails the operation.
    copy = cloneJsonValue(source);
    return copy;
}

// A target of another type is first turned into an object. Each source member is then stored as a
// copy under its key, replacing a member of the same key. The first failure stops the loop and
// leaves earlier members stored.
bool mergeMembers(JsonValue* target, const JsonValue* source) {
    if (target == nullptr || source == nullptr) return false;
    if (target->type != JsonType::Object && !makeJsonObject(target)) return false;
    for (const JsonValue* member : jsonChildrenOf(source)) {
        const std::wstring_view key(member->key != nullptr ? member->key : L"");
        if (!putCopy(target, key, cloneJsonValue(member))) return false;
    }
    return true;
}

// A target of another type is first turned into an array, and the source's children are then
// appended as copies, in order.
bool appendElements(JsonValue* target, const JsonValue* source) {
    if (target == nullptr || source == nullptr) return false;
    if (target->type != JsonType::Array && !makeJsonArray(target)) return false;
    const std::int32_t count = jsonCountOf(source);  // taken once: appending to itself doubles
    for (std::int32_t k = 0; k < count; ++k)
        if (!appendCopyTo(target, cloneJsonValue(jsonChildAt(source, k)))) return false;
    return true;
}

}  // namespace

// Removal also resolves the path with make, so a missing path may be created or converted before
// the removal is tried.
bool JsonNode::removeMember(std::string_view path, std::string_view key) {
    return removeJsonMember(make(path), jsonWiden(key));
}
bool JsonNode::removeMemberW(std::wstring_view path, std::wstring_view key) { return removeJsonMember(make(path), key); }
bool JsonNode::removeElement(std::string_view path, std::int32_t index) { return removeJsonElement(make(path), index); }
bool JsonNode::removeElementW(std::wstring_view path, std::int32_t index) { return removeJsonElement(make(path), index); }
// clearAt likewise makes the path first.
void JsonNode::clearAt(std::string_view path) { clearJsonValue(make(path)); }
void JsonNode::clearAtW(std::wstring_view path) { clearJsonValue(make(path)); }

// The new member is made through this handle by newNode and stored under the key; any failure
// gives an empty handle.
JsonNode JsonNode::addMember(std::string_view path, std::string_view key, JsonType type) {
    return addMemberTo(make(path), *this, jsonWiden(key), type);
}
JsonNode JsonNode::addMemberW(std::wstring_view path, std::wstring_view key, JsonType type) {
    return addMemberTo(make(path), *this, key, type);
}
// As addMember, but the position is passed on to insertJsonMember for the new member's place in
// the order.
JsonNode JsonNode::insertMember(std::string_view path, std::int32_t position, std::string_view key, JsonType type) {
    return insertMemberInto(make(path), *this, position, jsonWiden(key), type);
}
JsonNode JsonNode::insertMemberW(std::wstring_view path, std::int32_t position, std::wstring_view key, JsonType type) {
    return insertMemberInto(make(path), *this, position, key, type);
}

// The copy is taken before make; from then on putCopy owns it and either stores it or frees it.
bool JsonNode::setMemberFrom(std::string_view path, std::string_view key, const JsonNode& other) {
    JsonValue* copy = copyOf(other);
    return putCopy(make(path), jsonWiden(key), copy);
}
bool JsonNode::setMemberFromW(std::wstring_view path, std::wstring_view key, const JsonNode& other) {
    JsonValue* copy = copyOf(other);
    return putCopy(make(path), key, copy);
}
// The same operation as setMemberFrom.
bool JsonNode::setMemberCopy(std::string_view path, std::string_view key, const JsonNode& other) {
    return setMemberFrom(path, key, other);
}
bool JsonNode::setMemberCopyW(std::wstring_view path, std::wstring_view key, const JsonNode& other) {
    return setMemberFromW(path, key, other);
}

JsonNode JsonNode::appendElement(std::string_view path, JsonType type) { return appendElementTo(make(path), *this, type); }
JsonNode JsonNode::appendElementW(std::wstring_view path, JsonType type) {
    return appendElementTo(make(path), *this, type);
}
// The copy is taken before make, so appending a handle's own array [1,2] to itself gives
// [1,2,[1,2]].
bool JsonNode::appendCopy(std::string_view path, const JsonNode& other) {
    JsonValue* copy = copyOf(other);
    return appendCopyTo(make(path), copy);
}
bool JsonNode::appendCopyW(std::wstring_view path, const JsonNode& other) {
    JsonValue* copy = copyOf(other);
    return appendCopyTo(make(path), copy);
}
JsonNode JsonNode::insertElement(std::string_view path, std::int32_t index, JsonType type) {
    return insertElementInto(make(path), *this, index, type);
}
JsonNode JsonNode::insertElementW(std::wstring_view path, std::int32_t index, JsonType type) {
    return insertElementInto(make(path), *this, index, type);
}
bool JsonNode::setElementCopy(std::string_view path, std::int32_t index, const JsonNode& other) {
    JsonValue* copy = copyOf(other);
    return setElementTo(make(path), index, copy);
}
bool JsonNode::setElementCopyW(std::wstring_view path, std::int32_t index, const JsonNode& other) {
    JsonValue* copy = copyOf(other);
    return setElementTo(make(path), index, copy);
}

// A handle to the value at the path, created or converted by make as needed.
JsonNode JsonNode::nodeAt(std::string_view path) { return JsonNode(make(path)); }
JsonNode JsonNode::nodeAtW(std::wstring_view path) { return JsonNode(make(path)); }

// bucketCount is passed to makeJsonObject for the object's table.
bool JsonNode::makeObject(std::string_view path, std::int32_t bucketCount) {
    return makeJsonObject(make(path), bucketCount);
}
bool JsonNode::makeObjectW(std::wstring_view path, std::int32_t bucketCount) {
    return makeJsonObject(make(path), bucketCount);
}
bool JsonNode::makeArray(std::string_view path, std::int32_t capacity) { return makeJsonArray(make(path), capacity); }
bool JsonNode::makeArrayW(std::wstring_view path, std::int32_t capacity) { return makeJsonArray(make(path), capacity); }

bool JsonNode::setString(std::string_view path, std::string_view text) { return setJsonText(make(path), text); }
bool JsonNode::setStringW(std::wstring_view path, std::wstring_view text) { return setJsonTextW(make(path), text); }
bool JsonNode::setNull(std::string_view path) { return setJsonNull(make(path)); }
bool JsonNode::setNullW(std::wstring_view path) { return setJsonNull(make(path)); }
bool JsonNode::setBool(std::string_view path, bool flag) { return setJsonBool(make(path), flag); }
bool JsonNode::setBoolW(std::wstring_view path, bool flag) { return setJsonBool(make(path), flag); }
bool JsonNode::setDouble(std::string_view path, double number) { return setJsonDouble(make(path), number); }
bool JsonNode::setDoubleW(std::wstring_view path, double number) { return setJsonDouble(make(path), number); }
bool JsonNode::setInt64(std::string_view path, std::int64_t number) { return setJsonInt64(make(path), number); }
bool JsonNode::setInt64W(std::wstring_view path, std::int64_t number) { return setJsonInt64(make(path), number); }
bool JsonNode::setInt(std::string_view path, std::int32_t number) { return setJsonInt(make(path), number); }
bool JsonNode::setIntW(std::wstring_view path, std::int32_t number) { return setJsonInt(make(path), number); }

// The copy is taken before make, so assigning a value that lies on the changed path still uses it
// as it was.
bool JsonNode::assignCopy(std::string_view path, const JsonNode& other) {
    JsonValue* copy = copyOf(other);
    return assignTo(make(path), copy);
}
bool JsonNode::assignCopyW(std::wstring_view path, const JsonNode& other) {
    JsonValue* copy = copyOf(other);
    return assignTo(make(path), copy);
}
// Uses make, so cloning a missing path creates it first and clones what is there.
JsonNode JsonNode::cloneAt(std::string_view path) { return JsonNode(cloneJsonValue(make(path))); }
JsonNode JsonNode::cloneAtW(std::wstring_view path) { return JsonNode(cloneJsonValue(make(path))); }

// Sorting uses find, so a missing path answers false and creates nothing.
bool JsonNode::sortByKey(std::string_view path, bool descending, bool caseInsensitive) {
    return sortKeys(find(path), descending, caseInsensitive);
}
bool JsonNode::sortByKeyW(std::wstring_view path, bool descending, bool caseInsensitive) {
    return sortKeys(find(path), descending, caseInsensitive);
}
// Also resolved with find, and nothing reports whether a sort took place.
void JsonNode::sortWith(std::string_view path, CompareRoutine compare, std::intptr_t userValue) {
    sortByRoutine(find(path), compare, userValue);
}
void JsonNode::sortWithW(std::wstring_view path, CompareRoutine compare, std::intptr_t userValue) {
    sortByRoutine(find(path), compare, userValue);
}

// The parsed text is merged into the value at the made path; addMissing decides whether keys
// absent from the target are added.
bool JsonNode::mergeJson(std::string_view path, std::string_view text, std::int32_t options, bool addMissing) {
    return mergeText(make(path), addMissing, [&](JsonValue* into) { return parseJsonText(into, text, options); });
}
bool JsonNode::mergeJsonW(std::wstring_view path, std::wstring_view text, std::int32_t options, bool addMissing) {
    return mergeText(make(path), addMissing, [&](JsonValue* into) { return parseJson(into, text, options); });
}

// The source is settled, and copied if it lies in this tree, before make can convert the target. A
// source that is not an object fails, but make has still run.
bool JsonNode::mergeObject(std::string_view path, const JsonNode& other) {
    JsonValue* copy = nullptr;
    const JsonValue* source = sourceFor(*this, other, JsonType::Object, copy);
    JsonValue* target = make(path);
    const bool merged = source != nullptr && mergeMembers(target, source);
    freeJsonValue(copy);
    return merged;
}

// As mergeObject, but for arrays: appending a handle's own array [1,2] to itself copies it first
// and gives [1,2,1,2].
bool JsonNode::appendArray(std::string_view path, const JsonNode& other) {
    JsonValue* copy = nullptr;
    const JsonValue* source = sourceFor(*this, other, JsonType::Array, copy);
    JsonValue* target = make(path);
    const bool appended = source != nullptr && appendElements(target, source);
    freeJsonValue(copy);
    return appended;
}

}  // namespace zorv
