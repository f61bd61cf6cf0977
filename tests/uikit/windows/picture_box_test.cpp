// The picture box and the background painter: what reaches the screen in each display
// mode, the image bytes in and out, and the frame animation.
#include "uikit/windows/ui_picture_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/gdiplus_session.h"
#include "tests/support/gif_fixture.h"
#include "tests/support/import_patch.h"
#include "tests/support/png_fixture.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/graphics/gfx_color.h"
#include "uikit/graphics/gfx_image_codec.h"
#include "uikit/windows/background_paint.h"
#include "uikit/windows/ui_form.h"
#include "uikit/windows/ui_window.h"

namespace zorv {
namespace {

using testing_support::GifFrame;
using testing_support::gifFile;
using testing_support::kGifColours;
using testing_support::pngOf;
using testing_support::pumpMessages;
using testing_support::pumpUntil;
namespace prop = kit_property;

constexpr COLORREF kRedRef = RGB(255, 0, 0);
constexpr COLORREF kGreenRef = RGB(0, 255, 0);
constexpr COLORREF kBlueRef = RGB(0, 0, 255);
constexpr COLORREF kYellowRef = RGB(255, 255, 0);
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

constexpr int kSide = 40;

// A shown popup of the kit's class with a 40 x 40 picture box at 10, 10.
class PictureBoxTest : public testing_support::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(testing_support::createTopWindow(parent_, WS_POPUP, {100, 100}, {120, 120}));
        parentWindow_ = own(parent_.handle());
        testing_support::showWithoutActivating(parentWindow_);
        ASSERT_TRUE(box_.create(parentWindow_, L"", makeIntPair(10, 10), makeIntPair(kSide, kSide)));
        boxWindow_ = box_.handle();
    }

