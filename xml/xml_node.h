// A handle onto one record of an XML tree: one wrapped record link, owning nothing and
// keeping nothing alive, valid while its record lives (its document held, the node not
// removed). Every method that finds a node or attribute answers a fresh handle, empty
// when nothing is found; on an empty handle every method answers 0, false, an empty
// text, an empty handle, or -1 from nodeType.
// W methods take and give UTF-16 (an argument ends at its first NUL); the others 8-bit
// text in code page 936. Positions of attributes count from 0 in document order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_attribute.h"
#include "xml/xml_record.h"

namespace zorv {

class XmlNode;

// Called by forEachChild for each child with the caller's data word; a non-zero answer
// ends the walk over the current ring of children.
using XmlChildRoutine = std::int32_t (*)(XmlNode child, std::intptr_t data);

class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(xml::XmlNodeRecord* record) : record_(record) {}

    // --- The handle ---
    // Points the handle at the record (null empties it).
    void attach(xml::XmlNodeRecord* record) { record_ = record; }
    // The record the handle points at; null for an empty handle.
    xml::XmlNodeRecord* record() const { return record_; }
    // A new free record of the kind (1 element, 2 CDATA, 3 comment, 4 processing
    // instruction, 5 text; no name or value) on this record's heap; null for other kinds.
    xml::XmlNodeRecord* createFree(xml::XmlNodeType type) const;
    // Releases a node that is in no tree (not a document, no parent) and empties the
    // handle; does nothing otherwise.
    void freeIfDetached();

    // --- Children ---
    // Replaces the children by the parsed text; true when it parsed (the node is left
    // without children otherwise). With `skipPis` processing instructions are not made.
    bool setInnerXmlW(std::wstring_view text, bool skipPis = false);
    bool setInnerXml(std::string_view text, bool skipPis = false);
    // A new child of the kind (as createFree) at the end.
    XmlNode appendNewChild(xml::XmlNodeType type);
    // Moves the node to the end of the children (before, after the reference child, or
    // first, last without one). False, leaving everything in place, for a document, for
    // this node or one of its ancestors, for a node that takes no children, and for a
    // reference that is not a child of this node.
    bool appendChild(XmlNode node);
    bool insertBefore(XmlNode node, XmlNode reference);
    bool insertAfter(XmlNode node, XmlNode reference);
    // A new node of the kind before or after the reference child (first, last without one).
    XmlNode insertNewBefore(xml::XmlNodeType type, XmlNode reference);
    XmlNode insertNewAfter(xml::XmlNodeType type, XmlNode reference);
    // A new processing instruction at the end; its text becomes pseudo-attributes.
    XmlNode appendPiW(std::wstring_view target, std::wstring_view text);
    XmlNode appendPi(std::string_view target, std::string_view text);
    // A new element at the end with a text child holding the text; the 8-bit form makes
    // the text child only for a text that is not empty.
    XmlNode appendElementW(std::wstring_view name, std::wstring_view text);
    XmlNode appendElement(std::string_view name, std::string_view text = {});
    // A new text, comment or CDATA section at the end.
    XmlNode appendTextW(std::wstring_view text);
    XmlNode appendText(std::string_view text);
    XmlNode appendCommentW(std::wstring_view text);
    XmlNode appendComment(std::string_view text);
    XmlNode appendCdataW(std::wstring_view text);
    XmlNode appendCdata(std::string_view text);
    // Releases every child and so every descendant.
    void removeChildren();
    // Takes the node out of its parent; it becomes free (freeIfDetached releases it).
    bool detach();

    // --- Navigation (sibling links wrap around the ring) ---
    // The first element child of the tree's top record.
    XmlNode documentElement() const;
    // The top record of the tree (the node itself when it has no parent).
    XmlNode root() const;
    XmlNode firstChild() const;
    XmlNode lastChild() const;
    // The next (previous) sibling; the first after the last, the node itself when alone.
    XmlNode nextSibling() const;
    XmlNode previousSibling() const;
    XmlNode parent() const;
    // Calls the routine for each child in order and, unless `childrenOnly`, for each
    // child's descendants right after it; a non-zero answer ends the current ring.
    void forEachChild(XmlChildRoutine routine, std::intptr_t data, bool childrenOnly = false) const;
    // 0 document, 1 element, 2 CDATA, 3 comment, 4 processing instruction, 5 text; -1 empty.
    xml::XmlNodeType nodeType() const;
    // The number of children of every kind.
    std::int32_t childCount() const;

