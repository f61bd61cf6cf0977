#include "foundation/json/json_value.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "foundation/json/json_work_stack.h"
#include "foundation/text/conversions.h"

namespace zorv {

namespace {

constexpr std::wstring_view kTrueText = L"true";
constexpr std::wstring_view kFalseText = L"false";

std::wstring widenAscii(const char* first, const char* last) { return std::wstring(first, last); }

JsonValue* newValueOn(JsonHeap* heap) {
    if (heap == nullptr) return nullptr;
    auto* v = static_cast<JsonValue*>(heap->allocate(sizeof(JsonValue)));
    if (v != nullptr) v->heap = heap;
    return v;
}

JsonHeap* heapOf(const JsonValue* v) { return v != nullptr ? v->heap : nullptr; }

// Frees the texts and the container records of `v` and leaves it a Null in place. Its
// children are not freed here but pushed on the pending chain (threaded through their
// bucket links, which nobody needs any more), so that freeing never recurses.
void releaseContent(JsonValue* v, JsonValue*& pending) {
    JsonHeap* heap = v->heap;
    auto pushChildren = [&pending](std::span<JsonValue* const> children) {
        for (JsonValue* child : children) {
            child->next = pending;
            pending = child;
        }
    };
    if (v->type == JsonType::String) {
        heap->release(v->value.text);
    } else if (v->type == JsonType::Object) {
        pushChildren(JsonMap::toArray(v->value.members));
        JsonMap::destroy(v->value.members);
    } else if (v->type == JsonType::Array) {
        pushChildren(JsonList::toArray(v->value.elements));
        JsonList::destroy(v->value.elements);
    }
    heap->release(v->numberText);
    v->numberText = nullptr;
    v->value.bits = 0;
    v->type = JsonType::Null;
}

// Frees every value on the chain with everything below it. A container goes back on
// the chain under its children and is freed after them, the last child first, so the
// records go back in the reverse of the order in which a parse takes them. The heap
// gives freed blocks out last-in first-out, so the next parse gets its records in much
// the same address order as a fresh one, and walks over its tree stay fast.
void freePending(JsonValue* pending) {
    while (pending != nullptr) {
        JsonValue* v = pending;
        pending = v->next;
        if (jsonCountOf(v) > 0) {
            v->next = pending;
            pending = v;
            releaseContent(v, pending);
            continue;
        }
        releaseContent(v, pending);
        v->heap->release(v);
    }
}

// Sets a number or bool with its text; false (v left as it was) without memory.
bool setScalar(JsonValue* v, JsonType type, JsonValue::Payload payload, std::wstring_view text) {
    wchar_t* copy = copyJsonText(v->heap, text);
    if (copy == nullptr) return false;
    clearJsonValue(v);
    v->type = type;
    v->value = payload;
    v->numberText = copy;
    return true;
}

JsonValue::Payload doublePayload(double number) {
    JsonValue::Payload p{};
    p.number = number;
    return p;
}

JsonValue::Payload integerPayload(std::int64_t number) {
    JsonValue::Payload p{};
    p.integer = number;
    return p;
}

JsonValue::Payload flagPayload(bool flag) {
    JsonValue::Payload p{};
    p.flag = flag ? 1 : 0;
    return p;
}

// Sets a string; `alwaysText` gives an empty string a text of its own.
bool setStringUnits(JsonValue* v, std::wstring_view units, bool alwaysText) {
    if (v == nullptr) return false;
    wchar_t* copy = nullptr;
    if (!units.empty() || alwaysText) {
        copy = copyJsonText(v->heap, units);
        if (copy == nullptr) return false;
    }
    clearJsonValue(v);
    v->type = JsonType::String;
    v->value.text = copy;
    return true;
}

// The map of an object, made when it is missing (its allocation failed before).
JsonMap* membersOf(JsonValue* object) {
    if (object->value.members == nullptr) object->value.members = JsonMap::create(object->heap);
    return object->value.members;
}

JsonList* elementsOf(JsonValue* array) {
    if (array->value.elements == nullptr) array->value.elements = JsonList::create(array->heap);
    return array->value.elements;
}

JsonMap* ensureObject(JsonValue* v) {
    if (v->type != JsonType::Object && !makeJsonObject(v)) return nullptr;
    return membersOf(v);
}

JsonList* ensureArray(JsonValue* v) {
    if (v->type != JsonType::Array && !makeJsonArray(v)) return nullptr;
    return elementsOf(v);
}

// A container may take a value that belongs to no container and does not hold the
// container itself (that would make a cycle). Only a non-empty container can be an
// ancestor, so values freshly made by the parser are checked without a walk.
bool canTake(const JsonValue* container, const JsonValue* value) {
    if (value == nullptr || value->parent != nullptr || value == container) return false;
    return jsonCountOf(value) == 0 || !jsonValueIsWithin(container, value);
}

// Appends nulls until the list holds `count` entries.
bool padWithNulls(JsonValue* array, JsonList* list, std::int64_t count) {
    while (list->count < count) {
        JsonValue* filler = newValueOn(array->heap);
        if (filler == nullptr) return false;
        filler->parent = array;
        if (JsonList::append(list, filler) < 0) {
            array->heap->release(filler);
            return false;
        }
    }
    return true;
}

bool gapIsAllowed(const JsonList* list, std::int32_t index) {
    return static_cast<std::int64_t>(index) - JsonList::size(list) <= kMaxJsonPadding;
}

// The copy of one value without its children: a scalar in full, a container empty.
JsonValue* shallowCopy(const JsonValue* v, JsonHeap* heap) {
    JsonValue model;
    model.heap = heap;
    switch (v->type) {
    case JsonType::Null: return newJsonValue(&model);
    case JsonType::Double: return newJsonDouble(&model, v->value.number);
    case JsonType::Integer: return newJsonInt64(&model, v->value.integer);
    case JsonType::Bool: return newJsonBool(&model, v->value.flag != 0);
    case JsonType::String: return newJsonString(&model, v->value.text != nullptr ? v->value.text : L"");
    case JsonType::Array: return newJsonArray(&model, std::max(JsonList::kDefaultCapacity, jsonCountOf(v)));
    case JsonType::Object: return newJsonObject(&model);
    default: return nullptr;
    }
}

// Stores a child copy into a container copy under the source child's key or at its end.
bool storeCopy(JsonValue* container, const JsonValue* sourceChild, JsonValue* copy) {
    if (container->type == JsonType::Array) return appendJsonElement(container, copy);
    const wchar_t* key = sourceChild->key != nullptr ? sourceChild->key : L"";
    return putJsonMember(container, std::wstring_view(key), copy);
}

// Moves the content of a detached value into `v` (whose own content is gone) and frees
// the emptied record.
void moveContent(JsonValue* v, JsonValue* from) {
    v->type = from->type;
    v->value = from->value;
    v->numberText = from->numberText;
    for (JsonValue* child : jsonChildrenOf(v)) child->parent = v;
    from->heap->release(from);
}

}  // namespace

namespace {
bool isAscii(auto units) {
    return std::all_of(units.begin(), units.end(), [](auto unit) { return unit > 0 && unit < 0x80; });
}
}  // namespace

std::wstring jsonWiden(std::string_view text) {
    if (isAscii(text)) return std::wstring(text.begin(), text.end());
    return textToWide(text);
}

std::string jsonNarrow(std::wstring_view text) {
    if (isAscii(text)) return std::string(text.begin(), text.end());
    return wideToText(text);
}

std::wstring formatJsonDouble(double number) {
    char digits[64];
    auto result = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::general, 13);
    return widenAscii(digits, result.ptr);
}

