#include "uikit/windows/ui_picture_box.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/system/c_boundary.h"
#include "foundation/system/message_wait.h"
#include "uikit/graphics/gfx_color.h"
#include "uikit/graphics/gfx_image_codec.h"
#include "uikit/graphics/gfx_image_codec_blocks.h"
#include "uikit/windows/owned_property.h"
#include "uikit/windows/ui_form.h"

namespace zorv {

using namespace Gdiplus;

namespace {

namespace prop = kit_property;

std::intptr_t property(const UiNativeObject* native, const char* name) {
    return UiNativeObject::getProperty(native, name);
}

// The image the window holds ("pBackImage": the native object of a GfxImage).
UiNativeObject* heldImage(const UiNativeObject* native) {
    return reinterpret_cast<UiNativeObject*>(property(native, prop::kPBackImage));
}

// A new image object sharing the image that the window holds; empty when none.
GfxImage sharedImage(const UiNativeObject* native) {
    GfxImage image;
    image.attach(heldImage(native));
    return image;
}

// The window holds `image` (one reference of its own) in place of the one before.
void holdImage(UiNativeObject* native, UiNativeObject* image) {
    addRefInterface(image);
    releaseInterface(heldImage(native));
    UiNativeObject::setProperty(native, prop::kPBackImage, reinterpret_cast<std::intptr_t>(image));
}

void killAnimationTimer(UiNativeObject* native, HWND window) {
    const auto timer = static_cast<UINT_PTR>(property(native, prop::kTimerId));
    if (timer == 0) return;
    ::KillTimer(window, timer);
    UiNativeObject::setProperty(native, prop::kTimerId, 0);
}

// The frames of an animation and the delays of its frame delay item.
struct Animation {
    unsigned frames = 0;
    std::vector<std::int32_t> delays;  // hundredths of a second, one per frame
};

// The animation of an image with two or more frames in its time dimension and a frame
// delay item; none for a still image or when GDI+ cannot tell.
std::optional<Animation> animationOf(GpImage* image) {
    const GUID time = guidFromText(kFrameDimensionTime);
    UINT frames = 0;
    if (DllExports::GdipImageGetFrameCount(image, &time, &frames) != Ok || frames < 2) return std::nullopt;
    std::optional<GfxPropertyItem> item;
    readPropertyItem(image, kFrameDelayTag, item);
    if (!item) return std::nullopt;
    return Animation{frames, int32Values(*item)};
}

// ---- the thread animation ----

// What one playing thread owns: its own handles of the window's run and stop events,
// a reference to the image it plays, and its own copy of the delays, so that it reads
// nothing of the window's state while the window's thread changes it.
struct GifPlayer {
    HWND window = nullptr;
    GfxImage image;
    Animation animation;
    UniqueKernelHandle run;
    UniqueKernelHandle stop;
};

bool stopped(const GifPlayer& player, DWORD wait = 0) {
    return ::WaitForSingleObject(player.stop.get(), wait) == WAIT_OBJECT_0;
}

// How long frame `index` stays up: its own delay, the default period without one.
UINT periodOf(const Animation& animation, unsigned index) {
    return index < animation.delays.size() ? framePeriod(static_cast<std::uint32_t>(animation.delays[index]))
                                           : kDefaultFramePeriod;
}

void playFrames(GifPlayer& player) {
    unsigned next = 0;
    while (!stopped(player) && ::IsWindow(player.window)) {
        const LONG style = ::GetWindowLongW(player.window, GWL_STYLE);
        if (::IsIconic(player.window) || (style & WS_VISIBLE) == 0) {
            if (stopped(player, 100)) return;
            continue;
        }
        const HANDLE waits[2] = {player.stop.get(), player.run.get()};
        const DWORD woken = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (woken == WAIT_OBJECT_0) return;
        if (woken != WAIT_OBJECT_0 + 1) continue;
        const unsigned index = next >= player.animation.frames ? 0 : next;
        // The frame is selected on the window's own thread.
        const bool shown = ::SendMessageW(player.window, kSelectFrameMessage, index, 0) == 0;
        // A frame that cannot be shown (the box holds another picture now) starts the
        // animation over, after the frame's time like any other, so that the thread
        // never asks the window again and again at full speed.
        if (stopped(player, periodOf(player.animation, index))) return;
        next = shown ? index + 1 : 0;
    }
}

DWORD WINAPI gifPlayThread(void* parameter) noexcept {
    const std::unique_ptr<GifPlayer> player(static_cast<GifPlayer*>(parameter));
    guardedCall([&] { playFrames(*player); });
    return 0;
}

UniqueKernelHandle duplicated(HANDLE event) {
    HANDLE copy = nullptr;
    const HANDLE process = ::GetCurrentProcess();
    ::DuplicateHandle(process, event, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return UniqueKernelHandle(copy);
}

// Ends the window's playing thread and waits until it has ended, so that nothing of
// it (its reference to the image above all) outlives this call.
void stopGifThread(UiNativeObject* native) {
    const UniqueKernelHandle stop = takeOwnedProperty<UniqueKernelHandle>(native, prop::kGifStopEvent);
    const UniqueKernelHandle thread = takeOwnedProperty<UniqueKernelHandle>(native, prop::kGifThread);
    if (stop) ::SetEvent(stop.get());
    // Answering meanwhile what other threads send: the playing thread may be inside a
    // SendMessage to the box, and its request may have been seen here already.
    if (thread) waitServingSentMessages(thread.get(), INFINITE);
}

// The window's run event, made (manual reset, not signalled) or reset.
HANDLE resetRunEvent(UiNativeObject* native) {
    if (const auto run = reinterpret_cast<HANDLE>(property(native, prop::kHEvent))) {
        ::ResetEvent(run);
        return run;
    }
    return storeOwnedProperty(native, prop::kHEvent, UniqueKernelHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr)));
}

}  // namespace

