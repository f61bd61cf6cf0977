/*
 * Tests how JsonDocument and JsonNode change a tree. Setters build any path they name, inserts and
 * removals keep to positions, and copies can come from another tree or from the same one. A handle
 * with no tree behind it changes nothing. Each fixture test starts from the document that load()
 * with no text gives, and it may load its own text partway through, which replaces the tree.
 * Results are checked against the compact text from toJson. Some tests also call the lower-level
 * JsonValue functions to check who owns a value after a refused insert or a clone.
 */
#include "foundation/json/json_node.h"

#include <gtest/gtest.h>

#include "foundation/json/json_document.h"
#include "foundation/json/json_path.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

// The fixture gives each test a fresh JsonDocument. load() with no text leaves it as the empty
// object {}, which the parser reuse test confirms.
class JsonChanges : public testing::Test {
protected:
    // A failed ASSERT in SetUp stops the test before its body runs, so no test works on an
    // unloaded document.
    void SetUp() override { ASSERT_TRUE(doc.load()); }
    // An ASSERT inside a void helper returns only from the helper, so a failed load here still
    // lets the test body go on.
    void load(const char* text) { ASSERT_TRUE(doc.load(text)); }
    std::string json() const { return doc.toJson(); }
    JsonDocument doc;
};

TEST_F(JsonChanges, SetStringCreatesItsPath) {
    // Neither a nor b exists yet: setString builds the object a and puts the string b inside it.
    EXPECT_TRUE(doc.setString("a.b", "x"));
    EXPECT_EQ(json(), "{\"a\":{\"b\":\"x\"}}");
    EXPECT_EQ(doc.typeAt("a"), JsonType::Object);
    EXPECT_EQ(doc.typeAt("a.b"), JsonType::String);
    EXPECT_EQ(doc.typeAt("a.c"), JsonType::Missing);
    // An empty string is still stored as a String, not as Null or Missing.
    EXPECT_TRUE(doc.setString("e", ""));
    EXPECT_EQ(doc.typeAt("e"), JsonType::String);
    // setStringW takes wide text, and asText hands it back as eight-bit bytes, two bytes for this
    // one wide unit.
    EXPECT_TRUE(doc.setStringW(L"w", L"\u4E2D"));
    EXPECT_EQ(doc.asText("w"), "\xD6\xD0");
}

TEST_F(JsonChanges, ANewNullElementBecomesAnObjectThroughItsHandle) {
    EXPECT_TRUE(doc.makeArray("list"));
    // appendElement creates the missing array element as Null and returns a handle to it. Setting
    // a member through that handle turns the null into an object in place, so the document text
    // shows it too.
    JsonNode element = doc.appendElement("list");
    ASSERT_TRUE(element.isValid());
    EXPECT_EQ(element.typeAt(), JsonType::Null);
    EXPECT_TRUE(element.setString("name", "n"));
    EXPECT_TRUE(element.setBool("on", true));
    EXPECT_EQ(json(), "{\"list\":[{\"name\":\"n\",\"on\":true}]}");
    EXPECT_EQ(doc.asText("list[0].name"), "n");
}

TEST_F(JsonChanges, RemovingFromAMissingPathCreatesItAndRemovesNothing) {
    // The path a.b does not exist, so it is built and ends in null. Nothing named k is there, so
    // the call returns false and still leaves the built path behind.
    EXPECT_FALSE(doc.removeMember("a.b", "k"));
    EXPECT_EQ(json(), "{\"a\":{\"b\":null}}");
    load("{\"jobs\":{\"1\":{\"p\":\"x\"},\"2\":{\"p\":\"y\"}},\"l\":[1,2,3]}");
    EXPECT_TRUE(doc.removeMember("jobs", "1"));
    // Key 1 is already gone, so the wide form of the same removal finds nothing.
    EXPECT_FALSE(doc.removeMemberW(L"jobs", L"1"));
    EXPECT_TRUE(doc.removeElement("l", 0));
    // After index 0 is removed, l is [2,3], so index 2 is past the end and nothing is removed.
    EXPECT_FALSE(doc.removeElementW(L"l", 2));
    EXPECT_EQ(json(), "{\"jobs\":{\"2\":{\"p\":\"y\"}},\"l\":[2,3]}");
}

