// The owning handle of one XML tree: one wrapped link to a document record that counts
// as one reference to it. Copies share the tree, which lives until the last holder lets
// go. Without a record every method answers false, 0, an empty text or an empty handle.
// W methods take and give UTF-16; the others 8-bit text in code page 936 (paths) or in
// the document's code page (XML text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xml/xml_node.h"
#include "xml/xml_record.h"

namespace zorv {

class XmlDocument {
public:
    // Holds no record until createEmpty or attach gives it one.
    XmlDocument() = default;
    // Shares the tree: one reference more.
    XmlDocument(const XmlDocument& other);
    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(XmlDocument other) noexcept;
    // Gives up this holder's reference; the last one frees the tree.
    ~XmlDocument();

    // --- The holder ---
    // Holds the record, taking over the caller's reference, after releasing the one held
    // before; false for null.
    bool attach(xml::XmlNodeRecord* record);
    // The record held; null when none.
    xml::XmlNodeRecord* record() const { return record_; }
    // Holds the record with a reference of its own, releasing the one held before.
    void share(xml::XmlNodeRecord* record);
    // Holds the record (null allowed), taking over the caller's reference, after
    // releasing the one held before.
    void setRecord(xml::XmlNodeRecord* record);
    // Releases the record held; the holder is then empty.
    void release();
    // Holds a new empty document record (no children, code page 0); false when none can be made.
    bool createEmpty();

    // --- Reading (every load or parse first removes the document's children) ---
    // Loads the file: its byte-order mark, else its declared encoding, else GBK gives
    // the code page. The document is left untouched when the file cannot be read.
    bool loadFileW(std::wstring_view path);
    bool loadFile(std::string_view path);
    // Parses UTF-16 text; the code page becomes 1200. False for an empty text.
    bool parseTextW(std::wstring_view text);
    // Parses 8-bit text in the document's code page, which a document without one takes
    // from the text's declaration (none declared: 0, converted as the ANSI code page).
    bool parseText(std::string_view text);

    // --- Code page and writing ---
    // The code page of the document's text; 0 when none is known or no record is held.
    std::int32_t codePage() const;
    // Stores the code page and sets the declaration's encoding to its name, making a
    // declaration when there is none; 1, or 0 when no record is held.
    std::int32_t setEncoding(std::int32_t codePage);
    // Writes the XML to the file with the mark of the code page (65001, 1200, 1201) or
    // without (any other); true when every write succeeded.
    bool saveFileW(std::wstring_view path, bool format) const;
    bool saveFile(std::string_view path, bool format) const;
    // The document's XML as 8-bit text in its code page; empty when that cannot hold it.
    std::string toXml(bool format) const;
    std::wstring toXmlW(bool format) const;

    // --- Nodes (handles that hold no reference) ---
    XmlNode documentNode() const;
    // The first element child of the document.
    XmlNode documentElement() const;
    // A new free node of the kind (1 element, 2 CDATA, 3 comment, 4 processing
    // instruction, 5 text) in no tree yet; XmlNode::freeIfDetached frees it if never placed.
    XmlNode createNode(xml::XmlNodeType type) const;

private:
    xml::XmlNodeRecord* record_ = nullptr;
};

}  // namespace zorv
