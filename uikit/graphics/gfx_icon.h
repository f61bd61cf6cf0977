// An icon or cursor handle in a graphics wrapper. Word 0 of the handle block is the
// HICON (or HCURSOR). Word 1 is set when that handle is a shared one that the system
// owns (LoadIcon and LoadCursor hand those out): the wrapper then never destroys it.
// Word 2 is the table of destroy calls when a test gave one, else 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"
#include "foundation/text/memory.h"
#include "uikit/graphics/gfx_bitmap.h"
#include "uikit/graphics/gfx_handle.h"

namespace zorv {

// The user32 calls with which an icon wrapper gives back a handle it owns. A test
// hands a wrapper its own table to watch them; a wrapper without one calls the system.
struct IconReleaseCalls {
    BOOL(WINAPI* destroyIcon)(HICON icon);
    BOOL(WINAPI* destroyCursor)(HCURSOR cursor);
};

// The icon (or cursor) of directory entry `index` of .ico (or .cur) file bytes, made by
// the system from the image's bytes (CreateIconFromResourceEx, no GDI+ decode), at the
// given size (0: the image's own); the caller owns it. Empty, the system never asked,
// for bytes that GfxIcon::fromIcoBytes refuses (below).
UniqueIcon iconFromIcoBytes(ByteView bytes, int index = 0, int width = 0, int height = 0);

class GfxIcon : public GfxObject {
public:
    static constexpr std::size_t kSharedWord = 1;
    static constexpr std::size_t kReleaseCallsWord = 2;
    // Word 0 as the HICON (or HCURSOR) it holds: the one typed accessor of its handle.
    using IconWord = GfxWord<HICON, 0>;

    // An empty wrapper; its last release destroys the handle it owns. `calls`, when
    // given, must outlive the wrapper and its copies.
    explicit GfxIcon(const IconReleaseCalls* calls = nullptr);
    // The class finaliser, run at the last release: deletes what the wrapper holds, then frees the block.
    static std::intptr_t finalize(void* native, const SlotValues& values);

    // Gives the handle back (DestroyIcon for an icon, DestroyCursor for a cursor, never
    // for a shared one) and deletes the bitmaps GetIconInfo made; word 0 becomes 0.
    void dispose();
    // The icon or cursor; null when none.
    HICON handle() const;
    // Disposes, then holds `icon`, which the wrapper owns from now on.
    void setHandle(HICON icon);

    // The image of directory entry `index` of .ico (or .cur) file bytes, at the given size
    // (0: the image's own); false, holding nothing, for a type word other than 1 (icon)
    // or 2 (cursor), an index outside the directory, an entry or image outside the
    // bytes, a bitmap image shorter than its own header says (a PNG image excepted), one
    // whose bit count is not 1, 4, 8, 16, 24 or 32 or whose width or height is 0, or
    // bytes that are no image. A refused image never reaches the system.
    bool fromIcoBytes(ByteView bytes, int index = 0, int width = 0, int height = 0);
    // The image of directory entry `index` of .cur file bytes as a cursor with the
    // entry's hot spot, at the image's own size; of .ico file bytes as fromIcoBytes
    // makes it. Refused as fromIcoBytes refuses.
    bool fromCurBytes(ByteView bytes, int index = 0);
    // An icon (or a cursor) file at the given size (0: the file's own); true when loaded.
    bool loadFileW(const std::wstring& path, bool asCursor = false, int width = 0, int height = 0);
    bool loadFile(std::string_view path, bool asCursor = false, int width = 0, int height = 0);
    // The icon that GDI+ makes of the image; true when made.
    bool fromImage(const GfxImage& image);
    // A system cursor or icon by resource id (IDC_ARROW is 32512); shared, never destroyed.
    bool loadSystemCursor(int id);
    bool loadSystemIcon(int id);
    // A cursor or icon resource of the kit's module (moduleInstance); shared, never destroyed.
    bool loadCursor(int id);
    bool loadIcon(int id);

    // A new wrapper holding its own copy of the handle (holding nothing when there is none).
    GfxIcon duplicate() const;
    // A copy of the handle that the caller owns; empty when there is none.
    UniqueIcon copyHandle() const;
    // The size of the mask bitmap (twice the icon's height for a monochrome icon); 0 when empty.
    int width() const;
    int height() const;
    // The hotspot; 0,0 when empty.
    IntPair hotspot() const;
    // True for an icon; false for a cursor or when empty.
    bool isIcon() const;

    // The icon drawn into a new 32-bit bottom-up DIB section; its size is `size` when
    // `useGivenSize` is set, else the mask's size, written to `size`. Empty on failure.
    UniqueBitmap toDibSection(IntPair& size, bool useGivenSize = false) const;
    // The icon as a new premultiplied-ARGB bitmap whose top row is the icon's top row,
    // converted as GfxBitmap::fromIconWithAlpha does; its size is `size` when
    // `useGivenSize` is set, else the picture's own (half the mask's height for a
    // monochrome icon), written to `size`. Empty on failure.
    GfxBitmap toBitmap(IntPair& size, bool useGivenSize = false) const;
    // DrawIconEx at x, y, `size` wide and high (0: the icon's own size); true on success.
    bool draw(HDC dc, int x, int y, int size = 0, UINT flags = DI_NORMAL) const;

private:
    static void releaseHandles(GfxHandleBlock& block);
    // Disposes, then holds `icon`; `shared` marks a handle the system owns.
    bool hold(HICON icon, bool shared);
    const IconReleaseCalls* releaseCalls() const;
};

}  // namespace zorv
