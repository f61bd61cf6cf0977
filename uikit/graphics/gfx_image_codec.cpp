/*
 * Wraps one GDI+ image (image_) and the stream it may have been decoded from (backingStream_),
 * recording GDI+ statuses in lastStatus_ so statusText() can name the last failure. Each loading
 * or creating method first releases what is held, then either stores the new image or leaves the
 * codec empty. Images decoded from bytes keep a private copy of those bytes in backingStream_,
 * which is released only after the image. Saving turns a format GUID text into an encoder class id
 * through the installed-encoder list and sends optional parameters as a native block. Queries
 * return zero-like values on failure, leaving the reason in lastStatus_.
 */
#include "uikit/graphics/gfx_image_codec.h"

#include <array>
#include <cstring>

#include "uikit/graphics/gfx_graphics.h"
#include "uikit/graphics/gfx_icon_pixels.h"
#include "uikit/graphics/gfx_image_codec_blocks.h"

namespace zorv {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// The names of GDI+'s statuses, by number, in code page 936.
constexpr std::array<const char*, 22> kStatusTexts = {
    "",                                                  // Ok
    "\xCD\xA8\xD3\xC3\xB4\xED\xCE\xF3",                  // 通用错误
    "\xCE\xDE\xD0\xA7\xB5\xC4\xB2\xCE\xCA\xFD",          // 无效的参数
    "\xC4\xDA\xB4\xE6\xD2\xE7\xB3\xF6",                  // 内存溢出
    "\xB6\xD4\xCF\xF3\xB7\xB1\xC3\xA6",                  // 对象繁忙
    "\xBB\xBA\xB3\xE5\xC7\xF8\xB2\xBB\xD7\xE3",          // 缓冲区不足
    "\xCE\xB4\xCA\xB5\xCF\xD6",                          // 未实现
    "Win32\xB4\xED\xCE\xF3",                             // Win32错误
    "\xB4\xED\xCE\xF3\xD7\xB4\xCC\xAC",                  // 错误状态
    "\xCA\xA7\xB0\xDC",                                  // 失败
    "\xCE\xB4\xD5\xD2\xB5\xBD\xCE\xC4\xBC\xFE",          // 未找到文件
    "\xD6\xB5\xD2\xE7\xB3\xF6",                          // 值溢出
    "\xB7\xC3\xCE\xCA\xB1\xBB\xBE\xDC\xBE\xF8",          // 访问被拒绝
    "\xCE\xB4\xD6\xAA\xCD\xBC\xCF\xF1\xB8\xF1\xCA\xBD",  // 未知图像格式
    "\xCE\xB4\xD5\xD2\xB5\xBD\xD7\xD6\xCC\xE5\xD7\xE5",  // 未找到字体族
    "\xCE\xB4\xD5\xD2\xB5\xBD\xD7\xD6\xCC\xE5\xB7\xE7\xB8\xF1",  // 未找到字体风格
    "\xB2\xBB\xCA\xC7TrueType\xD7\xD6\xCC\xE5",          // 不是TrueType字体
    "\xB2\xBB\xD6\xA7\xB3\xD6Gdiplus\xB0\xE6\xB1\xBE",   // 不支持Gdiplus版本
    "Gdiplus\xCE\xB4\xD7\xB0\xD4\xD8",                   // Gdiplus未装载
    "\xD7\xCA\xD4\xB4\xCE\xB4\xD5\xD2\xB5\xBD",          // 资源未找到
    "\xD7\xCA\xD4\xB4\xB2\xBB\xD6\xA7\xB3\xD6",          // 资源不支持
    "\xCE\xB4\xD5\xD2\xB5\xBD\xC5\xE4\xD6\xC3\xCE\xC4\xBC\xFE",  // 未找到配置文件
};
// statusTextOf falls back to this text for any number outside the table.
constexpr char kUnknownStatusText[] = "\xCE\xB4\xD6\xAA\xB4\xED\xCE\xF3";  // 未知错误

// A stream without memory of its own is read in pieces of this size.
constexpr ULONG kStreamPiece = 10240;

// The codec's 8-bit paths and GUID texts are in the system's ANSI code page.
std::wstring ansiToWide(std::string_view text) { return textToWide(text, CP_ACP); }

// The encoder's names in the OEM code page; empty for none.
std::string oemText(const WCHAR* text) { return text != nullptr ? wideToText(text, CP_OEMCP) : std::string(); }

// Copies count bytes starting at first into a new vector; a null pointer or a count of 0 gives
// empty bytes, so an encoder without signatures lists none.
Bytes bytesAt(const BYTE* first, std::size_t count) {
    if (first == nullptr || count == 0) return {};
    return Bytes(first, first + count);
}

// colourManagement picks the ICM variant of the GDI+ loader, which applies the colour management
// the image carries.
Status loadImageFromStream(IStream* stream, bool colourManagement, GpImage** image) {
    return colourManagement ? GdipLoadImageFromStreamICM(stream, image) : GdipLoadImageFromStream(stream, image);
}

// The bitmap-making twin of loadImageFromStream: the lambda makes a GpBitmap and asImage lets it
// fill the GpImage pointer, so both decoders fit the one signature decodeBytes takes.
Status createBitmapFromStream(IStream* stream, bool colourManagement, GpImage** image) {
    return asImage([&](GpBitmap** out) {
        return colourManagement ? GdipCreateBitmapFromStreamICM(stream, out) : GdipCreateBitmapFromStream(stream, out);
    })(image);
}

// The header of a GDI bitmap as GetDIBits fills it, with room behind it for the
// colour masks or the colour table that the system writes there.
struct DibHeaderWithColours {
    BITMAPINFOHEADER header;
    // 256 entries is the largest colour table a bitmap of 8 bits or fewer carries; the three
    // colour masks of a BI_BITFIELDS bitmap fit in the same room.
    RGBQUAD colours[256];
};

}  // namespace

