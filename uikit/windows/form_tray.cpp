// The form's window icons and its one icon in the notification area, with tip and
// balloons. The record lives on the process heap under "NotifyiconData" and goes with
// the window (UiForm::freeResources).
#include <algorithm>
#include <cstring>

#include "uikit/windows/owned_property.h"
#include "uikit/windows/ui_form.h"

namespace zorv {
namespace {

namespace prop = kit_property;

template <std::size_t Units>
void copyField(wchar_t (&field)[Units], std::wstring_view text) {
    // The text is cut at its first embedded NUL and one unit short of the field, always leaving
    // room for the terminator: a 4-unit field given "abcdef" holds "abc" and a NUL.
    const std::size_t units = std::min(text.substr(0, text.find(L'\0')).size(), Units - 1);
    std::memcpy(field, text.data(), units * sizeof(wchar_t));
    field[units] = L'\0';
}

constexpr UINT kIconFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
// Balloons add NIF_INFO for text, title, timeout and flags, and NIF_STATE, to the icon flags, so a
// balloon update also resends the icon, tip and callback from the record.
constexpr UINT kBalloonFlags = kIconFlags | NIF_STATE | NIF_INFO;

}  // namespace

void fillNotifyIconData(NOTIFYICONDATAW* record, const TrayFields& fields) {
    if (record == nullptr) return;
    // Each field is written only when given, so a modify call changes just what it names and the
    // rest of the record keeps its earlier values.
    if (fields.size) record->cbSize = *fields.size;
    if (fields.window) record->hWnd = *fields.window;
    if (fields.id) record->uID = *fields.id;
    if (fields.flags) record->uFlags = *fields.flags;
    if (fields.callbackMessage) record->uCallbackMessage = *fields.callbackMessage;
    if (fields.icon) record->hIcon = *fields.icon;
    if (fields.tip) copyField(record->szTip, *fields.tip);
    if (fields.state) record->dwState = *fields.state;
    if (fields.stateMask) record->dwStateMask = *fields.stateMask;
    if (fields.info) copyField(record->szInfo, *fields.info);
    if (fields.timeout) record->uTimeout = *fields.timeout;
    if (fields.infoTitle) copyField(record->szInfoTitle, *fields.infoTitle);
    if (fields.infoFlags) record->dwInfoFlags = *fields.infoFlags;
}

const TrayCalls& systemTrayCalls() {
    // The default pair, the shell's notify function and message registration, used for every form
    // built without its own TrayCalls.
    static constexpr TrayCalls calls{&::Shell_NotifyIconW, &::RegisterWindowMessageW};
    return calls;
}

// ---- window icons ----

namespace {

// A copy of the icon's handle that the caller owns; empty for an empty icon.
UniqueIcon copyOf(const GfxIcon& icon) {
    // CopyIcon gives the form its own handle, so the caller may destroy its icon afterwards.
    return UniqueIcon(icon.handle() != nullptr ? ::CopyIcon(icon.handle()) : nullptr);
}

}  // namespace

void UiForm::setIcon(const GfxIcon& icon, bool big) {
    const HICON copy = storeOwnedProperty(nativeObject(), big ? prop::kBigIcon : prop::kSmallIcon, copyOf(icon));
    // The property keeps the copy alive while the window uses it; an empty icon sends null for
    // that size.
    sendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(copy));
}

