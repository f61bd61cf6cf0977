/*
 * Assembles the launcher's desktop parts and routes the panel-thread messages that the hook and
 * ticks post. The constructor points one DesktopContext at the globals and at the parts' own
 * triggers and controller. startDesktop makes it only once. handleDesktopMessage and
 * dropDesktopMessage both go through takeHandOver, which matches a message to one of three
 * hand-overs and clears that hand-over's flag.
 */
#include "app/desktop/desktop_parts.h"

#include <utility>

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
    // The context points into this object's own members, which is why DesktopParts cannot be
    // copied.
    context_.triggers = &triggers_;
    context_.controller = &controller_;
    context_.edgeWindow = &*globals.edgeHideWindow;
    context_.edgeClip = &*globals.edgeClipBox;
    context_.edgeSnapshot = &*globals.edgeSnapshotBox;
}

void startDesktop(LauncherGlobals& globals, PanelPort& port, const TrayCalls& tray) {
    // A second call leaves the existing parts and their context untouched, even if it is given a
    // different port or tray.
    if (!globals.desktop.exists()) globals.desktop.make(globals, port, tray);
}

void startLauncherDesktop(LauncherGlobals& globals) {
    startDesktop(globals, *globals.panelPort, systemTrayCalls());
}

DesktopContext* desktopContext(LauncherGlobals& globals) {
    return globals.desktop.exists() ? &globals.desktop->context() : nullptr;
}

namespace {

using DesktopWork = void (*)(DesktopContext& context);

// Takes the hand-over that the message belongs to (its flag cleared) and gives its work
// for the panel's thread; null for any other message.
DesktopWork takeHandOver(DesktopContext& context, UINT message) {
    PanelController& controller = *context.controller;
    // The first hand-over whose take accepts the message wins; the toggle keeps forceShow false,
    // while the corner show forces the panel visible.
    const std::pair<PanelHandOver*, DesktopWork> handOvers[] = {
        {&context.triggers->toggle, [](DesktopContext& taker) { togglePanel(taker, false); }},
        {&controller.cornerShow, [](DesktopContext& taker) { togglePanel(taker, true); }},
        {&controller.edgeReveal, [](DesktopContext& taker) { slideShowFromEdge(taker); }},
    };
    for (const auto& [handOver, work] : handOvers) {
        if (handOver->take(message)) return work;
    }
    return nullptr;
}

}  // namespace

bool handleDesktopMessage(DesktopContext& context, UINT message, WPARAM, LPARAM) {
    // The flag is cleared before the work runs, so a post made during the work starts a new
    // message.
    const DesktopWork work = takeHandOver(context, message);
    if (work != nullptr) work(context);
    return work != nullptr;
}

bool handleDesktopMessage(LauncherGlobals& globals, UINT message, WPARAM wParam, LPARAM lParam) {
    DesktopContext* context = desktopContext(globals);
    return context != nullptr && handleDesktopMessage(*context, message, wParam, lParam);
}

bool dropDesktopMessage(LauncherGlobals& globals, UINT message) {
    DesktopContext* context = desktopContext(globals);
    // The hand-over is cleared but its work never runs.
    return context != nullptr && takeHandOver(*context, message) != nullptr;
}

}  // namespace zorv
