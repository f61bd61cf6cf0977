/*
 * Compiles a path text into a list of steps in one left-to-right scan, then runs those steps over
 * a tree of node records. selectSingleNode keeps only the first record each step finds, while
 * selectNodes keeps every record. For each step, an AxisWalk hands out candidate records along the
 * step's axis, and matchStep clears bits of the step's test mask as the candidate passes them.
 * walkStep then settles a position predicate with a running count over the candidates that passed
 * everything else. Sibling and attribute lists are walked as rings that end when they come back to
 * their first member, and findElement and findElements search below a record by name and
 * attribute, also serving the name predicates of steps.
 */
#include "xml/xml_xpath.h"

#include <windows.h>
#include <shlwapi.h>

#include <cmath>
#include <cwchar>

#include "xml/xml_text.h"

namespace zorv::xml {
namespace {

// Marks a predicate or operand start that is not open; npos can never be a real index into the
// path.
constexpr std::size_t kUnset = std::wstring_view::npos;
// Numbers whose difference is within this compare as equal, so "1.00000001" equals "1" (difference
// 1e-8).
constexpr double kTolerance = 1e-7;

// Only ASCII digits count, so "-1", "1.5" and the empty text are all rejected and do not make a
// position predicate by this test.
bool isDigits(std::wstring_view text) {
    if (text.empty()) return false;
    for (const wchar_t unit : text) {
        if (unit < L'0' || unit > L'9') return false;
    }
    return true;
}

// Ordinal comparison with case ignored, so "LAST()" also matches; the whole operand must be the
// call, which holds because operands are trimmed before they get here.
bool isLast(std::wstring_view operand) {
    return ::CompareStringOrdinal(operand.data(), static_cast<int>(operand.size()), L"last()", 6, TRUE) == CSTR_EQUAL;
}

// Strips every leading and trailing apostrophe, e.g. "'abc'" gives "abc" and "''x'" gives "x"; a
// text made only of apostrophes gives the empty view.
std::wstring_view withoutApostrophes(std::wstring_view text) {
    const std::size_t first = text.find_first_not_of(L'\'');
    if (first == std::wstring_view::npos) return {};
    return text.substr(first, text.find_last_not_of(L'\'') - first + 1);
}

// The leading decimal number of the text, as atof reads it; 0 when there is none.
double leadingNumber(std::wstring_view text) {
    // wcstod needs a terminated text and a view's data need not end at its size, so the units are
    // copied first; " 12abc" reads as 12.
    const std::wstring terminated(text);
    return std::wcstod(terminated.c_str(), nullptr);
}

// One pass over the path text, a step finished at every "/" outside apostrophes.
class PathCompiler {
public:
    // The context rides in the working step and finishStep hands it on to each following step, so
    // every step carries the start record.
    PathCompiler(XmlNodeRecord* context, std::wstring_view path) : path_(path) { step_.context = context; }

    // readUnit may move `at` past extra units ("::", "//", two-unit operators); the final
    // finishStep always pushes a step, so a non-empty path yields at least one.
    XPathStepList run() {
        for (std::size_t at = 0; at < path_.size(); ++at) readUnit(at);
        finishStep(path_.size());
        return std::move(steps_);
    }

private:
    // Returns a null unit past the end so one-unit lookahead at the last position needs no bounds
    // check.
    wchar_t unitAt(std::size_t at) const { return at < path_.size() ? path_[at] : L'\0'; }
    std::wstring_view slice(std::size_t from, std::size_t to) const { return path_.substr(from, to - from); }

