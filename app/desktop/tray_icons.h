// The three built-in tray icons, each an .ico file of one 48 x 48 image of 32 bits per
// pixel (9,662 bytes), made in memory: "NotifyIcon" 1 picks the first, 2 the second,
// anything else the third.
#pragma once

#include <cstddef>

#include "foundation/text/conversions.h"

namespace zorv {

inline constexpr std::size_t kTrayIconFileSize = 9662;

// The .ico file bytes of the icon that the "NotifyIcon" value picks.
Bytes trayIconFile(int notifyIcon);

}  // namespace zorv
