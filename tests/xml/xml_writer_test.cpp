/*
 * Checks the XML writer against exact expected output: a parsed tree is written back as wide text,
 * with or without line breaks and indentation. The tests also cover escaping, encoding names,
 * declared encodings, code-page conversion and file saving. The XmlWriting fixture owns one
 * document from a private heap and parses into it through parsed(). It releases that document in
 * TearDown, so a test body only releases the extra documents it makes. Saved files are loaded
 * again with loadXmlFile and compared by outline, so writing and loading are checked together.
 */
#include "xml/xml_writer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/case_name.h"
#include "tests/xml/private_heap.h"
#include "tests/xml/temp_file.h"
#include "tests/xml/tree_outline.h"
#include "xml/xml_parser.h"

namespace zorv::xml {
namespace {

using testing_support::outlineChildren;

class XmlWriting : public testing::Test {
protected:
    // Releases only the fixture's own document; tests that make further documents release those
    // themselves.
    void TearDown() override { recordRelease(document); }

    // Parses into the fixture's document and hands the same pointer back, so a test can parse and
    // write in one expression. A failed parse is reported but does not stop the test.
    XmlNodeRecord* parsed(std::wstring_view text) {
        EXPECT_EQ(parseXml(document, document, text, false), kXmlParsed);
        return document;
    }

