// The launcher's image object: a GDI+ image held directly (not through a shared native
// object) together with the status of its last GDI+ call, which it can name in words.
// Its two main jobs are an icon turned into PNG bytes with its alpha kept, and the
// bytes of an icon file turned into an icon; around them it offers GDI+'s image
// operations: loading, saving with any encoder and its parameters, multi-frame
// saving, bitmap and icon handles, frames, property items, palettes, pixels and
// rotation. GDI+ must have been started before the first operation.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"
#include "uikit/graphics/gfx_image.h"
#include "uikit/graphics/gfx_image_attributes.h"
#include "uikit/graphics/gfx_types.h"

namespace zorv {

class GfxGraphics;

// The frame dimensions of animations and of multi-page images, as GUID texts.
inline constexpr std::string_view kFrameDimensionTime = "{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";
inline constexpr std::string_view kFrameDimensionPage = "{7462DC86-6180-4C7E-8E3F-EE7333A7A483}";
// The property tag of an animation's frame delays (hundredths of a second per frame).
inline constexpr PROPID kFrameDelayTag = 0x5100;

// One installed encoder: GUID texts, names in the OEM code page, and its signature.
struct GfxCodecInfo {
    std::string clsid;
    std::string formatId;
    std::string codecName;
    std::string dllName;
    std::string formatDescription;
    std::string filenameExtension;
    std::string mimeType;
    std::uint32_t flags = 0;
    std::uint32_t version = 0;
    std::uint32_t signatureCount = 0;
    std::uint32_t signatureSize = 0;
    Bytes signaturePattern;  // signatureCount x signatureSize bytes
    Bytes signatureMask;
};

// One encoder parameter: its category (GUID text), how many values of which GDI+
// value type (EncoderParameterValueType), and the values' bytes.
struct GfxEncoderParameter {
    std::string guid;
    std::uint32_t valueCount = 0;
    std::uint32_t type = 0;
    Bytes values;
};

// The parameters handed to an encoder: `count` of `entries` are used.
struct GfxEncoderParameterList {
    std::uint32_t count = 0;
    std::vector<GfxEncoderParameter> entries;
};

// One property item of an image: tag, value length in bytes, GDI+ property type, value.
struct GfxPropertyItem {
    std::uint32_t id = 0;
    std::uint32_t length = 0;
    std::uint16_t type = 0;
    Bytes value;
};

class GfxImageCodec {
public:
    // The most colours a palette handed to GDI+ holds.
    static constexpr std::size_t kPaletteEntries = 256;

    // An empty object: no image, status Ok, no stream.
    GfxImageCodec() = default;
    // Disposes of the image and its stream.
    ~GfxImageCodec();
    // One owner makes, uses and destroys an object: it is never copied.
    GfxImageCodec(const GfxImageCodec&) = delete;
    GfxImageCodec& operator=(const GfxImageCodec&) = delete;

    // ---- The object, its status and its stream.

    // The image; null when none.
    Gdiplus::GpImage* handle() const { return image_; }
    // Holds `image` without disposing of the one held: how an image is handed over
    // (the caller has taken the held one by handle()).
    void setHandle(Gdiplus::GpImage* image) { image_ = image; }
    // The address of the image field.
    Gdiplus::GpImage** handleSlot() { return &image_; }
    void setLastStatus(Gdiplus::Status status) { lastStatus_ = status; }
    // The GDI+ status of the last call that records one (Ok in a new object).
    Gdiplus::Status lastStatus() const { return lastStatus_; }
    // The name of the last status (code page 936); empty for Ok.
    std::string statusText() const;
    // The name of any status; "未知错误" for numbers GDI+ does not have.
    static std::string statusTextOf(int status);
    // GdipAlloc / GdipFree.
    static void* allocate(std::size_t size);
    static void deallocate(void* block);
    // The stream the image was decoded from; null when it was not read from bytes.
    IStream* backingStream() const { return backingStream_.get(); }
    // Releases the held stream and holds one over a copy of the bytes; true when made.
    bool makeBackingStream(ByteView bytes);
    void releaseBackingStream() { backingStream_.reset(); }
    // False at once when no image is held; else releases the stream, disposes of the
    // image (recorded) and holds none; true when Ok.
    bool dispose();

    // ---- Loading, saving and what an image tells. Every loader and creator first
    // gives up the image the object held (without recording), then records its call.