GfxIcon UiForm::icon(bool big) {
    auto shown = reinterpret_cast<HICON>(sendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
    // A window without an icon of that size reports the stock application icon; the caller gets a
    // copy, never the window's own handle.
    if (shown == nullptr) shown = ::LoadIconW(nullptr, IDI_APPLICATION);
    GfxIcon copy;
    copy.setHandle(::CopyIcon(shown));
    return copy;
}

// ---- the tray icon ----

NOTIFYICONDATAW* UiForm::trayRecord() const {
    // Null until addTrayIcon has run and again once the window's resources are freed; every tray
    // setter checks it first.
    return reinterpret_cast<NOTIFYICONDATAW*>(getProperty(prop::kNotifyIconData));
}

bool UiForm::notifyTray(DWORD message) { return trayCallsOf(nativeObject()).notifyIcon(message, trayRecord()) != 0; }

namespace {

// "NotifyIcon" := the form's own copy of the icon; the copy before is destroyed.
HICON replaceTrayIconCopy(UiObject& form, const GfxIcon& icon) {
    return storeOwnedProperty(form.nativeObject(), prop::kNotifyIcon, copyOf(icon));
}

}  // namespace

bool UiForm::addTrayIcon(const GfxIcon& icon, std::wstring_view tip) {
    // An empty icon turns the call into a removal.
    if (icon.handle() == nullptr) return removeTrayIcon();
    // Registered once per form, so the window procedure can recognise a taskbar restart and put
    // the icon back.
    if (getProperty(prop::kTaskbarCreatedMsg) == 0) {
        setProperty(prop::kTaskbarCreatedMsg,
                    trayCallsOf(nativeObject()).registerWindowMessage(kTaskbarCreatedMessageName));
    }
    heapFree(trayRecord());
    auto* record = static_cast<NOTIFYICONDATAW*>(heapAllocZeroed(sizeof(NOTIFYICONDATAW)));
    // Each add starts from a zeroed record; the property is written even when allocation fails, so
    // it never keeps pointing at the record just freed.
    setProperty(prop::kNotifyIconData, reinterpret_cast<std::intptr_t>(record));
    if (record == nullptr) return false;
    const HICON copy = replaceTrayIconCopy(*this, icon);
    fillNotifyIconData(record, {.size = kTrayRecordSize,
                                .window = handle(),
                                .id = kTrayIconId,
                                .flags = kIconFlags,
                                .callbackMessage = kTrayCallbackMessage,
                                .icon = copy,
                                .tip = tip});
    // Shown from now on, also when the shell has no taskbar yet: the one it makes
    // later gets the icon from the record.
    setProperty(prop::kTrayShown, 1);
    return notifyTray(NIM_ADD);
}

bool UiForm::addTrayIconAnsi(const GfxIcon& icon, std::string_view tip) { return addTrayIcon(icon, textToWide(tip)); }

bool UiForm::setTrayTip(std::wstring_view tip) {
    if (trayRecord() == nullptr) return false;
    // The flags keep the icon and callback message in force with the values the record already
    // holds.
    fillNotifyIconData(trayRecord(), {.flags = kIconFlags, .tip = tip});
    return notifyTray(NIM_MODIFY);
}

bool UiForm::setTrayTipAnsi(std::string_view tip) { return setTrayTip(textToWide(tip)); }

bool UiForm::setTrayIcon(const GfxIcon& icon) {
    if (trayRecord() == nullptr) return false;
    const HICON copy = replaceTrayIconCopy(*this, icon);
    fillNotifyIconData(trayRecord(), {.flags = kIconFlags, .icon = copy});
    return notifyTray(NIM_MODIFY);
}

bool UiForm::showBalloon(std::wstring_view text, std::wstring_view title, int infoFlags, int timeout) {
    if (trayRecord() == nullptr) return false;
    fillNotifyIconData(trayRecord(), {.flags = kBalloonFlags,
                                      .info = text,
                                      .timeout = static_cast<UINT>(timeout),
                                      .infoTitle = title,
                                      .infoFlags = static_cast<DWORD>(infoFlags)});
    return notifyTray(NIM_MODIFY);
}

bool UiForm::showBalloonAnsi(std::string_view text, std::string_view title, int infoFlags, int timeout) {
    return showBalloon(textToWide(text), textToWide(title), infoFlags, timeout);
}

bool UiForm::removeTrayIcon() {
    if (trayRecord() == nullptr) return false;
    // The record and the icon copy stay until the window's resources are freed, so the tip and
    // icon setters still find a record after removal.
    setProperty(prop::kTrayShown, 0);  // a restarted taskbar does not bring it back
    return notifyTray(NIM_DELETE);
}

}  // namespace zorv