TEST_F(JsonChanges, NumbersGetTheirTexts) {
    // 1.0 is written as 1 but typeAt still reports Double. The stored type is kept apart from how
    // the number is written.
    doc.setDouble("a", 0.1);
    doc.setDouble("b", 1.0);
    doc.setInt("c", -5);
    // This magnitude is one past the largest integer a double holds exactly, so the exact text
    // comes back only because setInt64 stores an integer.
    doc.setInt64("d", -9007199254740993LL);
    doc.setNull("e");
    doc.setBoolW(L"f", false);
    EXPECT_EQ(json(), "{\"a\":0.1,\"b\":1,\"c\":-5,\"d\":-9007199254740993,\"e\":null,\"f\":false}");
    EXPECT_EQ(doc.typeAt("c"), JsonType::Integer);
    EXPECT_EQ(doc.typeAt("b"), JsonType::Double);
}

TEST_F(JsonChanges, ClearAtTheRootThenIndexedMemberPaths) {
    load("{\"old\":1}");
    // With no path, clearAt sets the root itself to Null. The next setter turns that null root
    // into an object.
    doc.clearAt();
    EXPECT_EQ(doc.typeAt(), JsonType::Null);
    // Without brackets, 3 is a member key, not an index, so the root becomes an object whose first
    // key is "3".
    EXPECT_TRUE(doc.setString("3.key", "Ctrl+1"));
    EXPECT_TRUE(doc.setInt("3.id", 7));
    EXPECT_EQ(json(), "{\"3\":{\"key\":\"Ctrl+1\",\"id\":7}}");
    EXPECT_EQ(doc.childAt("", 0).keyName(), "3");
}

// An existing key is replaced in its old place whatever the position, a negative one
// included; only a new key needs a position inside 0..member count.
TEST_F(JsonChanges, InsertingAnExistingKeyReplacesItInPlaceWhateverThePosition) {
    load("{\"a\":1,\"b\":[2],\"c\":3}");
    // Position -1 is ignored because b already exists. b keeps its second place and becomes an
    // empty string, and the handle returned is the same node that member() finds.
    JsonNode replaced = doc.insertMember("", -1, "b", JsonType::String);
    ASSERT_TRUE(replaced.isValid());
    EXPECT_EQ(replaced.node(), doc.member("", "b").node());
    EXPECT_TRUE(doc.insertMemberW(L"", -7, L"c", JsonType::Bool).isValid());
    EXPECT_TRUE(doc.insertMember("", 99, "a", JsonType::Null).isValid());
    EXPECT_EQ(json(), "{\"a\":null,\"b\":\"\",\"c\":false}");
    // A new key needs a position from 0 to the member count, here 0..3. Both -1 and 4 are refused,
    // and the tree is unchanged.
    EXPECT_FALSE(doc.insertMember("", -1, "d", JsonType::Null).isValid()) << "a new key needs a place";
    EXPECT_FALSE(doc.insertMemberW(L"", 4, L"d", JsonType::Null).isValid());
    EXPECT_EQ(json(), "{\"a\":null,\"b\":\"\",\"c\":false}");
    // The lower-level insertJsonMember follows the same rule: the existing key a is replaced at
    // child 0 by this exact pointer.
    JsonValue* value = newJsonInt64(doc.node(), 4);
    ASSERT_TRUE(insertJsonMember(doc.node(), -1, L"a", value));
    EXPECT_EQ(jsonChildAt(doc.node(), 0), value);
    JsonValue* refused = newJsonInt64(doc.node(), 5);
    // A refused value is not linked into the tree. Its parent stays null, so the test must free it
    // itself.
    EXPECT_FALSE(insertJsonMember(doc.node(), -1, L"e", refused));
    EXPECT_EQ(refused->parent, nullptr) << "a refused value stays the caller's";
    freeJsonValue(refused);
    EXPECT_EQ(json(), "{\"a\":4,\"b\":\"\",\"c\":false}");
}

