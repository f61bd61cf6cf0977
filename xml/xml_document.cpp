/*
 * Keeps one counted reference to a document record. Every change of record goes through setRecord,
 * which stores the new record and then releases the old one. Loading, parsing, encoding and
 * writing are handed to the xml library functions with the held record; reads count as success
 * only on kXmlParsed. The node handles it gives out carry the record pointers without taking
 * references.
 */
#include "xml/xml_document.h"

#include <utility>

#include "xml/xml_parser.h"
#include "xml/xml_text.h"
#include "xml/xml_writer.h"

namespace zorv {

// The copy counts as a holder of its own, so the tree outlives whichever of the two goes first.
XmlDocument::XmlDocument(const XmlDocument& other) : record_(other.record_) { xml::recordAddRef(record_); }

// The source is left empty, so its destructor releases nothing.
XmlDocument::XmlDocument(XmlDocument&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}

// The parameter is already a copy or a moved-from value; after the swap its destructor drops the
// reference this object held before, so self-assignment just adds and drops one reference.
XmlDocument& XmlDocument::operator=(XmlDocument other) noexcept {
    std::swap(record_, other.record_);
    return *this;
}

XmlDocument::~XmlDocument() { release(); }

bool XmlDocument::attach(xml::XmlNodeRecord* record) {
    // A null record is refused without touching the one held.
    if (record == nullptr) return false;
    setRecord(record);
    return true;
}

void XmlDocument::share(xml::XmlNodeRecord* record) {
    // The reference is added before setRecord releases the old one, so share(record()) never lets
    // the count reach zero in between.
    xml::recordAddRef(record);
    setRecord(record);
}

void XmlDocument::setRecord(xml::XmlNodeRecord* record) { xml::recordRelease(std::exchange(record_, record)); }

void XmlDocument::release() { setRecord(nullptr); }

// When no record can be made, attach refuses null and the old document stays held.
bool XmlDocument::createEmpty() { return attach(xml::newDocumentRecord()); }

bool XmlDocument::loadFileW(std::wstring_view path) {
    // The path is cut at its first NUL before it is copied into the string that is passed on.
    return xml::loadXmlFile(record_, std::wstring(xml::untilNul(path))) == xml::kXmlParsed;
}

bool XmlDocument::loadFile(std::string_view path) { return xml::loadXmlFileAnsi(record_, path) == xml::kXmlParsed; }

bool XmlDocument::parseTextW(std::wstring_view text) { return xml::parseWideText(record_, text) == xml::kXmlParsed; }

bool XmlDocument::parseText(std::string_view text) { return xml::parseAnsiText(record_, text) == xml::kXmlParsed; }

std::int32_t XmlDocument::codePage() const { return record_ != nullptr ? record_->codePage : 0; }

std::int32_t XmlDocument::setEncoding(std::int32_t codePage) { return xml::setDeclaredEncoding(record_, codePage); }

bool XmlDocument::saveFileW(std::wstring_view path, bool format) const {
    return xml::saveXmlFile(record_, std::wstring(xml::untilNul(path)), format);
}

bool XmlDocument::saveFile(std::string_view path, bool format) const { return xml::saveXmlFileAnsi(record_, path, format); }

std::string XmlDocument::toXml(bool format) const { return xml::toXmlText(record_, format); }

std::wstring XmlDocument::toXmlW(bool format) const { return xml::toXmlBytes(record_, format); }

XmlNode XmlDocument::documentNode() const { return XmlNode(record_); }

XmlNode XmlDocument::documentElement() const { return XmlNode(xml::documentElementOf(record_)); }

XmlNode XmlDocument::createNode(xml::XmlNodeType type) const {
    // Without a document there is nothing to allocate from, so an empty handle comes back.
    return XmlNode(record_ != nullptr ? xml::newFreeRecord(record_, type) : nullptr);
}

}  // namespace zorv
