#include "xml/xml_parser.h"

#include <cstring>

#include "xml/xml_file.h"
#include "xml/xml_text.h"

namespace zorv::xml {
namespace {

constexpr std::int32_t kFirstStackCapacity = 1024;

bool sameNoCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(left[i]) != lower(right[i])) return false;
    }
    return true;
}

// The 8-bit text up to its first NUL byte, as C strings end.
std::string_view untilNulByte(std::string_view text) {
    const std::size_t end = text.find('\0');
    return end == std::string_view::npos ? text : text.substr(0, end);
}

// Converts the 8-bit text and parses it into the document, whose children are gone.
// A text that does not convert is reported rather than parsed as an empty document.
std::int32_t parseConverted(XmlNodeRecord* document, std::string_view text, unsigned codePage) {
    text = untilNulByte(text);
    if (text.empty()) return kXmlParsed;
    const std::wstring wide = textToWide(text, codePage);
    if (wide.empty()) return kXmlNoText;
    return parseXml(document, document, untilNul(wide), false);
}

// The UTF-16 units that follow a two-byte mark; an odd last byte is no unit.
std::wstring unitsAfterMark(const std::string& bytes, bool bigEndian) {
    std::string body = bytes.substr(2, (bytes.size() - 2) & ~std::size_t{1});
    if (bigEndian) swapByteOrder(body);
    std::wstring units(body.size() / 2, L'\0');
    std::memcpy(units.data(), body.data(), body.size());
    return units;
}

// A UTF-8 mark is known by EF BB alone and is the one character those bytes begin:
// a third byte that continues them belongs to it, any other byte is the text's own.
std::size_t utf8MarkLength(std::string_view bytes) {
    const bool continues = bytes.size() >= 3 && (static_cast<unsigned char>(bytes[2]) & 0xC0) == 0x80;
    return continues ? 3 : 2;
}

// One pass over the text, building records as each piece of markup ends.
class Parser {
public:
    Parser(const XmlCounted* heapSource, XmlNodeRecord* parent, std::wstring_view text, bool skipPis)
        : heapSource_(heapSource), parent_(parent), text_(text), skipPis_(skipPis) {}

    std::int32_t run(XmlParseStack* stack) {
        stack_ = stack;
        if (!pushParseStack(stack_, parent_)) return kXmlNoRecord;
        std::size_t at = 0;
        while (at < text_.size()) {
            const std::int32_t result = step(at);
            if (result != kXmlParsed) return result;
        }
        // Elements still open stay as they are; text after the last markup is not kept.
        return kXmlParsed;
    }

private:
    // Where the parser stands: in content, inside a start tag, in a processing
    // instruction, a comment or a CDATA section. Quotes count only inside a start tag,
    // so an apostrophe or a ">" in text is text; a processing instruction ends only at
    // "?>", so quotes and "<" inside it are its own text.
    enum Mode { kContent, kTag, kPi, kComment, kCdata };

    bool remains(std::size_t at, std::size_t units) const { return text_.size() - at >= units; }
    bool spells(std::size_t at, std::wstring_view what) const { return text_.substr(at).starts_with(what); }

    std::int32_t step(std::size_t& at) {
        const wchar_t unit = text_[at];
        switch (mode_) {
            case kContent:
                if (unit == L'<') return openMarkup(at);
                ++at;
                return kXmlParsed;
            case kTag:
                return inTag(at, unit);
            case kPi:
                return closeSection(at, L"?>", kXmlPi);
            case kComment:
                return closeSection(at, L"-->", kXmlComment);
            case kCdata:
                return closeSection(at, L"]]>", kXmlCdata);
        }
        return kXmlParsed;
    }

    std::int32_t inTag(std::size_t& at, wchar_t unit) {
        if (openQuote_ != 0) {
            if (unit == openQuote_) openQuote_ = 0;
            ++at;
            return kXmlParsed;
        }
        if (unit == L'"' || unit == L'\'') {
            openQuote_ = unit;
        } else if (unit == L'<') {
            return openMarkup(at);  // an unfinished tag: what it held is read as text
        } else if (unit == L'>') {
            return endTag(at, at + 1, true);
        } else if (unit == L'/' && spells(at, L"/>")) {
            return endTag(at, at + 2, false);
        } else if (unit == L'?' && spells(at, L"?>")) {
            return kXmlStrayClose;  // "?>" ends no start tag
        }
        ++at;
        return kXmlParsed;
    }