std::wstring formatJsonInteger(std::int64_t number) {
    char digits[32];
    auto result = std::to_chars(digits, digits + sizeof digits, number);
    return widenAscii(digits, result.ptr);
}

JsonValue* newJsonValue(const JsonValue* model) { return newValueOn(heapOf(model)); }

JsonValue* newJsonObject(const JsonValue* model, std::int32_t bucketCount) {
    JsonValue* v = newJsonValue(model);
    if (v != nullptr && !makeJsonObject(v, bucketCount)) {
        freeJsonValue(v);
        return nullptr;
    }
    return v;
}

JsonValue* newJsonArray(const JsonValue* model, std::int32_t capacity) {
    JsonValue* v = newJsonValue(model);
    if (v != nullptr && !makeJsonArray(v, capacity)) {
        freeJsonValue(v);
        return nullptr;
    }
    return v;
}

namespace {
// A new value set by `set`, freed again when setting fails.
template <typename Set>
JsonValue* newSetValue(const JsonValue* model, Set set) {
    JsonValue* v = newJsonValue(model);
    if (v != nullptr && !set(v)) {
        freeJsonValue(v);
        return nullptr;
    }
    return v;
}
}  // namespace

JsonValue* newJsonBool(const JsonValue* model, bool flag) {
    return newSetValue(model, [&](JsonValue* v) { return setJsonBool(v, flag); });
}

