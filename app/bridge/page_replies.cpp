/*
 * Lazily creates and returns the globals' PageReplies, so bridge calls work even when start-up
 * skipped making them.
 */
#include "app/bridge/page_replies.h"

#include "app/startup/launcher_globals.h"

namespace zorv {

void startPageReplies(LauncherGlobals& globals) {
    if (!globals.pageReplies.exists()) globals.pageReplies.make();
}

PageReplies& pageReplies(LauncherGlobals& globals) {
    startPageReplies(globals);
    return *globals.pageReplies;
}

}  // namespace zorv
