// The control level of every kit window object: how an object gets its window (by
// creating one or by taking one over) and lets it go, and the thin operations on that
// window (state, geometry, styles, text, timers, system window properties, borders)
// with the setters of the root level's event handlers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/memory.h"
#include "uikit/graphics/gfx_font.h"
#include "uikit/graphics/gfx_icon.h"
#include "uikit/windows/event_dispatch.h"
#include "uikit/windows/event_views.h"
#include "uikit/windows/kit_names.h"
#include "uikit/windows/ui_object.h"

namespace zorv {

// What UiControl::setLayout needs of a layout object: a native object whose property
// map holds "pRect" (the address of the 16-byte rectangle it lays out) and whose
// window procedure answers the layout messages, and an arrange operation.
class UiLayout {
public:
    virtual ~UiLayout() = default;
    virtual UiNativeObject* nativeObject() const = 0;
    virtual void arrange() = 0;
};

// Where UiControl::setZOrder puts a window, by the numbers that callers and window
// descriptions use.
enum class ZOrder : int { kTop = 1, kBottom = 2, kTopmost = 3, kNotTopmost = 4 };

class UiControl : public UiObject {
public:
    // A new object with the root and control levels installed.
    UiControl();

    // ---- Getting and letting go of a window. "Refused" (false or 0 at once): the
    // object has no native object or has a window already.

    // A window of the class with the native object as creation parameter, the styles
    // adjusted by "Border"; refused, or false when no window was made. A class of the
    // kit's MDI clients, which read a creation record instead, is refused.
    virtual bool create(HWND parent, const std::wstring& caption, IntPair position, IntPair size,
                        std::intptr_t menuOrId, DWORD style, DWORD exStyle, const std::wstring& className);
    // A modeless dialog from a template built in memory (an empty class name: the
    // system's dialog class, else a copy of it registered under that name).
    bool createDialogFromTemplate(HWND parent, const std::wstring& title, IntPair position, IntPair size, DWORD style,
                                  DWORD exStyle, const std::wstring& className);
    // The same as a modal dialog; the dialog's result, 0 when refused.
    INT_PTR showDialogFromTemplate(HWND parent, const std::wstring& title, IntPair position, IntPair size, DWORD style,
                                   DWORD exStyle, const std::wstring& className);
    // A modeless dialog from a resource template of the module.
    bool createDialogFromResource(HWND parent, LPCWSTR templateName, const std::wstring& className);
    // The same as a modal dialog; the dialog's result, 0 when refused.
    INT_PTR showDialogFromResource(HWND parent, LPCWSTR templateName, const std::wstring& className);
    // An MDI child of the client window, the style adjusted by "Border" (refused for
    // the kit's MDI client class, as `create`).
    bool createMdiChild(HWND mdiClient, const std::wstring& title, IntPair position, IntPair size, DWORD style,
                        const std::wstring& className);
    // Takes the window over: a window that the kit manages is shared, any other one is
    // subclassed. False for no window, for an object whose native object is shared
    // and bound to another window, and for a window subclassed but not registered.
    virtual bool attachHandle(HWND window);
    // Gives the window back (its procedure restored, out of the registry); it lives on.
    virtual void detachHandle();
    // The window; 0 without one.
    virtual HWND handle() const;
    // Shares the native object of a window that the kit manages; false for any other.
    bool bindHandle(HWND window);
    // attachHandle and detachHandle of the object's class.
    virtual bool attach(HWND window) { return attachHandle(window); }
    void detach() { detachHandle(); }

    // ---- State, messages and geometry.

