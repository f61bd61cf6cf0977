/*
 * Exercises XmlDocument. A document without a record refuses everything. A tests which declaration
 * decides the code page, and a failed parse empties the tree but keeps it usable. Shared records
 * are counted, and a private heap shows that every block is freed afterwards. Also covered are
 * creating free nodes of each type and saving and loading files through wide and code page 936
 * paths with the declared encoding.
 */
#include "xml/xml_document.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/xml/private_heap.h"
#include "tests/xml/temp_file.h"
#include "tests/xml/tree_outline.h"
#include "xml/xml_text.h"

namespace zorv {
namespace {

using testing_support::outlineChildren;

// Only createEmpty or attach gives a document a record. Until then every call answers false, 0, an
// empty string or an empty node of type -1.
TEST(XmlDocumentWithoutRecord, AnswersNeutrally) {
    XmlDocument document;
    EXPECT_EQ(document.record(), nullptr);
    EXPECT_FALSE(document.parseText("<a/>"));
    EXPECT_FALSE(document.parseTextW(L"<a/>"));
    EXPECT_FALSE(document.loadFileW(L"x.xml"));
    EXPECT_EQ(document.codePage(), 0);
    // setEncoding answers 0 here, and 1 once it succeeds on a document with a record.
    EXPECT_EQ(document.setEncoding(65001), 0);
    EXPECT_FALSE(document.saveFileW(L"x.xml", false));
    EXPECT_EQ(document.toXml(false), "");
    EXPECT_EQ(document.toXmlW(true), L"");
    EXPECT_EQ(document.documentNode().nodeType(), -1);
    EXPECT_EQ(document.documentElement().nodeType(), -1);
    EXPECT_EQ(document.createNode(xml::kXmlElement).record(), nullptr);
    EXPECT_FALSE(document.attach(nullptr));
}

TEST(XmlDocumentParsing, KeepsTheFirstDeclaredCodePage) {
    XmlDocument document;
    ASSERT_TRUE(document.createEmpty());
    EXPECT_TRUE(document.parseText("<a>x</a>"));
    // Text without a declaration leaves code page 0.
    EXPECT_EQ(document.codePage(), 0);
    EXPECT_TRUE(document.parseText("<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xE6\x96\x87</a>"));
    EXPECT_EQ(document.codePage(), 65001);
    // The first declared code page sticks. Despite the gbk declaration, the bytes are still
    // decoded as UTF-8, giving one wide character.
    EXPECT_TRUE(document.parseText("<?xml version=\"1.0\" encoding=\"gbk\"?><a>\xE6\x96\x87</a>"));
    EXPECT_EQ(document.documentElement().valueW(), L"\x6587") << "still read as UTF-8";

    // An empty 8-bit text parses to an empty document, while an empty wide text fails.
    EXPECT_TRUE(document.parseText(""));
    EXPECT_EQ(document.documentNode().childCount(), 0);
    EXPECT_FALSE(document.parseTextW(L""));
    EXPECT_TRUE(document.parseTextW(L"<w/>"));
    // Parsing wide text sets code page 1200.
    EXPECT_EQ(document.codePage(), 1200);
}

TEST(XmlDocumentParsing, AFailureEmptiesTheDocumentButKeepsItUsable) {
    XmlDocument document;
    ASSERT_TRUE(document.createEmpty());
    ASSERT_TRUE(document.parseText("<a/>"));
    // A mismatched end tag fails. The old tree is gone afterwards, but the record stays, so the
    // next parse works.
    EXPECT_FALSE(document.parseText("<a></b>"));
    EXPECT_EQ(document.documentNode().childCount(), 0);
    EXPECT_NE(document.record(), nullptr);
    EXPECT_TRUE(document.parseText("<b/>"));
    EXPECT_EQ(document.documentElement().name(), "b");
}

TEST(XmlDocumentSharing, CopiesShareTheTreeUntilTheLastLetsGo) {
    testing_support::PrivateHeap heap;
    // The heap's block count before any document exists. It must be reached again once every
    // holder has let go.
    const int baseline = heap.liveBlocks();
    {
        XmlDocument first;
        ASSERT_TRUE(first.attach(heap.newDocument()));
        ASSERT_TRUE(first.parseText("<root/>"));
        {
            // A copy shares the record, raising its count to 2.
            const XmlDocument second = first;
            EXPECT_EQ(first.record()->refCount, 2);
            // second is const, yet it can change the tree, because it is a handle on the shared
            // record. The change is visible through every holder.
            second.documentElement().appendElement("added", "x");
            XmlDocument third;
            // The move leaves first without a record, and third holds the reference without
            // changing the count.
            third = std::move(first);
            EXPECT_EQ(first.record(), nullptr);
            EXPECT_EQ(outlineChildren(third.record()), "root{added{\"x\"}}");
            first = third;
        }
        // At the end of the inner scope, second and third release their references, leaving only
        // first's.
        EXPECT_EQ(first.record()->refCount, 1);
        EXPECT_EQ(outlineChildren(first.record()), "root{added{\"x\"}}");
    }
    // When first goes out of scope, the last reference is released and all of the tree's blocks
    // return to the heap.
    EXPECT_EQ(heap.liveBlocks(), baseline);
}

TEST(XmlDocumentSharing, HolderOperationsCountReferences) {
    testing_support::PrivateHeap heap;
    xml::XmlNodeRecord* record = heap.newDocument();
    XmlDocument holder;
    // newDocument hands back one reference, and share adds a second.
    holder.share(record);
    EXPECT_EQ(record->refCount, 2);
    // setRecord(nullptr) releases the holder's reference.
    holder.setRecord(nullptr);
    EXPECT_EQ(record->refCount, 1);
    EXPECT_TRUE(holder.attach(record));
    EXPECT_EQ(record->refCount, 1) << "attach takes over the caller's reference";
    // The extra reference outlives the holder's release. The final recordRelease then returns 0,
    // the count at which the record is freed.
    xml::recordAddRef(record);
    holder.release();
    EXPECT_EQ(holder.record(), nullptr);
    EXPECT_EQ(xml::recordRelease(record), 0);
}

TEST(XmlDocumentNodes, DocumentElementSkipsTheDeclarationAndNewNodesAreFree) {
    XmlDocument document;
    ASSERT_TRUE(document.createEmpty());
    ASSERT_TRUE(document.parseText("<?xml version=\"1.0\"?><!--c--><root/>"));
    EXPECT_EQ(document.documentElement().name(), "root");
    // The document node has type 0.
    EXPECT_EQ(document.documentNode().nodeType(), 0);

    XmlNode element = document.createNode(xml::kXmlElement);
    EXPECT_EQ(element.nodeType(), 1);
    EXPECT_EQ(element.name(), "");
    EXPECT_EQ(element.parent().record(), nullptr);
    // createNode does not insert the node. The document still has its three children: declaration,
    // comment and root.
    EXPECT_EQ(document.documentNode().childCount(), 3);
    // Freeing a detached node also clears the handle's record.
    element.freeIfDetached();
    EXPECT_EQ(element.record(), nullptr);
    // Kinds outside 1 to 5, as a number read from elsewhere may give them.
    for (const std::int32_t type : {0, -1, 6}) {
        // A kind outside 1 to 5 gives no node.
        EXPECT_EQ(document.createNode(static_cast<xml::XmlNodeType>(type)).record(), nullptr) << type;
    }
    for (const xml::XmlNodeType type : {xml::kXmlCdata, xml::kXmlComment, xml::kXmlPi, xml::kXmlText}) {
        XmlNode node = document.createNode(type);
        EXPECT_EQ(node.nodeType(), type);
        node.freeIfDetached();
    }
}

TEST(XmlDocumentFiles, SaveAndLoadRoundTripWithTheDeclaredEncoding) {
    XmlDocument document;
    ASSERT_TRUE(document.createEmpty());
    ASSERT_TRUE(document.parseTextW(L"<list><item name=\"\x4E2D &amp; 'x'\">\x6587</item><empty/></list>"));
    // The 1 is setEncoding's success answer, and afterwards the writer emits a utf-8 declaration.
    EXPECT_EQ(document.setEncoding(65001), 1);
    // Formatted output uses CRLF and two-space indentation. Apostrophes are escaped as &apos;, an
    // element holding only text stays on one line, and an empty element is self-closed.
    EXPECT_EQ(document.toXmlW(true),
              L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<list>\r\n  <item name=\"\x4E2D &amp; &apos;x&apos;\">\x6587</item>\r\n"
              L"  <empty/>\r\n</list>\r\n");

    testing_support::TempFile file;
    ASSERT_TRUE(document.saveFileW(file.path(), true));
    // With true, the saved file starts with a byte order mark followed by the formatted text.
    EXPECT_TRUE(file.read().starts_with("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<list>"));

    XmlDocument loaded;
    ASSERT_TRUE(loaded.createEmpty());
    ASSERT_TRUE(loaded.loadFileW(file.path()));
    EXPECT_EQ(loaded.codePage(), 65001);
    EXPECT_EQ(outlineChildren(loaded.record()), outlineChildren(document.record()));
    EXPECT_EQ(loaded.documentElement().firstChild().attributeValueW(L"name"), L"\x4E2D & 'x'");
}

// The 8-bit path is code page 936 text; the Chinese name shows it is converted, not copied.
TEST(XmlDocumentFiles, EightBitPathsSaveAndLoadToo) {
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring widePath = std::wstring(folder) + L"xml-\x4E2D\x6587-path-test.xml";
    // The 8-bit form of the same path, converted rather than copied, so both forms name one file.
    const std::string ansiPath = xml::wideToText(widePath);
    XmlDocument document;
    ASSERT_TRUE(document.createEmpty());
    // Without a declaration, these 8-bit bytes are read as code page 936.
    ASSERT_TRUE(document.parseText("<a>\xCE\xC4</a>"));
    // Encoding 936 makes the writer declare it as gb2312.
    document.setEncoding(936);
    ASSERT_TRUE(document.saveFile(ansiPath, false));
    XmlDocument loaded;
    ASSERT_TRUE(loaded.createEmpty());
    EXPECT_TRUE(loaded.loadFileW(widePath));
    EXPECT_TRUE(loaded.loadFile(ansiPath));
    EXPECT_EQ(loaded.codePage(), 936);
    // The bytes come back unchanged in the 936 output.
    EXPECT_EQ(loaded.toXml(false), "<?xml version=\"1.0\" encoding=\"gb2312\"?><a>\xCE\xC4</a>");
    ::DeleteFileW(widePath.c_str());
    // After the file is deleted the load fails, but unlike a failed parse it leaves the loaded
    // tree intact.
    EXPECT_FALSE(loaded.loadFile(ansiPath));
    EXPECT_EQ(loaded.documentElement().name(), "a") << "a file that cannot be read leaves the document as it was";
}

}  // namespace
}  // namespace zorv
