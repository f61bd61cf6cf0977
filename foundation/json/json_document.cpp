/*
 * Carries out JsonDocument's sole ownership of one tree. Every path that installs a new root first
 * frees the old tree through freeTree, and release hands the root out while leaving null behind,
 * which is how a move passes the tree on. The load overloads always start from a fresh root, while
 * the parse overloads reuse the current one; all of them pass the parser's outcome through report.
 */
#include "foundation/json/json_document.h"

#include <utility>

namespace zorv {

JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept {
    // Without this check a self-move would free the tree and then take back the freed root from
    // release.
    if (this != &other) {
        freeTree();
        node_ = other.release();
    }
    return *this;
}

void JsonDocument::freeTree() { freeJsonValue(std::exchange(node_, nullptr)); }

bool JsonDocument::attach(JsonValue* root) {
    // Attaching the current root again must not free it, so it returns true before freeTree runs.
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

bool JsonDocument::report(JsonParseResult outcome, JsonParseResult* result) const {
    if (result != nullptr) *result = outcome;
    return outcome.ok();
}

bool JsonDocument::load(std::string_view text, std::int32_t options, JsonParseResult* result) {
    if (!load()) return report({JsonParseStatus::OutOfMemory, 0}, result);
    return report(parseJsonText(node_, text, options), result);
}

bool JsonDocument::loadW(std::wstring_view text, std::int32_t options, JsonParseResult* result) {
    if (!load()) return report({JsonParseStatus::OutOfMemory, 0}, result);
    return report(parseJson(node_, text, options), result);
}

bool JsonDocument::parse(std::string_view text, std::int32_t options, JsonParseResult* result) {
    if (node_ == nullptr) node_ = newJsonRoot();
    return report(parseJsonText(node_, text, options), result);
}

bool JsonDocument::parseW(std::wstring_view text, std::int32_t options, JsonParseResult* result) {
    if (node_ == nullptr) node_ = newJsonRoot();
    return report(parseJson(node_, text, options), result);
}

}  // namespace zorv
