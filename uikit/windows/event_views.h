// Typed views over the values that an event handler receives. The stored form stays
// what every handler is called with: the window and eight words, the event's values
// first in the order of the kit's event table. A handler makes the view of its event
// and reads the values by name:
//
//     std::intptr_t onPaint(HWND window, const EventValues& values) {
//         const PaintEvent event(values);
//         const RECT area = event.paintRect();
//         ::FillRect(event.dc(), &area, brush);
//         ...
//
// A view refers to the handler's values and lives no longer than the call.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <string_view>

#include "uikit/windows/event_dispatch.h"

namespace zorv {

// The base of every view: the words of one call.
class EventView {
public:
    explicit EventView(const EventValues& values) : values_(values) {}

protected:
    std::intptr_t word(std::size_t index) const { return values_[index]; }
    int intWord(std::size_t index) const { return static_cast<int>(values_[index]); }

private:
    const EventValues& values_;
};

// "OnPaint": the device context that BeginPaint gave, then the paint rectangle.
class PaintEvent : public EventView {
public:
    using EventView::EventView;
    HDC dc() const { return reinterpret_cast<HDC>(word(0)); }
    RECT paintRect() const { return RECT{intWord(1), intWord(2), intWord(3), intWord(4)}; }
};

// The mouse buttons, "OnMouseMove" and "OnMouseIn": the point in client coordinates
// (signed words of lParam) and the modifier keys (modifierKeys: Ctrl 1, Shift 2, Alt 4).
class MouseEvent : public EventView {
public:
    using EventView::EventView;
    int x() const { return intWord(0); }
    int y() const { return intWord(1); }
    POINT point() const { return POINT{x(), y()}; }
    int keys() const { return intWord(2); }
};

// "OnMouseWheel": the wheel delta (signed, a multiple of WHEEL_DELTA per notch) and the
// modifier keys.
class WheelEvent : public EventView {
public:
    using EventView::EventView;
    int delta() const { return intWord(0); }
    int keys() const { return intWord(1); }
};

// "OnKeyDown" and "OnKeyUp": the virtual key and the modifier keys.
class KeyEvent : public EventView {
public:
    using EventView::EventView;
    UINT virtualKey() const { return static_cast<UINT>(word(0)); }
    int keys() const { return intWord(1); }
};

// "OnSize": the new client width and height (signed words of lParam).
class SizeEvent : public EventView {
public:
    using EventView::EventView;
    int width() const { return intWord(0); }
    int height() const { return intWord(1); }
};

// "OnMenuItemClick": the command id of the menu item or accelerator (signed low word).
class CommandEvent : public EventView {
public:
    using EventView::EventView;
    int id() const { return intWord(0); }
};

// The tray codes of "OnNotifIcon".
enum class TrayCode : int {
    kLeftClick = 1,
    kRightClick = 2,
    kLeftDoubleClick = 3,
    kRightDoubleClick = 4,
    kMouseMove = 5,
    kBalloonShown = 6,
    kBalloonTimedOut = 7,
    kBalloonClicked = 8,
};

// "OnNotifIcon": what happened at the form's tray icon.
class TrayEvent : public EventView {
public:
    using EventView::EventView;
    TrayCode code() const { return static_cast<TrayCode>(intWord(0)); }
};

// "OnDropFiles": the dropped paths as one UTF-16 text, joined by CR LF.
class DropFilesEvent : public EventView {
public:
    using EventView::EventView;
    std::wstring_view paths() const {
        const auto* text = reinterpret_cast<const wchar_t*>(word(0));
        return text != nullptr ? std::wstring_view(text) : std::wstring_view();
    }
};

// "OnWndMsg": every message before the root level handles it. A handler that takes
// the message calls setHandled(); its answer is then the message's result.
class MessageEvent : public EventView {
public:
    using EventView::EventView;
    UINT message() const { return static_cast<UINT>(word(0)); }
    WPARAM wParam() const { return static_cast<WPARAM>(word(1)); }
    LPARAM lParam() const { return static_cast<LPARAM>(word(2)); }
    bool handled() const { return flag() != nullptr && *flag() != 0; }
    void setHandled() const {
        if (int* handledFlag = flag()) *handledFlag = 1;
    }

private:
    int* flag() const { return reinterpret_cast<int*>(word(3)); }
};

// A WM_NOTIFY that reaches "OnWndMsg": the notification header that lParam points to.
class NotifyEvent : public MessageEvent {
public:
    using MessageEvent::MessageEvent;
    // The header; null when the message is no WM_NOTIFY or carries none.
    const NMHDR* header() const {
        return message() == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam()) : nullptr;
    }
    // The notification code (NM_CLICK and the like, negative numbers); 0 without a header.
    int code() const { return header() != nullptr ? static_cast<int>(header()->code) : 0; }
    // The control that sent it, and its id; null and 0 without a header.
    HWND from() const { return header() != nullptr ? header()->hwndFrom : nullptr; }
    UINT_PTR controlId() const { return header() != nullptr ? header()->idFrom : 0; }
};

