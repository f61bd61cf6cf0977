// The form level's window procedure: the form events, the OK and cancel commands, the
// tray icon's callback and its return after a taskbar restart, the layout's minimum
// size, drag to move, the caption's active look, the wait cursor, and the clean-up of
// what a form owns.
#include <vector>

#include "uikit/core/typed_linked_list.h"
#include "uikit/core/window_registry.h"
#include "uikit/windows/event_views.h"
#include "uikit/windows/owned_property.h"
#include "uikit/windows/ui_form.h"

namespace zorv {
namespace {

namespace prop = kit_property;
namespace event = kit_event;

std::intptr_t property(const UiNativeObject* native, const char* name) {
    return UiNativeObject::getProperty(native, name);
}

// Set on an owner that its modal windows disabled: they enable it again, and nobody else
// while one of them is up.
constexpr wchar_t kDisabledByModalWindows[] = L"kxModalDisabled";

// Whether a kit window other than `except`, owned by the owner, runs modally on it.
bool otherModalWindowUp(HWND owner, HWND except) {
    const PropertyMap* registry = windowRegistry();
    if (registry == nullptr) return false;
    std::vector<OwnedItem> windows;
    registry->keys(windows);
    for (const OwnedItem& key : windows) {
        const auto window = reinterpret_cast<HWND>(key.get());
        if (window == except || ::GetWindow(window, GW_OWNER) != owner) continue;
        if (property(registeredNative(window), prop::kModal) != 0) return true;
    }
    return false;
}

void giveModalOwnerBack(HWND owner) {
    if (::RemovePropW(owner, kDisabledByModalWindows) != nullptr) ::EnableWindow(owner, TRUE);
}

// Runs the handler of an event whose answer is ignored, when one is stored.
template <typename... Values>
void notify(const UiNativeObject* native, HWND window, const char* name, Values... values) {
    invokeHandler(property(native, name), window, values...);
}

// The handler's code for a tray callback's mouse or balloon notification; none for
// the others.
std::optional<TrayCode> trayCode(LPARAM notification) {
    switch (static_cast<UINT>(notification)) {
    case WM_LBUTTONUP: return TrayCode::kLeftClick;
    case WM_RBUTTONUP: return TrayCode::kRightClick;
    case WM_LBUTTONDBLCLK: return TrayCode::kLeftDoubleClick;
    case WM_RBUTTONDBLCLK: return TrayCode::kRightDoubleClick;
    case WM_MOUSEMOVE: return TrayCode::kMouseMove;
    case NIN_BALLOONSHOW: return TrayCode::kBalloonShown;
    case NIN_BALLOONTIMEOUT: return TrayCode::kBalloonTimedOut;
    case NIN_BALLOONUSERCLICK: return TrayCode::kBalloonClicked;
    default: return std::nullopt;
    }
}

void trayCallback(const UiNativeObject* native, HWND window, LPARAM notification) {
    const std::intptr_t handler = property(native, event::kOnNotifyIcon);
    if (handler == 0) return;
    if (notification == WM_LBUTTONDOWN || notification == WM_RBUTTONDOWN) {
        ::SetCapture(window);
        return;
    }
    if (const std::optional<TrayCode> code = trayCode(notification)) {
        invokeHandler(handler, window, static_cast<int>(*code));
        if (notification == WM_LBUTTONUP || notification == WM_RBUTTONUP) ::ReleaseCapture();
    }
}

// The shell lost every icon when its taskbar went: the form's icon, when it is shown,
// goes back in from the record it keeps (a record stays after removeTrayIcon).
void restoreTrayIcon(const UiNativeObject* native) {
    auto* record = reinterpret_cast<NOTIFYICONDATAW*>(property(native, prop::kNotifyIconData));
    if (record == nullptr || property(native, prop::kTrayShown) == 0) return;
    const TrayCalls& calls = UiForm::trayCallsOf(native);
    calls.notifyIcon(NIM_DELETE, record);
    fillNotifyIconData(record, {.flags = NIF_MESSAGE | NIF_ICON | NIF_TIP});
    calls.notifyIcon(NIM_ADD, record);
}

bool isTaskbarCreated(const UiNativeObject* native, UINT message) {
    // Without the registered number (registration failed, or no tray icon yet) no
    // message is the restart, least of all WM_NULL.
    const std::intptr_t taskbarCreated = property(native, prop::kTaskbarCreatedMsg);
    return taskbarCreated != 0 && message == static_cast<UINT>(taskbarCreated);
}

void formCreated(UiNativeObject* native, HWND window) {
    if (const std::intptr_t creator = property(native, prop::kXmlresOnCreate)) {
        reinterpret_cast<DescribedFormCreator>(creator)(native, window, property(native, prop::kXmlNode));
    }
    notify(native, window, event::kOnCreate);
    RECT client{};
    ::GetClientRect(window, &client);
    ::SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

// A menu or accelerator command: OK and cancel are the form's own, every other goes to
// "OnMenuItemClick". True when the command was the form's.
bool menuCommand(UiNativeObject* native, HWND window, WPARAM wParam, LPARAM lParam) {
    const int id = loWordSigned(static_cast<std::intptr_t>(wParam));
    const int code = hiWordSigned(static_cast<std::intptr_t>(wParam));
    if (lParam != 0 || (code != 0 && code != 1)) return false;
    if (code == 0 && UiForm::handleDialogCommand(native, id)) return true;
    notify(native, window, event::kOnMenuItemClick, id);
    return false;
}

// The first activation of the application while the form exists.
void applicationActivated(UiNativeObject* native, HWND window, WPARAM active) {
    if (property(native, prop::kFirstActivate) != 0 || active == 0) return;
    UiNativeObject::setProperty(native, prop::kFirstActivate, 1);
    if (const std::intptr_t handler = property(native, event::kOnFirstActivate)) {
        ::SendMessageW(window, WM_NCACTIVATE, TRUE, 0);
        invokeHandler(handler, window);
    }
}

// A handler whose call handles the message with result 0.
bool handledByHandler(const UiNativeObject* native, HWND window, const char* name, std::intptr_t a, std::intptr_t b,
                      std::intptr_t c) {
    const std::intptr_t handler = property(native, name);
    if (handler == 0) return false;
    invokeHandler(handler, window, a, b, c);
    return true;
}

// Sets the property that holds a counted reference or a record to 0 and gives what it held.
std::intptr_t takeProperty(UiNativeObject* native, const char* name) {
    const std::intptr_t held = property(native, name);
    if (held != 0) UiNativeObject::setProperty(native, name, 0);
    return held;
}

// What the form level answers itself; nullopt sends the message on to the control level.
std::optional<LRESULT> formMessage(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCDESTROY: UiForm::freeResources(native); return std::nullopt;
    case WM_ERASEBKGND:
        if (UiForm::eraseBackground(native, window, reinterpret_cast<HDC>(wParam))) return 1;
        return std::nullopt;
    case WM_CREATE:
    case WM_INITDIALOG: formCreated(native, window); return std::nullopt;
    case WM_CLOSE:
        if (invokeHandler(property(native, event::kOnClose), window) != 0) return 1;
        activateOwner(native, window);
        return std::nullopt;
    case WM_DESTROY:
        if (const std::intptr_t handler = property(native, event::kOnDestroy)) {
            invokeHandler(handler, window);
            return 0;
        }
        return std::nullopt;
    case WM_MOVE:
        notify(native, window, event::kOnMove, loWordSigned(lParam), hiWordSigned(lParam));
        return std::nullopt;
    case WM_SIZE:
        notify(native, window, event::kOnSize, loWordSigned(lParam), hiWordSigned(lParam));
        return std::nullopt;
    case WM_ACTIVATE:
        notify(native, window,
               loWordSigned(static_cast<std::intptr_t>(wParam)) != 0 ? event::kOnActivate : event::kOnUnActivate);
        return std::nullopt;
    case WM_SHOWWINDOW: notify(native, window, wParam != 0 ? event::kOnShow : event::kOnHide); return std::nullopt;
    case WM_COMMAND:
        if (menuCommand(native, window, wParam, lParam)) return 1;
        return std::nullopt;
    case kTrayCallbackMessage: trayCallback(native, window, lParam); return std::nullopt;
    case WM_ACTIVATEAPP: applicationActivated(native, window, wParam); return std::nullopt;
    case WM_SETCURSOR:
        if (property(native, prop::kWaitCursor) != 0) {
            return reinterpret_cast<LRESULT>(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT)));
        }
        return std::nullopt;
    case WM_GETMINMAXINFO:
        if (const int result = UiForm::applyMinMaxInfo(native, window, reinterpret_cast<MINMAXINFO*>(lParam))) {
            return result;
        }
        return std::nullopt;
    case WM_NCACTIVATE:
        if (wParam == 0 && property(native, prop::kNcEverActive) != 0) return 1;
        return std::nullopt;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE && invokeHandler(property(native, event::kOnUserClose), window) != 0) {
            return 0;
        }
        return std::nullopt;
    case WM_INITMENUPOPUP:
        if (handledByHandler(native, window, event::kOnInitMenuPopup, static_cast<std::intptr_t>(wParam),
                             loWordSigned(lParam), hiWordSigned(lParam))) {
            return 0;
        }
        return std::nullopt;
    case WM_MENUSELECT:
        if (handledByHandler(native, window, event::kOnMenuSelect, lParam,
                             loWordSigned(static_cast<std::intptr_t>(wParam)), HIWORD(wParam))) {
            return 0;
        }
        return std::nullopt;
    case WM_LBUTTONDOWN:
        // The system drags the window until the button is released; the press then
        // goes on to "OnLButtonDown".
        if (property(native, prop::kFreeMove) != 0) ::SendMessageW(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        return std::nullopt;
    default:
        if (isTaskbarCreated(native, message)) restoreTrayIcon(native);
        return std::nullopt;
    }
}

}  // namespace

