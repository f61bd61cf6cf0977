// Starting the web engine once per process, and the Tab-key hook that goes with it: a
// message hook on the starting thread (the user-interface thread) that dispatches every
// Tab key-down at the moment it is taken from the queue, so that the page sees Tab
// even where a message loop would use the key itself. The loop that took the message
// gets it unchanged, except where it was for a web view's host that the loop would hand
// the key to as well: there the loop gets an empty message (WM_NULL) in its place, since
// dispatching and translating it once more would give the page every Tab twice (the
// kit's loop does so for windows that leave Tab to themselves). A loop that uses Tab for
// a focus move gets its key-down, so the focus still moves on from such a host.
#pragma once

#include <windows.h>

#include <string>

#include "webview/engine/engine_library.h"

namespace zorv {

// The property a web view's host window carries: the address of its host object. The
// Tab-key hook knows the hosts by it.
inline constexpr char kHostObjectProperty[] = "wkeEThis";

// Whether the message loop of the hook's thread, having taken a Tab key-down for the
// window, hands it on to the window (dispatches it) rather than using it itself.
using TabKeyLoopRule = bool (*)(HWND window);

// How the engine starts; the defaults are a plain start with the library found by the
// system's ordinary search.
struct WebEngineStart {
    // The engine gets its settings block (flags 4) instead of the plain initialisation.
    bool useSettings{false};
    // With loadDll and an existing dllFolder + "\mb.dll" (code page 936), the engine is
    // bound from that file first.
    bool loadDll{false};
    std::string dllFolder{};
    // What the loop of the starting thread does with Tab, for the hook; null: it is a
    // plain loop, which dispatches every message.
    TabKeyLoopRule loopDispatchesTab{nullptr};
};

// Initialises the engine unless it runs already (then nothing at all happens), as the
// options say; then the Tab-key hook is installed on the calling thread.
void startWebEngine(const WebEngineStart& options = {}, const EngineLibrary& engine = programEngine());

// Installs the Tab-key hook on the calling thread once per process; true when it exists.
// A rule given becomes the one the hook follows (null keeps the one it has).
bool installTabKeyHook(TabKeyLoopRule loopDispatchesTab = nullptr);

// Whether the hook empties, for the loop, a Tab key-down it dispatched to the window:
// only where the window is a web view's host and the loop (`rule`; null: a plain loop)
// would dispatch the key to it again.
bool emptiesDispatchedTab(HWND window, TabKeyLoopRule rule);

// The hook's handle; null until installTabKeyHook succeeds. Never released.
HHOOK tabKeyHookHandle();

// The hook procedure (WH_GETMESSAGE): dispatches a removed Tab key-down, and empties it
// for the loop when emptiesDispatchedTab says so.
LRESULT CALLBACK tabKeyHookProc(int code, WPARAM wParam, LPARAM lParam) noexcept;

}  // namespace zorv
