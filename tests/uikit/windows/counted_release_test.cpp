// Every counted kind releases through one routine: the clean-up runs once, at the
// last release, and the record is freed after it.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "foundation/text/counted_record.h"
#include "tests/support/case_name.h"
#include "tests/support/heap_blocks.h"
#include "uikit/graphics/gfx_object.h"
#include "uikit/windows/ui_control.h"

namespace zorv {
namespace {

// How often the kinds' clean-ups ran.
int cleanUps = 0;

struct CountingRecord : CountedRecord {};
std::intptr_t countRecordCleanUp(void*, const SlotValues&) {
    ++cleanUps;
    return 0;
}
constexpr SlotRoutine kCountingRecordKind[] = {&countRecordCleanUp};

// A window object whose on-destroy chain counts its runs before the control level's.
std::intptr_t countWindowCleanUp(void* native, const SlotValues&) {
    ++cleanUps;
    UiControl::onDestroy(UiNativeObject::fromRecord(native));
    return 0;
}

// A graphics wrapper whose finaliser counts its runs.
class CountingWrapper : public GfxObject {
public:
    CountingWrapper() {
        installFinalizer([](void* native, const SlotValues& values) -> std::intptr_t {
            ++cleanUps;
            return freeHandleBlock(native, values);
        });
    }
};

// One counted kind: makes a record of count 1 that the test owns, and tells how many
// clean-ups its last release runs.
struct CountedKind {
    const char* name;
    std::function<SlotRecord*()> make;
    int cleanUpsAtTheEnd;
};

void PrintTo(const CountedKind& kind, std::ostream* out) { *out << kind.name; }

// The native object of an object that goes before the test gets it: the test then
// holds its one reference.
template <typename Object, typename Prepare>
SlotRecord* nativeOf(Prepare prepare) {
    Object object;
    prepare(object);
    UiNativeObject* native = object.nativeObject();
    addRefInterface(native);
    return native;
}

const CountedKind kKinds[] = {
    {"CountedRecord", [] { return makeCountedRecord<CountingRecord>(nullptr, kCountingRecordKind); }, 1},
    {"NativeObject", [] { return UiNativeObject::create({}, 0); }, 0},
    {"WindowObject",
     [] {
         return nativeOf<UiControl>([](UiControl& control) {
             UiNativeObject::replaceSlot(control.nativeObject(), kOnDestroySlot, &countWindowCleanUp);
             control.setName("counted");
         });
     },
     1},
    {"GraphicsObject", [] { return nativeOf<CountingWrapper>([](CountingWrapper& wrapper) { wrapper.setHandleAt(9); }); },
     1},
};

class CountedKinds : public testing::TestWithParam<CountedKind> {};

TEST_P(CountedKinds, CleanUpOnceAtTheLastReleaseAndFreeWhatTheyHeld) {
    const CountedKind& kind = GetParam();
    const HANDLE heap = ::GetProcessHeap();
    const int blocksBefore = testing_support::liveHeapBlocks(heap);
    cleanUps = 0;
    SlotRecord* record = kind.make();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(cleanUps, 0);
    EXPECT_EQ(callSlot(record, CountedRecord::kAddRef), 2);
    EXPECT_EQ(callSlot(record, CountedRecord::kAddRef), 3);
    EXPECT_EQ(callSlot(record, CountedRecord::kRelease), 2);
    EXPECT_EQ(callSlot(record, CountedRecord::kRelease), 1);
    EXPECT_EQ(cleanUps, 0) << "the record lives while a reference is left";
    EXPECT_EQ(callSlot(record, CountedRecord::kRelease), 0);
    EXPECT_EQ(cleanUps, kind.cleanUpsAtTheEnd);
    EXPECT_EQ(testing_support::liveHeapBlocks(heap), blocksBefore) << "the record and what it held are freed";
}

INSTANTIATE_TEST_SUITE_P(All, CountedKinds, testing::ValuesIn(kKinds), testing_support::CaseName());

TEST(ReleaseCounted, RunsTheCleanUpThenTheFreeOnlyWhenTheCountReachesZero) {
    volatile LONG count = 2;
    std::vector<std::string> steps;
    const auto cleanUp = [&] { steps.push_back("clean-up"); };
    const auto free = [&] { steps.push_back("free"); };
    EXPECT_EQ(releaseCounted(count, cleanUp, free), 1);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(releaseCounted(count, cleanUp, free), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"clean-up", "free"}));
}

}  // namespace
}  // namespace zorv