    // Ends the start tag whose closing mark is at `at`, going on at `next`; an element
    // whose start tag ended with ">" becomes the innermost open one.
    std::int32_t endTag(std::size_t& at, std::size_t next, bool opens) {
        XmlNodeRecord* node = nullptr;
        const std::int32_t made = makeMarkupNode(kXmlElement, text_.substr(runStart_, at - runStart_), node);
        if (made != kXmlParsed) return made;
        if (opens && !pushParseStack(stack_, node)) return kXmlNoRecord;
        lastEnd_ = static_cast<std::ptrdiff_t>(next) - 1;
        mode_ = kContent;
        at = next;
        return kXmlParsed;
    }

    // A processing instruction, comment or CDATA section ends only at its closing mark;
    // with the skip flag an instruction is passed over without a record.
    std::int32_t closeSection(std::size_t& at, std::wstring_view closing, XmlNodeType kind) {
        if (!spells(at, closing)) {
            ++at;
            return kXmlParsed;
        }
        if (kind != kXmlPi || !skipPis_) {
            XmlNodeRecord* node = nullptr;
            const std::int32_t made = makeMarkupNode(kind, text_.substr(runStart_, at - runStart_), node);
            if (made != kXmlParsed) return made;
        }
        lastEnd_ = static_cast<std::ptrdiff_t>(at + closing.size()) - 1;
        mode_ = kContent;
        at += closing.size();
        return kXmlParsed;
    }

    std::int32_t openMarkup(std::size_t& at) {
        const std::int32_t flushed = flushText(at);
        if (flushed != kXmlParsed) return flushed;
        openQuote_ = 0;
        if (remains(at, 2) && text_[at + 1] == L'/') return closeElement(at);
        if (remains(at, 2) && text_[at + 1] == L'?') return enter(at, 2, kPi);
        if (spells(at, L"<!--")) return enter(at, 4, kComment);
        if (spells(at, L"<![CDATA[")) return enter(at, 9, kCdata);
        return enter(at, 1, kTag);
    }

    std::int32_t enter(std::size_t& at, std::size_t opening, Mode mode) {
        mode_ = mode;
        at += opening;
        runStart_ = at;
        return kXmlParsed;
    }

    // The text since the last markup, when it holds a visible unit: blanks around it kept.
    std::int32_t flushText(std::size_t at) {
        const std::size_t start = static_cast<std::size_t>(lastEnd_ + 1);
        if (start >= at) return kXmlParsed;
        const std::wstring_view run = text_.substr(start, at - start);
        bool visible = false;
        for (const wchar_t unit : run) visible = visible || unit > 32;
        if (!visible) return kXmlParsed;
        XmlNodeRecord* text = newTextRecord(heapSource_, XmlRun::of(run));
        if (text == nullptr) return kXmlNoRecord;
        decodeEntities(text->value);
        return appendToTop(text);
    }

    std::int32_t closeElement(std::size_t& at) {
        XmlNodeRecord* open = peekParseStack(stack_);
        if (open == parent_) return kXmlStrayClose;
        const std::wstring_view name = viewOf(open->name);
        const std::size_t n = name.size();
        if (!remains(at, n + 3) || text_.substr(at + 2, n) != name || text_[at + 2 + n] != L'>') {
            return kXmlMismatchedClose;
        }
        popParseStack(stack_);
        lastEnd_ = static_cast<std::ptrdiff_t>(at + n + 2);
        at += n + 3;
        mode_ = kContent;
        return kXmlParsed;
    }

    std::int32_t appendToTop(XmlNodeRecord* node) {
        if (!appendChildRecord(peekParseStack(stack_), node)) {
            recordRelease(node);
            return kXmlNoRecord;
        }
        return kXmlParsed;
    }