LRESULT UiForm::windowProc(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                           int* handled) {
    if (const std::optional<LRESULT> answer = formMessage(native, window, message, wParam, lParam)) {
        *handled = 1;
        return *answer;
    }
    return UiControl::windowProc(native, window, message, wParam, lParam, handled);
}

void UiForm::freeResources(UiNativeObject* native) {
    releaseInterface(reinterpret_cast<UiNativeObject*>(takeProperty(native, prop::kPBackImage)));
    if (auto* record = reinterpret_cast<NOTIFYICONDATAW*>(takeProperty(native, prop::kNotifyIconData))) {
        takeOwnedProperty<UniqueIcon>(native, prop::kNotifyIcon);
        trayCallsOf(native).notifyIcon(NIM_DELETE, record);
        heapFree(record);
    }
    UiNativeObject::removeProperty(native, prop::kTrayShown);
    takeOwnedProperty<UniqueAcceleratorTable>(native, prop::kHAccelTable);
    releaseInterface(reinterpret_cast<UiNativeObject*>(takeProperty(native, prop::kPAccelTable)));
    TypedLinkedList::destroy(reinterpret_cast<TypedLinkedList*>(takeProperty(native, prop::kAtlWindows)));
    releaseInterface(reinterpret_cast<UiNativeObject*>(takeProperty(native, prop::kDefaultButton)));
    takeOwnedProperty<UniqueIcon>(native, prop::kBigIcon);
    takeOwnedProperty<UniqueIcon>(native, prop::kSmallIcon);
    // A form that gets a new window announces its first activation again.
    UiNativeObject::setProperty(native, prop::kFirstActivate, 0);
}

