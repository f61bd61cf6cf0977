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
    // The old tree is freed because the document is its only owner (documents are moved,
    // never copied): left alone it could never be freed. A caller who wants to keep it
    // takes it with release() first.
    bool attach(JsonValue* root);
    // Gives the tree up to the caller without freeing it; the document has none.
    JsonValue* release();

    // Frees the old tree and starts a new empty object as the root; false (the old
    // tree kept) when no memory is left for it.
    bool load();
    // As load(), then parses the text into the new root; true when it parsed. After a
    // failed parse the root is a Null (the fresh object when there was nothing to parse).
    // The text is taken as it is: no byte-order mark or other sign is looked for.
    bool load(std::string_view text, std::int32_t options = kJsonDefaultOptions, JsonParseResult* result = nullptr);
    bool loadW(std::wstring_view text, std::int32_t options = kJsonDefaultOptions, JsonParseResult* result = nullptr);
    // Parses the text into the root (made first when there is none), whose content is
    // replaced; handles to the root stay valid, handles below it do not.
    bool parse(std::string_view text, std::int32_t options = kJsonDefaultOptions, JsonParseResult* result = nullptr);
    bool parseW(std::wstring_view text, std::int32_t options = kJsonDefaultOptions, JsonParseResult* result = nullptr);

private:
    bool report(JsonParseResult outcome, JsonParseResult* result) const;
};

}  // namespace zorv
