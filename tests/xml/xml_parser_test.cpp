/*
 * Checks the XML parser from the outside: the codes and trees parseXml gives for short texts,
 * in-place entity decoding, byte-order-mark and declaration sniffing, file loading in each
 * supported encoding, the wide and ANSI text entry points, and the parse stack. Parsing fixtures
 * own a PrivateHeap and a document record made from it, and they release that document after each
 * test. Trees are compared as outline strings of the document's children, so one expected string
 * covers node kinds, names, attributes and nesting. Each parameter table prints a row by its name,
 * and that name becomes the test name.
 */
#include "xml/xml_parser.h"

#include <gtest/gtest.h>

#include <random>
#include <ostream>
#include <string>

#include "tests/support/case_name.h"
#include "tests/xml/private_heap.h"
#include "tests/xml/temp_file.h"
#include "tests/xml/tree_outline.h"
#include "xml/xml_text.h"

namespace zorv::xml {
namespace {

using testing_support::outlineChildren;

class XmlParsing : public testing::Test {
protected:
    // Releasing the document once frees every record parsed into it, so tests only release records
    // they made outside the tree.
    void TearDown() override { recordRelease(document); }

    // Passes the document for both record arguments, as the parsing tests here do; skipPis reads
    // processing instructions without making records for them.
    std::int32_t parse(std::wstring_view text, bool skipPis = false) { return parseXml(document, document, text, skipPis); }