TEST_F(JsonChanges, InsertingElementsStaysWithinTheCount) {
    load("{\"l\":[1,2]}");
    // A position equal to the count (2) appends. A position of 4 with a count of 3, or of -1, is
    // refused. New values start empty: false for Bool, "" for String.
    EXPECT_TRUE(doc.insertElement("l", 2, JsonType::Bool).isValid());
    EXPECT_FALSE(doc.insertElement("l", 4, JsonType::Bool).isValid());
    EXPECT_FALSE(doc.insertElementW(L"l", -1, JsonType::Bool).isValid());
    EXPECT_TRUE(doc.insertElementW(L"l", 0, JsonType::String).isValid());
    EXPECT_EQ(json(), "{\"l\":[\"\",1,2,false]}");
}

TEST_F(JsonChanges, MembersAreAddedInsertedAndReplacedInPlace) {
    EXPECT_TRUE(doc.addMember("", "a", JsonType::Integer).isValid());
    EXPECT_TRUE(doc.addMember("", "b", JsonType::Array).isValid());
    // New members take default values: first, a Double, is written as 0.
    EXPECT_TRUE(doc.insertMember("", 0, "first", JsonType::Double).isValid());
    // Position 9 is beyond the member count of 3, so the new key is refused.
    EXPECT_FALSE(doc.insertMember("", 9, "late", JsonType::Null).isValid());
    // a already sits at index 1, so position 0 is ignored. a stays second and becomes {}.
    EXPECT_TRUE(doc.insertMemberW(L"", 0, L"a", JsonType::Object).isValid()) << "an existing key keeps its place";
    // A JsonType value outside the kinds the code knows is refused, and nothing is added.
    EXPECT_FALSE(doc.addMember("", "bad", static_cast<JsonType>(9)).isValid());
    EXPECT_EQ(json(), "{\"first\":0,\"a\":{},\"b\":[]}");
    // addMemberW builds the path x.y first, then adds z to it as false.
    EXPECT_TRUE(doc.addMemberW(L"x.y", L"z", JsonType::Bool).isValid());
    EXPECT_EQ(doc.toJson("x"), "{\"y\":{\"z\":false}}");
}

TEST_F(JsonChanges, CopiesFromOtherTreesAndFromTheSameTree) {
    JsonDocument other;
    ASSERT_TRUE(other.load("{\"v\":[1,{\"w\":2}]}"));
    // Copies go in three ways here. setMemberFrom copies one node, setMemberCopyW copies the whole
    // other document so d wraps its root, and appendCopy creates the missing array list.
    EXPECT_TRUE(doc.setMemberFrom("", "c", other.member("", "v")));
    EXPECT_TRUE(doc.setMemberCopyW(L"", L"d", other));
    EXPECT_TRUE(doc.appendCopy("list", other.childAt("v", 1)));
    EXPECT_TRUE(doc.appendCopyW(L"list", other.childAt("v", 0)));
    // An empty source handle makes both copy calls fail without adding a member or an element.
    EXPECT_FALSE(doc.setMemberFrom("", "none", JsonNode()));
    EXPECT_FALSE(doc.appendCopy("list", JsonNode()));
    EXPECT_EQ(json(), "{\"c\":[1,{\"w\":2}],\"d\":{\"v\":[1,{\"w\":2}]},\"list\":[{\"w\":2},1]}");
    EXPECT_EQ(other.toJson(), "{\"v\":[1,{\"w\":2}]}") << "the other tree is never changed";

    // The source here is the whole tree, and the target c lies inside it. The copy is taken before
    // c is turned into an object, so self holds the tree as it was, with c still an array.
    EXPECT_TRUE(doc.setMemberFrom("c", "self", doc)) << "a copy of the whole tree into a part of it";
    EXPECT_EQ(doc.toJson("c.self.list"), "[{\"w\":2},1]");
    EXPECT_EQ(doc.typeAt("c.self.c"), JsonType::Array) << "the copy was taken before c became an object";
}