    // An image file (8-bit paths in the system's ANSI code page); colour management
    // asks for the ICM variant; true when Ok.
    bool loadFile(std::string_view path, bool colourManagement = false);
    bool loadFileW(const std::wstring& path, bool colourManagement = false);
    // Decodes the bytes from a backing stream over a copy of them, which the object keeps
    // while it holds the image; on failure it holds neither image nor stream.
    bool loadFromBytes(ByteView bytes, bool colourManagement = false);
    // A copy of the image, handed to `target` (which gives up what it held); true when Ok.
    bool clone(GfxImageCodec& target);
    // The parameters that the encoder of the format (a GUID text) takes; false when the
    // encoder lists none or the list GDI+ gives does not fit its own block (GenericError).
    bool encoderParameterList(std::string_view format, GfxEncoderParameterList& list);
    // The image written by the encoder of the format, with the parameters when given;
    // true when Ok. Parameters whose count or values exceed what they hold are refused
    // (InvalidParameter) before GDI+ is called.
    bool saveToFile(std::string_view path, std::string_view format = kBmpFormat,
                    const GfxEncoderParameterList* parameters = nullptr);
    bool saveToFileW(const std::wstring& path, std::string_view format = kBmpFormat,
                     const GfxEncoderParameterList* parameters = nullptr);
    // The bytes the encoder of the format (the image's own raw format when empty)
    // writes; empty bytes when there is no such encoder or the save fails.
    Bytes saveToBytes(std::string_view format = {}, const GfxEncoderParameterList* parameters = nullptr);
    // A further frame of a multi-frame save (GdipSaveAdd / GdipSaveAddImage); true when Ok.
    bool saveAdd(const GfxEncoderParameterList& parameters);
    bool saveAddImage(const GfxImageCodec& other, const GfxEncoderParameterList& parameters);

    // What the image tells; recorded; 0 (or 0, 0) on failure.
    Gdiplus::ImageType imageType();
    Gdiplus::SizeF dimension();
    bool bounds(Gdiplus::RectF& rect, Gdiplus::Unit& unit);
    int width();
    int height();
    float horizontalResolution();
    float verticalResolution();
    UINT flags();
    // The GUID text of the format the image was read in (the null GUID's on failure).
    std::string rawFormat();
    Gdiplus::PixelFormat pixelFormat();

    // ---- Bitmaps made from other things. Each records and holds what GDI+ made.

    bool fromFile(std::string_view path, bool colourManagement = false);
    bool fromFileW(const std::wstring& path, bool colourManagement = false);
    // As loadFromBytes, decoded as a bitmap.
    bool fromBytes(ByteView bytes, bool colourManagement = false);
    bool createFromScan0(int width, int height, int stride, Gdiplus::PixelFormat format, BYTE* pixels);
    // A new bitmap whose pixels GDI+ makes; true when Ok.
    bool create(int width, int height, Gdiplus::PixelFormat format = PixelFormat32bppARGB);
    bool fromGraphics(int width, int height, const GfxGraphics& graphics);
    bool fromGdiDib(const BITMAPINFO* info, void* pixels);
    bool fromHBitmap(HBITMAP bitmap, HPALETTE palette = nullptr);
    // A GDI bitmap of fewer than 32 bits per pixel as GDI+ copies it; a 32-bit one as a
    // premultiplied-ARGB bitmap that keeps each pixel's fourth byte as its alpha.
    // Records 1 when the bitmap cannot be read, 2 when its pixels cannot be taken.
    bool fromHBitmapWithAlpha(HBITMAP bitmap);
    // GDI+'s own copy of the icon (it loses straight alpha).
    bool fromIcon(HICON icon);
    // The icon as a premultiplied-ARGB bitmap of its picture's size with its alpha
    // channel kept (an icon without one takes its mask as alpha): the conversion of
    // gfx_icon_pixels.h. Records nothing; the icon stays the caller's.
    bool fromIconWithAlpha(HICON icon);
    bool fromResource(HINSTANCE module, const wchar_t* name);
    // A GDI copy composited on the background; the caller owns it; empty on failure.
    UniqueBitmap toHBitmap(Gdiplus::ARGB background = 0);
    // An icon of the bitmap; the caller owns it; empty on failure.
    UniqueIcon toIcon();

    // ---- Frames, properties, palettes and pixels (gfx_image_codec_frames.cpp).