    // The box's pixel as it is on the screen after a full repaint.
    COLORREF shown(int x, int y) {
        ::RedrawWindow(boxWindow_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
        const HDC dc = ::GetDC(boxWindow_);
        const COLORREF colour = ::GetPixel(dc, x, y);
        ::ReleaseDC(boxWindow_, dc);
        return colour;
    }

    UiControl parent_;
    HWND parentWindow_ = nullptr;
    UiPictureBox box_;
    HWND boxWindow_ = nullptr;
};

// ---- painting, read back from the window ----

struct PaintProbe {
    int x;
    int y;
    COLORREF colour;  // CLR_INVALID: the button face colour
};

struct PaintCase {
    const char* name;
    int mode;
    int imageWidth;
    int imageHeight;
    std::uint32_t (*pixel)(int x, int y);
    std::vector<PaintProbe> probes;
};

std::uint32_t tilePixel(int x, int y) { return x == 0 ? kBlue : (y == 0 ? kGreen : kRed); }
std::uint32_t quadrantPixel(int x, int y) { return x < 30 && y < 30 ? kRed : kBlue; }
std::uint32_t halvesPixel(int x, int) { return x < 20 ? kRed : kBlue; }
std::uint32_t greenPixel(int, int) { return kGreen; }

// The background colour of every case is yellow, so what the image leaves shows.
std::vector<PaintCase> paintCases() {
    return {
        // Ten by ten tiles from the top-left corner: columns 0, 10, 20 blue; rows 0,
        // 10, 20 green; the last tile cut after five pixels.
        {"TiledFromTheCorner", 0, 10, 10, &tilePixel,
         {{0, 5, kBlueRef}, {10, 5, kBlueRef}, {20, 5, kBlueRef}, {21, 5, kRedRef}, {24, 24, kRedRef},
          {5, 10, kGreenRef}, {5, 20, kGreenRef}, {30, 30, kBlueRef}, {39, 39, kRedRef}}},
        // Larger than the box: only its top-left 40 x 40 shows.
        {"NaturalSizeCutAtRightAndBottom", 1, 60, 60, &quadrantPixel,
         {{0, 0, kRedRef}, {29, 29, kRedRef}, {30, 5, kBlueRef}, {39, 39, kBlueRef}}},
        // Smaller: the rest keeps the colour.
        {"NaturalSizeLeavesTheColour", 1, 20, 20, &greenPixel,
         {{0, 0, kGreenRef}, {19, 19, kGreenRef}, {20, 5, kYellowRef}, {5, 39, kYellowRef}}},
        // Scaled pictures are drawn smoothly, so their outermost pixels blend with what
        // lies beyond them; the probes stay inside.
        {"Stretched", 2, 10, 10, &greenPixel, {{3, 3, kGreenRef}, {36, 36, kGreenRef}, {20, 20, kGreenRef}}},
        {"StretchedKeepsItsHalves", 2, 40, 5, &halvesPixel, {{5, 8, kRedRef}, {34, 20, kBlueRef}, {5, 28, kRedRef}}},
        // Twice as wide as high in a square: full width, half height, centred.
        {"FittedWideImage", 3, 40, 20, &greenPixel,
         {{20, 5, kYellowRef}, {0, 10, kGreenRef}, {39, 20, kGreenRef}, {20, 29, kGreenRef}, {20, 34, kYellowRef}}},
        // The area's own aspect ratio: it fills the area exactly.
        {"FittedSameAspect", 3, 20, 20, &greenPixel, {{3, 3, kGreenRef}, {36, 36, kGreenRef}, {3, 36, kGreenRef}}},
        {"UnknownModeColourOnly", 7, 20, 20, &greenPixel, {{0, 0, kYellowRef}, {20, 20, kYellowRef}}},
    };
}

class PictureBoxPaint : public PictureBoxTest, public testing::WithParamInterface<PaintCase> {};

TEST_P(PictureBoxPaint, PngBytesPaintAsTheModeSays) {
    const PaintCase& c = GetParam();
    box_.backColor(kYellowRef);
    box_.imageDisplayMode(c.mode);
    box_.backgroundImageBytes(pngOf(c.imageWidth, c.imageHeight, c.pixel));
    for (const PaintProbe& probe : c.probes) {
        EXPECT_EQ(shown(probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PictureBoxPaint, testing::ValuesIn(paintCases()), testing_support::CaseName());

TEST_F(PictureBoxTest, WithoutAColourTheButtonFaceFillsWhatTheImageLeaves) {
    box_.backgroundImageBytes(pngOf(40, 20, &greenPixel));
    EXPECT_EQ(shown(20, 5), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(shown(20, 20), kGreenRef);
}

TEST_F(PictureBoxTest, AColourAloneFillsTheBox) {
    box_.backColor(kBlueRef);
    EXPECT_EQ(shown(0, 0), kBlueRef);
    EXPECT_EQ(shown(39, 39), kBlueRef);
}

TEST_F(PictureBoxTest, WithNeitherImageNorColourTheEraseIsLeftToTheSystem) {
    const HDC dc = ::GetDC(boxWindow_);
    EXPECT_FALSE(UiForm::eraseBackground(box_.nativeObject(), boxWindow_, dc));
    box_.backColor(kBlueRef);
    EXPECT_TRUE(UiForm::eraseBackground(box_.nativeObject(), boxWindow_, dc));
    ::ReleaseDC(boxWindow_, dc);
}

TEST_F(PictureBoxTest, BytesThatAreNoImagePaintTheColourOnly) {
    box_.backColor(kRedRef);
    box_.imageDisplayMode(1);
    EXPECT_TRUE(box_.backgroundImageBytes(Bytes{'n', 'o'}).empty());
    EXPECT_NE(box_.getProperty(prop::kPBackImage), 0) << "an image object that holds no image";
    EXPECT_EQ(shown(5, 5), kRedRef);
    EXPECT_TRUE(box_.backgroundImageBytes().empty());
}

TEST_F(PictureBoxTest, AFormPaintsItsColourAndImageTheSameWay) {
    UiWindow form;
    WindowOptions options;
    options.style = WS_POPUP;
    options.position = IntPair{300, 100};
    options.size = IntPair{30, 30};
    ASSERT_TRUE(form.create(options));
    const HWND window = own(form.handle());
    testing_support::showWithoutActivating(window);
    form.backColor(kBlueRef);
    form.imageDisplayMode(1);
    form.backgroundImageBytes(pngOf(10, 10, &greenPixel));
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
    const HDC dc = ::GetDC(window);
    EXPECT_EQ(::GetPixel(dc, 5, 5), kGreenRef);
    EXPECT_EQ(::GetPixel(dc, 20, 20), kBlueRef);
    ::ReleaseDC(window, dc);
}

TEST(BackgroundColours, AColorRefBecomesOpaqueOrGivenArgb) {
    EXPECT_EQ(colorRefToArgb(RGB(1, 2, 3)), 0xFF010203u);
    EXPECT_EQ(colorRefToArgb(RGB(1, 2, 3), 128), 0x80010203u);
    std::uint8_t alpha = 0;
    EXPECT_EQ(argbToColorRef(0x80010203u, &alpha), RGB(1, 2, 3));
    EXPECT_EQ(alpha, 0x80);
}

// ---- settings and bytes ----

TEST_F(PictureBoxTest, ANewBoxIsFittedUncolouredAndTyped) {
    EXPECT_EQ(box_.imageDisplayMode(), 3);
    EXPECT_EQ(box_.backColor(), 0u) << "black when never set";
    EXPECT_EQ(box_.type(), kPictureBoxType);
    EXPECT_TRUE(box_.backgroundImageBytes().empty());
    EXPECT_EQ(box_.backgroundImage().handle(), nullptr);
    EXPECT_EQ(box_.imageDisplayMode(1), 3);
    EXPECT_EQ(box_.backColor(RGB(1, 2, 3)), 0u);
    EXPECT_EQ(box_.backColor(), RGB(1, 2, 3));
    EXPECT_EQ(static_cast<std::uint32_t>(box_.getProperty(prop::kBackColor)), 0xFF010203u);
}

TEST_F(PictureBoxTest, BytesReadBackAreTheImageEncodedAgainInItsOwnFormat) {
    const Bytes png = pngOf(3, 2, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0x8000FF00u; });
    box_.backgroundImageBytes(png);
    const Bytes again = box_.backgroundImageBytes();
    ASSERT_TRUE(testing_support::isWholePng(again));
    EXPECT_NE(again, png) << "a new encoding, not the bytes that were set";
    GfxImageCodec decoded;
    ASSERT_TRUE(decoded.fromBytes(again));
    EXPECT_EQ(decoded.pixel(0, 1), 0xFFFF0000u);
    EXPECT_EQ(decoded.pixel(2, 0), 0x8000FF00u);
}

TEST_F(PictureBoxTest, AnImageObjectIsSharedNotCopied) {
    GfxImage image;
    ASSERT_TRUE(image.loadFromBytes(pngOf(4, 4, &greenPixel)));
    const GfxImage shared = box_.backgroundImage(&image);
    EXPECT_EQ(shared.nativeObject(), image.nativeObject());
    EXPECT_EQ(image.nativeObject()->referenceCount, 3) << "the caller's, the box's and the answer's";
}

// ---- animation ----

const std::vector<GifFrame> kThreeFrames = {{1, 10}, {2, 20}, {3, 30}};

// The colour of the frame the box's image shows now.
std::uint32_t activeColour(UiPictureBox& box) {
    const GfxImage image = box.backgroundImage();
    Gdiplus::ARGB colour = 0;
    Gdiplus::DllExports::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image.handle()), 1, 1, &colour);
    return colour;
}

TEST_F(PictureBoxTest, AnAnimationStepsItsFramesOnEveryTimerMessage) {
    box_.backgroundImageBytes(gifFile(4, 4, kThreeFrames));
    EXPECT_EQ(box_.getProperty(prop::kTimerId), static_cast<std::intptr_t>(kAnimationTimerId));
    EXPECT_EQ(box_.getProperty(prop::kPlayDelay), 110) << "the first frame's delay, 11 ms a hundredth";
    EXPECT_EQ(box_.getProperty(prop::kPlayFrameCount), 3);
    const std::vector<std::uint32_t> expected = {kGifColours[1], kGifColours[2], kGifColours[3], kGifColours[1]};
    // The first step shows frame 0 again; every later one the next frame.
    ::SendMessageW(boxWindow_, WM_TIMER, kAnimationTimerId, 0);
    EXPECT_EQ(activeColour(box_), expected[0]);
    for (std::size_t step = 1; step < expected.size(); ++step) {
        ::SendMessageW(boxWindow_, WM_TIMER, 77, 0);  // any timer of the window steps it
        EXPECT_EQ(activeColour(box_), expected[step]) << "step " << step;
    }
}

TEST_F(PictureBoxTest, AStillImageStopsTheAnimationBeforeIt) {
    box_.backgroundImageBytes(gifFile(4, 4, kThreeFrames));
    ASSERT_NE(box_.getProperty(prop::kTimerId), 0);
    box_.backgroundImageBytes(pngOf(4, 4, &greenPixel));
    EXPECT_EQ(box_.getProperty(prop::kTimerId), 0);
    box_.backgroundImageBytes(gifFile(4, 4, {{2, 10}}));
    EXPECT_EQ(box_.getProperty(prop::kTimerId), 0) << "one frame is no animation";
}

TEST_F(PictureBoxTest, AFirstDelayOfZeroGivesTheDefaultPeriod) {
    box_.backgroundImageBytes(gifFile(4, 4, {{1, 0}, {2, 50}}));
    EXPECT_EQ(box_.getProperty(prop::kPlayDelay), 88);
}

TEST_F(PictureBoxTest, AnOnTimerHandlerTakesTheTimerAndTheBoxDoesNotAnimate) {
    box_.setOnTimer(&testing_support::recordingHandler<kit_event::kOnTimer>);
    box_.backgroundImageBytes(gifFile(4, 4, kThreeFrames));
    ::SendMessageW(boxWindow_, WM_TIMER, kAnimationTimerId, 0);
    ::SendMessageW(boxWindow_, WM_TIMER, kAnimationTimerId, 0);
    EXPECT_EQ(box_.getProperty(prop::kPlayIndex), 0);
    EXPECT_EQ(testing_support::handlerCalls().size(), 2u);
}

TEST_F(PictureBoxTest, PlayGifPausesAndResumesAnArmedAnimationOnly) {
    EXPECT_TRUE(box_.playGif(false));
    EXPECT_FALSE(box_.playGif());
    EXPECT_EQ(box_.getProperty(prop::kTimerId), 0) << "nothing armed, only stored";
    box_.backgroundImageBytes(gifFile(4, 4, kThreeFrames));
    EXPECT_FALSE(box_.playGif()) << "never set to true, even while it runs";
    EXPECT_TRUE(box_.playGif(false));
    EXPECT_EQ(box_.getProperty(prop::kTimerId), 1) << "the timer id is kept";
    EXPECT_FALSE(::KillTimer(boxWindow_, kAnimationTimerId)) << "the timer was killed";
    EXPECT_TRUE(box_.playGif(true));
    EXPECT_TRUE(box_.playGif());
    EXPECT_TRUE(::KillTimer(boxWindow_, kAnimationTimerId)) << "armed again";
}

TEST_F(PictureBoxTest, AFrameThatCannotBeSelectedIsAnsweredWithTheStatus) {
    EXPECT_EQ(::SendMessageW(boxWindow_, kSelectFrameMessage, 0, 0), Gdiplus::InvalidParameter) << "no image";
    box_.backgroundImageBytes(gifFile(4, 4, kThreeFrames));
    EXPECT_EQ(::SendMessageW(boxWindow_, kSelectFrameMessage, 2, 0), 0);
    EXPECT_EQ(activeColour(box_), kGifColours[3]);
    box_.setProperty(prop::kPlayIndex, 2);
    box_.setProperty(prop::kPlayFrameCount, 9);  // a count beyond the image's frames
    ::SendMessageW(boxWindow_, WM_TIMER, 1, 0);
    ::SendMessageW(boxWindow_, WM_TIMER, 1, 0);  // frame 3 does not exist
    EXPECT_EQ(box_.getProperty(prop::kPlayIndex), 0) << "the animation starts over";
}

TEST_F(PictureBoxTest, DestroyingTheBoxReleasesTheImageAndStopsItsAnimation) {
    box_.backgroundImageBytes(gifFile(4, 4, kThreeFrames));
    const GfxImage image = box_.backgroundImage();
    ASSERT_EQ(image.nativeObject()->referenceCount, 2);
    ::DestroyWindow(boxWindow_);
    EXPECT_EQ(image.nativeObject()->referenceCount, 1) << "the window let go of its image";
    EXPECT_EQ(box_.getProperty(prop::kTimerId), 0);
    EXPECT_EQ(box_.getProperty(prop::kPBackImage), 0);
    pumpMessages();
}

TEST_F(PictureBoxTest, TheThreadAnimationHoldsItsImageUntilTheBoxIsDestroyed) {
    box_.backgroundImageBytes(gifFile(4, 4, {{1, 1}, {2, 1}, {3, 1}}));
    box_.playGif(false);
    const GfxImage image = box_.backgroundImage();
    EXPECT_EQ(box_.startGifThread(image.handle()), 3);
    EXPECT_GE(image.nativeObject()->referenceCount, 3) << "the box's, ours and the thread's";
    EXPECT_TRUE(pumpUntil([&] { return activeColour(box_) == kGifColours[2]; })) << "the thread steps the frames";
    ::DestroyWindow(boxWindow_);
    EXPECT_TRUE(pumpUntil([&] { return image.nativeObject()->referenceCount == 1; }))
        << "the thread ended and let go of the image";
}

// Windows does not wake a wait for input without MWMO_INPUTAVAILABLE for input that an
// earlier look at the queue has seen; Wine wakes it all the same. In place of the
// program's calls, these waits answer as Windows would: such a wait waits on its handles
// alone, and one that is still waiting after the guard time would have waited for ever
// (it is counted, and then let go as Wine would, so that the test fails instead of hanging).
using MsgWaitCall = DWORD(WINAPI*)(DWORD, const HANDLE*, BOOL, DWORD, DWORD);
using MsgWaitExCall = DWORD(WINAPI*)(DWORD, const HANDLE*, DWORD, DWORD, DWORD);
constexpr DWORD kSeenInputGuardMs = 5000;
int waitsThatMissedSeenInput = 0;

bool wokeBeforeTheGuard(DWORD count, const HANDLE* handles, BOOL all, DWORD timeoutMs, DWORD& woke) {
    const DWORD guarded = std::min(timeoutMs, kSeenInputGuardMs);
    if (count == 0) {
        ::Sleep(guarded);
        woke = WAIT_TIMEOUT;
    } else {
        woke = ::WaitForMultipleObjects(count, handles, all, guarded);
    }
    if (woke != WAIT_TIMEOUT || timeoutMs <= kSeenInputGuardMs) return true;
    ++waitsThatMissedSeenInput;
    return false;
}

DWORD WINAPI msgWaitAsWindows(DWORD count, const HANDLE* handles, BOOL all, DWORD timeoutMs, DWORD mask) {
    DWORD woke = 0;
    if (wokeBeforeTheGuard(count, handles, all, timeoutMs, woke)) return woke;
    return testing_support::systemRoutine<MsgWaitCall>(L"user32.dll", "MsgWaitForMultipleObjects")(
        count, handles, all, timeoutMs, mask);
}

DWORD WINAPI msgWaitExAsWindows(DWORD count, const HANDLE* handles, DWORD timeoutMs, DWORD mask, DWORD flags) {
    const auto system = testing_support::systemRoutine<MsgWaitExCall>(L"user32.dll", "MsgWaitForMultipleObjectsEx");
    DWORD woke = 0;
    if ((flags & MWMO_INPUTAVAILABLE) != 0 ||
        !wokeBeforeTheGuard(count, handles, (flags & MWMO_WAITALL) != 0, timeoutMs, woke)) {
        return system(count, handles, timeoutMs, mask, flags);
    }
    return woke;
}

TEST_F(PictureBoxTest, DestroyingTheBoxWaitsForItsAnimationThreadToEnd) {
    box_.backgroundImageBytes(gifFile(4, 4, kThreeFrames));
    box_.playGif(false);
    const GfxImage image = box_.backgroundImage();
    ASSERT_EQ(box_.startGifThread(image.handle()), 3);
    // The thread asks the box for its first frame, and this thread has seen the request
    // but not answered it yet.
    ASSERT_EQ(::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_SENDMESSAGE), WAIT_OBJECT_0);
    waitsThatMissedSeenInput = 0;
    {
        const testing_support::ImportPatch<MsgWaitCall> plain("MsgWaitForMultipleObjects", &msgWaitAsWindows);
        const testing_support::ImportPatch<MsgWaitExCall> extended("MsgWaitForMultipleObjectsEx",
                                                                    &msgWaitExAsWindows);
        ASSERT_TRUE(plain.active() && extended.active());
        ::DestroyWindow(boxWindow_);
    }
    EXPECT_EQ(waitsThatMissedSeenInput, 0) << "the box waited for its thread without waking for the seen request";
    EXPECT_EQ(image.nativeObject()->referenceCount, 1) << "the thread had ended and let go of the image";
}

// The frames a picture box is asked to show, seen from its window procedure: when each
// request was answered, and whether the frame was shown.
class FrameRequests {
public:
    struct Request {
        std::chrono::steady_clock::time_point at;
        bool shown;
    };