UINT framePeriod(std::uint32_t delay) {
    if (delay == 0) return kDefaultFramePeriod;
    return static_cast<UINT>(std::min<std::uint64_t>(std::uint64_t{delay} * 11, USER_TIMER_MAXIMUM));
}

UiPictureBox::UiPictureBox() {
    installWindowProcedure<&UiPictureBox::windowProc>();
    installOnDestroy<&UiPictureBox::onDestroy>();
    setProperty(prop::kShowImageType, 3);
    setType(kPictureBoxType);
}

GfxImage UiPictureBox::backgroundImage(const GfxImage* image) {
    if (image != nullptr) {
        holdImage(nativeObject(), image->nativeObject());
        startGifTimer(image->handle());
        invalidate(true);
    }
    return sharedImage(nativeObject());
}

Bytes UiPictureBox::backgroundImageBytes(std::optional<ByteView> bytes) {
    if (!bytes) return sharedImage(nativeObject()).saveToBytes();
    GfxImage fresh;
    fresh.loadFromBytes(*bytes);  // bytes that are no image leave it empty: only the colour is painted
    backgroundImage(&fresh);
    return {};
}

int UiPictureBox::startGifTimer(GpImage* image) {
    killAnimationTimer(nativeObject(), handle());
    const std::optional<Animation> animation = animationOf(image);
    if (!animation) return 1;
    // Every frame is shown for the first frame's delay.
    const UINT period = animation->delays.empty() ? kDefaultFramePeriod
                                                  : framePeriod(static_cast<std::uint32_t>(animation->delays[0]));
    setProperty(prop::kPlayDelay, static_cast<std::intptr_t>(period));
    setProperty(prop::kPlayFrameCount, static_cast<std::intptr_t>(animation->frames));
    setProperty(prop::kPlayIndex, 0);
    setProperty(prop::kTimerId, static_cast<std::intptr_t>(::SetTimer(handle(), kAnimationTimerId, period, nullptr)));
    return static_cast<int>(animation->frames);
}

