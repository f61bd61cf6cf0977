// The control level's routines, and how a control gets its window and lets it go.
#include "uikit/windows/ui_control.h"

#include <cstring>

#include "uikit/core/property_map.h"
#include "uikit/core/window_registry.h"
#include "uikit/windows/owned_property.h"
#include "uikit/windows/window_procedures.h"

namespace zorv {
namespace {

namespace prop = kit_property;

// The predefined dialog class's registered name; systemDialogClass reads that class's record under
// it.
constexpr wchar_t kSystemDialogClass[] = L"#32770";

// The system's dialog class under another name (a second registration of the name
// fails and changes nothing); the dialog class's record.
WNDCLASSEXW systemDialogClass() {
    // The record is zeroed and cbSize set before GetClassInfoExW fills it, so the class's
    // procedure and extra bytes arrive in a known layout.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    ::GetClassInfoExW(moduleInstance(), kSystemDialogClass, &wc);
    return wc;
}

// The record comes by value, so only this copy gets the new name and the kit's module instance,
// while it keeps the dialog class's procedure and window extra bytes.
void registerDialogClassCopy(WNDCLASSEXW wc, const std::wstring& className) {
    wc.lpszClassName = className.c_str();
    wc.hInstance = moduleInstance();
    ::RegisterClassExW(&wc);
}

}  // namespace

UiControl::UiControl() {
    installWindowProcedure<&UiControl::windowProc>();
    installOnDestroy<&UiControl::onDestroy>();
}

// ---- the level's routines ----

LRESULT UiControl::windowProc(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              int* handled) {
    // Both WM_NCDESTROY and onDestroy run freeResources, so each of its steps must tolerate a
    // second run; the root level still gets the message afterwards.
    if (message == WM_NCDESTROY) {
        freeResources(native);
    } else if (message == WM_SETCURSOR) {
        // A nonzero answer means the object's cursor was set: the message counts as handled and
        // the root level does not see it.
        if (const LRESULT previous = applyCursor(native, window, wParam, lParam)) {
            *handled = 1;
            return previous;
        }
    }
    return UiObject::windowProc(native, window, message, wParam, lParam, handled);
}

void UiControl::freeResources(UiNativeObject* native) {
    takeOwnedProperty<UniqueCursor>(native, prop::kHCursor);
    takeOwnedProperty<UniqueFont>(native, prop::kHFont);
    if (const std::intptr_t controls = UiNativeObject::getProperty(native, prop::kControls)) {
        auto* map = reinterpret_cast<PropertyMap*>(controls);
        // The property is zeroed before the map is destroyed, so a later freeResources call finds
        // 0 and never touches the freed map.
        UiNativeObject::setProperty(native, prop::kControls, 0);
        std::vector<OwnedItem> natives;
        map->values(natives);
        // Each native object stored in the controls map gets one releaseInterface, and the map
        // itself is destroyed only after all of them.
        for (const OwnedItem& control : natives) releaseInterface(reinterpret_cast<UiNativeObject*>(control.get()));
        PropertyMap::destroy(map);
    }
    UiNativeObject::removeProperty(native, prop::kBorder);
}

LRESULT UiControl::applyCursor(UiNativeObject* native, HWND, WPARAM wParam, LPARAM lParam) {
    const std::intptr_t cursor = UiNativeObject::getProperty(native, prop::kHCursor);
    // The cursor applies only when one is set, the hit test is the client area, and wParam (the
    // window under the cursor) is this window itself; a child reporting through its parent gets 0,
    // so its own cursor is used.
    if (cursor == 0 || LOWORD(lParam) != HTCLIENT ||
        static_cast<std::intptr_t>(wParam) != UiNativeObject::getProperty(native, prop::kHWnd)) {
        return 0;
    }
    // SetCursor gives back the previous cursor; when there was none this is 0, and windowProc
    // treats it as not applied.
    return reinterpret_cast<LRESULT>(::SetCursor(reinterpret_cast<HCURSOR>(cursor)));
}

void UiControl::onDestroy(UiNativeObject* native) {
    // The control level's resources go first, then the root level's destruction.
    freeResources(native);
    UiObject::onDestroy(native);
}

// ---- creation ----

bool UiControl::mayCreate() const { return nativeObject() != nullptr && getProperty(prop::kHWnd) == 0; }

bool UiControl::create(HWND parent, const std::wstring& caption, IntPair position, IntPair size,
                       std::intptr_t menuOrId, DWORD style, DWORD exStyle, const std::wstring& className) {
    // The kit's MDI clients would read the native object as their creation record.
    if (!mayCreate() || isKitMdiClientClass(className)) return false;
    // Border rewrites style and exStyle before the window exists; the native object passed last
    // reaches WM_NCCREATE and WM_CREATE as the creation parameter.
    applyWindowBorder(static_cast<int>(getProperty(prop::kBorder)), style, exStyle);
    return ::CreateWindowExW(exStyle, className.c_str(), caption.c_str(), style, position.first, position.second,
                             size.first, size.second, parent, reinterpret_cast<HMENU>(menuOrId), moduleInstance(),
                             nativeObject()) != nullptr;
}

Bytes buildDialogTemplate(DWORD style, DWORD exStyle, IntPair position, IntPair size, const std::wstring& className,
                          const std::wstring& title) {
    // The block is the 18-byte header, the menu word at 18, the class array at 20, the title
    // array, then two zero bytes, hence 22 plus both arrays.
    static_assert(sizeof(DLGTEMPLATE) == 18, "the system's dialog template header");
    // An empty text takes one zero word; otherwise its units plus the terminator, two bytes each.
    // Example: class "Abc" and title "" give 8 and 2 bytes, a block of 22 + 8 + 2 = 32, with the
    // class at 20, the title word at 28, zeros at 30.
    const auto arrayBytes = [](const std::wstring& text) { return text.empty() ? 2 : (text.size() + 1) * 2; };
    const std::size_t classBytes = arrayBytes(className), titleBytes = arrayBytes(title);
    Bytes block(22 + classBytes + titleBytes, 0);
    DLGTEMPLATE header{};
    header.style = style;
    header.dwExtendedStyle = exStyle;
    header.cdit = 0;
    // The template holds 16-bit values, so each coordinate is truncated to short.
    header.x = static_cast<short>(position.first);
    header.y = static_cast<short>(position.second);
    header.cx = static_cast<short>(size.first);
    header.cy = static_cast<short>(size.second);
    std::memcpy(block.data(), &header, sizeof header);  // the menu word at 18 stays 0
    // Empty texts need no copy: the block starts zero-filled, and that zero word is their array.
    if (!className.empty()) std::memcpy(block.data() + 20, className.c_str(), classBytes);
    if (!title.empty()) std::memcpy(block.data() + 20 + classBytes, title.c_str(), titleBytes);
    return block;
}

INT_PTR UiControl::dialogFromTemplate(bool modal, HWND parent, const std::wstring& title, IntPair position,
                                      IntPair size, DWORD style, DWORD exStyle, const std::wstring& className) {
    applyWindowBorder(static_cast<int>(getProperty(prop::kBorder)), style, exStyle);
    // The system dialog class is read only when needed: a modeless dialog keeps its procedure in
    // kOldWndProp, and a named class is registered as a copy of it.
    if (!modal || !className.empty()) {
        const WNDCLASSEXW dialogClass = systemDialogClass();
        if (!modal) setProperty(prop::kOldWndProp, reinterpret_cast<std::intptr_t>(dialogClass.lpfnWndProc));
        if (!className.empty()) registerDialogClassCopy(dialogClass, className);
    }
    const Bytes block = buildDialogTemplate(style, exStyle, position, size, className, title);
    const auto* dialog = reinterpret_cast<const DLGTEMPLATE*>(block.data());
    const auto native = reinterpret_cast<LPARAM>(nativeObject());
    // A modal call returns the dialog's result; a modeless one turns whether a window was made
    // into 1 or 0.
    if (modal) return ::DialogBoxIndirectParamW(moduleInstance(), dialog, parent, &modalDialogProc, native);
    return ::CreateDialogIndirectParamW(moduleInstance(), dialog, parent, &dialogProc, native) != nullptr;
}

bool UiControl::createDialogFromTemplate(HWND parent, const std::wstring& title, IntPair position, IntPair size,
                                         DWORD style, DWORD exStyle, const std::wstring& className) {
    if (!mayCreate()) return false;
    return dialogFromTemplate(false, parent, title, position, size, style, exStyle, className) != 0;
}

INT_PTR UiControl::showDialogFromTemplate(HWND parent, const std::wstring& title, IntPair position, IntPair size,
                                          DWORD style, DWORD exStyle, const std::wstring& className) {
    if (!mayCreate()) return 0;
    return dialogFromTemplate(true, parent, title, position, size, style, exStyle, className);
}

bool UiControl::createDialogFromResource(HWND parent, LPCWSTR templateName, const std::wstring& className) {
    if (!mayCreate()) return false;
    if (!className.empty()) registerDialogClassCopy(systemDialogClass(), className);
    return ::CreateDialogParamW(moduleInstance(), templateName, parent, &dialogProc,
                                reinterpret_cast<LPARAM>(nativeObject())) != nullptr;
}

INT_PTR UiControl::showDialogFromResource(HWND parent, LPCWSTR templateName, const std::wstring& className) {
    if (!mayCreate()) return 0;
    if (!className.empty()) registerDialogClassCopy(systemDialogClass(), className);
    return ::DialogBoxParamW(moduleInstance(), templateName, parent, &modalDialogProc,
                             reinterpret_cast<LPARAM>(nativeObject()));
}

bool UiControl::createMdiChild(HWND mdiClient, const std::wstring& title, IntPair position, IntPair size, DWORD style,
                               const std::wstring& className) {
    if (!mayCreate() || isKitMdiClientClass(className)) return false;
    // CreateMDIWindowW takes no extended style, so the extended bits applyWindowBorder would set
    // go into a scratch word and are dropped.
    DWORD dropped = 0;
    applyWindowBorder(static_cast<int>(getProperty(prop::kBorder)), style, dropped);
    return ::CreateMDIWindowW(className.c_str(), title.c_str(), style, position.first, position.second, size.first,
                              size.second, mdiClient, moduleInstance(), reinterpret_cast<LPARAM>(nativeObject())) !=
           nullptr;
}

// ---- taking windows over ----

bool UiControl::attachHandle(HWND window) {
    if (!::IsWindow(window)) return false;
    // A registered window already has a native object: the holder switches to share it, and
    // nothing is subclassed.
    if (UiNativeObject* registered = registeredNative(window)) {
        holderAddress()->share(registered);
        return true;
    }
    UiNativeObject* native = nativeObject();
    if (native == nullptr) return false;
    if (getProperty(prop::kHWnd) != 0) {
        // Only an object that is the native object's one handle may move it to another
        // window; the other handles still use it for the window it has.
        if (native->referenceCount != 1) return false;
        // The native object's on-destroy slot runs for the window it had before being bound to the
        // new one.
        callSlot(native, kOnDestroySlot);
    }
    // Subclassing a second time would store subclassProc as its own previous procedure, so a
    // window carrying it without a registry entry is refused.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) == &subclassProc) return false;
    const LONG_PTR previous = ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassProc));
    // The replaced procedure is kept in kOldWndProp, the one that detaching gives back.
    setProperty(prop::kOldWndProp, previous);
    bindWindow(window, native);
    return true;
}

void UiControl::detachHandle() { unbindWindow(nativeObject()); }

HWND UiControl::handle() const { return reinterpret_cast<HWND>(getProperty(prop::kHWnd)); }

bool UiControl::bindHandle(HWND window) {
    UiNativeObject* registered = registeredNative(window);
    // Unlike attachHandle, an unregistered window is never subclassed here; only sharing is
    // possible.
    if (!::IsWindow(window) || registered == nullptr) return false;
    holderAddress()->share(registered);
    return true;
}

}  // namespace zorv
