/*
 * Reads and writes one attribute record through the handle. Getters copy the record's name or
 * value out as UTF-16, and the 8-bit forms convert that copy. Setters cut their input at the first
 * NUL and replace the text using the record's own heap. The neighbour methods wrap the record's
 * links in new handles.
 */
#include "xml/xml_attribute.h"

#include "xml/xml_text.h"

namespace zorv {

std::wstring XmlAttribute::nameW() const { return std::wstring(xml::viewOf(record_ != nullptr ? record_->name : nullptr)); }

std::string XmlAttribute::name() const { return xml::wideToText(nameW()); }

std::wstring XmlAttribute::valueW() const { return std::wstring(xml::viewOf(record_ != nullptr ? record_->value : nullptr)); }

std::string XmlAttribute::value() const { return xml::wideToText(valueW()); }

bool XmlAttribute::setNameW(std::wstring_view name) {
    // Cutting at the first NUL first means a name such as L"\0abc" becomes empty and is refused
    // below.
    name = xml::untilNul(name);
    return record_ != nullptr && !name.empty() && xml::replaceText(record_->name, xml::XmlRun::of(name), record_->heap);
}

bool XmlAttribute::setName(std::string_view name) { return setNameW(xml::textToWide(name)); }

bool XmlAttribute::setValueW(std::wstring_view value) {
    if (record_ == nullptr) return false;
    // An empty view passes XmlRun(), not a run of no units, which is what removes the value
    // instead of emptying it.
    if (value.empty()) return xml::replaceText(record_->value, xml::XmlRun(), record_->heap);
    return xml::replaceText(record_->value, xml::XmlRun::of(xml::untilNul(value)), record_->heap);
}

bool XmlAttribute::setValue(std::string_view value) {
    if (record_ == nullptr) return false;
    // "" converts to an empty wide text that still goes through XmlRun::of, so this form can only
    // give an empty value, never remove one.
    const std::wstring wide = xml::textToWide(value);
    return xml::replaceText(record_->value, xml::XmlRun::of(xml::untilNul(wide)), record_->heap);
}

XmlAttribute XmlAttribute::next() const { return XmlAttribute(record_ != nullptr ? record_->next : nullptr); }

XmlAttribute XmlAttribute::previous() const { return XmlAttribute(record_ != nullptr ? record_->previous : nullptr); }

}  // namespace zorv
