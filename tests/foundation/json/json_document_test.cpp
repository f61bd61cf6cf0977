/*
 * Tests how JsonDocument owns its root. A document starts with no tree, and load() with no text
 * gives an empty object on jsonHeap. The root moves between documents but is never copied. attach
 * accepts only values without a parent, and release hands the root out. newNode makes detached
 * values of each type.
 */
#include "foundation/json/json_document.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

TEST(JsonDocumentOwnership, StartsWithoutATreeAndLoadsAnEmptyObject) {
    JsonDocument doc;
    EXPECT_FALSE(doc.isValid());
    // newNode fails while the document has no tree.
    EXPECT_FALSE(doc.newNode(JsonType::Null).isValid());
    ASSERT_TRUE(doc.load());
    ASSERT_TRUE(doc.isValid());
    EXPECT_EQ(doc.node()->type, JsonType::Object);
    EXPECT_EQ(doc.node()->heap, jsonHeap());
    doc.freeTree();
    // After freeTree the document has no tree, and destroy may still be called.
    EXPECT_FALSE(doc.isValid());
    doc.destroy();
}

TEST(JsonDocumentOwnership, MovingHandsTheTreeOverOnce) {
    JsonDocument first;
    first.load();
    JsonValue* root = first.node();
    JsonDocument second(std::move(first));
    // The moved-from document holds no tree, so only second will free the root.
    EXPECT_FALSE(first.isValid());
    EXPECT_EQ(second.node(), root);
    JsonDocument third;
    third.load();
    third = std::move(second);
    EXPECT_EQ(third.node(), root);
    EXPECT_FALSE(second.isValid());
    static_assert(!std::is_copy_constructible_v<JsonDocument>);
    static_assert(!std::is_copy_assignable_v<JsonDocument>);
    // Converting to JsonNode gives a handle to the same root; the tree stays owned by third.
    JsonNode handle = third;  // a plain handle to the root, owning nothing
    EXPECT_EQ(handle.node(), root);
}

TEST(JsonDocumentOwnership, AttachTakesOnlyDetachedValues) {
    JsonDocument doc;
    doc.load();
    JsonNode detached = doc.newNode(JsonType::Array);
    ASSERT_TRUE(detached.isValid());
    JsonValue* member = newJsonBool(doc.node(), true);
    ASSERT_TRUE(putJsonMember(doc.node(), std::wstring_view(L"m"), member));

    JsonDocument other;
    // The bool has a parent, so attach refuses it and other stays without a tree.
    EXPECT_FALSE(other.attach(member)) << "a member belongs to its tree";
    EXPECT_FALSE(other.isValid());
    EXPECT_TRUE(other.attach(detached.node()));
    EXPECT_EQ(other.node()->type, JsonType::Array);
    // release returns the root without freeing it, so the test frees it.
    EXPECT_EQ(other.release(), detached.node());
    freeJsonValue(detached.node());
}

struct NewNodeCase {
    const char* name;
    JsonType type;
    const wchar_t* numberText;  // null when none
};

class JsonNodeNewNode : public testing::TestWithParam<NewNodeCase> {};

// A new value has no parent. Number types get the text "0" and Bool gets "false"; the other types
// have no number text.
TEST_P(JsonNodeNewNode, MakesADetachedValueOfTheType) {
    JsonDocument doc;
    doc.load();
    JsonNode made = doc.newNode(GetParam().type);
    ASSERT_TRUE(made.isValid());
    EXPECT_EQ(made.node()->type, GetParam().type);
    EXPECT_EQ(made.node()->parent, nullptr);
    if (GetParam().numberText == nullptr) {
        EXPECT_EQ(made.node()->numberText, nullptr);
    } else {
        EXPECT_STREQ(made.node()->numberText, GetParam().numberText);
    }
    // A new string is empty, and its text is null, not an empty buffer.
    EXPECT_EQ(jsonStringValue(made.node()), nullptr) << "an empty string has no text";
    freeJsonValue(made.node());
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonNodeNewNode, testing::Values(
    NewNodeCase{"Null", JsonType::Null, nullptr},
    NewNodeCase{"Double", JsonType::Double, L"0"},
    NewNodeCase{"Integer", JsonType::Integer, L"0"},
    NewNodeCase{"Bool", JsonType::Bool, L"false"},
    NewNodeCase{"String", JsonType::String, nullptr},
    NewNodeCase{"Array", JsonType::Array, nullptr},
    NewNodeCase{"Object", JsonType::Object, nullptr}),
    testing_support::CaseName());

TEST(JsonNodeNewNode, RefusesOtherTypes) {
    JsonDocument doc;
    doc.load();
    EXPECT_FALSE(doc.newNode(JsonType::Missing).isValid());
    // Missing and an integer cast to JsonType are both refused.
    EXPECT_FALSE(doc.newNode(static_cast<JsonType>(7)).isValid());
}

}  // namespace
}  // namespace zorv
