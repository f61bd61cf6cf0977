#include "app/windows/view_commands.h"

#include "app/config/command_id.h"

namespace zorv {

bool runViewCommand(WebViewHost& view, const std::string& appDir, int command) {
    switch (static_cast<CommandId>(command)) {
        case CommandId::Undo: view.editorUndo(); break;
        case CommandId::Cut: view.editorCut(); break;
        case CommandId::Copy: view.editorCopy(); break;
        case CommandId::Paste: view.editorPaste(); break;
        case CommandId::Delete: view.editorDelete(); break;
        case CommandId::SelectAll: view.editorSelectAll(); break;
        case CommandId::DeleteAll:
            view.editorSelectAll();
            view.editorDelete();
            break;
        case CommandId::Reload: view.reload(); break;
        case CommandId::DevTools: view.setDebugConfig("showDevTools", appDir + "front_end\\inspector.html"); break;
        default: return false;
    }
    return true;
}

}  // namespace zorv