    // Declared before document because members initialise in declaration order, and document is
    // made from this heap.
    testing_support::PrivateHeap heap;
    XmlNodeRecord* document = heap.newDocument();
};

// Expected outline in the notation the rows show: quoted text, #...# for comments, [...] for
// CDATA, a leading ? for processing instructions, (name=value,...) for attributes and {...} for
// children.
struct ParseCase {
    const char* name;
    std::wstring_view text;
    std::int32_t result;
    std::string tree;
};

// A row prints as its name, so test names stay short and the same from run to run.
void PrintTo(const ParseCase& row, std::ostream* out) { *out << row.name; }

class ParseResults : public XmlParsing, public testing::WithParamInterface<ParseCase> {};

// Every failing row expects an empty outline, because a failed parse leaves the document with no
// children.
TEST_P(ParseResults, GiveTheirCodeAndTree) {
    EXPECT_EQ(parse(GetParam().text), GetParam().result);
    EXPECT_EQ(outlineChildren(document), GetParam().tree);
}

// The rows set the parser's lenient rules. Text that is all blanks between tags is dropped, but
// other text keeps its blanks. An element left open is kept, while an unfinished start tag at the
// end makes nothing. Text after the last tag is dropped. Entities decode in text and attribute
// values but not in comments or CDATA, and character references stay as written. Quotes in text,
// comments and PIs start no quoted run. A DOCTYPE with an internal subset is read partly as text.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseResults,
    testing::Values(
        ParseCase{"Empty", L"", kXmlParsed, ""},
        ParseCase{"DeclarationAndRoot", L"<?xml version=\"1.0\" encoding='utf-8'?>\r\n<root/>", kXmlParsed,
                  "?xml(version=1.0,encoding=utf-8)root"},
        ParseCase{"EmptyElementThenText", L"<a><b/>x</a>", kXmlParsed, "a{b\"x\"}"},
        ParseCase{"BlanksBetweenTagsMakeNoText", L"<a>\r\n  <b />\r\n\t</a>", kXmlParsed, "a{b}"},
        ParseCase{"TextKeepsItsBlanks", L"<a>  x  y </a>", kXmlParsed, "a{\"  x  y \"}"},
        ParseCase{"CloseWithNothingOpen", L"</a>", kXmlStrayClose, ""},
        ParseCase{"CloseNamingAnotherElement", L"<a><b></a></b>", kXmlMismatchedClose, ""},
        ParseCase{"BlankBeforeCloseMark", L"<a></a >", kXmlMismatchedClose, ""},
        ParseCase{"CloseCutShort", L"<abc></ab", kXmlMismatchedClose, ""},
        ParseCase{"StartTagLeftOpen", L"<a>", kXmlParsed, "a"},
        ParseCase{"UnfinishedStartTagMakesNothing", L"<a><b x=\"1", kXmlParsed, "a"},
        ParseCase{"TextAfterLastTagIsDropped", L"<a/>tail", kXmlParsed, "a"},
        ParseCase{"CommentKeepsItsBlanks", L"<a><!-- c --></a>", kXmlParsed, "a{# c #}"},
        ParseCase{"CdataHoldsMarkupAsWritten", L"<a><![CDATA[x<y&lt;]]></a>", kXmlParsed, "a{[x<y&lt;]}"},
        ParseCase{"EntitiesInCommentsStay", L"<!--&lt;-->", kXmlParsed, "#&lt;#"},
        ParseCase{"GreaterThanInQuotedValue", L"<a b=\"x>y\" c='z'/>", kXmlParsed, "a(b=x>y,c=z)"},
        ParseCase{"EntitiesInAttributeValues", L"<a b=\"&lt;&lt;\"/>", kXmlParsed, "a(b=<<)"},
        ParseCase{"TwoEntitiesInARow", L"<a>&lt;&lt;</a>", kXmlParsed, "a{\"<<\"}"},
        ParseCase{"EscapedAmpersandDecodedOnce", L"<a>&amp;quot; &amp;lt;</a>", kXmlParsed, "a{\"&quot; &lt;\"}"},
        ParseCase{"CrlfEntity", L"<a>x&crlf;y</a>", kXmlParsed, "a{\"x\r\ny\"}"},
        ParseCase{"CharacterReferencesStay", L"<a>&#233;&#x41;&nbsp;</a>", kXmlParsed, "a{\"&#233;&#x41;&nbsp;\"}"},
        ParseCase{"ApostropheInText", L"<a>it's <b>x</b></a><c/>", kXmlParsed, "a{\"it's \"b{\"x\"}}c"},
        ParseCase{"QuoteInText", L"<a>say \"hi</a><c/>", kXmlParsed, "a{\"say \"hi\"}c"},
        ParseCase{"GreaterThanInText", L"<a>1 > 0</a><c/>", kXmlParsed, "a{\"1 > 0\"}c"},
        ParseCase{"PiCloseInText", L"<a>why?></a>", kXmlParsed, "a{\"why?>\"}"},
        ParseCase{"PiCloseInStartTag", L"<a ?>", kXmlStrayClose, ""},
        ParseCase{"ApostropheInCommentDoesNotLeak", L"<!-- don't --><a/>", kXmlParsed, "# don't #a"},
        ParseCase{"CommentCloseInText", L"<a>x --> y</a>", kXmlParsed, "a{\"x --> y\"}"},
        ParseCase{"DoctypeIsAnOpenElement", L"<!DOCTYPE r><r/>", kXmlParsed, "!DOCTYPE{r}"},
        ParseCase{"PrefixedNamesAndNamespaces", L"<p:a xmlns:p=\"urn:x\"><p:b p:c=\"1\"/></p:a>", kXmlParsed,
                  "p:a(xmlns:p=urn:x){p:b(p:c=1)}"},
        ParseCase{"AttributesOnLinesOfTheirOwn", L"<a\r\n  x=\"1\"\r\n  y = '2'>t</a>", kXmlParsed, "a(x=1,y=2){\"t\"}"},
        ParseCase{"BareNameTakesTheNextValue", L"<a b c=\"1\"/>", kXmlParsed, "a(b=1)"},
        ParseCase{"UnfinishedTagIsReadAsText", L"<a><b c <d/></a>", kXmlParsed, "a{\"<b c \"d}"},
        ParseCase{"PiInContent", L"<a><?pi x='1'?></a>", kXmlParsed, "a{?pi(x=1)}"},
        ParseCase{"ApostropheInPiHidesNothing", L"<r><?pi don't?><a/></r>", kXmlParsed, "r{?pia}"},
        ParseCase{"LessThanInPiIsItsText", L"<r><?pi a<b?><a/></r>", kXmlParsed, "r{?pia}"},
        ParseCase{"PiInDoctypeKeepsTheRoot", L"<!DOCTYPE r [<?pi don't?>]><r><a/></r>", kXmlParsed,
                  "\"<!DOCTYPE r [\"?pi\"]>\"r{a}"},
        ParseCase{"PiEndsAtItsFirstCloseMarkEvenInQuotes", L"<?pi a='?>'?><r/>", kXmlParsed, "?pi(a)\"'?>\"r"},
        ParseCase{"PiPairsAreReadLikeATag", L"<?p a b='1'?>", kXmlParsed, "?p(a=1)"}),
    testing_support::CaseName());

// The removeChildren call between the two parses keeps the second outline to the second text only.
// With the flag set, even the xml declaration makes no node, and a PI body holding an apostrophe
// and a tag opens nothing.
TEST_F(XmlParsing, SkipFlagReadsProcessingInstructionsWithoutMakingThem) {
    EXPECT_EQ(parse(L"<?xml version=\"1.0\"?><a><?pi?></a>", true), kXmlParsed);
    EXPECT_EQ(outlineChildren(document), "a");
    removeChildren(document);
    EXPECT_EQ(parse(L"<a><?pi don't <b>?><c/></a>", true), kXmlParsed);
    EXPECT_EQ(outlineChildren(document), "a{c}");
}

// The complete <a/> is gone as well as <b>: the mismatched close removes everything built before
// it, not just the open branch.
TEST_F(XmlParsing, AFailedParseLeavesTheParentEmpty) {
    EXPECT_EQ(parse(L"<a/><b>text<c/></d>"), kXmlMismatchedClose);
    EXPECT_EQ(document->firstChild, nullptr);
}

// Parsing under an existing element appends to it, and the parser's open set starts empty beneath
// it, so a close tag naming that element counts as stray. A text record takes no children and
// gives kXmlNoText. The text record is never attached, so the test releases it itself.
TEST_F(XmlParsing, ParsesUnderAnElementAndRefusesParentsThatTakeNoChildren) {
    ASSERT_EQ(parse(L"<root/>"), kXmlParsed);
    XmlNodeRecord* root = document->firstChild;
    EXPECT_EQ(parseXml(root, root, L"<x/>text", false), kXmlParsed);
    EXPECT_EQ(outlineChildren(document), "root{x}") << "text after the last tag is not kept";
    EXPECT_EQ(parseXml(root, root, L"</root>", false), kXmlStrayClose) << "the parent is not closable from inside";
    XmlNodeRecord* text = newTextRecord(document, XmlRun::of(L"t"));
    EXPECT_EQ(parseXml(text, text, L"<x/>", false), kXmlNoText);
    recordRelease(text);
}

// 50000 levels is far past the stack's first capacity of 1024, so the stack must grow. The loop
// follows firstChild through elements, and the first non-element it reaches should be the leaf
// text.
TEST_F(XmlParsing, NestingDeeperThanTheFirstStackGrowsIt) {
    constexpr int kDepth = 50000;
    std::wstring text;
    for (int i = 0; i < kDepth; ++i) text += L"<d>";
    text += L"leaf";
    for (int i = 0; i < kDepth; ++i) text += L"</d>";
    ASSERT_EQ(parse(text), kXmlParsed);
    int depth = 0;
    const XmlNodeRecord* node = document->firstChild;
    while (node != nullptr && node->type == kXmlElement) {
        ++depth;
        node = node->firstChild;
    }
    EXPECT_EQ(depth, kDepth);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->value, L"leaf");
}

