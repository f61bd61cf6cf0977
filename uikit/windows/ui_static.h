// The static level: child windows of the kit. It creates them inside a parent with the
// child border styles and the stock GUI font (by default owner-drawn "Static" windows
// with automatic ids), takes over existing children and dialog items, creates MDI
// clients, and keeps a window region that the root level applies at every paint.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "uikit/graphics/gfx_region.h"
#include "uikit/windows/ui_control.h"

namespace zorv {

// A parent window given either as a window handle or as the kit object that has it:
// the two are different types, so a handle (even a stale one) is never read as an object.
class ParentWindow {
public:
    ParentWindow(HWND window) : window_(window) {}
    ParentWindow(const UiControl& control) : window_(control.handle()) {}
    HWND handle() const { return window_; }

private:
    HWND window_;
};

// The window of the parent: the handle itself, or the "hWnd" of the kit object (0 when
// it has none).
inline HWND windowHandleOf(const ParentWindow& parent) { return parent.handle(); }

// The next automatic control id: -1, then -2, and so on, for the whole process (the
// user-interface thread takes them).
int nextAutoControlId();

// The window class of the kit's MDI clients unless another name is given.
inline constexpr wchar_t kKitMdiClientClass[] = L"kxMDIClient";

class UiStatic : public UiControl {
public:
    // A new object with the root, control and static levels installed.
    UiStatic();

    // ---- The control operations this level replaces.

    // A child window of a class whose procedure binds the native object from the
    // creation parameter (the kit's class), with the stock GUI font; never of the
    // kit's MDI client class.
    bool create(HWND parent, const std::wstring& title, IntPair position, IntPair size, std::intptr_t childId,
                DWORD style, DWORD exStyle, const std::wstring& className) override;
    bool createChild(HWND parent, const std::wstring& title, IntPair position, IntPair size, std::intptr_t childId,
                     DWORD style, DWORD exStyle, const std::wstring& className);
    // Makes the window owner-drawn, then takes it over.
    bool attach(HWND window) override;
    // "Border", the previous value; with a value, stores it and gives the window the
    // child border styles.
    using UiControl::border;
    int border(int value) override;

    // ---- The static level's own operations.

    // An MDI client window (hidden, no font), of `className` or "kxMDIClient", made
    // from the system's MDI client class; its messages run through the kit's levels.
    // False, making no window, when that name is another procedure's class.
    bool createMdiClient(HWND parent, const std::wstring& title, IntPair position, IntPair size,
                         std::intptr_t childId, DWORD style, DWORD exStyle, const std::wstring& className);
    // A child window of any class but the kit's MDI client class, taken over at once,
    // with the stock GUI font.
    bool createAttached(HWND parent, const std::wstring& title, IntPair position, IntPair size,
                        std::intptr_t childId, DWORD style, DWORD exStyle, const std::wstring& className);
    // Takes over the parent's dialog item, made owner-drawn (with the stock GUI font
    // when asked); false when there is no such item or it cannot be taken over.
    bool attachDialogItem(const ParentWindow& parent, int itemId, bool setFont = false);
    // GetWindowLongW(GWL_ID) of the window.
    int controlId() const;
    // The window region := a GDI copy of the region (none given: no region); the
    // region held before is deleted.
    void setWindowRegion(const GfxRegion* region = nullptr);
    // An owner-drawn "Static" child window that notifies its parent (SS_NOTIFY |
    // SS_OWNERDRAW added to the style), 120 x 120 at 0, 0 with the next automatic id
    // unless told otherwise.
    bool create(const ParentWindow& parent, const std::wstring& title = {}, IntPair position = {0, 0},
                IntPair size = {120, 120}, std::optional<int> childId = {}, DWORD style = 0, DWORD exStyle = 0);
    bool createAnsi(const ParentWindow& parent, std::string_view title = {}, IntPair position = {0, 0},
                    IntPair size = {120, 120}, std::optional<int> childId = {}, DWORD style = 0, DWORD exStyle = 0);

    // ---- The static level's routines.
    static LRESULT windowProc(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              int* handled);
    static LRESULT onReflectedMessage(UiNativeObject* native, HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam, int* handled);
    static void onDestroy(UiNativeObject* native);
    // Deletes "WindowhRgn" and sets it to 0.
    static void freeRegion(UiNativeObject* native);

private:
    // CreateWindowExW of a child with the native object as its creation parameter.
    HWND createChildWindow(HWND parent, const std::wstring& title, IntPair position, IntPair size,
                           std::intptr_t childId, DWORD style, DWORD exStyle, const std::wstring& className);
};

}  // namespace zorv
