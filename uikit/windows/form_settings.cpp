// The form's flags, background image and colour, window state, dialog items and wait
// cursor.
#include "uikit/graphics/gfx_color.h"
#include "uikit/windows/ui_form.h"

namespace zorv {
namespace {

namespace prop = kit_property;

}  // namespace

// A form built without tray calls leaves the property unset; trayCallsOf then falls back to
// systemTrayCalls.
UiForm::UiForm(const TrayCalls* trayCalls) {
    installWindowProcedure<&UiForm::windowProc>();
    installOnDestroy<&UiForm::onDestroy>();
    if (trayCalls != nullptr) setProperty(prop::kTrayCalls, reinterpret_cast<std::intptr_t>(trayCalls));
}

namespace {

// A flag property: whether it was set before; stores 1 or 0 when a value is given.
bool exchangeFlag(UiObject& object, const char* name, std::optional<bool> value) {
    // Any non-zero stored value counts as set; the old state is read before the new value is
    // written, so one call both sets and reports the previous flag.
    const bool previous = object.getProperty(name) != 0;
    if (value) object.setProperty(name, *value ? 1 : 0);
    return previous;
}

}  // namespace

bool UiForm::ncEverActive(std::optional<bool> value) { return exchangeFlag(*this, prop::kNcEverActive, value); }

bool UiForm::freeMove(std::optional<bool> value) { return exchangeFlag(*this, prop::kFreeMove, value); }

bool UiForm::escClose(std::optional<bool> value) { return exchangeFlag(*this, prop::kEscClose, value); }

std::intptr_t UiForm::dialogResult(std::optional<std::intptr_t> value) {
    if (!value) return getProperty(prop::kDialogResult);
    return setProperty(prop::kDialogResult, *value);
}

int UiForm::startPosition(std::optional<int> value) {
    // Stored without repainting, unlike the image and colour setters below.
    const auto previous = static_cast<int>(getProperty(prop::kStartPosition));
    if (value) setProperty(prop::kStartPosition, *value);
    return previous;
}

namespace {

// A new image object sharing the image that the property holds; empty when none.
GfxImage sharedImage(std::intptr_t held) {
    GfxImage image;
    image.attach(reinterpret_cast<UiNativeObject*>(held));
    return image;
}

}  // namespace

GfxImage UiForm::backgroundImage(const GfxImage* image) {
    if (image != nullptr) {
        UiNativeObject* native = image->nativeObject();
        // The new image gets its reference before the old one is released, so passing the image
        // already held never drops its count to zero in between.
        addRefInterface(native);
        releaseInterface(reinterpret_cast<UiNativeObject*>(getProperty(prop::kPBackImage)));
        setProperty(prop::kPBackImage, reinterpret_cast<std::intptr_t>(native));
        invalidate(true);
    }
    // Whether or not an image was given, the result is a fresh object attached to whatever pointer
    // the property holds, empty when it is 0.
    return sharedImage(getProperty(prop::kPBackImage));
}

Bytes UiForm::backgroundImageBytes(std::optional<ByteView> bytes) {
    // Without bytes this is a getter that saves the held image; with bytes the result is always
    // empty.
    if (!bytes) return sharedImage(getProperty(prop::kPBackImage)).saveToBytes();
    GfxImage fresh;
    fresh.loadFromBytes(*bytes);  // bytes that are no image leave it empty: only the colour is painted
    backgroundImage(&fresh);
    return {};
}

int UiForm::imageDisplayMode(std::optional<int> mode) {
    const auto previous = static_cast<int>(getProperty(prop::kShowImageType));
    if (mode) {
        setProperty(prop::kShowImageType, *mode);
        invalidate(true);
    }
    return previous;
}

COLORREF UiForm::backColor(std::optional<COLORREF> colour) {
    // The colour is kept as ARGB for painting and turned back into a COLORREF for the caller; an
    // unset property reads as 0.
    const COLORREF previous = argbToColorRef(static_cast<Gdiplus::ARGB>(getProperty(prop::kBackColor)));
    if (colour) {
        setProperty(prop::kBackColor, static_cast<std::intptr_t>(colorRefToArgb(*colour)));
        invalidate(true);
    }
    return previous;
}

int UiForm::windowState(std::optional<int> state) {
    const HWND window = handle();
    if (!state) {
        // Read back as 1 for minimized, 2 for maximized and 0 otherwise.
        if (::IsIconic(window)) return 1;
        return ::IsZoomed(window) ? 2 : 0;
    }
    switch (*state) {
    // Values 0 to 2 return ShowWindow's answer, whether the window was visible before; 3 centres
    // the window; any other value hides it.
    case 0: return ::ShowWindow(window, SW_SHOWNORMAL);
    case 1: return ::ShowWindow(window, SW_MINIMIZE);
    case 2: return ::ShowWindow(window, SW_SHOWMAXIMIZED);
    case 3: break;
    default: return ::ShowWindow(window, SW_HIDE);
    }
    RECT own{};
    ::GetWindowRect(window, &own);
    const double width = own.right - own.left, height = own.bottom - own.top;
    const auto owner = reinterpret_cast<HWND>(::GetWindowLongPtrW(window, GWLP_HWNDPARENT));
    double x = 0, y = 0;
    if (::IsWindow(owner) && ::IsWindowVisible(owner)) {
        RECT area{};
        ::GetWindowRect(owner, &area);
        // Centred on the owner's window rectangle: an owner 800 wide at left 100 and a form 300
        // wide give x = 100 + (800 - 300) / 2 = 350; a form wider than its owner lands left of it.
        x = area.left + ((area.right - area.left) - width) / 2;
        y = area.top + ((area.bottom - area.top) - height) / 2;
    } else {
        // The primary screen, not its work area.
        x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    // The casts truncate toward zero, so the half pixel from an odd difference is dropped; the
    // window keeps its size.
    return ::MoveWindow(window, static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                        static_cast<int>(height), TRUE);
}

bool UiForm::attachDialogItem(int itemId, UiControl& control) {
    const HWND item = dialogItem(itemId);
    // GetDlgItem gives null when the form has no child with that id; the control is then left
    // unattached.
    if (item == nullptr) return false;
    return control.attach(item);
}

HWND UiForm::dialogItem(int itemId) const { return ::GetDlgItem(handle(), itemId); }

void UiForm::beginWaitCursor() {
    const HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    const HCURSOR replaced = ::SetCursor(wait);
    // The property tells the window procedure that the wait cursor is on, so it must
    // not be 0 when there was no cursor before.
    setProperty(prop::kWaitCursor, reinterpret_cast<std::intptr_t>(replaced != nullptr ? replaced : wait));
}

// Only the marker is cleared; the cursor saved by beginWaitCursor is not set back here, so the
// wait cursor stays until the next WM_SETCURSOR.
void UiForm::endWaitCursor() { setProperty(prop::kWaitCursor, 0); }

}  // namespace zorv
