/*
 * Wraps a GDI+ image in a handle block: word 0 (MainHandle) holds the image and word 1 the IStream
 * it was decoded from. Decoding copies the caller's bytes into a movable global block behind a
 * stream, so the caller's buffer need not stay. Saving goes the other way: the image is encoded
 * into a growable stream, and its global block is copied out as bytes. Drawing to GDI uses a
 * temporary HBITMAP, composited on a background colour and selected into a memory context. The
 * finaliser and dispose share releaseHandles.
 */
#include "uikit/graphics/gfx_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zorv {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Word 1: the stream the image is read from.
using StreamWord = GfxWord<IStream*, 1>;

// A stream over a new movable block of `size` bytes holding the first `copySize`
// bytes at `source`; a stream that makes its own empty block when `size` is 0.
UniqueStream streamOver(const void* source, std::size_t copySize, std::size_t size) {
    UniqueStream stream;
    // With size 0 no block is allocated: CreateStreamOnHGlobal with a null handle makes its own
    // growable one, which saveToBytes writes into. On failure the stream stays empty.
    if (size == 0) {
        ::CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
        return stream;
    }
    // GMEM_ZEROINIT zeroes what lies past copySize: size 100 with copySize 40 leaves 60 zero
    // bytes, and a copySize above size is cut to size.
    UniqueGlobal block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    if (!block) return stream;
    if (source != nullptr && copySize > 0) {
        void* memory = ::GlobalLock(block.get());
        if (memory == nullptr) return stream;
        std::memcpy(memory, source, std::min(copySize, size));
        ::GlobalUnlock(block.get());
    }
    // The stream takes the block (fDeleteOnRelease TRUE) only on success; otherwise UniqueGlobal
    // frees it here.
    if (SUCCEEDED(::CreateStreamOnHGlobal(block.get(), TRUE, stream.put()))) block.release();
    return stream;
}

// A GDI copy of the image composited on `background`, selected into a memory context
// compatible with `dc`, handed to `copy`; false when the copy cannot be made.
template <typename Copy>
bool copyThroughDc(GpImage* image, HDC dc, ARGB background, Copy copy) {
    UniqueMemoryDc memoryDc(::CreateCompatibleDC(dc));
    UniqueBitmap bitmap;
    if (!memoryDc ||
        !gdipOk(GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(image), bitmap.put(), background)))
        return false;
    // Declared last, the selection is destroyed first, before the bitmap and the memory context.
    ScopedSelection selection(memoryDc.get(), bitmap.get());
    return copy(memoryDc.get());
}

}  // namespace

GfxImage::GfxImage() { installFinalizer(&GfxImage::finalize); }

std::intptr_t GfxImage::finalize(void* native, const SlotValues& values) {
    return finalizeHandles<&GfxImage::releaseHandles>(native, values);
}

// GDI+ may read the stream until the image is gone, so the image goes first.
void GfxImage::releaseHandles(GfxHandleBlock& block) {
    MainHandle::release(block);
    releaseStream(StreamWord::in(block));
    // Clearing word 1 keeps a later dispose or release from releasing the same stream twice.
    StreamWord::put(block, nullptr);
}

GpImage* GfxImage::handle() const { return MainHandle::get(*this); }

void GfxImage::setHandle(GpImage* image) {
    // Disposing first releases the old image and its stream, so the new image is never paired with
    // a stale stream.
    dispose();
    MainHandle::hold(*this, image);
}

void GfxImage::dispose() {
    if (GfxHandleBlock* block = handleBlock()) releaseHandles(*block);
}

// The image is held whatever the status, so the wrapper owns anything returned; true needs both a
// good status and a block to hold it in.
bool GfxImage::keep(Status status, GpImage* image) {
    setHandle(image);
    return gdipOk(status) && handleBlock() != nullptr;
}

bool GfxImage::loadFileW(const std::wstring& path) {
    return MainHandle::remake(*this, [&](GpImage** out) { return GdipLoadImageFromFile(path.c_str(), out); });
}

bool GfxImage::loadFile(std::string_view path) { return loadFileW(textToWide(path)); }

bool GfxImage::loadFromBytes(ByteView bytes) { return loadFromMemory(bytes.data(), bytes.size()); }

