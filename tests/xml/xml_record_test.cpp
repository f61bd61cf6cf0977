/*
 * Checks how node and attribute records are made, linked and freed. Children and attributes each
 * form a ring in which the first entry's previous link is the last entry. A detached node is a
 * ring of itself with no parent, and releasing a record frees its whole subtree. The fixture
 * counts the private heap's live blocks before making the document and compares the count after
 * releasing it. Because of that check, any record a test makes but never attaches, detaches or has
 * refused must be released by the test.
 */
#include "xml/xml_record.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/case_name.h"
#include "tests/xml/private_heap.h"
#include "tests/xml/tree_outline.h"

namespace zorv::xml {
namespace {

using testing_support::outline;
using testing_support::outlineChildren;

// Shorthand for the XmlRun every maker here takes.
XmlRun run(std::wstring_view text) { return XmlRun::of(text); }

class XmlRecords : public testing::Test {
protected:
    void SetUp() override {
        // Taken before the document exists, so blocks of the document itself that are not freed
        // also show up as a difference.
        baseline = heap.liveBlocks();
        document = heap.newDocument();
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override {
        recordRelease(document);
        EXPECT_EQ(heap.liveBlocks(), baseline) << "every record and text is freed with its document";
    }

    // Makes an element on the document's heap and appends it to the given parent, or to the
    // document when none is given. A refused append fails the test at this point.
    XmlNodeRecord* element(std::wstring_view name, XmlNodeRecord* parent = nullptr) {
        XmlNodeRecord* made = newElementRecord(document, run(name));
        EXPECT_TRUE(appendChildRecord(parent != nullptr ? parent : document, made));
        return made;
    }

    testing_support::PrivateHeap heap;
    int baseline = 0;
    XmlNodeRecord* document = nullptr;
};

// A lone document links to itself both ways and starts with one reference. addRef and release
// answer the new count, so the count is back to 1 before TearDown's release.
TEST_F(XmlRecords, NewDocumentIsAnEmptyRingOfItself) {
    EXPECT_EQ(document->type, kXmlDocument);
    EXPECT_EQ(document->refCount, 1);
    EXPECT_EQ(document->codePage, 0);
    EXPECT_EQ(document->heap, heap.get());
    EXPECT_EQ(document->next, document);
    EXPECT_EQ(document->previous, document);
    EXPECT_EQ(document->firstChild, nullptr);
    EXPECT_EQ(document->routines->query(document), 1);
    EXPECT_EQ(document->routines->addRef(document), 2);
    EXPECT_EQ(document->routines->release(document), 1);
}

// In the ring, the last child r wraps to the first child p through both r->next and p->previous.
TEST_F(XmlRecords, ChildrenFormARingInAppendOrder) {
    XmlNodeRecord* p = element(L"p");
    XmlNodeRecord* q = element(L"q");
    XmlNodeRecord* r = element(L"r");
    EXPECT_EQ(document->firstChild, p);
    EXPECT_EQ(p->previous, r);
    EXPECT_EQ(r->next, p);
    EXPECT_EQ(p->next, q);
    EXPECT_EQ(q->parent, document);
    EXPECT_EQ(childCountOf(document), 3);
}

// Detaching the only child clears its parent's firstChild, and detaching the first of two moves
// firstChild to the next child. The detached record is no longer reached from the document, so the
// test releases it.
TEST_F(XmlRecords, DetachingMovesTheFirstChildLink) {
    XmlNodeRecord* only = element(L"only");
    XmlNodeRecord* parent = element(L"parent");
    XmlNodeRecord* gone = element(L"gone", only);
    detachNode(gone);
    recordRelease(gone);
    EXPECT_EQ(only->firstChild, nullptr) << "detaching the only child leaves no first child";

    XmlNodeRecord* first = element(L"first", parent);
    XmlNodeRecord* second = element(L"second", parent);
    EXPECT_TRUE(detachNode(first));
    EXPECT_EQ(parent->firstChild, second);
    EXPECT_EQ(second->next, second);
    EXPECT_EQ(first->parent, nullptr);
    EXPECT_EQ(first->next, first);
    recordRelease(first);
}

// None of these four records is attached, so each is released at the end. The attribute is refused
// by the text record and then owned by the PI once appended, so it is freed with the PI.
TEST_F(XmlRecords, OnlyDocumentsAndElementsTakeChildrenAndOnlyElementsAndPisAttributes) {
    const XmlNodeRecord* kinds[] = {
        newTextRecord(document, run(L"t")), newCommentRecord(document, run(L"c")),
        newCdataRecord(document, run(L"d")), newPiRecord(document, run(L"pi")),
    };
    for (const XmlNodeRecord* kind : kinds) {
        XmlNodeRecord* child = newElementRecord(document, run(L"child"));
        EXPECT_FALSE(appendChildRecord(const_cast<XmlNodeRecord*>(kind), child)) << kind->type;
        recordRelease(child);
    }
    XmlAttrRecord* attribute = newAttrRecord(document, run(L"a"), run(L"1"));
    EXPECT_FALSE(appendAttrRecord(const_cast<XmlNodeRecord*>(kinds[0]), attribute));
    EXPECT_TRUE(appendAttrRecord(const_cast<XmlNodeRecord*>(kinds[3]), attribute));
    for (const XmlNodeRecord* kind : kinds) recordRelease(const_cast<XmlNodeRecord*>(kind));
}

// A run with no units, or a default run, gives no name. A length of -1 is refused. A PI target is
// trimmed of surrounding blanks.
TEST_F(XmlRecords, MakersRefuseEmptyNamesAndNegativeLengths) {
    EXPECT_EQ(newAttrRecord(document, run(L""), run(L"v")), nullptr);
    EXPECT_EQ(newAttrRecord(document, XmlRun(), run(L"v")), nullptr);
    EXPECT_EQ(newElementRecord(document, XmlRun(L"x", -1)), nullptr);
    EXPECT_EQ(newTextRecord(document, XmlRun(L"x", -1)), nullptr);
    XmlNodeRecord* pi = newPiRecord(document, run(L"  target  "));
    EXPECT_STREQ(pi->name, L"target");
    recordRelease(pi);
    XmlNodeRecord* withText = newElementRecord(document, run(L"e"), run(L""));
    EXPECT_EQ(outline(withText), "e{\"\"}") << "a text run of length 0 still makes a text child";
    recordRelease(withText);
}

// The live-block count must fall once the detached subtree, including the attribute on child, is
// released, and keep must be left with no children.
TEST_F(XmlRecords, ReleasingAnElementFreesItsSubtreeAndLeavesItsParent) {
    XmlNodeRecord* keep = element(L"keep");
    XmlNodeRecord* gone = element(L"gone", keep);
    XmlNodeRecord* child = element(L"child", gone);
    element(L"grandchild", child);
    appendAttrRecord(child, newAttrRecord(child, run(L"a"), run(L"1")));
    const int withSubtree = heap.liveBlocks();
    detachNode(gone);
    recordRelease(gone);
    EXPECT_LT(heap.liveBlocks(), withSubtree);
    EXPECT_EQ(outline(keep), "keep");
}

TEST_F(XmlRecords, VeryDeepTreesAreFreedWithoutRecursion) {
    XmlNodeRecord* parent = document;
    for (int level = 0; level < 200000; ++level) parent = element(L"d", parent);
    // TearDown releases the document and checks the heap: a recursive free would
    // exhaust the stack long before this depth.
}

// The comment is appended first so the search must skip non-element children of the document. It
// climbs from any depth, and null gives null.
TEST_F(XmlRecords, DocumentElementIsFoundFromAnyRecordOfTheTree) {
    appendChildRecord(document, newCommentRecord(document, run(L"note")));
    XmlNodeRecord* root = element(L"root");
    XmlNodeRecord* deep = element(L"deep", element(L"inner", root));
    EXPECT_EQ(documentElementOf(deep), root);
    EXPECT_EQ(documentElementOf(document), root);
    EXPECT_EQ(documentElementOf(nullptr), nullptr);
}

// A null reference means the end for insertAfterRecord and the front for insertBeforeRecord.
// Tracing from root{b}: a before b, c after b, z at the end and first at the front give
// first,a,b,c,z.
TEST_F(XmlRecords, InsertsPlaceChildrenBeforeAndAfterReferences) {
    XmlNodeRecord* root = element(L"root");
    XmlNodeRecord* b = element(L"b", root);
    EXPECT_TRUE(insertBeforeRecord(root, newElementRecord(document, run(L"a")), b));
    EXPECT_TRUE(insertAfterRecord(root, newElementRecord(document, run(L"c")), b));
    EXPECT_TRUE(insertAfterRecord(root, newElementRecord(document, run(L"z")), nullptr));
    EXPECT_TRUE(insertBeforeRecord(root, newElementRecord(document, run(L"first")), nullptr));
    EXPECT_EQ(outline(root), "root{firstabcz}");
}

// A reference from another document, or the new child used as its own reference, is refused with
// both trees unchanged. The other document is not owned by the fixture, so the test releases it.
TEST_F(XmlRecords, InsertAgainstAReferenceOfAnotherTreeIsRefused) {
    XmlNodeRecord* other = heap.newDocument();
    XmlNodeRecord* foreign = newElementRecord(other, run(L"foreign"));
    appendChildRecord(other, foreign);
    XmlNodeRecord* root = element(L"root");
    element(L"mine", root);

    XmlNodeRecord* child = newElementRecord(document, run(L"new"));
    EXPECT_FALSE(insertBeforeRecord(root, child, foreign));
    EXPECT_FALSE(insertAfterRecord(root, child, foreign));
    EXPECT_FALSE(insertBeforeRecord(root, child, child));
    EXPECT_EQ(outline(root), "root{mine}");
    EXPECT_EQ(outlineChildren(other), "foreign");
    EXPECT_EQ(child->parent, nullptr) << "a refused child stays free";
    recordRelease(child);
    recordRelease(other);
}

// Attribute inserts follow the same null-reference rule as child inserts. attributeAt counts from
// 0, so index 2 of first,a,b,c is b, and index 4 is past the end.
TEST_F(XmlRecords, AttributeRingsTakeInsertsAndRemovals) {
    XmlNodeRecord* root = element(L"root");
    auto attribute = [&](std::wstring_view name) { return newAttrRecord(root, run(name), run(L"v")); };
    XmlAttrRecord* b = attribute(L"b");
    appendAttrRecord(root, b);
    insertAttrBefore(root, attribute(L"a"), b);
    insertAttrAfter(root, attribute(L"c"), nullptr);
    insertAttrBefore(root, attribute(L"first"), nullptr);
    EXPECT_EQ(outline(root), "root(first=v,a=v,b=v,c=v)");
    EXPECT_EQ(attributeCountOf(root), 4);
    EXPECT_EQ(attributeAt(root, 2), b);
    EXPECT_EQ(attributeAt(root, 4), nullptr);

    XmlNodeRecord* other = element(L"other");
    XmlAttrRecord* foreign = newAttrRecord(other, run(L"f"), run(L"v"));
    appendAttrRecord(other, foreign);
    // Refused against another element's attribute, so the test must release it; foreign is owned
    // by other, which is freed with the document.
    XmlAttrRecord* refused = attribute(L"x");
    EXPECT_FALSE(insertAttrBefore(root, refused, foreign));
    recordRelease(refused);

    removeAttribute(root, root->firstAttribute);
    EXPECT_EQ(outline(root), "root(a=v,b=v,c=v)");
    removeAttributes(root);
    EXPECT_EQ(root->firstAttribute, nullptr);
}

struct PiCase {
    const char* name;
    std::wstring_view text;
    std::string attributes;
};

// A row prints as its name, so test names stay short and the same from run to run.
void PrintTo(const PiCase& row, std::ostream* out) { *out << row.name; }

class PiAttributes : public XmlRecords, public testing::WithParamInterface<PiCase> {};

// parsePiAttributes answers 0 for every row, and the attributes land on the PI record in text
// order.
TEST_P(PiAttributes, TurnTheTextIntoAttributes) {
    XmlNodeRecord* pi = newPiRecord(document, run(L"xml"));
    EXPECT_EQ(parsePiAttributes(pi, run(GetParam().text)), 0);
    EXPECT_EQ(outline(pi), "?xml" + GetParam().attributes);
    recordRelease(pi);
}

// Values decode entities once. A bare name followed by a blank keeps only its name, while a bare
// last name makes nothing. An unclosed quote keeps the name without a value. A one-unit word at
// the start is skipped. A token starting with = becomes the name itself.
INSTANTIATE_TEST_SUITE_P(
    Texts, PiAttributes,
    testing::Values(PiCase{"BothQuoteKinds", L"a=\"x\" b='y'", "(a=x,b=y)"},
                    PiCase{"ApostropheInsideDoubleQuotes", L"a=\"it's\"", "(a=it's)"},
                    PiCase{"BlanksAroundEquals", L"version = \"1.0\"\r\n\tencoding='gbk'", "(version=1.0,encoding=gbk)"},
                    PiCase{"EntitiesDecoded", L"a=\"&lt;&amp;lt;\"", "(a=<&lt;)"},
                    PiCase{"LastBareNameMakesNone", L"a=\"1\" last", "(a=1)"},
                    PiCase{"BareNameThenBlank", L"flag next", "(flag)"},
                    PiCase{"UnclosedQuote", L"a=\"open", "(a)"},
                    PiCase{"OneUnitWordAtTheStartNamesNothing", L"a b='1'", "(b=1)"},
                    PiCase{"NoNameBeforeEqualsMakesNoneAndKeepsTheToken", L"=\"x\" c='2'", "(=\"x\" c)"},
                    PiCase{"BlankAtTheStart", L" a='1'", "(a=1)"}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv::xml
