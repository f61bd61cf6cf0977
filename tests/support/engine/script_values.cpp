/*
 * Implements the word encoding of script values: the kind sits in the upper 32 bits and a key in
 * the lower 32. Constants carry key 0. Each string gets a fresh key from nextKey_, and its text
 * lives in the strings_ map until releaseSince or clear drops it. The readers split the word and
 * look up the key; a word whose key is absent, or a constant with a nonzero key, counts as
 * unknown.
 */
#include "tests/support/engine/script_values.h"

namespace zorv::engine_standin {
namespace {

// With String being 5 and key 3, the word is 0x0000000500000003.
ScriptWord word(ScriptKind kind, std::uint32_t key) {
    return static_cast<ScriptWord>((static_cast<std::uint64_t>(kind) << 32) | key);
}
ScriptKind kindOf(ScriptWord value) { return static_cast<ScriptKind>(static_cast<std::uint64_t>(value) >> 32); }
std::uint32_t keyOf(ScriptWord value) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)); }

}  // namespace

ScriptWord ScriptValues::constant(ScriptKind kind) { return word(kind, 0); }

ScriptWord ScriptValues::makeString(std::wstring text) {
    // Keys start at 1 and only grow, so a released key is never handed out again.
    const std::uint32_t key = nextKey_++;
    strings_.emplace(key, std::move(text));
    return word(ScriptKind::String, key);
}

ScriptWord ScriptValues::make(const ScriptContent& value) {
    return value.kind == ScriptKind::String ? makeString(value.text) : constant(value.kind);
}

std::optional<ScriptContent> ScriptValues::read(ScriptWord value, std::size_t keptUnits) const {
    const ScriptKind kind = kindOf(value);
    switch (kind) {
    case ScriptKind::Undefined:
    case ScriptKind::Null:
    case ScriptKind::True:
    case ScriptKind::False:
        if (keyOf(value) != 0) return std::nullopt;
        return ScriptContent{kind, {}};
    case ScriptKind::String: {
        const auto found = strings_.find(keyOf(value));
        if (found == strings_.end()) return std::nullopt;
        // substr with npos, or with a count past the end, copies the whole text.
        return ScriptContent{kind, found->second.substr(0, keptUnits)};
    }
    }
    // Reached when the high half holds no known kind, such as 0 or 6.
    return std::nullopt;
}

std::size_t ScriptValues::length(ScriptWord value) const {
    if (kindOf(value) != ScriptKind::String) return 0;
    const auto found = strings_.find(keyOf(value));
    return found != strings_.end() ? found->second.size() : 0;
}

const wchar_t* ScriptValues::stringForm(ScriptWord value) const {
    if (kindOf(value) == ScriptKind::String) {
        const auto found = strings_.find(keyOf(value));
        return found != strings_.end() ? found->second.c_str() : nullptr;
    }
    // A constant carrying a nonzero key was never made by constant(), so it is unknown.
    if (keyOf(value) != 0) return nullptr;
    switch (kindOf(value)) {
    case ScriptKind::Undefined: return L"undefined";
    case ScriptKind::Null: return L"null";
    case ScriptKind::True: return L"true";
    case ScriptKind::False: return L"false";
    default: return nullptr;
    }
}

// Keys grow with each string, so lower_bound finds the first string made at or after the mark.
// With strings 1 to 6 and a mark of 4, strings 4, 5 and 6 are erased.
void ScriptValues::releaseSince(std::uint32_t since) { strings_.erase(strings_.lower_bound(since), strings_.end()); }

void ScriptValues::clear() { strings_.clear(); }

}  // namespace zorv::engine_standin
