// The picture box: a static child window that shows an image as its background,
// painted by the background painter (background_paint.h) in one of four display modes
// over a background colour. An image with several frames in its time dimension is
// animated, by a window timer (every frame shown for the first frame's delay) or by a
// thread of its own (each frame for its own delay). A description in XML can build a
// picture box (picture_description.h).
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/text/conversions.h"
#include "uikit/graphics/gfx_image.h"
#include "uikit/windows/ui_static.h"

namespace zorv {

// The message that makes a picture box show a frame of its image: wParam the frame's
// index, lParam 0. The answer is 0 when the frame was selected, else GDI+'s status.
inline constexpr UINT kSelectFrameMessage = WM_USER + 0x400;
// The animation timer's identifier, and the period of a frame whose delay is 0.
inline constexpr UINT_PTR kAnimationTimerId = 1;
inline constexpr UINT kDefaultFramePeriod = 88;
// The "Type" of a picture box: "图片框" in code page 936.
inline constexpr char kPictureBoxType[] = "\xCD\xBC\xC6\xAC\xBF\xF2";

// The period in milliseconds of a frame of `delay` hundredths of a second: 11 ms each
// (88 for a delay of 0), at most USER_TIMER_MAXIMUM however large the delay.
UINT framePeriod(std::uint32_t delay);

class UiPictureBox : public UiStatic {
public:
    // A new object with the root, control, static and picture levels installed:
    // display mode 3 (fitted), no image, no animation.
    UiPictureBox();

    // Builds a new picture box from the XML description as a child of the parent, named
    // in its top-level window's "Controls", and makes this object a handle of it; false
    // when the description or the control fails (picture_description.h), and false,
    // making nothing, when this object holds no native object.
    bool createFromDescription(const ParentWindow& parent, std::string_view description);
    // With an image: the box holds its image (one reference), restarts the animation
    // for it and repaints. A new image object sharing what the box holds (empty when none).
    GfxImage backgroundImage(const GfxImage* image = nullptr);
    // With bytes: the box holds the image decoded from them (an image object holding
    // nothing when they are no image), animates and repaints it, and answers empty
    // bytes. Without: the held image encoded again in its own format; empty when none.
    Bytes backgroundImageBytes(std::optional<ByteView> bytes = {});
    // Stops the timer animation, then arms it for an image of two or more frames that
    // has frame delays: their number, else 1.
    int startGifTimer(Gdiplus::GpImage* image);
    // Starts a thread that shows each frame for its own delay (a frame that cannot be
    // shown starts the frames over after its delay), ending the thread started before
    // and waiting for it: the number of frames, else 1. The thread holds a reference to
    // the image and has ended when the window is gone.
    int startGifThread(Gdiplus::GpImage* image);
    // "ShowImageType" (the previous one); with a mode, stores it and repaints.
    int imageDisplayMode(std::optional<int> mode = {});
    // The background colour (the previous one, black when never set); with one, stores
    // it as opaque ARGB and repaints.
    COLORREF backColor(std::optional<COLORREF> colour = {});
    // Without a value: whether "PlayGif" was set to true. With one: stores it and, when
    // an animation was armed, restarts (true) or pauses (false) its timer; true.
    bool playGif(std::optional<bool> play = {});

    // ---- The picture level's routines.
    static LRESULT windowProc(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              int* handled);
    // Ends the animation thread and waits for it, releases the image and kills the
    // animation timer.
    static void freeResources(UiNativeObject* native);
    static void onDestroy(UiNativeObject* native);
    // One animation step: shows frame "PlayIndex" (from 0 again past the last, or when
    // a frame cannot be shown).
    static void nextFrame(UiNativeObject* native, HWND window);
};

}  // namespace zorv