    // The kit style bits: each gives the previous value.
    int addKitStyle(int bits);
    int removeKitStyle(int bits);
    int kitStyle() const;
    int setKitStyle(int value);
    // ShowWindow; true when the window was visible before.
    bool show(int command = SW_SHOW);
    virtual LRESULT sendMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL postMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // SetCapture: the window that had the capture before.
    HWND setCapture();
    bool releaseCapture();
    // The window's class name; "" when it cannot be read.
    std::wstring className() const;
    std::string classNameAnsi() const;
    // The client-area cursor := a copy of the icon's handle that the object owns (the
    // previous copy destroyed), set at once; an empty icon sets no cursor.
    void setCursor(const GfxIcon& icon);
    // A new icon object holding its own copy of the cursor; empty when none is set.
    GfxIcon cursor() const;
    bool isWindow() const;
    // Sends WM_CLOSE.
    void close();
    void setFocus();
    bool hasFocus() const;
    // GetClientRect; zeros when it fails.
    RECT clientRect() const;
    int clientWidth() const;
    int clientHeight() const;
    // The window rectangle in the parent's (or owner's) client coordinates.
    RECT windowRect() const;
    // WM_SETREDRAW off, and on again (its result; nothing is repainted).
    void suspendRedraw();
    LRESULT resumeRedraw();
    // Invalidates the client area or a part of it; nothing without a window.
    void invalidate(bool erase = true);
    void invalidateRect(const RECT& rect, bool erase = false);
    void validate();
    void update();
    // Moves the window, each value left out keeping its current one; nothing without a window.
    void move(std::optional<int> x, std::optional<int> y = std::nullopt, std::optional<int> width = std::nullopt,
              std::optional<int> height = std::nullopt, bool repaint = true);
    // Has the system redraw the frame (styles changed).
    void refreshFrame();
    IntPair position() const;
    void setPosition(IntPair position, bool repaint = true);
    IntPair size() const;
    void setSize(IntPair size, bool repaint = true);
    // The edge or extent in parent coordinates; with a value, moves the window to it
    // keeping the other three and gives MoveWindow's answer.
    int left() const;
    int left(int value, bool repaint = true);
    int top() const;
    int top(int value, bool repaint = true);
    int width() const;
    int width(int value, bool repaint = true);
    int height() const;
    int height(int value, bool repaint = true);
    // Puts the window at the position; a value outside the four is the top.
    void setZOrder(ZOrder position = ZOrder::kTop);
    // SetParent: the previous parent.
    HWND setParent(HWND parent);
    HWND parent() const;
    // IsWindowVisible; with a value, shows or hides and tells whether it was visible.
    bool visible() const;
    bool visible(bool show);
    // !IsWindowEnabled; with a value, disables or enables and tells whether it was disabled.
    bool disabled() const;
    bool disabled(bool disable);

    // ---- Styles, text and message box. The style setters give the previous style
    // and have the system redraw the frame.

    DWORD style() const;
    DWORD setStyle(DWORD style);
    DWORD addStyle(DWORD bits);
    DWORD removeStyle(DWORD bits);
    DWORD exStyle() const;
    DWORD setExStyle(DWORD style);
    DWORD addExStyle(DWORD bits);
    DWORD removeExStyle(DWORD bits);
    // The text's length in UTF-16 units.
    int textLength() const;
    // The window text; "" when it has none.
    virtual std::wstring text() const;
    std::string textAnsi() const;
    bool setText(const std::wstring& text);
    bool setTextAnsi(std::string_view text);
    // A message box owned by the window: the button that closed it, 0 when it could not be shown.
    int messageBox(const std::wstring& text, UINT type = MB_OK, const std::wstring& caption = kMessageBoxCaption);
    int messageBoxAnsi(std::string_view text, UINT type = MB_OK,
                       std::optional<std::string_view> caption = std::nullopt);
    // The window's font := a GDI font like the given one, which the object owns (the
    // previous one deleted); a font that cannot be turned into one sets the default font.
    void setFont(const GfxFont& font);
    // A new font object like the window's font, the default GUI font when it has none.
    GfxFont font();
    static inline const std::wstring kMessageBoxCaption = L"\u4fe1\u606f\uff1a";  // ends in a full-width colon

    // ---- Timers, layout, system window properties and borders.

    void acceptFiles(bool accept);
    // A window timer that arrives as WM_TIMER ("OnTimer"); the same id replaces it.
    bool setTimer(UINT period, UINT_PTR id = 1);
    bool killTimer(UINT_PTR id = 1);
    // Makes the layout lay this window out (one counted reference to its native object;
    // a layout set before is not released); false when it has no native object.
    bool setLayout(UiLayout& layout);
    // The procedure that the kit replaced, else the default one.
    LRESULT defaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    bool setWindowProp(const std::wstring& name, std::intptr_t value);
    bool setWindowPropAnsi(const std::string& name, std::intptr_t value);
    std::intptr_t windowProp(const std::wstring& name) const;
    std::intptr_t windowPropAnsi(const std::string& name) const;
    // The value that was removed, 0 when none.
    std::intptr_t removeWindowProp(const std::wstring& name);
    std::intptr_t removeWindowPropAnsi(const std::string& name);
    // The names (reportedPropertyName) or values of the system properties into the
    // list; their number. With none, 0 and the list is left alone.
    int propNames(std::vector<std::wstring>& names) const;
    int propValues(std::vector<std::intptr_t>& values) const;
    // "Border", the previous value; with a value, stores it and applies it to the window.
    int border() const;
    virtual int border(int value);
    // The styles of a border value for a child window or a top-level window; both
    // unchanged when the object has no "Border".
    void applyChildBorder(int border, DWORD& style, DWORD& exStyle) const;
    virtual void applyWindowBorder(int border, DWORD& style, DWORD& exStyle) const;