    explicit FrameRequests(HWND window) : window_(window) {
        requests().clear();
        original() = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameRequests::procedure)));
    }
    FrameRequests(const FrameRequests&) = delete;
    FrameRequests& operator=(const FrameRequests&) = delete;
    ~FrameRequests() {
        if (::IsWindow(window_)) ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original()));
    }

    static std::vector<Request>& requests() {
        static std::vector<Request> recorded;
        return recorded;
    }
    // How many refused requests were followed by another one.
    static std::size_t retries() {
        std::size_t count = 0;
        for (std::size_t i = 0; i + 1 < requests().size(); ++i) count += requests()[i].shown ? 0 : 1;
        return count;
    }
    // The shortest time from a refused request to the next one.
    static std::chrono::milliseconds shortestRetry() {
        auto shortest = std::chrono::milliseconds::max();
        for (std::size_t i = 0; i + 1 < requests().size(); ++i) {
            if (requests()[i].shown) continue;
            const auto gap =
                std::chrono::duration_cast<std::chrono::milliseconds>(requests()[i + 1].at - requests()[i].at);
            shortest = std::min(shortest, gap);
        }
        return shortest;
    }

private:
    static WNDPROC& original() {
        static WNDPROC procedure = nullptr;
        return procedure;
    }
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const LRESULT answer = ::CallWindowProcW(original(), window, message, wParam, lParam);
        if (message == kSelectFrameMessage) requests().push_back({std::chrono::steady_clock::now(), answer == 0});
        return answer;
    }

    HWND window_;
};

