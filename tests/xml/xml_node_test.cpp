/*
 * Exercises XmlNode against parsed documents, checking the tree's shape through the test outline.
 * Covered are navigation over the circular sibling ring, moves and inserts and the cases they
 * refuse, and creating nodes by type. Also covered are the rules for values, names and attributes,
 * find and select, replacing inner XML, writing a subtree, walking with a callback, freeing
 * detached nodes and the answers of an empty handle. Each parsed call reparses the fixture's one
 * document, and tree outlines all of it.
 */
#include "xml/xml_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/xml/tree_outline.h"
#include "xml/xml_document.h"

namespace zorv {
namespace {

using testing_support::outlineChildren;

class XmlNodes : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(document.createEmpty()); }

    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void.
    XmlNode parsed(std::string_view text) {
        EXPECT_TRUE(document.parseText(text));
        return document.documentElement();
    }
    std::string tree() const { return outlineChildren(document.record()); }

    XmlDocument document;
};

// value gives the first text child. innerText joins text and CDATA from all descendants in
// document order, skipping comments. In the second case that gives a, b, c and d.
TEST_F(XmlNodes, ValueAndInnerTextLeaveCommentsOut) {
    XmlNode root = parsed("<r>text<!--note--></r>");
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.value(), "text");
    EXPECT_EQ(root.innerText(), "text");
    EXPECT_EQ(parsed("<r>a<b>b<![CDATA[c]]></b><!--x-->d</r>").innerTextW(), L"abcd");
}

TEST_F(XmlNodes, SiblingLinksWrapAroundTheRing) {
    XmlNode root = parsed("<r><a/><b/><c/></r>");
    // Sibling links are circular: after the last child comes the first, and before the first comes
    // the last.
    EXPECT_EQ(root.lastChild().nextSibling().name(), "a");
    EXPECT_EQ(root.firstChild().previousSibling().name(), "c");
    XmlNode only = parsed("<r><only/></r>").firstChild();
    EXPECT_EQ(only.nextSibling().record(), only.record());
    // The document node has no parent, and root() from any node gives the document record.
    EXPECT_EQ(document.documentNode().parent().record(), nullptr);
    EXPECT_EQ(only.root().record(), document.record());
    EXPECT_EQ(only.documentElement().name(), "r");
    EXPECT_EQ(XmlNode().lastChild().record(), nullptr);
}

TEST_F(XmlNodes, MovesRefuseTheNodesOwnAncestorsAndMoveBetweenParents) {
    XmlNode root = parsed("<r><a><b/></a><c/></r>");
    XmlNode a = root.firstChild();
    XmlNode b = a.firstChild();
    // Moving a node below itself, below one of its descendants, or moving the document node is
    // refused. The tree stays unchanged.
    EXPECT_FALSE(b.appendChild(a)) << "a node cannot go below itself";
    EXPECT_FALSE(a.appendChild(root));
    EXPECT_FALSE(a.appendChild(document.documentNode()));
    EXPECT_EQ(tree(), "r{a{b}c}");
    // appendChild moves b out of a and into c, which is the last child.
    EXPECT_TRUE(root.lastChild().appendChild(b));
    EXPECT_EQ(tree(), "r{ac{b}}");
    // insertBefore(node, reference) moves b out of c and places it ahead of a.
    EXPECT_TRUE(root.insertBefore(b, a));
    EXPECT_EQ(tree(), "r{bac}");
    // Inserting after the last child moves b to the end.
    EXPECT_TRUE(root.insertAfter(b, root.lastChild()));
    EXPECT_EQ(tree(), "r{acb}");
}

TEST_F(XmlNodes, RefusedMovesLeaveTheNodeInPlace) {
    XmlNode root = parsed("<r><a/><b/></r>");
    XmlNode a = root.firstChild();
    // A node that is its own reference is refused and stays where it was.
    EXPECT_FALSE(root.insertBefore(a, a)) << "the node is its own reference";
    EXPECT_EQ(tree(), "r{ab}");
    XmlNode text = root.appendText("t");
    EXPECT_FALSE(text.appendChild(a)) << "a text takes no children";
    EXPECT_EQ(tree(), "r{ab\"t\"}");
}

