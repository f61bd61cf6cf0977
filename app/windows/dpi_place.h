// Where the launcher's windows go and how large they are at the screen's DPI: both
// windows are designed at 96 DPI, scaled by the DPI, and their pages zoomed by as much.
// Positions are centred as the launcher has always placed its windows: halves taken with
// fractions, the result truncated toward zero.
#pragma once

namespace zorv {

// The zoom percent of a DPI, to the nearest integer (96 is 100, 120 is 125, 144 is 150).
int zoomPercentOfDpi(int dpi);
// An extent of the 96 DPI design at the DPI (MulDiv: rounded to the nearest pixel).
int scaledToDpi(int extent, int dpi);
// The start of a part of the given extent whose middle is at `middle`.
int centredAt(double middle, int extent);
// The start of a part of the given extent centred in a whole that starts at 0.
int centredIn(int whole, int extent);

}  // namespace zorv