// Destruction releases the image before its backing stream, as any replacement does.
GfxImageCodec::~GfxImageCodec() { releaseImage(); }

// Returns its argument so a call can be recorded and tested in one expression.
Status GfxImageCodec::record(Status status) {
    lastStatus_ = status;
    return status;
}

// A block that does not hold what it counts is a failure of the call, not a success.
bool GfxImageCodec::blockRead(bool read) {
    if (!read) record(GenericError);
    return read;
}

std::string GfxImageCodec::statusText() const { return statusTextOf(lastStatus_); }

// Statuses index the table directly: 0 (Ok) gives an empty text, 21 the last entry, and a negative
// number or 22 and above the unknown-status text.
std::string GfxImageCodec::statusTextOf(int status) {
    if (status < 0 || static_cast<std::size_t>(status) >= kStatusTexts.size()) return kUnknownStatusText;
    return kStatusTexts[static_cast<std::size_t>(status)];
}

// Memory from allocate must go back through deallocate, since both use GDI+'s own heap.
void* GfxImageCodec::allocate(std::size_t size) { return GdipAlloc(size); }

void GfxImageCodec::deallocate(void* block) { GdipFree(block); }

bool GfxImageCodec::makeBackingStream(ByteView bytes) {
    // copy is true, so the stream holds its own bytes and the caller's may go away as soon as this
    // returns.
    backingStream_ = streamFromBytes(bytes, true);
    return backingStream_.valid();
}

// GDI+ may read the stream for as long as the image lives, so the image goes first.
void GfxImageCodec::releaseImage() {
    if (image_ != nullptr) GdipDisposeImage(image_);
    image_ = nullptr;
    backingStream_.reset();
}

// Unlike releaseImage, this records and reports GdipDisposeImage's status; with nothing held it
// returns false and leaves lastStatus_ as it was.
bool GfxImageCodec::dispose() {
    if (image_ == nullptr) return false;
    const Status status = record(GdipDisposeImage(image_));
    image_ = nullptr;
    backingStream_.reset();
    return status == Ok;
}

// Used on a clone's target: whatever the target held, with its stream, goes before the new image
// is stored.
void GfxImageCodec::takeNew(GpImage* image) {
    releaseImage();
    image_ = image;
}

template <typename Create>
bool GfxImageCodec::remake(Create&& create) {
    // Releasing first means a failed call leaves the codec empty rather than holding the old
    // image.
    releaseImage();
    GpImage* made = nullptr;
    if (record(create(&made)) != Ok) {
        // A creating call that fails may still have written an image; it is disposed of so it does
        // not outlive the failure.
        if (made != nullptr) GdipDisposeImage(made);
        return false;
    }
    image_ = made;
    return true;
}

