// A picture of the whole screen as the display shows it now, saved as a PNG file with
// the system's GDI+ encoder.
#pragma once

#include <string>

namespace zorv {

// True when the file was written.
bool saveScreenPng(const std::wstring& path);

}  // namespace zorv