int UiPictureBox::startGifThread(GpImage* image) {
    std::optional<Animation> animation = animationOf(image);
    if (!animation || !isWindow()) return 1;
    const HANDLE run = resetRunEvent(nativeObject());
    stopGifThread(nativeObject());
    const HANDLE stop = storeOwnedProperty(nativeObject(), prop::kGifStopEvent,
                                           UniqueKernelHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr)));
    const auto frames = static_cast<int>(animation->frames);
    setProperty(prop::kPlayFrameCount, frames);
    setProperty(prop::kPlayIndex, 0);
    auto player = std::make_unique<GifPlayer>();
    player->window = handle();
    player->image = sharedImage(nativeObject());
    player->animation = std::move(*animation);
    player->run = duplicated(run);
    player->stop = duplicated(stop);
    if (!player->run || !player->stop) return 1;
    ::SetEvent(run);
    UniqueKernelHandle thread(::CreateThread(nullptr, 0, &gifPlayThread, player.get(), 0, nullptr));
    if (!thread) return 1;
    player.release();  // the thread owns it now
    if (storeOwnedProperty(nativeObject(), prop::kGifThread, std::move(thread)) == UniqueKernelHandle::none()) {
        // Without a place for its handle nothing could wait for the thread: it ends now.
        ::SetEvent(stop);
        return 1;
    }
    return frames;
}

int UiPictureBox::imageDisplayMode(std::optional<int> mode) {
    const auto previous = static_cast<int>(getProperty(prop::kShowImageType));
    if (mode) {
        setProperty(prop::kShowImageType, *mode);
        invalidate(true);
    }
    return previous;
}

COLORREF UiPictureBox::backColor(std::optional<COLORREF> colour) {
    const COLORREF previous = argbToColorRef(static_cast<ARGB>(getProperty(prop::kBackColor)));
    if (colour) {
        setProperty(prop::kBackColor, static_cast<std::intptr_t>(colorRefToArgb(*colour)));
        invalidate(true);
    }
    return previous;
}

bool UiPictureBox::playGif(std::optional<bool> play) {
    if (!play) return getProperty(prop::kPlayGif) != 0;
    setProperty(prop::kPlayGif, *play ? 1 : 0);
    const auto timer = static_cast<UINT_PTR>(getProperty(prop::kTimerId));
    if (timer != 0) {
        if (*play) {
            const auto delay = static_cast<UINT>(getProperty(prop::kPlayDelay));
            ::SetTimer(handle(), timer, delay != 0 ? delay : kDefaultFramePeriod, nullptr);
        } else {
            ::KillTimer(handle(), timer);
        }
    }
    return true;
}

// ---- the level's routines ----

LRESULT UiPictureBox::windowProc(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                 int* handled) {
    const LRESULT result = UiStatic::windowProc(native, window, message, wParam, lParam, handled);
    if (*handled != 0) return result;
    switch (message) {
    case WM_NCDESTROY: freeResources(native); return 0;
    case WM_ERASEBKGND:
        if (!UiForm::eraseBackground(native, window, reinterpret_cast<HDC>(wParam))) return 0;
        *handled = 1;
        return 1;
    case kSelectFrameMessage: {
        const GUID time = guidFromText(kFrameDimensionTime);
        auto* image = reinterpret_cast<GpImage*>(nativeDataWord(heldImage(native), 0));
        const Status status = DllExports::GdipImageSelectActiveFrame(image, &time, static_cast<UINT>(wParam));
        if (status != Ok) {
            *handled = 1;
            return status;
        }
        ::InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case WM_TIMER: nextFrame(native, window); return 0;
    default: return 0;
    }
}

void UiPictureBox::nextFrame(UiNativeObject* native, HWND window) {
    auto index = static_cast<std::uintptr_t>(property(native, prop::kPlayIndex));
    if (index >= static_cast<std::uintptr_t>(property(native, prop::kPlayFrameCount))) index = 0;
    const LRESULT shown = ::SendMessageW(window, kSelectFrameMessage, index, 0);
    UiNativeObject::setProperty(native, prop::kPlayIndex, shown != 0 ? 0 : static_cast<std::intptr_t>(index + 1));
}

void UiPictureBox::freeResources(UiNativeObject* native) {
    stopGifThread(native);
    takeOwnedProperty<UniqueKernelHandle>(native, prop::kHEvent);
    if (UiNativeObject* image = heldImage(native)) {
        releaseInterface(image);
        UiNativeObject::setProperty(native, prop::kPBackImage, 0);
    }
    killAnimationTimer(native, reinterpret_cast<HWND>(property(native, prop::kHWnd)));
}

void UiPictureBox::onDestroy(UiNativeObject* native) {
    freeResources(native);
    UiStatic::onDestroy(native);
}

}  // namespace zorv