// The views below read a message in the "OnWndMsg" form, as a subclass procedure
// (WindowSubclass) hands it to its handler too. Each answers neutrally (null, 0,
// empty) for another message, so a handler cannot read one message as another.

// WM_COPYDATA: the window that sent it and the record that lParam points to.
class CopyDataEvent : public MessageEvent {
public:
    using MessageEvent::MessageEvent;
    // The record; null when the message is no WM_COPYDATA or carries none.
    const COPYDATASTRUCT* record() const {
        return message() == WM_COPYDATA ? reinterpret_cast<const COPYDATASTRUCT*>(lParam()) : nullptr;
    }
    HWND sender() const { return message() == WM_COPYDATA ? reinterpret_cast<HWND>(wParam()) : nullptr; }
    // The sender's number for the kind of data (dwData); 0 without a record.
    ULONG_PTR kind() const { return record() != nullptr ? record()->dwData : 0; }
    // Exactly the cbData bytes of the record; empty without a record or data.
    std::string_view bytes() const {
        const COPYDATASTRUCT* data = record();
        if (data == nullptr || data->lpData == nullptr) return {};
        return std::string_view(static_cast<const char*>(data->lpData), data->cbData);
    }
};

// WM_HOTKEY: the id the hot key was registered with (negative for the system's own
// hot keys), its modifiers (MOD_ALT and the like) and its virtual key.
class HotKeyEvent : public MessageEvent {
public:
    using MessageEvent::MessageEvent;
    int id() const { return message() == WM_HOTKEY ? static_cast<int>(wParam()) : 0; }
    UINT modifiers() const { return message() == WM_HOTKEY ? LOWORD(lParam()) : 0; }
    UINT virtualKey() const { return message() == WM_HOTKEY ? HIWORD(lParam()) : 0; }
};

// WM_DPICHANGED: the window's new DPI (horizontal and vertical) and the place the
// system suggests for it at that DPI.
class DpiChangeEvent : public MessageEvent {
public:
    using MessageEvent::MessageEvent;
    int dpiX() const { return message() == WM_DPICHANGED ? LOWORD(wParam()) : 0; }
    int dpiY() const { return message() == WM_DPICHANGED ? HIWORD(wParam()) : 0; }
    // Null when the message is no WM_DPICHANGED or carries no rectangle.
    const RECT* suggestedRect() const {
        return message() == WM_DPICHANGED ? reinterpret_cast<const RECT*>(lParam()) : nullptr;
    }
};

// A tray icon's callback message (whichever message the icon was added with, so the
// view does not check it): what happened, a mouse message such as WM_LBUTTONUP or an
// NIN_ notification, in lParam's low word, and the icon's id in wParam (the form of
// icons that keep the first notification version).
class TrayNotifyEvent : public MessageEvent {
public:
    using MessageEvent::MessageEvent;
    UINT notification() const { return LOWORD(lParam()); }
    UINT iconId() const { return static_cast<UINT>(wParam()); }
};

// WM_SIZE before the kit reads it: the new width and height of the client area (the
// unsigned words of lParam); 0 for another message.
class ClientSizeEvent : public MessageEvent {
public:
    using MessageEvent::MessageEvent;
    int width() const { return message() == WM_SIZE ? LOWORD(lParam()) : 0; }
    int height() const { return message() == WM_SIZE ? HIWORD(lParam()) : 0; }
};

// WM_DROPFILES before the kit reads it: the shell's drop handle, which the handler
// that takes the message must finish (DragFinish).
class FileDropEvent : public MessageEvent {
public:
    using MessageEvent::MessageEvent;
    // Null when the message is no WM_DROPFILES.
    HDROP drop() const { return message() == WM_DROPFILES ? reinterpret_cast<HDROP>(wParam()) : nullptr; }
};

}  // namespace zorv
