/*
 * Turns a record and everything below it into XML, appending to a counted UTF-16 buffer on the
 * process heap. XmlWriter walks the tree without recursion: open for each record, enterChild and
 * leaveChild around each child, close after an element's last child, and the caller's depth
 * counter sets the indentation. buildXml copies the finished text for toXmlBytes, toXmlText and
 * saveXmlFile, which convert it to the document's code page. The 8-bit attribute helpers read
 * names and values in code page 936 and serve setDeclaredEncoding.
 */
#include "xml/xml_writer.h"

#include <climits>
#include <cstring>
#include <memory>

#include "xml/xml_file.h"
#include "xml/xml_parser.h"
#include "xml/xml_text.h"
#include "xml/xml_xpath.h"

namespace zorv::xml {
namespace {

constexpr std::int32_t kFirstBufferBytes = 1024;
constexpr std::wstring_view kLineEnd = L"\r\n";

// The buffer kind's clean-up, which recordRelease runs at count 0 before it frees the record; it
// frees the text block.
std::intptr_t destroyTextBuffer(XmlCounted* counted) {
    auto* buffer = static_cast<XmlTextBuffer*>(counted);
    if (buffer->data != nullptr) ::HeapFree(buffer->heap, 0, buffer->data);
    buffer->data = nullptr;
    return 0;
}

constexpr XmlRecordRoutines kBufferRoutines = countedRoutines(&destroyTextBuffer);

struct BufferRelease {
    void operator()(XmlTextBuffer* buffer) const { recordRelease(buffer); }
};
using BufferHolder = std::unique_ptr<XmlTextBuffer, BufferRelease>;

std::wstring_view entityFor(wchar_t unit) {
    switch (unit) {
        case L'&': return L"&amp;";
        case L'<': return L"&lt;";
        case L'>': return L"&gt;";
        case L'\'': return L"&apos;";
        case L'"': return L"&quot;";
        default: return {};
    }
}

// Hands the text to `sink` piece by piece, escaped when it holds one of `triggers`.
// Every replaced character is replaced once, so an inserted "&" is never escaped again.
template <typename Sink>
void escapeInto(std::wstring_view text, std::wstring_view triggers, Sink&& sink) {
    // Without a trigger the text goes out in one piece. With one, every unit that has an entity is
    // replaced, quotes included even when they are not triggers: for a"b<c with the text triggers
    // the pieces are a, &quot;, b, &lt;, c.
    if (text.find_first_of(triggers) == std::wstring_view::npos) {
        sink(text);
        return;
    }
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::wstring_view entity = entityFor(text[at]);
        if (entity.empty()) continue;
        sink(text.substr(from, at - from));
        sink(entity);
        from = at + 1;
    }
    sink(text.substr(from));
}

constexpr std::wstring_view kTextTriggers = L"&<>";
constexpr std::wstring_view kAttributeTriggers = L"&<>\"";

std::wstring escapeWith(std::wstring_view text, std::wstring_view triggers) {
    std::wstring escaped;
    escapeInto(text, triggers, [&escaped](std::wstring_view piece) { escaped += piece; });
    return escaped;
}

// The pieces of the writer, in the order the record kinds ask for them.
class XmlWriter {
public:
    XmlWriter(XmlTextBuffer* buffer, bool format, std::int32_t& depth) : buffer_(buffer), format_(format), depth_(depth) {}

    // Goes down through first children, then along the sibling rings, and climbs while a record is
    // its parent's last child. `node == top` is tested before the parent is used, so only the
    // subtree is written even when `top` has a parent. For <a><b/></a> with format at depth 0 the
    // output is <a>, CR LF, two spaces, <b/>, CR LF, </a>.
    void write(const XmlNodeRecord* top) {
        const XmlNodeRecord* node = top;
        while (true) {
            open(node);
            if (walksChildren(node)) {
                node = node->firstChild;
                enterChild(node);
                continue;
            }
            // The node is complete: go on with its next sibling, or close its parent.
            while (true) {
                if (node == top) return;
                const XmlNodeRecord* parent = node->parent;
                leaveChild(parent);
                // The ring wraps, so a `next` equal to the parent's first child marks the last
                // child and the parent can be closed.
                if (node->next != parent->firstChild) {
                    node = node->next;
                    enterChild(node);
                    break;
                }
                close(parent);
                node = parent;
            }
        }
    }

private:
    static bool walksChildren(const XmlNodeRecord* node) {
        return node->firstChild != nullptr && (node->type == kXmlElement || node->type == kXmlDocument);
    }

