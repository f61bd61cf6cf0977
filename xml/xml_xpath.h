// The library's own small XPath: a path is compiled into steps, each an axis, a node
// test and at most one predicate, and run either in first-match mode (every step goes on
// from the first record the previous one found) or in all-match mode (every step turns
// a list of records into everything it finds). Positions count from 0; names compare
// exactly, so a prefix such as "uap:" is part of a name. Characters inside apostrophes
// belong to the text they quote.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_record.h"

namespace zorv::xml {

enum class XPathAxis { kNone, kChild, kDescendant, kDescendantOrSelf, kAncestor, kAncestorOrSelf, kParent, kSelf };

enum XPathOperator : std::int32_t {
    kNoOperator = 0,
    kEqual = 1,
    kGreater = 2,
    kGreaterOrEqual = 3,
    kLess = 4,
    kLessOrEqual = 5,
    kNotEqual = 6,
    kPlus = 7,
    kMinus = 8,
    kTimes = 9,
    kDivide = 10,
};

enum XPathPredicateKind : std::int32_t { kNoPredicate = 0, kPositionPredicate = 1, kAttributePredicate = 2, kNamePredicate = 3 };

// Node types of a step beyond the record kinds: any kind, and elements of one name.
inline constexpr std::int32_t kAnyNode = -1;
inline constexpr std::int32_t kNamedElement = 6;

// What a record must pass to be selected by a step.
enum XPathTest : std::uint32_t {
    kTestName = 1,             // the record's name equals the node test
    kTestNamedValue = 2,       // the value of the element named by the left operand compares
    kTestPosition = 4,         // the position predicate holds
    kTestType = 8,             // the record's kind passes the node test
    kTestAttribute = 16,       // an attribute named by the left operand exists
    kTestAttributeValue = 32,  // and its value compares
    kTestNamed = 64,           // the record or an element below it has the left operand's name
};

struct XPathStep {
    XmlNodeRecord* context = nullptr;  // where the path starts (read from the first step only)
    XPathAxis axis = XPathAxis::kChild;
    std::wstring nodeTest;             // trimmed of spaces; empty when none was written
    std::int32_t nodeType = kNamedElement;
    std::int32_t predicateKind = kNoPredicate;
    std::wstring left;                 // the predicate's left (or only) operand, trimmed
    std::wstring right;                // its right operand, trimmed
    std::int32_t op = kNoOperator;
    bool numeric = false;              // a right operand not in apostrophes compares as numbers
    std::uint32_t tests = 0;
};

using XPathStepList = std::vector<XPathStep>;

// The steps of the path from the record (an absolute path from its top ancestor); empty
// for a null record or an empty path. No path is rejected: unbalanced brackets or
// apostrophes only change how its text is split.
XPathStepList compileXPath(XmlNodeRecord* context, std::wstring_view path);
// The kind a node test selects: kAnyNode, a record kind, or kNamedElement.
std::int32_t nodeTestFromText(std::wstring_view nodeTest);
// The walker of an axis name; kNone for names the library does not walk.
XPathAxis axisFromName(std::wstring_view name);

// The record the path selects in first-match mode; null when a step finds nothing.
XmlNodeRecord* selectSingleNode(XmlNodeRecord* record, std::wstring_view path);
// The same with an 8-bit path.
XmlNodeRecord* selectSingleNodeAnsi(XmlNodeRecord* record, std::string_view path);
// Every record the path selects in all-match mode, in order (a record can appear twice
// when two contexts reach it); the number of them.
std::int32_t selectNodes(XmlNodeRecord* record, std::wstring_view path, std::vector<XmlNodeRecord*>& found);

// 0 when the record passes the step, kTestPosition when only the position is left to
// decide, otherwise some of the tests it fails.
std::uint32_t matchStep(XmlNodeRecord* record, const XPathStep& step);
// True when the step's position value is `count` for this record.
bool evalPositionPredicate(const XmlNodeRecord* record, const XPathStep& step, std::int32_t count);
// True when the step's comparison holds between the two values.
bool compareOperands(const XPathStep& step, std::wstring_view left, std::wstring_view right);

// The first element below the record (depth first, each before its children; only the
// children with `childrenOnly`) that passes the tests whose texts are not empty: name
// ("*" any), some attribute's name ("*" any attribute) and some attribute's value.
XmlNodeRecord* findElement(XmlNodeRecord* record, std::wstring_view name, std::wstring_view attributeName,
                           std::wstring_view attributeValue, bool childrenOnly);
// Every such element in the same order, where "*" is only a name; the number of them.
std::int32_t findElements(XmlNodeRecord* record, std::vector<XmlNodeRecord*>& found, std::wstring_view name,
                          std::wstring_view attributeName, std::wstring_view attributeValue, bool childrenOnly);

// An element's first child's value, any other record's own value; empty when none.
std::wstring_view elementValueOf(const XmlNodeRecord* record);

}  // namespace zorv::xml
