// The kit's application object: starts what the kit needs (the window registry, GDI+,
// ActiveX hosting, the common controls), knows the module, the command line and the
// program's own path, and runs the program's message loop with the kit's keys (Esc
// always the cancel command of the top-level window; Tab a focus move and Enter the OK
// command unless the window's "kxStyle" leaves them to it), or a dialog-style loop.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "foundation/system/message_wait.h"
#include "foundation/system/module_path.h"
#include "foundation/system/on_use_libraries.h"
#include "uikit/windows/ui_form.h"

namespace zorv {

// The folder of a file's path (a drive's root keeps its backslash); "" for a bare name.
std::wstring folderOfPath(const std::wstring& path);
// The name after the path's last backslash.
std::wstring fileNameOfPath(const std::wstring& path);

// Hands one message on as the program's loop does: the MDI client's and the top-level
// window's accelerators, input offered to a "kxOCX" window, the kit's keys, then
// TranslateMessage and DispatchMessageW. False when one of them used it up first.
bool dispatchKitMessage(MSG& message);

// How the init starts the common control classes (InitCommonControlsEx).
using CommonControlsStart = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX* request);
// The init's classes for a program that makes no common control: none is started.
inline constexpr DWORD kNoCommonControls = 0;

class UiApplication {
public:
    // `reader` is how the program's path is read and `startControls` how the common
    // controls are started; a test hands in its own to see what the kit asks for.
    explicit UiApplication(ModuleFileNameReader reader = &::GetModuleFileNameW,
                           CommonControlsStart startControls = &initCommonControlsOnUse)
        : readModuleFileName_(reader), startCommonControls_(startControls) {}
    UiApplication(const UiApplication&) = default;
    UiApplication& operator=(const UiApplication&) = default;

    // Makes the registry when there is none, sets the module instance (the program's
    // own unless one is given), starts GDI+ once per object, ActiveX hosting unless
    // told not to, and the common control classes (none for kNoCommonControls; the
    // routine given at construction loads comctl32 on its first call). Failures are not
    // reported.
    void init(HINSTANCE instance = nullptr, bool activeXHosting = true, DWORD commonControlClasses = 0xFFFF);
    // The module instance of the kit's windows; 0 before init.
    HINSTANCE instanceHandle() const;
    // The program's arguments into `arguments` and their number; 0 when the command line
    // cannot be split (the list is left alone).
    int commandLine(std::vector<std::wstring>& arguments) const;
    int commandLineAnsi(std::vector<std::string>& arguments) const;
    // The folder of the program file, and its name.
    std::wstring programFolder() const;
    std::string programFolderAnsi() const;
    std::wstring programFileName() const;
    std::string programFileNameAnsi() const;
    // The last window up the parent chain; null for null.
    static HWND topLevelAncestor(HWND window);
    // Moves the focus from the focused sibling of the window to the next visible, enabled
    // tab stop among them (after the last, the first); nothing when none of them has it.
    static void focusNextTabStop(HWND window);
    // The program's loop over every window of the thread, with the kit's keys. It runs
    // `window` (shown first unless `show` is false) and ends at WM_QUIT or after the
    // message that left that window gone: that message's wParam. 1 at once when the
    // form has no window.
    int run(const UiForm& window, bool show = true);
    // The same with dialog navigation (IsDialogMessageW) for what the window's kit
    // style bits do not keep.
    int runDialogLoop(const UiForm& window, bool show = true);
    // The one nested loop, for a wait inside a message handler: waits until `handle`
    // (null: none) is signalled or `timeoutMs` (INFINITE: no limit; 0: only what is
    // queued now) has passed, handing every message of the thread on as the program's
    // loop does (dispatchKitMessage). A WM_QUIT ends it and is posted again, with its
    // code, so that the loop outside ends too. Why it ended. It is a MessageWait.
    static WaitEnd runNestedLoop(HANDLE handle, DWORD timeoutMs);
    // PostQuitMessage(0).
    static void quit();

    // The window the last loop ran (the application keeps a reference to it).
    const UiForm& form() const { return form_; }

private:
    // The loops' common start; false when the form has no window.
    bool startLoop(const UiForm& window, bool show);
    // The module path of the kit's instance.
    std::wstring programPath() const;

    ULONG_PTR gdiplusToken_ = 0;
    UiForm form_;
    ModuleFileNameReader readModuleFileName_;
    CommonControlsStart startCommonControls_;
};

}  // namespace zorv
