/*
 * Implements a singly linked list of typed items kept on one heap. append copies each value onto
 * that heap with PropertyMap::copyItem and links it after last_, and destroy releases each value
 * by type before freeing its node and the list. Reading goes through a cursor. next moves it on,
 * and from the beforeFirst() marker it moves to the first node, and current hands out a copy on
 * the process heap.
 */
#include "uikit/core/typed_linked_list.h"

#include <new>

#include "foundation/text/memory.h"

namespace zorv {

TypedLinkedList* TypedLinkedList::create(PropertyItemType type, HANDLE heap) {
    // A null heap means the process heap, which every node and item then shares.
    if (heap == nullptr) heap = ::GetProcessHeap();
    void* block = heapAllocZeroed(sizeof(TypedLinkedList), heap);
    if (block == nullptr) return nullptr;
    auto* list = ::new (block) TypedLinkedList();
    list->heap_ = heap;
    list->type_ = type;
    return list;
}

bool TypedLinkedList::destroy(TypedLinkedList* list) {
    if (list == nullptr) return false;
    for (Node* node = list->first_; node != nullptr;) {
        Node* following = node->next;
        PropertyMap::freeItem(list->heap_, list->type_, node->value);
        heapFree(node, list->heap_);
        node = following;
    }
    heapFree(list, list->heap_);
    return true;
}

bool TypedLinkedList::append(PropertyItem value) {
    auto* node = static_cast<Node*>(heapAllocZeroed(sizeof(Node), heap_));
    if (node == nullptr) return false;
    node->value = PropertyMap::copyItem(heap_, type_, value);
    if (last_ != nullptr) {
        last_->next = node;
    } else {
        first_ = node;
    }
    last_ = node;
    return true;
}

TypedLinkedList::Node* TypedLinkedList::next() {
    if (cursor_ == nullptr) return nullptr;
    cursor_ = cursor_ == beforeFirst() ? first_ : cursor_->next;
    return cursor_;
}

OwnedItem TypedLinkedList::current() const {
    if (cursor_ == nullptr || cursor_ == beforeFirst()) return OwnedItem(type_, 0);
    return OwnedItem(type_, PropertyMap::copyItem(nullptr, type_, cursor_->value));
}

}  // namespace zorv