bool GfxImageCodec::decodeBytes(ByteView bytes, bool colourManagement, StreamDecoder decode) {
    releaseImage();
    // A stream that could not be made is recorded as OutOfMemory, matching streamFromBytes giving
    // an empty stream when memory runs out.
    if (!makeBackingStream(bytes)) {
        record(OutOfMemory);
        return false;
    }
    GpImage* made = nullptr;
    if (record(decode(backingStream_.get(), colourManagement, &made)) != Ok) {
        if (made != nullptr) GdipDisposeImage(made);
        // The copy of the bytes is freed too, so a failed decode keeps neither image nor stream.
        backingStream_.reset();
        return false;
    }
    // backingStream_ stays alive beside image_ because GDI+ may read from it for as long as the
    // image lives.
    image_ = made;
    return true;
}

bool GfxImageCodec::loadFile(std::string_view path, bool colourManagement) {
    return loadFileW(ansiToWide(path), colourManagement);
}

bool GfxImageCodec::loadFileW(const std::wstring& path, bool colourManagement) {
    return remake([&](GpImage** out) {
        return colourManagement ? GdipLoadImageFromFileICM(path.c_str(), out)
                                : GdipLoadImageFromFile(path.c_str(), out);
    });
}

bool GfxImageCodec::loadFromBytes(ByteView bytes, bool colourManagement) {
    return decodeBytes(bytes, colourManagement, &loadImageFromStream);
}

// On failure the target keeps its current image; the status is recorded on this codec, not on the
// target.
bool GfxImageCodec::clone(GfxImageCodec& target) {
    GpImage* copy = nullptr;
    if (record(GdipCloneImage(image_, &copy)) != Ok) return false;
    target.takeNew(copy);
    return true;
}

bool GfxImageCodec::encoderParameterList(std::string_view format, GfxEncoderParameterList& list) {
    // findEncoder gives the encoder's class id as text and clsidFromText parses it back; a format
    // no encoder has yields the null GUID.
    const CLSID encoder = clsidFromText(findEncoder(format));
    UINT size = 0;
    // The size query comes first because the parameter list is a variable-length block; the same
    // byte count is passed back when reading it.
    if (record(GdipGetEncoderParameterListSize(image_, &encoder, &size)) != Ok) return false;
    GdipBlock<EncoderParameters> block(size);
    if (record(GdipGetEncoderParameterList(image_, &encoder, size, block.get())) != Ok) return false;
    // A false from readEncoderParameterBlock becomes a recorded GenericError through blockRead.
    return blockRead(readEncoderParameterBlock(block.get(), size, list));
}

template <typename Save>
bool GfxImageCodec::saveWith(std::string_view format, const GfxEncoderParameterList* parameters, Save&& save) {
    const CLSID encoder = clsidFromText(findEncoder(format));
    // Without parameters the save gets a null parameter block.
    if (parameters == nullptr) return record(save(&encoder, nullptr)) == Ok;
    const EncoderParameterBlock block(*parameters);
    // A parameter list that cannot be built into a native block is recorded as InvalidParameter
    // and the save is never called.
    if (!block.valid()) {
        record(InvalidParameter);
        return false;
    }
    return record(save(&encoder, block.get())) == Ok;
}

bool GfxImageCodec::saveToFile(std::string_view path, std::string_view format,
                               const GfxEncoderParameterList* parameters) {
    return saveToFileW(ansiToWide(path), format, parameters);
}

bool GfxImageCodec::saveToFileW(const std::wstring& path, std::string_view format,
                                const GfxEncoderParameterList* parameters) {
    return saveWith(format, parameters, [&](const CLSID* encoder, const EncoderParameters* block) {
        return GdipSaveImageToFile(image_, path.c_str(), encoder, block);
    });
}