    void put(std::wstring_view units) { appendToTextBuffer(buffer_, units); }
    void putEscaped(std::wstring_view text, std::wstring_view triggers) {
        escapeInto(text, triggers, [this](std::wstring_view piece) { put(piece); });
    }
    void indent() {
        for (std::int32_t level = 0; level < depth_; ++level) put(L"  ");
    }

    // Walks the ring once from `firstAttribute`; a null value is written as "".
    void putAttributes(const XmlNodeRecord* node) {
        const XmlAttrRecord* first = node->firstAttribute;
        if (first == nullptr) return;
        const XmlAttrRecord* attribute = first;
        do {
            put(L" ");
            put(viewOf(attribute->name));
            put(L"=\"");
            putEscaped(viewOf(attribute->value), kAttributeTriggers);
            put(L"\"");
            attribute = attribute->next;
        } while (attribute != first);
    }

    // Everything of the node before its children; all of it for a node without any.
    void open(const XmlNodeRecord* node) {
        // Text is never indented, so it follows the tag before it on the same line.
        if (format_ && depth_ != 0 && node->type != kXmlText) indent();
        switch (node->type) {
            case kXmlDocument:
                if (node->value != nullptr) {
                    putEscaped(node->value, kTextTriggers);
                    if (format_) put(kLineEnd);
                }
                break;
            case kXmlElement:
                put(L"<");
                put(viewOf(node->name));
                putAttributes(node);
                // An element without children closes itself here; close is reached only for
                // records whose children were walked.
                put(node->firstChild != nullptr ? L">" : L"/>");
                break;
            case kXmlPi:
                put(L"<?");
                put(viewOf(node->name));
                putAttributes(node);
                put(L"?>");
                break;
            case kXmlComment:
                put(L"<!--");
                // Comment and CDATA content is written as stored, without escaping.
                put(viewOf(node->value));
                put(L"-->");
                break;
            case kXmlCdata:
                put(L"<![CDATA[");
                put(viewOf(node->value));
                put(L"]]>");
                break;
            default:
                putEscaped(viewOf(node->value), kTextTriggers);
                break;
        }
    }

    // A document's children stand at its own depth; an element's one level deeper, each
    // on a line of its own unless it is text.
    void enterChild(const XmlNodeRecord* child) {
        // Each call is matched by one leaveChild for the same child, so `depth_` ends the walk
        // where it began.
        if (child->parent->type != kXmlElement) return;
        ++depth_;
        if (format_ && child->type != kXmlText) put(kLineEnd);
    }

    // Under a document with format, a CR LF after each child puts top-level records on lines of
    // their own.
    void leaveChild(const XmlNodeRecord* parent) {
        if (parent->type == kXmlElement) {
            --depth_;
        } else if (format_) {
            put(kLineEnd);
        }
    }

    void close(const XmlNodeRecord* node) {
        if (node->type != kXmlElement) return;
        const XmlNodeRecord* first = node->firstChild;
        // `first` is never null here, since close follows a walk of the children; a single text
        // child keeps the closing tag on the same line, as in <a>x</a>.
        const bool onlyText = first->next == first && first->type == kXmlText;
        if (format_ && !onlyText) {
            put(kLineEnd);
            indent();
        }
        put(L"</");
        put(viewOf(node->name));
        put(L">");
    }

    XmlTextBuffer* buffer_;
    bool format_;
    std::int32_t& depth_;
};

bool writeMarkAndText(const XmlFile& file, std::string_view mark, const void* text, std::size_t size) {
    if (!mark.empty() && !file.write(mark.data(), mark.size())) return false;
    return file.write(text, size);
}

}  // namespace

// The zero-filled first block keeps the text NUL-terminated from the start; when it cannot be had
// the new record is released.
XmlTextBuffer* newTextBuffer() {
    auto* buffer = newCountedRecord<XmlTextBuffer>(::GetProcessHeap(), kBufferRoutines);
    if (buffer == nullptr) return nullptr;
    buffer->data = static_cast<wchar_t*>(::HeapAlloc(buffer->heap, HEAP_ZERO_MEMORY, kFirstBufferBytes));
    if (buffer->data == nullptr) {
        recordRelease(buffer);
        return nullptr;
    }
    buffer->capacity = kFirstBufferBytes;
    return buffer;
}