bool GfxImage::loadFromMemory(const void* address, std::size_t size) {
    return decodeCopy(address, size, [](IStream* stream, GpImage** image) {
        return GdipLoadImageFromStream(stream, image);
    });
}

bool GfxImage::decodeCopy(const void* address, std::size_t size, StreamDecoder decode) {
    dispose();
    // A wrapper without a handle block cannot hold the result, so nothing is decoded.
    if (handleBlock() == nullptr) return false;
    UniqueStream stream = streamFromMemory(address, size);
    if (!stream) return false;
    UniqueGpImage image;
    // On a failed decode the stream and any partial image are freed by their owners, and the
    // wrapper stays empty after the dispose.
    if (!gdipOk(decode(stream.get(), image.put()))) return false;
    // Image and stream are stored together, and only after success.
    MainHandle::hold(*this, image.release());
    StreamWord::store(*this, stream.release());
    return true;
}

GfxImage GfxImage::clone() const {
    return MainHandle::made<GfxImage>([&](GpImage** out) { return GdipCloneImage(handle(), out); });
}

std::string GfxImage::rawFormat() const {
    GUID format{};
    GdipGetImageRawFormat(handle(), &format);
    return guidText(format);
}

PixelFormat GfxImage::pixelFormat() const {
    PixelFormat format = 0;
    GdipGetImagePixelFormat(handle(), &format);
    return format;
}

Bytes GfxImage::saveToBytes(std::string_view format) const {
    // An empty format saves in the image's own raw format; the format is braced GUID text,
    // compared with each encoder's FormatID as guidText writes it.
    const std::optional<CLSID> encoder = findEncoder(format.empty() ? rawFormat() : std::string(format));
    if (!encoder) return {};
    UniqueStream stream = streamFromBytes({}, false);
    if (!stream) return {};
    // A save that fails part-way may have written some bytes: they are no image.
    if (!gdipOk(GdipSaveImageToStream(handle(), stream.get(), &*encoder, nullptr))) return {};
    return streamToBytes(stream.get());
}

SizeF GfxImage::dimension() const {
    SizeF size(0, 0);
    if (!gdipOk(GdipGetImageDimension(handle(), &size.Width, &size.Height))) return SizeF(0, 0);
    return size;
}

RectF GfxImage::bounds(Unit& unit) const {
    RectF rect(0, 0, 0, 0);
    if (!gdipOk(GdipGetImageBounds(handle(), &rect, &unit))) return RectF(0, 0, 0, 0);
    return rect;
}

int GfxImage::width() const {
    UINT value = 0;
    GdipGetImageWidth(handle(), &value);
    return static_cast<int>(value);
}

int GfxImage::height() const {
    UINT value = 0;
    GdipGetImageHeight(handle(), &value);
    return static_cast<int>(value);
}

float GfxImage::horizontalResolution() const {
    REAL value = 0;
    GdipGetImageHorizontalResolution(handle(), &value);
    return value;
}

float GfxImage::verticalResolution() const {
    REAL value = 0;
    GdipGetImageVerticalResolution(handle(), &value);
    return value;
}

bool GfxImage::thumbnail(int width, int height, GfxImage& target) const {
    GpImage* thumb = nullptr;
    const Status status = GdipGetImageThumbnail(handle(), static_cast<UINT>(width), static_cast<UINT>(height),
                                                &thumb, nullptr, nullptr);
    // A failed thumbnail leaves target as it was; only a made one replaces target's image through
    // keep.
    if (!gdipOk(status)) return false;
    return target.keep(status, thumb);
}

unsigned GfxImage::frameCount(std::string_view dimension) const {
    const GUID guid = guidFromText(dimension);
    UINT count = 0;
    GdipImageGetFrameCount(handle(), &guid, &count);
    return count;
}

bool GfxImage::selectActiveFrame(std::string_view dimension, unsigned index) {
    const GUID guid = guidFromText(dimension);
    return gdipOk(GdipImageSelectActiveFrame(handle(), &guid, index));
}

UniqueBitmap GfxImage::toHBitmap(ARGB background) const {
    UniqueBitmap bitmap;
    GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(handle()), bitmap.put(), background);
    return bitmap;
}

UniqueIcon GfxImage::toIcon() const {
    UniqueIcon icon;
    GdipCreateHICONFromBitmap(static_cast<GpBitmap*>(handle()), icon.put());
    return icon;
}

