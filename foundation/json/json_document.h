// JsonDocument: the owner of one JSON tree on the library's heap, with every JsonNode
// operation on its root. A document is moved, never copied, so that its tree is freed
// exactly once; a JsonNode taken from it is a plain handle to the root.
#pragma once

#include "foundation/json/json_node.h"

namespace zorv {

class JsonDocument : public JsonNode {
public:
    // A document without a tree; every operation answers neutrally until a load.
    JsonDocument() = default;
    ~JsonDocument() { freeTree(); }
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;
    JsonDocument(JsonDocument&& other) noexcept : JsonNode(other.release()) {}
    JsonDocument& operator=(JsonDocument&& other) noexcept;

    // Frees the whole tree; the document then has none.
    void freeTree();
    // The same as freeTree.
    void destroy() { freeTree(); }
    // Takes over a detached value (one in no container) as the root, freeing the old
    // tree; a value inside a tree is refused and nothing changes. True when taken.
    bool attach(JsonValue* root);
    // Gives the tree up to the caller without freeing it; the document has none.
    JsonValue* release();

    // Frees the old tree and starts a new empty object as the root; false (the old
    // tree kept) when no memory is left for it.
    bool load();
};

}  // namespace zorv
