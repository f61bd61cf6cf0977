/*
 * Starts the kit for a process and runs its message loops. init creates the window registry,
 * records the module instance, starts GDI+ once and, when asked, ActiveX hosting and common
 * controls; the path helpers split the program's own path. run and runDialogLoop show the main
 * form and fetch messages until WM_QUIT or until the form's window is gone. run hands each message
 * to dispatchKitMessage (accelerators, the OCX offer, the kit's dialog keys), runDialogLoop to
 * accelerators, ActiveX hosts and IsDialogMessageW. runNestedLoop waits on a handle with
 * dispatchKitMessage pumping messages meanwhile.
 */
#include "uikit/windows/ui_application.h"

#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>

#include <optional>

#include "foundation/system/command_line.h"
#include "foundation/system/unique_handle.h"
#include "uikit/core/typed_linked_list.h"
#include "uikit/core/window_registry.h"
#include "uikit/windows/dialog_keys.h"

namespace zorv {
namespace {

namespace prop = kit_property;

// ActiveX hosting comes from the system's atl.dll, looked up when first asked for and
// kept for the process.
void startActiveXHosting() {
    using AtlAxWinInitRoutine = BOOL(WINAPI*)();
    // The static is initialized once even with concurrent callers, so atl.dll is looked up a
    // single time; AtlAxWinInit runs on every init that asks for hosting.
    static const AtlAxWinInitRoutine start = [] {
        const HMODULE atl = loadSystemLibrary(L"atl.dll");
        return atl != nullptr ? reinterpret_cast<AtlAxWinInitRoutine>(
                                    reinterpret_cast<void*>(::GetProcAddress(atl, "AtlAxWinInit")))
                              : nullptr;
    }();
    if (start != nullptr) start();
}

// What the loops read of the top-level window of a message.
struct TopWindow {
    HWND window;
    HWND mdiClient;
    UiNativeObject* accelerators;
    TypedLinkedList* activeXHosts;
};

TopWindow topWindowOf(const MSG& message) {
    const HWND top = ::GetAncestor(message.hwnd, GA_ROOT);
    const UiNativeObject* native = registeredNative(top);
    return {top, reinterpret_cast<HWND>(UiNativeObject::getProperty(native, prop::kHWndMdiClient)),
            reinterpret_cast<UiNativeObject*>(UiNativeObject::getProperty(native, prop::kPAccelTable)),
            reinterpret_cast<TypedLinkedList*>(UiNativeObject::getProperty(native, prop::kAtlWindows))};
}

// The MDI client's and the accelerator table's translation; true when one took the message.
bool translateAccelerators(const TopWindow& top, MSG& message) {
    // The MDI client's system accelerators come first; a message they take never reaches the
    // form's table.
    if (top.mdiClient != nullptr && ::TranslateMDISysAccel(top.mdiClient, &message)) return true;
    return top.accelerators != nullptr &&
           ::TranslateAcceleratorW(top.window, AcceleratorTable::tableOf(top.accelerators),
                                   &message) != 0;
}

// Offers input to the first hosted ActiveX window that holds the message's window.
std::optional<LRESULT> offerToActiveXHost(TypedLinkedList* hosts, MSG& message) {
    if (hosts == nullptr || (!isKeyboardMessage(message.message) && !isMouseMessage(message.message))) {
        return std::nullopt;
    }
    hosts->rewind();
    while (hosts->next() != nullptr) {
        const auto host = reinterpret_cast<HWND>(hosts->current().get());
        if (::IsChild(host, message.hwnd)) {
            // The host gets the message by a synchronous send with a pointer to it; IsChild is
            // true for any descendant, not only direct children.
            return ::SendMessageW(host, kForwardedInputMessage, 0, reinterpret_cast<LPARAM>(&message));
        }
    }
    return std::nullopt;
}

}  // namespace

// "C:\a\b.exe" gives "C:\a"; "C:\b.exe" gives "C:\", keeping the root's backslash; "\b" gives "\";
// a path without a backslash gives empty text.
std::wstring folderOfPath(const std::wstring& path) {
    const std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos) return {};
    const bool driveRoot = slash == 2 && path[1] == L':';
    return path.substr(0, driveRoot || slash == 0 ? slash + 1 : slash);
}

std::wstring fileNameOfPath(const std::wstring& path) {
    const std::size_t slash = path.rfind(L'\\');
    // Without a backslash the whole path is the name.
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void UiApplication::init(HINSTANCE instance, bool activeXHosting, DWORD commonControlClasses) {
    createWindowRegistry();
    // A null instance means the executable's own module.
    setModuleInstance(instance != nullptr ? instance : ::GetModuleHandleW(nullptr));
    // A non-zero token marks GDI+ as started, so a second init does not start it again.
    if (gdiplusToken_ == 0) {
        const Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr);
    }
    if (activeXHosting) startActiveXHosting();
    // No classes asked for is no call: comctl32 stays unloaded for a program that makes
    // no common control.
    if (commonControlClasses == kNoCommonControls) return;
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), commonControlClasses};
    startCommonControls_(&controls);
}

HINSTANCE UiApplication::instanceHandle() const { return moduleInstance(); }

int UiApplication::commandLine(std::vector<std::wstring>& arguments) const {
    arguments = processArguments();
    return static_cast<int>(arguments.size());
}

