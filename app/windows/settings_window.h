// The settings window: a second top-level window showing the settings page
// ("velq:/set.html") in a web view of its own, made on first use and brought back to
// the front later; its commands, its two popup menus, and its message handlers (a
// table put in front of its procedures), which turn key presses into hot-key texts
// while the page captures one. User-interface thread only.
#pragma once

#include <windows.h>

#include "app/config/command_id.h"

namespace zorv {

class LauncherGlobals;
class UiWindow;

inline constexpr int kSettingsDesignWidth = 640;
inline constexpr int kSettingsDesignHeight = 470;

// Makes the window, or restores, re-centres, re-zooms, raises and focuses the one there is.
void openSettingsWindow(LauncherGlobals& globals);
// Dispatches what is queued for this thread's windows, until the queue is empty.
void pumpPendingMessages();
// The window's design size scaled to the DPI and, with zoom, the page zoomed to it. With
// centre the window is centred on the primary screen, never at a negative position;
// without (a DPI change) it goes to the top left of the rectangle the system suggests, or
// stays where it stands when there is none, negative positions kept (monitors left of or
// above the primary one have them).
void scaleAndCenterSettings(LauncherGlobals& globals, int dpi, bool centre, bool zoom,
                            const RECT* suggested = nullptr);
void createSettingsWindow(LauncherGlobals& globals);
// Close (1004), the edit commands (1101-1107), reload (2001) and developer tools (2002).
void runSettingsCommand(LauncherGlobals& globals, CommandId command);
// The settings window's two popup menus.
enum class SettingsMenu : int {
    Page = 1,      // reload, developer tools, close
    TextEdit = 2,  // the edit commands
};
void showSettingsMenu(LauncherGlobals& globals, SettingsMenu menu);
// The settings window's kit object (the globals' settingsWindow); null while there is no panel.
UiWindow* settingsWindowObject();
// Destroys the window and forgets the object (the program's end and tests).
void destroySettingsWindow();

// Where the window goes for the DPI when it is centred: the design size scaled, centred
// on a screen of that size; negative positions raised to 0.
struct SettingsPlace {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const SettingsPlace&, const SettingsPlace&) = default;
};
SettingsPlace settingsPlaceFor(int dpi, int screenWidth, int screenHeight);

// The settings page's hot-key capture (the globals' keyCaptures) is the page's to switch:
// making or closing the window leaves it as it was.
struct SettingsWindow {
    static void onCreated(LauncherGlobals& globals, HWND window);
};

}  // namespace zorv