// Runs this thread's messages, waking for each one, until the condition holds or ten
// seconds have passed.
bool serveUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        pumpMessages();
    }
    return done();
}

struct StillCase {
    const char* name;
    Bytes bytes;
};

class PictureBoxStillAfterAnimation : public PictureBoxTest, public testing::WithParamInterface<StillCase> {};

// The playing thread goes on when the box is given a picture that is not animated; a
// frame that cannot be shown is asked for again only after a frame's delay, never at once.
TEST_P(PictureBoxStillAfterAnimation, AFrameThatCannotBeShownIsAskedForAgainOnlyAfterADelay) {
    box_.backgroundImageBytes(gifFile(4, 4, {{1, 9}, {2, 9}, {3, 9}}));  // 99 ms a frame
    box_.playGif(false);
    ASSERT_EQ(box_.startGifThread(box_.backgroundImage().handle()), 3);
    const FrameRequests watched(boxWindow_);
    box_.backgroundImageBytes(GetParam().bytes);
    ASSERT_TRUE(serveUntil([] { return FrameRequests::retries() >= 3; }));
    EXPECT_GE(FrameRequests::shortestRetry().count(), static_cast<long long>(kDefaultFramePeriod));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureBoxStillAfterAnimation,
                         testing::Values(StillCase{"NoImage", Bytes{'n', 'o'}},
                                         StillCase{"OneFrame", pngOf(4, 4, &greenPixel)}),
                         testing_support::CaseName());