// 1 << 20 is 1048576 units, all of which must come back from the attribute unchanged.
TEST_F(XmlParsing, HugeAttributeValuesAreKeptWhole) {
    const std::wstring value(1 << 20, L'v');
    ASSERT_EQ(parse(L"<a big=\"" + value + L"\"/>"), kXmlParsed);
    EXPECT_EQ(viewOf(document->firstChild->firstAttribute->value), value);
}

// Every prefix is tried, from the empty text up to the whole sample, so each point where a
// construct can be cut is covered.
TEST_F(XmlParsing, GarbageAndEveryTruncationEndInACodeWithoutHarm) {
    const std::wstring sample =
        L"<?xml version=\"1.0\"?><!-- c --><p:r xmlns:p='u' a=\"1\"><b x='&lt;'>t&amp;x<![CDATA[<d>]]></b><e/></p:r>";
    for (std::size_t length = 0; length <= sample.size(); ++length) {
        const std::int32_t result = parse(std::wstring_view(sample).substr(0, length));
        EXPECT_TRUE(result == kXmlParsed || result == kXmlStrayClose || result == kXmlMismatchedClose) << length;
    }
    // A fixed seed makes the 300 random texts the same on every run, so a failure can be replayed.
    std::mt19937 random(7);
    const std::wstring alphabet = L"<>/?!-[]'\"=&; abx\r\n\x4E2D";
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 199 units, each drawn from a set rich in markup characters.
        std::wstring text(random() % 200, L' ');
        for (wchar_t& unit : text) unit = alphabet[random() % alphabet.size()];
        const std::int32_t result = parse(text);
        // Together these bounds mean kXmlMismatchedClose is the lowest code parseXml may return
        // and kXmlParsed is not above zero.
        EXPECT_LE(result, 0);
        EXPECT_GE(result, kXmlMismatchedClose);
        // Rounds share one document, so this also holds when earlier rounds succeeded and left
        // children behind.
        if (result != kXmlParsed) {
            EXPECT_EQ(document->firstChild, nullptr);
        }
    }
}

