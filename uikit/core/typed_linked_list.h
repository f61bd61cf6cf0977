// A small singly linked list of items of one type, read with a cursor. Form windows
// keep one of their hosted ActiveX windows; the kit reads and frees such lists.
#pragma once

#include <windows.h>

#include <cstdint>

#include "uikit/core/property_map.h"

namespace zorv {

class TypedLinkedList {
public:
    struct Node {
        PropertyItem value;
        Node* next;
    };

    // A new empty list on the heap (the process heap when null); null when out of memory.
    static TypedLinkedList* create(PropertyItemType type, HANDLE heap = nullptr);
    // Releases every node's value by the item type, every node and the list; false for null.
    static bool destroy(TypedLinkedList* list);

    // Adds a copy of the value at the end; false when out of memory.
    bool append(PropertyItem value);
    // Puts the cursor before the first node.
    void rewind() { cursor_ = beforeFirst(); }
    // Moves to the first node after a rewind, else to the next one; the new node, null at the end.
    Node* next();
    // A copy of the current node's value that the caller owns; the null item before the
    // first step and at the end.
    OwnedItem current() const;

    PropertyItemType type() const { return type_; }

private:
    TypedLinkedList() = default;
    // The cursor's value before the first step.
    static Node* beforeFirst() { return reinterpret_cast<Node*>(static_cast<std::intptr_t>(-1)); }

    HANDLE heap_ = nullptr;
    PropertyItemType type_ = PropertyItemType::Int32;
    Node* cursor_ = beforeFirst();
    Node* first_ = nullptr;
    Node* last_ = nullptr;
};

}  // namespace zorv
