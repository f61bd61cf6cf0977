// A package manifest read the way the launcher reads one for its list of Store apps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/xml/manifest_fixture.h"
#include "tests/xml/temp_file.h"
#include "tests/xml/tree_outline.h"
#include "xml/xml_document.h"

namespace zorv {
namespace {

using testing_support::kPackageManifest;

// The first logo an application names, in the order the launcher tries them.
std::string logoOf(const XmlNode& visualElements) {
    // Tried in this order, and the first value that is not empty wins. For QuickCapture,
    // Square44x44Logo="" is passed over, Square30x30Logo is absent, and Square150x150Logo gives
    // Assets\Capture150.png.
    for (const char* attribute : {"Square44x44Logo", "Square30x30Logo", "Square150x150Logo", "Square310x310Logo",
                                  "Square70x70Logo", "Square71x71Logo"}) {
        // Lookup by name ignores case, and a missing attribute comes back as an empty string, the
        // same as an empty value.
        const std::string logo = visualElements.attributeValue(attribute);
        if (!logo.empty()) return logo;
    }
    // An application naming none of these logos gives an empty string.
    return {};
}

// Each test gets a fresh parse of the fixture. createEmpty must come first, because a document
// without a record refuses to parse. root is the document node, so absolute paths start at
// Package.
class PackageManifest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(manifest.createEmpty());
        ASSERT_TRUE(manifest.parseText(kPackageManifest));
        root = manifest.documentNode();
    }

    XmlDocument manifest;
    XmlNode root;
};

TEST_F(PackageManifest, GivesDisplayNameLogosAndApplicationIds) {
    // The utf-8 declaration in the fixture sets code page 65001.
    EXPECT_EQ(manifest.codePage(), 65001);
    EXPECT_EQ(root.selectSingleNode("/Package/Properties/DisplayName").value(), "Larkspur Notes");
    // The C++ literal's double backslash is the single backslash of the raw fixture text.
    EXPECT_EQ(root.selectSingleNode("/Package/Properties/Logo").value(), "Assets\\StoreLogo.png");

    const XmlNode applications = root.selectSingleNode("/Package/Applications");
    std::vector<XmlNode> found;
    // The final true limits the search to direct children. Both Application elements are children
    // of Applications.
    EXPECT_EQ(applications.findAll(found, "Application", "", "", true), 2);
    // Two comments plus two applications make four. The processing instruction belongs to Package,
    // and the count leaves no room for whitespace text between the tags.
    EXPECT_EQ(applications.childCount(), 4) << "the comments are children too";

    const std::string expected[][2] = {{"App", "Assets\\Square44x44Logo.png"},
                                       {"QuickCapture", "Assets\\Capture150.png"}};
    for (int k = 0; k < 2; ++k) {
        // Indexes are zero-based, so [0] and [1] are the two applications and [2] matches nothing.
        const std::string application = "/Package/Applications/Application[" + std::to_string(k) + "]";
        EXPECT_EQ(root.selectSingleNode(application).attributeValue("Id"), expected[k][0]);
        // The lowercase name still finds Id, because attributeValue compares names without case.
        EXPECT_EQ(root.selectSingleNode(application).attributeValue("id"), expected[k][0]);
        EXPECT_EQ(logoOf(root.selectSingleNode(application + "/uap:VisualElements")), expected[k][1]);
    }
    // An index past the last match gives an empty node, whose type is -1.
    EXPECT_EQ(root.selectSingleNode("/Package/Applications/Application[2]").nodeType(), -1);
}

TEST_F(PackageManifest, KeepsNamespacesCommentsInstructionsCdataAndReferences) {
    // documentElement passes over the declaration and the leading comment to reach Package.
    const XmlNode package = manifest.documentElement();
    EXPECT_EQ(package.name(), "Package");
    // Namespace declarations are ordinary attributes, kept in source order: index 2 is xmlns:uap
    // and index 4 is IgnorableNamespaces.
    ASSERT_EQ(package.attributeCount(), 5);
    EXPECT_EQ(package.attributeNameAtW(2), L"xmlns:uap");
    EXPECT_EQ(package.attributeValueAtW(2), L"http://schemas.example.org/appx/manifest/uap/windows10");
    EXPECT_EQ(package.attributeValueAt(4), "uap mp rescap");
    // The declaration is kept as the document node's first child, so its next sibling is the
    // leading comment (type 3).
    EXPECT_EQ(manifest.documentNode().firstChild().nextSibling().nodeType(), 3);

    // The entity &amp; is decoded, but the character reference stays as literal text. The UTF-8
    // bytes of the last two characters come back as two wide characters.
    EXPECT_EQ(root.selectSingleNodeW(L"//uap:VisualElements").attributeValueW(L"Description"),
              L"Notes & lists &#8212; \x7B14\x8BB0");
    EXPECT_EQ(root.selectSingleNode("//uap:Protocol").attributeValue("Name"), "larkspur-notes");
    EXPECT_EQ(root.selectSingleNodeW(L"//Resource[@Language='zh-cn']").nodeType(), 1);
    // cdata()[0] picks the first CDATA child (type 2), and its value is the markup exactly as
    // written, not parsed.
    const XmlNode tile = root.selectSingleNodeW(L"//uap:DefaultTile/cdata()[0]");
    EXPECT_EQ(tile.nodeType(), 2);
    EXPECT_EQ(tile.valueW(), L"<tile kind=\"capture\"/>");
    // pi() selects the instruction under Package. Its name is the target, and its attribute-like
    // pairs are readable in either quote style.
    const XmlNode build = root.selectSingleNode("/Package/pi()");
    EXPECT_EQ(build.name(), "app-build");
    EXPECT_EQ(build.attributeValue("number"), "1187");
}

TEST_F(PackageManifest, LoadsFromAFileWithAMarkAndSurvivesASaveAndLoad) {
    testing_support::TempFile file;
    // A UTF-8 byte order mark is written before the text. Loading must skip it for the two trees
    // to match.
    ASSERT_TRUE(file.write("\xEF\xBB\xBF" + std::string(kPackageManifest)));
    XmlDocument loaded;
    ASSERT_TRUE(loaded.createEmpty());
    ASSERT_TRUE(loaded.loadFileW(file.path()));
    // The trees are compared through the independent outline rather than the library's own writer.
    EXPECT_EQ(testing_support::outlineChildren(loaded.record()), testing_support::outlineChildren(manifest.record()));

    // The save overwrites the same temporary file, and the second load replaces what loaded held.
    ASSERT_TRUE(manifest.saveFileW(file.path(), false));
    ASSERT_TRUE(loaded.loadFileW(file.path()));
    EXPECT_EQ(testing_support::outlineChildren(loaded.record()), testing_support::outlineChildren(manifest.record()));
    EXPECT_EQ(loaded.documentNode().selectSingleNode("/Package/Properties/DisplayName").value(), "Larkspur Notes");
}

}  // namespace
}  // namespace zorv
