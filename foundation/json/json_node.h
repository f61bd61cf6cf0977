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

    // A handle owns nothing, so destroying one frees nothing.
    void destroy() {}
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

    // Changing. Each creates what its path misses (see makeJsonPath) and leaves it in
    // place even when the operation itself then does nothing; it gives false, or an
    // empty handle, when the path cannot be followed (an empty handle, no memory).
    // Values of another handle are copied before anything is changed, so the other
    // handle may point anywhere, into the same tree included.
    // Unlinks and frees the member of the object at the path; true when there was one.
    bool removeMember(std::string_view path, std::string_view key);
    bool removeMemberW(std::wstring_view path, std::wstring_view key);
    // Unlinks and frees element 0..count-1 of the array at the path; later ones move down.
    bool removeElement(std::string_view path, std::int32_t index);
    bool removeElementW(std::wstring_view path, std::int32_t index);
    // The value becomes a Null in its place, its content freed.
    void clearAt(std::string_view path = {});
    void clearAtW(std::wstring_view path = {});
    // A new value of the type (newNode) under the key, the value at the path made an
    // object when it is not one; a member of that key is replaced in its place.
    JsonNode addMember(std::string_view path, std::string_view key, JsonType type);
    JsonNode addMemberW(std::wstring_view path, std::wstring_view key, JsonType type);
    // As addMember, a new key placed at `position` (0..member count) of the order; an
    // existing key is replaced in its place whatever the position.
    JsonNode insertMember(std::string_view path, std::int32_t position, std::string_view key, JsonType type);
    JsonNode insertMemberW(std::wstring_view path, std::int32_t position, std::wstring_view key, JsonType type);
    // A deep copy of the other handle's value put under the key; false for an empty other.
    bool setMemberFrom(std::string_view path, std::string_view key, const JsonNode& other);
    bool setMemberFromW(std::wstring_view path, std::wstring_view key, const JsonNode& other);
    bool setMemberCopy(std::string_view path, std::string_view key, const JsonNode& other);
    bool setMemberCopyW(std::wstring_view path, std::wstring_view key, const JsonNode& other);
    // A new value of the type appended to the array at the path (made one when not).
    JsonNode appendElement(std::string_view path = {}, JsonType type = JsonType::Null);
    JsonNode appendElementW(std::wstring_view path = {}, JsonType type = JsonType::Null);
    // A deep copy of the other handle's value appended.
    bool appendCopy(std::string_view path, const JsonNode& other);
    bool appendCopyW(std::wstring_view path, const JsonNode& other);
    // A new value of the type inserted at 0..count; empty outside that range.
    JsonNode insertElement(std::string_view path, std::int32_t index, JsonType type);
    JsonNode insertElementW(std::wstring_view path, std::int32_t index, JsonType type);
    // A deep copy stored at the index: replacing the element there, or after nulls
    // that fill the gap (a gap beyond kMaxJsonPadding is refused).
    bool setElementCopy(std::string_view path, std::int32_t index, const JsonNode& other);
    bool setElementCopyW(std::wstring_view path, std::int32_t index, const JsonNode& other);
    // The value at the path, created when missing.
    JsonNode nodeAt(std::string_view path = {});
    JsonNode nodeAtW(std::wstring_view path = {});
    // The value becomes an empty object (11 buckets when not positive) or array
    // (capacity 8 when not positive), its old content freed.
    bool makeObject(std::string_view path = {}, std::int32_t bucketCount = JsonMap::kDefaultBucketCount);
    bool makeObjectW(std::wstring_view path = {}, std::int32_t bucketCount = JsonMap::kDefaultBucketCount);
    bool makeArray(std::string_view path = {}, std::int32_t capacity = JsonList::kDefaultCapacity);
    bool makeArrayW(std::wstring_view path = {}, std::int32_t capacity = JsonList::kDefaultCapacity);
    // The value becomes a string, a Null, a bool, a double (text as "%.13g"), or an
    // integer with its decimal text.
    bool setString(std::string_view path, std::string_view text);
    bool setStringW(std::wstring_view path, std::wstring_view text);
    bool setNull(std::string_view path = {});
    bool setNullW(std::wstring_view path = {});
    bool setBool(std::string_view path, bool flag);
    bool setBoolW(std::wstring_view path, bool flag);
    bool setDouble(std::string_view path, double number);
    bool setDoubleW(std::wstring_view path, double number);
    bool setInt64(std::string_view path, std::int64_t number);
    bool setInt64W(std::wstring_view path, std::int64_t number);
    bool setInt(std::string_view path, std::int32_t number);
    bool setIntW(std::wstring_view path, std::int32_t number);
    // The value's content is replaced by what the parser reads from the text; true when
    // it parsed. On failure the value is left a Null (a UTF-16 text of no units at all
    // leaves it as it was).
    bool parseAt(std::string_view path, std::string_view text, std::int32_t options = kJsonDefaultOptions);
    bool parseAtW(std::wstring_view path, std::wstring_view text, std::int32_t options = kJsonDefaultOptions);
    // The value becomes a deep copy of the other handle's value (key, parent and
    // position stay); false for an empty other.
    bool assignCopy(std::string_view path, const JsonNode& other);
    bool assignCopyW(std::wstring_view path, const JsonNode& other);
    // A detached deep copy of the value on the same heap; it belongs to the caller.
    JsonNode cloneAt(std::string_view path = {});
    JsonNode cloneAtW(std::wstring_view path = {});

    // Sorting (the path is only read). The members of an object by their keys, with
    // the user's locale-aware comparison; false for a value that is not an object.
    bool sortByKey(std::string_view path = {}, bool descending = false, bool caseInsensitive = false);
    bool sortByKeyW(std::wstring_view path = {}, bool descending = false, bool caseInsensitive = false);
    // The members of an object or the elements of an array by the routine, which gets
    // the user value unchanged; other values are left alone.
    using CompareRoutine = int (*)(JsonNode first, JsonNode second, std::intptr_t userValue);
    void sortWith(std::string_view path, CompareRoutine compare, std::intptr_t userValue = 0);
    void sortWithW(std::wstring_view path, CompareRoutine compare, std::intptr_t userValue = 0);

    // Merging (the path is created). The parsed text is merged into the value: objects
    // member by member and level by level, anything else replaced whole; members the
    // value lacks are added only with addMissing. False when the text does not parse
    // (nothing changed) or the merge fails part-way (what was merged stays).
    bool mergeJson(std::string_view path, std::string_view text, std::int32_t options = kJsonDefaultOptions,
                   bool addMissing = false);
    bool mergeJsonW(std::wstring_view path, std::wstring_view text, std::int32_t options = kJsonDefaultOptions,
                    bool addMissing = false);
    // Copies of the other object's members put into the value (made an object first),
    // replacing members of the same keys in place; false when the other is no object.
    bool mergeObject(std::string_view path, const JsonNode& other);
    // Copies of the other array's elements appended (the value made an array first);
    // false when the other is no array. An array appended to itself doubles.
    bool appendArray(std::string_view path, const JsonNode& other);

protected:
    JsonValue* find(std::wstring_view path) const;
    JsonValue* find(std::string_view path) const;
    JsonValue* make(std::wstring_view path) const;
    JsonValue* make(std::string_view path) const;

    JsonValue* node_ = nullptr;
};

}  // namespace zorv