    // Apostrophes only toggle the quoting state and stay in the text, so a quoted right operand
    // keeps them and finishStep can tell it is not numeric.
    void readUnit(std::size_t& at) {
        const wchar_t unit = path_[at];
        if (unit == L'\'') {
            inApostrophes_ = !inApostrophes_;
            return;
        }
        if (inApostrophes_) return;
        switch (unit) {
            case L'/':
                return readSlash(at);
            case L':':
                // An axis is read only before the node test is fixed and outside a predicate; its
                // name is the untrimmed text since the step began, so "child ::" names no known
                // axis and yields kNone.
                if (unitAt(at + 1) == L':' && step_.nodeTest.empty() && predicateStart_ == kUnset) {
                    step_.axis = axisFromName(slice(stepStart_, at));
                    testStart_ = at + 2;
                    // Skips the second colon; the loop's own increment then lands on the first
                    // unit of the node test.
                    ++at;
                }
                return;
            case L'[':
                // Only the first "[" of a step opens a predicate, and it fixes the node test; any
                // later "[" in the step is ignored.
                if (step_.nodeTest.empty() && predicateStart_ == kUnset) {
                    step_.nodeTest = trimSpaces(slice(testStart_, at));
                    predicateStart_ = operandStart_ = at + 1;
                }
                return;
            case L']':
                return closeOperand(at);
            default:
                // Operators are looked for only while an operand is open inside a predicate, so
                // "*" or "-" in a node test are left alone.
                if (operandStart_ != kUnset && !step_.nodeTest.empty()) readOperator(at);
                return;
        }
    }

    // A "/" at position 0 makes the path absolute by moving the context to the top ancestor
    // without finishing a step; any other "/" ends the current step.
    void readSlash(std::size_t& at) {
        if (at == 0) {
            step_.context = topAncestor(step_.context);
        } else {
            finishStep(at);
        }
        stepStart_ = testStart_ = at + 1;
        // "//" makes the next step walk descendants, e.g. "/a//b" gives a child step "a" from the
        // top ancestor and a descendant step "b".
        if (unitAt(at + 1) == L'/') {
            ++at;
            stepStart_ = testStart_ = at + 1;
            step_.axis = XPathAxis::kDescendant;
        }
    }

    // Without an operator the first operand becomes the left one; with an operator the left was
    // taken by readOperator, so this fills the right one, e.g. "[@id='x']" gives left "@id" and
    // right "'x'".
    void closeOperand(std::size_t at) {
        if (operandStart_ == kUnset) return;
        const std::wstring_view operand = trimSpaces(slice(operandStart_, at));
        if (!operand.empty()) {
            if (step_.op == kNoOperator && step_.left.empty()) {
                step_.left = operand;
            } else if (step_.right.empty()) {
                step_.right = operand;
            }
        }
        // Closing the operand stops operator scanning for the rest of the step's text.
        operandStart_ = kUnset;
    }

    // "<=", ">=" and "!=" are two units wide and a lone "!" is no operator; "div" is recognised at
    // the space before it and needs a space after, so width 5 covers " div ".
    void readOperator(std::size_t& at) {
        const wchar_t next = unitAt(at + 1);
        std::int32_t op = kNoOperator;
        std::size_t width = 1;
        switch (path_[at]) {
            case L'=': op = kEqual; break;
            case L'<': op = next == L'=' ? kLessOrEqual : kLess; break;
            case L'>': op = next == L'=' ? kGreaterOrEqual : kGreater; break;
            case L'!': op = next == L'=' ? kNotEqual : kNoOperator; break;
            case L'+': op = kPlus; break;
            case L'-': op = kMinus; break;
            case L'*': op = kTimes; break;
            case L' ':
                if (path_.substr(at + 1, 4) == L"div ") {
                    op = kDivide;
                    width = 5;
                }
                break;
            default: break;
        }
        if (op == kNoOperator) return;
        if (op == kLessOrEqual || op == kGreaterOrEqual || op == kNotEqual) width = 2;
        step_.op = op;
        // A later operator in the same predicate replaces the operator and restarts the right
        // operand but keeps the left one already taken.
        if (step_.left.empty()) step_.left = trimSpaces(slice(predicateStart_, at));
        operandStart_ = at + width;
        // Leaves `at` on the operator's last unit so the loop's increment steps past it.
        at += width - 1;
    }

