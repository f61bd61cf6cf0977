/*
 * Exercises the XmlAttribute handle: moving around the circular attribute ring, the rules for
 * renaming, the difference between having no value (a null pointer) and an empty one, and the
 * neutral answers of a handle without a record. Every test starts from a freshly parsed element
 * with attributes a, b and c.
 */
#include "xml/xml_attribute.h"

#include <gtest/gtest.h>

#include "xml/xml_document.h"

namespace zorv {
namespace {

class XmlAttributes : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(document.createEmpty());
        ASSERT_TRUE(document.parseText("<r a=\"1\" b=\"&amp;2\" c=\"3\"/>"));
        // first is attribute a. Its neighbours are b, whose value holds an entity, and then c.
        first = document.documentElement().firstAttribute();
    }

    XmlDocument document;
    XmlAttribute first;
};

TEST_F(XmlAttributes, NeighboursWrapAroundTheRing) {
    const XmlAttribute c = first.next().next();
    EXPECT_EQ(c.name(), "c");
    // The ring wraps both ways: after c comes a, and before a comes c.
    EXPECT_EQ(c.next().record(), first.record());
    EXPECT_EQ(first.previous().record(), c.record());
    // The entity &amp; in b's value is decoded to &.
    EXPECT_EQ(first.next().valueW(), L"&2");
    XmlNode alone = document.documentElement().appendElement("e");
    const XmlAttribute only = alone.addAttribute("only", "x");
    // An attribute alone on its element is its own next neighbour.
    EXPECT_EQ(only.next().record(), only.record());
}

TEST_F(XmlAttributes, NamesAreNeverEmpty) {
    XmlAttribute attribute = first;
    EXPECT_FALSE(attribute.setName(""));
    // A view whose first unit is NUL counts as an empty name and is refused. The name stays a.
    EXPECT_FALSE(attribute.setNameW(std::wstring_view(L"\0x", 2)));
    EXPECT_EQ(attribute.name(), "a");
    EXPECT_TRUE(attribute.setNameW(L"renamed"));
    EXPECT_EQ(attribute.nameW(), L"renamed");
    EXPECT_EQ(document.documentElement().attributeValue("renamed"), "1");
}

TEST_F(XmlAttributes, AnEmptyValueLeavesTheAttributeWithoutOne) {
    XmlAttribute attribute = first;
    // An empty wide value removes the value entirely, leaving a null pointer. The writer still
    // prints a="".
    EXPECT_TRUE(attribute.setValueW(L""));
    EXPECT_EQ(attribute.record()->value, nullptr);
    EXPECT_EQ(attribute.valueW(), L"");
    EXPECT_EQ(attribute.value(), "");
    EXPECT_EQ(document.toXml(false), "<r a=\"\" b=\"&amp;2\" c=\"3\"/>");
    // Two 8-bit bytes are read as code page 936 and become one wide character.
    EXPECT_TRUE(attribute.setValue("\xD6\xD0"));
    EXPECT_EQ(attribute.valueW(), L"\x4E2D") << "8-bit values are code page 936";
}

TEST_F(XmlAttributes, AnEmptyTextGivesAnEmptyValue) {
    XmlAttribute attribute = first;
    // In contrast with setValueW(L""), an empty 8-bit text keeps an empty string instead of a null
    // value.
    EXPECT_TRUE(attribute.setValue(""));
    ASSERT_NE(attribute.record()->value, nullptr);
    EXPECT_STREQ(attribute.record()->value, L"");
    EXPECT_TRUE(attribute.setValueW(L"x"));
    // A view holding only a NUL is treated as an empty text, not as having no value.
    EXPECT_TRUE(attribute.setValueW(std::wstring_view(L"\0", 1)));
    ASSERT_NE(attribute.record()->value, nullptr) << "a view holding only a NUL is an empty text, not none";
    EXPECT_STREQ(attribute.record()->value, L"");
    EXPECT_EQ(document.toXml(false), "<r a=\"\" b=\"&amp;2\" c=\"3\"/>") << "written as an attribute without value is";
}

TEST(XmlEmptyAttribute, AnswersNeutrally) {
    XmlAttribute empty;
    // Without a record, reads give empty results, writes return false and neighbours are empty
    // handles.
    EXPECT_EQ(empty.record(), nullptr);
    EXPECT_EQ(empty.nameW(), L"");
    EXPECT_EQ(empty.value(), "");
    EXPECT_FALSE(empty.setName("n"));
    EXPECT_FALSE(empty.setValueW(L"v"));
    EXPECT_FALSE(empty.setValue("v"));
    EXPECT_EQ(empty.next().record(), nullptr);
    EXPECT_EQ(empty.previous().record(), nullptr);
}

}  // namespace
}  // namespace zorv
