// Dropped files, timers, the layout object, default processing, the system's window
// properties and borders.
#include "uikit/windows/ui_control.h"

#include <shellapi.h>

#include <cstring>

#include "foundation/system/c_boundary.h"

namespace zorv {
namespace {

namespace prop = kit_property;

}  // namespace

// A name at or below 0xFFFF is an atom rather than a string pointer; its text is looked up, and a
// failed lookup leaves the zeroed item, giving an empty name.
std::wstring reportedPropertyName(LPCWSTR name) {
    if (reinterpret_cast<std::uintptr_t>(name) > 0xFFFF) return name;
    // The listing keeps an atom's name in an item of ten units, the last one a NUL.
    wchar_t item[kAtomNameItemUnits] = {};
    ::GetAtomNameW(static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name)), item, kAtomNameItemUnits);
    return item;
}

void UiControl::acceptFiles(bool accept) { ::DragAcceptFiles(handle(), accept); }

// With no callback the system posts WM_TIMER to this window; reusing an id replaces that timer's
// period.
bool UiControl::setTimer(UINT period, UINT_PTR id) { return ::SetTimer(handle(), id, period, nullptr) != 0; }

bool UiControl::killTimer(UINT_PTR id) { return ::KillTimer(handle(), id) != 0; }

// The reference is added and kxLayout set before the rectangle is written, and arrange runs last
// so it lays out within the current client area.
bool UiControl::setLayout(UiLayout& layout) {
    UiNativeObject* native = layout.nativeObject();
    if (native == nullptr) return false;
    // A layout set before keeps the reference that it was given: replacing a layout
    // does not release it (only the window's end releases "kxLayout").
    addRefInterface(native);
    setProperty(prop::kKxLayout, reinterpret_cast<std::intptr_t>(native));
    const RECT rect = clientRect();
    // The layout names its rectangle; one that names none gets nothing written.
    if (void* target = reinterpret_cast<void*>(UiNativeObject::getProperty(native, prop::kPRect))) {
        // The copy writes 16 bytes to whatever address the layout's kPRect holds.
        static_assert(sizeof(RECT) == 16, "the layout's rectangle is four 32-bit edges");
        std::memcpy(target, &rect, sizeof rect);
    }
    layout.arrange();
    return true;
}

LRESULT UiControl::defaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A window whose procedure was replaced keeps the earlier one in kOldWndProp; messages go back
    // to it, or to DefWindowProcW when there is none.
    const auto previous = reinterpret_cast<WNDPROC>(getProperty(prop::kOldWndProp));
    return previous != nullptr ? ::CallWindowProcW(previous, handle(), message, wParam, lParam)
                               : ::DefWindowProcW(handle(), message, wParam, lParam);
}

bool UiControl::setWindowProp(const std::wstring& name, std::intptr_t value) {
    return ::SetPropW(handle(), name.c_str(), reinterpret_cast<HANDLE>(value)) != 0;
}

bool UiControl::setWindowPropAnsi(const std::string& name, std::intptr_t value) {
    return ::SetPropA(handle(), name.c_str(), reinterpret_cast<HANDLE>(value)) != 0;
}

std::intptr_t UiControl::windowProp(const std::wstring& name) const {
    return reinterpret_cast<std::intptr_t>(::GetPropW(handle(), name.c_str()));
}

std::intptr_t UiControl::windowPropAnsi(const std::string& name) const {
    return reinterpret_cast<std::intptr_t>(::GetPropA(handle(), name.c_str()));
}

// Gives the value that was stored under the name, or 0 when there was none.
std::intptr_t UiControl::removeWindowProp(const std::wstring& name) {
    return reinterpret_cast<std::intptr_t>(::RemovePropW(handle(), name.c_str()));
}

std::intptr_t UiControl::removeWindowPropAnsi(const std::string& name) {
    return reinterpret_cast<std::intptr_t>(::RemovePropA(handle(), name.c_str()));
}

