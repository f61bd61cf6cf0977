// Merging one JSON value into another and sorting the members of an object or the
// elements of an array.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/json/json_value.h"

namespace zorv {

// Merges `source` into `target`. When both are objects, each source member (in order)
// is merged into the target's member of that key, or, when the target has none and
// addMissing is set, a copy is added at the end. Otherwise a copy of the source takes
// the target's place when the target is a member of an object; a root or an element
// is left alone and the answer is false. The source is only read.
bool mergeJsonValue(JsonValue* target, const JsonValue* source, bool addMissing);

// Gives <0, 0 or >0 as the first value sorts before, with or after the second.
using JsonValueCompare = int (*)(const JsonValue* first, const JsonValue* second, void* context);

// Sorts the entries with a quicksort (median of three, not stable); ties end where that
// quicksort puts them. It keeps its ranges in a small array of its own instead of
// recursing, so no input deepens the thread's stack. Many equal entries among others
// take time that grows with the square of their number; a run of entries that are all
// equal is recognised in one pass. The compare routine must order consistently (entries
// it finds equal are interchangeable), as every comparison of values or texts does.
void sortJsonNodes(std::span<JsonValue*> entries, JsonValueCompare compare, void* context);

// The insertion order of an object's members, or an array's elements, for sorting.
std::span<JsonValue*> jsonSortableEntries(JsonValue* v);

}  // namespace zorv
