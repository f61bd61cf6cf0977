#include "app/desktop/desktop_parts.h"

#include <utility>

namespace zorv {

DesktopParts::DesktopParts(LauncherGlobals& globals, std::unique_ptr<PanelPort> port, const TrayCalls& tray)
    : port_(std::move(port)) {
    context_.calls = &globals.calls;
    context_.state = &*globals.appState;
    context_.settings = &*globals.settings;
    context_.panel = port_.get();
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

void startDesktop(LauncherGlobals& globals, std::unique_ptr<PanelPort> port, const TrayCalls& tray) {
    if (!globals.desktop.exists()) globals.desktop.make(globals, std::move(port), tray);
}

DesktopContext* desktopContext(LauncherGlobals& globals) {
    return globals.desktop.exists() ? &globals.desktop->context() : nullptr;
}

bool handleDesktopMessage(DesktopContext& context, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_TIMER && wParam == kMemoryTrimTimerId) {
        context.trimProcess(0);
        return true;
    }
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
