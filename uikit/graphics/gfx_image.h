// A GDI+ image. Word 0 of the handle block is the GpImage, word 1 the stream over
// private memory that an image read from bytes is decoded from: GDI+ reads from it
// on demand, so it lives exactly as long as the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/conversions.h"
#include "uikit/graphics/gfx_handle.h"
#include "uikit/graphics/gfx_object.h"
#include "uikit/graphics/gfx_types.h"

namespace zorv {

// The format GUID texts of the two encoders the kit names.
inline constexpr std::string_view kPngFormat = "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr std::string_view kBmpFormat = "{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}";

class GfxImage : public GfxObject {
public:
    // Word 0 as the GpImage it holds (a bitmap's too): the one typed accessor of its handle.
    using MainHandle = GfxMainHandle<Gdiplus::GpImage, &Gdiplus::DllExports::GdipDisposeImage>;

    // An empty image wrapper whose last release disposes of the image and its stream.
    GfxImage();
    // The class finaliser: disposes of word 0, releases the stream of word 1, frees the block.
    static std::intptr_t finalize(void* native, const SlotValues& values);

    // The GpImage; null when none.
    Gdiplus::GpImage* handle() const;
    // Disposes of what is held, then holds `image` (which the wrapper owns from now on).
    void setHandle(Gdiplus::GpImage* image);
    // Disposes of the image, then releases its stream; words 0 and 1 become 0.
    void dispose();

    // Reads the image file; true when Ok.
    bool loadFileW(const std::wstring& path);
    // The same for an 8-bit path.
    bool loadFile(std::string_view path);
    // Decodes a private copy of the bytes, kept as the image's stream; true when read.
    bool loadFromBytes(ByteView bytes);
    // The same for `size` bytes at `address`.
    bool loadFromMemory(const void* address, std::size_t size);
    // A new image wrapper holding a copy of the image; empty when cloning fails.
    GfxImage clone() const;

    // The GUID text of the format the image was read in (the null GUID's without an image).
    std::string rawFormat() const;
    // The GDI+ pixel format; 0 on failure.
    Gdiplus::PixelFormat pixelFormat() const;
    // The image encoded by the encoder of `format` (a GUID text; empty: the image's own
    // format); empty bytes when no encoder has that format or the save fails, even
    // after the encoder wrote part of it.
    Bytes saveToBytes(std::string_view format = {}) const;

    // Size in the image's unit; zero on failure.
    Gdiplus::SizeF dimension() const;
    // The bounds, their unit written to `unit`; zero on failure.
    Gdiplus::RectF bounds(Gdiplus::Unit& unit) const;
    // Width and height in pixels; 0 on failure.
    int width() const;
    int height() const;
    // Dots per inch; 0 on failure.
    float horizontalResolution() const;
    float verticalResolution() const;
    // A thumbnail of the size, handed to `target` (which gives up its image); true when Ok.
    bool thumbnail(int width, int height, GfxImage& target) const;
    // The number of frames in the dimension (a GUID text); 0 on failure or for no GUID.
    unsigned frameCount(std::string_view dimension) const;
    // Makes frame `index` of the dimension the active one; true when Ok.
    bool selectActiveFrame(std::string_view dimension, unsigned index);

    // A GDI copy of the image composited on `background`; empty on failure.
    UniqueBitmap toHBitmap(Gdiplus::ARGB background = 0) const;
    // An icon made from the image; empty on failure.
    UniqueIcon toIcon() const;
    // BitBlt of a GDI copy of the image to the device context; true when BitBlt succeeds.
    bool blitTo(HDC dc, int x, int y, int width, int height, int sourceX = 0, int sourceY = 0,
                DWORD rasterOperation = SRCCOPY, Gdiplus::ARGB background = 0) const;
    // AlphaBlend of a GDI copy (premultiplied) to the device context; the source size
    // defaults to the image's; true when AlphaBlend succeeds.
    bool alphaBlendTo(HDC dc, int x, int y, int width, int height, int sourceX = 0, int sourceY = 0,
                      std::optional<int> sourceWidth = {}, std::optional<int> sourceHeight = {},
                      BYTE alpha = 255, Gdiplus::ARGB background = 0) const;

    // A stream over a new movable block of `size` bytes (the array's length when not
    // given) that frees the block with itself, holding a copy of the bytes when `copy`
    // is set; empty when memory runs out.
    static UniqueStream streamFromBytes(ByteView bytes, bool copy, std::optional<std::size_t> size = {});
    // The same over `size` bytes at `address` (copied when the address is not null).
    static UniqueStream streamFromMemory(const void* address, std::size_t size);
    // The 38-character braced, upper-case GUID text as StringFromGUID2 writes it.
    static std::string guidText(const GUID& guid);
    // The class id of the first encoder whose format GUID text equals `format` exactly.
    static std::optional<CLSID> findEncoder(std::string_view format);
    // The bytes written to a memory stream (its size, not the size of the block behind it).
    static Bytes streamToBytes(IStream* stream);

protected:
    // Decodes an image from a stream: GdipLoadImageFromStream, or a bitmap's twin.
    using StreamDecoder = Gdiplus::Status (*)(IStream* stream, Gdiplus::GpImage** image);
    // Disposes of what is held, then decodes a private copy of the bytes with `decode`,
    // keeping the stream in word 1; true when read, else the wrapper stays empty.
    bool decodeCopy(const void* address, std::size_t size, StreamDecoder decode);
    // Holds the image that a creating call made (freeing it when the wrapper has no
    // block to hold it in); true when the call answered Ok and the image is held.
    bool keep(Gdiplus::Status status, Gdiplus::GpImage* image);

private:
    static void releaseHandles(GfxHandleBlock& block);
};

// The installed image encoders as GDI+ lists them. The records' texts point into the
// same block, so they are read only while the list lives.
class ImageEncoderList {
public:
    // Reads the list; empty when GDI+ gives none.
    ImageEncoderList();
    // The encoders in GDI+'s order.
    std::span<const Gdiplus::ImageCodecInfo> codecs() const { return {block_.data(), count_}; }

private:
    std::vector<Gdiplus::ImageCodecInfo> block_;
    std::size_t count_ = 0;
};

// The 16 bytes of a GUID text (converted from code page 936); zero when it is no GUID.
GUID guidFromText(std::string_view text);

}  // namespace zorv
