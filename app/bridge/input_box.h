// A small modal box that asks the user for one line of text.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace zorv {

// The control id of the box's edit field (tests fill it).
inline constexpr int kInputBoxEditId = 100;

// The entered text when the user pressed OK; none for cancel or when no box could be shown.
std::optional<std::wstring> showInputBox(HWND owner, const std::wstring& title, const std::wstring& prompt,
                                         const std::wstring& initialText);

}  // namespace zorv