JsonValue* newJsonDouble(const JsonValue* model, double number, std::wstring_view text) {
    return newSetValue(model, [&](JsonValue* v) { return setJsonDouble(v, number, text); });
}

JsonValue* newJsonInt64(const JsonValue* model, std::int64_t number, std::wstring_view text) {
    return newSetValue(model, [&](JsonValue* v) { return setJsonInt64(v, number, text); });
}

JsonValue* newJsonString(const JsonValue* model, std::wstring_view units) {
    return newSetValue(model, [&](JsonValue* v) { return setJsonString(v, units); });
}

JsonValue* newJsonStringW(const JsonValue* model, std::wstring_view text) {
    return newSetValue(model, [&](JsonValue* v) { return setJsonTextW(v, text); });
}

JsonValue* newJsonRoot() {
    JsonValue* root = newValueOn(jsonHeap());
    if (root != nullptr && !makeJsonObject(root)) {
        freeJsonValue(root);
        return nullptr;
    }
    return root;
}

bool setJsonNull(JsonValue* v) {
    if (v == nullptr) return false;
    clearJsonValue(v);
    return true;
}

bool setJsonBool(JsonValue* v, bool flag) {
    return v != nullptr && setScalar(v, JsonType::Bool, flagPayload(flag), flag ? kTrueText : kFalseText);
}

bool setJsonDouble(JsonValue* v, double number, std::wstring_view text) {
    if (v == nullptr) return false;
    if (!text.empty()) return setScalar(v, JsonType::Double, doublePayload(number), text);
    return setScalar(v, JsonType::Double, doublePayload(number), formatJsonDouble(number));
}

bool setJsonInt64(JsonValue* v, std::int64_t number, std::wstring_view text) {
    if (v == nullptr) return false;
    if (!text.empty()) return setScalar(v, JsonType::Integer, integerPayload(number), text);
    return setScalar(v, JsonType::Integer, integerPayload(number), formatJsonInteger(number));
}

bool setJsonInt(JsonValue* v, std::int32_t number) { return setJsonInt64(v, number); }

bool setJsonText(JsonValue* v, std::string_view text) { return setJsonTextW(v, jsonWiden(text)); }

bool setJsonTextW(JsonValue* v, std::wstring_view text) { return setStringUnits(v, text, true); }

bool setJsonString(JsonValue* v, std::wstring_view units) { return setStringUnits(v, units, false); }

bool makeJsonObject(JsonValue* v, std::int32_t bucketCount) {
    if (v == nullptr) return false;
    JsonMap* map = JsonMap::create(v->heap, bucketCount > 0 ? bucketCount : JsonMap::kDefaultBucketCount);
    if (map == nullptr) return false;
    clearJsonValue(v);
    v->type = JsonType::Object;
    v->value.members = map;
    return true;
}

bool makeJsonArray(JsonValue* v, std::int32_t capacity) {
    if (v == nullptr) return false;
    JsonList* list = JsonList::create(v->heap, capacity > 0 ? capacity : JsonList::kDefaultCapacity);
    if (list == nullptr) return false;
    clearJsonValue(v);
    v->type = JsonType::Array;
    v->value.elements = list;
    return true;
}

bool assignJsonValue(JsonValue* v, const JsonValue* source) {
    if (v == nullptr || source == nullptr) return false;
    // The copy comes first, so a source inside `v` is read before `v` is cleared.
    return replaceJsonContent(v, cloneJsonValue(source));
}

