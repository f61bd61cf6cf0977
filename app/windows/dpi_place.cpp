/*
 * Integer arithmetic for sizing and centring windows that are designed at 96 DPI.
 */
#include "app/windows/dpi_place.h"

#include <windows.h>

#include <cmath>

namespace zorv {

int zoomPercentOfDpi(int dpi) { return static_cast<int>(std::lround(dpi / 96.0 * 100.0)); }

int scaledToDpi(int extent, int dpi) { return ::MulDiv(extent, dpi, 96); }

// For example, centredIn(1920, 801) gives 960 - 400.5 = 559.5, which the cast truncates to 559.
int centredAt(double middle, int extent) { return static_cast<int>(middle - extent / 2.0); }

int centredIn(int whole, int extent) { return centredAt(whole / 2.0, extent); }

}  // namespace zorv
