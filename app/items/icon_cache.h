// The item icons' cache files ("cache\icon\<name>.png" in the program folder): each made
// once from its item's icon specification, a large source converted by a child run of
// the program in its icon export mode. User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

class LauncherGlobals;

// True when the item's icon cache file was made from the source (a special source needs none).
bool ensureIconCache(LauncherGlobals& globals, const std::string& cacheName, const std::string& source);
// The source's icon written as a PNG file, through a temporary file that replaces it;
// true when it was written. A child that converts a large source succeeds only when it
// ends with code 0 and leaves a file that is not empty.
bool extractIconToPng(LauncherGlobals& globals, const std::string& source, const std::string& outputPath);

// ---- The pieces behind them.

// Sources whose size on disk is above this are converted by a child process.
inline constexpr std::uint64_t kChildExportThreshold = 52428800;
// How long the server waits for that child before it gives up on it and ends it.
inline constexpr DWORD kChildExportTimeoutMs = 60000;

// The file's size on disk; none when the system cannot tell (a missing file, a web link,
// a shell name, an unexpanded macro).
std::optional<std::uint64_t> compressedFileSize(const std::string& path);
// A cache name that can be part of a file name in the icon cache folder: no "\", "/",
// ":" (characters, not the second byte of a double-byte one) or "..", and no device name.
// An empty name is one: its file is ".png" in that folder.
bool isSafeCacheName(const std::string& name);
// The icon cache folder of a program folder (appDir, which ends in "\"): "cache\icon\" in it.
std::string iconCacheFolder(const std::string& appDir);
// The cache file of a cache name: the icon cache folder, the name and ".png".
std::string iconCacheFile(const std::string& appDir, const std::string& cacheName);

}  // namespace zorv
