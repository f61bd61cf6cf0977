#include "uikit/graphics/gfx_icon.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "uikit/core/window_registry.h"
#include "uikit/graphics/gfx_handle.h"
#include "uikit/graphics/gfx_icon_info.h"

namespace zorv {

namespace {

// The .ico / .cur file header and directory entry, little-endian as stored.
struct IcoHeader {
    std::uint16_t reserved;
    std::uint16_t type;  // 1 icon, 2 cursor
    std::uint16_t count;
};
static_assert(sizeof(IcoHeader) == 6);
static_assert(offsetof(IcoHeader, type) == 2 && offsetof(IcoHeader, count) == 4);

struct IcoDirectoryEntry {
    std::uint8_t width;
    std::uint8_t height;
    std::uint8_t colorCount;
    std::uint8_t reserved;
    std::uint16_t planes;    // hotspot x in a cursor file
    std::uint16_t bitCount;  // hotspot y in a cursor file
    std::uint32_t imageSize;
    std::uint32_t imageOffset;
};
static_assert(sizeof(IcoDirectoryEntry) == 16);
static_assert(offsetof(IcoDirectoryEntry, imageSize) == 8 && offsetof(IcoDirectoryEntry, imageOffset) == 12);

constexpr DWORD kIconResourceVersion = 0x30000;
constexpr std::uint16_t kIconType = 1;
constexpr std::uint16_t kCursorType = 2;

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Word 1 marks a shared handle that the system owns; word 2 is the table of destroy calls.
using SharedWord = GfxWord<bool, GfxIcon::kSharedWord>;
using ReleaseCallsWord = GfxWord<const IconReleaseCalls*, GfxIcon::kReleaseCallsWord>;

struct IcoImage {
    BOOL iconFlag;  // the file's type word, 1 or 2: either builds an icon
    ByteView bytes;
    std::uint16_t hotspotX;  // of a cursor file; the planes and bit count of an icon file
    std::uint16_t hotspotY;
};

bool isPng(ByteView image) {
    return image.size() >= sizeof kPngSignature && std::memcmp(image.data(), kPngSignature, sizeof kPngSignature) == 0;
}

// The bit counts a bitmap image may have: the system has no pixels of any other size.
bool isImageBitCount(std::uint16_t bits) {
    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: return true;
    default: return false;
    }
}

// The most that a header's fields make of the count below: a picture 2^31 columns wide
// (INT_MIN's size) with 2^30 rows (half its height) of 32 bits, and a header and a
// colour table of 2^32 - 1 bytes and entries. With no more than 32 bits a pixel, the
// count cannot wrap 64 bits, so it needs no checked steps.
constexpr std::uint64_t kMostColumns = std::uint64_t{1} << 31;
constexpr std::uint64_t kMostRows = std::uint64_t{1} << 30;
constexpr std::uint64_t kMostRowBytes = (kMostColumns * 32 + 31) / 32 * 4 + (kMostColumns + 31) / 32 * 4;
constexpr std::uint64_t kMostOtherBytes = 0xFFFFFFFFull + 0xFFFFFFFFull * sizeof(RGBQUAD);
static_assert(kMostRowBytes <= (std::numeric_limits<std::uint64_t>::max() - kMostOtherBytes) / kMostRows,
              "the bytes of the largest picture a header describes fit 64 bits");

// The bytes the system reads of a bitmap image as its own header describes it: the
// header (with the three masks of BI_BITFIELDS), the colour table, then colour rows
// and mask rows for half the header's height (the other half is the mask's). Counted
// in 64 bits, which hold the count for any fields (above); none when the image is too
// short for the header, the header is not the 40-byte kind or a larger one, its bit
// count is none a bitmap has, or its picture has no column or no row.
std::optional<std::uint64_t> bitmapImageBytes(ByteView image) {
    BITMAPINFOHEADER header;
    if (image.size() < sizeof header) return std::nullopt;
    std::memcpy(&header, image.data(), sizeof header);
    if (header.biSize < sizeof header || !isImageBitCount(header.biBitCount)) return std::nullopt;
    const std::uint64_t width = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(header.biWidth)));
    const std::uint64_t rows = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(header.biHeight))) / 2;
    // The system would make an empty picture of such an image.
    if (width == 0 || rows == 0) return std::nullopt;
    const std::uint64_t masks = header.biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
    const std::uint64_t headerBytes = std::max<std::uint64_t>(header.biSize, sizeof header + masks);
    const std::uint64_t bits = header.biBitCount;
    const std::uint64_t colours = header.biClrUsed != 0 ? header.biClrUsed : (bits <= 8 ? 1ull << bits : 0);
    const auto rowBytes = [width](std::uint64_t bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; };
    return (rowBytes(bits) + rowBytes(1)) * rows + headerBytes + colours * sizeof(RGBQUAD);
}