    // A record for the markup's run: an element or processing instruction named by the
    // run up to its first blank with the rest as attributes, or a comment or CDATA
    // section holding the run unchanged. It is appended to the innermost open element.
    std::int32_t makeMarkupNode(XmlNodeType kind, std::wstring_view run, XmlNodeRecord*& node) {
        std::size_t nameEnd = 0;
        while (nameEnd < run.size() && !isBlank(run[nameEnd])) ++nameEnd;
        const XmlRun name(run.data(), static_cast<std::int32_t>(nameEnd));
        const std::wstring_view rest = nameEnd < run.size() ? run.substr(nameEnd + 1) : std::wstring_view();
        switch (kind) {
            case kXmlElement:
            case kXmlPi:
                node = kind == kXmlElement ? newElementRecord(heapSource_, name) : newPiRecord(heapSource_, name);
                if (node != nullptr && parseTagAttributes(node, XmlRun::of(rest)) != 0) {
                    recordRelease(node);
                    node = nullptr;
                }
                break;
            case kXmlComment:
                node = newCommentRecord(heapSource_, XmlRun::of(run));
                break;
            default:
                node = newCdataRecord(heapSource_, XmlRun::of(run));
                break;
        }
        if (node == nullptr) return kXmlNoRecord;
        return appendToTop(node);
    }

    const XmlCounted* heapSource_;
    XmlNodeRecord* parent_;
    std::wstring_view text_;
    bool skipPis_;
    XmlParseStack* stack_ = nullptr;
    Mode mode_ = kContent;
    std::size_t runStart_ = 0;
    std::ptrdiff_t lastEnd_ = -1;
    wchar_t openQuote_ = 0;
};

}  // namespace

XmlByteOrderMark detectBom(std::string_view bytes) {
    if (bytes.size() < 2) return kNoMark;
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (first == 0xEF && second == 0xBB) return kUtf8Mark;
    if (first == 0xFF && second == 0xFE) return kUtf16LeMark;
    if (first == 0xFE && second == 0xFF) return kUtf16BeMark;
    return kNoMark;
}

void swapByteOrder(std::string& bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
}

std::int32_t codePageFromName(std::string_view name) {
    struct Known {
        std::string_view name;
        std::int32_t codePage;
    };
    static constexpr Known kKnown[] = {
        {"utf-8", kUtf8CodePage},       {"gb2312", kGbkCodePage}, {"gbk", kGbkCodePage},
        {"gb18030", 54936},             {"ISO-8859-1", 28591},    {"utf-16", kUtf16LeCodePage},
        {"unicodeFFFE", kUtf16BeCodePage},
    };
    for (const Known& known : kKnown) {
        if (sameNoCase(name, known.name)) return known.codePage;
    }
    return kUtf8CodePage;
}

std::int32_t declaredEncoding(std::string_view text) {
    // Only the declaration itself is searched, so an attribute named encoding further
    // on cannot pass for the document's encoding.
    const std::size_t start = text.find("<?xml");
    if (start == std::string_view::npos) return 0;
    const std::size_t end = text.find("?>", start + 5);
    if (end == std::string_view::npos) return 0;
    const std::string_view declaration = text.substr(start, end - start);
    const std::size_t encoding = declaration.find("encoding");
    if (encoding == std::string_view::npos) return 0;
    const std::size_t equals = declaration.find('=', encoding + 8);
    if (equals == std::string_view::npos) return 0;
    const std::size_t open = declaration.find_first_of("\"'", equals + 1);
    if (open == std::string_view::npos) return 0;
    const std::size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos) return 0;
    return codePageFromName(declaration.substr(open + 1, close - open - 1));
}

std::int32_t readWholeFile(const std::wstring& path, std::string& bytes) {
    const XmlFile file = XmlFile::openForReading(path);
    return file.readAll(bytes) ? kXmlParsed : kXmlFileNotOpened;
}

std::int32_t loadXmlFile(XmlNodeRecord* document, const std::wstring& path) {
    if (document == nullptr) return kXmlNoText;
    std::string bytes;
    if (readWholeFile(path, bytes) != kXmlParsed) return kXmlFileNotOpened;
    removeChildren(document);
    switch (detectBom(bytes)) {
        case kUtf16BeMark:
        case kUtf16LeMark: {
            const bool bigEndian = detectBom(bytes) == kUtf16BeMark;
            document->codePage = bigEndian ? kUtf16BeCodePage : kUtf16LeCodePage;
            const std::wstring units = unitsAfterMark(bytes, bigEndian);
            return parseXml(document, document, untilNul(units), false);
        }
        case kUtf8Mark: {
            document->codePage = kUtf8CodePage;
            return parseConverted(document, std::string_view(bytes).substr(utf8MarkLength(bytes)), kUtf8CodePage);
        }
        case kNoMark:
            break;
    }
    const std::int32_t declared = declaredEncoding(untilNulByte(bytes));
    document->codePage = declared != 0 ? declared : kGbkCodePage;
    return parseConverted(document, bytes, static_cast<unsigned>(document->codePage));
}