// Sizes are in bytes and in 64 bits, with 2 bytes for the NUL. With length 510 and 5 added units,
// 1032 bytes are needed and 1024 are there, so the new block has 1024*2 + 5*2 + 2 = 2060. The old
// units are copied into the zero-filled block, which leaves a NUL after them; a block above
// INT_MAX bytes, or one the heap refuses, marks the buffer failed for good.
bool growTextBuffer(XmlTextBuffer* buffer, std::int32_t addedUnits) {
    if (buffer == nullptr || buffer->failed || addedUnits < 0) return false;
    const std::int64_t needed = (std::int64_t{buffer->length} + addedUnits) * 2 + 2;
    if (buffer->capacity >= needed) return true;
    const std::int64_t capacity = std::int64_t{buffer->capacity} * 2 + std::int64_t{addedUnits} * 2 + 2;
    void* grown = capacity <= INT_MAX ? ::HeapAlloc(buffer->heap, HEAP_ZERO_MEMORY, static_cast<SIZE_T>(capacity)) : nullptr;
    if (grown == nullptr) {
        buffer->failed = true;
        return false;
    }
    std::memcpy(grown, buffer->data, static_cast<std::size_t>(buffer->length) * sizeof(wchar_t));
    ::HeapFree(buffer->heap, 0, buffer->data);
    buffer->data = static_cast<wchar_t*>(grown);
    buffer->capacity = static_cast<std::int32_t>(capacity);
    return true;
}

bool appendToTextBuffer(XmlTextBuffer* buffer, std::wstring_view units) {
    if (buffer == nullptr || buffer->failed) return false;
    // Longer runs would not fit the int32 count and the byte sums of growTextBuffer, so they fail
    // the buffer.
    if (units.size() > INT_MAX / 4) {
        buffer->failed = true;
        return false;
    }
    const auto added = static_cast<std::int32_t>(units.size());
    if (!growTextBuffer(buffer, added)) return false;
    std::memcpy(buffer->data + buffer->length, units.data(), units.size() * sizeof(wchar_t));
    buffer->length += added;
    return true;
}

// The view points into the buffer's block and holds only until the next append or the release.
std::wstring_view textBufferBytes(const XmlTextBuffer* buffer) {
    if (buffer == nullptr || buffer->failed) return {};
    return std::wstring_view(buffer->data, static_cast<std::size_t>(buffer->length));
}

void writeXmlNode(const XmlNodeRecord* record, XmlTextBuffer* buffer, bool format, std::int32_t& depth) {
    if (record == nullptr || buffer == nullptr) return;
    XmlWriter(buffer, format, depth).write(record);
}

namespace {

// The record's XML into `text`; false when the buffer could not hold it.
bool buildXml(const XmlNodeRecord* record, bool format, std::wstring& text) {
    // The holder releases the buffer on every return, so the text is copied out first; a failed
    // buffer gives an empty view and false.
    const BufferHolder buffer(newTextBuffer());
    if (buffer == nullptr) return false;
    std::int32_t depth = 0;
    writeXmlNode(record, buffer.get(), format, depth);
    text = textBufferBytes(buffer.get());
    return !buffer->failed;
}

}  // namespace

std::wstring toXmlBytes(const XmlNodeRecord* record, bool format) {
    std::wstring text;
    if (record != nullptr) buildXml(record, format, text);
    return text;
}

std::string toXmlText(const XmlNodeRecord* document, bool format) {
    if (document == nullptr) return {};
    // Code page 0 converts with the system's ANSI code page.
    return wideToText(toXmlBytes(document, format), static_cast<unsigned>(document->codePage));
}

