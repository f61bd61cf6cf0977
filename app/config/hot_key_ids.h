// The ids of the panel's global hot keys (RegisterHotKey on the panel window): the
// panel's own hot key, and the items' hot keys, numbered upward from the first item id
// in the order they are registered. The panel's WM_HOTKEY handler tells them apart by
// these numbers.
#pragma once

namespace zorv {

inline constexpr int kPanelHotKeyId = 1;
inline constexpr int kFirstItemHotKeyId = 101;

}  // namespace zorv
