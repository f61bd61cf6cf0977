// What the system tells of an icon or cursor handle (GetIconInfo), read by the icon
// wrapper and by the bitmap's icon conversion alike.
#pragma once

#include <windows.h>

#include "foundation/system/unique_handle.h"
#include "foundation/text/memory.h"

namespace zorv {

// GetIconInfo of a handle; the two bitmaps the system makes for it go with the object.
class IconInfo {
public:
    // Reads the handle's information; not valid for null or a handle the system refuses.
    explicit IconInfo(HICON icon);
    IconInfo(const IconInfo&) = delete;
    IconInfo& operator=(const IconInfo&) = delete;

    bool valid() const { return valid_; }
    // True for an icon; false for a cursor or when not valid.
    bool isIcon() const { return valid_ && info_.fIcon != FALSE; }
    // The hotspot; 0,0 when not valid.
    IntPair hotspot() const;
    // The mask bitmap's size: for a monochrome icon twice the picture's height; 0,0 when not valid.
    IntPair maskSize() const;
    // The size of the picture: the mask's, with half its height for a monochrome icon,
    // whose mask holds the AND and the XOR halves one above the other; 0,0 when not valid.
    IntPair pictureSize() const;
    // The mask bitmap (the AND mask in the upper half for a monochrome icon); null when not valid.
    HBITMAP mask() const { return mask_.get(); }

private:
    ICONINFO info_{};
    bool valid_;
    UniqueBitmap color_;
    UniqueBitmap mask_;
};

}  // namespace zorv