bool replaceJsonContent(JsonValue* v, JsonValue* from) {
    if (v == nullptr || from == nullptr || from->parent != nullptr || from == v || jsonValueIsWithin(v, from))
        return false;
    clearJsonValue(v);
    moveContent(v, from);
    return true;
}

namespace {
// Puts through JsonMap::put or JsonMap::putAt (position -1 appends) and frees the member
// that the value replaced.
bool storeMember(JsonValue* object, std::int32_t position, std::wstring_view key, JsonValue* value) {
    if (object == nullptr || value == nullptr) return false;
    if (!canTake(object, value)) return value == jsonMemberOf(object, key);  // put back under its own key
    JsonMap* map = ensureObject(object);
    if (map == nullptr) return false;
    JsonValue* replaced = nullptr;
    value->parent = object;
    const int result = position < 0 ? JsonMap::put(map, key, value, &replaced)
                                    : JsonMap::putAt(map, position, key, value, &replaced);
    if (result < 0) {
        value->parent = nullptr;
        return false;
    }
    freeJsonValue(replaced);
    return true;
}
}  // namespace

bool putJsonMember(JsonValue* object, std::wstring_view key, JsonValue* value) {
    return storeMember(object, -1, key, value);
}

bool putJsonMember(JsonValue* object, std::string_view key, JsonValue* value) {
    return putJsonMember(object, std::wstring_view(jsonWiden(key)), value);
}

bool insertJsonMember(JsonValue* object, std::int32_t position, std::wstring_view key, JsonValue* value) {
    // An existing key is replaced in its place whatever the position, as a put replaces
    // it; only a new key needs a place (and storeMember takes a negative one as "append").
    if (position < 0) return jsonMemberOf(object, key) != nullptr && storeMember(object, -1, key, value);
    return storeMember(object, position, key, value);
}

namespace {
// Inserts at the index, or appends for -1.
bool storeElement(JsonValue* array, std::int32_t index, JsonValue* value) {
    if (array == nullptr || !canTake(array, value)) return false;
    JsonList* list = ensureArray(array);
    if (list == nullptr) return false;
    value->parent = array;
    if ((index < 0 ? JsonList::append(list, value) : JsonList::insert(list, index, value)) < 0) {
        value->parent = nullptr;
        return false;
    }
    return true;
}
}  // namespace

bool appendJsonElement(JsonValue* array, JsonValue* value) { return storeElement(array, -1, value); }

bool insertJsonElement(JsonValue* array, std::int32_t index, JsonValue* value) {
    return index >= 0 && storeElement(array, index, value);
}

bool setJsonElement(JsonValue* array, std::int32_t index, JsonValue* value) {
    if (array == nullptr || value == nullptr || index < 0) return false;
    if (array->type == JsonType::Array && JsonList::get(array->value.elements, index) == value) return true;
    if (!canTake(array, value) || (array->type == JsonType::Array && !gapIsAllowed(array->value.elements, index)))
        return false;
    JsonList* list = ensureArray(array);
    if (list == nullptr) return false;
    if (index < list->count) {
        JsonValue* old = list->items[index];
        value->parent = array;
        list->items[index] = value;
        freeJsonValue(old);
        return true;
    }
    if (!gapIsAllowed(list, index) || !padWithNulls(array, list, index)) return false;
    return insertJsonElement(array, index, value);
}

JsonValue* jsonMemberOrNew(JsonValue* v, std::wstring_view key) {
    if (v == nullptr) return nullptr;
    JsonMap* map = ensureObject(v);
    if (map == nullptr) return nullptr;
    if (JsonValue* found = JsonMap::get(map, key)) return found;
    JsonValue* member = newValueOn(v->heap);
    if (member == nullptr) return nullptr;
    member->parent = v;
    if (JsonMap::put(map, key, member) < 0) {
        v->heap->release(member);
        return nullptr;
    }
    return member;
}

JsonValue* jsonElementOrNew(JsonValue* v, std::int32_t index) {
    if (v == nullptr || index < 0) return nullptr;
    if (v->type == JsonType::Array && !gapIsAllowed(v->value.elements, index)) return nullptr;
    JsonList* list = ensureArray(v);
    if (list == nullptr || !gapIsAllowed(list, index) || !padWithNulls(v, list, static_cast<std::int64_t>(index) + 1))
        return nullptr;
    return list->items[index];
}

