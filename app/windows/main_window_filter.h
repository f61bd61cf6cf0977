// The panel's message handlers: a table of one handler per message (each reading the
// message's event view), put in front of the panel's procedures at the end of its
// creation. They see every message first (instance messages, drops, input-method
// results, tray and hot-key notifications, clipboard changes, focus and mouse leaving,
// moves and sizes, commands, the panel's timers by id) and pass on what they do not end
// themselves. User-interface thread only.
#pragma once

#include <windows.h>

#include <string>

#include "app/config/launcher_threads.h"

namespace zorv {

class LauncherGlobals;

// The panel's handlers, called by the kit (creation, show, hide) and by the system.
struct MainWindow {
    static void onCreated(LauncherGlobals& globals, HWND window);
    static void onShown(LauncherGlobals& globals);
    static void onHidden(LauncherGlobals& globals);
    // 1 when an input-method result was taken and posted to the window as characters.
    static int takeImeResult(HWND window);
};

// Puts the handler table in front of the panel's procedures (the windows' state keeps
// the subclass).
void installPanelHandlers(LauncherGlobals& globals, HWND window);
// The clipboard watch of the panel: a format listener, so that other programs watching the
// clipboard are not cut off. Ended when the window is destroyed.
void startClipboardWatch(HWND window);
// Puts the code page 936 text on the clipboard as Unicode text; false when it could not.
bool setClipboardText(HWND owner, const std::string& text);
// The clipboard's text in code page 936; empty when it holds none.
std::string readClipboardText(HWND owner);
// Writes the clipboard as the launcher's own change: the next clipboard notification
// that still sees this change is not reported to the page.
bool setClipboardTextQuietly(LauncherGlobals& globals, const std::string& text);

// Each byte of the text posted to the window as WM_CHAR, in order.
void postTextAsChars(HWND window, const std::string& text);
// "javascript:modalExecute();" in the main page.
void requestModalExecute(LauncherGlobals& globals);
// Runs the page's menu action of the item; nothing when either id is empty.
void runMenuItemForHotKey(LauncherGlobals& globals, const std::string& categoryId, const std::string& itemId,
                          bool noHide);

}  // namespace zorv
