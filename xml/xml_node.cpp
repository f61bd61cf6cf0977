// XmlNode: the handle, its children, navigation, names, values and texts, search and
// XPath. Its attribute methods are in xml_node_attributes.cpp.
#include "xml/xml_node.h"

#include "xml/xml_parser.h"
#include "xml/xml_text.h"
#include "xml/xml_writer.h"
#include "xml/xml_xpath.h"

namespace zorv {
namespace {

using xml::XmlNodeRecord;
using xml::XmlRun;

// Every text argument passes through here or untilNul, so L"ab\0cd" is taken as the run "ab".
XmlRun runOf(std::wstring_view text) { return XmlRun::of(xml::untilNul(text)); }

std::vector<XmlNode> handlesOf(const std::vector<XmlNodeRecord*>& records) {
    std::vector<XmlNode> handles;
    handles.reserve(records.size());
    for (XmlNodeRecord* record : records) handles.emplace_back(record);
    return handles;
}

}  // namespace

// --- The handle ---

XmlNodeRecord* XmlNode::createFree(xml::XmlNodeType type) const {
    // An empty handle has no record whose heap could hold a new one, so it answers null and builds
    // nothing.
    return record_ != nullptr ? xml::newFreeRecord(record_, type) : nullptr;
}

void XmlNode::freeIfDetached() {
    // A document has no parent either but is never released here, and a node still in a tree is
    // left to that tree; in both cases the handle keeps its record.
    if (record_ == nullptr || record_->type == xml::kXmlDocument || record_->parent != nullptr) return;
    xml::recordRelease(record_);
    record_ = nullptr;
}

// --- Children ---

bool XmlNode::setInnerXmlW(std::wstring_view text, bool skipPis) {
    if (record_ == nullptr) return false;
    // The old children go before parsing starts, and parseXml removes whatever it built when the
    // text fails, so a failed parse leaves the node with no children.
    xml::removeChildren(record_);
    return xml::parseXml(record_, record_, xml::untilNul(text), skipPis) == xml::kXmlParsed;
}

bool XmlNode::setInnerXml(std::string_view text, bool skipPis) { return setInnerXmlW(xml::textToWide(text), skipPis); }

// Takes charge of a record just made: a null one gives an empty handle, and one the parent refuses
// is released here, so no free record is left behind.
XmlNode XmlNode::adopt(XmlNodeRecord* made) {
    if (made == nullptr) return XmlNode();
    if (!xml::appendChildRecord(record_, made)) {
        xml::recordRelease(made);
        return XmlNode();
    }
    return XmlNode(made);
}

XmlNode XmlNode::appendNewChild(xml::XmlNodeType type) { return adopt(createFree(type)); }

bool XmlNode::move(XmlNode node, XmlNode reference, bool before) {
    XmlNodeRecord* moved = node.record_;
    XmlNodeRecord* at = reference.record_;
    // Everything that would refuse the move is checked before the node leaves its
    // place, so a refused move loses nothing.
    if (record_ == nullptr || moved == nullptr || moved->type == xml::kXmlDocument) return false;
    // Moving a node into itself or below itself would close a loop in the tree, and a node cannot
    // stand before or after itself.
    if (xml::isSelfOrAncestor(moved, record_) || !xml::takesChildren(record_) || moved == at) return false;
    // A null reference is allowed and means first or last; any other must already be one of this
    // node's children.
    if (at != nullptr && at->parent != record_) return false;
    // The node leaves its old parent only now, after every check has passed.
    xml::detachNode(moved);
    return before ? xml::insertBeforeRecord(record_, moved, at) : xml::insertAfterRecord(record_, moved, at);
}

bool XmlNode::appendChild(XmlNode node) { return move(node, XmlNode(), false); }

bool XmlNode::insertBefore(XmlNode node, XmlNode reference) { return move(node, reference, true); }

bool XmlNode::insertAfter(XmlNode node, XmlNode reference) { return move(node, reference, false); }

// Unlike move, nothing is checked up front: the insert call judges the reference and this node,
// and a refused new record is released so the answer is just an empty handle.
XmlNode XmlNode::placeNew(xml::XmlNodeType type, XmlNode reference, bool before) {
    XmlNodeRecord* made = createFree(type);
    if (made == nullptr) return XmlNode();
    const bool placed = before ? xml::insertBeforeRecord(record_, made, reference.record_)
                               : xml::insertAfterRecord(record_, made, reference.record_);
    if (!placed) {
        xml::recordRelease(made);
        return XmlNode();
    }
    return XmlNode(made);
}

XmlNode XmlNode::insertNewBefore(xml::XmlNodeType type, XmlNode reference) { return placeNew(type, reference, true); }

XmlNode XmlNode::insertNewAfter(xml::XmlNodeType type, XmlNode reference) { return placeNew(type, reference, false); }

XmlNode XmlNode::appendPiW(std::wstring_view target, std::wstring_view text) {
    if (record_ == nullptr) return XmlNode();
    return adopt(xml::newPiRecord(record_, runOf(target), runOf(text)));
}

XmlNode XmlNode::appendPi(std::string_view target, std::string_view text) { return appendPiW(xml::textToWide(target), xml::textToWide(text)); }

XmlNode XmlNode::appendElementW(std::wstring_view name, std::wstring_view text) {
    if (record_ == nullptr) return XmlNode();
    return adopt(xml::newElementRecord(record_, runOf(name), runOf(text)));
}

XmlNode XmlNode::appendElement(std::string_view name, std::string_view text) {
    if (record_ == nullptr) return XmlNode();
    const std::wstring wideText = xml::textToWide(text);
    // Only this form turns an empty text into the empty run XmlRun(), which is what keeps the
    // element without a text child; appendElementW always passes runOf(text).
    return adopt(xml::newElementRecord(record_, runOf(xml::textToWide(name)), text.empty() ? XmlRun() : runOf(wideText)));
}

XmlNode XmlNode::appendTextW(std::wstring_view text) {
    return record_ != nullptr ? adopt(xml::newTextRecord(record_, runOf(text))) : XmlNode();
}

XmlNode XmlNode::appendText(std::string_view text) { return appendTextW(xml::textToWide(text)); }

XmlNode XmlNode::appendCommentW(std::wstring_view text) {
    return record_ != nullptr ? adopt(xml::newCommentRecord(record_, runOf(text))) : XmlNode();
}

XmlNode XmlNode::appendComment(std::string_view text) { return appendCommentW(xml::textToWide(text)); }

XmlNode XmlNode::appendCdataW(std::wstring_view text) {
    return record_ != nullptr ? adopt(xml::newCdataRecord(record_, runOf(text))) : XmlNode();
}

XmlNode XmlNode::appendCdata(std::string_view text) { return appendCdataW(xml::textToWide(text)); }

void XmlNode::removeChildren() { xml::removeChildren(record_); }

// The detached node stays alive and this handle still points at it; freeIfDetached releases it, or
// it can be placed elsewhere.
bool XmlNode::detach() { return xml::detachNode(record_); }

// --- Navigation ---

XmlNode XmlNode::documentElement() const { return XmlNode(xml::documentElementOf(record_)); }

XmlNode XmlNode::root() const { return XmlNode(xml::topAncestor(record_)); }

XmlNode XmlNode::firstChild() const { return XmlNode(record_ != nullptr ? record_->firstChild : nullptr); }

// The first child's previous link is the last child, so with children a, b, c the last is found as
// a's previous, c, without walking.
XmlNode XmlNode::lastChild() const {
    return XmlNode(record_ != nullptr && record_->firstChild != nullptr ? record_->firstChild->previous : nullptr);
}

XmlNode XmlNode::nextSibling() const { return XmlNode(record_ != nullptr ? record_->next : nullptr); }

XmlNode XmlNode::previousSibling() const { return XmlNode(record_ != nullptr ? record_->previous : nullptr); }

XmlNode XmlNode::parent() const { return XmlNode(record_ != nullptr ? record_->parent : nullptr); }

void XmlNode::forEachChild(XmlChildRoutine routine, std::intptr_t data, bool childrenOnly) const {
    if (record_ == nullptr || routine == nullptr) return;
    // Walks by the parent links, so no depth of tree can exhaust the stack.
    XmlNodeRecord* child = record_->firstChild;
    while (child != nullptr) {
        // A non-zero answer leaves the ring holding this child. Its owner is this node only for a
        // direct child, and then the walk ends; otherwise it goes on after the owner's subtree.
        // Under root with a(b, c) and d, a stop at b skips c and goes on at d; a stop at a ends
        // everything.
        if (routine(XmlNode(child), data) != 0) {
            XmlNodeRecord* ringOwner = child->parent;
            child = ringOwner == record_ ? nullptr : xml::nextAfterSubtree(record_, ringOwner);
        } else if (!childrenOnly && child->firstChild != nullptr) {
            // Unless only children are wanted, a child's own children come right after it, which
            // gives document order.
            child = child->firstChild;
        } else {
            child = xml::nextAfterSubtree(record_, child);
        }
    }
}

xml::XmlNodeType XmlNode::nodeType() const {
    return record_ != nullptr ? static_cast<xml::XmlNodeType>(record_->type) : xml::kXmlNone;
}

std::int32_t XmlNode::childCount() const { return xml::childCountOf(record_); }

// --- Names, values, texts ---

std::wstring XmlNode::nameW() const { return std::wstring(xml::viewOf(record_ != nullptr ? record_->name : nullptr)); }

std::string XmlNode::name() const { return xml::wideToText(nameW()); }

bool XmlNode::setNameW(std::wstring_view name) {
    // The cut comes before the empty test, so a name that starts with NUL is refused as empty.
    name = xml::untilNul(name);
    const bool named = record_ != nullptr && (record_->type == xml::kXmlElement || record_->type == xml::kXmlPi);
    // The checks short-circuit, so replaceText runs only for a non-empty name on a non-null
    // element or instruction, and its answer is the result.
    return !name.empty() && named && xml::replaceText(record_->name, XmlRun::of(name), record_->heap);
}

bool XmlNode::setName(std::string_view name) { return setNameW(xml::textToWide(name)); }

std::wstring XmlNode::valueW() const { return std::wstring(xml::elementValueOf(record_)); }

std::string XmlNode::value() const { return xml::wideToText(valueW()); }

bool XmlNode::setValueW(std::wstring_view text) {
    if (record_ == nullptr) return false;
    const XmlRun run = runOf(text);
    XmlNodeRecord* target = record_;
    // The old pseudo-attributes are removed before the text is parsed, so the new ones replace
    // rather than join them; the answer is true whatever the parse gives.
    if (record_->type == xml::kXmlPi) {
        xml::removeAttributes(record_);
        xml::parsePiAttributes(record_, run);
        return true;
    }
    if (record_->type == xml::kXmlElement) {
        XmlNodeRecord* first = record_->firstChild;
        // In <a><b/>x</a> the first child is <b/>, so a new text is inserted ahead of it and
        // becomes the first child that valueW reads; the later x is left as it was.
        if (first == nullptr || first->type != xml::kXmlText) {
            // A text record that cannot be made is not added; the answer stays true.
            XmlNodeRecord* made = xml::newTextRecord(record_, run);
            if (made != nullptr && !xml::insertBeforeRecord(record_, made, first)) xml::recordRelease(made);
            return true;
        }
        target = first;
    }
    // Any other kind, and an element's leading text, has its value replaced in place;
    // replaceText's answer is not passed on, so this path always answers true.
    xml::replaceText(target->value, run, target->heap);
    return true;
}

bool XmlNode::setValue(std::string_view text) { return setValueW(xml::textToWide(text)); }

std::wstring XmlNode::innerTextW() const {
    std::wstring text;
    for (XmlNodeRecord* node = record_; node != nullptr; node = xml::nextInSubtree(record_, node)) {
        // Comments are left out by kind; every other value is added up to its ending NUL. For a
        // holding x, a comment c and b(y), the text is "xy".
        if (node->value != nullptr && node->type != xml::kXmlComment) text += node->value;
    }
    return text;
}

std::string XmlNode::innerText() const { return xml::wideToText(innerTextW()); }

std::wstring XmlNode::toXmlW(bool format) const { return xml::toXmlBytes(record_, format); }

std::string XmlNode::toXml(bool format) const { return xml::wideToText(toXmlW(format)); }

// --- Search ---

XmlNode XmlNode::findFirstW(std::wstring_view name, std::wstring_view attributeName, std::wstring_view attributeValue,
                            bool childrenOnly) const {
    // Each argument is cut at its first NUL, so an attribute name or value that becomes empty is
    // simply not tested.
    return XmlNode(xml::findElement(record_, xml::untilNul(name), xml::untilNul(attributeName),
                                    xml::untilNul(attributeValue), childrenOnly));
}

XmlNode XmlNode::findFirst(std::string_view name, std::string_view attributeName, std::string_view attributeValue,
                           bool childrenOnly) const {
    return findFirstW(xml::textToWide(name), xml::textToWide(attributeName), xml::textToWide(attributeValue), childrenOnly);
}

std::int32_t XmlNode::findAllW(std::vector<XmlNode>& found, std::wstring_view name, std::wstring_view attributeName,
                               std::wstring_view attributeValue, bool childrenOnly) const {
    std::vector<XmlNodeRecord*> records;
    xml::findElements(record_, records, xml::untilNul(name), xml::untilNul(attributeName), xml::untilNul(attributeValue),
                      childrenOnly);
    // The list is replaced, never appended to: with three matches and a list that held five
    // handles, it ends with three and the answer is 3.
    found = handlesOf(records);
    return static_cast<std::int32_t>(found.size());
}

std::int32_t XmlNode::findAll(std::vector<XmlNode>& found, std::string_view name, std::string_view attributeName,
                              std::string_view attributeValue, bool childrenOnly) const {
    return findAllW(found, xml::textToWide(name), xml::textToWide(attributeName), xml::textToWide(attributeValue), childrenOnly);
}

XmlNode XmlNode::selectSingleNodeW(std::wstring_view path) const {
    std::vector<XmlNodeRecord*> records;
    xml::selectNodes(record_, xml::untilNul(path), records);
    return XmlNode(records.empty() ? nullptr : records.front());
}

XmlNode XmlNode::selectSingleNode(std::string_view path) const { return selectSingleNodeW(xml::textToWide(path)); }

std::int32_t XmlNode::selectNodesW(std::wstring_view path, std::vector<XmlNode>& found) const {
    std::vector<XmlNodeRecord*> records;
    xml::selectNodes(record_, xml::untilNul(path), records);
    found = handlesOf(records);
    return static_cast<std::int32_t>(found.size());
}

std::int32_t XmlNode::selectNodes(std::string_view path, std::vector<XmlNode>& found) const {
    return selectNodesW(xml::textToWide(path), found);
}

}  // namespace zorv
