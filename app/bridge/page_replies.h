// What the page bridges keep between calls: the texts of the files that the main page
// loads whole ("JDB"/"load", "loadCfg"/"getMemoryCacheKey"), kept converted to UTF-16
// while each file's size and last-write time stay (foundation/system/file_text_cache.h),
// so that a page that loads its items again is handed the kept text. The globals'
// `pageReplies` slot; the user-interface thread only.
#pragma once

#include "foundation/system/file_text_cache.h"

namespace zorv {

class LauncherGlobals;

struct PageReplies {
    FileTextCache itemData;        // the item data file ("JDB.json")
    FileTextCache memoryCacheKey;  // "cache\MemoryCacheKey.json"
};

// Makes the globals' PageReplies once (the start-up's kit step; a bridge call over
// globals that skipped it makes them then).
void startPageReplies(LauncherGlobals& globals);
// The globals' PageReplies, made when they are not yet.
PageReplies& pageReplies(LauncherGlobals& globals);

}  // namespace zorv
