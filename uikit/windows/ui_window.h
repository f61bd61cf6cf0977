// The kit's top-level window: a form whose window is of a class that the kit
// registers itself ("kxWindow" unless another name is given), created with its start
// position and, for a window without a taskbar button, a hidden owner; or shown
// modally with a message loop of its own.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/text/memory.h"
#include "uikit/windows/ui_form.h"

namespace zorv {

// How a window is made; everything may be left out. Text is the title's and class
// name's type: std::wstring, or std::string for the 8-bit operations.
template <typename Text>
struct BasicWindowOptions {
    HWND owner = nullptr;
    Text title{};
    std::optional<IntPair> position{};  // (50, 50)
    std::optional<IntPair> size{};      // 380 x 250
    std::optional<DWORD> style{};       // WS_CAPTION | WS_SYSMENU | WS_VISIBLE
    DWORD exStyle = 0;
    bool noTaskbarButton = false;  // without an owner: a hidden owner keeps it off the taskbar
    Text className{};              // "kxWindow" when empty
};
using WindowOptions = BasicWindowOptions<std::wstring>;
using WindowOptionsAnsi = BasicWindowOptions<std::string>;

inline constexpr IntPair kDefaultWindowPosition{50, 50};
inline constexpr IntPair kDefaultWindowSize{380, 250};
inline constexpr DWORD kDefaultWindowStyle = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

class UiWindow : public UiForm {
public:
    // A new object with every level installed: "StartPosition" 2 and the type "窗口".
    explicit UiWindow(const TrayCalls* trayCalls = nullptr);

    // The control level's creation stays available beside the window's own.
    using UiControl::create;

    // Takes the window over as UiControl::attachHandle does.
    bool attach(HWND window) override { return attachHandle(window); }
    // Creates the window (registering its class when needed); "OnCreate" runs before
    // this returns. False when the object has a window already (making nothing, not
    // even the hidden owner) or none was made.
    bool create(const WindowOptions& options = {});
    bool createAnsi(const WindowOptionsAnsi& options = {});
    // Creates the window, disables a visible owner and runs a message loop until the
    // window is gone: "DialogResult", 0 when no window was made. The owner stays
    // disabled while any modal window of it is up, whatever other windows of it close;
    // however the last one ends (closed, destroyed, or a WM_QUIT, which is posted again
    // and destroys it), the owner gets back the state it had before the first (one
    // that was disabled already is left to whoever disabled it), and the focus goes
    // back where it was.
    std::intptr_t showModal(const WindowOptions& options = {});
    std::intptr_t showModalAnsi(const WindowOptionsAnsi& options = {});
    // The object shares the native object of the named control of "Controls"; 0 when
    // there is none (the control is left alone).
    int findControl(const char* name, UiObject& control) const;
    // The native objects of "Controls" into `controls` in the map's order, and their
    // number; 0 without "Controls" (the list is left alone).
    int controlList(std::vector<UiNativeObject*>& controls) const;

private:
    // Steps shared by create and showModal: the class, the defaults, the hidden owner,
    // the start position and the border; then the control level's creation.
    bool createWindow(const WindowOptions& options, const wchar_t* hiddenOwnerTitle, DWORD addedStyle,
                      HWND& owner);
};

// Where a window of the size starts: kind 1 centred on the work area, kind 2 centred
// on the owner (its client area when relative, else its window; the work area without
// an owner); any other kind leaves the position as it is.
void computeStartPosition(HWND owner, int kind, IntPair size, IntPair& position, bool relative);

}  // namespace zorv
