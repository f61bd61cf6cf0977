/*
 * Resolves member-and-index paths against a JSON tree. The JsonPath constructor copies the text
 * with escapes removed and cuts that copy into segments whose keys view it. follow feeds the
 * segments to a step function one by one and stops at the first null. walk bypasses the cutting
 * for a plain name. Reading uses jsonMemberOf and jsonChildAt, creating uses jsonMemberOrNew and
 * jsonElementOrNew.
 */
#include "foundation/json/json_path.h"

namespace zorv {

namespace {

// Only these units can be escaped; a backslash before any other unit stays in the name.
bool isEscapable(wchar_t unit) { return unit == L'.' || unit == L'[' || unit == L']' || unit == L'\\'; }

// With no separator or backslash, the whole text is one member name and there are no escapes to
// remove.
bool isPlainName(std::wstring_view path) { return path.find_first_of(L".[]\\") == std::wstring_view::npos; }

template <typename Step>
JsonValue* follow(JsonValue* start, const JsonPath& path, Step step) {
    JsonValue* current = start;
    for (const JsonPathSegment& segment : path.segments()) {
        current = step(current, segment);
        if (current == nullptr) return nullptr;
    }
    return current;
}

// Walks the segments, each step either reading or creating; a plain name (the most
// common path) is one step without cutting anything.
template <typename Step>
JsonValue* walk(JsonValue* start, std::wstring_view path, Step step) {
    // An empty path names the start value itself.
    if (start == nullptr || path.empty()) return start;
    if (isPlainName(path)) return step(start, JsonPathSegment{JsonPathSegment::Member, path, 0});
    // The temporary JsonPath lives until the full expression ends, so segment keys that view its
    // copy stay valid throughout follow.
    return follow(start, JsonPath(path), step);
}

JsonValue* readStep(JsonValue* current, const JsonPathSegment& segment) {
    if (segment.kind == JsonPathSegment::Member) return jsonMemberOf(current, segment.key);
    return jsonChildAt(current, segment.index);
}

JsonValue* createStep(JsonValue* current, const JsonPathSegment& segment) {
    if (segment.kind == JsonPathSegment::Member) return jsonMemberOrNew(current, segment.key);
    // A non-array in the way is replaced by an empty array. A negative index appends: on an array
    // of 3, the index becomes 3, and jsonElementOrNew pads the array to 4 and returns the new
    // null.
    if (current->type != JsonType::Array && !makeJsonArray(current)) return nullptr;
    const std::int32_t index = segment.index < 0 ? jsonCountOf(current) : segment.index;
    return jsonElementOrNew(current, index);
}

}  // namespace

JsonPath::JsonPath(std::wstring_view path) {
    // The text is copied with its escapes removed; positions below are in the copy,
    // and separators stay in it because an index text may hold a dot (a[1.5]).
    unescaped_.reserve(path.size());
    struct Cut {
        JsonPathSegment::Kind kind;
        std::size_t from, to;
    };
    std::vector<Cut> cuts;
    std::size_t nameStart = 0, indexStart = 0;
    bool sawBracket = false;
    // The loop runs one past the end so the last name gets cut.
    for (std::size_t r = 0; r <= path.size(); ++r) {
        // j is where this unit lands in the copy. For "a.b[2]", "." at j=1 cuts "a"; "[" at j=3
        // cuts "b" and sets indexStart to 4; "]" at j=5 cuts index text "2".
        const std::size_t j = unescaped_.size();
        if (r == path.size()) {
            if (j > nameStart) cuts.push_back({JsonPathSegment::Member, nameStart, j});
            break;
        }
        const wchar_t unit = path[r];
        if (unit == L'\\' && r + 1 < path.size() && isEscapable(path[r + 1])) {
            // The escaped unit is pushed without being tested as a separator.
            unescaped_.push_back(path[++r]);  // part of the name, whatever it is
            continue;
        }
        unescaped_.push_back(unit);
        if (unit == L'.' || unit == L'[') {
            if (j > nameStart) cuts.push_back({JsonPathSegment::Member, nameStart, j});
            if (unit == L'[') {
                indexStart = j + 1;
                sawBracket = true;
            }
            nameStart = j + 1;
        } else if (unit == L']') {
            // A "]" that follows no "[" drops the name before it.
            if (sawBracket) cuts.push_back({JsonPathSegment::Index, indexStart, j});
            nameStart = j + 1;
        }
    }
    // Views are made only after the loop, because pushing to unescaped_ may reallocate it and
    // invalidate earlier views.
    const std::wstring_view text(unescaped_);
    segments_.reserve(cuts.size());
    for (const Cut& cut : cuts) {
        const std::wstring_view part = text.substr(cut.from, cut.to - cut.from);
        // An index text such as "1.5" gives 1, and "x" gives 0.
        if (cut.kind == JsonPathSegment::Member) segments_.push_back({JsonPathSegment::Member, part, 0});
        else segments_.push_back({JsonPathSegment::Index, {}, part.empty() ? -1 : jsonTextToInt32(part)});
    }
}

JsonValue* findJsonPath(JsonValue* start, std::wstring_view path) { return walk(start, path, readStep); }

JsonValue* makeJsonPath(JsonValue* start, std::wstring_view path) { return walk(start, path, createStep); }

bool jsonPathExists(JsonValue* start, std::wstring_view path) {
    // Unlike findJsonPath, a path with no segments, such as ".", counts as missing.
    if (start == nullptr || path.empty()) return false;
    if (isPlainName(path)) return jsonMemberOf(start, path) != nullptr;
    const JsonPath parsed(path);
    return !parsed.segments().empty() && follow(start, parsed, readStep) != nullptr;
}

std::int32_t jsonTextToInt32(std::wstring_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    std::uint32_t value = 0;
    // Unsigned arithmetic wraps modulo 2^32 instead of overflowing, so "4294967297" gives 1.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) value = value * 10u + static_cast<std::uint32_t>(text[i] - L'0');
    // Negating in unsigned arithmetic and then converting gives the two's-complement value, so
    // "-5" gives -5.
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

}  // namespace zorv