void UiForm::onDestroy(UiNativeObject* native) {
    freeResources(native);
    UiControl::onDestroy(native);
}

bool UiForm::handleDialogCommand(UiNativeObject* native, int commandId) {
    const auto clickButton = [native](const char* name) {
        auto* button = reinterpret_cast<UiNativeObject*>(property(native, name));
        if (button == nullptr) return;
        ::SendMessageW(reinterpret_cast<HWND>(property(button, prop::kHWnd)), BM_CLICK, 0, 0);
    };
    switch (commandId) {
    case IDOK: clickButton(prop::kDefaultButton); return true;
    case IDCANCEL:
        clickButton(prop::kCancelButton);
        if (property(native, prop::kEscClose) != 0) {
            ::SendMessageW(reinterpret_cast<HWND>(property(native, prop::kHWnd)), WM_CLOSE, 0, 0);
        }
        return true;
    default: return false;
    }
}

int UiForm::applyMinMaxInfo(UiNativeObject* native, HWND window, MINMAXINFO* info) {
    auto* layout = reinterpret_cast<UiNativeObject*>(property(native, prop::kKxLayout));
    if (layout == nullptr || info == nullptr) return 0;
    int layoutHandled = 0;
    const auto minimum = static_cast<std::intptr_t>(
        callWindowSlot(layout, kWindowProcedureSlot, window, kLayoutMinimumSize, 0, 0, &layoutHandled));
    RECT outer{}, client{};
    ::GetWindowRect(window, &outer);
    ::GetClientRect(window, &client);
    const int frameWidth = (outer.right - outer.left) - (client.right - client.left);
    const int frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
    info->ptMinTrackSize = POINT{loWordSigned(minimum) + frameWidth, hiWordSigned(minimum) + frameHeight};
    return 1;
}

const TrayCalls& UiForm::trayCallsOf(const UiNativeObject* native) {
    const auto* calls = reinterpret_cast<const TrayCalls*>(property(native, prop::kTrayCalls));
    return calls != nullptr ? *calls : systemTrayCalls();
}

void activateOwner(UiNativeObject* native, HWND window) {
    const auto owner = reinterpret_cast<HWND>(::GetWindowLongPtrW(window, GWLP_HWNDPARENT));
    if (!::IsWindow(owner) || !::IsWindowVisible(owner)) return;
    if (!otherModalWindowUp(owner, window)) {
        // The last modal window gives the owner back before it goes, so that the
        // system can activate the owner then.
        if (property(native, prop::kModal) != 0) {
            giveModalOwnerBack(owner);
        } else if (!::IsWindowEnabled(owner)) {
            ::EnableWindow(owner, TRUE);
        }
    }
    ::SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
}

void holdModalOwner(UiNativeObject* native, HWND owner) {
    UiNativeObject::setProperty(native, prop::kModal, 1);
    if (!::IsWindow(owner) || !::IsWindowVisible(owner) || !::IsWindowEnabled(owner)) return;
    ::EnableWindow(owner, FALSE);
    ::SetPropW(owner, kDisabledByModalWindows, reinterpret_cast<HANDLE>(1));
}

void releaseModalOwner(UiNativeObject* native, HWND owner, HWND window) {
    UiNativeObject::removeProperty(native, prop::kModal);
    if (::IsWindow(owner) && !otherModalWindowUp(owner, window)) giveModalOwnerBack(owner);
}

}  // namespace zorv
