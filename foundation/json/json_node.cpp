#include "foundation/json/json_node.h"

namespace zorv {

JsonNode JsonNode::newNode(JsonType type) const {
    switch (type) {
    case JsonType::Null: return JsonNode(newJsonValue(node_));
    case JsonType::Double: return JsonNode(newJsonDouble(node_, 0.0, L"0"));
    case JsonType::Integer: return JsonNode(newJsonInt64(node_, 0, L"0"));
    case JsonType::Bool: return JsonNode(newJsonBool(node_, false));
    case JsonType::String: return JsonNode(newJsonString(node_, {}));
    case JsonType::Array: return JsonNode(newJsonArray(node_));
    case JsonType::Object: return JsonNode(newJsonObject(node_));
    default: return JsonNode();
    }
}

}  // namespace zorv
