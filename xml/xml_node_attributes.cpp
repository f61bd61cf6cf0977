// XmlNode: the attribute methods.
#include "xml/xml_node.h"

#include "xml/xml_text.h"

namespace zorv {
namespace {

using xml::XmlAttrRecord;
using xml::XmlRun;

// A missing attribute (null) gives the empty text, so attributeValueW and attributeValueAtW answer
// empty when nothing matches.
std::wstring valueOf(const XmlAttrRecord* attribute) {
    return std::wstring(xml::viewOf(attribute != nullptr ? attribute->value : nullptr));
}

// False for a missing attribute; otherwise the value, cut at its first NUL, replaces the old one
// on the attribute's heap and replaceText gives the answer.
bool setValueOf(XmlAttrRecord* attribute, std::wstring_view value) {
    return attribute != nullptr &&
           xml::replaceText(attribute->value, XmlRun::of(xml::untilNul(value)), attribute->heap);
}

}  // namespace

XmlAttribute XmlNode::firstAttribute() const { return XmlAttribute(record_ != nullptr ? record_->firstAttribute : nullptr); }

std::int32_t XmlNode::attributeCount() const { return xml::attributeCountOf(record_); }

// Name and value are each cut at their first NUL. A null reference puts the attribute first when
// before, last otherwise; a record the insert refuses, as for a reference of another node, is
// released so nothing is left free.
XmlAttribute XmlNode::placeAttribute(std::wstring_view name, std::wstring_view value, XmlAttribute reference, bool before) {
    if (record_ == nullptr) return XmlAttribute();
    XmlAttrRecord* made =
        xml::newAttrRecord(record_, XmlRun::of(xml::untilNul(name)), XmlRun::of(xml::untilNul(value)));
    if (made == nullptr) return XmlAttribute();
    const bool placed = before ? xml::insertAttrBefore(record_, made, reference.record())
                               : xml::insertAttrAfter(record_, made, reference.record());
    if (!placed) {
        xml::recordRelease(made);
        return XmlAttribute();
    }
    return XmlAttribute(made);
}

XmlAttribute XmlNode::addAttribute(std::string_view name, std::string_view value) {
    return addAttributeW(xml::textToWide(name), xml::textToWide(value));
}

// Placed last with no check for an existing name, so adding id twice gives two id attributes.
XmlAttribute XmlNode::addAttributeW(std::wstring_view name, std::wstring_view value) {
    return placeAttribute(name, value, XmlAttribute(), false);
}

XmlAttribute XmlNode::insertAttributeBefore(std::string_view name, std::string_view value, XmlAttribute reference) {
    return placeAttribute(xml::textToWide(name), xml::textToWide(value), reference, true);
}

XmlAttribute XmlNode::insertAttributeBeforeW(std::wstring_view name, std::wstring_view value, XmlAttribute reference) {
    return placeAttribute(name, value, reference, true);
}

XmlAttribute XmlNode::insertAttributeAfter(std::string_view name, std::string_view value, XmlAttribute reference) {
    return placeAttribute(xml::textToWide(name), xml::textToWide(value), reference, false);
}

XmlAttribute XmlNode::insertAttributeAfterW(std::wstring_view name, std::wstring_view value, XmlAttribute reference) {
    return placeAttribute(name, value, reference, false);
}

// Answers 1 for any node that is not empty, even one that had no attributes.
std::int32_t XmlNode::removeAttributes() {
    if (record_ == nullptr) return 0;
    xml::removeAttributes(record_);
    return 1;
}

std::wstring XmlNode::attributeValueW(std::wstring_view name) const {
    // The true flag matches without regard to case, so asking for ID finds an attribute named id.
    return valueOf(xml::findAttribute(record_, xml::untilNul(name), true));
}

std::string XmlNode::attributeValue(std::string_view name) const { return xml::wideToText(attributeValueW(xml::textToWide(name))); }

// Only an existing attribute changes; a missing name answers false and adds nothing.
bool XmlNode::setAttributeW(std::wstring_view name, std::wstring_view value) {
    return setValueOf(xml::findAttribute(record_, xml::untilNul(name), true), value);
}

bool XmlNode::setAttribute(std::string_view name, std::string_view value) { return setAttributeW(xml::textToWide(name), xml::textToWide(value)); }

bool XmlNode::removeAttributeW(std::wstring_view name) {
    // Only the first match goes: with two attributes named id, one remains after a call.
    XmlAttrRecord* attribute = xml::findAttribute(record_, xml::untilNul(name), true);
    if (attribute == nullptr) return false;
    xml::removeAttribute(record_, attribute);
    return true;
}

bool XmlNode::removeAttribute(std::string_view name) { return removeAttributeW(xml::textToWide(name)); }

// An out-of-range position yields null from attributeAt and so the empty text.
std::wstring XmlNode::attributeValueAtW(std::int32_t position) const { return valueOf(xml::attributeAt(record_, position)); }

std::string XmlNode::attributeValueAt(std::int32_t position) const { return xml::wideToText(attributeValueAtW(position)); }

bool XmlNode::setAttributeValueAtW(std::int32_t position, std::wstring_view value) {
    return setValueOf(xml::attributeAt(record_, position), value);
}

bool XmlNode::setAttributeValueAt(std::int32_t position, std::string_view value) {
    return setAttributeValueAtW(position, xml::textToWide(value));
}

std::wstring XmlNode::attributeNameAtW(std::int32_t position) const {
    const XmlAttrRecord* attribute = xml::attributeAt(record_, position);
    return std::wstring(xml::viewOf(attribute != nullptr ? attribute->name : nullptr));
}

std::string XmlNode::attributeNameAt(std::int32_t position) const { return xml::wideToText(attributeNameAtW(position)); }

// Positions count from 0, and those after the removed one shift down by one: removing position 0
// of a, b, c leaves b at 0.
bool XmlNode::removeAttributeAt(std::int32_t position) {
    XmlAttrRecord* attribute = xml::attributeAt(record_, position);
    if (attribute == nullptr) return false;
    xml::removeAttribute(record_, attribute);
    return true;
}

bool XmlNode::hasAttributeW(std::wstring_view name) const {
    // The false flag makes letter case count, so hasAttributeW("ID") is false for an attribute
    // named id even though attributeValueW("ID") finds it.
    return xml::findAttribute(record_, xml::untilNul(name), false) != nullptr;
}

bool XmlNode::hasAttribute(std::string_view name) const { return hasAttributeW(xml::textToWide(name)); }

}  // namespace zorv
