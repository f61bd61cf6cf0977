/*
 * Tests a wrapper base whose instances hold a reference-counted native record with a block of
 * handle words. Copies share one record and the finaliser a subclass installs runs once, when the
 * last holder goes. Words 0 to 15 read and write, while 16 is refused. Attaching is checked for
 * the held record, another wrapper's record and null, and a moved-from wrapper answers every call
 * neutrally.
 */
#include "uikit/graphics/gfx_object.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// A wrapper class whose finaliser counts its runs and what word 0 held.
int finalizerRuns = 0;
// Set by the finaliser and shared by every test, so SetUp zeroes both before each one.
std::uintptr_t finalizedHandle = 0;

class CountingWrapper : public GfxObject {
public:
    // Installed in the constructor, so each wrapper's fresh native record finalises through the
    // counting function.
    CountingWrapper() { installFinalizer(&finalize); }

private:
    static std::intptr_t finalize(void* native, const SlotValues& values) {
        ++finalizerRuns;
        // Word 0 is read before the block is freed; a record with no block leaves the last value
        // in place.
        if (GfxHandleBlock* block = blockOf(UiNativeObject::fromRecord(native))) finalizedHandle = (*block)[0];
        return freeHandleBlock(native, values);
    }
};

class GfxObjectTest : public testing::Test {
protected:
    void SetUp() override {
        finalizerRuns = 0;
        finalizedHandle = 0;
    }
};

TEST_F(GfxObjectTest, CopiesShareTheHandlesAndTheLastOneFinalisesOnce) {
    {
        CountingWrapper first;
        first.setHandleAt(42);
        {
            CountingWrapper second = first;
            EXPECT_EQ(second.nativeObject(), first.nativeObject());
            EXPECT_EQ(second.handleAt(), 42u);
            // Two holders of one record: the count drops back to 1 when `second` leaves its scope.
            EXPECT_EQ(first.nativeObject()->referenceCount, 2);
        }
        EXPECT_EQ(finalizerRuns, 0) << "the handle outlives the first copy";
    }
    EXPECT_EQ(finalizerRuns, 1);
    EXPECT_EQ(finalizedHandle, 42u);
}

TEST_F(GfxObjectTest, HandleWordsAreSixteenAndOutsideIndexesAreRefused) {
    CountingWrapper wrapper;
    wrapper.setHandleAt(7, 15);
    EXPECT_EQ(wrapper.handleAt(15), 7u);
    EXPECT_EQ(wrapper.handleSlot(15), &(*wrapper.handleBlock())[15]);
    // There are sixteen words, 0 to 15, so index 16 writes nothing, reads back 0 and has no slot.
    wrapper.setHandleAt(9, 16);
    EXPECT_EQ(wrapper.handleAt(16), 0u);
    EXPECT_EQ(wrapper.handleSlot(16), nullptr);
    EXPECT_EQ(nativeDataWord(wrapper.nativeObject(), 15), 7u);
}

TEST_F(GfxObjectTest, AttachingTheHeldObjectChangesNothing) {
    CountingWrapper wrapper;
    UiNativeObject* native = wrapper.nativeObject();
    EXPECT_TRUE(wrapper.attach(native));
    EXPECT_EQ(native->referenceCount, 1);
    EXPECT_EQ(finalizerRuns, 0);
    EXPECT_FALSE(wrapper.attach(nullptr));
}

TEST_F(GfxObjectTest, AttachingAnotherObjectFinalisesTheFreshOneAndShares) {
    CountingWrapper owner;
    owner.setHandleAt(5);
    CountingWrapper fresh;
    EXPECT_TRUE(fresh.attach(owner.nativeObject()));
    // `fresh` was the only holder of its own record, so dropping it for the owner's record
    // finalises it at once.
    EXPECT_EQ(finalizerRuns, 1) << "the fresh native object goes at once";
    EXPECT_EQ(finalizedHandle, 0u) << "it held no handle";
    EXPECT_EQ(fresh.handleAt(), 5u);
    EXPECT_EQ(owner.nativeObject()->referenceCount, 2);
}

TEST_F(GfxObjectTest, AnEmptyWrapperAnswersNeutrally) {
    CountingWrapper wrapper;
    CountingWrapper moved = std::move(wrapper);
    EXPECT_EQ(wrapper.nativeObject(), nullptr);
    EXPECT_EQ(wrapper.handleBlock(), nullptr);
    EXPECT_EQ(wrapper.handleAt(), 0u);
    EXPECT_FALSE(wrapper.attach(moved.nativeObject()));
    // A write through an empty wrapper reaches no record, so `moved` still reads 0.
    wrapper.setHandleAt(1);
    EXPECT_EQ(moved.handleAt(), 0u);
}

}  // namespace
}  // namespace zorv