// A reference from another document is refused by every insert, for moved nodes, new nodes and
// attributes alike. Neither tree changes.
TEST_F(XmlNodes, InsertsAgainstAReferenceOfAnotherTreeAreRefused) {
    XmlDocument other;
    ASSERT_TRUE(other.createEmpty());
    ASSERT_TRUE(other.parseText("<o><x/></o>"));
    XmlNode foreign = other.documentElement().firstChild();
    XmlNode root = parsed("<r><a/><b/></r>");
    XmlNode b = root.lastChild();

    EXPECT_FALSE(root.insertBefore(b, foreign));
    EXPECT_FALSE(root.insertAfter(b, foreign));
    EXPECT_EQ(root.insertNewBefore(xml::kXmlElement, foreign).record(), nullptr);
    EXPECT_EQ(root.insertNewAfter(xml::kXmlComment, foreign).record(), nullptr);
    EXPECT_EQ(tree(), "r{ab}");
    EXPECT_EQ(outlineChildren(other.record()), "o{x}");

    XmlAttribute foreignAttribute = other.documentElement().addAttribute("f", "1");
    EXPECT_EQ(root.insertAttributeBefore("n", "v", foreignAttribute).record(), nullptr);
    root.addAttribute("own", "1");
    // The element's own attribute does not help: the foreign reference is still refused, and only
    // own is added.
    EXPECT_EQ(root.insertAttributeAfter("n", "v", foreignAttribute).record(), nullptr);
    EXPECT_EQ(tree(), "r(own=1){ab}");
}

TEST_F(XmlNodes, NewNodesArePlacedByType) {
    XmlNode root = parsed("<r><a/></r>");
    XmlNode comment = root.insertNewBefore(xml::kXmlComment, root.firstChild());
    EXPECT_EQ(comment.nodeType(), 3);
    EXPECT_EQ(root.firstChild().record(), comment.record());
    // With an empty reference, insertNewAfter places the node last, so the CDATA lands after a and
    // the text after it.
    root.insertNewAfter(xml::kXmlCdata, XmlNode());
    root.appendNewChild(xml::kXmlText);
    // A document cannot be made a child, and a comment takes no children.
    EXPECT_EQ(root.appendNewChild(xml::kXmlDocument).record(), nullptr);
    EXPECT_EQ(root.firstChild().appendNewChild(xml::kXmlElement).record(), nullptr) << "a comment takes no children";
    // Empty nodes outline as ## for a comment, [] for CDATA and "" for text.
    EXPECT_EQ(tree(), "r{##a[]\"\"}");

    // An empty wide value still gives w an empty text child, whereas appendElement without a value
    // gives n none.
    root.appendElementW(L"w", L"");
    root.appendElement("n");
    root.appendElement("t", "x");
    // The target's surrounding spaces are trimmed, and the value is read as the instruction's
    // attributes.
    root.appendPi("  target ", "k='v'");
    root.appendComment("c");
    root.appendCdata("<d>");
    EXPECT_EQ(tree(), "r{##a[]\"\"w{\"\"}nt{\"x\"}?target(k=v)#c#[<d>]}");
}

TEST_F(XmlNodes, SetValueFillsTheFirstTextChild) {
    XmlNode root = parsed("<r><e/></r>");
    // With no text child, setValue inserts one ahead of e. The second call rewrites that same
    // text, and an element without children gets a new one.
    EXPECT_TRUE(root.setValue("before"));
    EXPECT_EQ(tree(), "r{\"before\"e}");
    EXPECT_TRUE(root.setValue("replaced"));
    EXPECT_EQ(tree(), "r{\"replaced\"e}");
    XmlNode empty = root.lastChild();
    EXPECT_TRUE(empty.setValueW(L"new"));
    EXPECT_EQ(tree(), "r{\"replaced\"e{\"new\"}}");
    XmlNode pi = root.appendPi("p", "a='1'");
    // For an instruction, setValue replaces its attributes with those parsed from the new text, so
    // a='1' is gone.
    EXPECT_TRUE(pi.setValue("b=\"2\" c='3'"));
    EXPECT_EQ(outlineChildren(root.record()), "\"replaced\"e{\"new\"}?p(b=2,c=3)");
    EXPECT_TRUE(pi.setValue("a b='1'"));
    EXPECT_EQ(testing_support::outline(pi.record()), "?p(b=1)") << "a one-unit word at the start names nothing";
    XmlNode comment = root.appendComment("old");
    EXPECT_TRUE(comment.setValue(""));
    EXPECT_EQ(comment.valueW(), L"");
}

