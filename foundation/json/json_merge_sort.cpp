#include "foundation/json/json_merge_sort.h"

#include <algorithm>
#include <bit>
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

    void siftDown(JsonValue** e, std::size_t root, std::size_t count) const {
        for (std::size_t child; (child = 2 * root + 1) < count; root = child) {
            if (child + 1 < count && (*this)(e[child + 1], e[child]) > 0) ++child;
            if ((*this)(e[child], e[root]) <= 0) return;
            std::swap(e[root], e[child]);
        }
    }

    void heapSort(JsonValue** e, std::size_t count) const {
        for (std::size_t k = count / 2; k-- > 0;) siftDown(e, k, count);
        for (std::size_t end = count; end-- > 1;) {
            std::swap(e[0], e[end]);
            siftDown(e, 0, end);
        }
    }

    // The quicksort of the range lo..hi (both included). Its smaller side is sorted by
    // a call and its larger side by the loop, so calls nest at most log2(n) deep.
    void quickSort(JsonValue** e, std::ptrdiff_t lo, std::ptrdiff_t hi, int budget) const {
        while (lo < hi) {
            if (budget-- <= 0) {
                heapSort(e + lo, static_cast<std::size_t>(hi - lo + 1));
                return;
            }
            const std::ptrdiff_t mid = lo + (hi - lo) / 2;
            if ((*this)(e[lo], e[hi]) > 0) std::swap(e[lo], e[hi]);
            if ((*this)(e[mid], e[hi]) > 0) std::swap(e[mid], e[hi]);
            if ((*this)(e[mid], e[lo]) > 0) std::swap(e[mid], e[lo]);
            JsonValue* pivot = e[lo];
            std::ptrdiff_t l = lo, m = hi;
            while (l < m) {
                while (l < m && (*this)(e[m], pivot) >= 0) --m;
                if (l < m) e[l++] = e[m];
                while (l < m && (*this)(e[l], pivot) <= 0) ++l;
                if (l < m) e[m--] = e[l];
            }
            e[l] = pivot;
            if (l - lo < hi - l) {
                quickSort(e, lo, l - 1, budget);
                lo = l + 1;
            } else {
                quickSort(e, l + 1, hi, budget);
                hi = l - 1;
            }
        }
    }
};

}  // namespace

void sortJsonNodes(std::span<JsonValue*> entries, JsonValueCompare compare, void* context) {
    if (entries.size() < 2 || compare == nullptr) return;
    const int budget = 2 * static_cast<int>(std::bit_width(entries.size())) + 8;
    Sorter{compare, context}.quickSort(entries.data(), 0, static_cast<std::ptrdiff_t>(entries.size()) - 1, budget);
}

std::span<JsonValue*> jsonSortableEntries(JsonValue* v) {
    const JsonList* list = nullptr;
    if (v != nullptr && v->type == JsonType::Array) list = v->value.elements;
    if (v != nullptr && v->type == JsonType::Object && v->value.members != nullptr) list = v->value.members->order;
    if (list == nullptr || list->count == 0) return {};
    return {list->items, static_cast<std::size_t>(list->count)};
}

}  // namespace zorv