std::int32_t loadXmlFileAnsi(XmlNodeRecord* document, std::string_view path) {
    return loadXmlFile(document, textToWide(path));
}

std::int32_t parseWideText(XmlNodeRecord* document, std::wstring_view text) {
    if (document == nullptr || text.empty()) return kXmlNoText;
    removeChildren(document);
    document->codePage = kUtf16LeCodePage;
    return parseXml(document, document, untilNul(text), false);
}

std::int32_t parseAnsiText(XmlNodeRecord* document, std::string_view text) {
    if (document == nullptr) return kXmlNoText;
    removeChildren(document);
    if (document->codePage == 0) document->codePage = declaredEncoding(untilNulByte(text));
    return parseConverted(document, text, static_cast<unsigned>(document->codePage));
}

std::int32_t parseXml(const XmlCounted* heapSource, XmlNodeRecord* parent, std::wstring_view text, bool skipPis) {
    if (!takesChildren(parent)) return kXmlNoText;
    if (heapSource == nullptr) heapSource = parent;
    XmlParseStack* stack = newParseStack();
    if (stack == nullptr) return kXmlNoRecord;
    const std::int32_t result = Parser(heapSource, parent, text, skipPis).run(stack);
    freeParseStack(stack);
    if (result != kXmlParsed) removeChildren(parent);
    return result;
}

XmlParseStack* newParseStack() {
    HANDLE heap = ::HeapCreate(0, 0, 0);
    if (heap == nullptr) return nullptr;
    auto* stack = static_cast<XmlParseStack*>(::HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(XmlParseStack)));
    void* entries = ::HeapAlloc(heap, HEAP_ZERO_MEMORY, kFirstStackCapacity * sizeof(XmlParseStackEntry));
    if (stack == nullptr || entries == nullptr) {
        ::HeapDestroy(heap);
        return nullptr;
    }
    *stack = XmlParseStack{heap, static_cast<XmlParseStackEntry*>(entries), kFirstStackCapacity, true, 0};
    return stack;
}

bool pushParseStack(XmlParseStack* stack, XmlNodeRecord* record) {
    if (stack == nullptr) return false;
    if (stack->count == stack->capacity) {
        const std::size_t capacity = static_cast<std::size_t>(stack->capacity) * 2;
        auto* grown = static_cast<XmlParseStackEntry*>(
            ::HeapAlloc(stack->heap, HEAP_ZERO_MEMORY, capacity * sizeof(XmlParseStackEntry)));
        if (grown == nullptr) return false;
        std::memcpy(grown, stack->entries, static_cast<std::size_t>(stack->count) * sizeof(XmlParseStackEntry));
        ::HeapFree(stack->heap, 0, stack->entries);
        stack->entries = grown;
        stack->capacity = static_cast<std::int32_t>(capacity);
    }
    stack->entries[stack->count++] = XmlParseStackEntry{record, 0};
    return true;
}

XmlNodeRecord* peekParseStack(const XmlParseStack* stack) {
    if (stack == nullptr || stack->count == 0) return nullptr;
    return stack->entries[stack->count - 1].record;
}

XmlNodeRecord* popParseStack(XmlParseStack* stack) {
    XmlNodeRecord* top = peekParseStack(stack);
    if (top != nullptr) --stack->count;
    return top;
}

void freeParseStack(XmlParseStack* stack) {
    if (stack == nullptr) return;
    HANDLE heap = stack->heap;
    if (stack->ownsHeap) {
        ::HeapDestroy(heap);
    } else {
        ::HeapFree(heap, 0, stack->entries);
        ::HeapFree(heap, 0, stack);
    }
}

}  // namespace zorv::xml
