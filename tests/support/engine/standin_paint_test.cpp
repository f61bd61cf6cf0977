// The view's pixels: the pattern, the drawn page, wkePaint, the view DC and the paint
// callback, also from another thread.
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/standin_fixture.h"

namespace zorv::testing_support {
namespace {

using engine::View;

// What the paint callback saw.
struct PaintSeen {
    // Number of times the paint callback ran; each run adds one.
    int calls = 0;
    // Thread that made the most recent call, to tell a direct paint from one fired on another
    // thread.
    DWORD thread = 0;
    RECT area{};
    SIZE bitmap{};
    std::uint32_t firstPixel = 0;
};

// Records each call: the area as a RECT (right = x + width, bottom = y + height), the size of the
// bitmap in the DC it was given, and its first stored pixel when the bitmap exposes its bits.
void ZORV_ENGINE_CALL onPaint(View, void* param, HDC dc, int x, int y, int width, int height) {
    auto& seen = *static_cast<PaintSeen*>(param);
    ++seen.calls;
    seen.thread = ::GetCurrentThreadId();
    seen.area = {x, y, x + width, y + height};
    // As the host does: the size of the bitmap selected into the DC.
    BITMAP bitmap{};
    ::GetObjectA(::GetCurrentObject(dc, OBJ_BITMAP), sizeof(bitmap), &bitmap);
    seen.bitmap = {bitmap.bmWidth, bitmap.bmHeight};
    if (bitmap.bmBits != nullptr) seen.firstPixel = *static_cast<const std::uint32_t*>(bitmap.bmBits);
}

class StandInPaintTest : public StandInTest {
protected:
    // The view starts at 40 x 30, so each test begins with a resize that no repaint has announced
    // yet.
    void SetUp() override {
        StandInTest::SetUp();
        view_ = startView();
        api.wkeResize(view_, 40, 30);
    }
    // The pixel of the view DC at (x, y), as BitBlt would copy it.
    std::uint32_t viewPixel(int x, int y) const {
        HDC dc = api.wkeGetViewDC(view_);
        BITMAP bitmap{};
        ::GetObjectA(::GetCurrentObject(dc, OBJ_BITMAP), sizeof(bitmap), &bitmap);
        // Indexes y * width + x, which holds only for a top-down 32-bit bitmap whose rows are
        // exactly width words long; row 0 is the top row.
        return static_cast<const std::uint32_t*>(bitmap.bmBits)[y * bitmap.bmWidth + x];
    }
    View view_ = nullptr;
};

TEST_F(StandInPaintTest, PatternIsCheckablePixelByPixel) {
    control.stubSetPaintPattern(view_, true);
    // The expected words keep 0xFF80 in the high half, y in the second byte and x in the lowest:
    // (5, 7) gives 0x0705, and (39, 29) gives 0x1D and 0x27.
    EXPECT_EQ(viewPixel(0, 0), 0xFF800000u);
    EXPECT_EQ(viewPixel(5, 7), 0xFF800705u);
    EXPECT_EQ(viewPixel(39, 29), 0xFF801D27u);
}

TEST_F(StandInPaintTest, ViewDcHoldsA32BitTopDownBitmapOfTheViewSize) {
    HDC dc = api.wkeGetViewDC(view_);
    BITMAP bitmap{};
    // GetObjectA returns the number of bytes it wrote, so a full BITMAP proves the DC holds a
    // bitmap.
    ASSERT_EQ(::GetObjectA(::GetCurrentObject(dc, OBJ_BITMAP), sizeof(bitmap), &bitmap), static_cast<int>(sizeof(bitmap)));
    EXPECT_EQ(bitmap.bmWidth, 40);
    EXPECT_EQ(bitmap.bmHeight, 30);
    EXPECT_EQ(bitmap.bmBitsPixel, 32);
    // The DC's bitmap must follow the view's size after a resize.
    api.wkeResize(view_, 64, 8);
    ::GetObjectA(::GetCurrentObject(api.wkeGetViewDC(view_), OBJ_BITMAP), sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 64);
    EXPECT_EQ(bitmap.bmHeight, 8);
}

TEST_F(StandInPaintTest, PageIsDrawnOpaqueWithItsText) {
    api.wkeResize(view_, 240, 120);
    api.wkeLoadHTMLW(view_, L"<title>Zorv</title><p>velq:/index.html</p>");
    control.stubRunPending();
    HDC dc = api.wkeGetViewDC(view_);
    BITMAP bitmap{};
    ::GetObjectA(::GetCurrentObject(dc, OBJ_BITMAP), sizeof(bitmap), &bitmap);
    const auto* pixels = static_cast<const std::uint32_t*>(bitmap.bmBits);
    int dark = 0;
    int transparent = 0;
    // 240 * 120 words cover the whole bitmap only because its rows have no padding, as viewPixel
    // relies on too.
    for (int i = 0; i < 240 * 120; ++i) {
        if ((pixels[i] >> 24) != 0xFF) ++transparent;
        if ((pixels[i] & 0xFFFFFF) != 0xFFFFFF) ++dark;
    }
    EXPECT_EQ(transparent, 0);
    EXPECT_GT(dark, 100);  // the text was drawn
    // Word 0 is the top-left pixel.
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);  // the margin stays white
}

TEST_F(StandInPaintTest, RepaintCallsThePaintCallbackOnceAfterAChange) {
    PaintSeen seen;
    api.wkeOnPaintUpdated(view_, &onPaint, &seen);
    // The resize in SetUp is the pending change, so this first repaint makes exactly one callback
    // covering the whole 40 x 30 view.
    api.wkeRepaintIfNeeded(view_);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.area.right, 40);
    EXPECT_EQ(seen.area.bottom, 30);
    EXPECT_EQ(seen.bitmap.cx, 40);
    EXPECT_EQ(seen.bitmap.cy, 30);
    api.wkeRepaintIfNeeded(view_);
    EXPECT_EQ(seen.calls, 1);  // nothing changed
    api.wkeResize(view_, 50, 30);
    api.wkeRepaintIfNeeded(view_);
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(seen.bitmap.cx, 50);
}

