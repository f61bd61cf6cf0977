#include "foundation/json/json_document.h"

#include <utility>

namespace zorv {

JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept {
    if (this != &other) {
        freeTree();
        node_ = other.release();
    }
    return *this;
}

void JsonDocument::freeTree() { freeJsonValue(std::exchange(node_, nullptr)); }

bool JsonDocument::attach(JsonValue* root) {
    if (root == node_) return true;
    if (root != nullptr && root->parent != nullptr) return false;
    freeTree();
    node_ = root;
    return true;
}

JsonValue* JsonDocument::release() { return std::exchange(node_, nullptr); }

bool JsonDocument::load() {
    JsonValue* root = newJsonRoot();
    if (root == nullptr) return false;
    freeTree();
    node_ = root;
    return true;
}

}  // namespace zorv