Bytes GfxImageCodec::saveToBytes(std::string_view format, const GfxEncoderParameterList* parameters) {
    // An empty format re-encodes in the image's own format: an image read from PNG has kPngFormat
    // as its raw format text, which findEncoder then matches against the encoders' format GUIDs.
    const std::string wanted = format.empty() ? rawFormat() : std::string(format);
    // A stream over a new 0-byte movable block, with nothing copied, for the save to write into.
    const UniqueStream stream = streamFromBytes({}, false);
    if (!stream) return {};
    // A save that fails part-way may have written some bytes: they are no image.
    const bool saved = saveWith(wanted, parameters, [&](const CLSID* encoder, const EncoderParameters* block) {
        return GdipSaveImageToStream(image_, stream.get(), encoder, block);
    });
    return saved ? streamToBytes(stream.get()) : Bytes();
}

bool GfxImageCodec::saveAdd(const GfxEncoderParameterList& parameters) {
    const EncoderParameterBlock block(parameters);
    // An invalid parameter block is recorded as InvalidParameter without calling GDI+; otherwise
    // GdipSaveAdd's own status is recorded.
    const Status status = block.valid() ? GdipSaveAdd(image_, block.get()) : InvalidParameter;
    return record(status) == Ok;
}

bool GfxImageCodec::saveAddImage(const GfxImageCodec& other, const GfxEncoderParameterList& parameters) {
    const EncoderParameterBlock block(parameters);
    // other's image_ is read directly, so other's lastStatus_ does not change; only this codec
    // records the status.
    const Status status = block.valid() ? GdipSaveAddImage(image_, other.image_, block.get()) : InvalidParameter;
    return record(status) == Ok;
}

ImageType GfxImageCodec::imageType() {
    ImageType type = ImageTypeUnknown;
    // On failure ImageTypeUnknown is returned and the reason stays in lastStatus_ for
    // statusText().
    if (record(GdipGetImageType(image_, &type)) != Ok) return ImageTypeUnknown;
    return type;
}

SizeF GfxImageCodec::dimension() {
    SizeF size(0, 0);
    // A failed query returns 0 by 0 rather than whatever the call may have written.
    if (record(GdipGetImageDimension(image_, &size.Width, &size.Height)) != Ok) return SizeF(0, 0);
    return size;
}

// Unlike the other queries this returns the success flag and leaves rect and unit with the caller.
bool GfxImageCodec::bounds(RectF& rect, Unit& unit) { return record(GdipGetImageBounds(image_, &rect, &unit)) == Ok; }

int GfxImageCodec::width() {
    UINT value = 0;
    if (record(GdipGetImageWidth(image_, &value)) != Ok) return 0;
    return static_cast<int>(value);
}

int GfxImageCodec::height() {
    UINT value = 0;
    if (record(GdipGetImageHeight(image_, &value)) != Ok) return 0;
    return static_cast<int>(value);
}

float GfxImageCodec::horizontalResolution() {
    REAL value = 0;
    if (record(GdipGetImageHorizontalResolution(image_, &value)) != Ok) return 0;
    return value;
}

float GfxImageCodec::verticalResolution() {
    REAL value = 0;
    if (record(GdipGetImageVerticalResolution(image_, &value)) != Ok) return 0;
    return value;
}

UINT GfxImageCodec::flags() {
    UINT value = 0;
    if (record(GdipGetImageFlags(image_, &value)) != Ok) return 0;
    return value;
}

std::string GfxImageCodec::rawFormat() {
    GUID format{};
    // A failed query falls back to the null GUID, so the text keeps the same 38-character form.
    if (record(GdipGetImageRawFormat(image_, &format)) != Ok) format = GUID{};
    return guidText(format);
}

PixelFormat GfxImageCodec::pixelFormat() {
    PixelFormat format = 0;
    if (record(GdipGetImagePixelFormat(image_, &format)) != Ok) return 0;
    return format;
}

bool GfxImageCodec::fromFile(std::string_view path, bool colourManagement) {
    return fromFileW(ansiToWide(path), colourManagement);
}

bool GfxImageCodec::fromFileW(const std::wstring& path, bool colourManagement) {
    // The bitmap variants of the loaders; asImage lets remake store the GpBitmap in image_.
    return remake(asImage([&](GpBitmap** out) {
        return colourManagement ? GdipCreateBitmapFromFileICM(path.c_str(), out)
                                : GdipCreateBitmapFromFile(path.c_str(), out);
    }));
}

bool GfxImageCodec::fromBytes(ByteView bytes, bool colourManagement) {
    return decodeBytes(bytes, colourManagement, &createBitmapFromStream);
}