TEST_F(StandInPaintTest, ReadingTheDcFirstStillLeavesTheChangeToAnnounce) {
    PaintSeen seen;
    api.wkeOnPaintUpdated(view_, &onPaint, &seen);
    // Drawing the pixels this way must not clear the change waiting to be announced.
    api.wkeGetViewDC(view_);  // draws the pixels
    api.wkeRepaintIfNeeded(view_);
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(StandInPaintTest, ServedPageIsPaintedThroughTheCallback) {
    PaintSeen seen;
    api.wkeOnPaintUpdated(view_, &onPaint, &seen);
    api.wkeRepaintIfNeeded(view_);
    api.wkeLoadHTMLW(view_, L"<title>x</title>");
    control.stubRunPending();
    // One call for SetUp's resize, then a second once the loaded page is processed; the callback
    // runs on the test's own thread.
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(seen.thread, ::GetCurrentThreadId());
}

TEST_F(StandInPaintTest, AnnouncedPaintsAreCountedWithThoseOfAViewWithoutItsPage) {
    int blank = -1;
    // Returns the count of announced paints and writes through the pointer how many of them came
    // from the view before it had a page.
    EXPECT_EQ(control.stubPaintsAnnounced(view_, &blank), 0);
    EXPECT_EQ(blank, 0);
    PaintSeen seen;
    api.wkeOnPaintUpdated(view_, &onPaint, &seen);
    api.wkeRepaintIfNeeded(view_);  // the resize of SetUp, before any page
    api.wkeRepaintIfNeeded(view_);  // nothing changed since: no paint
    api.wkeLoadHTMLW(view_, L"<title>x</title>");
    control.stubRunPending();
    ASSERT_EQ(seen.calls, 2);
    EXPECT_EQ(control.stubPaintsAnnounced(view_, &blank), 2);
    EXPECT_EQ(blank, 1);
    // A null view is answered with -1.
    EXPECT_EQ(control.stubPaintsAnnounced(nullptr, &blank), -1);
}

TEST_F(StandInPaintTest, FiredPaintComesFromAnotherThreadWhenAsked) {
    PaintSeen seen;
    EXPECT_EQ(control.stubFirePaint(view_, 0, 0, 1, 1, false), 0);  // no callback yet
    api.wkeOnPaintUpdated(view_, &onPaint, &seen);
    control.stubSetPaintPattern(view_, true);
    // The final true asks for the callback to run on another thread; an area of (3, 4, 10, 5) is
    // seen as right 13 and bottom 9.
    ASSERT_EQ(control.stubFirePaint(view_, 3, 4, 10, 5, true), 1);
    EXPECT_NE(seen.thread, ::GetCurrentThreadId());
    EXPECT_EQ(seen.area.left, 3);
    EXPECT_EQ(seen.area.top, 4);
    EXPECT_EQ(seen.area.right, 13);
    EXPECT_EQ(seen.area.bottom, 9);
    // The bitmap passed to the callback holds the pattern, so its first word is pixel (0, 0).
    EXPECT_EQ(seen.firstPixel, 0xFF800000u);
    ASSERT_EQ(control.stubFirePaint(view_, 0, 0, 40, 30, false), 1);
    EXPECT_EQ(seen.thread, ::GetCurrentThreadId());
}

TEST_F(StandInPaintTest, PaintFillsTheBufferAtTheViewsCurrentSizeAndRecordsIt) {
    control.stubSetPaintPattern(view_, true);
    api.wkeResize(view_, 3, 2);
    // The extra last word must keep its fill, proving the paint stopped at 3 * 2 words.
    std::vector<std::uint32_t> buffer(3 * 2 + 1, 0x12345678u);  // one word past the image
    // A pitch of 0 packs the rows: the second row starts at word 3, with y = 1 in the second byte
    // (0xFF800100).
    api.wkePaint(view_, buffer.data(), 0);
    EXPECT_EQ(buffer, (std::vector<std::uint32_t>{0xFF800000u, 0xFF800001u, 0xFF800002u, 0xFF800100u, 0xFF800101u,
                                                  0xFF800102u, 0x12345678u}));
    const auto paints = standIn.callsOf("wkePaint");
    ASSERT_EQ(paints.size(), 1u);
    // The recorded arguments keep the pitch at index 2 and the view size as "WxH" at index 3.
    EXPECT_EQ(paints[0].arguments.at(2), "0");
    EXPECT_EQ(paints[0].arguments.at(3), "3x2");
}

TEST_F(StandInPaintTest, PaintWithAPitchLeavesThePaddingAlone) {
    control.stubSetPaintPattern(view_, true);
    api.wkeResize(view_, 2, 2);
    std::vector<std::uint32_t> buffer(6, 0);
    // A 12-byte pitch gives 3 words per row for a 2-wide view, so the third word of each row stays
    // 0.
    api.wkePaint(view_, buffer.data(), 12);
    EXPECT_EQ(buffer, (std::vector<std::uint32_t>{0xFF800000u, 0xFF800001u, 0, 0xFF800100u, 0xFF800101u, 0}));
}

// The engine writes the view's whole size: a buffer the stand-in cannot size (here one
// that starts inside a block) or one too small for the view is reported and left alone.
TEST_F(StandInPaintTest, PaintRefusesABufferItCannotSizeOrThatIsTooSmall) {
    control.stubSetPaintPattern(view_, true);
    api.wkeResize(view_, 3, 2);
    std::vector<std::uint32_t> block(16, 0x12345678u);
    api.wkePaint(view_, block.data() + 1, 0);
    EXPECT_EQ(block, std::vector<std::uint32_t>(16, 0x12345678u));
    EXPECT_TRUE(anyHolds(violations(), "wkePaint: the buffer at " + StandInEngine::handleText(block.data() + 1) +
                                           " cannot be sized; nothing was painted"));
    std::vector<std::uint32_t> small(3 * 2 - 1, 0x12345678u);  // one word short
    api.wkePaint(view_, small.data(), 0);
    EXPECT_EQ(small, std::vector<std::uint32_t>(5, 0x12345678u));
    EXPECT_TRUE(anyHolds(violations(), "wkePaint: the buffer at " + StandInEngine::handleText(small.data()) +
                                           " has 20 bytes, a 3 x 2 view needs 24; nothing was painted"));
    // Two rows at a 12-byte pitch need only 12 + 8 = 20 bytes, because the last row ends after its
    // 2 pixels, so five words are accepted.
    std::vector<std::uint32_t> padded(5, 0);  // a pitch of 12 bytes: the last row needs only 8
    api.wkeResize(view_, 2, 2);
    api.wkePaint(view_, padded.data(), 12);
    EXPECT_EQ(padded, (std::vector<std::uint32_t>{0xFF800000u, 0xFF800001u, 0, 0xFF800100u, 0xFF800101u}));
    // Only the two refusals above were reported; the padded paint added nothing.
    EXPECT_EQ(violations().size(), 2u);
}

TEST_F(StandInPaintTest, EmptyViewHasADcWithoutPixels) {
    api.wkeResize(view_, 0, 0);
    EXPECT_NE(api.wkeGetViewDC(view_), nullptr);
    EXPECT_EQ(api.wkeGetWidth(view_), 0);
    PaintSeen seen;
    api.wkeOnPaintUpdated(view_, &onPaint, &seen);
    // A 0 x 0 view has no pixels to announce, so the callback never runs.
    api.wkeRepaintIfNeeded(view_);
    EXPECT_EQ(seen.calls, 0);
}

}  // namespace
}  // namespace zorv::testing_support
