/*
 * Holds the registry map and the module instance in file-local variables. It wraps the map's calls
 * so that window handles serve directly as keys and native object addresses as values.
 */
#include "uikit/core/window_registry.h"

namespace zorv {
namespace {

// Read and written on the user-interface thread only.
PropertyMap* registry = nullptr;
HINSTANCE instance = nullptr;

PropertyItem handleItem(HWND window) { return reinterpret_cast<PropertyItem>(window); }

}  // namespace

PropertyMap* windowRegistry() { return registry; }

bool createWindowRegistry() {
    // Calling again once the map exists keeps that map, so the registry is made at most once.
    if (registry == nullptr) registry = PropertyMap::create(PropertyItemType::Int32, PropertyItemType::Int32);
    return registry != nullptr;
}

HINSTANCE moduleInstance() { return instance; }

void setModuleInstance(HINSTANCE value) { instance = value; }

UiNativeObject* registeredNative(HWND window) {
    if (registry == nullptr || window == nullptr) return nullptr;
    return reinterpret_cast<UiNativeObject*>(registry->findWord(handleItem(window)));
}

bool registerWindow(HWND window, UiNativeObject* native) {
    // The put counts as failed when it answers below 0.
    return registry != nullptr && registry->put(handleItem(window), reinterpret_cast<PropertyItem>(native)) >= 0;
}

bool unregisterWindow(HWND window) { return registry != nullptr && registry->remove(handleItem(window)); }

}  // namespace zorv
