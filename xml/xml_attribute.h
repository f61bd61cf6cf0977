// A handle onto one attribute of an element or processing instruction: one wrapped
// record link, owning nothing and keeping nothing alive. It is valid while its attribute
// lives; removing the attribute or freeing its owner or document ends it. On an empty
// handle every method answers false, an empty text or an empty handle.
// W methods take and give UTF-16; the others 8-bit text in code page 936.
#pragma once

#include <string>
#include <string_view>

#include "xml/xml_record.h"

namespace zorv {

class XmlAttribute {
public:
    XmlAttribute() = default;
    explicit XmlAttribute(xml::XmlAttrRecord* record) : record_(record) {}

    // Points the handle at the record (null empties it).
    void attach(xml::XmlAttrRecord* record) { record_ = record; }
    // The record the handle points at; null for an empty handle.
    xml::XmlAttrRecord* record() const { return record_; }

    // The name; empty for an empty handle.
    std::wstring nameW() const;
    std::string name() const;
    // The value, entities decoded; empty when there is none.
    std::wstring valueW() const;
    std::string value() const;

    // Replaces the name; false for an empty handle or an empty name (names are never empty).
    bool setNameW(std::wstring_view name);
    bool setName(std::string_view name);
    // Replaces the value; false for an empty handle. A view without units leaves the
    // attribute without value, one that starts with a NUL gives it an empty value.
    bool setValueW(std::wstring_view value);
    // Replaces the value; "" gives an empty value. False for an empty handle.
    bool setValue(std::string_view value);

    // The neighbours in the owner's ring, which wraps: the next of the last attribute is
    // the first, and an only attribute is its own neighbour.
    XmlAttribute next() const;
    XmlAttribute previous() const;

private:
    xml::XmlAttrRecord* record_ = nullptr;
};

}  // namespace zorv