    // The palette (the kit's palette record: flags and colours); false when GDI+ gives
    // none or one whose count of colours does not fit its own block (GenericError).
    bool palette(GfxPalette& palette);
    // Hands GDI+ a palette of the record's flags and colours; more than kPaletteEntries
    // colours are refused (InvalidParameter).
    bool setPalette(const GfxPalette& palette);
    // A thumbnail of the size, handed to `target`; true when Ok.
    bool thumbnail(int width, int height, GfxImageCodec& target);
    // The number of frames in the dimension (a GUID text; no GUID asks for the null one); 0 on failure.
    unsigned frameCount(std::string_view dimension);
    // The image's frame dimensions as GUID texts into `dimensions`; their number, 0 (the
    // array untouched) on failure.
    unsigned frameDimensions(std::vector<std::string>& dimensions);
    bool selectActiveFrame(std::string_view dimension, unsigned index);
    bool rotateFlip(Gdiplus::RotateFlipType type);
    // The frame delays (hundredths of a second) into `delays`; false, the array
    // untouched, when the image has no frame delay item.
    bool frameDelays(std::vector<std::int32_t>& delays);
    // The property item of the tag; false, the record untouched, when the image lacks it
    // or the item GDI+ gives does not fit its own block (GenericError).
    bool propertyItem(PROPID tag, GfxPropertyItem& item);
    // Sets the item; a length beyond the record's value bytes is refused (InvalidParameter).
    bool setPropertyItem(const GfxPropertyItem& item);
    bool removePropertyItem(PROPID tag);
    // The image's property tags into `tags`; their number, 0 (the array untouched) on failure.
    unsigned propertyIdList(std::vector<PROPID>& tags);
    // A copy of the area in the pixel format, handed to `target`; true when Ok.
    bool cloneArea(const Gdiplus::RectF& area, Gdiplus::PixelFormat format, GfxImageCodec& target);
    bool cloneAreaI(const Gdiplus::Rect& area, Gdiplus::PixelFormat format, GfxImageCodec& target);
    bool lockBits(const Gdiplus::Rect& area, UINT lockMode, Gdiplus::PixelFormat format, Gdiplus::BitmapData& data);
    bool unlockBits(Gdiplus::BitmapData& data);
    // A pixel as straight ARGB; 0 on failure.
    Gdiplus::ARGB pixel(int x, int y);
    bool setPixel(int x, int y, Gdiplus::ARGB colour);
    bool setResolution(float horizontal, float vertical);
    // A new 32-bit ARGB bitmap with the image turned `angle` degrees about the centre,
    // sized `size` or by rotatedSize of the angle cut to whole degrees, filled first with
    // `fill` when given; handed to `target` even when only the drawing failed; true when
    // the drawing is Ok. An angle that is not a finite number, or a size whose width or
    // height has no whole part an INT holds, makes nothing (InvalidParameter).
    bool rotate(float angle, GfxImageCodec& target, std::optional<Gdiplus::ARGB> fill = {},
                std::optional<Gdiplus::InterpolationMode> interpolation = {},
                std::optional<Gdiplus::SizeF> size = {});
    // The box of a width x height image turned by whole degrees, measured between the
    // outer pixel centres (so an unturned image gives width - 1 by height - 1).
    static Gdiplus::SizeF rotatedSize(float width, float height, int angle);

    // ---- Streams, GUID texts and encoders.

    // A stream over a new movable block of the bytes' length that frees the block with
    // itself, holding a copy of the bytes when `copy` is set; null when none was made.
    static UniqueStream streamFromBytes(ByteView bytes, bool copy);
    // The bytes written to the stream (its size, not the size of the memory behind it);
    // a stream without memory of its own is read from its start; empty for null.
    static Bytes streamToBytes(IStream* stream);
    // The 38-character braced upper-case text of a GUID.
    static std::string guidText(const GUID& guid);
    // The GUID of a text; the null GUID for a text that is no GUID.
    static GUID clsidFromText(std::string_view text);
    // The installed encoders in GDI+'s order into `encoders`; their number, 0 (the
    // array untouched) when GDI+ gives none.
    static std::size_t listEncoders(std::vector<GfxCodecInfo>& encoders);
    // The class id text of the first encoder whose format text equals `format` exactly
    // (upper case); empty when none does.
    static std::string findEncoder(std::string_view format);

private:
    // Records and answers the status.
    Gdiplus::Status record(Gdiplus::Status status);
    // `read`, the answer of a block reader; a refused block records GenericError.
    bool blockRead(bool read);
    // Gives up the image and its stream without recording.
    void releaseImage();
    // Gives up what is held, runs the creating call `create(GpImage** out)`, records its
    // status and holds what it made; true when Ok.
    template <typename Create>
    bool remake(Create&& create);
    // Holds a new image in place of the held one (a target of another object's operation).
    void takeNew(Gdiplus::GpImage* image);
    // The image as the bitmap the bitmap operations need (GDI+ refuses any other image).
    Gdiplus::GpBitmap* asBitmap() const { return static_cast<Gdiplus::GpBitmap*>(image_); }
    // Decodes the bytes from a new backing stream with the decoder (Algorithm of loadFromBytes).
    using StreamDecoder = Gdiplus::Status (*)(IStream* stream, bool colourManagement, Gdiplus::GpImage** image);
    bool decodeBytes(ByteView bytes, bool colourManagement, StreamDecoder decode);
    // Saves with the encoder of the format: `save(const CLSID*, const EncoderParameters*)`.
    template <typename Save>
    bool saveWith(std::string_view format, const GfxEncoderParameterList* parameters, Save&& save);

    Gdiplus::GpImage* image_ = nullptr;
    Gdiplus::Status lastStatus_ = Gdiplus::Ok;
    UniqueStream backingStream_;
};

}  // namespace zorv
