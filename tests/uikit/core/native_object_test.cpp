/*
 * Checks UiNativeObject, a reference-counted object that owns its own table of slot routines, and
 * NativeHolder, which holds one reference to such an object. create fills the table with the
 * built-in slots followed by the given family routines. callSlot, replaceSlot and releaseInterface
 * all go through that table, so a replaced release slot is what later releases run. The global
 * counters record calls made through the table.
 */
#include "uikit/core/native_object.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

int familyCalls = 0;
std::intptr_t familyValue = 0;
// Returns 5 and keeps the first value passed, so a test can tell that the call reached this
// routine with its arguments.
std::intptr_t family(void*, const SlotValues& values) {
    ++familyCalls;
    familyValue = values[0];
    return 5;
}

int customReleases = 0;
// Counts the call, then maps the record back to its object and releases it as the built-in slot
// does, so counts still fall to zero.
std::intptr_t countingRelease(void* record, const SlotValues&) {
    ++customReleases;
    return UiNativeObject::release(UiNativeObject::fromRecord(record));
}

constexpr SlotRoutine kFamily[] = {&family};

TEST(UiNativeObjectCreate, BuildsItsOwnTableAndStoresIntoTheHolderOnlyWhenAsked) {
    UiNativeObject* held = nullptr;
    // The last argument decides whether the new pointer is written into the holder.
    UiNativeObject* native = UiNativeObject::create(kFamily, 0x1234, &held, true);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(held, native);
    EXPECT_EQ(native->referenceCount, 1);
    EXPECT_EQ(native->data, 0x1234u);
    // One family routine after the built-in slots makes four slots.
    EXPECT_EQ(native->slotCount(), 4u);
    familyCalls = 0;
    // The 9 arrives as values[0].
    EXPECT_EQ(callSlot(native, UiNativeObject::kFirstFamilySlot, 9), 5);
    EXPECT_EQ(familyCalls, 1);
    EXPECT_EQ(familyValue, 9);

    UiNativeObject* untouched = nullptr;
    UiNativeObject* other = UiNativeObject::create({}, 0, &untouched, false);
    EXPECT_EQ(untouched, nullptr);
    // Each object gets its own table, so replacing a slot on one leaves the other unchanged.
    EXPECT_NE(other->routines, native->routines) << "tables are not shared";
    EXPECT_EQ(UiNativeObject::release(other), 0);
    EXPECT_EQ(UiNativeObject::release(native), 0);
}

TEST(UiNativeObjectSlots, QueryAnswersOneAndReplaceGivesThePreviousRoutine) {
    UiNativeObject* native = UiNativeObject::create(kFamily, 0);
    void* out = &familyCalls;
    // The query slot answers 1 whatever the out pointer holds.
    EXPECT_EQ(callSlot(native, UiNativeObject::kQueryInterface, 0, reinterpret_cast<std::intptr_t>(&out)), 1);
    EXPECT_EQ(out, &familyCalls) << "the out pointer is left alone";

    EXPECT_EQ(UiNativeObject::replaceSlot(native, UiNativeObject::kRelease, &countingRelease),
              &UiNativeObject::releaseSlot);
    // Index 4 lies past the four-slot table, so nothing is replaced.
    EXPECT_EQ(UiNativeObject::replaceSlot(native, 4, &family), nullptr) << "outside the table";
    EXPECT_EQ(UiNativeObject::replaceSlot(nullptr, 0, &family), nullptr);
    customReleases = 0;
    EXPECT_EQ(releaseInterface(native), 0) << "release goes through the replaced entry";
    EXPECT_EQ(customReleases, 1);
    EXPECT_EQ(releaseInterface(nullptr), 0);
}

TEST(NativeHolders, CopiesShareOneObjectAndTheLastReleaseFreesIt) {
    UiNativeObject* native = UiNativeObject::create(kFamily, 0);
    UiNativeObject::replaceSlot(native, UiNativeObject::kRelease, &countingRelease);
    customReleases = 0;
    {
        NativeHolder first(native);
        {
            NativeHolder second = first;
            EXPECT_EQ(second.get(), native);
            EXPECT_EQ(native->referenceCount, 2);
        }
        EXPECT_EQ(native->referenceCount, 1) << "destroying a copy releases one reference";
        NativeHolder moved = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_EQ(native->referenceCount, 1);
    }
    // One release comes from destroying the copy and one from destroying moved; the move itself
    // released nothing.
    EXPECT_EQ(customReleases, 2);
}

TEST(NativeHolders, ShareAddsAReferenceAndResetReleasesTheOldOne) {
    UiNativeObject* a = UiNativeObject::create({}, 0);
    UiNativeObject* b = UiNativeObject::create({}, 0);
    NativeHolder holder(a);
    NativeHolder other(b);
    // Releases a, then takes a second reference to b.
    holder.share(b);
    EXPECT_EQ(b->referenceCount, 2);
    // Sharing the object already held leaves the count where it was.
    holder.share(b);
    EXPECT_EQ(b->referenceCount, 2) << "sharing the object already held changes nothing in the end";
    holder.reset();
    EXPECT_EQ(b->referenceCount, 1);
}

TEST(NativeDataWord, ReadsTheDataBlockOrGivesZero) {
    std::uintptr_t block[16] = {};
    block[3] = 77;
    UiNativeObject* native = UiNativeObject::create({}, reinterpret_cast<std::uintptr_t>(block));
    // Reads word 3 of the block whose address is the data word. A null object or a data word of 0
    // gives 0.
    EXPECT_EQ(nativeDataWord(native, 3), 77u);
    EXPECT_EQ(nativeDataWord(nullptr, 3), 0u);
    UiNativeObject* empty = UiNativeObject::create({}, 0);
    EXPECT_EQ(nativeDataWord(empty, 0), 0u);
    UiNativeObject::release(native);
    UiNativeObject::release(empty);
}

}  // namespace
}  // namespace zorv
