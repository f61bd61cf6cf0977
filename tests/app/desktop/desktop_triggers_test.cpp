/*
 * Drives the desktop triggers through the DesktopTest fixture, whose context_ joins world_
 * settings and state, triggers_ and a real panel window made by makePanel. Tests set
 * world_.settings or state before calling a trigger, then read back what the trigger left behind.
 * trayNotices shows the messages handed to the shell, commands and world_.panel.calls show what
 * the panel was told, and Win32 calls such as KillTimer, IsWindowVisible and PeekMessageW report
 * timers, visibility and queued messages. Some tests patch imports with ImportPatch to count calls
 * into icon creation and GDI+ decoding. The hook test runs its trigger on a second thread so the
 * hand-over to the panel's thread can be seen.
 */
#include "app/desktop/desktop_triggers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "app/config/launcher_threads.h"
#include "app/desktop/desktop_parts.h"
#include "app/desktop/tray_icons.h"
#include "tests/app/desktop/desktop_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/counted_icon_maker.h"
#include "tests/support/import_patch.h"
#include "uikit/graphics/gfx_icon.h"

namespace zorv {
namespace {

using testing_support::trayNotices;

class TrayIconTest : public testing_support::DesktopTest {};

// The trigger turns the first NIM_MODIFY into NIM_ADD because no icon has been added yet; the
// second call, with the icon in place, stays a change. The record names the panel as the window
// that gets kPanelTrayMessage. Its icon is the very handle triggers_ keeps, so triggers_ holds the
// icon the shell shows.
TEST_F(TrayIconTest, FirstChangeAddsTheIconAndLaterOnesChangeIt) {
    const HWND panel = makePanel({600, 400, 700, 500}, false);
    updateTrayIcon(context_, NIM_MODIFY);
    updateTrayIcon(context_, NIM_MODIFY);
    ASSERT_EQ(trayNotices().size(), 2u);
    EXPECT_EQ(trayNotices()[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(trayNotices()[1].message, static_cast<DWORD>(NIM_MODIFY));
    const NOTIFYICONDATAW& record = trayNotices()[1].record;
    EXPECT_EQ(record.cbSize, kTrayRecordSize);
    EXPECT_EQ(record.hWnd, panel);
    EXPECT_EQ(record.uID, 0u);
    EXPECT_EQ(record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(record.uCallbackMessage, kPanelTrayMessage);
    EXPECT_STREQ(record.szTip, L"Zorv");
    EXPECT_NE(record.hIcon, nullptr);
    EXPECT_EQ(record.hIcon, triggers_.trayIcon.get());
}

// Removal destroys the icon kept in triggers_ and sends a record with no icon, so the shell is not
// handed the destroyed handle. GetIconInfo failing on the old handle shows the icon is gone.
TEST_F(TrayIconTest, IconOfThePreviousCallIsDestroyedAndEmptiedOnRemoval) {
    makePanel({600, 400, 700, 500}, false);
    updateTrayIcon(context_, NIM_MODIFY);
    const HICON first = triggers_.trayIcon.get();
    ASSERT_NE(first, nullptr);
    updateTrayIcon(context_, NIM_DELETE);
    EXPECT_EQ(triggers_.trayIcon.get(), nullptr);
    EXPECT_EQ(trayNotices().back().message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(trayNotices().back().record.hIcon, nullptr) << "the removal names no destroyed icon";
    ICONINFO info{};
    EXPECT_FALSE(::GetIconInfo(first, &info)) << "the old icon is destroyed";
    // Once removed, a change adds the icon again (as after the taskbar was made again).
    updateTrayIcon(context_, NIM_MODIFY);
    EXPECT_EQ(trayNotices().back().message, static_cast<DWORD>(NIM_ADD));
}

// With hideNotifyIcon set, both an add and a change are sent as NIM_DELETE and no icon is made, so
// the icon stays out whatever the caller asks.
TEST_F(TrayIconTest, HiddenIconRemovesWhateverIsAsked) {
    makePanel({600, 400, 700, 500}, false);
    world_.settings.hideNotifyIcon = 1;
    updateTrayIcon(context_, NIM_ADD);
    updateTrayIcon(context_, NIM_MODIFY);
    ASSERT_EQ(trayNotices().size(), 2u);
    EXPECT_EQ(trayNotices()[0].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(trayNotices()[1].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(triggers_.trayIcon.get(), nullptr);
}

// szTip holds 128 wide characters, so a 300-character name keeps its first 127 plus the
// terminator. The tip flag stays set even for a cut name.
TEST_F(TrayIconTest, LongNameIsCutToTheTipField) {
    makePanel({600, 400, 700, 500}, false);
    world_.settings.winName = std::string(300, 'n');
    updateTrayIcon(context_, NIM_MODIFY);
    const NOTIFYICONDATAW& record = trayNotices().back().record;
    EXPECT_EQ(std::wstring(record.szTip), std::wstring(127, L'n'));
    EXPECT_EQ(record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
}

// The name is kept as narrow bytes, and the tip receives it converted to UTF-16, which is compared
// here code unit by code unit.
TEST_F(TrayIconTest, ChineseNameReachesTheTipAsUtf16) {
    makePanel({600, 400, 700, 500}, false);
    world_.settings.winName = "\xC6\xF4\xB6\xAF";  // 启动 in code page 936
    updateTrayIcon(context_, NIM_MODIFY);
    EXPECT_STREQ(trayNotices().back().record.szTip, L"\x542F\x52A8");
}

// After deferTrayIcon, adds and changes are held back without making an icon. addDeferredTrayIcon
// then sends a single NIM_ADD, and a second call sends nothing because the wait has already ended.
TEST_F(TrayIconTest, ADeferredIconReachesTheShellOnlyWhenTheWaitEndsAndThenOnce) {
    const HWND panel = makePanel({600, 400, 700, 500}, false);
    deferTrayIcon(context_);
    updateTrayIcon(context_, NIM_MODIFY);
    updateTrayIcon(context_, NIM_ADD);
    EXPECT_TRUE(trayNotices().empty()) << "an add or change while deferred reached the shell";
    EXPECT_EQ(triggers_.trayIcon.get(), nullptr);
    addDeferredTrayIcon(context_);
    addDeferredTrayIcon(context_);
    ASSERT_EQ(trayNotices().size(), 1u);
    EXPECT_EQ(trayNotices()[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(trayNotices()[0].record.hWnd, panel);
    EXPECT_STREQ(trayNotices()[0].record.szTip, L"Zorv");
    EXPECT_EQ(trayNotices()[0].record.hIcon, triggers_.trayIcon.get());
    updateTrayIcon(context_, NIM_MODIFY);
    EXPECT_EQ(trayNotices().back().message, static_cast<DWORD>(NIM_MODIFY)) << "after the wait, changes as before";
}

// The deferral does not hold back removals. If hideNotifyIcon is set when the wait ends, the
// deferred add is sent as a removal instead and no icon is kept.
TEST_F(TrayIconTest, ARemovalWhileDeferredGoesAtOnceAndAHiddenIconStaysOutAfterTheWait) {
    makePanel({600, 400, 700, 500}, false);
    deferTrayIcon(context_);
    updateTrayIcon(context_, NIM_DELETE);
    ASSERT_EQ(trayNotices().size(), 1u);
    EXPECT_EQ(trayNotices()[0].message, static_cast<DWORD>(NIM_DELETE));
    world_.settings.hideNotifyIcon = 1;
    addDeferredTrayIcon(context_);
    ASSERT_EQ(trayNotices().size(), 2u);
    EXPECT_EQ(trayNotices()[1].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(triggers_.trayIcon.get(), nullptr);
}

// What the system holds of an icon: whether it is one, and its colour bitmap's size and
// bits per pixel (0 for a monochrome icon, which has none).
struct IconShape {
    bool icon = false;
    int width = 0;
    int height = 0;
    int bits = 0;
};
// Returns an empty shape for a null or unreadable handle. GetIconInfo creates the mask and colour
// bitmaps for the caller to delete, so both go into UniqueBitmap owners before any early return.
IconShape shapeOf(HICON icon) {
    ICONINFO info{};
    if (icon == nullptr || !::GetIconInfo(icon, &info)) return {};
    const UniqueBitmap colour(info.hbmColor);
    const UniqueBitmap mask(info.hbmMask);
    BITMAP bitmap{};
    // A monochrome icon has no colour bitmap, so only the icon flag is filled and bits stays 0.
    if (!colour || ::GetObjectW(colour.get(), sizeof bitmap, &bitmap) == 0) return {info.fIcon != FALSE};
    return {info.fIcon != FALSE, bitmap.bmWidth, bitmap.bmHeight, bitmap.bmBitsPixel};
}

using GdipBitmapFromStreamCall = Gdiplus::GpStatus(WINGDIPAPI*)(IStream*, Gdiplus::GpBitmap**);

// GDI+'s decoding of a picture from a stream, counted.
struct CountedPictureDecode {
    static inline int calls = 0;
    // Counts the call, then forwards it to GdipCreateBitmapFromStream looked up in gdiplus.dll, so
    // a patched caller still gets its bitmap.
    static Gdiplus::GpStatus WINGDIPAPI call(IStream* stream, Gdiplus::GpBitmap** bitmap) {
        ++calls;
        return testing_support::systemRoutine<GdipBitmapFromStreamCall>(L"gdiplus.dll", "GdipCreateBitmapFromStream")(
            stream, bitmap);
    }
};

// Both imports stay patched for the call, and the asserts on active() stop the test if a patch
// could not be placed, since zero counts would then prove nothing. The icon maker receives the
// file less its 6-byte ICO header and one 16-byte directory entry, which is the single image's
// bytes, and GDI+ decodes nothing.
TEST_F(TrayIconTest, TheIconIsMadeByTheSystemFromTheFilesImageWithNoPictureDecoded) {
    makePanel({600, 400, 700, 500}, false);
    testing_support::CountedIconMaker::calls = 0;
    CountedPictureDecode::calls = 0;
    const testing_support::ImportPatch<testing_support::IconFromResourceCall> made(
        "CreateIconFromResourceEx", &testing_support::CountedIconMaker::call);
    const testing_support::ImportPatch<GdipBitmapFromStreamCall> decoded("GdipCreateBitmapFromStream",
                                                                         &CountedPictureDecode::call);
    ASSERT_TRUE(made.active());
    ASSERT_TRUE(decoded.active());
    updateTrayIcon(context_, NIM_MODIFY);
    EXPECT_EQ(testing_support::CountedIconMaker::calls, 1);
    EXPECT_EQ(testing_support::CountedIconMaker::lastSize, kTrayIconFileSize - 22) << "the file's one image";
    EXPECT_EQ(CountedPictureDecode::calls, 0);
    const IconShape shape = shapeOf(triggers_.trayIcon.get());
    EXPECT_TRUE(shape.icon);
    EXPECT_EQ(shape.width, 48);
    EXPECT_EQ(shape.height, 48);
    EXPECT_EQ(shape.bits, 32);
}

// Choices 1, 2 and 3 give different files, and 0 also gives a usable one; 7 gives the same bytes
// as 3. Each file is kTrayIconFileSize long and loads as a 48 x 48 icon with a 32-bit colour
// bitmap, which carries the alpha.
TEST(TrayIconFileTest, EachChoiceBecomesOne48PixelIconWithItsAlpha) {
    for (int choice : {1, 2, 3, 0}) {
        const Bytes file = trayIconFile(choice);
        ASSERT_EQ(file.size(), kTrayIconFileSize);
        const UniqueIcon icon = iconFromIcoBytes(ByteView(file));
        ASSERT_TRUE(icon) << choice;
        const IconShape shape = shapeOf(icon.get());
        EXPECT_TRUE(shape.icon) << choice;
        EXPECT_EQ(shape.width, 48) << choice;
        EXPECT_EQ(shape.height, 48) << choice;
        EXPECT_EQ(shape.bits, 32) << "a colour icon with its alpha, choice " << choice;
    }
    EXPECT_NE(trayIconFile(1), trayIconFile(2));
    EXPECT_NE(trayIconFile(2), trayIconFile(3));
    EXPECT_EQ(trayIconFile(7), trayIconFile(3));
}

// A tray icon file damaged at one place: the offset and the bytes written there, or the
// size it is cut to.
struct DamagedTrayFile {
    const char* name;
    std::size_t at;
    std::vector<std::uint8_t> bytes;
    // Zero leaves the file's size as it is.
    std::size_t cutTo = 0;
};

class DamagedTrayIconFile : public testing::TestWithParam<DamagedTrayFile> {};

// The damage is written first and the cut applied after, so one case may do either. The icon maker
// is patched to count calls, which shows the refusal happens in the byte checks before the system
// is asked to make an icon.
TEST_P(DamagedTrayIconFile, IsRefusedWithNoIconAndNeverReachesTheSystem) {
    Bytes file = trayIconFile(1);
    const DamagedTrayFile& c = GetParam();
    std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(c.at));
    if (c.cutTo != 0) file.resize(c.cutTo);
    testing_support::CountedIconMaker::calls = 0;
    const testing_support::ImportPatch<testing_support::IconFromResourceCall> made(
        "CreateIconFromResourceEx", &testing_support::CountedIconMaker::call);
    ASSERT_TRUE(made.active());
    EXPECT_FALSE(iconFromIcoBytes(ByteView(file)));
    EXPECT_EQ(testing_support::CountedIconMaker::calls, 0);
}

// Offsets follow the ICO layout. In the 6-byte header, the type word sits at 2 and the image count
// at 4. In the first 16-byte directory entry, the image's byte size sits at 14 and its offset at
// 18. In the image's bitmap header starting at 22, the width sits at 4 and the bit count at 14.
// 0xFF, 0xFF, 0, 0 reads little-endian as 65535.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedTrayIconFile,
    testing::Values(DamagedTrayFile{"CutInsideItsImage", 0, {}, 9000},
                    DamagedTrayFile{"CutInsideItsDirectory", 0, {}, 12},
                    DamagedTrayFile{"TypeWordOfNoIcon", 2, {3, 0}},
                    DamagedTrayFile{"NoImageInTheDirectory", 4, {0, 0}},
                    DamagedTrayFile{"ImageOffsetPastTheEnd", 18, {0xFF, 0xFF, 0, 0}},
                    DamagedTrayFile{"ImageLargerThanTheFile", 14, {0xFF, 0xFF, 0, 0}},
                    DamagedTrayFile{"BitCountOfNoBitmap", 22 + 14, {7, 0}},
                    DamagedTrayFile{"NoColumns", 22 + 4, {0, 0, 0, 0}}),
    testing_support::CaseName());

class MemoryTrimTest : public testing_support::DesktopTest {};

// Panel visibility, the enableActiveMemoryManagement value, and whether the timer should exist
// afterwards.
struct TrimCase {
    int visible;
    int setting;
    bool timer;
};

// Each case makes a new panel, and a timer belongs to its window. KillTimer reports whether the
// timer was set and removes it, so no case sees another case's timer.
TEST_F(MemoryTrimTest, TimerRunsOnlyWhileHiddenWithTheSettingOn) {
    for (const TrimCase c : {TrimCase{0, 1, true}, TrimCase{1, 1, false}, TrimCase{0, 0, false}}) {
        const HWND panel = makePanel({600, 400, 700, 500}, c.visible == 1);
        world_.settings.enableActiveMemoryManagement = c.setting;
        updateMemoryTrimTimer(context_);
        // KillTimer answers whether the timer was there.
        EXPECT_EQ(::KillTimer(panel, kMemoryTrimTimerId) != FALSE, c.timer) << c.visible << c.setting;
    }
}

// Updating again after the panel is marked visible removes the timer that was set while it was
// hidden.
TEST_F(MemoryTrimTest, ShowingStopsTheTimer) {
    const HWND panel = makePanel({600, 400, 700, 500}, false);
    world_.settings.enableActiveMemoryManagement = 1;
    updateMemoryTrimTimer(context_);
    world_.state.panelVisible = 1;
    updateMemoryTrimTimer(context_);
    EXPECT_FALSE(::KillTimer(panel, kMemoryTrimTimerId));
}

// Atomic count of the trims asked for through countTrim.
std::atomic<int> trims{0};
// Counts only trims asked with process id 0, the id the trigger passes here, and always reports
// success.
bool countTrim(DWORD processId) {
    if (processId == 0) ++trims;
    return true;
}

// No main window handle and a destroyed panel both leave no timer and no trim. A live hidden panel
// is trimmed at once when its timer starts, before the first tick.
TEST_F(MemoryTrimTest, NoPanelNoTimerAndNoTrim) {
    context_.trimProcess = &countTrim;
    world_.settings.enableActiveMemoryManagement = 1;
    trims = 0;
    world_.state.mainWindowHandle = nullptr;
    updateMemoryTrimTimer(context_);
    EXPECT_EQ(trims.load(), 0);
    // A panel that is gone is none either.
    const HWND gone = makePanel({600, 400, 700, 500}, false);
    panel_.reset();
    ASSERT_FALSE(::IsWindow(gone));
    updateMemoryTrimTimer(context_);
    EXPECT_EQ(trims.load(), 0);
    // A hidden panel gets its timer, and a trim at once.
    const HWND panel = makePanel({600, 400, 700, 500}, false);
    updateMemoryTrimTimer(context_);
    EXPECT_EQ(trims.load(), 1);
    EXPECT_TRUE(::KillTimer(panel, kMemoryTrimTimerId));
}

// SendMessageW runs the panel's procedure on this thread before returning, so the count rises at
// once. Calling onMemoryTrimTimer directly trims the same way. handleDesktopMessage leaves
// WM_TIMER unhandled.
TEST_F(MemoryTrimTest, TheTimerTrimsOnThePanelsThreadByItsId) {
    context_.trimProcess = &countTrim;
    trims = 0;
    const HWND panel = makePanel({600, 400, 700, 500}, false);
    world_.settings.enableActiveMemoryManagement = 1;
    updateMemoryTrimTimer(context_);
    ASSERT_EQ(trims.load(), 1);
    // What the timer delivers: WM_TIMER with its id, handed by the panel's procedure.
    ::SendMessageW(panel, WM_TIMER, kMemoryTrimTimerId, 0);
    EXPECT_EQ(trims.load(), 2);
    onMemoryTrimTimer(context_);
    EXPECT_EQ(trims.load(), 3);
    EXPECT_FALSE(handleDesktopMessage(context_, WM_TIMER, kMemoryTrimTimerId, 0))
        << "timers are the panel's timer table's, not the hand-over's";
}

// Id 0 and the current process's id both succeed, while an id of no running process fails.
TEST(TrimWorkingSetTest, OwnProcessAndMissingProcess) {
    EXPECT_TRUE(trimWorkingSet(0));
    EXPECT_TRUE(trimWorkingSet(::GetCurrentProcessId()));
    EXPECT_FALSE(trimWorkingSet(0xFFFFFFF0u));
}

class TogglePanelTest : public testing_support::DesktopTest {};

// Each test's windows at a place of its own, where no other test's window can cover its panel.
RECT apart(RECT rect, int slot) { return testing_support::apartFromOtherTests(rect, slot); }

// Two plain toggles show the hidden panel and then hide it, each recorded as command 1001 without
// a flag.
TEST_F(TogglePanelTest, PlainToggleShowsTheHiddenAndHidesTheShownPanel) {
    const HWND panel = makePanel(apart({600, 400, 700, 500}, 1), false);
    togglePanel(context_, false);
    EXPECT_TRUE(::IsWindowVisible(panel));
    togglePanel(context_, false);
    EXPECT_FALSE(::IsWindowVisible(panel));
    const auto calls = commands();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].command, 1001);
    EXPECT_FALSE(calls[0].flag.has_value());
    EXPECT_FALSE(calls[1].flag.has_value());
}

// A forced show of an already visible panel keeps it shown and sends exactly one command, with
// flag 1.
TEST_F(TogglePanelTest, ForcedShowNeverHides) {
    const HWND panel = makePanel(apart({600, 400, 700, 500}, 2), true);
    togglePanel(context_, true);
    EXPECT_TRUE(::IsWindowVisible(panel));
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0].flag, std::optional<int>(1));
}

// The cover is put on top and the panel placed just below it, so isPanelCovered holds before the
// toggle. The toggle raises the panel instead of hiding it: the panel is made topmost with flag 1,
// then set back with flag 0, and no command is sent. With winTop set, the same covered panel
// hides.
TEST_F(TogglePanelTest, CoveredPanelIsRaisedNotHidden) {
    const HWND panel = makePanel(apart({600, 400, 700, 500}, 3), true);
    testing_support::TestWindow cover(apart({650, 450, 800, 600}, 3), &testing_support::plainWindowProc,
                                      L"ZorvDesktopTestCover");
    cover.show();
    ::SetWindowPos(cover.handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowPos(panel, cover.handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(isPanelCovered(panel));
    togglePanel(context_, false);
    EXPECT_TRUE(::IsWindowVisible(panel));
    EXPECT_TRUE(commands().empty());
    const auto calls = world_.panel.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].topmost);
    EXPECT_EQ(calls[0].flag, std::optional<int>(1));
    EXPECT_EQ(calls[1].flag, std::optional<int>(0)) << "left not topmost";
    // With "winTop" the covered panel toggles as usual.
    world_.panel.clear();
    world_.settings.winTop = 1;
    togglePanel(context_, false);
    EXPECT_FALSE(::IsWindowVisible(panel));
}

// A window starting at 701 leaves the panel alone, while one starting at the panel's right
// coordinate 700 counts as covering, so the shared edge counts. A hidden window or a topmost
// window over the same area does not count.
TEST_F(TogglePanelTest, WindowsThatDoNotCoverThePanel) {
    const HWND panel = makePanel(apart({600, 400, 700, 500}, 4), true);
    struct Other {
        RECT rect;
        bool shown;
        DWORD exStyle;
        bool covers;
    };
    for (const Other other : {Other{apart({701, 400, 800, 500}, 4), true, 0, false},
                              Other{apart({700, 400, 800, 500}, 4), true, 0, true},
                              Other{apart({650, 450, 800, 600}, 4), false, 0, false},
                              Other{apart({650, 450, 800, 600}, 4), true, WS_EX_TOPMOST, false}}) {
        testing_support::TestWindow window(other.rect, &testing_support::plainWindowProc, L"ZorvDesktopTestOther");
        if (other.shown) window.show();
        // exStyle only picks the placement here; the window is not created with it.
        if (other.exStyle != 0) {
            // Topmost: above the panel whatever the order of the ordinary windows.
            ::SetWindowPos(window.handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        } else {
            ::SetWindowPos(panel, window.handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        EXPECT_EQ(isPanelCovered(panel), other.covers) << other.rect.left << " shown " << other.shown;
    }
}

// With edgeHide on and the panel at the monitor's left edge, a toggle hides with flag 0 and a
// forced show shows with flag 1. Both are sent as commands and take effect before the toggle
// returns.
TEST_F(TogglePanelTest, EdgeHidingWithoutTheSlideStillHidesAndShows) {
    const HWND panel = makePanel({0, 100, 300, 500}, true);
    world_.settings.edgeHide = 1;
    togglePanel(context_, false);
    EXPECT_FALSE(::IsWindowVisible(panel));
    togglePanel(context_, true);
    EXPECT_TRUE(::IsWindowVisible(panel));
    const auto calls = commands();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].flag, std::optional<int>(0));
    EXPECT_EQ(calls[1].flag, std::optional<int>(1));
}

// With winFollowMouse set, the panel at the edge is toggled plainly instead of being edge-hidden.
TEST_F(TogglePanelTest, FollowingTheMouseTurnsEdgeHidingOff) {
    const HWND panel = makePanel(apart({0, 100, 300, 500}, 5), true);
    world_.settings.edgeHide = 1;
    world_.settings.winFollowMouse = 1;
    togglePanel(context_, false);
    EXPECT_FALSE(::IsWindowVisible(panel));
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_FALSE(commands()[0].flag.has_value()) << "the plain toggle, not the edge's hide";
}

class FullScreenGuardTest : public testing_support::DesktopTest {};

// Setting undisturbedMode alone is enough for the guard to report a full-screen program in front.
TEST_F(FullScreenGuardTest, UndisturbedModeCountsAsFullScreen) {
    triggers_.undisturbedMode = 1;
    EXPECT_TRUE(isFullScreenAppInFront(context_));
}

// The hook thread hands its toggle over by a message posted to the panel, never by a
// window operation on the panel from its own thread; repeats fold into one.
class HookHandOverTest : public testing_support::DesktopTest {};

// Both presses are swallowed on the hook thread, yet nothing runs there: only one
// kPanelToggleMessage is queued for the panel. Dispatching it on the test thread, which owns the
// panel, shows the panel and records a plain toggle carrying that thread's id.
TEST_F(HookHandOverTest, TheHooksToggleReachesThePanelAsOnePostedMessage) {
    const HWND panel = makePanel(apart({600, 400, 700, 500}, 6), false);
    world_.settings.mouseHotKeyEnable = 1;
    world_.settings.mouseMiddleTogglePanel = 1;
    MSLLHOOKSTRUCT record{};
    record.pt = POINT{-30000, -30000};  // over no window: the trigger acts anywhere
    bool swallowed[2] = {false, false};
    // Two middle presses on a thread of their own, as the hook thread sees them.
    std::thread hook([&] {
        // hookMouseEvent's result says whether the press is swallowed.
        for (bool& swallow : swallowed) swallow = hookMouseEvent(context_, WM_MBUTTONDOWN, record);
    });
    hook.join();
    EXPECT_TRUE(swallowed[0] && swallowed[1]);
    EXPECT_TRUE(commands().empty()) << "nothing ran on the hook's thread";
    EXPECT_FALSE(testing_support::anyTimerOn(panel)) << "no timer was set on the panel from another thread";
    MSG message{};
    // PM_REMOVE takes the one posted message; the PM_NOREMOVE peek then looks for a second message
    // without taking it.
    ASSERT_TRUE(::PeekMessageW(&message, panel, kPanelToggleMessage, kPanelToggleMessage, PM_REMOVE));
    EXPECT_FALSE(::PeekMessageW(&message, panel, kPanelToggleMessage, kPanelToggleMessage, PM_NOREMOVE))
        << "the second press folded into the first";
    // The panel's procedure toggles on its own thread.
    ::DispatchMessageW(&message);
    EXPECT_TRUE(::IsWindowVisible(panel));
    const auto calls = commands();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, 1001);
    EXPECT_FALSE(calls[0].flag.has_value()) << "a plain toggle";
    EXPECT_EQ(calls[0].thread, ::GetCurrentThreadId());
    // Once handled, the next trigger posts again.
    std::thread([&] { hookMouseEvent(context_, WM_MBUTTONDOWN, record); }).join();
    EXPECT_TRUE(::PeekMessageW(&message, panel, kPanelToggleMessage, kPanelToggleMessage, PM_REMOVE));
}

// windowClassName gives a window's class as a narrow string, and an empty string for no window.
TEST(WindowClassNameTest, ClassOfAWindowAndOfNone) {
    testing_support::TestWindow window(RECT{0, 0, 10, 10}, &testing_support::plainWindowProc,
                                       L"ZorvDesktopTestNamed");
    EXPECT_EQ(windowClassName(window.handle()), "ZorvDesktopTestNamed");
    EXPECT_EQ(windowClassName(nullptr), "");
}

}  // namespace
}  // namespace zorv
