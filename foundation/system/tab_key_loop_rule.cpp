#include "foundation/system/tab_key_loop_rule.h"

namespace zorv {
namespace {

// Per thread: each thread's hook runs only inside that thread's own looks at its queue.
thread_local TabKeyLoopRule runningRule = nullptr;

}  // namespace

TabKeyLoopRule runningLoopTabRule() { return runningRule; }

TabKeyLoopScope::TabKeyLoopScope(TabKeyLoopRule rule) : outer_(runningRule) { runningRule = rule; }

TabKeyLoopScope::~TabKeyLoopScope() { runningRule = outer_; }

}  // namespace zorv