TEST_F(XmlNodes, NamesBelongToElementsAndProcessingInstructions) {
    XmlNode root = parsed("<r>t</r>");
    // An empty name is refused, and so is any name for a text node, whose name stays empty.
    EXPECT_FALSE(root.setName(""));
    EXPECT_FALSE(root.firstChild().setName("x"));
    EXPECT_TRUE(root.setName("renamed"));
    EXPECT_EQ(root.nameW(), L"renamed");
    EXPECT_EQ(root.firstChild().name(), "");
}

TEST_F(XmlNodes, AttributesByNameIgnoreCaseExceptHasAttribute) {
    XmlNode root = parsed("<r Id=\"7\" x=\"&lt;1&gt;\"/>");
    // attributeValue ignores case, but hasAttribute compares exactly. Positions are zero-based,
    // and one past the end gives an empty name.
    EXPECT_EQ(root.attributeValue("id"), "7");
    EXPECT_FALSE(root.hasAttribute("id"));
    EXPECT_TRUE(root.hasAttributeW(L"Id"));
    EXPECT_EQ(root.attributeValueAtW(1), L"<1>");
    EXPECT_EQ(root.attributeNameAtW(1), L"x");
    EXPECT_EQ(root.attributeNameAt(2), "");
    // setAttribute only changes an existing attribute, found without case, and keeps its spelling
    // Id. An unknown name is refused rather than added, as is an index out of range.
    EXPECT_TRUE(root.setAttribute("ID", "8"));
    EXPECT_FALSE(root.setAttribute("missing", "1"));
    EXPECT_TRUE(root.setAttributeValueAt(1, "y"));
    EXPECT_FALSE(root.setAttributeValueAtW(2, L"z"));
    EXPECT_EQ(tree(), "r(Id=8,x=y)");

    // addAttribute appends even when the name is already taken, ignoring case. Lookups and
    // removals then act on the first match.
    root.addAttribute("id", "second");
    EXPECT_EQ(root.attributeCount(), 3);
    EXPECT_EQ(root.attributeValue("ID"), "8") << "the first of two with the name";
    EXPECT_TRUE(root.removeAttribute("iD"));
    EXPECT_EQ(root.firstAttribute().name(), "x");
    // After Id goes, x is at 0 and the added id at 1. Removing 1 leaves only x, so a second
    // removal at 1 fails.
    EXPECT_TRUE(root.removeAttributeAt(1));
    EXPECT_FALSE(root.removeAttributeAt(1));
    EXPECT_TRUE(root.removeAttributeW(L"X"));
    EXPECT_EQ(root.firstAttribute().record(), nullptr);
    // An empty name is refused, and a text node takes no attributes.
    EXPECT_EQ(root.addAttribute("", "v").record(), nullptr);
    EXPECT_EQ(root.appendText("t").addAttribute("a", "v").record(), nullptr);
}

TEST_F(XmlNodes, AttributeInsertsWithoutReferenceGoFirstOrLast) {
    XmlNode root = parsed("<r b=\"2\"/>");
    // With an empty reference, a before-insert goes first and an after-insert goes last. Trace: b,
    // then a,b, then a,b,z. m goes before z, giving a,b,m,z, and c goes after b, giving a,b,c,m,z.
    root.insertAttributeBefore("a", "1", XmlAttribute());
    root.insertAttributeAfterW(L"z", L"9", XmlAttribute());
    root.insertAttributeBeforeW(L"m", L"5", root.firstAttribute().next().next());
    root.insertAttributeAfter("c", "3", root.firstAttribute().next());
    EXPECT_EQ(tree(), "r(a=1,b=2,c=3,m=5,z=9)");
    // The 1 is removeAttributes' answer with five attributes removed, so it is not a count.
    EXPECT_EQ(root.removeAttributes(), 1);
    EXPECT_EQ(root.attributeCount(), 0);
}

