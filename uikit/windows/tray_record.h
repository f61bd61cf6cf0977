// The record with which a form shows its icon in the notification area, and the one
// thin place through which the kit hands it to the shell. The record is the system's
// NOTIFYICONDATAW in its second version (up to the balloon's info flags): 936 bytes
// on the 32-bit build, whose layout the shell has read since that version.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace zorv {

// The message with which a form's tray icon reports mouse and balloon events.
inline constexpr UINT kTrayCallbackMessage = 0x3019;
// The identifier of a form's one tray icon.
inline constexpr UINT kTrayIconId = 1;
// The registered message that the shell broadcasts when the taskbar was made again.
inline constexpr wchar_t kTaskbarCreatedMessageName[] = L"TaskbarCreated";

// The record's size as cbSize announces it: everything up to the item GUID.
inline constexpr DWORD kTrayRecordSize = offsetof(NOTIFYICONDATAW, guidItem);
#if defined(_WIN64)
static_assert(kTrayRecordSize == 952);
static_assert(offsetof(NOTIFYICONDATAW, hWnd) == 8 && offsetof(NOTIFYICONDATAW, hIcon) == 32);
static_assert(offsetof(NOTIFYICONDATAW, szTip) == 40 && offsetof(NOTIFYICONDATAW, szInfo) == 304);
static_assert(offsetof(NOTIFYICONDATAW, uTimeout) == 816 && offsetof(NOTIFYICONDATAW, szInfoTitle) == 820);
static_assert(offsetof(NOTIFYICONDATAW, dwInfoFlags) == 948);
#else
static_assert(kTrayRecordSize == 936);
static_assert(offsetof(NOTIFYICONDATAW, hWnd) == 4 && offsetof(NOTIFYICONDATAW, uID) == 8);
static_assert(offsetof(NOTIFYICONDATAW, uFlags) == 12 && offsetof(NOTIFYICONDATAW, uCallbackMessage) == 16);
static_assert(offsetof(NOTIFYICONDATAW, hIcon) == 20 && offsetof(NOTIFYICONDATAW, szTip) == 24);
static_assert(offsetof(NOTIFYICONDATAW, dwState) == 280 && offsetof(NOTIFYICONDATAW, dwStateMask) == 284);
static_assert(offsetof(NOTIFYICONDATAW, szInfo) == 288 && offsetof(NOTIFYICONDATAW, uTimeout) == 800);
static_assert(offsetof(NOTIFYICONDATAW, szInfoTitle) == 804 && offsetof(NOTIFYICONDATAW, dwInfoFlags) == 932);
#endif
static_assert(sizeof(NOTIFYICONDATAW::szTip) == 256 && sizeof(NOTIFYICONDATAW::szInfo) == 512 &&
              sizeof(NOTIFYICONDATAW::szInfoTitle) == 128);

// The fields that one fill writes; those left empty keep what the record holds.
struct TrayFields {
    std::optional<DWORD> size{};
    std::optional<HWND> window{};
    std::optional<UINT> id{};
    std::optional<UINT> flags{};
    std::optional<UINT> callbackMessage{};
    std::optional<HICON> icon{};
    std::optional<std::wstring_view> tip{};
    std::optional<DWORD> state{};
    std::optional<DWORD> stateMask{};
    std::optional<std::wstring_view> info{};
    std::optional<UINT> timeout{};
    std::optional<std::wstring_view> infoTitle{};
    std::optional<DWORD> infoFlags{};
};

// Writes the given fields into the record; nothing for a null record. A text goes in
// up to its first zero unit, cut to one unit less than its field so that the field
// always ends in a zero; what follows that zero in the field stays as it was.
void fillNotifyIconData(NOTIFYICONDATAW* record, const TrayFields& fields);

// The shell calls of the tray operations. A test hands a form its own table to see
// every record that reaches the shell; a form without one calls the system.
struct TrayCalls {
    BOOL(WINAPI* notifyIcon)(DWORD message, PNOTIFYICONDATAW record);
    UINT(WINAPI* registerWindowMessage)(LPCWSTR name);
};

// Shell_NotifyIconW and RegisterWindowMessageW.
const TrayCalls& systemTrayCalls();

}  // namespace zorv
