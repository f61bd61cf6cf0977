// The page rendered whole into a BMP file in memory: the view is sized to its content,
// painted, and sized back.
#include <cstring>
#include <limits>

#include "webview/host/web_view_host.h"

namespace zorv {
namespace {

constexpr std::size_t kBitmapHeaderSize = 54;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 DPI
constexpr char kHideOverflow[] = "document.body.style.overflow='hidden'";
constexpr char kShowOverflow[] = "document.body.style.overflow='visible'";

void put16(Bytes& file, std::size_t offset, std::uint16_t value) {
    file[offset] = static_cast<std::uint8_t>(value);
    file[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& file, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::size_t pageBitmapFileSize(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4u;
    const std::uint64_t total = pixels + kBitmapHeaderSize;
    // The file and image sizes are 32-bit fields; the buffer is one block of this process.
    if (total > std::numeric_limits<std::uint32_t>::max() || total > std::numeric_limits<std::size_t>::max() / 2) {
        return 0;
    }
    return static_cast<std::size_t>(total);
}

void writePageBitmapHeader(Bytes& file, int width, int height) {
    const auto size = static_cast<std::uint32_t>(file.size());
    put16(file, 0, 0x4D42);  // "BM"
    put32(file, 2, size);
    put16(file, 6, 0);
    put16(file, 8, 0);
    put32(file, 10, kBitmapHeaderSize);
    put32(file, 14, 40);
    put32(file, 18, static_cast<std::uint32_t>(width));
    put32(file, 22, static_cast<std::uint32_t>(-height));  // negative: rows top to bottom
    put16(file, 26, 1);
    put16(file, 28, 32);
    put32(file, 30, BI_RGB);
    put32(file, 34, size - kBitmapHeaderSize);
    put32(file, 38, kPixelsPerMetre);
    put32(file, 42, kPixelsPerMetre);
    put32(file, 46, 0);
    put32(file, 50, 0);
}

Bytes WebViewHost::capturePageBitmap() {
    return onViewThread([this] { return captureOnViewThread(); });
}

Bytes WebViewHost::captureOnViewThread() {
    if (view_ == nullptr) return {};
    const engine::EngineApi& engine = api();
    callEngine(engine.wkeRunJS, view_, kHideOverflow);
    const int contentWidth = callEngine(engine.wkeGetContentWidth, view_);
    const int contentHeight = callEngine(engine.wkeGetContentHeight, view_);
    const int oldWidth = callEngine(engine.wkeGetWidth, view_);
    const int oldHeight = callEngine(engine.wkeGetHeight, view_);
    // An empty or oversized page, or no memory for it: no image, and the view as it was.
    // The engine paints into a buffer of its own, 4-byte aligned; the file follows.
    Bytes pixels;
    Bytes file;
    const std::size_t fileSize = pageBitmapFileSize(contentWidth, contentHeight);
    if (fileSize == 0 || !allocateCapture_(pixels, fileSize - kBitmapHeaderSize) ||
        !allocateCapture_(file, fileSize) || file.size() != fileSize || pixels.size() != fileSize - kBitmapHeaderSize) {
        callEngine(engine.wkeRunJS, view_, kShowOverflow);
        return {};
    }
    callEngine(engine.wkeResize, view_, contentWidth, contentHeight);
    callEngine(engine.wkePaint, view_, static_cast<void*>(pixels.data()), 0);
    writePageBitmapHeader(file, contentWidth, contentHeight);
    std::memcpy(file.data() + kBitmapHeaderSize, pixels.data(), pixels.size());
    callEngine(engine.wkeResize, view_, oldWidth, oldHeight);
    callEngine(engine.wkeRunJS, view_, kShowOverflow);
    return file;
}

}  // namespace zorv
