/*
 * Tests the XPath subset. A path is compiled into steps, and each step runs from every record the
 * previous step selected, or only from the first one in single-node mode. Predicates test
 * positions, attribute values, named child values and node types. The XPathSample fixture parses
 * one sample document in SetUp, and subclasses swap the sample by overriding sampleText(). brief()
 * reduces selected records to short strings, so a whole result is compared as one line. Further
 * tests cover compileXPath's step fields, compareOperands on text and numbers, the findElement
 * helpers, and selection in a very deep tree.
 */
#include "xml/xml_xpath.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/xml/private_heap.h"
#include "tests/xml/tree_outline.h"
#include "xml/xml_parser.h"

namespace zorv::xml {
namespace {

// Only the second of the two Properties elements has a DisplayName. Items sit at two depths, with
// ids shaped like numbers, paths and double colons, and a comment sits between them. The res
// elements hold several CDATA sections, so each path form has something to tell apart.
constexpr std::wstring_view kSample = LR"(<?xml version="1.0"?>
<Package>
  <Properties><Other/></Properties>
  <Properties><DisplayName>Second</DisplayName></Properties>
  <list>
    <item id="1">one</item>
    <!-- note -->
    <item id="2" kind="x">two</item>
    <item id="10.0">three</item>
    <thing><item id="deep">four</item><item id="a::b">five</item></thing>
  </list>
  <res name="a/b-c]"><![CDATA[first]]><![CDATA[second]]></res>
  <res name="plain">text<![CDATA[only]]></res>
</Package>)";

// A selected record in short: an element by its name and first attribute's value,
// anything else by its outline.
std::string brief(const XmlNodeRecord* record) {
    if (record == nullptr) return "none";
    if (record->type != kXmlElement) return record->type == kXmlDocument ? "doc" : testing_support::outline(record);
    // Element outlines start with the name followed by "(" for attributes or "{" for children, so
    // cutting at the first of these leaves the name.
    std::string text = testing_support::outline(record);
    text = text.substr(0, text.find_first_of("({"));
    if (record->firstAttribute != nullptr) {
        // The rest begins with the attribute list, and the first value runs from the first '=' to
        // the next ',' or ')': for "item(id=2,kind=x)" that gives "2" and the brief "item#2".
        std::string value = testing_support::outline(record).substr(text.size());
        text += "#" + value.substr(value.find('=') + 1, value.find_first_of(",)") - value.find('=') - 1);
    }
    return text;
}

// Joins briefs with single spaces, keeping the selection order.
std::string briefList(const std::vector<XmlNodeRecord*>& records) {
    std::string text;
    for (const XmlNodeRecord* record : records) text += (text.empty() ? "" : " ") + brief(record);
    return text;
}

class XPathSample : public testing::Test {
protected:
    // The sample is read through a virtual call, which reaches the subclass override here, unlike
    // in a constructor, because the derived fixture is fully built by then.
    void SetUp() override { ASSERT_EQ(parseXml(document, document, sampleText(), false), kXmlParsed); }
    virtual std::wstring_view sampleText() const { return kSample; }
    void TearDown() override { recordRelease(document); }

    // Runs selectNodes from the given record or else from the document, checks that the returned
    // count matches the vector's size, and returns the briefs.
    std::string all(std::wstring_view path, XmlNodeRecord* from = nullptr) {
        std::vector<XmlNodeRecord*> found;
        const std::int32_t count = selectNodes(from != nullptr ? from : document, path, found);
        EXPECT_EQ(count, static_cast<std::int32_t>(found.size()));
        return briefList(found);
    }
    // The last argument is false, so the search is not limited to direct children.
    XmlNodeRecord* element(std::wstring_view name) { return findElement(document, name, {}, {}, false); }

