// The form level: top-level kit windows. It adds to the control level the form events
// ("OnCreate", "OnClose", "OnShow", "OnNotifIcon" ...), the OK and cancel commands,
// drag to move, the caption that keeps its active look, the wait cursor, window
// state, background image and colour, icons, one tray icon with tip and balloons,
// window shapes, the menu bar and an accelerator table, and the clean-up of all that
// a form owns when its window goes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"
#include "uikit/graphics/gfx_bitmap.h"
#include "uikit/graphics/gfx_icon.h"
#include "uikit/graphics/gfx_image.h"
#include "uikit/graphics/gfx_region.h"
#include "uikit/windows/accelerator_table.h"
#include "uikit/windows/menu_ref.h"
#include "uikit/windows/tray_record.h"
#include "uikit/windows/ui_control.h"

namespace zorv {

// The routine that a window description gives a described form for its creation: it
// gets the form's native object, the window and the description node ("XmlNode").
using DescribedFormCreator = void (*)(UiNativeObject* native, HWND window, std::intptr_t descriptionNode);

class UiForm : public UiControl {
public:
    // A new object with the root, control and form levels installed. `trayCalls`,
    // when given, replaces the shell calls of the tray operations (it must outlive the
    // object and its window).
    explicit UiForm(const TrayCalls* trayCalls = nullptr);

    // ---- Settings. Each get-or-set operation gives the previous value and stores a
    // new one only when one is given.

    // "NCEverActive": the caption keeps its active look while the window is inactive.
    bool ncEverActive(std::optional<bool> value = {});
    // "FreeMove": pressing the left button in the client area drags the window.
    bool freeMove(std::optional<bool> value = {});
    // "DialogResult"; with a value, the answer of storing it.
    std::intptr_t dialogResult(std::optional<std::intptr_t> value = {});
    // "EscClose": the cancel command (Esc) closes the window.
    bool escClose(std::optional<bool> value = {});
    // "StartPosition": 1 centre of the work area, 2 centre of the owner, else as given.
    int startPosition(std::optional<int> value = {});
    // The background image: with one, the form holds it (one reference) and repaints.
    // A new image object sharing what the form holds (empty when it holds none).
    GfxImage backgroundImage(const GfxImage* image = nullptr);
    // With bytes: the form holds the image decoded from them (an image object that
    // holds nothing when they are no image), repaints and answers empty bytes. Without:
    // the held image encoded again in its own format, empty when there is none.
    Bytes backgroundImageBytes(std::optional<ByteView> bytes = {});
    // "ShowImageType": 0 tiled, 1 natural size, 2 stretched, 3 fitted; repaints when set.
    int imageDisplayMode(std::optional<int> mode = {});
    // The background colour (kept as opaque ARGB in "BackColor"); repaints when set.
    COLORREF backColor(std::optional<COLORREF> colour = {});
    // Without a state: 1 minimised, 2 maximised, otherwise 0. With one: 0 normal,
    // 1 minimised, 2 maximised, 3 centred over the visible owner or on the screen, any
    // other hidden; the system's answer.
    int windowState(std::optional<int> state = {});
    // Takes the dialog item over with the control's attach operation; false when there
    // is no such item or the attach fails.
    bool attachDialogItem(int itemId, UiControl& control);
    HWND dialogItem(int itemId) const;
    // The wait cursor now and at every WM_SETCURSOR until it is ended.
    void beginWaitCursor();
    void endWaitCursor();

    // ---- Icons and the tray icon.

    // The big or small window icon := a copy of the icon that the form owns (the copy
    // before destroyed); an empty icon takes the window's icon away.
    void setIcon(const GfxIcon& icon, bool big = false);
    // A copy of the window's big or small icon, the system's application icon when it has none.
    GfxIcon icon(bool big = false);
    // Shows a copy of the icon in the notification area with the tip; an empty icon
    // removes the tray icon instead. The shell's answer.
    bool addTrayIcon(const GfxIcon& icon, std::wstring_view tip = {});
    bool addTrayIconAnsi(const GfxIcon& icon, std::string_view tip = {});
    // Changes the tip / the icon of the tray icon; false before the first addTrayIcon.
    bool setTrayTip(std::wstring_view tip);
    bool setTrayTipAnsi(std::string_view tip);
    bool setTrayIcon(const GfxIcon& icon);
    // A balloon over the tray icon (flags 1 is NIIF_INFO, the time-out in ms); false
    // before the first addTrayIcon.
    bool showBalloon(std::wstring_view text, std::wstring_view title, int infoFlags = NIIF_INFO,
                     int timeout = 10000);
    bool showBalloonAnsi(std::string_view text, std::string_view title, int infoFlags = NIIF_INFO,
                         int timeout = 10000);
    // Takes the tray icon away; the record stays, but a restarted taskbar shows it
    // again only after the next addTrayIcon. False before the first addTrayIcon.
    bool removeTrayIcon();

