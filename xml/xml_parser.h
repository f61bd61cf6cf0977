// Reading XML into records: files with their byte-order marks and declared encodings,
// 8-bit and UTF-16 texts, and the one-pass parser with its explicit stack of open
// elements. The parser is tolerant: it checks that closing tags match, that "?>" closes
// a processing instruction and that records can be made; the rest is read as it comes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_record.h"

namespace zorv::xml {

// Result codes; the classes answer true only for kXmlParsed.
enum XmlResult : std::int32_t {
    kXmlParsed = 0,
    kXmlNoText = -1,          // no document record (or no record that takes children), or an empty text
    kXmlStrayClose = -2,      // a closing tag with no element open, or a "?>" that ends no processing instruction
    kXmlMismatchedClose = -3, // a closing tag that does not match the innermost open element
    kXmlFileNotOpened = -8,   // the file cannot be opened or read
    kXmlNoRecord = -9,        // a record cannot be made
};

enum XmlByteOrderMark : std::int32_t { kNoMark = 0, kUtf8Mark = 1, kUtf16LeMark = 2, kUtf16BeMark = 3 };

inline constexpr std::int32_t kUtf8CodePage = 65001;
inline constexpr std::int32_t kUtf16LeCodePage = 1200;
inline constexpr std::int32_t kUtf16BeCodePage = 1201;
inline constexpr std::int32_t kGbkCodePage = 936;

// The mark by the first two bytes (EF BB, FF FE, FE FF); none for fewer than two bytes.
XmlByteOrderMark detectBom(std::string_view bytes);
// Swaps the two bytes of every whole 16-bit unit in place; an odd last byte stays.
void swapByteOrder(std::string& bytes);
// The code page of an encoding name, compared without regard to case; 65001 for names
// it does not know.
std::int32_t codePageFromName(std::string_view name);
// The code page named by the encoding of the text's "<?xml ... ?>" declaration, in
// double or single quotes; 0 when the declaration or its encoding is missing.
std::int32_t declaredEncoding(std::string_view text);

// The whole file's bytes; kXmlParsed, or kXmlFileNotOpened.
std::int32_t readWholeFile(const std::wstring& path, std::string& bytes);

// Loads the file into the document: its mark, else its declared encoding, else GBK
// decides the code page, which the document keeps. The document keeps its children
// when the file cannot be read.
std::int32_t loadXmlFile(XmlNodeRecord* document, const std::wstring& path);
// The same with an 8-bit path.
std::int32_t loadXmlFileAnsi(XmlNodeRecord* document, std::string_view path);
// Parses UTF-16 text (up to its first NUL) into the document, whose code page becomes
// 1200; kXmlNoText for an empty text.
std::int32_t parseWideText(XmlNodeRecord* document, std::wstring_view text);
// Parses 8-bit text in the document's code page; a document without code page takes
// the declared one first (and keeps 0, the ANSI code page, when none is declared).
// An empty text gives an empty document; a text the code page cannot convert gives
// kXmlNoText.
std::int32_t parseAnsiText(XmlNodeRecord* document, std::string_view text);

// Parses the text into records made on `heapSource`'s heap under `parent` (which must
// take children). With `skipPis` processing instructions are read but not made. On any
// result but kXmlParsed the parent is left without children.
std::int32_t parseXml(const XmlCounted* heapSource, XmlNodeRecord* parent, std::wstring_view text, bool skipPis);

// The stack of open elements: a block on a heap of its own, 1024 entries at first,
// doubled when full. An entry is a record link and an auxiliary word, always 0.
struct XmlParseStackEntry {
    XmlNodeRecord* record;
    std::int32_t auxiliary;
};

struct XmlParseStack {
    HANDLE heap;
    XmlParseStackEntry* entries;
    std::int32_t capacity;
    bool ownsHeap;
    std::int32_t count;
};

// A new stack on a heap made for it; null when none can be had.
XmlParseStack* newParseStack();
// False when the stack cannot grow; the stack is then unchanged.
bool pushParseStack(XmlParseStack* stack, XmlNodeRecord* record);
// The top record; null on an empty stack.
XmlNodeRecord* peekParseStack(const XmlParseStack* stack);
// Removes and answers the top record; null on an empty stack.
XmlNodeRecord* popParseStack(XmlParseStack* stack);
// Frees the stack and everything on its heap.
void freeParseStack(XmlParseStack* stack);

}  // namespace zorv::xml