TEST_F(JsonChanges, ElementCopiesReplaceOrPad) {
    load("{\"l\":[1,2,3],\"s\":\"x\"}");
    // Index 1 is replaced in place. Index 4 is past the count of 3, so index 3 is padded with null
    // first. Both -1 and 0x7FFFFFFF are refused, and the count stays 5.
    EXPECT_TRUE(doc.setElementCopy("l", 1, doc.member("", "s")));
    EXPECT_EQ(doc.toJson("l"), "[1,\"x\",3]");
    EXPECT_TRUE(doc.setElementCopyW(L"l", 4, doc.member("", "s")));
    EXPECT_EQ(doc.toJson("l"), "[1,\"x\",3,null,\"x\"]");
    EXPECT_FALSE(doc.setElementCopy("l", -1, doc.member("", "s")));
    EXPECT_FALSE(doc.setElementCopy("l", 0x7FFFFFFF, doc.member("", "s")));
    EXPECT_EQ(doc.countAt("l"), 5);
}

TEST_F(JsonChanges, AssignmentFromInsideTheTarget) {
    load("{\"a\":{\"b\":{\"c\":1}}}");
    // The source a.b lies inside the target a. Its value is read before a is overwritten, so a
    // becomes {"c":1}.
    EXPECT_TRUE(doc.assignCopy("a", doc.nodeAt("a.b")));
    EXPECT_EQ(json(), "{\"a\":{\"c\":1}}");
    load("{\"a\":{\"x\":5}}");
    // Following a[0] turns a into an array and frees x, which the other handle shows.
    EXPECT_TRUE(doc.assignCopyW(L"a[0]", doc.nodeAt("a.x")));
    EXPECT_EQ(json(), "{\"a\":[5]}");
    // An empty source handle is refused.
    EXPECT_FALSE(doc.assignCopy("a", JsonNode()));
}

TEST_F(JsonChanges, ClonesBelongToTheCaller) {
    load("{\"a\":{\"b\":[1]}}");
    // cloneAt returns a detached copy with no parent. The caller owns it, so it is either attached
    // to another document or freed by hand.
    JsonNode copy = doc.cloneAt("a");
    ASSERT_TRUE(copy.isValid());
    EXPECT_FALSE(copy.parentAt().isValid());
    EXPECT_EQ(copy.toJson(), "{\"b\":[1]}");
    EXPECT_NE(copy.node(), doc.nodeAt("a").node());
    // On a missing path, cloneAtW first builds the path as null, then clones that null.
    JsonNode made = doc.cloneAtW(L"new");
    EXPECT_EQ(made.typeAt(), JsonType::Null);
    EXPECT_EQ(doc.typeAt("new"), JsonType::Null) << "its path was created";
    JsonDocument owner;
    // The owner document takes over the clone, so the test frees only made.
    EXPECT_TRUE(owner.attach(copy.node()));
    freeJsonValue(made.node());
}

TEST_F(JsonChanges, MakingContainersFreesWhatWasThere) {
    load("{\"a\":{\"k\":1},\"b\":[1]}");
    // Whatever the second argument is, the existing contents {"k":1} and [1] are freed and
    // replaced with empty containers.
    EXPECT_TRUE(doc.makeObject("a", 0));
    EXPECT_TRUE(doc.makeArrayW(L"b", -1));
    EXPECT_TRUE(doc.makeObjectW(L"c.d"));
    EXPECT_EQ(json(), "{\"a\":{},\"b\":[],\"c\":{\"d\":{}}}");
    // nodeAt with an index builds e as an array and pads it with null up to index 1.
    EXPECT_EQ(doc.nodeAt("e[1]").typeAt(), JsonType::Null);
    EXPECT_EQ(doc.toJson("e"), "[null,null]");
}

TEST(JsonChangesOnNothing, AnEmptyHandleChangesNothing) {
    // A default JsonNode has no tree. Every change returns false or an invalid handle, and clearAt
    // just returns.
    JsonNode none;
    EXPECT_FALSE(none.setString("a", "b"));
    EXPECT_FALSE(none.appendElement("a").isValid());
    EXPECT_FALSE(none.makeArray());
    EXPECT_FALSE(none.nodeAt("x").isValid());
    EXPECT_FALSE(none.mergeJson("", "{}"));
    none.clearAt();
    JsonDocument unloaded;
    // A document that was never loaded is invalid, so setters fail on it as well.
    EXPECT_FALSE(unloaded.setInt("a", 1));
    EXPECT_FALSE(unloaded.isValid());
}

}  // namespace
}  // namespace zorv
