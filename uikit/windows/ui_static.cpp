/*
 * Implements the static level: it creates child windows that carry the kit's native object as
 * their creation parameter, with the child border styles and the stock GUI font, takes over
 * existing windows by making them owner-drawn, and builds MDI clients from the system's MDI client
 * class. Every creation path first asks mayCreate. The ParentWindow overload goes through
 * createAttached, and both createChild and createAttached go through createChildWindow. The window
 * region is an owned property, freed at WM_NCDESTROY and again in onDestroy.
 */
#include "uikit/windows/ui_static.h"

#include "uikit/core/window_registry.h"
#include "uikit/graphics/gfx_graphics.h"
#include "uikit/windows/owned_property.h"
#include "uikit/windows/window_procedures.h"

namespace zorv {
namespace {

namespace prop = kit_property;

// SetWindowPos flags that leave position, size, Z order and activation alone and only make the
// system recompute and redraw the frame after a style change.
constexpr UINT kFrameRefresh = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
// ORed into every style that createChildWindow is given, so those children are always visible and
// clip their siblings.
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

// Read and changed on the user-interface thread only.
int autoControlId = 0;

// Whether the system's module has a class of the name.
bool isSystemClass(const std::wstring& className) {
    // A null instance asks about the system's classes; cbSize must be set before the call.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    return ::GetClassInfoExW(nullptr, className.c_str(), &wc) != 0;
}

// The FALSE lParam sets the font without redrawing the window at once.
void setDefaultFont(HWND window) {
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

// ORs SS_OWNERDRAW into the window's style and has the frame drawn again.
void makeOwnerDrawn(HWND window) {
    ::SetWindowLongW(window, GWL_STYLE, ::GetWindowLongW(window, GWL_STYLE) | SS_OWNERDRAW);
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameRefresh);
}

}  // namespace

// Pre-decrement: the first call gives -1, the next -2, so automatic ids are always below zero.
int nextAutoControlId() { return --autoControlId; }

// Each level installs its own window procedure, reflected-message handler and destroy routine on
// top of the control level's.
UiStatic::UiStatic() {
    installWindowProcedure<&UiStatic::windowProc>();
    installReflectedHandler<&UiStatic::onReflectedMessage>();
    installOnDestroy<&UiStatic::onDestroy>();
}

// ---- the level's routines ----

LRESULT UiStatic::windowProc(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                             int* handled) {
    // WM_NCDESTROY is the window's last message, so the region is dropped there; every message,
    // this one included, still goes on to the control level.
    if (message == WM_NCDESTROY) freeRegion(native);
    return UiControl::windowProc(native, window, message, wParam, lParam, handled);
}

LRESULT UiStatic::onReflectedMessage(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     int* handled) {
    // Reflected messages go unchanged to UiObject's handler.
    return UiObject::onReflectedMessage(native, window, message, wParam, lParam, handled);
}

// Region first, then the control level's own destroy work.
void UiStatic::onDestroy(UiNativeObject* native) {
    freeRegion(native);
    UiControl::onDestroy(native);
}

void UiStatic::freeRegion(UiNativeObject* native) { takeOwnedProperty<UniqueRegion>(native, prop::kWindowHRgn); }

// ---- creation ----

HWND UiStatic::createChildWindow(HWND parent, const std::wstring& title, IntPair position, IntPair size,
                                 std::intptr_t childId, DWORD style, DWORD exStyle, const std::wstring& className) {
    // The kit's MDI clients would read the native object as their creation record.
    if (isKitMdiClientClass(className)) return nullptr;
    // applyChildBorder rewrites style and exStyle in place from "Border" before kChildStyle is
    // ORed in.
    applyChildBorder(UiControl::border(), style, exStyle);
    // For a child window the HMENU argument is its control id; the native object as lpParam is
    // what the class's procedure binds from.
    return ::CreateWindowExW(exStyle, className.c_str(), title.c_str(), style | kChildStyle, position.first,
                             position.second, size.first, size.second, parent, reinterpret_cast<HMENU>(childId),
                             moduleInstance(), nativeObject());
}

bool UiStatic::create(HWND parent, const std::wstring& title, IntPair position, IntPair size, std::intptr_t childId,
                      DWORD style, DWORD exStyle, const std::wstring& className) {
    return createChild(parent, title, position, size, childId, style, exStyle, className);
}

bool UiStatic::createChild(HWND parent, const std::wstring& title, IntPair position, IntPair size,
                           std::intptr_t childId, DWORD style, DWORD exStyle, const std::wstring& className) {
    // A refused creation makes no window.
    if (!mayCreate()) return false;
    // The class's own procedure binds the object from the creation parameter.
    const HWND window = createChildWindow(parent, title, position, size, childId, style, exStyle, className);
    // No attachHandle here: the object is bound only by the class's own procedure.
    if (window == nullptr) return false;
    setDefaultFont(window);
    return true;
}

bool UiStatic::createAttached(HWND parent, const std::wstring& title, IntPair position, IntPair size,
                              std::intptr_t childId, DWORD style, DWORD exStyle, const std::wstring& className) {
    if (!mayCreate()) return false;
    const HWND window = createChildWindow(parent, title, position, size, childId, style, exStyle, className);
    // The font is set only after the window is both made and taken over; either failure answers
    // false.
    if (window == nullptr || !attachHandle(window)) return false;
    setDefaultFont(window);
    return true;
}

bool UiStatic::create(const ParentWindow& parent, const std::wstring& title, IntPair position, IntPair size,
                      std::optional<int> childId, DWORD style, DWORD exStyle) {
    // Without an id the first call takes -1, the second -2, and so on.
    const int id = childId ? *childId : nextAutoControlId();
    // SS_NOTIFY makes the static report clicks to its parent; SS_OWNERDRAW hands its drawing to
    // the owner.
    return createAttached(windowHandleOf(parent), title, position, size, id, style | SS_NOTIFY | SS_OWNERDRAW, exStyle,
                          L"Static");
}

bool UiStatic::createAnsi(const ParentWindow& parent, std::string_view title, IntPair position, IntPair size,
                          std::optional<int> childId, DWORD style, DWORD exStyle) {
    // The 8-bit title is widened and then takes the same path.
    return create(parent, textToWide(title), position, size, childId, style, exStyle);
}

bool UiStatic::createMdiClient(HWND parent, const std::wstring& title, IntPair position, IntPair size,
                               std::intptr_t childId, DWORD style, DWORD exStyle, const std::wstring& className) {
    if (!mayCreate()) return false;
    // An empty name falls back to "kxMDIClient".
    const std::wstring name = className.empty() ? std::wstring(kKitMdiClientClass) : className;
    // A class of the module under a system class's name would hide the system's class
    // from the whole module.
    if (isSystemClass(name)) return false;
    WNDCLASSEXW mdiClass{};
    mdiClass.cbSize = sizeof mdiClass;
    // The system's own class, not one of the module that may stand under its name (the
    // kit's procedure taken for the system's would call itself).
    if (!::GetClassInfoExW(nullptr, L"MDIClient", &mdiClass)) return false;
    // The system procedure is saved before lpfnWndProc is replaced, so it can be stored on the
    // object later.
    const WNDPROC systemProcedure = mdiClass.lpfnWndProc;
    mdiClass.lpszClassName = name.c_str();
    mdiClass.lpfnWndProc = &mdiClientWindowProc;
    mdiClass.hInstance = moduleInstance();
    // A name registered before serves again only when it is a kit MDI client's: any
    // other procedure would take the creation record for a native object.
    if (::RegisterClassExW(&mdiClass) == 0 && !isKitMdiClientClass(name)) return false;
    // Stored before creation, since the kit's procedure runs during CreateWindowExW.
    setProperty(prop::kOldWndProp, reinterpret_cast<std::intptr_t>(systemProcedure));
    // A CLIENTCREATESTRUCT-like part (window menu and first child id from the object's properties)
    // followed by the native object.
    MdiCreationRecord record{{reinterpret_cast<HANDLE>(getProperty(prop::kMdiClientMenu)),
                              static_cast<UINT>(getProperty(prop::kMdiClientFirstMenuId))},
                             nativeObject()};
    applyChildBorder(UiControl::border(), style, exStyle);
    // Without WS_VISIBLE, unlike kChildStyle, the client starts hidden, and no font is set.
    if (::CreateWindowExW(exStyle, name.c_str(), title.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS, position.first,
                          position.second, size.first, size.second, parent, reinterpret_cast<HMENU>(childId),
                          moduleInstance(), &record) != nullptr) {
        return true;
    }
    removeProperty(prop::kOldWndProp);  // an object without a window keeps no procedure of one
    return false;
}

// ---- taking windows over ----

bool UiStatic::attach(HWND window) {
    if (!::IsWindow(window)) return false;
    // SS_OWNERDRAW is added before the takeover and stays even when attachHandle fails.
    makeOwnerDrawn(window);
    return attachHandle(window);
}

bool UiStatic::attachDialogItem(const ParentWindow& parent, int itemId, bool setFont) {
    const HWND item = ::GetDlgItem(windowHandleOf(parent), itemId);
    if (item == nullptr) return false;
    makeOwnerDrawn(item);
    if (setFont) setDefaultFont(item);
    return attachHandle(item);
}

// For a child, GWL_ID is its control id, e.g. -1 for the first automatic one.
int UiStatic::controlId() const { return ::GetWindowLongW(handle(), GWL_ID); }

int UiStatic::border(int value) {
    // The previous value is read before the new one is stored.
    const int previous = UiControl::border();
    setProperty(prop::kBorder, value);
    // Without a window only the property changes; createChildWindow applies it at creation.
    if (isWindow()) {
        const HWND window = handle();
        auto style = static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE));
        auto extended = static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE));
        // The styles are read, rewritten by applyChildBorder, written back, then the frame is
        // refreshed.
        applyChildBorder(value, style, extended);
        ::SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style));
        ::SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(extended));
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameRefresh);
    }
    return previous;
}

void UiStatic::setWindowRegion(const GfxRegion* region) {
    // The old region is freed even when none is given, so a null argument clears it.
    freeRegion(nativeObject());
    if (region == nullptr) return;
    // A default-constructed graphics object makes toHrgn work in world coordinates.
    const GfxGraphics noGraphics;  // world coordinates
    storeOwnedProperty(nativeObject(), prop::kWindowHRgn, region->toHrgn(&noGraphics));
}

}  // namespace zorv
