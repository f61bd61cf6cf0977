/*
 * Prepares a page's web view when it is made and runs the edit, reload and developer-tools
 * commands on it; runViewCommand returns false for any other command, so the caller must handle
 * those itself.
 */
#include "app/windows/view_commands.h"

#include "app/config/command_id.h"

namespace zorv {

void setUpPageView(WebViewHost& view, const std::string& webDataDir, float zoomFactor) {
    view.setNavigationToNewWindowEnabled(false);
    view.setMemoryCacheEnabled(true);
    view.setCspCheckEnabled(false);
    view.setZoomFactor(zoomFactor);
    // The paths are joined as given, so webDataDir must end in a separator.
    view.setCookieJarFullPath(webDataDir + "cookies.dat");
    view.setLocalStorageFullPath(webDataDir);
}

bool runViewCommand(WebViewHost& view, const std::string& appDir, CommandId command) {
    switch (command) {
        case CommandId::Undo: view.editorUndo(); break;
        case CommandId::Cut: view.editorCut(); break;
        case CommandId::Copy: view.editorCopy(); break;
        case CommandId::Paste: view.editorPaste(); break;
        case CommandId::Delete: view.editorDelete(); break;
        case CommandId::SelectAll: view.editorSelectAll(); break;
        // Delete all has no call of its own: it selects everything, then deletes that selection.
        case CommandId::DeleteAll:
            view.editorSelectAll();
            view.editorDelete();
            break;
        case CommandId::Reload: view.reload(); break;
        // appDir is joined as given, so it too must end in a backslash.
        case CommandId::DevTools: view.setDebugConfig("showDevTools", appDir + "front_end\\inspector.html"); break;
        default: return false;
    }
    return true;
}

}  // namespace zorv
