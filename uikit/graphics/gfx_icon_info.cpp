/*
 * Reads an icon handle once through GetIconInfo and derives its hotspot and sizes from the result;
 * each accessor gives 0,0 when that read failed.
 */
#include "uikit/graphics/gfx_icon_info.h"

namespace zorv {

IconInfo::IconInfo(HICON icon) : valid_(icon != nullptr && ::GetIconInfo(icon, &info_) != FALSE) {
    if (!valid_) return;
    color_.reset(info_.hbmColor);
    mask_.reset(info_.hbmMask);
}

IntPair IconInfo::hotspot() const {
    if (!valid_) return {};
    return makeIntPair(static_cast<std::int32_t>(info_.xHotspot), static_cast<std::int32_t>(info_.yHotspot));
}

IntPair IconInfo::maskSize() const {
    BITMAP mask{};
    if (!valid_ || ::GetObjectW(mask_.get(), sizeof mask, &mask) == 0) return {};
    return makeIntPair(mask.bmWidth, mask.bmHeight);
}

// A monochrome icon has no colour bitmap, so a 32x64 mask gives a 32x32 picture.
IntPair IconInfo::pictureSize() const {
    const IntPair mask = maskSize();
    return color_ ? mask : makeIntPair(mask.first, mask.second / 2);
}

}  // namespace zorv
