#include "foundation/json/json_merge_sort.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/json/json_work_stack.h"

namespace zorv {

namespace {

std::wstring_view keyOf(const JsonValue* member) {
    return member->key != nullptr ? std::wstring_view(member->key) : std::wstring_view();
}

// A copy of the value replaces (or joins) the object's member of the key.
bool putCopy(JsonValue* object, std::wstring_view key, const JsonValue* value) {
    JsonValue* copy = cloneJsonValue(value);
    if (copy == nullptr) return false;
    if (putJsonMember(object, key, copy)) return true;
    freeJsonValue(copy);
    return false;
}

bool isObjectMember(const JsonValue* v) {
    return v->key != nullptr && v->parent != nullptr && v->parent->type == JsonType::Object;
}

}  // namespace

bool mergeJsonValue(JsonValue* target, const JsonValue* source, bool addMissing) {
    if (target == nullptr || source == nullptr) return false;
    if (target->type != JsonType::Object || source->type != JsonType::Object)
        return isObjectMember(target) && putCopy(target->parent, std::wstring(keyOf(target)), source);
    // Pairs of objects still being merged, each with the next source member to take;
    // kept on a stack so that deep objects do not deepen the thread's stack.
    struct Level {
        JsonValue* target;
        const JsonValue* source;
        std::int32_t next;
    };
    JsonWorkStack<Level> open(target->heap, 16);
    if (!open.push({target, source, 0})) return false;
    while (!open.empty()) {
        Level& level = open.top();
        const auto members = jsonChildrenOf(level.source);
        if (level.next >= static_cast<std::int32_t>(members.size())) {
            open.pop();
            continue;
        }
        const JsonValue* member = members[static_cast<std::size_t>(level.next++)];
        JsonValue* into = level.target;
        const std::wstring_view key = keyOf(member);
        JsonValue* existing = jsonMemberOf(into, key);
        if (existing == nullptr) {
            if (addMissing && !putCopy(into, key, member)) return false;
        } else if (existing->type == JsonType::Object && member->type == JsonType::Object) {
            if (!open.push({existing, member, 0})) return false;
        } else if (!putCopy(into, key, member)) {
            return false;
        }
    }
    return true;
}

namespace {

struct Sorter {
    JsonValueCompare compare;
    void* context;

    int operator()(const JsonValue* a, const JsonValue* b) const { return compare(a, b, context); }

    // One step of the quicksort on lo..hi (lo < hi): the median of three is moved to lo
    // and taken as the pivot, and the hole it leaves is filled from the right and from
    // the left in turn. Gives the pivot's final place, or -1 when the range is done: the
    // first scan from the right found every entry equal to the pivot, and then each
    // further step would only take the first entry off the rest, moving nothing, at a
    // cost that grows with the square of the range.
    std::ptrdiff_t partition(JsonValue** e, std::ptrdiff_t lo, std::ptrdiff_t hi) const {
        const std::ptrdiff_t mid = lo + (hi - lo) / 2;
        if ((*this)(e[lo], e[hi]) > 0) std::swap(e[lo], e[hi]);
        if ((*this)(e[mid], e[hi]) > 0) std::swap(e[mid], e[hi]);
        if ((*this)(e[mid], e[lo]) > 0) std::swap(e[mid], e[lo]);
        JsonValue* pivot = e[lo];
        std::ptrdiff_t l = lo, m = hi;
        bool allEqual = true;
        for (; l < m; --m) {
            const int order = (*this)(e[m], pivot);
            if (order < 0) break;
            allEqual = allEqual && order == 0;
        }
        if (l == m && allEqual) return -1;
        while (true) {
            if (l < m) e[l++] = e[m];
            while (l < m && (*this)(e[l], pivot) <= 0) ++l;
            if (l < m) e[m--] = e[l];
            if (l >= m) break;
            while (l < m && (*this)(e[m], pivot) >= 0) --m;
        }
        e[l] = pivot;
        return l;
    }
};

}  // namespace

void sortJsonNodes(std::span<JsonValue*> entries, JsonValueCompare compare, void* context) {
    if (entries.size() < 2 || compare == nullptr) return;
    const Sorter sorter{compare, context};
    JsonValue** e = entries.data();
    // Ranges still to sort. Of the two sides of a split the smaller is sorted next while
    // the larger waits here; the smaller is at most half the range it came from, so no
    // more ranges wait at once than the count has bits.
    struct Range {
        std::ptrdiff_t lo, hi;
    };
    Range waiting[std::numeric_limits<std::size_t>::digits];
    std::size_t waitingCount = 0;
    Range range{0, static_cast<std::ptrdiff_t>(entries.size()) - 1};
    while (true) {
        const std::ptrdiff_t l = range.lo < range.hi ? sorter.partition(e, range.lo, range.hi) : -1;
        if (l >= 0) {
            Range left{range.lo, l - 1}, right{l + 1, range.hi};
            if (left.hi - left.lo > right.hi - right.lo) std::swap(left, right);
            if (right.lo < right.hi) waiting[waitingCount++] = right;
            range = left;
            continue;
        }
        if (waitingCount == 0) return;
        range = waiting[--waitingCount];
    }
}

std::span<JsonValue*> jsonSortableEntries(JsonValue* v) {
    const JsonList* list = nullptr;
    if (v != nullptr && v->type == JsonType::Array) list = v->value.elements;
    if (v != nullptr && v->type == JsonType::Object && v->value.members != nullptr) list = v->value.members->order;
    if (list == nullptr || list->count == 0) return {};
    return {list->items, static_cast<std::size_t>(list->count)};
}

}  // namespace zorv