struct EntityCase {
    const char* name;
    std::wstring_view text;
    std::wstring_view decoded;
};

void PrintTo(const EntityCase& row, std::ostream* out) { *out << row.name; }

class Entities : public testing::TestWithParam<EntityCase> {};

// decodeEntities works in place on a zero-ended buffer, returns the new length and zeroes the
// units it freed. For example, "&lt;" has 4 units and becomes "<" with length 1, and units 1 to 3
// must then be zero.
TEST_P(Entities, DecodeInOnePassInPlace) {
    std::wstring text(GetParam().text);
    const std::int32_t length = decodeEntities(text.data());
    EXPECT_EQ(std::wstring_view(text.c_str()), GetParam().decoded);
    EXPECT_EQ(length, static_cast<std::int32_t>(GetParam().decoded.size()));
    for (std::size_t i = static_cast<std::size_t>(length); i < text.size(); ++i) EXPECT_EQ(text[i], L'\0');
}

// Only the six named entities decode, in one pass: "&amp;quot;" becomes "&quot;" and goes no
// further. Unknown names, numeric references, lone ampersands and a name without its semicolon
// stay as written.
INSTANTIATE_TEST_SUITE_P(
    Texts, Entities,
    testing::Values(EntityCase{"None", L"plain", L"plain"},
                    EntityCase{"AllSix", L"&lt;&gt;&amp;&apos;&quot;&crlf;", L"<>&'\"\r\n"},
                    EntityCase{"EscapedEntityNames", L"&amp;quot;&amp;apos;&amp;crlf;&amp;amp;", L"&quot;&apos;&crlf;&amp;"},
                    EntityCase{"UnknownAndNumericStay", L"&nbsp;&#65;&#x42;", L"&nbsp;&#65;&#x42;"},
                    EntityCase{"LoneAmpersands", L"a & b &", L"a & b &"},
                    EntityCase{"CutShort", L"&lt", L"&lt"},
                    EntityCase{"AroundText", L"x&lt;y&gt;z", L"x<y>z"}),
    testing_support::CaseName());

// Only the first two bytes are compared, so "\xEF\xBB" alone already counts as a UTF-8 mark, while
// a single "\xFF" is too short to be any mark.
TEST(XmlEncodings, MarksAreRecognisedByTheirFirstTwoBytes) {
    EXPECT_EQ(detectBom("\xEF\xBB\xBF<a/>"), kUtf8Mark);
    EXPECT_EQ(detectBom("\xEF\xBB"), kUtf8Mark);
    EXPECT_EQ(detectBom("\xFF\xFE"), kUtf16LeMark);
    EXPECT_EQ(detectBom("\xFE\xFF"), kUtf16BeMark);
    EXPECT_EQ(detectBom("\xFF"), kNoMark);
    EXPECT_EQ(detectBom("<a/>"), kNoMark);
}