    void finishStep(std::size_t end) {
        // With no predicate the node test runs to the step's end; a trailing "/" leaves an empty
        // node test, which nodeTestFromText treats as a named element.
        if (step_.nodeTest.empty()) step_.nodeTest = trimSpaces(slice(testStart_, end));
        step_.nodeType = nodeTestFromText(step_.nodeTest);
        step_.predicateKind = predicateKindOf(step_);
        // A right operand is numeric unless it begins with an apostrophe, so "[price>10]" compares
        // numbers and "[name='10']" compares text.
        step_.numeric = !step_.right.empty() && step_.right.front() != L'\'';
        step_.tests = testsOf(step_);
        steps_.push_back(step_);
        // A fresh step goes back to the child axis with no predicate; only the context carries
        // over, and readSlash sets the next step's starts.
        XPathStep fresh;
        fresh.context = step_.context;
        step_ = std::move(fresh);
        predicateStart_ = operandStart_ = kUnset;
    }

    // The checks run in order: digits first, then "@", then last() on either side (as in
    // "last()-1"); anything else, such as "title" or "position()", is a name predicate.
    static std::int32_t predicateKindOf(const XPathStep& step) {
        if (step.left.empty()) return kNoPredicate;
        if (isDigits(step.left)) return kPositionPredicate;
        if (step.left.front() == L'@') return kAttributePredicate;
        if (isLast(step.left) || isLast(step.right)) return kPositionPredicate;
        return kNamePredicate;
    }

    // Every step tests the kind; the value tests are added only with a right operand. For example,
    // "item[@id='x']" gives 8|1|16|32 = 57.
    static std::uint32_t testsOf(const XPathStep& step) {
        std::uint32_t tests = kTestType;
        if (step.nodeType == kNamedElement) tests |= kTestName;
        const bool hasRight = !step.right.empty();
        switch (step.predicateKind) {
            case kPositionPredicate: tests |= kTestPosition; break;
            case kAttributePredicate: tests |= kTestAttribute | (hasRight ? kTestAttributeValue : 0u); break;
            case kNamePredicate: tests |= kTestNamed | (hasRight ? kTestNamedValue : 0u); break;
            default: break;
        }
        return tests;
    }

    // A view only: the caller's path must outlive run(), while the steps copy their texts into
    // strings.
    std::wstring_view path_;
    XPathStepList steps_;
    XPathStep step_;
    // Where the current step's axis name would begin.
    std::size_t stepStart_ = 0;
    // Where the node test begins; it moves past "::" once an axis is read.
    std::size_t testStart_ = 0;
    // Just after the step's "[", or kUnset when the step has no predicate yet.
    std::size_t predicateStart_ = kUnset;
    // Where the operand being read begins, kUnset between operands.
    std::size_t operandStart_ = kUnset;
    bool inApostrophes_ = false;
};

// The records along an axis from a context, in walking order, without recursion.
class AxisWalk {
public:
    // A null context makes every call to next return null.
    AxisWalk(XPathAxis axis, XmlNodeRecord* context) : axis_(axis), context_(context) {}

