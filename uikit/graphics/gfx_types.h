// The GDI+ flat API as the graphics wrappers use it: the status test that every
// operation answers with, owning handles for the objects an operation makes and
// frees within itself, a scoped selection of a GDI object into a device context and
// the 32-bit DIB sections the wrappers draw into.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "foundation/system/unique_handle.h"
#include "uikit/graphics/gfx_object.h"

namespace zorv {

// True exactly when GDI+ answered Ok.
inline bool gdipOk(Gdiplus::Status status) { return status == Gdiplus::Ok; }

// GDI+ and COM objects that live only inside one operation (one line per kind).
using UniqueGpImage = UniqueHandle<Gdiplus::GpImage*, &Gdiplus::DllExports::GdipDisposeImage>;
using UniqueGpBitmap = UniqueHandle<Gdiplus::GpBitmap*, &Gdiplus::DllExports::GdipDisposeImage>;
using UniqueGpGraphics = UniqueHandle<Gdiplus::GpGraphics*, &Gdiplus::DllExports::GdipDeleteGraphics>;
using UniqueGpBrush = UniqueHandle<Gdiplus::GpBrush*, &Gdiplus::DllExports::GdipDeleteBrush>;
using UniqueGpMatrix = UniqueHandle<Gdiplus::GpMatrix*, &Gdiplus::DllExports::GdipDeleteMatrix>;
using UniqueGpRegion = UniqueHandle<Gdiplus::GpRegion*, &Gdiplus::DllExports::GdipDeleteRegion>;
using UniqueStream = UniqueHandle<IStream*, &releaseStream>;

// Selects a GDI object into a device context and selects the previous one back when
// it goes, so a bitmap is never deleted (or read with GetDIBits) while selected.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;
    ~ScopedSelection() {
        if (previous_ != nullptr) ::SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The header of a 32-bit BI_RGB DIB of the size; rows bottom-up for a positive height.
inline BITMAPINFO dibHeader32(int width, int height, WORD planes = 1) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = planes;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A 32-bit DIB section of the size made with `dc`, its pixels (all zero) at *bits;
// empty when the system cannot make it.
inline UniqueBitmap createDibSection32(HDC dc, int width, int height, void** bits) {
    const BITMAPINFO info = dibHeader32(width, height);
    return UniqueBitmap(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

// A call that makes a bitmap, `create(GpBitmap** out)`, as one that makes the image a
// wrapper's word holds (a GDI+ bitmap is an image).
template <typename Create>
auto asImage(Create create) {
    return [create](Gdiplus::GpImage** image) {
        Gdiplus::GpBitmap* made = nullptr;
        const Gdiplus::Status status = create(&made);
        *image = made;
        return status;
    };
}

}  // namespace zorv