    testing_support::PrivateHeap heap;
    XmlNodeRecord* document = heap.newDocument();
};

struct SelectCase {
    const char* name;
    std::wstring_view path;
    std::string selected;
};

// A row prints as its name, so test names stay short and the same from run to run.
void PrintTo(const SelectCase& row, std::ostream* out) { *out << row.name; }

class Selections : public XPathSample, public testing::WithParamInterface<SelectCase> {};

// A named-value predicate such as [item='two'] compares only the first item child, ancestor axes
// list the nearest ancestor first, and following, preceding-sibling and the .. step select
// nothing.
TEST_P(Selections, ListWhatThePathSelectsInOrder) { EXPECT_EQ(all(GetParam().path), GetParam().selected); }

INSTANTIATE_TEST_SUITE_P(
    Paths, Selections,
    testing::Values(
        SelectCase{"EveryStepGoesOnFromEveryRecord", L"/Package/Properties/DisplayName", "DisplayName"},
        SelectCase{"DoubleSlashSearchesTheWholeTree", L"//item", "item#1 item#2 item#10.0 item#deep item#a::b"},
        SelectCase{"PositionZeroIsTheFirst", L"/Package/list/item[0]", "item#1"},
        SelectCase{"PositionOneIsTheSecondOnly", L"/Package/list/item[1]", "item#2"},
        SelectCase{"PositionPastTheLast", L"/Package/list/item[3]", ""},
        SelectCase{"PositionsCountPerParentOnTheChildAxis", L"//thing/item[0]", "item#deep"},
        SelectCase{"LastCountsEveryChildOfTheParent", L"/Package/list/item[last()-2]", "item#10.0"},
        SelectCase{"PositionArithmetic", L"/Package/list/item[0+1]", "item#2"},
        SelectCase{"PositionProductAndQuotient", L"/Package/list/*[1*2]", "item#10.0"},
        SelectCase{"PositionDivisionByZero", L"/Package/list/item[3 div 0]", ""},
        SelectCase{"DescendantPositionsRunAcrossContexts", L"/Package/Properties/descendant::node()[1]", "DisplayName"},
        SelectCase{"AttributeEqualsText", L"//item[@id='2']", "item#2"},
        SelectCase{"AttributeTextKeepsSlashDashAndBracket", L"//res[@name='a/b-c]']", "res#a/b-c]"},
        SelectCase{"AttributeTextKeepsDoubleColons", L"//item[@id='a::b']", "item#a::b"},
        SelectCase{"AttributeEqualsNumber", L"//item[@id=10]", "item#10.0"},
        SelectCase{"AttributeTextIsNotANumber", L"//item[@id='10']", ""},
        SelectCase{"AttributeAtLeastNumber", L"//item[@id>=2]", "item#2 item#10.0"},
        SelectCase{"AttributeNotEqualText", L"//thing/item[@id!='deep']", "item#a::b"},
        SelectCase{"AttributeExists", L"//item[@kind]", "item#2"},
        SelectCase{"LoaderResourceForm", L"//res[@name='a/b-c]']/cdata()[0]", "[first]"},
        SelectCase{"CdataPositionPerElement", L"//res/cdata()[0]", "[first] [only]"},
        SelectCase{"EveryCdata", L"//res/cdata()", "[first] [second] [only]"},
        SelectCase{"TextNodes", L"/Package/list/item/text()", "\"one\" \"two\" \"three\""},
        SelectCase{"Comments", L"/Package/list/comment()", "# note #"},
        SelectCase{"Declaration", L"node()[xml]", "?xml(version=1.0)"},
        SelectCase{"NamedDescendantValue", L"/Package/list[item='one']", "list"},
        SelectCase{"NamedDescendantValueOfTheFirstOnly", L"/Package/list[item='two']", ""},
        SelectCase{"AnyElement", L"/Package/*", "Properties Properties list res#a/b-c] res#plain"},
        SelectCase{"AncestorAxis", L"//thing/ancestor::*", "list Package"},
        SelectCase{"AncestorOrSelfAxis", L"//thing/ancestor-or-self::node()", "thing list Package doc"},
        SelectCase{"ParentAxis", L"//thing/parent::list", "list"},
        SelectCase{"SelfAxis", L"//thing/self::thing", "thing"},
        SelectCase{"UnsupportedAxis", L"//item/following::item", ""},
        SelectCase{"PrecedingSibling", L"//item/preceding-sibling::item", ""},
        SelectCase{"DotsAreOrdinaryNames", L"//thing/..", ""},
        SelectCase{"EmptyPath", L"", ""}),
    testing_support::CaseName());

// Empty values and empty right operands, each on either side of a comparison.
class EmptyOperandSelections : public XPathSample, public testing::WithParamInterface<SelectCase> {
protected:
    // The three x elements have an empty attribute, a filled one and none; y has no text and z has
    // text, so either side of a comparison can be empty.
    std::wstring_view sampleText() const override {
        return L"<r><x a=\"\"/><x a=\"v\"/><x/><y/><z>t</z></r>";
    }
};

TEST_P(EmptyOperandSelections, CompareLikeAnyOther) { EXPECT_EQ(all(GetParam().path), GetParam().selected); }

// The x without an attribute matches neither ='' nor !='', so a missing attribute is not read as
// empty text; an element without text does equal ''.
INSTANTIATE_TEST_SUITE_P(
    Paths, EmptyOperandSelections,
    testing::Values(SelectCase{"AttributeEqualsEmptyText", L"//x[@a='']", "x#"},
                    SelectCase{"AttributeNotEqualEmptyText", L"//x[@a!='']", "x#v"},
                    SelectCase{"AttributeAboveEmptyText", L"//x[@a>'']", "x#v"},
                    SelectCase{"ElementWithoutTextEqualsEmptyText", L"/r[y='']", "r"},
                    SelectCase{"ElementTextNotEqualEmptyText", L"/r[z!='']", "r"},
                    SelectCase{"ElementTextIsNotEmptyText", L"/r[z='']", ""}),
    testing_support::CaseName());

// A relative path starts at the given record, while paths beginning with / or // start at the top
// even from list or from its first child.
TEST_F(XPathSample, RelativePathsStartAtTheRecordAndAbsoluteOnesAtTheTop) {
    XmlNodeRecord* list = element(L"list");
    EXPECT_EQ(all(L"thing/item", list), "item#deep item#a::b");
    EXPECT_EQ(all(L"/Package/res[1]", list), "res#plain");
    EXPECT_EQ(all(L"//list", list), "list") << "from the top, not from the record";
    EXPECT_EQ(all(L"//list", element(L"list")->firstChild), "list");
}

// Single-node selection follows only the first record of each step. The first Properties has no
// DisplayName, so the search ends with null even though selectNodes finds one.
TEST_F(XPathSample, FirstMatchModeGoesOnOnlyFromTheFirstRecordOfEachStep) {
    EXPECT_EQ(selectSingleNode(document, L"/Package/Properties/DisplayName"), nullptr);
    EXPECT_EQ(brief(selectSingleNode(document, L"node()[xml]")), "?xml(version=1.0)");
    EXPECT_EQ(brief(selectSingleNode(document, L"//item[@id='2']")), "item#2");
    EXPECT_EQ(brief(selectSingleNode(document, L"//res[@name='plain']/cdata()[0]")), "[only]");
    // The narrow-string form takes the same paths; position 2 among list's items is item#10.0.
    EXPECT_EQ(brief(selectSingleNodeAnsi(document, "/Package/list/item[2]")), "item#10.0");
    EXPECT_EQ(selectSingleNode(document, L"//item/following::item"), nullptr);
    EXPECT_EQ(selectSingleNode(nullptr, L"//item"), nullptr);
}

// The loader form keeps the quoted value, with its quotes, slash, dash and bracket, as the right
// operand of one attribute predicate. The trailing cdata()[0] becomes a second child step with a
// position test.
TEST(XPathCompile, SplitsTheLoaderFormIntoOneAttributeStep) {
    XmlNodeRecord dummy{};
    const XPathStepList steps = compileXPath(&dummy, L"//name[@attr='a/b-c]']/cdata()[0]");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].axis, XPathAxis::kDescendant);
    EXPECT_EQ(steps[0].nodeTest, L"name");
    EXPECT_EQ(steps[0].nodeType, kNamedElement);
    EXPECT_EQ(steps[0].predicateKind, kAttributePredicate);
    EXPECT_EQ(steps[0].left, L"@attr");
    EXPECT_EQ(steps[0].right, L"'a/b-c]'");
    EXPECT_EQ(steps[0].op, kEqual);
    EXPECT_FALSE(steps[0].numeric);
    EXPECT_EQ(steps[0].tests, kTestType | kTestName | kTestAttribute | kTestAttributeValue);
    EXPECT_EQ(steps[1].axis, XPathAxis::kChild);
    EXPECT_EQ(steps[1].nodeType, kXmlCdata);
    EXPECT_EQ(steps[1].predicateKind, kPositionPredicate);
    EXPECT_EQ(steps[1].tests, kTestType | kTestPosition);
}

