/*
 * Captures the primary screen into a GDI bitmap and saves it as a PNG through GDI+. saveScreenPng
 * starts GDI+, copies the screen into a compatible memory bitmap with BitBlt, and hands that
 * bitmap to savePng. savePng looks up the PNG encoder by MIME type and saves through a
 * Gdiplus::Bitmap that wraps the GDI bitmap. GDI+ is shut down only after every GDI+ object is
 * gone.
 */
#include "tools/launcher_driver/screen_capture.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <vector>

#include "foundation/system/unique_handle.h"

namespace zorv {

namespace {

// The encoder for the MIME type, looked up rather than assumed.
bool encoderFor(const wchar_t* mimeType, CLSID& encoder) {
    UINT count = 0;
    UINT size = 0;
    // The byte size covers the codec records and the strings they point to, so the buffer is sized
    // in bytes rather than in records.
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    std::vector<std::uint8_t> block(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType != nullptr && std::wstring_view(codecs[i].MimeType) == mimeType) {
            encoder = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

bool savePng(HBITMAP bitmap, const std::wstring& path) {
    CLSID png{};
    if (!encoderFor(L"image/png", png)) return false;
    Gdiplus::Bitmap picture(bitmap, nullptr);
    return picture.GetLastStatus() == Gdiplus::Ok && picture.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

}  // namespace

bool saveScreenPng(const std::wstring& path) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    bool saved = false;
    {
        const int width = ::GetSystemMetrics(SM_CXSCREEN);
        const int height = ::GetSystemMetrics(SM_CYSCREEN);
        HDC screen = ::GetDC(nullptr);
        UniqueMemoryDc memory(::CreateCompatibleDC(screen));
        UniqueBitmap bitmap(::CreateCompatibleBitmap(screen, width, height));
        if (memory && bitmap) {
            HGDIOBJ old = ::SelectObject(memory.get(), bitmap.get());
            // CAPTUREBLT also copies layered windows, which a plain SRCCOPY leaves out.
            const bool copied = ::BitBlt(memory.get(), 0, 0, width, height, screen, 0, 0, SRCCOPY | CAPTUREBLT) != 0;
            ::SelectObject(memory.get(), old);
            saved = copied && savePng(bitmap.get(), path);
        }
        ::ReleaseDC(nullptr, screen);
    }
    Gdiplus::GdiplusShutdown(token);
    return saved;
}

}  // namespace zorv