    // ---- Shapes, menu and accelerators.

    // The region as the window's shape; a region the window refuses is deleted.
    bool setRegion(const GfxRegion& region);
    // The shape of the image's pixels that differ from the key (each row's own first
    // pixel without one), then the image as the background at its natural size. False,
    // touching nothing, when the image cannot be read.
    bool shapeFromImage(GfxBitmap& image, std::optional<Gdiplus::ARGB> key = {});
    // A window-sized shape with corners rounded by the diameter (0: square).
    bool setRoundCorners(int diameter);
    // The table that the message loops translate this window's keys with (one counted
    // reference; the one before released); an object without a table translates nothing.
    void setAccelerators(const AcceleratorTable& accelerators);
    // A handle of the window's menu bar (none: an empty handle).
    MenuRef menu() const;
    // The menu bar := the menu (none given: no menu bar), redrawn; SetMenu's answer.
    bool setMenu(const MenuRef* menu = nullptr);
    bool drawMenuBar();

    // ---- The form events. Each stores the handler under its event name.
    void setOnCreate(EventHandler handler) { setHandler(kit_event::kOnCreate, handler); }
    void setOnClose(EventHandler handler) { setHandler(kit_event::kOnClose, handler); }
    void setOnMenuItemClick(EventHandler handler) { setHandler(kit_event::kOnMenuItemClick, handler); }
    void setOnDestroy(EventHandler handler) { setHandler(kit_event::kOnDestroy, handler); }
    void setOnMove(EventHandler handler) { setHandler(kit_event::kOnMove, handler); }
    void setOnSize(EventHandler handler) { setHandler(kit_event::kOnSize, handler); }
    void setOnActivate(EventHandler handler) { setHandler(kit_event::kOnActivate, handler); }
    void setOnUnActivate(EventHandler handler) { setHandler(kit_event::kOnUnActivate, handler); }
    void setOnFirstActivate(EventHandler handler) { setHandler(kit_event::kOnFirstActivate, handler); }
    void setOnShow(EventHandler handler) { setHandler(kit_event::kOnShow, handler); }
    void setOnHide(EventHandler handler) { setHandler(kit_event::kOnHide, handler); }
    void setOnNotifyIcon(EventHandler handler) { setHandler(kit_event::kOnNotifyIcon, handler); }
    void setOnInitMenuPopup(EventHandler handler) { setHandler(kit_event::kOnInitMenuPopup, handler); }
    void setOnMenuSelect(EventHandler handler) { setHandler(kit_event::kOnMenuSelect, handler); }
    void setOnUserClose(EventHandler handler) { setHandler(kit_event::kOnUserClose, handler); }

    // ---- The form level's routines.
    static LRESULT windowProc(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              int* handled);
    // Frees the background image, the tray icon and its record, the accelerators, the
    // hosted ActiveX list, the default button and the window icons.
    static void freeResources(UiNativeObject* native);
    static void onDestroy(UiNativeObject* native);
    // The OK (1) and cancel (2) commands: true for those two, false for any other.
    static bool handleDialogCommand(UiNativeObject* native, int commandId);
    // The minimum track size that the layout object asks for; 0 without a layout.
    static int applyMinMaxInfo(UiNativeObject* native, HWND window, MINMAXINFO* info);
    // Paints the background image or colour on the device context: true when the
    // form holds either and the erase is done.
    static bool eraseBackground(UiNativeObject* native, HWND window, HDC dc);
    // The shell calls that the form's tray operations use.
    static const TrayCalls& trayCallsOf(const UiNativeObject* native);

private:
    // The form's tray record; null before the first addTrayIcon.
    NOTIFYICONDATAW* trayRecord() const;
    bool notifyTray(DWORD message);
};

// Gives the window the shape, which the system owns from then on; a shape the window
// refuses (or a missing window) is deleted here. True when the shape was applied.
bool applyWindowShape(HWND window, UniqueRegion shape);

// Brings the window's owner to the top, when that owner is a visible window, and
// enables it when it is disabled, except while modal windows of it are up: those keep
// it disabled, and when the last of them closes it gets back what they took.
void activateOwner(UiNativeObject* native, HWND window);

// The modal windows of one owner (UiWindow::showModal's, nested or not) hold it
// together: the first disables a visible, enabled owner, and only when the last is gone
// is it enabled again, and only when they were the ones who disabled it, so a state
// that someone else gave the owner is left as it is.
// Marks the window's object as modal and disables the owner as above.
void holdModalOwner(UiNativeObject* native, HWND owner);
// Unmarks it; when no other modal window of the owner is up, gives the owner back.
void releaseModalOwner(UiNativeObject* native, HWND owner, HWND window);

}  // namespace zorv
