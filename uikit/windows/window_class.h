// The kit's own window class and its procedure, which binds each new window to the
// native object given as its creation parameter and hands it every message.
#pragma once

#include <windows.h>

#include <string>

namespace zorv {

inline constexpr wchar_t kKitWindowClass[] = L"kxWindow";
inline constexpr UINT kKitClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;

// Registers the class (the module instance, classWindowProc and the application icon
// for what is null); 0 when it exists already or registration fails.
ATOM registerWindowClass(HINSTANCE instance, const std::wstring& className, WNDPROC procedure = nullptr,
                         HICON icon = nullptr, UINT classStyle = kKitClassStyle);
// The system's window procedure of the kit's classes; what the chain throws ends here,
// and the message is then answered by the default procedure.
LRESULT CALLBACK classWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Makes `procedure` the window's procedure; false when it is already.
bool setWindowProc(HWND window, WNDPROC procedure);

}  // namespace zorv