// stride is the byte distance between rows; when pixels is not null the bitmap uses that memory
// directly, so it must outlive the image.
bool GfxImageCodec::createFromScan0(int width, int height, int stride, PixelFormat format, BYTE* pixels) {
    return remake(asImage(
        [&](GpBitmap** out) { return GdipCreateBitmapFromScan0(width, height, stride, format, pixels, out); }));
}

bool GfxImageCodec::create(int width, int height, PixelFormat format) {
    // A stride of 0 with null pixels makes GDI+ allocate and own the pixel memory.
    return createFromScan0(width, height, 0, format, nullptr);
}

bool GfxImageCodec::fromGraphics(int width, int height, const GfxGraphics& graphics) {
    return remake(asImage(
        [&](GpBitmap** out) { return GdipCreateBitmapFromGraphics(width, height, graphics.handle(), out); }));
}

bool GfxImageCodec::fromGdiDib(const BITMAPINFO* info, void* pixels) {
    return remake(asImage([&](GpBitmap** out) { return GdipCreateBitmapFromGdiDib(info, pixels, out); }));
}

bool GfxImageCodec::fromHBitmap(HBITMAP bitmap, HPALETTE palette) {
    return remake(asImage([&](GpBitmap** out) { return GdipCreateBitmapFromHBITMAP(bitmap, palette, out); }));
}

bool GfxImageCodec::fromHBitmapWithAlpha(HBITMAP bitmap) {
    // Releasing first means every failure below leaves the codec empty.
    releaseImage();
    BITMAP info{};
    // GetObjectW fills the BITMAP with the bitmap's width and height; a return of 0 means the
    // handle gave no bitmap, recorded as GenericError.
    if (::GetObjectW(bitmap, sizeof info, &info) == 0) {
        record(GenericError);
        return false;
    }
    const UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    DibHeaderWithColours described{};
    described.header.biSize = sizeof(BITMAPINFOHEADER);
    // With null bits and biBitCount left 0, GetDIBits only fills in the header and the table or
    // masks behind it, which gives the bitmap's real bit count without copying rows.
    if (!dc || ::GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(info.bmHeight), nullptr,
                           reinterpret_cast<BITMAPINFO*>(&described), DIB_RGB_COLORS) == 0) {
        record(InvalidParameter);
        return false;
    }
    // Bitmaps under 32 bits per pixel have no alpha channel, so the plain GDI+ conversion is used,
    // with a null palette.
    if (described.header.biBitCount < 32) return fromHBitmap(bitmap, nullptr);

    // The rows are asked for as 32-bit bottom-up BI_RGB, whatever masks the bitmap has.
    const std::optional<std::size_t> bytes = dibByteSize(info.bmWidth, info.bmHeight);
    // A size that cannot be given is reported as InvalidParameter before any row buffer is
    // allocated.
    if (!bytes) {
        record(InvalidParameter);
        return false;
    }
    Bytes rows(*bytes);
    BITMAPINFO wanted = dibHeader32(info.bmWidth, info.bmHeight);
    UniqueGpBitmap made;
    // GetDIBits returns the number of rows copied, so anything short of all bmHeight rows counts
    // as failure and no bitmap is made.
    if (::GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(info.bmHeight), rows.data(), &wanted, DIB_RGB_COLORS) ==
        static_cast<int>(info.bmHeight)) {
        made = premultipliedBitmapOfDibRows(rows.data(), info.bmWidth, info.bmHeight);
    }
    if (!made) {
        record(InvalidParameter);
        return false;
    }
    // made gives up ownership only here, once every step succeeded, so any earlier failure frees
    // the bitmap.
    image_ = made.release();
    return true;
}

bool GfxImageCodec::fromIcon(HICON icon) {
    return remake(asImage([&](GpBitmap** out) { return GdipCreateBitmapFromHICON(icon, out); }));
}

bool GfxImageCodec::fromIconWithAlpha(HICON icon) {
    releaseImage();
    UniqueGpBitmap made = premultipliedBitmapOfIcon(icon);
    if (!made) return false;
    image_ = made.release();
    return true;
}

bool GfxImageCodec::fromResource(HINSTANCE module, const wchar_t* name) {
    return remake(asImage([&](GpBitmap** out) { return GdipCreateBitmapFromResource(module, name, out); }));
}