// Case is ignored, and GB2312 and gbk share one code page. windows-1252 gives 65001, the same
// value as the unknown name in the declaration table below.
TEST(XmlEncodings, NamesMapToCodePagesWithoutRegardToCase) {
    EXPECT_EQ(codePageFromName("UTF-8"), 65001);
    EXPECT_EQ(codePageFromName("GB2312"), 936);
    EXPECT_EQ(codePageFromName("gbk"), 936);
    EXPECT_EQ(codePageFromName("GB18030"), 54936);
    EXPECT_EQ(codePageFromName("iso-8859-1"), 28591);
    EXPECT_EQ(codePageFromName("utf-16"), 1200);
    EXPECT_EQ(codePageFromName("UnicodeFFFE"), 1201);
    EXPECT_EQ(codePageFromName("windows-1252"), 65001);
}

struct DeclarationCase {
    const char* name;
    std::string_view text;
    // 0 means no encoding was found.
    std::int32_t codePage;
};

void PrintTo(const DeclarationCase& row, std::ostream* out) { *out << row.name; }

class Declarations : public testing::TestWithParam<DeclarationCase> {};

// declaredEncoding looks only at a leading, closed <?xml ... ?> declaration. It gives 0 when the
// declaration is missing or unclosed, when the encoding quote never closes, or when encoding
// appears only on a later element. A declared name it does not know gives 65001.
TEST_P(Declarations, NameTheirEncoding) { EXPECT_EQ(declaredEncoding(GetParam().text), GetParam().codePage); }

INSTANTIATE_TEST_SUITE_P(
    Texts, Declarations,
    testing::Values(DeclarationCase{"DoubleQuoted", "<?xml version=\"1.0\" encoding=\"gbk\"?><a/>", 936},
                    DeclarationCase{"SingleQuoted", "<?xml version='1.0' encoding='utf-8'?><a/>", 65001},
                    DeclarationCase{"BlanksAroundEquals", "<?xml encoding = \"GB18030\" ?>", 54936},
                    DeclarationCase{"NoEncoding", "<?xml version=\"1.0\"?><a/>", 0},
                    DeclarationCase{"EncodingOnlyAfterTheDeclaration", "<?xml version=\"1.0\"?><a encoding=\"gbk\"/>", 0},
                    DeclarationCase{"Unclosed", "<?xml version=\"1.0\" encoding=\"gbk\"", 0},
                    DeclarationCase{"QuoteNotClosed", "<?xml encoding=\"gbk?>", 0},
                    DeclarationCase{"NoDeclaration", "<a encoding=\"gbk\"/>", 0},
                    DeclarationCase{"UnknownName", "<?xml encoding=\"x-mac\"?>", 65001}),
    testing_support::CaseName());

// The same tree in every encoding a file can come in.
constexpr std::string_view kGbkText = "<a t=\"\xD6\xD0\">\xCE\xC4</a>";   // "中" and "文" in GBK
// The same tree as kGbkText, written in UTF-8. Files in every encoding below must decode to
// kChineseTree.
constexpr std::string_view kUtf8Text = "<a t=\"\xE4\xB8\xAD\">\xE6\x96\x87</a>";
// The outline holds UTF-8 bytes, so the comparison is made in UTF-8 whatever the file's encoding.
const std::string kChineseTree = "a(t=\xE4\xB8\xAD){\"\xE6\x96\x87\"}";

