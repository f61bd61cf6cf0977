// Which rule for a Tab key-down the loop that is taking the calling thread's messages
// follows, for the engine's Tab-key hook: the hook runs inside every GetMessageW and
// PeekMessageW of its thread, whichever loop calls them, and must know whether that loop
// will hand the key to its window as well. A loop that uses Tab itself for some windows
// (the kit's loops move the focus) names its rule while it looks at the queue; every
// other loop dispatches each message it takes.
#pragma once

#include <windows.h>

namespace zorv {

// Whether the loop, having taken a Tab key-down for the window, hands it on to the
// window (dispatches it) rather than using it itself.
using TabKeyLoopRule = bool (*)(HWND window);

// The rule of the loop looking at the calling thread's queue now; null: a plain loop,
// which dispatches every message it takes.
TabKeyLoopRule runningLoopTabRule();

// Makes `rule` (null: the plain one) the calling thread's running rule while the scope
// lives, and the one before it again after. A loop holds one around its own look at the
// queue only, not around its dispatch: a loop run from a message it dispatches (a message
// box, a wait) follows its own rule.
class TabKeyLoopScope {
public:
    explicit TabKeyLoopScope(TabKeyLoopRule rule);
    ~TabKeyLoopScope();
    TabKeyLoopScope(const TabKeyLoopScope&) = delete;
    TabKeyLoopScope& operator=(const TabKeyLoopScope&) = delete;

private:
    TabKeyLoopRule outer_;
};

}  // namespace zorv