UniqueBitmap GfxImageCodec::toHBitmap(ARGB background) {
    UniqueBitmap bitmap;
    // On failure the out handle is reset so the caller receives an empty bitmap, never a partly
    // made one.
    if (record(GdipCreateHBITMAPFromBitmap(asBitmap(), bitmap.put(), background)) != Ok) bitmap.reset();
    return bitmap;
}

UniqueIcon GfxImageCodec::toIcon() {
    UniqueIcon icon;
    if (record(GdipCreateHICONFromBitmap(asBitmap(), icon.put())) != Ok) icon.reset();
    return icon;
}

UniqueStream GfxImageCodec::streamFromBytes(ByteView bytes, bool copy) { return GfxImage::streamFromBytes(bytes, copy); }

// Memory-backed streams go through GfxImage::streamToBytes, which takes the stream's size rather
// than the block behind it; any other stream is read from its start.
Bytes GfxImageCodec::streamToBytes(IStream* stream) {
    if (stream == nullptr) return {};
    HGLOBAL memory = nullptr;
    if (SUCCEEDED(::GetHGlobalFromStream(stream, &memory))) return GfxImage::streamToBytes(stream);
    Bytes bytes;
    LARGE_INTEGER start{};
    // Reading begins at the start whatever the current position and leaves the position at the
    // end; a failed seek returns empty bytes.
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return bytes;
    std::array<std::uint8_t, kStreamPiece> piece;
    for (;;) {
        ULONG read = 0;
        // Stops at the first failed read or a read of 0 bytes; a 25000-byte stream is read as
        // 10240, 10240, 4520, then 0.
        if (FAILED(stream->Read(piece.data(), kStreamPiece, &read)) || read == 0) break;
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + read);
    }
    return bytes;
}

std::string GfxImageCodec::guidText(const GUID& guid) { return GfxImage::guidText(guid); }

// Text is widened from the ANSI code page; empty or unparsable text gives the null GUID.
GUID GfxImageCodec::clsidFromText(std::string_view text) {
    GUID guid{};
    const std::wstring wide = ansiToWide(text);
    if (wide.empty() || FAILED(::CLSIDFromString(wide.c_str(), &guid))) return GUID{};
    return guid;
}

std::size_t GfxImageCodec::listEncoders(std::vector<GfxCodecInfo>& encoders) {
    const ImageEncoderList installed;
    // With no encoders installed, encoders is left untouched and 0 is returned.
    if (installed.codecs().empty()) return 0;
    std::vector<GfxCodecInfo> listed;
    for (const ImageCodecInfo& codec : installed.codecs()) {
        GfxCodecInfo info;
        // Every text is copied out now, since the records' pointers are valid only while installed
        // lives.
        info.clsid = guidText(codec.Clsid);
        info.formatId = guidText(codec.FormatID);
        info.codecName = oemText(codec.CodecName);
        info.dllName = oemText(codec.DllName);
        info.formatDescription = oemText(codec.FormatDescription);
        info.filenameExtension = oemText(codec.FilenameExtension);
        info.mimeType = oemText(codec.MimeType);
        info.flags = codec.Flags;
        info.version = codec.Version;
        info.signatureCount = codec.SigCount;
        info.signatureSize = codec.SigSize;
        // Each of SigCount signatures is SigSize bytes, so pattern and mask each span their
        // product, e.g. 2 × 8 = 16; the cast to size_t keeps the product out of UINT arithmetic.
        const std::size_t signatureBytes = static_cast<std::size_t>(codec.SigCount) * codec.SigSize;
        info.signaturePattern = bytesAt(codec.SigPattern, signatureBytes);
        info.signatureMask = bytesAt(codec.SigMask, signatureBytes);
        listed.push_back(std::move(info));
    }
    encoders = std::move(listed);
    return encoders.size();
}

std::string GfxImageCodec::findEncoder(std::string_view format) {
    const ImageEncoderList installed;
    for (const ImageCodecInfo& codec : installed.codecs()) {
        // The comparison is exact and case-sensitive, so only a braced upper-case text as guidText
        // writes it can match; the first match wins.
        if (guidText(codec.FormatID) == format) return guidText(codec.Clsid);
    }
    return {};
}

}  // namespace zorv