bool saveXmlFile(const XmlNodeRecord* document, const std::wstring& path, bool format) {
    if (document == nullptr) return false;
    // The text is made before the file is opened, so a text that cannot be made or
    // converted leaves an existing file as it was.
    std::wstring text;
    if (!buildXml(document, format, text)) return false;
    std::string_view mark;
    std::string bytes;
    switch (document->codePage) {
        case kUtf8CodePage:
            mark = "\xEF\xBB\xBF";
            bytes = wideToText(text, kUtf8CodePage);
            break;
        case kUtf16LeCodePage:
        case kUtf16BeCodePage:
            mark = document->codePage == kUtf16LeCodePage ? "\xFF\xFE" : "\xFE\xFF";
            // The units are taken with their terminating NUL, so even an empty text gives two
            // bytes.
            bytes.assign(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
            if (document->codePage == kUtf16BeCodePage) swapByteOrder(bytes);
            break;
        default:
            bytes = wideToText(text, static_cast<unsigned>(document->codePage));
            break;
    }
    // An empty result from a non-empty text means the code page could not take the text.
    if (bytes.empty() && !text.empty()) return false;
    const XmlFile file = XmlFile::createForWriting(path);
    return file.isOpen() && writeMarkAndText(file, mark, bytes.data(), bytes.size());
}

bool saveXmlFileAnsi(const XmlNodeRecord* document, std::string_view path, bool format) {
    return saveXmlFile(document, textToWide(path), format);
}

std::int32_t setDeclaredEncoding(XmlNodeRecord* document, std::int32_t codePage) {
    if (document == nullptr) return 0;
    document->codePage = codePage;
    const std::string_view name = encodingName(codePage);
    // Only a processing instruction named xml is a declaration: a first element that
    // merely holds an element named xml must not be given an encoding attribute.
    if (XmlNodeRecord* declaration = document->firstChild != nullptr ? selectSingleNode(document, L"pi()[xml]") : nullptr) {
        // The presence test is exact while the update matches without regard to case; an existing
        // encoding is replaced, otherwise one is appended after the other attributes.
        if (recordHasAttribute(declaration, "encoding")) {
            setRecordAttribute(declaration, "encoding", name);
        } else {
            addRecordAttribute(declaration, "encoding", name);
        }
        return 1;
    }
    // An empty value gives no pseudo-attributes, so the two appended below make <?xml
    // version="1.0" encoding="utf-8"?> for 65001. When no record can be made the answer is still
    // 1, and the code page stays stored.
    XmlNodeRecord* declaration = newPiRecordAnsi(document, "xml", "");
    if (declaration == nullptr) return 1;
    addRecordAttribute(declaration, "version", "1.0");
    addRecordAttribute(declaration, "encoding", name);
    // A declaration belongs before everything else in the document.
    if (!insertBeforeRecord(document, declaration, nullptr)) recordRelease(declaration);
    return 1;
}

// Every code page not listed, 0 and 65001 among them, is named utf-8.
std::string_view encodingName(std::int32_t codePage) {
    switch (codePage) {
        case kGbkCodePage: return "gb2312";
        case kUtf16LeCodePage: return "utf-16";
        case kUtf16BeCodePage: return "unicodeFFFE";
        case 28591: return "ISO-8859-1";
        case 54936: return "gb18030";
        default: return "utf-8";
    }
}

std::wstring escapeXmlText(std::wstring_view text) { return escapeWith(text, kTextTriggers); }

std::wstring escapeXmlAttribute(std::wstring_view value) { return escapeWith(value, kAttributeTriggers); }

bool recordHasAttribute(const XmlNodeRecord* record, std::string_view name) {
    return findAttribute(record, textToWide(name), false) != nullptr;
}

bool setRecordAttribute(XmlNodeRecord* record, std::string_view name, std::string_view value) {
    XmlAttrRecord* attribute = findAttribute(record, textToWide(name), true);
    if (attribute == nullptr) return false;
    // The converted value is a present run even when empty, so it is stored as an empty text
    // rather than none; when the copy fails the old value stays.
    return replaceText(attribute->value, XmlRun::of(textToWide(value)), attribute->heap);
}

bool addRecordAttribute(XmlNodeRecord* record, std::string_view name, std::string_view value) {
    if (record == nullptr) return false;
    XmlAttrRecord* attribute = newAttrRecord(record, XmlRun::of(textToWide(name)), XmlRun::of(textToWide(value)));
    if (attribute == nullptr) return false;
    // An unlinked attribute has no owner to hold it, so its one reference is released.
    if (!appendAttrRecord(record, attribute)) {
        recordRelease(attribute);
        return false;
    }
    return true;
}

XmlNodeRecord* newPiRecordAnsi(const XmlCounted* heapSource, std::string_view target, std::string_view value) {
    const std::wstring wideTarget = textToWide(target);
    const std::wstring wideValue = textToWide(value);
    return newPiRecord(heapSource, XmlRun::of(wideTarget), XmlRun::of(wideValue));
}

}  // namespace zorv::xml
