// Window styles, text and message boxes.
#include "uikit/windows/ui_control.h"

namespace zorv {

void UiControl::redrawFrame(HWND window) {
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

// SetWindowLongW answers the slot's previous value; redrawFrame follows because changed frame
// styles take effect only after a SWP_FRAMECHANGED position change.
DWORD UiControl::changeStyle(int index, DWORD style) {
    const HWND window = handle();
    const auto previous = static_cast<DWORD>(::SetWindowLongW(window, index, static_cast<LONG>(style)));
    redrawFrame(window);
    return previous;
}

DWORD UiControl::style() const { return static_cast<DWORD>(::GetWindowLongW(handle(), GWL_STYLE)); }

DWORD UiControl::setStyle(DWORD value) { return changeStyle(GWL_STYLE, value); }

// The add and remove forms read the current style first and, like setStyle, return the value
// before the change.
DWORD UiControl::addStyle(DWORD bits) { return changeStyle(GWL_STYLE, style() | bits); }

DWORD UiControl::removeStyle(DWORD bits) { return changeStyle(GWL_STYLE, style() & ~bits); }

DWORD UiControl::exStyle() const { return static_cast<DWORD>(::GetWindowLongW(handle(), GWL_EXSTYLE)); }

DWORD UiControl::setExStyle(DWORD value) { return changeStyle(GWL_EXSTYLE, value); }

DWORD UiControl::addExStyle(DWORD bits) { return changeStyle(GWL_EXSTYLE, exStyle() | bits); }

DWORD UiControl::removeExStyle(DWORD bits) { return changeStyle(GWL_EXSTYLE, exStyle() & ~bits); }

int UiControl::textLength() const { return ::GetWindowTextLengthW(handle()); }

std::wstring UiControl::text() const {
    const HWND window = handle();
    const int length = ::GetWindowTextLengthW(window);
    // The reported length can exceed what is copied, so the buffer gets one more unit for the
    // terminating zero and is cut to GetWindowTextW's count: length 5 gives a 6-unit buffer, 5
    // copied, a 5-unit string.
    if (length <= 0) return std::wstring();
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

std::string UiControl::textAnsi() const { return wideToText(text()); }

bool UiControl::setText(const std::wstring& value) { return ::SetWindowTextW(handle(), value.c_str()) != 0; }

bool UiControl::setTextAnsi(std::string_view value) { return setText(textToWide(value)); }

int UiControl::messageBox(const std::wstring& message, UINT type, const std::wstring& caption) {
    return ::MessageBoxW(handle(), message.c_str(), caption.c_str(), type);
}

int UiControl::messageBoxAnsi(std::string_view message, UINT type, std::optional<std::string_view> caption) {
    // Without a caption the kit's kMessageBoxCaption is used; a caption that is given, even an
    // empty one, is passed on as it is.
    return messageBox(textToWide(message), type, caption.has_value() ? textToWide(*caption) : kMessageBoxCaption);
}

}  // namespace zorv
