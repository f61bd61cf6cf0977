// Helpers of the graphics wrapper tests: pictures made and read back through GDI+,
// and a stream that counts its references and tells who released it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/gdiplus_session.h"
#include "uikit/graphics/gfx_bitmap.h"
#include "uikit/graphics/gfx_graphics.h"

namespace zorv::testing_support {

inline constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
inline constexpr Gdiplus::ARGB kGreen = 0xFF00FF00;
inline constexpr Gdiplus::ARGB kBlue = 0xFF0000FF;
inline constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF;

// A straight-alpha ARGB bitmap of one colour.
inline GfxBitmap solidBitmap(int width, int height, Gdiplus::ARGB color) {
    GfxBitmap bitmap;
    EXPECT_TRUE(bitmap.create(width, height));
    GfxGraphics graphics;
    EXPECT_TRUE(graphics.fromImage(bitmap));
    EXPECT_TRUE(graphics.clear(color));
    return bitmap;
}

// A bitmap of one colour with a rectangle of another.
inline GfxBitmap paintedBitmap(int width, int height, Gdiplus::ARGB background, const Gdiplus::RectF& area,
                               Gdiplus::ARGB color) {
    GfxBitmap bitmap = solidBitmap(width, height, background);
    GfxGraphics graphics;
    graphics.fromImage(bitmap);
    Gdiplus::GpSolidFill* brush = nullptr;
    Gdiplus::DllExports::GdipCreateSolidFill(color, &brush);
    UniqueGpBrush owned(brush);
    EXPECT_TRUE(graphics.fillRectangle(owned.get(), area.X, area.Y, area.Width, area.Height));
    return bitmap;
}

// Every pixel of the bitmap, row by row, read in `format` (straight ARGB by default).
inline std::vector<std::uint32_t> pixelsOf(GfxBitmap& bitmap, Gdiplus::PixelFormat format = PixelFormat32bppARGB) {
    Gdiplus::BitmapData data{};
    if (!bitmap.lockBits(data, {}, format)) return {};
    std::vector<std::uint32_t> pixels;
    for (UINT row = 0; row < data.Height; ++row) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(data.Scan0) +
                                                                  static_cast<std::ptrdiff_t>(row) * data.Stride);
        pixels.insert(pixels.end(), line, line + data.Width);
    }
    bitmap.unlockBits(data);
    return pixels;
}

// One pixel as straight ARGB; 0 when it cannot be read.
inline Gdiplus::ARGB pixelAt(const GfxImage& image, int x, int y) {
    Gdiplus::ARGB color = 0;
    Gdiplus::DllExports::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image.handle()), x, y, &color);
    return color;
}

inline void setPixel(GfxImage& image, int x, int y, Gdiplus::ARGB color) {
    Gdiplus::DllExports::GdipBitmapSetPixel(static_cast<Gdiplus::GpBitmap*>(image.handle()), x, y, color);
}

// The colours of pictures drawn from rows of letters, for shapes made from images.
inline constexpr Gdiplus::ARGB kKey = 0xFFFF00FF;
inline constexpr Gdiplus::ARGB kInk = 0xFF0000FF;

// A bitmap of rows of letters: 'K' key, 'A' ink, 'R' red, 'B' blue, anything else the
// key colour at alpha 0x80.
inline GfxBitmap pictureOf(const std::vector<std::string>& rows) {
    const int width = static_cast<int>(rows.front().size());
    GfxBitmap bitmap = solidBitmap(width, static_cast<int>(rows.size()), kKey);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = rows[y][static_cast<std::size_t>(x)];
            const Gdiplus::ARGB colour = c == 'K'   ? kKey
                                         : c == 'A' ? kInk
                                         : c == 'R' ? kRed
                                         : c == 'B' ? kBlue
                                                    : 0x80FF00FF;
            setPixel(bitmap, x, static_cast<int>(y), colour);
        }
    }
    return bitmap;
}

// The rectangles of a GDI region, in the system's band order; none when it cannot be read.
inline std::vector<RECT> regionRects(HRGN region) {
    const DWORD size = ::GetRegionData(region, 0, nullptr);
    if (size == 0) return {};
    std::vector<std::uint8_t> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (::GetRegionData(region, size, data) == 0) return {};
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    return std::vector<RECT>(rects, rects + data->rdh.nCount);
}

// A white memory context over a 32-bit section of its own, read back by GetPixel.
class TargetDc {
public:
    TargetDc(int width, int height) : dc_(::CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        section_.reset(::CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        previous_ = ::SelectObject(dc_.get(), section_.get());
        fill(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)), RECT{0, 0, width, height});
    }
    TargetDc(const TargetDc&) = delete;
    TargetDc& operator=(const TargetDc&) = delete;
    ~TargetDc() { ::SelectObject(dc_.get(), previous_); }
    HDC dc() const { return dc_.get(); }
    COLORREF at(int x, int y) const { return ::GetPixel(dc_.get(), x, y); }
    void fill(HBRUSH brush, RECT area) { ::FillRect(dc_.get(), &area, brush); }

private:
    UniqueMemoryDc dc_;
    UniqueBitmap section_;
    HGDIOBJ previous_ = nullptr;
};

// COM objects are never deleted through their interface, so IStream has no virtual
// destructor and needs none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A stream over memory that counts its references and notes, for every Release, the
// module of the code that called it (the program itself or a system library).
class CountingStream final : public IStream {
public:
    CountingStream() { ::CreateStreamOnHGlobal(nullptr, TRUE, &inner_); }
    CountingStream(const CountingStream&) = delete;
    CountingStream& operator=(const CountingStream&) = delete;
    ~CountingStream() {
        if (inner_ != nullptr) inner_->Release();
    }

    LONG references() const { return references_; }
    // For each Release in order: true when the program's own code made it.
    const std::vector<bool>& releasedByProgram() const { return releasedByProgram_; }
    // Puts the bytes in and rewinds.
    void fill(const Bytes& bytes) {
        inner_->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
        LARGE_INTEGER start{};
        inner_->Seek(start, STREAM_SEEK_SET, nullptr);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (id == IID_IUnknown || id == IID_IStream || id == IID_ISequentialStream) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
    // The object lives on the test's stack, so the count only records.
    __attribute__((noinline)) ULONG STDMETHODCALLTYPE Release() override {
        releasedByProgram_.push_back(moduleOf(__builtin_return_address(0)) == ::GetModuleHandleW(nullptr));
        return static_cast<ULONG>(::InterlockedDecrement(&references_));
    }
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override {
        return inner_->Read(buffer, size, read);
    }
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* written) override {
        return inner_->Write(buffer, size, written);
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
        return inner_->Seek(move, origin, position);
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override { return inner_->SetSize(size); }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override {
        return inner_->CopyTo(target, size, read, written);
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override { return inner_->Commit(flags); }
    HRESULT STDMETHODCALLTYPE Revert() override { return inner_->Revert(); }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override {
        return inner_->LockRegion(offset, size, type);
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override {
        return inner_->UnlockRegion(offset, size, type);
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* status, DWORD flags) override { return inner_->Stat(status, flags); }
    HRESULT STDMETHODCALLTYPE Clone(IStream** copy) override { return inner_->Clone(copy); }

private:
    static HMODULE moduleOf(void* address) {
        HMODULE module = nullptr;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             static_cast<LPCWSTR>(address), &module);
        return module;
    }

    IStream* inner_ = nullptr;
    volatile LONG references_ = 1;
    std::vector<bool> releasedByProgram_;
};

#pragma GCC diagnostic pop

}  // namespace zorv::testing_support
