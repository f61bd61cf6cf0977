#include "app/desktop/desktop_parts.h"

namespace zorv {

DesktopParts::DesktopParts(LauncherGlobals& globals, PanelPort& port, const TrayCalls& tray) {
    context_.calls = &globals.calls;
    context_.state = &*globals.appState;
    context_.settings = &*globals.settings;
    context_.panel = &port;
    context_.tray = &tray;
    context_.timers = &*globals.timerQueue;
    context_.runningWork = &*globals.runningWork;
    context_.texts = &*globals.languageTexts;
    context_.triggers = &triggers_;
    context_.controller = &controller_;
    context_.edgeWindow = &*globals.edgeHideWindow;
    context_.edgeClip = &*globals.edgeClipBox;
    context_.edgeSnapshot = &*globals.edgeSnapshotBox;
}

void startDesktop(LauncherGlobals& globals, PanelPort& port, const TrayCalls& tray) {
    if (!globals.desktop.exists()) globals.desktop.make(globals, port, tray);
}

void startLauncherDesktop(LauncherGlobals& globals) {
    startDesktop(globals, *globals.panelPort, systemTrayCalls());
}

DesktopContext* desktopContext(LauncherGlobals& globals) {
    return globals.desktop.exists() ? &globals.desktop->context() : nullptr;
}

bool handleDesktopMessage(DesktopContext& context, UINT message, WPARAM, LPARAM) {
    if (context.triggers->toggle.take(message)) {
        togglePanel(context, false);
        return true;
    }
    PanelController& controller = *context.controller;
    if (controller.cornerShow.take(message)) {
        togglePanel(context, true);
        return true;
    }
    if (controller.edgeReveal.take(message)) {
        slideShowFromEdge(context);
        return true;
    }
    return false;
}

bool handleDesktopMessage(LauncherGlobals& globals, UINT message, WPARAM wParam, LPARAM lParam) {
    DesktopContext* context = desktopContext(globals);
    return context != nullptr && handleDesktopMessage(*context, message, wParam, lParam);
}

}  // namespace zorv