    // --- Names, values, texts ---
    // The name of an element or processing instruction; empty for the other kinds.
    std::wstring nameW() const;
    std::string name() const;
    // Replaces the name; false for an empty name and for kinds without names.
    bool setNameW(std::wstring_view name);
    bool setName(std::string_view name);
    // An element's first child's value; any other node's own value.
    std::wstring valueW() const;
    std::string value() const;
    // Sets the value: a processing instruction's text becomes its pseudo-attributes; an
    // element's first text child takes it (one is made first when there is none); any
    // other node takes it itself.
    bool setValueW(std::wstring_view text);
    bool setValue(std::string_view text);
    // Every text and CDATA value below the node in document order, comments left out.
    std::wstring innerTextW() const;
    std::string innerText() const;
    // The node's XML, indented with `format`; the 8-bit form in code page 936.
    std::wstring toXmlW(bool format = false) const;
    std::string toXml(bool format = false) const;

    // --- Attributes ---
    XmlAttribute firstAttribute() const;
    std::int32_t attributeCount() const;
    // A new attribute at the end (names may repeat); empty for an empty name or a node
    // that takes no attributes.
    XmlAttribute addAttribute(std::string_view name, std::string_view value);
    XmlAttribute addAttributeW(std::wstring_view name, std::wstring_view value);
    // A new attribute before (after) the reference, or first (last) without one; empty
    // when it cannot be placed, also for a reference of another node.
    XmlAttribute insertAttributeBefore(std::string_view name, std::string_view value, XmlAttribute reference);
    XmlAttribute insertAttributeBeforeW(std::wstring_view name, std::wstring_view value, XmlAttribute reference);
    XmlAttribute insertAttributeAfter(std::string_view name, std::string_view value, XmlAttribute reference);
    XmlAttribute insertAttributeAfterW(std::wstring_view name, std::wstring_view value, XmlAttribute reference);
    // Releases every attribute; 1, or 0 for an empty handle.
    std::int32_t removeAttributes();
    // By name: the first attribute whose name matches without regard to case.
    std::wstring attributeValueW(std::wstring_view name) const;
    std::string attributeValue(std::string_view name) const;
    // False when no attribute matches; nothing is added.
    bool setAttributeW(std::wstring_view name, std::wstring_view value);
    bool setAttribute(std::string_view name, std::string_view value);
    bool removeAttributeW(std::wstring_view name);
    bool removeAttribute(std::string_view name);
    // By position; out of range gives the empty text or false.
    std::wstring attributeValueAtW(std::int32_t position) const;
    std::string attributeValueAt(std::int32_t position) const;
    bool setAttributeValueAtW(std::int32_t position, std::wstring_view value);
    bool setAttributeValueAt(std::int32_t position, std::string_view value);
    std::wstring attributeNameAtW(std::int32_t position) const;
    std::string attributeNameAt(std::int32_t position) const;
    bool removeAttributeAt(std::int32_t position);
    // True when an attribute has exactly this name (letter case counts).
    bool hasAttributeW(std::wstring_view name) const;
    bool hasAttribute(std::string_view name) const;

    // --- Search ---
    // The first element below the node (depth first, or among the children only) that
    // has the name ("*" any), an attribute of the name ("*" any) and an attribute of the
    // value; empty texts are not tested.
    XmlNode findFirstW(std::wstring_view name, std::wstring_view attributeName = {},
                       std::wstring_view attributeValue = {}, bool childrenOnly = false) const;
    XmlNode findFirst(std::string_view name, std::string_view attributeName = {}, std::string_view attributeValue = {},
                      bool childrenOnly = false) const;
    // Every such element, where "*" is only a name; `found` is replaced; the number found.
    std::int32_t findAllW(std::vector<XmlNode>& found, std::wstring_view name, std::wstring_view attributeName = {},
                          std::wstring_view attributeValue = {}, bool childrenOnly = false) const;
    std::int32_t findAll(std::vector<XmlNode>& found, std::string_view name, std::string_view attributeName = {},
                         std::string_view attributeValue = {}, bool childrenOnly = false) const;
    // The first node the XPath selects from this node (all matches gathered, positions
    // from 0); empty when it selects none.
    XmlNode selectSingleNodeW(std::wstring_view path) const;
    XmlNode selectSingleNode(std::string_view path) const;
    // Every node the XPath selects; `found` is replaced; the number selected.
    std::int32_t selectNodesW(std::wstring_view path, std::vector<XmlNode>& found) const;
    std::int32_t selectNodes(std::string_view path, std::vector<XmlNode>& found) const;

private:
    XmlNode adopt(xml::XmlNodeRecord* made);
    bool move(XmlNode node, XmlNode reference, bool before);
    XmlNode placeNew(xml::XmlNodeType type, XmlNode reference, bool before);
    XmlAttribute placeAttribute(std::wstring_view name, std::wstring_view value, XmlAttribute reference, bool before);

    xml::XmlNodeRecord* record_ = nullptr;
};

}  // namespace zorv
