// JsonNode: a non-owning handle to one value of a JSON tree. Every operation addresses
// the value it works on by a path relative to the handle's value (member names joined
// by dots, element indexes in brackets: a.b[2].c; the empty path is the value itself).
// 8-bit texts are code page 936; the operations ending in W take and give UTF-16.
// An empty handle, or a path that leads nowhere, gives the neutral answer.
#pragma once

#include "foundation/json/json_value.h"

namespace zorv {

class JsonNode {
public:
    JsonNode() = default;
    explicit JsonNode(JsonValue* value) : node_(value) {}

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

protected:
    JsonValue* node_ = nullptr;
};

}  // namespace zorv