TEST_F(XmlNodes, FindAndSelect) {
    XmlNode root = parsed("<r><a k='1'/><b><a k='2' v='x'/></b><*/></r>");
    // findFirst takes * as any name and returns the first element. findAll matches * only
    // literally.
    EXPECT_EQ(root.findFirst("*").name(), "a");
    // The arguments after the name are an attribute name and a value. An empty attribute name
    // matches the value x on any attribute, and the final true keeps the search to direct
    // children.
    EXPECT_EQ(root.findFirst("a", "", "x").attributeValue("k"), "2");
    EXPECT_EQ(root.findFirstW(L"a", L"v").attributeValue("k"), "2");
    EXPECT_EQ(root.findFirst("a", "", "", true).attributeValue("k"), "1");
    std::vector<XmlNode> found(3);
    // findAll replaces the vector's contents, so three placeholders become the two matches.
    EXPECT_EQ(root.findAll(found, "a"), 2);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(root.findAll(found, "*"), 1) << "only the element named *";
    EXPECT_EQ(root.findAllW(found, L"a", L"", L"", true), 1);

    // Relative steps look at direct children, so a[1] finds nothing below r. // searches the
    // document, where [1] is the second a in document order.
    EXPECT_EQ(root.selectSingleNode("a[0]").attributeValue("k"), "1");
    EXPECT_EQ(root.selectSingleNode("//a[1]").attributeValue("k"), "2");
    EXPECT_EQ(root.selectSingleNode("a[1]").nodeType(), -1);
    EXPECT_EQ(root.selectNodesW(L"//a", found), 2);
    EXPECT_EQ(found[1].attributeValue("k"), "2");
}

TEST_F(XmlNodes, InnerXmlReplacesTheChildren) {
    XmlNode root = parsed("<r><old/></r>");
    // The new children replace the old ones, and the instruction is kept.
    EXPECT_TRUE(root.setInnerXml("<?p?><n a='1'/>text<m/>"));
    EXPECT_EQ(tree(), "r{?pn(a=1)\"text\"m}");
    // With true, the instruction is not kept.
    EXPECT_TRUE(root.setInnerXmlW(L"<?p?><n/>", true));
    EXPECT_EQ(tree(), "r{n}");
    // A failed parse leaves the element without children, because the old ones are already gone. A
    // text node refuses inner XML.
    EXPECT_FALSE(root.setInnerXml("<n></m>"));
    EXPECT_EQ(tree(), "r");
    EXPECT_FALSE(root.appendText("t").setInnerXml("<n/>"));
}

TEST_F(XmlNodes, ToXmlWritesTheSubtree) {
    XmlNode root = parsed("<r><a x='1'><b>\xCE\xC4</b></a></r>");
    // The 8-bit bytes were read as code page 936, and the wide output carries them as one
    // character. No declaration is written for a subtree.
    EXPECT_EQ(root.firstChild().toXmlW(), L"<a x=\"1\"><b>\x6587</b></a>");
    EXPECT_EQ(root.firstChild().toXml(true), "<a x=\"1\">\r\n  <b>\xCE\xC4</b>\r\n</a>") << "8-bit text in code page 936";
}

// data carries a string pointer. Each visited node adds its name, or . when it has none, and
// returning 1 on stop ends the walk of that node's siblings.
std::int32_t collect(XmlNode child, std::intptr_t data) {
    auto* names = reinterpret_cast<std::string*>(data);
    *names += child.name().empty() ? "." : child.name();
    return child.name() == "stop" ? 1 : 0;
}

// The default walk is depth-first, parents before children. stop inside a skips a3 and then the
// walk resumes with b. The stop at r's level ends r's ring, so c is never visited. With true, only
// direct children are walked: a, b and stop.
TEST_F(XmlNodes, ForEachChildWalksDescendantsAndStopsTheCurrentRing) {
    XmlNode root = parsed("<r><a><a1/><stop/><a3/></a><b><b1/></b><stop/><c/></r>");
    std::string names;
    root.forEachChild(&collect, reinterpret_cast<std::intptr_t>(&names));
    EXPECT_EQ(names, "aa1stopbb1stop");
    names.clear();
    root.forEachChild(&collect, reinterpret_cast<std::intptr_t>(&names), true);
    EXPECT_EQ(names, "abstop");
}