namespace {

// EnumPropsExW's callbacks: each goes on (TRUE) after adding its item, and stops the
// listing (FALSE) when the item cannot be added.
BOOL CALLBACK collectName(HWND, LPWSTR name, HANDLE, ULONG_PTR list) noexcept {
    // `list` is the vector address listProperties passes through EnumPropsExW; the fallback's
    // FALSE ends the listing.
    return guardedCall(
        [&] {
            reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(reportedPropertyName(name));
            return TRUE;
        },
        [] { return FALSE; });
}

BOOL CALLBACK collectValue(HWND, LPWSTR, HANDLE value, ULONG_PTR list) noexcept {
    return guardedCall(
        [&] {
            reinterpret_cast<std::vector<std::intptr_t>*>(list)->push_back(reinterpret_cast<std::intptr_t>(value));
            return TRUE;
        },
        [] { return FALSE; });
}

// Collects into a local vector and moves it out only on success, so `out` keeps its old contents
// when EnumPropsExW gives -1 or the window has no properties, and 0 is returned.
template <typename Item>
int listProperties(HWND window, PROPENUMPROCEXW collect, std::vector<Item>& out) {
    std::vector<Item> list;
    if (::EnumPropsExW(window, collect, reinterpret_cast<LPARAM>(&list)) == -1 || list.empty()) return 0;
    out = std::move(list);
    return static_cast<int>(out.size());
}

}  // namespace

int UiControl::propNames(std::vector<std::wstring>& names) const { return listProperties(handle(), &collectName, names); }

int UiControl::propValues(std::vector<std::intptr_t>& values) const {
    return listProperties(handle(), &collectValue, values);
}

int UiControl::border() const { return static_cast<int>(getProperty(prop::kBorder)); }

// Stores the new value, then rebuilds the live window's styles from it and redraws the frame; the
// previous value is returned.
int UiControl::border(int value) {
    const int previous = border();
    setProperty(prop::kBorder, value);
    if (isWindow()) {
        const HWND window = handle();
        auto style = static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE));
        auto extended = static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE));
        // setProperty above has just set kBorder, so the early return in applyWindowBorder is not
        // taken here.
        applyWindowBorder(value, style, extended);
        ::SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style));
        ::SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(extended));
        redrawFrame(window);
    }
    return previous;
}

// Does nothing unless kBorder has been set. Otherwise it clears every border bit and then sets one
// style, so values 1 to 5 pick a single edge and any other value leaves no border.
void UiControl::applyChildBorder(int value, DWORD& style, DWORD& exStyle) const {
    if (!hasProperty(prop::kBorder)) return;
    style &= ~static_cast<DWORD>(WS_BORDER);
    exStyle &= ~static_cast<DWORD>(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    switch (value) {
    case 1: exStyle |= WS_EX_CLIENTEDGE; break;
    case 2: exStyle |= WS_EX_WINDOWEDGE; break;
    case 3: exStyle |= WS_EX_STATICEDGE; break;
    case 4: exStyle |= WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE; break;
    case 5: style |= WS_BORDER; break;
    default: break;  // no border
    }
}

// Value 0 gives a borderless popup, and any other value gives a captioned window. Values 1, 3 and
// 5 are sizable, 3 and 4 are tool windows, and 5 and 6 add a client edge. For example, 4 is a
// fixed tool window, while 7 or more is a fixed plain one.
void UiControl::applyWindowBorder(int value, DWORD& style, DWORD& exStyle) const {
    if (!hasProperty(prop::kBorder)) return;
    style &= ~static_cast<DWORD>(WS_POPUP | WS_SYSMENU | WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME);
    exStyle &= ~static_cast<DWORD>(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW);
    if (value == 0) {
        style |= WS_POPUP;
        return;
    }
    const bool sizable = value == 1 || value == 3 || value == 5;
    style |= WS_SYSMENU | WS_CAPTION | WS_BORDER | WS_DLGFRAME | (sizable ? WS_THICKFRAME : 0);
    exStyle |= WS_EX_WINDOWEDGE;
    if (value == 3 || value == 4) exStyle |= WS_EX_TOOLWINDOW;
    if (value == 5 || value == 6) exStyle |= WS_EX_CLIENTEDGE;
}

}  // namespace zorv
