// The resource server: every request either web view is about to load passes through
// serveRequest, which answers the program's pages, themes, item icons and local files
// or leaves the request to the engine; the item icons come from their cache files
// (app/items/icon_cache.h). What reads a file outside the resource pack or writes into the
// cache folders (local files, icons, the theme, the debug scripts) is answered only to the
// launcher's own pages, and with nothing to any other. It also saves the memory cache. Runs
// on the user-interface thread, inside the engine's calls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/items/icon_cache.h"
#include "foundation/text/conversions.h"
#include "webview/adapters/callback_adapter.h"

namespace zorv {

class LauncherGlobals;

// The load-URL-begin routine of both views; its parameter is the LauncherGlobals.
// True when it gave the engine the request's data.
bool ZORV_ROUTINE_CALL serveRequest(engine::View view, void* globals, const char* utf8Url, engine::NetJob job);
// The memory cache and the page's key list written beside it (when the cache is on).
void saveMemoryCache(LauncherGlobals& globals);
// The whole file, as the engine can take it (at most INT_MAX bytes); empty bytes when it
// cannot be read or is larger.
Bytes readFileBytes(const std::string& path);

// ---- The pieces behind them.

// A new text of the NUL-terminated string; empty for no address.
std::string copyCString(const char* text);
// A request URL (UTF-8) as code page 936 text.
std::string urlToLocalText(const char* utf8Url);
// A theme that names a file directly inside the skin folder (not empty, no device).
bool isSafeThemeName(const std::string& theme);

}  // namespace zorv
