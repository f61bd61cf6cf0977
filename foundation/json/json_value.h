// The records of a JSON tree and the operations that build, change, copy and free
// them. Every text in a tree is UTF-16 on the tree's heap; numbers and bools also keep
// their text, so a number read from JSON is written back exactly as it was read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/json/json_heap.h"
#include "foundation/json/json_list.h"
#include "foundation/json/json_map.h"

namespace zorv {

enum class JsonType : std::int32_t {
    Missing = -1,  // what a type lookup answers for a path that leads nowhere
    Null = 0,
    Double = 1,
    Integer = 2,
    Bool = 3,
    String = 4,
    Array = 5,
    Object = 6,
};

// One value. Its key belongs to the parent's map, not to the value; everything else it
// points at (texts, its list or map, and so its members and elements) it owns.
struct JsonValue {
    JsonHeap* heap = nullptr;
    std::int32_t keyHash = 0;       // hashJsonKey(key) while a member, else 0
    wchar_t* key = nullptr;         // the member key; null for roots, detached values, elements
    union Payload {
        double number;              // Double
        std::int64_t integer;       // Integer
        std::int32_t flag;          // Bool: 1 or 0
        wchar_t* text;              // String: may be null for an empty string
        JsonList* elements;         // Array: may be null (counts as empty)
        JsonMap* members;           // Object: may be null (counts as empty)
        std::uint64_t bits;
    } value{};
    JsonValue* next = nullptr;      // the next member in the same bucket
    JsonType type = JsonType::Null;
    JsonValue* parent = nullptr;    // the array or object that holds the value
    wchar_t* numberText = nullptr;  // Double, Integer: the number's text; Bool: "true"/"false"
};

// An array or object may pad or be padded by at most this many elements in one step
// (an element set far beyond the end); a larger gap is refused instead of allocating
// gigabytes of nulls.
inline constexpr std::int64_t kMaxJsonPadding = 65536;

// The texts of numbers made from values: "%.13g" for doubles, plain decimal for integers.
std::wstring formatJsonDouble(double number);
std::wstring formatJsonInteger(std::int64_t number);

// 8-bit text (code page 936) as UTF-16 and back; ASCII text takes no system call.
std::wstring jsonWiden(std::string_view text);
std::string jsonNarrow(std::wstring_view text);

// Making detached values on the heap of `model` (no key, no parent); null when
// `model` is missing or memory runs out.
JsonValue* newJsonValue(const JsonValue* model);
JsonValue* newJsonObject(const JsonValue* model, std::int32_t bucketCount = JsonMap::kDefaultBucketCount);
JsonValue* newJsonArray(const JsonValue* model, std::int32_t capacity = JsonList::kDefaultCapacity);
JsonValue* newJsonBool(const JsonValue* model, bool flag);
// The number with the given text, or with the text made from the number when it is empty.
JsonValue* newJsonDouble(const JsonValue* model, double number, std::wstring_view text = {});
JsonValue* newJsonInt64(const JsonValue* model, std::int64_t number, std::wstring_view text = {});
// A copy of the units; no units give a string with no text at all.
JsonValue* newJsonString(const JsonValue* model, std::wstring_view units);
// A copy of the whole text, the empty text included.
JsonValue* newJsonStringW(const JsonValue* model, std::wstring_view text);
// An empty object on the library's heap; null before the heap exists or without memory.
JsonValue* newJsonRoot();

// Changing a value in place: the old content is freed; key, parent and position stay.
// False only for a missing value (or no memory for a container or text).
bool setJsonNull(JsonValue* v);
bool setJsonBool(JsonValue* v, bool flag);
bool setJsonDouble(JsonValue* v, double number, std::wstring_view text = {});
bool setJsonInt64(JsonValue* v, std::int64_t number, std::wstring_view text = {});
bool setJsonInt(JsonValue* v, std::int32_t number);
bool setJsonText(JsonValue* v, std::string_view text);   // 8-bit text, code page 936
bool setJsonTextW(JsonValue* v, std::wstring_view text);  // the string always gets a text
// The units as the string (no text at all for none).
bool setJsonString(JsonValue* v, std::wstring_view units);
// An empty container, also when `v` already was one (11 buckets or capacity 8 when not positive).
bool makeJsonObject(JsonValue* v, std::int32_t bucketCount = JsonMap::kDefaultBucketCount);
bool makeJsonArray(JsonValue* v, std::int32_t capacity = JsonList::kDefaultCapacity);
// `v` becomes a deep copy of `source`, which may lie anywhere, inside `v` included.
bool assignJsonValue(JsonValue* v, const JsonValue* source);
// `v`'s content is freed and replaced by the content of the detached value `from`,
// whose emptied record is freed. False (nothing done) unless `from` is detached.
bool replaceJsonContent(JsonValue* v, JsonValue* from);

// Containers take only detached values (no parent); one that is refused stays the
// caller's, as does one whose store fails.
// Puts the value under the key (made an object first when not one); a member of that
// key is replaced in its position and freed. Putting a member back under its own key
// changes nothing. True when stored.
bool putJsonMember(JsonValue* object, std::wstring_view key, JsonValue* value);
bool putJsonMember(JsonValue* object, std::string_view key, JsonValue* value);
// As putJsonMember, with a new key placed at `position` (0..member count); an existing
// key is replaced in its place whatever the position.
bool insertJsonMember(JsonValue* object, std::int32_t position, std::wstring_view key, JsonValue* value);
// Appends (the array made an array first when not one); true when stored.
bool appendJsonElement(JsonValue* array, JsonValue* value);
// Inserts at 0..count; true when stored.
bool insertJsonElement(JsonValue* array, std::int32_t index, JsonValue* value);
// Stores at the index: replaces (and frees) the element there, or pads with nulls up to
// it. False for a negative index, a gap beyond kMaxJsonPadding, or no memory.
bool setJsonElement(JsonValue* array, std::int32_t index, JsonValue* value);
// The member of the key, `v` made an object and the member made null when missing.
JsonValue* jsonMemberOrNew(JsonValue* v, std::wstring_view key);
// The element at the index, `v` made an array and padded with nulls up to it; null for
// a negative index, a gap beyond kMaxJsonPadding, or no memory.
JsonValue* jsonElementOrNew(JsonValue* v, std::int32_t index);
// The member of an object, or null.
JsonValue* jsonMemberOf(const JsonValue* v, std::wstring_view key);
// Element n of an array or the n-th member of an object in insertion order, or null.
JsonValue* jsonChildAt(const JsonValue* v, std::int32_t n);
// Members of an object, elements of an array, else 0.
std::int32_t jsonCountOf(const JsonValue* v);
// The children of an array or object in order; empty for other values.
std::span<JsonValue* const> jsonChildrenOf(const JsonValue* v);
// Unlinks and frees the member; true when there was one.
bool removeJsonMember(JsonValue* object, std::wstring_view key);
// Unlinks and frees the element at 0..count-1; true when there was one.
bool removeJsonElement(JsonValue* array, std::int32_t index);

// Frees the content; `v` stays in place as a Null.
void clearJsonValue(JsonValue* v);
// Frees the content and the record; the caller unlinks it first. Null is ignored.
void freeJsonValue(JsonValue* v);
// A detached deep copy on the same heap; null for a missing value or no memory at the
// top. Numbers get the text made from their value. A child whose copy fails is left out.
JsonValue* cloneJsonValue(const JsonValue* v);

// Reads used by the getters and the writer.
const wchar_t* jsonNumberText(const JsonValue* v);   // null when absent
const wchar_t* jsonStringValue(const JsonValue* v);  // null unless a string with a text
// A double above 1e-7 in magnitude, an integer or bool whose low 32 bits are not all 0.
bool jsonValueIsTrue(const JsonValue* v);
// True when `v` is `ancestor` or lies below it.
bool jsonValueIsWithin(const JsonValue* v, const JsonValue* ancestor);

}  // namespace zorv