// Whether the system can read the image within its bytes: a PNG image is decoded
// within its size; a bitmap image must hold all that its header describes.
bool imageHoldsItsHeader(ByteView image) {
    if (isPng(image)) return true;
    const std::optional<std::uint64_t> needed = bitmapImageBytes(image);
    return needed && *needed <= image.size();
}

// The image of directory entry `index`; nothing when the file is no icon or cursor
// file, the index is outside the directory, the entry or its image lies outside the
// bytes (sizes are compared, never summed, so no offset can wrap around), or the
// image is shorter than its own header says.
std::optional<IcoImage> findIcoImage(ByteView bytes, int index) {
    IcoHeader header;
    if (bytes.size() < sizeof header) return std::nullopt;
    std::memcpy(&header, bytes.data(), sizeof header);
    // Another type would make the system read the image as a cursor resource, which
    // starts with a hotspot that a file's image does not have.
    if (header.type != kIconType && header.type != kCursorType) return std::nullopt;
    if (index < 0 || index >= header.count) return std::nullopt;
    const std::size_t entryAt = sizeof header + sizeof(IcoDirectoryEntry) * static_cast<std::size_t>(index);
    if (bytes.size() < entryAt + sizeof(IcoDirectoryEntry)) return std::nullopt;
    IcoDirectoryEntry entry;
    std::memcpy(&entry, bytes.data() + entryAt, sizeof entry);
    if (entry.imageSize == 0 || entry.imageOffset > bytes.size() ||
        entry.imageSize > bytes.size() - entry.imageOffset) {
        return std::nullopt;
    }
    const ByteView image = bytes.subspan(entry.imageOffset, entry.imageSize);
    if (!imageHoldsItsHeader(image)) return std::nullopt;
    return IcoImage{static_cast<BOOL>(header.type), image, entry.planes, entry.bitCount};
}

}  // namespace

UniqueIcon iconFromIcoBytes(ByteView bytes, int index, int width, int height) {
    const std::optional<IcoImage> image = findIcoImage(bytes, index);
    if (!image) return UniqueIcon();
    // The system only reads the image; its parameter is not const.
    auto* data = const_cast<PBYTE>(image->bytes.data());
    return UniqueIcon(::CreateIconFromResourceEx(data, static_cast<DWORD>(image->bytes.size()), image->iconFlag,
                                                 kIconResourceVersion, width, height, LR_DEFAULTCOLOR));
}

GfxIcon::GfxIcon(const IconReleaseCalls* calls) {
    installFinalizer(&GfxIcon::finalize);
    ReleaseCallsWord::store(*this, calls);
}

std::intptr_t GfxIcon::finalize(void* native, const SlotValues& values) {
    return finalizeHandles<&GfxIcon::releaseHandles>(native, values);
}

void GfxIcon::releaseHandles(GfxHandleBlock& block) {
    const HICON icon = IconWord::in(block);
    if (icon != nullptr && !SharedWord::in(block)) {
        const IconReleaseCalls* calls = ReleaseCallsWord::in(block);
        const IconInfo info(icon);
        if (info.isIcon()) {
            (calls != nullptr ? calls->destroyIcon : &::DestroyIcon)(icon);
        } else {
            (calls != nullptr ? calls->destroyCursor : &::DestroyCursor)(icon);
        }
    }
    IconWord::put(block, nullptr);
    SharedWord::put(block, false);
}

void GfxIcon::dispose() {
    if (GfxHandleBlock* block = handleBlock()) releaseHandles(*block);
}

HICON GfxIcon::handle() const { return IconWord::of(*this); }

void GfxIcon::setHandle(HICON icon) { hold(icon, false); }

bool GfxIcon::hold(HICON icon, bool shared) {
    dispose();
    GfxHandleBlock* block = handleBlock();
    if (block == nullptr) {
        // No block to keep it in: an owned handle would be lost, so it goes now.
        if (icon != nullptr && !shared) ::DestroyIcon(icon);
        return false;
    }
    IconWord::put(*block, icon);
    SharedWord::put(*block, shared && icon != nullptr);
    return icon != nullptr;
}

const IconReleaseCalls* GfxIcon::releaseCalls() const { return ReleaseCallsWord::of(*this); }