// Writes the mark (FF FE for little endian, FE FF for big endian), then splits each unit into two
// bytes in that order. L'<' (0x3C) becomes 3C 00 little endian and 00 3C big endian.
std::string utf16(std::wstring_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const wchar_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct FileCase {
    const char* name;
    std::string bytes;
    std::int32_t codePage;
    std::string tree;
};

void PrintTo(const FileCase& row, std::ostream* out) { *out << row.name; }

// Each row gets its own temporary file through this member.
class XmlFiles : public XmlParsing, public testing::WithParamInterface<FileCase> {
protected:
    testing_support::TempFile file;
};

// The code page must be set on the document, not just used for decoding, and must be 936 when the
// file has neither a mark nor a declaration.
TEST_P(XmlFiles, LoadWithTheirMarkOrDeclaredEncoding) {
    ASSERT_TRUE(file.write(GetParam().bytes));
    EXPECT_EQ(loadXmlFile(document, file.path()), kXmlParsed);
    EXPECT_EQ(document->codePage, GetParam().codePage);
    EXPECT_EQ(outlineChildren(document), GetParam().tree);
}

// A trailing odd byte in UTF-16 is ignored. A zero byte ends the text, even when more markup
// follows it. An encoding attribute on a later element changes nothing. An unknown declared name
// reads as UTF-8. An empty file still loads and takes code page 936.
INSTANTIATE_TEST_SUITE_P(
    Encodings, XmlFiles,
    testing::Values(
        FileCase{"Utf8WithMark", "\xEF\xBB\xBF" + std::string(kUtf8Text), 65001, kChineseTree},
        FileCase{"Utf8MarkOfTwoBytes", "\xEF\xBB" + std::string(kUtf8Text), 65001, kChineseTree},
        FileCase{"Utf8MarkWithAnotherThirdByte", "\xEF\xBB\xBE" + std::string(kUtf8Text), 65001, kChineseTree},
        FileCase{"Utf8MarkAlone", "\xEF\xBB", 65001, ""},
        FileCase{"Utf8Declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + std::string(kUtf8Text), 65001,
                 "?xml(version=1.0,encoding=UTF-8)" + kChineseTree},
        FileCase{"Utf8DeclaredInApostrophes", "<?xml version='1.0' encoding='utf-8'?>" + std::string(kUtf8Text), 65001,
                 "?xml(version=1.0,encoding=utf-8)" + kChineseTree},
        FileCase{"Utf16LittleEndian", utf16(L"<a t=\"\x4E2D\">\x6587</a>", false), 1200, kChineseTree},
        FileCase{"Utf16BigEndian", utf16(L"<a t=\"\x4E2D\">\x6587</a>", true), 1201, kChineseTree},
        FileCase{"Utf16OddLength", utf16(L"<a t=\"\x4E2D\">\x6587</a>", false) + "<", 1200, kChineseTree},
        FileCase{"GbkDeclared", "<?xml version=\"1.0\" encoding=\"gbk\"?>" + std::string(kGbkText), 936,
                 "?xml(version=1.0,encoding=gbk)" + kChineseTree},
        FileCase{"GbkUndeclared", std::string(kGbkText), 936, kChineseTree},
        FileCase{"GbkWithEncodingAttributeLater", "<?xml version=\"1.0\"?>" + std::string(kGbkText) + "<b encoding=\"utf-8\"/>",
                 936, "?xml(version=1.0)" + kChineseTree + "b(encoding=utf-8)"},
        FileCase{"UnknownEncodingReadsAsUtf8", "<?xml encoding=\"x-unknown\"?>" + std::string(kUtf8Text), 65001,
                 "?xml(encoding=x-unknown)" + kChineseTree},
        FileCase{"Empty", "", 936, ""},
        FileCase{"BytesAfterAZeroByteAreIgnored", std::string("<a/>\0<b/>", 9), 936, "a"}),
    testing_support::CaseName());

// 700 items are written with an even and then an odd byte count into the same document. Each load
// must still find exactly 700 children under the first child.
TEST_F(XmlParsing, FilesLongerThanOneReadBlockAreReadWholeAndNoFurther) {
    std::wstring text = L"<list>";
    for (int i = 0; i < 700; ++i) text += L"<item n=\"" + std::to_wstring(i) + L"\"/>";
    text += L"</list>";
    for (const bool odd : {false, true}) {
        testing_support::TempFile file;
        ASSERT_TRUE(file.write(utf16(text, false) + (odd ? "x" : "")));
        ASSERT_EQ(loadXmlFile(document, file.path()), kXmlParsed);
        EXPECT_EQ(childCountOf(document->firstChild), 700);
    }
}

// A path that cannot be opened gives kXmlFileNotOpened and leaves the earlier tree untouched. A
// null document gives kXmlNoText.
TEST_F(XmlParsing, AMissingFileIsReportedAndLeavesTheDocumentAsItWas) {
    ASSERT_EQ(parse(L"<kept/>"), kXmlParsed);
    EXPECT_EQ(loadXmlFile(document, L"Z:\\no\\such\\folder\\file.xml"), kXmlFileNotOpened);
    EXPECT_EQ(outlineChildren(document), "kept");
    EXPECT_EQ(loadXmlFile(nullptr, L"x.xml"), kXmlNoText);
}

// The view is 9 units long, but parsing stops at the zero unit, so only <a/> is read. 1200 is the
// value codePageFromName gives for utf-16.
TEST_F(XmlParsing, WideTextSetsUtf16AndAnEmptyTextIsRefused) {
    EXPECT_EQ(parseWideText(document, L""), kXmlNoText);
    EXPECT_EQ(parseWideText(document, std::wstring_view(L"<a/>\0<b/>", 9)), kXmlParsed);
    EXPECT_EQ(document->codePage, 1200);
    EXPECT_EQ(outlineChildren(document), "a");
}

// Each parseAnsiText call replaces the document's children, as the later outlines show. The GBK
// row converts with the system ANSI code page, so this expectation holds only where that page
// reads these bytes.
TEST_F(XmlParsing, AnsiTextTakesTheDeclaredCodePageOnlyWhileItHasNone) {
    EXPECT_EQ(parseAnsiText(document, kGbkText), kXmlParsed);
    EXPECT_EQ(document->codePage, 0) << "no declaration: the ANSI code page converts, none is kept";
    EXPECT_EQ(outlineChildren(document), kChineseTree);

    // Stored because the document had no code page yet.
    EXPECT_EQ(parseAnsiText(document, "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + std::string(kUtf8Text)), kXmlParsed);
    EXPECT_EQ(document->codePage, 65001);
    // The gbk declaration is ignored now that a code page is set, so the UTF-8 bytes in <a> still
    // decode correctly.
    EXPECT_EQ(parseAnsiText(document, "<?xml version=\"1.0\" encoding=\"gbk\"?><a>\xE6\x96\x87</a>"), kXmlParsed);
    EXPECT_EQ(document->codePage, 65001) << "a code page once set stays";
    EXPECT_EQ(outlineChildren(document), "?xml(version=1.0,encoding=gbk)a{\"\xE6\x96\x87\"}");

    // Unlike parseWideText, an empty ANSI text succeeds, and it leaves the document with no
    // children.
    EXPECT_EQ(parseAnsiText(document, ""), kXmlParsed);
    EXPECT_EQ(document->firstChild, nullptr);
}

// The declared code page is stored before conversion fails, so it remains after the kXmlNoText
// result, and no children are made.
TEST_F(XmlParsing, AnsiTextThatItsCodePageCannotConvertIsReported) {
    EXPECT_EQ(parseAnsiText(document, "<?xml version=\"1.0\" encoding=\"utf-16\"?><a/>"), kXmlNoText);
    EXPECT_EQ(document->codePage, 1200);
    EXPECT_EQ(document->firstChild, nullptr);
}

// Capacity starts at 1024 and doubles, so 3000 pushes grow it twice: 1024 to 2048 to 4096. Pop
// returns the last record pushed, peek then shows the one beneath it, and peek on an empty stack
// gives null. The stack holds pointers only, so records must outlive it.
TEST(XmlParseStack, GrowsByDoublingAndAnswersNullWhenEmpty) {
    XmlParseStack* stack = newParseStack();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->capacity, 1024);
    EXPECT_EQ(peekParseStack(stack), nullptr);
    std::vector<XmlNodeRecord> records(3000);
    for (XmlNodeRecord& record : records) ASSERT_TRUE(pushParseStack(stack, &record));
    EXPECT_EQ(stack->capacity, 4096);
    EXPECT_EQ(popParseStack(stack), &records.back());
    EXPECT_EQ(peekParseStack(stack), &records[records.size() - 2]);
    freeParseStack(stack);
}

}  // namespace
}  // namespace zorv::xml