bool GfxImage::blitTo(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                      DWORD rasterOperation, ARGB background) const {
    return copyThroughDc(handle(), dc, background, [&](HDC source) {
        return ::BitBlt(dc, x, y, width, height, source, sourceX, sourceY, rasterOperation) != FALSE;
    });
}

bool GfxImage::alphaBlendTo(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                            std::optional<int> sourceWidth, std::optional<int> sourceHeight, BYTE alpha,
                            ARGB background) const {
    // AC_SRC_ALPHA blends by the copy's per-pixel alpha, scaled by alpha (255 keeps it as is).
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    // Without a given source size the whole image is read and stretched to width x height: a 64x64
    // image drawn at 32x32 is halved.
    const int fromWidth = sourceWidth.value_or(this->width());
    const int fromHeight = sourceHeight.value_or(this->height());
    return copyThroughDc(handle(), dc, background, [&](HDC source) {
        // gdi32's own blend, which msimg32's AlphaBlend hands on to: no msimg32 at start.
        return ::GdiAlphaBlend(dc, x, y, width, height, source, sourceX, sourceY, fromWidth, fromHeight, blend) !=
               FALSE;
    });
}

UniqueStream GfxImage::streamFromBytes(ByteView bytes, bool copy, std::optional<std::size_t> size) {
    // With copy false nothing is copied, but the block still has bytes.size() zeroed bytes unless
    // size is given; a size of 0 makes a growable empty stream.
    return streamOver(copy ? bytes.data() : nullptr, bytes.size(), size.value_or(bytes.size()));
}

UniqueStream GfxImage::streamFromMemory(const void* address, std::size_t size) {
    return streamOver(address, size, size);
}

std::string GfxImage::guidText(const GUID& guid) {
    // 39 wide characters hold the 38 of a braced GUID text plus its terminator.
    wchar_t text[39] = {};
    if (::StringFromGUID2(guid, text, 39) == 0) return {};
    return wideToText(text);
}

std::optional<CLSID> GfxImage::findEncoder(std::string_view format) {
    const ImageEncoderList encoders;
    for (const ImageCodecInfo& codec : encoders.codecs()) {
        if (guidText(codec.FormatID) == format) return codec.Clsid;
    }
    return std::nullopt;
}

ImageEncoderList::ImageEncoderList() {
    UINT count = 0;
    UINT size = 0;
    // A size below count records cannot hold the list, so nothing is kept.
    if (!gdipOk(GdipGetImageEncodersSize(&count, &size)) || count == 0 || size < count * sizeof(ImageCodecInfo))
        return;
    // ImageCodecInfo records followed by the texts they point at, so the block is
    // allocated as records to keep them aligned.
    block_.resize((size + sizeof(ImageCodecInfo) - 1) / sizeof(ImageCodecInfo));
    // A failed fill clears the block so no half-filled records are read.
    if (!gdipOk(GdipGetImageEncoders(count, size, block_.data()))) {
        block_.clear();
        return;
    }
    count_ = count;
}

Bytes GfxImage::streamToBytes(IStream* stream) {
    HGLOBAL block = nullptr;
    STATSTG status{};
    if (stream == nullptr || FAILED(::GetHGlobalFromStream(stream, &block)) ||
        FAILED(stream->Stat(&status, STATFLAG_NONAME)))
        return {};
    // The stream's own size counts, capped by the block's: GlobalSize may round the block up, so
    // 10 written bytes in a 16-byte block give 10.
    const std::size_t size = std::min<ULONGLONG>(status.cbSize.QuadPart, ::GlobalSize(block));
    if (size == 0) return {};
    const void* memory = ::GlobalLock(block);
    if (memory == nullptr) return {};
    const auto* first = static_cast<const std::uint8_t*>(memory);
    // The bytes are copied out while locked, so the result outlives the stream.
    Bytes bytes(first, first + size);
    ::GlobalUnlock(block);
    return bytes;
}

GUID guidFromText(std::string_view text) {
    GUID guid{};
    const std::wstring wide = textToWide(text);
    if (wide.empty() || FAILED(::CLSIDFromString(wide.c_str(), &guid))) return GUID{};
    return guid;
}

}  // namespace zorv