// Spaces inside a predicate are trimmed, and a numeric right operand marks the step numeric.
// last() is a position predicate without an operator, and an explicit child:: axis leaves just the
// name. An empty path or a null context compiles to no steps.
TEST(XPathCompile, EachStepKeepsItsOwnPredicate) {
    XmlNodeRecord dummy{};
    const XPathStepList steps = compileXPath(&dummy, L"a[ b >= 2 ]/c[last()]/child::d");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].left, L"b");
    EXPECT_EQ(steps[0].right, L"2");
    EXPECT_EQ(steps[0].op, kGreaterOrEqual);
    EXPECT_TRUE(steps[0].numeric);
    EXPECT_EQ(steps[0].predicateKind, kNamePredicate);
    EXPECT_EQ(steps[1].left, L"last()");
    EXPECT_EQ(steps[1].op, kNoOperator);
    EXPECT_EQ(steps[1].predicateKind, kPositionPredicate);
    EXPECT_EQ(steps[2].nodeTest, L"d");
    EXPECT_EQ(steps[2].predicateKind, kNoPredicate);
    EXPECT_TRUE(compileXPath(&dummy, L"").empty());
    EXPECT_TRUE(compileXPath(nullptr, L"a").empty());
}

struct CompareCase {
    const char* name;
    std::int32_t op;
    bool numeric;
    std::wstring_view left;
    std::wstring_view right;
    bool holds;
};