TEST_F(PictureBoxTest, AStillImageStartsNoThread) {
    box_.backgroundImageBytes(pngOf(4, 4, &greenPixel));
    EXPECT_EQ(box_.startGifThread(box_.backgroundImage().handle()), 1);
    EXPECT_EQ(box_.startGifThread(nullptr), 1);
}

struct PeriodCase {
    const char* name;
    std::uint32_t delay;
    UINT period;
};

class FramePeriod : public testing::TestWithParam<PeriodCase> {};

TEST_P(FramePeriod, IsElevenMillisecondsAHundredthAndCannotOverflow) {
    EXPECT_EQ(framePeriod(GetParam().delay), GetParam().period);
}

INSTANTIATE_TEST_SUITE_P(Delays, FramePeriod,
                         testing::Values(PeriodCase{"Zero", 0, 88}, PeriodCase{"Tenth", 10, 110},
                                         PeriodCase{"One", 1, 11},
                                         PeriodCase{"LargestBelowTheLimit", 195225786, 2147483646},
                                         PeriodCase{"ElevenTimesWrapsIn32Bits", 0x20000000, USER_TIMER_MAXIMUM},
                                         PeriodCase{"Largest", 0xFFFFFFFF, USER_TIMER_MAXIMUM}),
                         testing_support::CaseName());

}  // namespace
}  // namespace zorv
