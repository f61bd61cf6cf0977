// The page-actions file: what a page would do, written down for an end-to-end run of
// the real program, which holds no test code. One action a line (UTF-8; blank lines
// and lines starting with '#' are skipped):
//
//   timeout <ms>              later waits give up after that many ms (at first 10000)
//   wait-loaded <text>        until a view has been served a page whose address contains
//                             the text; that view becomes the current one. Each wait
//                             takes a later load than the wait before it (so a reload
//                             can be waited for)
//   call <name> <arg>...      the current page calls the bound function; each argument
//                             is "text" (with \" \\ \n \t escapes), null, undefined,
//                             true or false
//   timed-call <name> <arg>...
//                             a call whose report is followed by the times of its
//                             steps (page_action_runner.h)
//   request <address>         the current page asks for the address (rest of the line)
//   expect-script <text>      until a script holding the text (rest of the line) has been
//                             run in any view; each expect takes a later script than the
//                             expect before it
//
// The current view, until a wait-loaded chooses one, is the one made last.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/engine/script_values.h"

namespace zorv::engine_standin {

enum class ActionKind { Timeout, WaitLoaded, Call, Request, ExpectScript };

struct PageAction {
    int line = 0;  // 1-based, for the report
    ActionKind kind = ActionKind::Timeout;
    std::string text;  // the address part, the function's name, the script text (UTF-8)
    std::vector<ScriptContent> arguments;
    bool timed = false;  // a call whose steps' times are reported
    unsigned milliseconds = 0;
};

struct ActionScript {
    std::vector<PageAction> actions;
    std::vector<std::string> errors;  // "line N: why", one per line that is not an action
};

ActionScript parsePageActions(std::string_view text);

}  // namespace zorv::engine_standin
