// The names the system takes for devices in every folder ("CON", "NUL", "COM1", "LPT1",
// "AUX", "PRN", ..., also with an extension: "con.less" is the console too). A text from
// a page or a setting that becomes a file name is refused when it names one: the file
// read or written would be the device.
#pragma once

#include <string_view>

namespace zorv {

// True when the file name (no folder) names a device: its part before the first dot,
// without the blanks that end it, is a device name in any letter case.
bool isDeviceName(std::string_view name);
// True when the path's last part (after the last "\", "/" or ":") names a device.
bool pathNamesDevice(std::string_view path);

}  // namespace zorv