void PrintTo(const CompareCase& row, std::ostream* out) { *out << row.name; }

class Comparisons : public testing::TestWithParam<CompareCase> {};

TEST_P(Comparisons, HoldOnTextOrNumbers) {
    // Only op and numeric are set; the rest of the step keeps its default values.
    XPathStep step;
    step.op = GetParam().op;
    step.numeric = GetParam().numeric;
    EXPECT_EQ(compareOperands(step, GetParam().left, GetParam().right), GetParam().holds);
}

// Text comparison counts case and orders empty text below any other. Numeric comparison uses each
// side's leading number and reads non-numbers as zero. 2 counts as at least 2.00000001, so values
// this close compare as equal. The plus operator does not hold as a comparison.
INSTANTIATE_TEST_SUITE_P(
    Operators, Comparisons,
    testing::Values(CompareCase{"TextEqual", kEqual, false, L"abc", L"abc", true},
                    CompareCase{"TextEqualCountsCase", kEqual, false, L"abc", L"ABC", false},
                    CompareCase{"TextNotEqual", kNotEqual, false, L"a", L"b", true},
                    CompareCase{"TextLess", kLess, false, L"a", L"b", true},
                    CompareCase{"TextAtMostEqual", kLessOrEqual, false, L"b", L"b", true},
                    CompareCase{"TextGreater", kGreater, false, L"b", L"a", true},
                    CompareCase{"TextAtLeastEqual", kGreaterOrEqual, false, L"a", L"a", true},
                    CompareCase{"NumbersEqualAcrossForms", kEqual, true, L"10", L"10.0", true},
                    CompareCase{"NonNumbersAreZero", kEqual, true, L"abc", L"xyz", true},
                    CompareCase{"LeadingNumberOnly", kEqual, true, L"3px", L"3", true},
                    CompareCase{"NumbersNotEqual", kNotEqual, true, L"1", L"1.5", true},
                    CompareCase{"NumbersLess", kLess, true, L"9", L"10", true},
                    CompareCase{"NumbersAtMost", kLessOrEqual, true, L"10", L"10", true},
                    CompareCase{"NumbersGreater", kGreater, true, L"10", L"9", true},
                    CompareCase{"NumbersAtLeastEqual", kGreaterOrEqual, true, L"2", L"2.00000001", true},
                    CompareCase{"ArithmeticIsNoComparison", kPlus, true, L"1", L"1", false},
                    CompareCase{"EmptyTextsEqual", kEqual, false, {}, {}, true},
                    CompareCase{"EmptyTextsAreNotUnequal", kNotEqual, false, {}, L"", false},
                    CompareCase{"EmptyTextBelowAnyOther", kLess, false, {}, L"a", true},
                    CompareCase{"TextAboveEmptyText", kGreater, false, L"a", {}, true}),
    testing_support::CaseName());