    // Returns null once the axis is exhausted and keeps returning null after that.
    XmlNodeRecord* next() {
        const bool first = !started_;
        started_ = true;
        if (context_ == nullptr) return nullptr;
        switch (axis_) {
            case XPathAxis::kChild:
                if (first) return current_ = context_->firstChild;
                if (current_ == nullptr) return nullptr;
                // Siblings form a ring, so the walk ends on returning to the first child.
                current_ = current_->next != context_->firstChild ? current_->next : nullptr;
                return current_;
            case XPathAxis::kDescendantOrSelf:
                if (first) return current_ = context_;
                [[fallthrough]];
            case XPathAxis::kDescendant:
                // On the first call the context itself is passed as the previous record, which
                // leaves it out of the descendant axis.
                current_ = nextInSubtree(context_, first ? context_ : current_);
                return current_;
            case XPathAxis::kAncestorOrSelf:
                if (first) return current_ = context_;
                [[fallthrough]];
            case XPathAxis::kAncestor: {
                const XmlNodeRecord* from = first ? context_ : current_;
                // Climbs one parent per call until a record without a parent, where the walk ends.
                current_ = from != nullptr ? from->parent : nullptr;
                return current_;
            }
            case XPathAxis::kParent:
                return first ? context_->parent : nullptr;
            case XPathAxis::kSelf:
                return first ? context_ : nullptr;
            case XPathAxis::kNone:
                return nullptr;
        }
        // Reached only for a value outside the listed axes.
        return nullptr;
    }

private:
    XPathAxis axis_;
    XmlNodeRecord* context_;
    // The record last handed out, which the next call continues from.
    XmlNodeRecord* current_ = nullptr;
    bool started_ = false;
};

// The records of one step from one context: every one that passes, the position
// counted over those that pass everything else (selected or not).
template <typename Take>
void walkStep(XmlNodeRecord* context, const XPathStep& step, std::int32_t& count, Take take) {
    // matchStep never clears kTestPosition, so for a position step no candidate returns 0 and each
    // one passing everything else goes through the counting branch. Its 0-based index among those
    // is compared before count moves on; with children a, item, item, "item[1]" selects the second
    // item.
    AxisWalk walk(step.axis, context);
    while (XmlNodeRecord* candidate = walk.next()) {
        const std::uint32_t failed = matchStep(candidate, step);
        if (failed == 0) {
            if (!take(candidate)) return;
        } else if (failed == kTestPosition) {
            const bool selected = evalPositionPredicate(candidate, step, count);
            ++count;
            if (selected && !take(candidate)) return;
        }
    }
}

// Stops at the first record taken, so the count only reflects candidates up to that record.
XmlNodeRecord* firstMatch(XmlNodeRecord* context, const XPathStep& step, std::int32_t& count) {
    XmlNodeRecord* found = nullptr;
    walkStep(context, step, count, [&found](XmlNodeRecord* record) {
        found = record;
        return false;
    });
    return found;
}

// The child and ancestor axes count positions afresh for every context; the others
// count on across all contexts of the step.
bool countsPerContext(XPathAxis axis) {
    return axis == XPathAxis::kChild || axis == XPathAxis::kAncestor || axis == XPathAxis::kAncestorOrSelf;
}

// Replaces the list with everything found from all contexts, in context order; an empty list stays
// empty.
void allMatches(std::vector<XmlNodeRecord*>& records, const XPathStep& step, std::int32_t& count) {
    std::vector<XmlNodeRecord*> found;
    for (XmlNodeRecord* context : records) {
        if (countsPerContext(step.axis)) count = 0;
        walkStep(context, step, count, [&found](XmlNodeRecord* record) {
            found.push_back(record);
            return true;
        });
    }
    records.swap(found);
}

// The right operand's text for a comparison, or the value it names.
std::wstring_view rightValueFor(const XPathStep& step, const wchar_t* ownName, std::wstring_view ownValue,
                                std::wstring_view right) {
    // When the right operand's text is the compared record's own name, its own value stands in;
    // otherwise a numeric right operand is used as written and a text one loses its apostrophes.
    if (sameText(ownName, right)) return ownValue;
    return step.numeric ? std::wstring_view(step.right) : withoutApostrophes(step.right);
}

bool passesNamedValue(XmlNodeRecord* record, const XPathStep& step) {
    // The value comes from the first element below the record with the left operand's name (a
    // leading "*" takes any element), not from the record itself.
    const XmlNodeRecord* element = findElement(record, step.left, {}, {}, false);
    if (element == nullptr) return false;
    const std::wstring_view value = elementValueOf(element);
    return compareOperands(step, value, rightValueFor(step, element->name, value, step.right));
}

// Clears kTestAttribute when an attribute of the name exists and kTestAttributeValue
// when one of them compares.
std::uint32_t attributeTests(const XmlNodeRecord* record, const XPathStep& step, std::uint32_t failed) {
    // Drops the "@" of the left operand; the right operand also loses its first unit, so "@b"
    // names attribute b in rightValueFor.
    const std::wstring_view name = std::wstring_view(step.left).substr(1);
    const std::wstring_view rightName = step.right.empty() ? std::wstring_view() : std::wstring_view(step.right).substr(1);
    const XmlAttrRecord* first = record->firstAttribute;
    // Without attributes both attribute bits stay set and the record fails.
    if (first == nullptr) return failed;
    const XmlAttrRecord* attribute = first;
    do {
        if (sameText(attribute->name, name)) {
            failed &= ~static_cast<std::uint32_t>(kTestAttribute);
            // With no value test asked for, the first attribute of that name settles it; otherwise
            // later attributes of the same name are still tried.
            if ((failed & kTestAttributeValue) == 0) break;
            const std::wstring_view value = viewOf(attribute->value);
            if (compareOperands(step, value, rightValueFor(step, attribute->name, value, rightName))) {
                failed &= ~static_cast<std::uint32_t>(kTestAttributeValue);
                break;
            }
        }
        attribute = attribute->next;
    } while (attribute != first);
    return failed;
}

// kAnyNode passes every kind and kNamedElement passes any element; the name itself is kTestName's
// concern.
bool passesType(const XmlNodeRecord* record, std::int32_t nodeType) {
    if (nodeType == kAnyNode || nodeType == record->type) return true;
    return nodeType == kNamedElement && record->type == kXmlElement;
}

std::int32_t positionValue(const XmlNodeRecord* record, const std::wstring& operand) {
    // last() is the parent's child count minus 1, matching 0-based positions; a parent with 4
    // children gives 3, and a record without a parent gives 0.
    if (isLast(operand)) return record->parent != nullptr ? childCountOf(record->parent) - 1 : 0;
    // StrToIntW reads the leading integer and gives 0 when there is none.
    return ::StrToIntW(operand.c_str());
}

bool elementPasses(const XmlNodeRecord* element, std::wstring_view name, std::wstring_view attributeName,
                   std::wstring_view attributeValue, bool wildcards) {
    if (element->type != kXmlElement) return false;
    // With wildcards a name starting with "*" matches any element; without them "*" must be the
    // element's literal name.
    if (!name.empty() && !(wildcards && name.front() == L'*') && !sameText(element->name, name)) return false;
    if (attributeName.empty() && attributeValue.empty()) return true;
    // An attribute name starting with "*" is satisfied by the element having any attribute at all.
    bool nameFound = attributeName.empty() || (wildcards && attributeName.front() == L'*' && element->firstAttribute != nullptr);
    bool valueFound = attributeValue.empty();
    if (const XmlAttrRecord* first = element->firstAttribute) {
        const XmlAttrRecord* attribute = first;
        do {
            // Name and value are looked for independently, so the value need not belong to the
            // attribute whose name matched.
            nameFound = nameFound || sameText(attribute->name, attributeName);
            valueFound = valueFound || sameText(attribute->value, attributeValue);
            attribute = attribute->next;
        } while (attribute != first && !(nameFound && valueFound));
    }
    return nameFound && valueFound;
}

// Calls `take` for each element below the record, in document order, that passes;
// stops when it answers false.
template <typename Take>
void searchElements(XmlNodeRecord* record, std::wstring_view name, std::wstring_view attributeName,
                    std::wstring_view attributeValue, bool childrenOnly, bool wildcards, Take take) {
    // A null record or one without children yields nothing.
    if (record == nullptr || record->firstChild == nullptr) return;
    XmlNodeRecord* first = record->firstChild;
    for (XmlNodeRecord* candidate = first; candidate != nullptr;) {
        if (elementPasses(candidate, name, attributeName, attributeValue, wildcards) && !take(candidate)) return;
        if (childrenOnly) {
            candidate = candidate->next != first ? candidate->next : nullptr;
        } else {
            // Depth-first order bounded by the search root; the loop ends when nextInSubtree
            // returns null.
            candidate = nextInSubtree(record, candidate);
        }
    }
}

}  // namespace

XPathStepList compileXPath(XmlNodeRecord* context, std::wstring_view path) {
    // A null record or empty path gives no steps, which both select functions treat as no match.
    if (context == nullptr || path.empty()) return {};
    return PathCompiler(context, path).run();
}

std::int32_t nodeTestFromText(std::wstring_view nodeTest) {
    // Comparisons are exact and case-sensitive; any other text, including the empty one, selects
    // elements by name.
    if (nodeTest == L"node()") return kAnyNode;
    if (nodeTest == L"cdata()") return kXmlCdata;
    if (nodeTest == L"text()") return kXmlText;
    if (nodeTest == L"comment()") return kXmlComment;
    if (nodeTest == L"pi()") return kXmlPi;
    if (nodeTest == L"*") return kXmlElement;
    return kNamedElement;
}

// Exact, case-sensitive names; an unknown name or one with stray spaces gives kNone.
XPathAxis axisFromName(std::wstring_view name) {
    if (name == L"child") return XPathAxis::kChild;
    if (name == L"descendant") return XPathAxis::kDescendant;
    if (name == L"descendant-or-self") return XPathAxis::kDescendantOrSelf;
    if (name == L"ancestor") return XPathAxis::kAncestor;
    if (name == L"ancestor-or-self") return XPathAxis::kAncestorOrSelf;
    if (name == L"parent") return XPathAxis::kParent;
    if (name == L"self") return XPathAxis::kSelf;
    return XPathAxis::kNone;
}

// Each step goes on only from the single record the previous step found, so "a/b" finds nothing
// when the first "a" has no "b" even if a later "a" does.
XmlNodeRecord* selectSingleNode(XmlNodeRecord* record, std::wstring_view path) {
    const XPathStepList steps = compileXPath(record, path);
    if (steps.empty()) return nullptr;
    XmlNodeRecord* current = steps.front().context;
    for (const XPathStep& step : steps) {
        // A step with an unknown axis ends the selection with no result.
        if (step.axis == XPathAxis::kNone) return nullptr;
        std::int32_t count = 0;
        current = firstMatch(current, step, count);
        if (current == nullptr) return nullptr;
    }
    return current;
}

XmlNodeRecord* selectSingleNodeAnsi(XmlNodeRecord* record, std::string_view path) {
    return selectSingleNode(record, textToWide(path));
}

std::int32_t selectNodes(XmlNodeRecord* record, std::wstring_view path, std::vector<XmlNodeRecord*>& found) {
    // Cleared up front so the list is empty on every failure path.
    found.clear();
    const XPathStepList steps = compileXPath(record, path);
    if (steps.empty()) return 0;
    std::vector<XmlNodeRecord*> records{steps.front().context};
    for (const XPathStep& step : steps) {
        if (step.axis == XPathAxis::kNone) return 0;
        // Counting restarts with every step; allMatches also restarts it per context on child and
        // ancestor axes.
        std::int32_t count = 0;
        allMatches(records, step, count);
    }
    found.swap(records);
    return static_cast<std::int32_t>(found.size());
}

std::uint32_t matchStep(XmlNodeRecord* record, const XPathStep& step) {
    // A null record fails every test the step has.
    if (record == nullptr) return step.tests;
    std::uint32_t failed = step.tests;
    const auto pass = [&failed](std::uint32_t test) { failed &= ~test; };
    // sameText against the node test is the only name check, so a "*" node test never sets
    // kTestName, which testsOf does not request for it.
    if ((failed & kTestName) && !step.nodeTest.empty() && sameText(record->name, step.nodeTest)) pass(kTestName);
    if ((failed & kTestType) && passesType(record, step.nodeType)) pass(kTestType);
    // The searches below the record are only worth making for a record still in the running.
    if ((failed & ~static_cast<std::uint32_t>(kTestNamed | kTestNamedValue | kTestAttribute | kTestAttributeValue |
                                              kTestPosition)) != 0) {
        return failed;
    }
    if ((failed & kTestNamed) &&
        (sameText(record->name, step.left) || findElement(record, step.left, {}, {}, false) != nullptr)) {
        pass(kTestNamed);
    }
    if ((failed & kTestNamedValue) && !step.right.empty() && passesNamedValue(record, step)) pass(kTestNamedValue);
    // attributeTests clears the attribute bits itself and returns the updated mask.
    if (failed & kTestAttribute) failed = attributeTests(record, step, failed);
    return failed;
}

// A null record is never selected.
bool evalPositionPredicate(const XmlNodeRecord* record, const XPathStep& step, std::int32_t count) {
    if (record == nullptr) return false;
    std::int64_t value = 0;
    // Without an operator the position is the left operand's value, e.g. "[2]" selects count 2.
    if (step.op == kNoOperator) {
        value = positionValue(record, step.left);
    } else if (step.op >= kPlus && !step.left.empty() && !step.right.empty()) {
        const std::int64_t left = positionValue(record, step.left);
        const std::int64_t right = positionValue(record, step.right);
        switch (step.op) {
            case kPlus: value = left + right; break;
            case kMinus: value = left - right; break;
            case kTimes: value = left * right; break;
            default:
                if (right == 0) return false;  // no count reaches a division by zero
                // Integer division truncates, so "7 div 2" selects count 3.
                value = left / right;
                break;
        }
    }
    return value == count;
}

bool compareOperands(const XPathStep& step, std::wstring_view left, std::wstring_view right) {
    int order = 0;
    if (step.numeric) {
        // Both sides are read as leading numbers, non-numeric text reading as 0; "10" against
        // "9.5" gives 0.5, above the tolerance, so the order is 1.
        const double difference = leadingNumber(left) - leadingNumber(right);
        order = difference > kTolerance ? 1 : (difference < -kTolerance ? -1 : 0);
    } else {
        // An empty operand may be a view without units behind it; the system refuses a
        // null text even of length 0, which would make every comparison with it fail.
        const wchar_t* leftUnits = left.empty() ? L"" : left.data();
        const wchar_t* rightUnits = right.empty() ? L"" : right.data();
        // Case-sensitive comparison in the user's locale; subtracting CSTR_EQUAL turns the less,
        // equal and greater results into -1, 0 and 1.
        order = ::CompareStringW(LOCALE_USER_DEFAULT, 0, leftUnits, static_cast<int>(left.size()), rightUnits,
                                 static_cast<int>(right.size())) - CSTR_EQUAL;
    }
    switch (step.op) {
        case kEqual: return order == 0;
        case kNotEqual: return order != 0;
        case kLess: return order < 0;
        case kLessOrEqual: return order <= 0;
        case kGreater: return order > 0;
        case kGreaterOrEqual: return order >= 0;
        // The arithmetic operators have no comparison meaning here and always fail.
        default: return false;
    }
}

XmlNodeRecord* findElement(XmlNodeRecord* record, std::wstring_view name, std::wstring_view attributeName,
                           std::wstring_view attributeValue, bool childrenOnly) {
    XmlNodeRecord* found = nullptr;
    // Wildcards on, so a "*" name or attribute name matches any, as the name predicates rely on.
    searchElements(record, name, attributeName, attributeValue, childrenOnly, true, [&found](XmlNodeRecord* element) {
        found = element;
        return false;
    });
    return found;
}

std::int32_t findElements(XmlNodeRecord* record, std::vector<XmlNodeRecord*>& found, std::wstring_view name,
                          std::wstring_view attributeName, std::wstring_view attributeValue, bool childrenOnly) {
    found.clear();
    // Wildcards off, so "*" is compared as a literal name.
    searchElements(record, name, attributeName, attributeValue, childrenOnly, false, [&found](XmlNodeRecord* element) {
        found.push_back(element);
        return true;
    });
    return static_cast<std::int32_t>(found.size());
}

std::wstring_view elementValueOf(const XmlNodeRecord* record) {
    if (record == nullptr) return {};
    // An element's value is its first child's value whatever kind that child is; an element
    // without children has the empty value.
    if (record->type == kXmlElement) return record->firstChild != nullptr ? viewOf(record->firstChild->value) : std::wstring_view();
    return viewOf(record->value);
}

}  // namespace zorv::xml