JsonValue* jsonMemberOf(const JsonValue* v, std::wstring_view key) {
    if (v == nullptr || v->type != JsonType::Object) return nullptr;
    return JsonMap::get(v->value.members, key);
}

JsonValue* jsonChildAt(const JsonValue* v, std::int32_t n) {
    if (v == nullptr) return nullptr;
    if (v->type == JsonType::Array) return JsonList::get(v->value.elements, n);
    if (v->type == JsonType::Object) return JsonMap::memberAt(v->value.members, n);
    return nullptr;
}

std::int32_t jsonCountOf(const JsonValue* v) { return static_cast<std::int32_t>(jsonChildrenOf(v).size()); }

std::span<JsonValue* const> jsonChildrenOf(const JsonValue* v) {
    if (v == nullptr) return {};
    if (v->type == JsonType::Array) return JsonList::toArray(v->value.elements);
    if (v->type == JsonType::Object) return JsonMap::toArray(v->value.members);
    return {};
}

bool removeJsonMember(JsonValue* object, std::wstring_view key) {
    JsonValue* member = jsonMemberOf(object, key);
    if (member == nullptr || !JsonMap::remove(object->value.members, key)) return false;
    freeJsonValue(member);
    return true;
}

bool removeJsonElement(JsonValue* array, std::int32_t index) {
    if (array == nullptr || array->type != JsonType::Array) return false;
    JsonValue* element = JsonList::get(array->value.elements, index);
    if (element == nullptr || !JsonList::removeAt(array->value.elements, index)) return false;
    freeJsonValue(element);
    return true;
}

void clearJsonValue(JsonValue* v) {
    if (v == nullptr || (v->type == JsonType::Null && v->numberText == nullptr)) return;
    JsonValue* pending = nullptr;
    releaseContent(v, pending);
    freePending(pending);
}

void freeJsonValue(JsonValue* v) {
    if (v == nullptr) return;
    clearJsonValue(v);
    v->heap->release(v);
}

JsonValue* cloneJsonValue(const JsonValue* v) {
    if (v == nullptr) return nullptr;
    JsonValue* root = shallowCopy(v, v->heap);
    if (root == nullptr || jsonCountOf(v) == 0) return root;
    // Depth-first over the source with an explicit stack of open containers: each
    // entry holds a source container, its copy and the next child to copy.
    struct Level {
        const JsonValue* source;
        JsonValue* copy;
        std::int32_t next;
    };
    JsonWorkStack<Level> open(v->heap, 64);
    if (!open.push({v, root, 0})) return root;
    while (!open.empty()) {
        Level& level = open.top();
        const auto children = jsonChildrenOf(level.source);
        if (level.next >= static_cast<std::int32_t>(children.size())) {
            open.pop();
            continue;
        }
        const JsonValue* child = children[static_cast<std::size_t>(level.next++)];
        JsonValue* container = level.copy;
        JsonValue* copy = shallowCopy(child, v->heap);
        if (copy == nullptr) continue;
        if (!storeCopy(container, child, copy)) {
            freeJsonValue(copy);
            continue;
        }
        if (jsonCountOf(child) > 0) open.push({child, copy, 0});
    }
    return root;
}

const wchar_t* jsonNumberText(const JsonValue* v) { return v != nullptr ? v->numberText : nullptr; }

const wchar_t* jsonStringValue(const JsonValue* v) {
    return v != nullptr && v->type == JsonType::String ? v->value.text : nullptr;
}

bool jsonValueIsTrue(const JsonValue* v) {
    if (v == nullptr) return false;
    switch (v->type) {
    case JsonType::Double: return v->value.number > 1e-7 || v->value.number < -1e-7;
    case JsonType::Integer: return static_cast<std::uint32_t>(v->value.integer) != 0;
    case JsonType::Bool: return v->value.flag != 0;
    default: return false;
    }
}

bool jsonValueIsWithin(const JsonValue* v, const JsonValue* ancestor) {
    for (; v != nullptr; v = v->parent)
        if (v == ancestor) return true;
    return false;
}

}  // namespace zorv
