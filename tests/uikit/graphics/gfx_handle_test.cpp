/*
 * Covers the block of words behind a GDI+ wrapper, using GfxPath. A typed word stored at an index
 * reads back as its type and leaves the main handle word alone. A moved-from wrapper has no block:
 * its words read zero or null, stores are ignored and a creator is never run. remake and made fill
 * the main handle from a creation callback and report whether GDI+ succeeded.
 */
#include "uikit/graphics/gfx_handle.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/support/gdiplus_session.h"
#include "uikit/graphics/gfx_path.h"

namespace zorv {
namespace {

using PathWord = GfxPath::MainHandle::Word;
using CountWord = GfxWord<int, 3>;
using FlagWord = GfxWord<bool, 15>;

TEST(GfxWordTest, EachWordReadsBackAsTheTypeItWasStoredAsAndLeavesTheOthersAlone) {
    GfxPath path;
    ASSERT_TRUE(path.create());
    Gdiplus::GpPath* const held = path.handle();
    CountWord::store(path, -7);
    FlagWord::store(path, true);
    EXPECT_EQ(CountWord::of(path), -7);
    EXPECT_TRUE(FlagWord::of(path));
    EXPECT_EQ(PathWord::of(path), held);
    EXPECT_EQ(PathWord::in(*path.handleBlock()), held);
    // The bool stored as true at index 15 reads back as the raw value 1.
    EXPECT_EQ(path.handleAt(15), 1u);
}

TEST(GfxWordTest, AWrapperWithoutABlockAnswersNullAndMakesNothing) {
    GfxPath path;
    GfxPath taken = std::move(path);
    EXPECT_EQ(PathWord::of(path), nullptr);
    CountWord::store(path, 5);
    EXPECT_EQ(CountWord::of(path), 0);
    bool called = false;
    EXPECT_FALSE(GfxPath::MainHandle::make(path, [&](Gdiplus::GpPath** out) {
        called = true;
        return Gdiplus::DllExports::GdipCreatePath(Gdiplus::FillModeAlternate, out);
    }));
    EXPECT_FALSE(called) << "nothing is made that the wrapper could not hold";
}

TEST(GfxMainHandleTest, AFailedCreationLeavesWhatGdiplusWroteAndAnswersFalse) {
    GfxPath path;
    ASSERT_TRUE(path.create());
    EXPECT_FALSE(GfxPath::MainHandle::remake(path, [](Gdiplus::GpPath** out) {
        // GdipClonePath fails on a null source, so remake answers false and the handle ends null.
        return Gdiplus::DllExports::GdipClonePath(nullptr, out);
    }));
    EXPECT_EQ(path.handle(), nullptr);
    GfxPath copy = GfxPath::MainHandle::made<GfxPath>(
        [](Gdiplus::GpPath** out) { return Gdiplus::DllExports::GdipCreatePath(Gdiplus::FillModeWinding, out); });
    EXPECT_EQ(copy.fillMode(), Gdiplus::FillModeWinding);
}

}  // namespace
}  // namespace zorv
