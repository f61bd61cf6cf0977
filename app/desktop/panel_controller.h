// The panel controller: edge hiding and its slides, the hot corner, hiding, the exit,
// and the popup menus of the panel.
#pragma once

#include "app/config/shared_word.h"

namespace zorv {

class LauncherGlobals;

// 1 while an edge slide runs (read by the panel's message filter).
extern SharedWord edgeAnimating;

// Hides the visible panel into its docked edge.
void slideHideToEdge(LauncherGlobals& globals);
// True when the panel touches the edge it hides into.
bool isPanelDocked(LauncherGlobals& globals);
// Waits while dispatching the thread's messages; unit 0 ms, 1 s, 2 min, 3 h.
bool pumpingDelay(int amount, int unit = 0);
// With "edgeHide": the edge window, its reveal timer, and the slide when docked.
void applyEdgeHiding(LauncherGlobals& globals);
void updateHotCornerTimer(LauncherGlobals& globals);
// Hides the panel (command 1001 with an explicit hide).
void hidePanel(LauncherGlobals& globals);
// Command 1004: saves what must be saved and ends the program.
void exitApplication(LauncherGlobals& globals);
// 1 the main menu, 2 the text-edit menu; other kinds do nothing.
void showPopupMenu(LauncherGlobals& globals, int kind);

}  // namespace zorv
