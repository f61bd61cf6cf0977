/*
 * Tests GfxCanvas, a GDI memory context holding a 32-bit DIB section with a GDI+ graphics on it,
 * together with GfxGraphics drawing on windows and contexts. A canvas is made by create, fromHdc,
 * fromHwnd or fromImage, drawn with clear or fillRectangle, and copied out with blitTo, stretchTo,
 * alphaBlendTo, their Graphics variants or updateLayeredWindow. Copies of a canvas share one
 * surface: the last copy frees it, or dispose frees it at once for all of them. The release order
 * is checked through a table of logging release functions passed to the constructor. Results are
 * read from the section's memory, from TargetDc helpers or from real popup windows.
 */
#include "uikit/graphics/gfx_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "tests/uikit/graphics/graphics_test_support.h"

namespace zorv {
namespace {

using testing_support::solidBitmap;
using testing_support::TargetDc;
using namespace Gdiplus;

using testing_support::kGreen;
using testing_support::kRed;

// The canvas's DIB pixels as DWORDs (0xAARRGGBB), bottom-up as the section stores them.
std::vector<std::uint32_t> sectionPixels(const GfxCanvas& canvas) {
    ::GdiFlush();
    // GdiFlush runs first so that pending GDI drawing reaches the bits. GetObjectW fills a whole
    // DIBSECTION only for a DIB section, and any other answer gives an empty vector.
    DIBSECTION section{};
    if (::GetObjectW(canvas.bitmap(), sizeof(section), &section) != sizeof(section)) return {};
    const auto* first = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
    // There is no row padding to skip, because 32-bit rows are DWORD aligned, so width x height
    // words cover every row.
    return std::vector<std::uint32_t>(first, first + section.dsBm.bmWidth * section.dsBm.bmHeight);
}

// A canvas of the size cleared to one colour.
GfxCanvas filledCanvas(int width, int height, ARGB color) {
    GfxCanvas canvas;
    // EXPECT is used rather than ASSERT, because gtest's ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(canvas.create(width, height));
    EXPECT_TRUE(canvas.clear(color));
    return canvas;
}

// GetObjectType returns 0 for a handle that is no longer a GDI object, which is how the tests
// detect a freed bitmap or DC.
bool isGdiObject(HGDIOBJ object) { return ::GetObjectType(object) != 0; }

TEST(GfxCanvasCreate, MakesAZeroedSectionOnAMemoryContextWithAGraphics) {
    GfxCanvas canvas;
    ASSERT_TRUE(canvas.create(6, 4));
    EXPECT_NE(canvas.handle(), nullptr);
    EXPECT_EQ(::GetObjectType(canvas.dc()), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_BITMAP), canvas.bitmap());
    EXPECT_EQ(canvas.width(), 6);
    EXPECT_EQ(canvas.height(), 4);
    EXPECT_NE(canvas.handleAt(5), 0u) << "the bitmap the context held before";
    // A new section starts zeroed: 24 transparent black words for 6x4.
    EXPECT_EQ(sectionPixels(canvas), std::vector<std::uint32_t>(24, 0u));
    EXPECT_TRUE(canvas.clear(kGreen));
    EXPECT_EQ(sectionPixels(canvas), std::vector<std::uint32_t>(24, kGreen));
}

TEST(GfxCanvasCreate, ASizeOfZeroFailsAndLeavesTheCanvasEmpty) {
    GfxCanvas canvas;
    EXPECT_FALSE(canvas.create(0, 5));
    // Either side being zero fails, and the wrapper is left with neither a graphics nor a DC.
    EXPECT_FALSE(canvas.create(5, 0));
    EXPECT_EQ(canvas.handle(), nullptr);
    EXPECT_EQ(canvas.dc(), nullptr);
    TargetDc target(2, 2);
    EXPECT_FALSE(canvas.blitTo(target.dc())) << "copying from no context fails";
}

TEST(GfxCanvasCreate, CreatingAgainFreesTheFirstSurface) {
    GfxCanvas canvas;
    ASSERT_TRUE(canvas.create(4, 4));
    const HDC firstDc = canvas.dc();
    const HBITMAP firstSection = canvas.bitmap();
    ASSERT_TRUE(canvas.create(8, 8));
    EXPECT_FALSE(isGdiObject(firstSection));
    EXPECT_EQ(canvas.width(), 8);
    EXPECT_TRUE(isGdiObject(canvas.dc()));
    // GDI may hand out the same DC value again, so the first DC can only be checked as freed when
    // the value differs.
    if (canvas.dc() != firstDc) {
        EXPECT_FALSE(isGdiObject(firstDc));
    }
}

TEST(GfxCanvasLifetime, OnlyTheLastCopyFreesTheSurfaceAndDisposeEmptiesAllCopies) {
    HDC dc = nullptr;
    HBITMAP section = nullptr;
    {
        GfxCanvas first;
        ASSERT_TRUE(first.create(4, 4));
        dc = first.dc();
        section = first.bitmap();
        {
            // Copying shares the surface: the same DC, not a new one.
            GfxCanvas second = first;
            EXPECT_EQ(second.dc(), dc);
        }
        EXPECT_TRUE(isGdiObject(dc)) << "an earlier copy frees nothing";
        EXPECT_TRUE(isGdiObject(section));
    }
    // Leaving the last copy's scope frees both the section and the DC.
    EXPECT_FALSE(isGdiObject(section));
    EXPECT_FALSE(isGdiObject(dc));

    GfxCanvas canvas;
    ASSERT_TRUE(canvas.create(3, 3));
    GfxCanvas copy = canvas;
    section = canvas.bitmap();
    // Dispose through one copy frees the surface for every copy, clearing the shared handle block.
    copy.dispose();
    EXPECT_FALSE(isGdiObject(section));
    EXPECT_EQ(canvas.handleBlock()->at(3), 0u) << "every word is cleared";
    EXPECT_EQ(canvas.handle(), nullptr);
}

// A table of release calls that notes each call with its argument, then makes it.
struct CanvasReleaseLog {
    // Calls compare by name and argument, and PrintTo lets gtest show a mismatch readably.
    struct Call {
        const char* name;
        std::uintptr_t argument;
        friend bool operator==(const Call&, const Call&) = default;
        friend void PrintTo(const Call& call, std::ostream* out) { *out << call.name << "(" << call.argument << ")"; }
    };
    // Static so that the plain function pointers in the table can reach it; each test clears it
    // before use.
    static inline std::vector<Call> calls;
    static GpStatus WINGDIPAPI deleteGraphics(GpGraphics* graphics) {
        calls.push_back({"GdipDeleteGraphics", reinterpret_cast<std::uintptr_t>(graphics)});
        return DllExports::GdipDeleteGraphics(graphics);
    }
    static HGDIOBJ WINAPI selectObject(HDC dc, HGDIOBJ object) {
        calls.push_back({"SelectObject", reinterpret_cast<std::uintptr_t>(object)});
        return ::SelectObject(dc, object);
    }
    static BOOL WINAPI deleteObject(HGDIOBJ object) {
        calls.push_back({"DeleteObject", reinterpret_cast<std::uintptr_t>(object)});
        return ::DeleteObject(object);
    }
    static BOOL WINAPI deleteDC(HDC dc) {
        calls.push_back({"DeleteDC", reinterpret_cast<std::uintptr_t>(dc)});
        return ::DeleteDC(dc);
    }
};
// The canvas calls these in place of the real functions; each records the call and then forwards
// it, so resources are still freed.
const CanvasReleaseCalls kLoggedCalls{&CanvasReleaseLog::deleteGraphics, &CanvasReleaseLog::selectObject,
                                      &CanvasReleaseLog::deleteObject, &CanvasReleaseLog::deleteDC};

// What freeing the canvas's present surface must call, in order: the graphics before
// its DC, the section selected out before it is deleted, the DC last.
std::vector<CanvasReleaseLog::Call> surfaceRelease(const GfxCanvas& canvas) {
    // Must be built while the surface is alive, since after dispose the handles read back as null.
    // handleAt(5) is the bitmap the DC held before the section, which is selected back in.
    return {{"GdipDeleteGraphics", reinterpret_cast<std::uintptr_t>(canvas.handle())},
            {"SelectObject", canvas.handleAt(5)},
            {"DeleteObject", reinterpret_cast<std::uintptr_t>(canvas.bitmap())},
            {"DeleteDC", reinterpret_cast<std::uintptr_t>(canvas.dc())}};
}

TEST(GfxCanvasLifetime, TheGraphicsIsDeletedBeforeItsDcAtDisposeAndAtTheLastRelease) {
    CanvasReleaseLog::calls.clear();
    std::vector<CanvasReleaseLog::Call> expected;
    {
        GfxCanvas canvas(&kLoggedCalls);
        ASSERT_TRUE(canvas.create(4, 4));
        expected = surfaceRelease(canvas);
        // Dispose must release in this order: graphics, reselect of the old bitmap, delete
        // section, delete DC.
        canvas.dispose();
        EXPECT_EQ(CanvasReleaseLog::calls, expected);
        EXPECT_EQ(canvas.handle(), nullptr);

        CanvasReleaseLog::calls.clear();
        ASSERT_TRUE(canvas.create(2, 2)) << "the table stays with the canvas";
        expected = surfaceRelease(canvas);
    }
    // The second surface is released through the same table when the canvas leaves scope.
    EXPECT_EQ(CanvasReleaseLog::calls, expected);
}

TEST(GfxCanvasLifetime, SetHandleFreesTheSurfaceFirst) {
    GfxCanvas canvas;
    ASSERT_TRUE(canvas.create(3, 3));
    const HBITMAP section = canvas.bitmap();
    // Replacing the graphics handle, even with null, frees the old surface and DC.
    canvas.setHandle(nullptr);
    EXPECT_FALSE(isGdiObject(section));
    EXPECT_EQ(canvas.dc(), nullptr);
}

TEST(GfxCanvasCopies, BlitToCopiesTheWholeCanvasByDefaultAndNothingForWidthZero) {
    GfxCanvas canvas = filledCanvas(4, 4, kRed);
    TargetDc target(8, 8);
    // Width 0 copies nothing, so the white target is unchanged.
    EXPECT_TRUE(canvas.blitTo(target.dc(), 0, 0, 0));
    EXPECT_EQ(target.at(1, 1), RGB(255, 255, 255));
    // Default arguments copy the whole 4x4 canvas to the origin: (3,3) turns red and (4,4) lies
    // outside it.
    EXPECT_TRUE(canvas.blitTo(target.dc()));
    EXPECT_EQ(target.at(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(target.at(4, 4), RGB(255, 255, 255));
    // A 1x1 copy at (6,6) touches only that pixel.
    EXPECT_TRUE(canvas.blitTo(target.dc(), 6, 6, 1, 1));
    EXPECT_EQ(target.at(6, 6), RGB(255, 0, 0));
    EXPECT_EQ(target.at(7, 7), RGB(255, 255, 255));
}

TEST(GfxCanvasCopies, StretchToWithOnlyTheDestinationSizeDoesNotScaleAndLeavesHalftone) {
    GfxCanvas canvas = filledCanvas(2, 2, kRed);
    TargetDc target(8, 8);
    // With only the destination size, the 2x2 canvas is copied unscaled, and the HALFTONE mode it
    // sets stays on the target.
    EXPECT_TRUE(canvas.stretchTo(target.dc(), 0, 0, 4, 4));
    EXPECT_EQ(::GetStretchBltMode(target.dc()), HALFTONE);
    EXPECT_EQ(target.at(1, 1), RGB(255, 0, 0));
    // Source 2x2 into a 4x4 destination at (4,4) scales up, so (7,7) is red.
    EXPECT_TRUE(canvas.stretchTo(target.dc(), 4, 4, 4, 4, 0, 0, 2, 2));
    EXPECT_EQ(target.at(7, 7), RGB(255, 0, 0)) << "scaled when the source size is given";
}

TEST(GfxCanvasCopies, AlphaBlendScalesTheWholeCanvasIntoTheDestination) {
    GfxCanvas canvas = filledCanvas(2, 2, kGreen);
    TargetDc target(8, 8);
    // With no source size, all 2x2 pixels are stretched over 8x8.
    EXPECT_TRUE(canvas.alphaBlendTo(target.dc(), 0, 0, 8, 8));
    EXPECT_EQ(target.at(7, 7), RGB(0, 255, 0));
    GfxCanvas clearCanvas;
    ASSERT_TRUE(clearCanvas.create(2, 2));
    TargetDc untouched(2, 2);
    // A freshly created canvas is all zeros with alpha 0, so the blend changes nothing.
    EXPECT_TRUE(clearCanvas.alphaBlendTo(untouched.dc()));
    EXPECT_EQ(untouched.at(1, 1), RGB(255, 255, 255)) << "alpha 0 leaves the target";
}

TEST(GfxCanvasCopies, CopiesReachAnotherGraphicsThroughItsDeviceContext) {
    GfxCanvas canvas = filledCanvas(2, 2, kRed);
    TargetDc target(4, 4);
    GfxGraphics graphics;
    ASSERT_TRUE(graphics.fromHdc(target.dc()));
    // The copy goes through the graphics' device context; the offset (1,1) puts the 2x2 red at
    // pixels 1 and 2.
    EXPECT_TRUE(canvas.blitToGraphics(graphics, 1, 1));
    EXPECT_EQ(target.at(2, 2), RGB(255, 0, 0));
    EXPECT_TRUE(canvas.alphaBlendToGraphics(graphics, 3, 3, 1, 1));
    EXPECT_EQ(target.at(3, 3), RGB(255, 0, 0));
    GfxGraphics empty;
    // A graphics with nothing behind it has no DC to copy to.
    EXPECT_FALSE(canvas.blitToGraphics(empty));
}

TEST(GfxCanvasSources, FromHdcCopiesThePixelsOfTheContext) {
    TargetDc source(4, 4);
    UniqueBrush blue(::CreateSolidBrush(RGB(0, 0, 255)));
    // Only the top-left 2x2 is blue; the rest of the source stays white.
    source.fill(blue.get(), RECT{0, 0, 2, 2});
    GfxCanvas canvas;
    ASSERT_TRUE(canvas.fromHdc(source.dc(), 4, 4));
    EXPECT_EQ(::GetPixel(canvas.dc(), 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(::GetPixel(canvas.dc(), 3, 3), RGB(255, 255, 255));
}

TEST(GfxCanvasSources, FromTheScreenWithoutASizeTakesTheScreenSize) {
    HDC screen = ::GetDC(nullptr);
    GfxCanvas canvas;
    // No size is given, so the screen's metrics decide it.
    EXPECT_TRUE(canvas.fromHdc(screen));
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(canvas.width(), ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(canvas.height(), ::GetSystemMetrics(SM_CYSCREEN));
}

TEST(GfxCanvasSources, FromImageHoldsAGdiCopyOfTheImage) {
    GfxCanvas canvas;
    ASSERT_TRUE(canvas.fromImage(solidBitmap(3, 5, kRed)));
    EXPECT_EQ(canvas.width(), 3);
    EXPECT_EQ(canvas.height(), 5);
    EXPECT_EQ(::GetPixel(canvas.dc(), 2, 4), RGB(255, 0, 0));
    EXPECT_TRUE(canvas.clear(kGreen));
    EXPECT_EQ(::GetPixel(canvas.dc(), 0, 0), RGB(0, 255, 0));
    // A failed fromImage on an empty image leaves the canvas without a DC.
    EXPECT_FALSE(canvas.fromImage(GfxImage()));
    EXPECT_EQ(canvas.dc(), nullptr);
}

// A visible popup window on the virtual display.
class TestWindow {
public:
    // A STATIC popup, made visible so its pixels can be read back; copying is deleted so one
    // window is never destroyed twice.
    TestWindow(int width, int height, DWORD extendedStyle = 0)
        : window_(::CreateWindowExW(extendedStyle, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr)) {}
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    ~TestWindow() {
        if (window_ != nullptr) ::DestroyWindow(window_);
    }
    HWND handle() const { return window_; }

private:
    HWND window_;
};

TEST(GfxCanvasWindow, ACanvasDrawnAndCopiedToAWindowShowsItsPixels) {
    TestWindow window(64, 48);
    ASSERT_NE(window.handle(), nullptr);
    HDC dc = ::GetDC(window.handle());
    ASSERT_NE(dc, nullptr);
    {
        GfxCanvas canvas;
        // fromHwnd sizes the canvas to the window's 64x48.
        ASSERT_TRUE(canvas.fromHwnd(window.handle()));
        EXPECT_EQ(canvas.width(), 64);
        EXPECT_EQ(canvas.height(), 48);
        // Re-creating on the window's DC replaces the surface that fromHwnd made.
        ASSERT_TRUE(canvas.create(64, 48, dc));
        canvas.clear(kRed);
        GpSolidFill* brush = nullptr;
        Gdiplus::DllExports::GdipCreateSolidFill(kGreen, &brush);
        UniqueGpBrush green(brush);
        // The right half, x from 32 to 63, is filled green over the red clear.
        EXPECT_TRUE(canvas.fillRectangle(green.get(), 32, 0, 32, 48));
        ASSERT_TRUE(canvas.blitTo(dc));
    }
    // Checked after the canvas is gone: the blitted pixels stay in the window.
    EXPECT_EQ(::GetPixel(dc, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(dc, 50, 40), RGB(0, 255, 0));
    ::ReleaseDC(window.handle(), dc);
}

TEST(GfxCanvasWindow, ALayeredWindowTakesTheWholeCanvas) {
    TestWindow window(16, 16, WS_EX_LAYERED);
    ASSERT_NE(window.handle(), nullptr);
    GfxCanvas canvas;
    ASSERT_TRUE(canvas.create(16, 16));
    // 0x80FF0000 is red at alpha 0x80.
    canvas.clear(0x80FF0000);
    // A null size means the whole 16x16 canvas.
    EXPECT_TRUE(canvas.updateLayeredWindow(window.handle(), nullptr, nullptr, POINT{0, 0}));
    const SIZE half{8, 8};
    // An 8x8 size with a constant alpha of 128.
    EXPECT_TRUE(canvas.updateLayeredWindow(window.handle(), nullptr, &half, POINT{0, 0}, 128));
    GfxCanvas empty;
    // An empty canvas has nothing to put on the window.
    EXPECT_FALSE(empty.updateLayeredWindow(window.handle(), nullptr, nullptr, POINT{0, 0}));
}

TEST(GfxCanvasWindow, AGraphicsOnAWindowDrawsIntoIt) {
    TestWindow window(20, 20);
    GfxGraphics graphics;
    ASSERT_TRUE(graphics.fromHwnd(window.handle()));
    EXPECT_TRUE(graphics.clear(0xFF0000FF));
    // Flushing synchronously makes sure the clear has reached the window before GetPixel reads it.
    graphics.flush(FlushIntentionSync);
    HDC dc = ::GetDC(window.handle());
    EXPECT_EQ(::GetPixel(dc, 5, 5), RGB(0, 0, 255));
    ::ReleaseDC(window.handle(), dc);
}

}  // namespace
}  // namespace zorv