    // Declared before document so that it is constructed first, because document's initializer
    // asks it for a new document.
    testing_support::PrivateHeap heap;
    XmlNodeRecord* document = heap.newDocument();
};

// One writing case: the input text, whether formatting is on, and the exact wide text the writer
// must produce.
struct WriteCase {
    const char* name;
    std::wstring_view xml;
    bool format;
    std::wstring_view written;
};

// A row prints as its name, so test names stay short and the same from run to run.
void PrintTo(const WriteCase& row, std::ostream* out) { *out << row.name; }

class WriterOutput : public XmlWriting, public testing::WithParamInterface<WriteCase> {};

TEST_P(WriterOutput, WritesEachKindAsXml) {
    EXPECT_EQ(toXmlBytes(parsed(GetParam().xml), GetParam().format), GetParam().written);
}

// Formatting puts each node on its own line with CRLF endings and two spaces per level, and text
// stays on the line of what precedes it. Whitespace-only text in the input does not reappear,
// attributes come out in double quotes, and empty elements are written self-closed.
INSTANTIATE_TEST_SUITE_P(
    Documents, WriterOutput,
    testing::Values(
        WriteCase{"EmptyElement", L"<a></a>", false, L"<a/>"},
        WriteCase{"OneLineWithoutFormatting", L"<?xml version='1.0'?><a x='1'>\r\n <b>t</b><c/></a>", false,
                  L"<?xml version=\"1.0\"?><a x=\"1\"><b>t</b><c/></a>"},
        WriteCase{"NestedElementsIndented", L"<a><b/><c>t</c></a>", true, L"<a>\r\n  <b/>\r\n  <c>t</c>\r\n</a>\r\n"},
        WriteCase{"TwoLevelsDeep", L"<a><b><c/></b></a>", true, L"<a>\r\n  <b>\r\n    <c/>\r\n  </b>\r\n</a>\r\n"},
        WriteCase{"TopLevelNodesNotIndented", L"<?xml version='1.0'?><!--c--><a/>", true,
                  L"<?xml version=\"1.0\"?>\r\n<!--c-->\r\n<a/>\r\n"},
        WriteCase{"TextRunsOnAfterWhatPrecedesIt", L"<a>x<b/></a>", true, L"<a>x\r\n  <b/>\r\n</a>\r\n"},
        WriteCase{"ApostropheAloneStays", L"<a>it's</a>", false, L"<a>it's</a>"},
        WriteCase{"AmpersandEscapesQuotesToo", L"<a>&amp;'\"</a>", false, L"<a>&amp;&apos;&quot;</a>"},
        WriteCase{"LessAndGreater", L"<a>&lt;b&gt;</a>", false, L"<a>&lt;b&gt;</a>"},
        WriteCase{"AttributeApostropheStays", L"<a t=\"it's\"/>", false, L"<a t=\"it's\"/>"},
        WriteCase{"AttributeDoubleQuoteEscaped", L"<a t='say \"hi\"'/>", false, L"<a t=\"say &quot;hi&quot;\"/>"},
        WriteCase{"AttributeEntities", L"<a t=\"&lt;&amp;\"/>", false, L"<a t=\"&lt;&amp;\"/>"},
        WriteCase{"CommentAndCdataUnchanged", L"<a><!-- <&> --><![CDATA[<&>]]></a>", false,
                  L"<a><!-- <&> --><![CDATA[<&>]]></a>"},
        WriteCase{"ProcessingInstructionAttributes", L"<?pi a='1' b=\"2\"?>", false, L"<?pi a=\"1\" b=\"2\"?>"}),
    testing_support::CaseName());

// Quotes stay as they are in text with nothing else to escape, but when the text also holds an
// ampersand they are replaced too. Existing entities are not recognised, so "&amp;" becomes
// "&amp;amp;". Attributes escape the double quote but keep the apostrophe.
TEST(XmlEscaping, ReplacesOnlyWhenTheTextNeedsIt) {
    EXPECT_EQ(escapeXmlText(L"plain 'quoted' \"text\""), L"plain 'quoted' \"text\"");
    EXPECT_EQ(escapeXmlText(L"a&b'<c>\""), L"a&amp;b&apos;&lt;c&gt;&quot;");
    EXPECT_EQ(escapeXmlText(L"&amp;"), L"&amp;amp;");
    EXPECT_EQ(escapeXmlText(L""), L"");
    EXPECT_EQ(escapeXmlAttribute(L"a\"b"), L"a&quot;b");
    EXPECT_EQ(escapeXmlAttribute(L"it's"), L"it's");
}

// Writes the same tree unformatted and then formatted, parses each result into a fresh document
// and requires the same outline, so any escaping the writer adds must be undone by the parser.
TEST_F(XmlWriting, WrittenTextParsesBackToTheSameTree) {
    parsed(L"<?xml version='1.0'?><r a=\"&lt;'&quot;\"><x>&amp;quot; it's</x><y><z/><![CDATA[c]]></y></r>");
    const std::string tree = outlineChildren(document);
    for (const bool format : {false, true}) {
        const std::wstring text = toXmlBytes(document, format);
        XmlNodeRecord* again = heap.newDocument();
        EXPECT_EQ(parseXml(again, again, text, false), kXmlParsed);
        EXPECT_EQ(outlineChildren(again), tree) << format;
        recordRelease(again);
    }
}

// Builds a chain of 100000 nested d elements directly with the record functions; writing it must
// not exhaust the stack.
TEST_F(XmlWriting, VeryDeepTreesAreWrittenWithoutRecursion) {
    constexpr int kDepth = 100000;
    XmlNodeRecord* parent = document;
    for (int level = 0; level < kDepth; ++level) {
        XmlNodeRecord* child = newElementRecord(document, XmlRun::of(L"d"));
        appendChildRecord(parent, child);
        parent = child;
    }
    // The innermost element is written as <d/> (4 characters) and each of the other 99999 as <d>
    // plus </d> (7), so the expected length is 99999 * 7 + 4 = 699997.
    EXPECT_EQ(toXmlBytes(document, false).size(), static_cast<std::size_t>(kDepth - 1) * 7 + 4);
}

// One save case: the document's code page and the bytes the saved file must start and end with.
struct SaveCase {
    const char* name;
    std::int32_t codePage;
    std::string start;
    std::string end;
};

void PrintTo(const SaveCase& row, std::ostream* out) { *out << row.name; }

class SavedFiles : public XmlWriting, public testing::WithParamInterface<SaveCase> {
protected:
    testing_support::TempFile file;
};

// The attribute and the text are outside ASCII, so each code page has to convert them; after
// loading, the detected code page and the outline must match what was saved.
TEST_P(SavedFiles, CarryTheMarkOfTheirCodePageAndLoadBack) {
    parsed(L"<?xml version=\"1.0\"?><a t=\"\x4E2D\">\x6587</a>");
    const std::string tree = outlineChildren(document);
    document->codePage = GetParam().codePage;
    ASSERT_TRUE(saveXmlFile(document, file.path(), false));
    const std::string bytes = file.read();
    EXPECT_TRUE(bytes.starts_with(GetParam().start)) << bytes;
    EXPECT_TRUE(bytes.ends_with(GetParam().end)) << bytes;

    XmlNodeRecord* loaded = heap.newDocument();
    EXPECT_EQ(loadXmlFile(loaded, file.path()), kXmlParsed);
    EXPECT_EQ(loaded->codePage, GetParam().codePage);
    EXPECT_EQ(outlineChildren(loaded), tree);
    recordRelease(loaded);
}

// The UTF cases expect a byte-order mark before the declaration and the GBK case expects none;
// both UTF-16 endings expect a zero code unit after the final '>' in that byte order.
INSTANTIATE_TEST_SUITE_P(
    CodePages, SavedFiles,
    testing::Values(SaveCase{"Utf8", 65001, "\xEF\xBB\xBF<?xml", "\xE6\x96\x87</a>"},
                    SaveCase{"Utf16LittleEndian", 1200, std::string("\xFF\xFE<\0?\0", 6), std::string(">\0\0\0", 4)},
                    SaveCase{"Utf16BigEndian", 1201, std::string("\xFE\xFF\0<\0?", 6), std::string("\0>\0\0", 4)},
                    SaveCase{"Gbk", 936, "<?xml", "\xCE\xC4</a>"}),
    testing_support::CaseName());

// Each refusal returns false: a null document, a folder that does not exist, a code page that
// cannot convert, and an empty narrow path.
TEST_F(XmlWriting, SavingRefusesWhatItCannotWrite) {
    EXPECT_FALSE(saveXmlFile(nullptr, L"x.xml", false));
    parsed(L"<a/>");
    EXPECT_FALSE(saveXmlFile(document, L"Z:\\no\\such\\folder\\x.xml", false));
    testing_support::TempFile file;
    ASSERT_TRUE(file.write("kept"));
    document->codePage = 12345;  // no such code page: nothing can be converted
    EXPECT_FALSE(saveXmlFile(document, file.path(), false));
    EXPECT_EQ(file.read(), "kept") << "a text that cannot be converted leaves the file alone";
    EXPECT_FALSE(saveXmlFileAnsi(document, "", false));
}

// toXmlText converts to the document's code page; a UTF-16 code page or a null document gives an
// empty string instead.
TEST_F(XmlWriting, EightBitTextFollowsTheDocumentCodePage) {
    parsed(L"<a>\x6587</a>");
    document->codePage = 936;
    EXPECT_EQ(toXmlText(document, false), "<a>\xCE\xC4</a>");
    document->codePage = 65001;
    EXPECT_EQ(toXmlText(document, false), "<a>\xE6\x96\x87</a>");
    document->codePage = 1200;
    EXPECT_EQ(toXmlText(document, false), "") << "UTF-16 is no 8-bit code page";
    EXPECT_EQ(toXmlText(nullptr, false), "");
}

// Returns 0 for a null document and 1 otherwise; it also stores the code page in the document and
// replaces an existing encoding attribute rather than adding a second one, as the second call
// shows.
TEST_F(XmlWriting, DeclaredEncodingIsSetOrAddedOnTheDeclaration) {
    EXPECT_EQ(setDeclaredEncoding(nullptr, 936), 0);
    parsed(L"<?xml version=\"1.0\"?><a/>");
    EXPECT_EQ(setDeclaredEncoding(document, 936), 1);
    EXPECT_EQ(document->codePage, 936);
    EXPECT_EQ(outlineChildren(document), "?xml(version=1.0,encoding=gb2312)a");
    EXPECT_EQ(setDeclaredEncoding(document, 1201), 1);
    EXPECT_EQ(outlineChildren(document), "?xml(version=1.0,encoding=unicodeFFFE)a");
}

// On a document with no declaration, one is made at the front with version 1.0 and the encoding; a
// nested element named xml does not count as a declaration.
TEST_F(XmlWriting, ADeclarationIsMadeAtTheStartOfTheDocument) {
    EXPECT_EQ(setDeclaredEncoding(document, 65001), 1);
    EXPECT_EQ(outlineChildren(document), "?xml(version=1.0,encoding=utf-8)");

    XmlNodeRecord* other = heap.newDocument();
    parseXml(other, other, L"<config><xml/></config>", false);
    EXPECT_EQ(setDeclaredEncoding(other, 54936), 1);
    EXPECT_EQ(outlineChildren(other), "?xml(version=1.0,encoding=gb18030)config{xml}")
        << "an element holding one named xml is no declaration";
    recordRelease(other);
}

// Code page 0 falls back to utf-8.
TEST(XmlEncodingNames, FollowTheCodePage) {
    EXPECT_EQ(encodingName(936), "gb2312");
    EXPECT_EQ(encodingName(1200), "utf-16");
    EXPECT_EQ(encodingName(1201), "unicodeFFFE");
    EXPECT_EQ(encodingName(28591), "ISO-8859-1");
    EXPECT_EQ(encodingName(54936), "gb18030");
    EXPECT_EQ(encodingName(65001), "utf-8");
    EXPECT_EQ(encodingName(0), "utf-8");
}

// A new buffer starts with capacity 1024 and length 0.
TEST(XmlTextBuffers, GrowGeometricallyAndStayTerminated) {
    XmlTextBuffer* buffer = newTextBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->capacity, 1024);
    EXPECT_EQ(buffer->length, 0);
    const std::wstring piece(600, L'x');
    EXPECT_TRUE(appendToTextBuffer(buffer, piece));
    // Growing for the first 600 units gives 2 * 1024 + 2 * 600 + 2 = 3250.
    EXPECT_EQ(buffer->capacity, 2 * 1024 + 2 * 600 + 2);
    EXPECT_TRUE(appendToTextBuffer(buffer, piece));
    EXPECT_EQ(buffer->length, 1200);
    // Length counts units without the terminator, which sits at data[length].
    EXPECT_EQ(buffer->data[buffer->length], L'\0');
    EXPECT_EQ(textBufferBytes(buffer), piece + piece);
    // recordRelease also frees text buffers and reports 0 for one.
    EXPECT_EQ(recordRelease(buffer), 0);
}

}  // namespace
}  // namespace zorv::xml
