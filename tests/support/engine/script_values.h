// The stand-in engine's script values: a 64-bit word with a kind in the high half and,
// for strings, a key into a table the stand-in owns in the low half. Values are not
// tied to one execution state, so any state reads any value. Not thread-safe: the
// engine state's lock guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zorv::engine_standin {

using ScriptWord = std::int64_t;

enum class ScriptKind : std::uint32_t { Undefined = 1, Null, True, False, String };

// A value as the stand-in's own callers give and read it: a kind and, for a string, its text.
struct ScriptContent {
    ScriptKind kind = ScriptKind::Undefined;
    std::wstring text;

    bool operator==(const ScriptContent&) const = default;
};

class ScriptValues {
public:
    // The word of a constant kind (not String).
    static ScriptWord constant(ScriptKind kind);

    // A new string value holding a copy of the text.
    ScriptWord makeString(std::wstring text);
    // The word of the value: a constant, or a new string.
    ScriptWord make(const ScriptContent& value);

    // What the word holds, a string's text no longer than `keptUnits` (a caller that
    // shows only the start of a long string copies only that); nothing for a word the
    // table never made or has let go.
    std::optional<ScriptContent> read(ScriptWord word, std::size_t keptUnits = std::wstring::npos) const;
    // A string's whole length in UTF-16 units; 0 for any other word.
    std::size_t length(ScriptWord word) const;
    // The string form ("undefined", "null", "true", "false" or the string itself),
    // owned by the table while the value lives; null for a word it does not know.
    const wchar_t* stringForm(ScriptWord word) const;

    // Marks the strings made so far; releaseSince drops every string made after the
    // mark (the temporaries of one script call). Keys are never reused, so a word
    // let go reads as unknown instead of as another string.
    std::uint32_t mark() const { return nextKey_; }
    void releaseSince(std::uint32_t mark);
    void clear();

private:
    std::map<std::uint32_t, std::wstring> strings_;
    std::uint32_t nextKey_ = 1;
};

}  // namespace zorv::engine_standin