// findElement accepts "*" for the name or the attribute and an empty name for any element. Its
// last argument limits the search to direct children, which is why "item" from the document with
// true finds nothing.
TEST_F(XPathSample, FindElementTakesWildcardsAndFindElementsDoesNot) {
    EXPECT_EQ(brief(findElement(document, L"*", {}, {}, false)), "Package");
    EXPECT_EQ(brief(findElement(document, {}, {}, {}, true)), "Package") << "no test: the first element child";
    EXPECT_EQ(brief(findElement(document, L"item", L"kind", {}, false)), "item#2");
    // An attribute test of "*" takes the first element with any attribute in document order, which
    // is item#1.
    EXPECT_EQ(brief(findElement(document, {}, L"*", {}, false)), "item#1");
    EXPECT_EQ(brief(findElement(document, L"item", {}, L"deep", false)), "item#deep");
    EXPECT_EQ(findElement(document, L"item", {}, {}, true), nullptr);

    std::vector<XmlNodeRecord*> found;
    // findElements does not treat "*" as a wildcard, so it finds nothing; with true from list it
    // returns only the three direct items.
    EXPECT_EQ(findElements(document, found, L"item", {}, {}, false), 5);
    EXPECT_EQ(findElements(document, found, L"*", {}, {}, false), 0);
    EXPECT_EQ(findElements(element(L"list"), found, L"item", {}, {}, true), 3);
    EXPECT_EQ(briefList(found), "item#1 item#2 item#10.0");
}

// The text opens 100000 d elements with a leaf inside the last one. Both the descendant search
// with an attribute test and the single-node search must reach the leaf without deep recursion.
TEST(XPathDeepTrees, AreSearchedWithoutRecursion) {
    testing_support::PrivateHeap heap;
    XmlNodeRecord* document = heap.newDocument();
    std::wstring text;
    for (int i = 0; i < 100000; ++i) text += L"<d>";
    text += L"<leaf id='x'/>";
    ASSERT_EQ(parseXml(document, document, text, false), kXmlParsed);
    std::vector<XmlNodeRecord*> found;
    EXPECT_EQ(selectNodes(document, L"//leaf[@id='x']", found), 1);
    EXPECT_NE(selectSingleNode(document, L"//leaf"), nullptr);
    recordRelease(document);
}

}  // namespace
}  // namespace zorv::xml
