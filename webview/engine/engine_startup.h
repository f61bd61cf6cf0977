// Starting the web engine once per process, and the Tab-key hook that goes with it: a
// message hook on the starting thread (the user-interface thread) that dispatches every
// Tab key-down at the moment it is taken from the queue, so that the page sees Tab
// even where a message loop would use the key itself. The loop that took the message
// gets it unchanged, except where it was for a web view's host that the loop would hand
// the key to as well: there the loop gets an empty message (WM_NULL) in its place, since
// dispatching and translating it once more would give the page every Tab twice. What
// the loop does with it is the rule of the loop that is looking at the queue
// (runningLoopTabRule): the kit's loops move the focus on Tab for windows that leave it
// to them and get their key-down, so the focus still moves on from such a host; every
// other loop (a plain wait, a message box's) dispatches what it takes.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/system/tab_key_loop_rule.h"
#include "webview/engine/engine_library.h"

namespace zorv {

// The property a web view's host window carries: the address of its host object. The
// Tab-key hook knows the hosts by it.
inline constexpr char kHostObjectProperty[] = "wkeEThis";

// How the engine starts; the defaults are a plain start with the library found by the
// system's ordinary search.
struct WebEngineStart {
    // The engine gets its settings block (flags 4) instead of the plain initialisation.
    bool useSettings{false};
    // With loadDll and an existing dllFolder + "\mb.dll" (code page 936), the engine is
    // bound from that file first.
    bool loadDll{false};
    std::string dllFolder{};
};

// Initialises the engine unless it runs already (then nothing at all happens), as the
// options say; then the Tab-key hook is installed on the calling thread.
void startWebEngine(const WebEngineStart& options = {}, const EngineLibrary& engine = programEngine());

// Installs the Tab-key hook on the calling thread once per process; true when it exists.
bool installTabKeyHook();

// Whether the hook empties, for the loop, a Tab key-down it dispatched to the window:
// only where the window is a web view's host and the loop (`rule`; null: a plain loop)
// would dispatch the key to it again.
bool emptiesDispatchedTab(HWND window, TabKeyLoopRule rule);

// The hook's handle; null until installTabKeyHook succeeds. Never released.
HHOOK tabKeyHookHandle();

// The hook procedure (WH_GETMESSAGE): dispatches a removed Tab key-down, and empties it
// for the loop when emptiesDispatchedTab says so of the running loop's rule.
LRESULT CALLBACK tabKeyHookProc(int code, WPARAM wParam, LPARAM lParam) noexcept;

}  // namespace zorv