TEST_F(XmlNodes, VeryDeepTreesAreWalkedWithoutRecursion) {
    std::string text;
    // The root is the outermost d, so below it lie 99999 nested d elements and the leaf text.
    for (int i = 0; i < 100000; ++i) text += "<d>";
    text += "leaf</d>";
    XmlNode root = parsed(text);
    EXPECT_EQ(root.innerText(), "leaf");
    int visited = 0;
    root.forEachChild(
        [](XmlNode, std::intptr_t data) -> std::int32_t {
            ++*reinterpret_cast<int*>(data);
            return 0;
        },
        reinterpret_cast<std::intptr_t>(&visited));
    // Those 99999 elements plus the text node make 100000 callbacks.
    EXPECT_EQ(visited, 100000);
    // Each d around another costs 7 characters for <d></d>, and the innermost <d>leaf</d> costs
    // 11.
    EXPECT_EQ(root.toXmlW().size(), 99999u * 7 + 11);
    // // counts the root itself as index 0, so [1] is its first child.
    EXPECT_EQ(root.selectSingleNode("//d[1]").record(), root.firstChild().record());
}

TEST_F(XmlNodes, FreeNodesAreFreedOnlyWhileDetached) {
    XmlNode root = parsed("<r><a/></r>");
    XmlNode placed = root.firstChild();
    // A node that is still placed in the tree is not freed, and the handle keeps its record.
    placed.freeIfDetached();
    EXPECT_NE(placed.record(), nullptr);
    EXPECT_TRUE(placed.detach());
    EXPECT_EQ(tree(), "r");
    placed.freeIfDetached();
    // Once detached, the node is freed and the handle cleared.
    EXPECT_EQ(placed.record(), nullptr);
    XmlNode whole = document.documentNode();
    whole.freeIfDetached();
    EXPECT_NE(whole.record(), nullptr) << "a document is never freed through a node";
    // createFree returns a record that belongs to no parent. Wrapping it in a node lets it be
    // named and appended.
    XmlNode made(root.createFree(xml::kXmlElement));
    EXPECT_TRUE(made.setName("made"));
    EXPECT_TRUE(root.appendChild(made));
    EXPECT_EQ(tree(), "r{made}");
}

// A handle without a record answers every call with an empty result, 0, false or -1. It changes
// nothing, and findAll and selectNodes even clear the vector. Walking and freeing do nothing.
TEST(XmlEmptyNode, AnswersNeutrally) {
    XmlNode empty;
    std::vector<XmlNode> found(2);
    EXPECT_EQ(empty.nodeType(), -1);
    EXPECT_EQ(empty.createFree(xml::kXmlElement), nullptr);
    EXPECT_FALSE(empty.setInnerXml("<a/>"));
    EXPECT_EQ(empty.appendNewChild(xml::kXmlElement).record(), nullptr);
    EXPECT_FALSE(empty.appendChild(XmlNode()));
    EXPECT_EQ(empty.appendElement("a", "b").record(), nullptr);
    EXPECT_EQ(empty.appendTextW(L"t").record(), nullptr);
    EXPECT_FALSE(empty.detach());
    EXPECT_EQ(empty.root().record(), nullptr);
    EXPECT_EQ(empty.firstChild().record(), nullptr);
    EXPECT_EQ(empty.nextSibling().record(), nullptr);
    EXPECT_EQ(empty.parent().record(), nullptr);
    EXPECT_EQ(empty.childCount(), 0);
    EXPECT_EQ(empty.nameW(), L"");
    EXPECT_FALSE(empty.setName("n"));
    EXPECT_EQ(empty.value(), "");
    EXPECT_FALSE(empty.setValue("v"));
    EXPECT_EQ(empty.innerTextW(), L"");
    EXPECT_EQ(empty.toXml(), "");
    EXPECT_EQ(empty.firstAttribute().record(), nullptr);
    EXPECT_EQ(empty.addAttribute("a", "1").record(), nullptr);
    EXPECT_EQ(empty.removeAttributes(), 0);
    EXPECT_EQ(empty.attributeCount(), 0);
    EXPECT_EQ(empty.attributeValue("a"), "");
    EXPECT_EQ(empty.attributeNameAtW(0), L"");
    EXPECT_FALSE(empty.hasAttribute("a"));
    EXPECT_FALSE(empty.removeAttributeAt(0));
    EXPECT_EQ(empty.findFirst("a").record(), nullptr);
    EXPECT_EQ(empty.findAll(found, "a"), 0);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(empty.selectSingleNodeW(L"//a").nodeType(), -1);
    EXPECT_EQ(empty.selectNodes("//a", found), 0);
    empty.forEachChild(&collect, 0);
    empty.freeIfDetached();
}

}  // namespace
}  // namespace zorv
