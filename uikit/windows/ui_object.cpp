/*
 * Builds the root level of kit window objects. Each object owns one property map, stored as the
 * data word of a shared native object. Window routines reach that map only through the native
 * object. The custom Release entry makes the last release run the on-destroy chain before the map
 * is freed, so destroy routines can still read properties such as "Name" and "hWnd".
 */
#include "uikit/windows/ui_object.h"

#include <cstring>

#include "uikit/core/property_map.h"
#include "uikit/core/window_registry.h"
#include "uikit/windows/kit_names.h"

namespace zorv {

namespace prop = kit_property;

UiObject::UiObject() {
    // Keys are texts and values 32-bit integers; a failed map leaves holder_ empty, so every query
    // answers neutrally.
    PropertyMap* map = PropertyMap::create(PropertyItemType::Text, PropertyItemType::Int32);
    if (map == nullptr) return;
    const SlotRoutine routines[] = {&windowProcedureSlot<&UiObject::windowProc>,
                                    &windowProcedureSlot<&UiObject::onReflectedMessage>,
                                    &onDestroySlot<&UiObject::onDestroy>};
    // The map's address becomes the native object's data word; if creation fails, the map is
    // destroyed here because no native object owns it.
    UiNativeObject* native =
        UiNativeObject::create(routines, reinterpret_cast<std::uintptr_t>(map), holder_.put(), true);
    if (native == nullptr) {
        PropertyMap::destroy(map);
        return;
    }
    // Replacing Release means the last reference goes through releaseNative instead of the default
    // release.
    UiNativeObject::replaceSlot(native, UiNativeObject::kRelease, &UiObject::releaseNative);
}

bool UiObject::shareNativeObject(UiNativeObject* native) {
    if (!holder_ || native == nullptr) return false;
    holder_.share(native);
    return true;
}

LONG UiObject::referenceCount() const { return holder_ ? holder_.get()->referenceCount : 0; }

std::intptr_t UiObject::getProperty(const char* name) const { return UiNativeObject::getProperty(holder_.get(), name); }

int UiObject::setProperty(const char* name, std::intptr_t value) {
    return holder_ ? UiNativeObject::setProperty(holder_.get(), name, value) : 0;
}

int UiObject::removeProperty(const char* name) {
    // The bool is mapped to the documented 1 or 0.
    return UiNativeObject::removeProperty(holder_.get(), name) ? 1 : 0;
}

bool UiObject::hasProperty(const char* name) const { return UiNativeObject::hasProperty(holder_.get(), name); }

int UiObject::propertyNames(std::vector<std::string>& names) const {
    const PropertyMap* map = UiNativeObject::propertyMap(holder_.get());
    if (map == nullptr) return 0;
    std::vector<OwnedItem> keys;
    map->keys(keys);
    // Cleared only after a map is found, so without one the caller's vector stays untouched.
    names.clear();
    for (const OwnedItem& key : keys) names.emplace_back(key.asText());
    return static_cast<int>(names.size());
}

void UiObject::setType(const char* type) { setProperty(prop::kType, reinterpret_cast<std::intptr_t>(type)); }

namespace {
std::string textAt(std::intptr_t address) {
    return address != 0 ? std::string(reinterpret_cast<const char*>(address)) : std::string();
}
}  // namespace

std::string UiObject::type() const { return textAt(getProperty(prop::kType)); }

void UiObject::setName(std::string_view name) {
    // The old copy is freed first; if heapCopyText fails, the stored address is null and name()
    // gives "".
    heapFree(reinterpret_cast<void*>(getProperty(prop::kName)));
    setProperty(prop::kName, reinterpret_cast<std::intptr_t>(heapCopyText(name)));
}

std::string UiObject::name() const { return textAt(getProperty(prop::kName)); }

LRESULT UiObject::onReflectedMessage(UiNativeObject*, HWND, UINT, WPARAM, LPARAM, int*) { return 0; }

void UiObject::onDestroy(UiNativeObject* native) {
    detachWindow(native);
    // The property is zeroed before freeing, so no later reader finds a freed address.
    if (const std::intptr_t name = UiNativeObject::getProperty(native, prop::kName)) {
        UiNativeObject::setProperty(native, prop::kName, 0);
        heapFree(reinterpret_cast<void*>(name));
    }
}

std::intptr_t UiObject::releaseNative(void* record, const SlotValues&) {
    UiNativeObject* native = UiNativeObject::fromRecord(record);
    // The on-destroy chain runs before the map is destroyed because destroy routines still read
    // properties; data is then zeroed so nothing reaches the freed map.
    return UiNativeObject::releaseWith(native, [native] {
        callSlot(native, kOnDestroySlot);
        PropertyMap::destroy(UiNativeObject::propertyMap(native));
        native->data = 0;
    });
}

void unbindWindow(UiNativeObject* native) {
    const auto window = reinterpret_cast<HWND>(UiNativeObject::getProperty(native, prop::kHWnd));
    if (window == nullptr) return;
    // The replaced procedure is restored before the window leaves the registry, so later messages
    // no longer enter the kit's procedure.
    if (const std::intptr_t previous = UiNativeObject::getProperty(native, prop::kOldWndProp)) {
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, previous);
        UiNativeObject::setProperty(native, prop::kOldWndProp, 0);
    }
    unregisterWindow(window);
    UiNativeObject::setProperty(native, prop::kHWnd, 0);
}

void UiObject::detachWindow(UiNativeObject* native) {
    unbindWindow(native);
    if (const std::intptr_t layout = UiNativeObject::getProperty(native, prop::kKxLayout)) {
        // Cleared before release, so code reached during the release does not see the old layout.
        UiNativeObject::setProperty(native, prop::kKxLayout, 0);
        releaseInterface(reinterpret_cast<UiNativeObject*>(layout));
    }
}

void UiObject::forwardSizeToLayout(UiNativeObject* native, HWND window, int width, int height) {
    auto* layout = reinterpret_cast<UiNativeObject*>(UiNativeObject::getProperty(native, prop::kKxLayout));
    if (layout == nullptr) return;
    int handled = 0;
    // Width travels as wParam and height as lParam; for 800 by 600, the layout gets new size 800,
    // 600 and then an arrange call, with handled reset before each.
    callWindowSlot(layout, kWindowProcedureSlot, window, kLayoutNewSize, static_cast<WPARAM>(width), height, &handled);
    handled = 0;
    callWindowSlot(layout, kWindowProcedureSlot, window, kLayoutArrange, 0, 0, &handled);
}

char* heapCopyText(std::string_view text, HANDLE heap) {
    // Zero-filled with one extra byte, the NUL needs no write; for "", memcpy is skipped and one
    // zero byte is returned.
    auto* copy = static_cast<char*>(heapAllocZeroed(text.size() + 1, heap));
    if (copy != nullptr && !text.empty()) std::memcpy(copy, text.data(), text.size());
    return copy;
}

}  // namespace zorv
