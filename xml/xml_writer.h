// Writing records back as XML: UTF-16 text, 8-bit text in the document's code page, or
// a file with the byte-order mark that fits the code page; optionally indented. Also
// keeps the XML declaration in step with the document's code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xml/xml_record.h"

namespace zorv::xml {

// The growable UTF-16 text the writer fills: a counted record on the process heap whose
// zero-filled block always keeps room for a NUL. A growth that fails marks the buffer
// failed, and a failed buffer gives no text at all rather than a part of one.
struct XmlTextBuffer : XmlCounted {
    wchar_t* data;
    std::int32_t capacity;  // in bytes
    std::int32_t length;    // in units, without the NUL
    bool failed;
};

// A new buffer of 1024 bytes; null when it cannot be had.
XmlTextBuffer* newTextBuffer();
// Appends the units, growing the buffer first when needed; false (and the buffer
// failed) when it cannot grow.
bool appendToTextBuffer(XmlTextBuffer* buffer, std::wstring_view units);
// Makes room for `addedUnits` more units and the NUL; false when the block cannot be had.
bool growTextBuffer(XmlTextBuffer* buffer, std::int32_t addedUnits);
// The buffer's text; empty when the buffer is null or failed.
std::wstring_view textBufferBytes(const XmlTextBuffer* buffer);

// Appends the record's XML. With `format` nested elements stand on lines of their own,
// indented two spaces a level; an element holding only text stays on one line. Walks
// without recursion, so no depth of tree can exhaust the stack.
void writeXmlNode(const XmlNodeRecord* record, XmlTextBuffer* buffer, bool format, std::int32_t& depth);
// The record's XML as UTF-16 text; empty for null or when the text could not be held.
std::wstring toXmlBytes(const XmlNodeRecord* record, bool format);
// The document's XML as 8-bit text in its code page (0 is the system's ANSI code page);
// empty when the record is null or the code page cannot take the text.
std::string toXmlText(const XmlNodeRecord* document, bool format);
// Writes the document to the file: EF BB BF and UTF-8 for 65001, FF FE and UTF-16 with
// its NUL unit for 1200, FE FF and byte-swapped UTF-16 with its NUL unit for 1201, the
// text in any other code page without a mark. True when every write succeeded.
bool saveXmlFile(const XmlNodeRecord* document, const std::wstring& path, bool format);
bool saveXmlFileAnsi(const XmlNodeRecord* document, std::string_view path, bool format);

// Stores the code page in the document and sets the encoding of its declaration to the
// code page's name, making a declaration at the document's start when it has none.
// 0 for a null record, else 1.
std::int32_t setDeclaredEncoding(XmlNodeRecord* document, std::int32_t codePage);
// "gb2312", "utf-16", "unicodeFFFE", "ISO-8859-1", "gb18030", else "utf-8".
std::string_view encodingName(std::int32_t codePage);

// The text with "&", "<", ">", "'" and '"' replaced by their entities, when it holds one
// of "&", "<" and ">"; otherwise unchanged, quotes included.
std::wstring escapeXmlText(std::wstring_view text);
// The same for a value written between double quotes, where a '"' also calls for it.
std::wstring escapeXmlAttribute(std::wstring_view value);

// True when one of the record's attributes has exactly this name (8-bit, code page 936).
bool recordHasAttribute(const XmlNodeRecord* record, std::string_view name);
// Replaces the value of the first attribute whose name matches without regard to case;
// false when none does.
bool setRecordAttribute(XmlNodeRecord* record, std::string_view name, std::string_view value);
// Appends a new attribute; false when it cannot be made or the record takes none.
bool addRecordAttribute(XmlNodeRecord* record, std::string_view name, std::string_view value);
// newPiRecord with an 8-bit target and text.
XmlNodeRecord* newPiRecordAnsi(const XmlCounted* heapSource, std::string_view target, std::string_view value);

}  // namespace zorv::xml
