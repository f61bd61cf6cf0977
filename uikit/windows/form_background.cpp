// The background painting of forms: the hook of the form level's WM_ERASEBKGND.
#include "uikit/windows/ui_form.h"

namespace zorv {

// Nothing is painted here yet: the painter of background images and colours (shared
// with the picture box) takes this place, and until then the window's class brush
// erases the background.
bool UiForm::eraseBackground(UiNativeObject*, HWND, HDC) { return false; }

}  // namespace zorv
