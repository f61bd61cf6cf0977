// The resource server: every request either web view is about to load passes through
// serveRequest, which answers the program's pages, themes, item icons and local files
// or leaves the request to the engine. It also makes the icon cache files and saves the
// memory cache. Runs on the user-interface thread, inside the engine's calls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/text/conversions.h"
#include "webview/adapters/callback_adapter.h"

namespace zorv {

class LauncherGlobals;

// The load-URL-begin routine of both views; its parameter is the LauncherGlobals.
// True when it gave the engine the request's data.
bool ZORV_ROUTINE_CALL serveRequest(engine::View view, void* globals, const char* utf8Url, engine::NetJob job);
// True when the item's icon cache file was made from the source (a special source needs none).
bool ensureIconCache(LauncherGlobals& globals, const std::string& cacheName, const std::string& source);
// The source's icon written as a PNG file, through a temporary file that replaces it;
// true when it was written. A child that converts a large source succeeds only when it
// ends with code 0 and leaves a file that is not empty.
bool extractIconToPng(LauncherGlobals& globals, const std::string& source, const std::string& outputPath);
// The memory cache and the page's key list written beside it (when the cache is on).
void saveMemoryCache(LauncherGlobals& globals);
// The whole file; empty bytes when it cannot be read.
Bytes readFileBytes(const std::string& path);

// ---- The pieces behind them.

// Sources whose size on disk is above this are converted by a child process.
inline constexpr std::uint64_t kChildExportThreshold = 52428800;
// How long the server waits for that child before it gives up on it and ends it.
inline constexpr DWORD kChildExportTimeoutMs = 60000;

// A new text of the NUL-terminated string; empty for no address.
std::string copyCString(const char* text);
// A request URL (UTF-8) as code page 936 text.
std::string urlToLocalText(const char* utf8Url);
// The file's size on disk; none when the system cannot tell (a missing file, a web link,
// a shell name, an unexpanded macro).
std::optional<std::uint64_t> compressedFileSize(const std::string& path);
// A cache name that can be part of a file name in the icon cache folder: no "\", "/",
// ":" (characters, not the second byte of a double-byte one) or "..", and no device name.
bool isSafeCacheName(const std::string& name);
// A theme that names a file directly inside the skin folder (not empty, no device).
bool isSafeThemeName(const std::string& theme);

}  // namespace zorv
