/*
 * Checks TypedList, a growable array of items of one PropertyItemType, and TypedLinkedList, a
 * linked list walked by a cursor. Both copy items in. Both hand out OwnedItem copies, through
 * toArray or current, and those copies outlive the list.
 */
#include "uikit/core/typed_list.h"

#include <gtest/gtest.h>

#include "uikit/core/typed_linked_list.h"

namespace zorv {
namespace {

TEST(TypedList, GrowsTwiceItsCapacityPlusOneFromZero) {
    // Starts with capacity 0, and each add into a full list grows it to 2 * capacity + 1: 1, 3, 7,
    // 15.
    std::optional<TypedList> list = TypedList::create(PropertyItemType::Int32, nullptr, 0, 0);
    ASSERT_TRUE(list.has_value());
    std::vector<std::int32_t> capacities;
    for (int i = 0; i < 9; ++i) {
        // add returns the index of the new item.
        EXPECT_EQ(list->add(i * 10), i);
        capacities.push_back(list->capacity());
    }
    EXPECT_EQ(capacities, (std::vector<std::int32_t>{1, 3, 3, 7, 7, 7, 7, 15, 15}));
    std::vector<OwnedItem> array;
    ASSERT_EQ(list->toArray(array), 9);
    EXPECT_EQ(array[8].get(), 80);
}

TEST(TypedList, RefusesNegativeSizes) {
    // A negative value in either size argument gives no list.
    EXPECT_FALSE(TypedList::create(PropertyItemType::Text, nullptr, -1).has_value());
    EXPECT_FALSE(TypedList::create(PropertyItemType::Text, nullptr, 0, -1).has_value());
}

TEST(TypedList, HandsOutCopiesThatOutliveTheList) {
    std::vector<OwnedItem> texts, blocks;
    {
        std::optional<TypedList> list = TypedList::create(PropertyItemType::Text);
        list->add(textItem("first"));
        list->add(textItem("second"));
        ASSERT_EQ(list->toArray(texts), 2);
        std::optional<TypedList> raw = TypedList::create(PropertyItemType::Block);
        const char bytes[] = {'x', '\0', 'y'};
        // The size 3 keeps the embedded NUL, so 'y' survives.
        EXPECT_EQ(raw->add(reinterpret_cast<PropertyItem>(bytes), 3), 0);
        ASSERT_EQ(raw->toArray(blocks), 1);
    }
    // Both lists ended with the block above; their copies are read here.
    EXPECT_EQ(texts[0].asText(), "first");
    EXPECT_EQ(texts[1].asText(), "second");
    ASSERT_EQ(blocks[0].asBytes().size(), 3u);
    EXPECT_EQ(blocks[0].asBytes()[2], 'y');
}

TEST(WideStringBytes, KeepsTheTerminator) {
    // UTF-16 little-endian with a two-byte terminator; null gives no bytes.
    EXPECT_EQ(wideStringBytes(L"ab"), (Bytes{'a', 0, 'b', 0, 0, 0}));
    EXPECT_TRUE(wideStringBytes(nullptr).empty());
}

struct ListDeleter {
    void operator()(TypedLinkedList* list) const { TypedLinkedList::destroy(list); }
};

TEST(TypedLinkedList, RewindThenNextWalksEveryNodeAndEnds) {
    std::unique_ptr<TypedLinkedList, ListDeleter> list(TypedLinkedList::create(PropertyItemType::Text));
    ASSERT_TRUE(list->append(textItem("a")));
    ASSERT_TRUE(list->append(textItem("b")));
    // current is 0 until next has stepped onto a node.
    EXPECT_EQ(list->current().get(), 0) << "before the first step";
    list->rewind();
    // next returns the node it stepped onto, or nullptr at the end, and stays at the end after
    // that.
    ASSERT_NE(list->next(), nullptr);
    EXPECT_EQ(list->current().asText(), "a");
    ASSERT_NE(list->next(), nullptr);
    EXPECT_EQ(list->current().asText(), "b");
    EXPECT_EQ(list->next(), nullptr);
    EXPECT_EQ(list->current().get(), 0);
    EXPECT_EQ(list->next(), nullptr) << "stays at the end";
    list->rewind();
    // The first node links to the second, which links to nothing.
    EXPECT_EQ(list->next()->next->next, nullptr);
    // Destroying null reports false.
    EXPECT_FALSE(TypedLinkedList::destroy(nullptr));
}

}  // namespace
}  // namespace zorv