int UiApplication::commandLineAnsi(std::vector<std::string>& arguments) const {
    std::vector<std::wstring> wide;
    const int count = commandLine(wide);
    // With no arguments the output vector is left as it was, not cleared.
    if (count == 0) return 0;
    arguments.clear();
    for (const std::wstring& argument : wide) arguments.push_back(wideToText(argument));
    return count;
}

std::wstring UiApplication::programPath() const { return moduleFilePath(moduleInstance(), readModuleFileName_); }

std::wstring UiApplication::programFolder() const { return folderOfPath(programPath()); }

std::string UiApplication::programFolderAnsi() const { return wideToText(programFolder()); }

std::wstring UiApplication::programFileName() const { return fileNameOfPath(programPath()); }

std::string UiApplication::programFileNameAnsi() const { return wideToText(programFileName()); }

HWND UiApplication::topLevelAncestor(HWND window) {
    if (window == nullptr) return nullptr;
    // GetParent gives the owner of an owned top-level window, so the climb can pass through owners
    // as well as parents.
    for (HWND parent = ::GetParent(window); parent != nullptr; parent = ::GetParent(window)) window = parent;
    return window;
}

// Walks the parent's direct children in Z order, counting only visible, enabled tab stops, and
// focuses the first one after the focused child.
void UiApplication::focusNextTabStop(HWND window) {
    const HWND parent = ::GetParent(window);
    if (parent == nullptr) return;
    const HWND focus = ::GetFocus();
    HWND first = nullptr;
    bool afterFocus = false;
    for (HWND child = ::FindWindowExW(parent, nullptr, nullptr, nullptr); child != nullptr;
         child = ::FindWindowExW(parent, child, nullptr, nullptr)) {
        const auto style = static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE));
        if ((style & (WS_TABSTOP | WS_VISIBLE)) != (WS_TABSTOP | WS_VISIBLE) || (style & WS_DISABLED) != 0) continue;
        if (afterFocus) {
            ::SetFocus(child);
            return;
        }
        if (first == nullptr) first = child;
        if (child == focus) afterFocus = true;
    }
    // When the focus was on the last tab stop it wraps to the first; when it is on no eligible
    // sibling, nothing changes.
    if (afterFocus && first != nullptr) ::SetFocus(first);  // the focus was on the last one
}

bool UiApplication::startLoop(const UiForm& window, bool show) {
    // The form is kept so both loops can check after each dispatch whether its window still
    // exists.
    form_ = window;
    if (!form_.isWindow()) return false;
    if (show) {
        form_.update();
        form_.show(SW_SHOW);
    }
    return true;
}

// True only when the message was translated and dispatched; false when an accelerator, an OCX
// window or the kit's dialog keys took it.
bool dispatchKitMessage(MSG& message) {
    const TopWindow top = topWindowOf(message);
    if (translateAccelerators(top, message)) return false;
    UiNativeObject* target = registeredNative(message.hwnd);
    const std::optional<LRESULT> offered = offerToOcxWindow(message);
    // Keyboard input that no OCX window took goes through the dialog keys, and their false answer
    // drops it.
    if ((!offered || *offered == 0) && isKeyboardMessage(message.message) &&
        !handleDialogKeys(top.window, target, message)) {
        return false;
    }
    if (offered && *offered != 0) return false;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    return true;
}

int UiApplication::run(const UiForm& window, bool show) {
    if (!startLoop(window, show)) return 1;
    MSG message{};
    // A retrieval error (-1) goes through the loop like a message.
    while (getKitLoopMessage(message) != 0) {
        // The loop also ends on WM_QUIT, whose wParam becomes the exit code.
        if (dispatchKitMessage(message) && !form_.isWindow()) break;
    }
    return static_cast<int>(message.wParam);
}

WaitEnd UiApplication::runNestedLoop(HANDLE handle, DWORD timeoutMs) {
    return waitDispatchingWith(&dispatchKitMessage, &kitLoopDispatchesTab, handle, timeoutMs);
}

int UiApplication::runDialogLoop(const UiForm& window, bool show) {
    if (!startLoop(window, show)) return 1;
    MSG message{};
    // IsDialogMessageW moves the focus on Tab for a window whose style does not keep it,
    // as the program's loop does, so the kit's Tab rule is this loop's too (where there
    // is no tab stop to move to, the window has had its key-down once either way).
    while (getKitLoopMessage(message) != 0) {
        const TopWindow top = topWindowOf(message);
        UiNativeObject* target = registeredNative(message.hwnd);
        // Hosts are offered input before accelerator translation.
        const std::optional<LRESULT> offered = offerToActiveXHost(top.activeXHosts, message);
        if (translateAccelerators(top, message)) continue;
        const bool input = isKeyboardMessage(message.message) || isMouseMessage(message.message);
        // IsDialogMessageW is asked only for input no host took and that isDialogNavigationMessage
        // accepts for the target.
        if ((!offered || *offered == 0) && input && isDialogNavigationMessage(target, message) &&
            ::IsDialogMessageW(top.window, &message)) {
            continue;
        }
        if (offered && *offered != 0) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
        if (!form_.isWindow()) break;
    }
    return static_cast<int>(message.wParam);
}

// Posts WM_QUIT with exit code 0 to the calling thread's queue.
void UiApplication::quit() { ::PostQuitMessage(0); }

}  // namespace zorv