bool GfxIcon::fromIcoBytes(ByteView bytes, int index, int width, int height) {
    dispose();
    return hold(iconFromIcoBytes(bytes, index, width, height).release(), false);
}

bool GfxIcon::fromCurBytes(ByteView bytes, int index) {
    dispose();
    const std::optional<IcoImage> image = findIcoImage(bytes, index);
    if (!image) return false;
    if (image->iconFlag != kCursorType) return fromIcoBytes(bytes, index);
    // A cursor resource is the image behind its hot spot (two 16-bit words).
    Bytes resource;
    resource.reserve(4 + image->bytes.size());
    for (const std::uint16_t word : {image->hotspotX, image->hotspotY}) {
        resource.push_back(static_cast<std::uint8_t>(word));
        resource.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    resource.insert(resource.end(), image->bytes.begin(), image->bytes.end());
    return hold(::CreateIconFromResourceEx(resource.data(), static_cast<DWORD>(resource.size()), FALSE,
                                           kIconResourceVersion, 0, 0, LR_DEFAULTCOLOR),
                false);
}

bool GfxIcon::loadFileW(const std::wstring& path, bool asCursor, int width, int height) {
    dispose();
    HANDLE loaded = ::LoadImageW(nullptr, path.c_str(), asCursor ? IMAGE_CURSOR : IMAGE_ICON, width, height,
                                 LR_LOADFROMFILE);
    return hold(static_cast<HICON>(loaded), false);
}

bool GfxIcon::loadFile(std::string_view path, bool asCursor, int width, int height) {
    return loadFileW(textToWide(path), asCursor, width, height);
}

bool GfxIcon::fromImage(const GfxImage& image) {
    dispose();
    return hold(image.toIcon().release(), false);
}

bool GfxIcon::loadSystemCursor(int id) {
    dispose();
    return hold(::LoadCursorW(nullptr, MAKEINTRESOURCEW(id)), true);
}

bool GfxIcon::loadSystemIcon(int id) {
    dispose();
    return hold(::LoadIconW(nullptr, MAKEINTRESOURCEW(id)), true);
}

bool GfxIcon::loadCursor(int id) {
    dispose();
    return hold(::LoadCursorW(moduleInstance(), MAKEINTRESOURCEW(id)), true);
}

bool GfxIcon::loadIcon(int id) {
    dispose();
    return hold(::LoadIconW(moduleInstance(), MAKEINTRESOURCEW(id)), true);
}

GfxIcon GfxIcon::duplicate() const {
    GfxIcon copy(releaseCalls());
    copy.setHandle(copyHandle().release());
    return copy;
}

UniqueIcon GfxIcon::copyHandle() const {
    const HICON icon = handle();
    return UniqueIcon(icon != nullptr ? ::CopyIcon(icon) : nullptr);
}

int GfxIcon::width() const { return IconInfo(handle()).maskSize().first; }

int GfxIcon::height() const { return IconInfo(handle()).maskSize().second; }

IntPair GfxIcon::hotspot() const { return IconInfo(handle()).hotspot(); }

bool GfxIcon::isIcon() const { return IconInfo(handle()).isIcon(); }

UniqueBitmap GfxIcon::toDibSection(IntPair& size, bool useGivenSize) const {
    const IconInfo info(handle());
    if (!info.valid()) return {};
    if (!useGivenSize) size = info.maskSize();
    UniqueScreenDc screen(::GetDC(nullptr));
    UniqueMemoryDc memory(::CreateCompatibleDC(screen.get()));
    if (!memory) return {};
    void* bits = nullptr;
    UniqueBitmap dib = createDibSection32(memory.get(), size.first, size.second, &bits);
    if (!dib) return {};
    const ScopedSelection selected(memory.get(), dib.get());
    ::DrawIconEx(memory.get(), 0, 0, handle(), size.first, size.second, 0, nullptr, DI_NORMAL);
    return dib;
}

GfxBitmap GfxIcon::toBitmap(IntPair& size, bool useGivenSize) const {
    GfxBitmap bitmap;
    const IconInfo info(handle());
    if (!info.valid()) return bitmap;
    if (!useGivenSize) size = info.pictureSize();
    bitmap.fromIconWithAlpha(handle(), size);
    return bitmap;
}

bool GfxIcon::draw(HDC dc, int x, int y, int size, UINT flags) const {
    return ::DrawIconEx(dc, x, y, handle(), size, size, 0, nullptr, flags) != FALSE;
}

}  // namespace zorv
