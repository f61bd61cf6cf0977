// The resource server: every request either web view is about to load passes through
// serveRequest, which answers the program's pages, themes, item icons and local files
// or leaves the request to the engine. It also makes the icon cache files and saves the
// memory cache. Runs on the user-interface thread, inside the engine's calls.
#pragma once

#include <string>

#include "foundation/text/conversions.h"
#include "webview/adapters/callback_adapter.h"

namespace zorv {

class LauncherGlobals;

// The load-URL-begin routine of both views; its parameter is the LauncherGlobals.
// True when it gave the engine the request's data.
bool ZORV_ROUTINE_CALL serveRequest(engine::View view, void* globals, const char* utf8Url, engine::NetJob job);
// True when the item's icon cache file is there or was made from the source.
bool ensureIconCache(LauncherGlobals& globals, const std::string& cacheName, const std::string& source);
// The source's icon written as a PNG file; true when it was written.
bool extractIconToPng(LauncherGlobals& globals, const std::string& source, const std::string& outputPath);
// The memory cache and the page's key list written beside it (when the cache is on).
void saveMemoryCache(LauncherGlobals& globals);
// The whole file; empty bytes when it cannot be read.
Bytes readFileBytes(const std::string& path);

}  // namespace zorv
