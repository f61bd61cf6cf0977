/*
 * Renders record trees as the outline described in the header, reading record fields directly
 * instead of going through the node classes. outline switches on the record's type, and
 * outlineChildren walks the circular child ring from firstChild until it returns there. The
 * attributes helper walks the attribute ring the same way. Wide names and values are converted to
 * UTF-8 by utf8. An element without children gets no braces, and an attribute without a value
 * prints only its name.
 */
#include "tests/xml/tree_outline.h"

#include <windows.h>

namespace zorv::testing_support {
namespace {

std::string utf8(const wchar_t* text) {
    if (text == nullptr) return "";
    // The returned size counts the terminating NUL, so the string is sized one less, and a
    // single-NUL input stays empty.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

std::string attributes(const xml::XmlNodeRecord* record) {
    const xml::XmlAttrRecord* first = record->firstAttribute;
    if (first == nullptr) return "";
    std::string text = "(";
    const xml::XmlAttrRecord* attribute = first;
    do {
        if (attribute != first) text += ",";
        text += utf8(attribute->name);
        if (attribute->value != nullptr) text += "=" + utf8(attribute->value);
        attribute = attribute->next;
    } while (attribute != first);
    return text + ")";
}

}  // namespace

std::string outlineChildren(const xml::XmlNodeRecord* record) {
    std::string text;
    if (record == nullptr || record->firstChild == nullptr) return text;
    const xml::XmlNodeRecord* child = record->firstChild;
    do {
        text += outline(child);
        child = child->next;
    } while (child != record->firstChild);
    return text;
}

std::string outline(const xml::XmlNodeRecord* record) {
    if (record == nullptr) return "null";
    switch (record->type) {
        case xml::kXmlElement: {
            std::string text = utf8(record->name) + attributes(record);
            if (record->firstChild != nullptr) text += "{" + outlineChildren(record) + "}";
            return text;
        }
        case xml::kXmlText: return "\"" + utf8(record->value) + "\"";
        case xml::kXmlCdata: return "[" + utf8(record->value) + "]";
        case xml::kXmlComment: return "#" + utf8(record->value) + "#";
        case xml::kXmlPi: return "?" + utf8(record->name) + attributes(record);
        // Any type not listed above, such as the document record, is shown as doc{...} around its
        // children.
        default: return "doc{" + outlineChildren(record) + "}";
    }
}

}  // namespace zorv::testing_support
