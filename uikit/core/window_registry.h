// The kit's two process-wide values: the registry that binds each kit window's handle
// to the native object of its kit object (every window procedure of the kit finds its
// object there), and the module instance that every class registration and window
// creation of the kit passes. The application object sets both up before the first
// window; until then the registry does not exist and the instance is 0.
#pragma once

#include <windows.h>

#include "uikit/core/native_object.h"
#include "uikit/core/property_map.h"

namespace zorv {

// The registry (Int32 window handles to Int32 native object addresses); null until made.
PropertyMap* windowRegistry();
// Makes the registry when it does not exist yet; false when it cannot be made.
bool createWindowRegistry();

// The module instance of the kit's windows; 0 until set.
HINSTANCE moduleInstance();
void setModuleInstance(HINSTANCE instance);

// The native object bound to the window; null when it is not bound or there is no registry.
UiNativeObject* registeredNative(HWND window);
// Binds the window to the native object (the registry holds no reference); false
// without a registry.
bool registerWindow(HWND window, UiNativeObject* native);
// Unbinds the window; false when it was not bound.
bool unregisterWindow(HWND window);

}  // namespace zorv
