// The GDI+ flat API as the graphics wrappers use it: the status test that every
// operation answers with, owning handles for the objects an operation makes and
// frees within itself, and a scoped selection of a GDI object into a device context.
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

// A class finaliser: `release` frees the handles of the block (when there is one),
// then the block itself goes, as every wrapper class's finaliser ends.
template <void (*Release)(GfxHandleBlock&)>
std::intptr_t finalizeHandles(void* native, const SlotValues& values) {
    if (GfxHandleBlock* block = GfxObject::blockOf(UiNativeObject::fromRecord(native))) Release(*block);
    return GfxObject::freeHandleBlock(native, values);
}

// The handle word as the pointer type it holds, and back.
template <typename Pointer>
Pointer handleAs(std::uintptr_t word) {
    return reinterpret_cast<Pointer>(word);
}
template <typename Pointer>
std::uintptr_t handleWord(Pointer pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// Word 0 of a wrapper class whose one native object is freed by `Free`: what its
// finaliser, dispose, handle and setHandle share.
template <typename Handle, auto Free>
struct GfxMainHandle {
    // Frees word 0 when it is set and clears it.
    static void release(GfxHandleBlock& block) {
        if (block[0] != 0) Free(handleAs<Handle>(block[0]));
        block[0] = 0;
    }
    // The class finaliser.
    static std::intptr_t finalize(void* native, const SlotValues& values) {
        return finalizeHandles<&release>(native, values);
    }
    static void dispose(GfxObject& wrapper) {
        if (GfxHandleBlock* block = wrapper.handleBlock()) release(*block);
    }
    static Handle get(const GfxObject& wrapper) { return handleAs<Handle>(wrapper.handleAt()); }
    // Stores `handle` as word 0 (after the wrapper disposed of its own); a wrapper
    // without a block cannot own it, so it is freed.
    static void hold(GfxObject& wrapper, Handle handle) {
        if (wrapper.handleBlock() != nullptr) {
            wrapper.setHandleAt(handleWord(handle));
        } else if (handle != nullptr) {
            Free(handle);
        }
    }
    // What a creating operation answers: GDI+ said Ok and the wrapper holds the result.
    static bool kept(const GfxObject& wrapper, Gdiplus::Status status) {
        return gdipOk(status) && wrapper.handleBlock() != nullptr;
    }
};

}  // namespace zorv