    // ---- The root level's event handlers ("OnMouseIn", "OnMouseHover" and
    // "OnMouseLeave" turn hover tracking on).
    void setOnPaint(EventHandler handler) { setHandler(kit_event::kOnPaint, handler); }
    void setOnLButtonDown(EventHandler handler) { setHandler(kit_event::kOnLButtonDown, handler); }
    void setOnLButtonUp(EventHandler handler) { setHandler(kit_event::kOnLButtonUp, handler); }
    void setOnLButtonDblClk(EventHandler handler) { setHandler(kit_event::kOnLButtonDblClk, handler); }
    void setOnRButtonDown(EventHandler handler) { setHandler(kit_event::kOnRButtonDown, handler); }
    void setOnRButtonUp(EventHandler handler) { setHandler(kit_event::kOnRButtonUp, handler); }
    void setOnMouseMove(EventHandler handler) { setHandler(kit_event::kOnMouseMove, handler); }
    void setOnMouseIn(EventHandler handler) { setHoverHandler(kit_event::kOnMouseIn, handler); }
    void setOnMouseHover(EventHandler handler) { setHoverHandler(kit_event::kOnMouseHover, handler); }
    void setOnMouseLeave(EventHandler handler) { setHoverHandler(kit_event::kOnMouseLeave, handler); }
    void setOnSetFocus(EventHandler handler) { setHandler(kit_event::kOnSetFocus, handler); }
    void setOnKillFocus(EventHandler handler) { setHandler(kit_event::kOnKillFocus, handler); }
    void setOnKeyDown(EventHandler handler) { setHandler(kit_event::kOnKeyDown, handler); }
    void setOnKeyUp(EventHandler handler) { setHandler(kit_event::kOnKeyUp, handler); }
    void setOnMouseWheel(EventHandler handler) { setHandler(kit_event::kOnMouseWheel, handler); }
    void setOnChar(EventHandler handler) { setHandler(kit_event::kOnChar, handler); }
    void setOnDropFiles(EventHandler handler) { setHandler(kit_event::kOnDropFiles, handler); }
    void setOnTimer(EventHandler handler) { setHandler(kit_event::kOnTimer, handler); }
    void setOnWndMsg(EventHandler handler) { setHandler(kit_event::kOnWndMsg, handler); }

    // ---- The control level's routines.
    static LRESULT windowProc(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              int* handled);
    // Frees the cursor, the font and the named controls, and forgets "Border".
    static void freeResources(UiNativeObject* native);
    // Sets the object's cursor over the client area: the previous cursor, 0 when it does not apply.
    static LRESULT applyCursor(UiNativeObject* native, HWND window, WPARAM wParam, LPARAM lParam);
    static void onDestroy(UiNativeObject* native);

protected:
    void setHandler(const char* event, EventHandler handler) { setProperty(event, handlerWord(handler)); }
    void setHoverHandler(const char* event, EventHandler handler) {
        setProperty(kit_property::kEnableHover, 1);
        setHandler(event, handler);
    }

    // Whether a creation operation may run: the object has a native object and no window yet.
    bool mayCreate() const;

private:
    // The current window rectangle and its top-left corner in parent coordinates.
    struct Geometry {
        int left, top, width, height;
    };
    Geometry geometry() const;
    // MoveWindow to the place; its answer.
    int moveTo(const Geometry& place, bool repaint);
    // Moves the window with one of the four values replaced, the others as they are now.
    int moveEdge(int Geometry::*edge, int value, bool repaint);
    DWORD changeStyle(int index, DWORD style);
    // Has the system redraw the frame for new styles, leaving position, size, z-order
    // and activation alone.
    static void redrawFrame(HWND window);
    INT_PTR dialogFromTemplate(bool modal, HWND parent, const std::wstring& title, IntPair position, IntPair size,
                               DWORD style, DWORD exStyle, const std::wstring& className);
};

// A system window property's name as EnumPropsExW reports it: the text itself, or for
// an atom (high word 0) its name read into an item of kAtomNameItemUnits units, so at
// most nine units ("" when the atom has no name in the local table).
inline constexpr int kAtomNameItemUnits = 10;
std::wstring reportedPropertyName(LPCWSTR name);

// The window's class name; "" when GetClassNameW fails.
std::wstring windowClassNameOf(HWND window);

// The in-memory dialog template: style, extended style, no items, position and size,
// no menu, then the class name and the title with their zero units (a zero word for
// each that is empty), two zero bytes more.
Bytes buildDialogTemplate(DWORD style, DWORD exStyle, IntPair position, IntPair size, const std::wstring& className,
                          const std::wstring& title);

}  // namespace zorv
