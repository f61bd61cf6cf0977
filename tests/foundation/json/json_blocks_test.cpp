// Every block a tree takes from the JSON heap is given back exactly once: after each
// piece of work the heap holds as many blocks as before it. A block never freed leaves
// the count above, a block freed twice below.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "foundation/json/json_document.h"
#include "foundation/json/json_merge_sort.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

// The count is made signed so that a difference such as after minus before can fall below zero,
// showing a block freed twice as a negative number instead of a huge unsigned one.
std::ptrdiff_t liveBlocks() { return static_cast<std::ptrdiff_t>(jsonHeap()->liveBlocks()); }

// Seven blocks of spread-out sizes and three blocks made on a thread that has since ended are
// counted, then all of them are released, and releasing null is checked to change nothing.
TEST(JsonHeapBlocks, CountWhatIsHandedOutAndNotGivenBack) {
    const std::ptrdiff_t before = liveBlocks();
    std::vector<void*> blocks;
    // Small blocks, big ones kept for reuse, and one beyond the biggest class.
    for (std::size_t size : {1u, 24u, 500u, 600u, 5000u, 300000u, (64u << 20) + 1})
        blocks.push_back(jsonHeap()->allocate(size));
    for (void* block : blocks) ASSERT_NE(block, nullptr);
    // There are seven sizes in the list, so there are seven more live blocks.
    EXPECT_EQ(liveBlocks() - before, 7);
    // Blocks made on a thread that then ends stay counted until they are given back.
    struct Made {
        // The other thread fills these three pointers; the test reads them only after that thread
        // has ended.
        void* blocks[3];
        static DWORD WINAPI run(void* self) {
            for (void*& block : static_cast<Made*>(self)->blocks) block = jsonHeap()->allocate(40);
            return 0;
        }
    } made{};
    // Waiting for the thread to end before counting shows that its blocks stay live after it is
    // gone.
    HANDLE thread = ::CreateThread(nullptr, 0, &Made::run, &made, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
    // The count is 7 + 3 = 10: the seven from the list and the three from the ended thread.
    EXPECT_EQ(liveBlocks() - before, 10);
    for (void* block : made.blocks) jsonHeap()->release(block);
    for (void* block : blocks) jsonHeap()->release(block);
    EXPECT_EQ(liveBlocks(), before);
    // Releasing null gives back no block, so the count must stay where it was.
    jsonHeap()->release(nullptr);
    EXPECT_EQ(liveBlocks(), before);
}

// The text has 300 items. Every seventh one (k = 0, 7, 14, …) gets an empty key holding 700 'w's,
// so large strings sit among small values. The doubled backslashes in the C++ literal become JSON
// escapes, so item 3's path reads C:\a\b3.exe once parsed.
std::string sampleText() {
    std::string text = "{\"items\":[";
    for (int k = 0; k < 300; ++k) {
        if (k > 0) text += ",";
        text += "{\"name\":\"\xCE\xA2\xD0\xC5" + std::to_string(k) + "\",\"path\":\"C:\\\\a\\\\b" + std::to_string(k) +
                ".exe\",\"n\":" + std::to_string(k) + ".50,\"on\":true,\"tags\":[1,\"x\",null,{}],\"\":" +
                std::string(k % 7 == 0 ? "\"" + std::string(700, 'w') + "\"" : "0") + "}";
    }
    return text + "],\"size\":{\"w\":590,\"h\":540}}";
}

int byNumber(JsonNode first, JsonNode second, std::intptr_t) {
    const double a = first.asDouble("n"), b = second.asDouble("n");
    return a < b ? 1 : (a > b ? -1 : 0);
}

// Each case pairs a name with one piece of work whose blocks are counted.
struct WorkCase {
    const char* name;
    void (*work)();
};

class JsonBlocksFreedOnce : public testing::TestWithParam<WorkCase> {};

// Only the second run is measured, so blocks that the first run leaves in reusable caches are not
// taken for leaks. After that, any difference from zero is a leak (positive) or a double free
// (negative).
TEST_P(JsonBlocksFreedOnce, LeaveTheHeapAsTheyFoundIt) {
    GetParam().work();  // the first run may fill caches kept beyond it
    const std::ptrdiff_t before = liveBlocks();
    GetParam().work();
    EXPECT_EQ(liveBlocks() - before, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonBlocksFreedOnce, testing::Values(
    WorkCase{"LoadAndDestroy", [] {
        // The tree built by load must be given back by the document's destructor.
        JsonDocument doc;
        ASSERT_TRUE(doc.load(sampleText()));
    }},
    WorkCase{"LoadOverATree", [] {
        JsonDocument doc;
        ASSERT_TRUE(doc.load(sampleText()));
        // Loading over an existing tree must free the earlier one. load with no text gives an
        // empty object in its place.
        ASSERT_TRUE(doc.loadW(L"[1,{\"a\":\"b\"}]"));
        ASSERT_TRUE(doc.load());
    }},
    WorkCase{"FailedParses", [] {
        JsonDocument doc;
        const std::string text = sampleText();
        // Cutting 1 to 5000 bytes off the end leaves unfinished text, so each parse fails part-way
        // and must free whatever it had built.
        for (std::size_t cut : {1u, 20u, 300u, 5000u}) EXPECT_FALSE(doc.load(text.substr(0, text.size() - cut)));
        // A complete object is followed by a stray string with no comma, so this parse fails only
        // after a whole value was built.
        EXPECT_FALSE(doc.load("{\"a\":[1,{\"b\":\"x\\u0041\"}] \"c\""));
        EXPECT_FALSE(doc.loadW(L""));
    }},
    WorkCase{"ParseIntoTheRoot", [] {
        JsonDocument doc;
        ASSERT_TRUE(doc.parse(sampleText()));
        // Two objects back to back are accepted by parseW here; everything these calls build into
        // the root must be freed with it.
        ASSERT_TRUE(doc.parseW(L"{\"a\":1}{\"b\":[2]}"));
        ASSERT_TRUE(doc.parseAt("a", "[3,4]"));
    }},
    WorkCase{"FreeTreeThenDestroy", [] {
        JsonDocument doc;
        ASSERT_TRUE(doc.load(sampleText()));
        // The second freeTree finds no tree and must release nothing. destroy after that must not
        // release anything again either.
        doc.freeTree();
        doc.freeTree();
        doc.destroy();
    }},
    WorkCase{"AttachFreesTheTreeItReplaces", [] {
        JsonDocument doc;
        ASSERT_TRUE(doc.load(sampleText()));
        // cloneAt gives a detached copy of item 3, and attaching it frees the loaded tree.
        // Attaching the same root again succeeds and must not free it. A member of the tree is
        // refused and must stay where it is.
        JsonNode copy = doc.cloneAt("items[3]");
        ASSERT_TRUE(doc.attach(copy.node()));
        ASSERT_TRUE(doc.attach(copy.node())) << "its own root again";
        EXPECT_FALSE(doc.attach(doc.childAt("", 0).node())) << "a member belongs to its tree";
        // The root is now the copy of item 3, whose path reads C:\a\b3.exe.
        EXPECT_EQ(doc.asText("path"), "C:\\a\\b3.exe");
    }},
    WorkCase{"ReleaseThenFree", [] {
        JsonDocument doc;
        ASSERT_TRUE(doc.load(sampleText()));
        // release hands the root out, so the document no longer frees it. freeJsonValue frees it
        // once, and the following freeTree then finds nothing to free.
        JsonValue* root = doc.release();
        freeJsonValue(root);
        doc.freeTree();
    }},
    WorkCase{"MovesHandTheTreeOver", [] {
        JsonDocument first;
        ASSERT_TRUE(first.load(sampleText()));
        // third's own [1] tree must be freed when second's tree is moved into it. Moved-from
        // documents must free nothing. push_back may move the vector's documents again.
        JsonDocument second(std::move(first));
        JsonDocument third;
        ASSERT_TRUE(third.load("[1]"));
        third = std::move(second);
        std::vector<JsonDocument> many(3);
        for (JsonDocument& doc : many) ASSERT_TRUE(doc.load("{\"k\":[1]}"));
        many.push_back(std::move(third));
    }},
    WorkCase{"Writing", [] {
        JsonDocument doc;
        ASSERT_TRUE(doc.load(sampleText()));
        EXPECT_FALSE(doc.toJson().empty());
        EXPECT_FALSE(doc.toJsonW(L"", true, false, 1).empty());
        EXPECT_FALSE(doc.toJson("items[7]", true).empty());
    }},
    WorkCase{"ReplacingAndRemoving", [] {
        JsonDocument doc;
        ASSERT_TRUE(doc.load(sampleText()));
        // Each call replaces or removes a value, so whatever it displaces must be freed. For
        // example, setInt on items[1] replaces a whole object with a number.
        ASSERT_TRUE(doc.setString("items[0].name", "x"));
        ASSERT_TRUE(doc.setInt("items[1]", 5));
        ASSERT_TRUE(doc.addMember("items[2]", "tags", JsonType::Object).isValid());
        ASSERT_TRUE(doc.insertMember("items[3]", -1, "path", JsonType::Array).isValid());
        ASSERT_TRUE(doc.insertMember("items[3]", 0, "first", JsonType::Null).isValid());
        // A refused insert must leave nothing allocated behind.
        EXPECT_FALSE(doc.insertMember("items[3]", -1, "new", JsonType::String).isValid());
        ASSERT_TRUE(doc.removeMember("items[4]", "tags"));
        ASSERT_TRUE(doc.removeElement("items", 5));
        doc.clearAt("items[6]");
        ASSERT_TRUE(doc.makeObject("items[7]"));
        ASSERT_TRUE(doc.makeArray("size"));
        // The new string is made from the document's root and then put at index 8 of items, in
        // place of the element already there. setElementCopy then writes at index 400, past the
        // 300 items.
        JsonValue* element = newJsonStringW(doc.node(), L"e");
        ASSERT_TRUE(setJsonElement(jsonMemberOf(doc.node(), L"items"), 8, element));
        ASSERT_TRUE(doc.setElementCopy("items", 400, doc.nodeAt("items[9]")));
        // The whole document is copied into one of its own elements.
        ASSERT_TRUE(doc.assignCopy("items[10]", doc));
    }},
    WorkCase{"CopiesMergesAndSorts", [] {
        JsonDocument doc;
        ASSERT_TRUE(doc.load(sampleText()));
        // Each call copies parts of the tree into the same tree: a member copied to the root,
        // items appended to itself, and merges. Every copy must end up freed together with the
        // tree.
        ASSERT_TRUE(doc.setMemberFrom("", "copy", doc.nodeAt("items[1]")));
        ASSERT_TRUE(doc.appendCopy("items", doc.nodeAt("copy")));
        ASSERT_TRUE(doc.mergeJson("", "{\"size\":{\"w\":1,\"d\":2},\"more\":[1,2]}", kJsonDefaultOptions, true));
        // The merge text is unfinished, so the merge fails and what it parsed must be freed.
        EXPECT_FALSE(doc.mergeJson("", "{\"size\":"));
        ASSERT_TRUE(doc.mergeObject("size", doc.nodeAt("items[2]")));
        ASSERT_TRUE(doc.appendArray("items", doc.nodeAt("items")));
        doc.sortWith("items", byNumber);
        ASSERT_TRUE(doc.sortByKey("size", true, true));
        // A clone is not owned by the document, so the test frees it itself.
        freeJsonValue(doc.cloneAt("items").node());
    }},
    WorkCase{"ManyMembersAndElements", [] {
        JsonDocument doc;
        ASSERT_TRUE(doc.load());
        // 3000 members and 3000 elements are added ("l[]" appends one each time), and then half of
        // the members are removed.
        for (int k = 0; k < 3000; ++k) ASSERT_TRUE(doc.setInt("m" + std::to_string(k), k));
        for (int k = 0; k < 3000; ++k) ASSERT_TRUE(doc.setInt("l[]", k));
        for (int k = 0; k < 3000; k += 2) ASSERT_TRUE(doc.removeMember("", "m" + std::to_string(k)));
    }},
    WorkCase{"DeepTrees", [] {
        JsonDocument doc;
        // 50000 nested arrays and 20000 nested objects. One unit per bracket gives the 100000
        // checked. The merge and the clone must free values at this depth too.
        ASSERT_TRUE(doc.loadW(std::wstring(50000, L'[') + std::wstring(50000, L']')));
        EXPECT_EQ(doc.toJsonW().size(), 100000u);
        std::string objects;
        for (int k = 0; k < 20000; ++k) objects += "{\"k\":";
        ASSERT_TRUE(doc.load(objects + "1" + std::string(20000, '}')));
        ASSERT_TRUE(doc.mergeJson("", objects + "[2]" + std::string(20000, '}')));
        freeJsonValue(doc.cloneAt().node());
    }}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
