// A growable stack of plain entries on a JSON heap. Walks over a tree (copying,
// freeing, writing, merging) keep their open levels in one, so the depth of a tree is
// bounded by memory rather than by the thread's stack.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "foundation/json/json_heap.h"

namespace zorv {

template <typename Entry>
class JsonWorkStack {
    static_assert(std::is_trivially_copyable_v<Entry>, "entries are moved as bytes");

public:
    // An empty stack that can take `capacity` entries before it grows.
    JsonWorkStack(JsonHeap* heap, std::int32_t capacity) : heap_(heap) { reserve(capacity); }
    ~JsonWorkStack() {
        if (heap_ != nullptr) heap_->release(entries_);
    }
    JsonWorkStack(const JsonWorkStack&) = delete;
    JsonWorkStack& operator=(const JsonWorkStack&) = delete;

    // True when the first block could be made.
    bool valid() const { return entries_ != nullptr; }
    bool empty() const { return depth_ == 0; }
    std::int32_t depth() const { return depth_; }
    std::int32_t capacity() const { return capacity_; }

    // Adds an entry, doubling the block when full; false when memory runs out.
    bool push(const Entry& entry) {
        if (depth_ == capacity_ && (capacity_ > std::numeric_limits<std::int32_t>::max() / 2 ||
                                    !reserve(capacity_ > 0 ? 2 * capacity_ : 16)))
            return false;
        entries_[depth_++] = entry;
        return true;
    }
    // The top entry; the stack must not be empty. Valid until the next push.
    Entry& top() { return entries_[depth_ - 1]; }
    // Removes the top entry; the stack must not be empty.
    Entry pop() { return entries_[--depth_]; }

private:
    bool reserve(std::int32_t capacity) {
        if (heap_ == nullptr || capacity <= capacity_ ||
            static_cast<std::size_t>(capacity) > std::numeric_limits<std::size_t>::max() / 4 / sizeof(Entry))
            return false;
        auto* entries = static_cast<Entry*>(heap_->allocate(static_cast<std::size_t>(capacity) * sizeof(Entry)));
        if (entries == nullptr) return false;
        if (depth_ > 0) std::memcpy(static_cast<void*>(entries), entries_, static_cast<std::size_t>(depth_) * sizeof(Entry));
        heap_->release(entries_);
        entries_ = entries;
        capacity_ = capacity;
        return true;
    }

    JsonHeap* heap_;
    Entry* entries_ = nullptr;
    std::int32_t capacity_ = 0;
    std::int32_t depth_ = 0;
};

}  // namespace zorv
