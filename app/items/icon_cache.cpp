#include "app/items/icon_cache.h"

#include <algorithm>

#include "app/config/device_names.h"
#include "app/config/replaced_file.h"
#include "app/items/icon_spec.h"
#include "app/startup/launcher_globals.h"
#include "foundation/system/child_process.h"
#include "foundation/system/folders.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/conversions.h"
#include "foundation/text/double_byte_text.h"
#include "foundation/text/memory.h"

namespace zorv {

bool isSafeCacheName(const std::string& name) {
    return findFirstOfOnCharacters(name, "\\/:") == std::string::npos && name.find("..") == std::string::npos &&
           !isDeviceName(name);
}

std::string iconCacheFolder(const std::string& appDir) { return appDir + "cache\\icon\\"; }

std::string iconCacheFile(const std::string& appDir, const std::string& cacheName) {
    return iconCacheFolder(appDir) + cacheName + ".png";
}

bool ensureIconCache(LauncherGlobals& globals, const std::string& cacheName, const std::string& source) {
    if (!isSafeCacheName(cacheName)) return false;
    const std::string& appDir = globals.appState->appDir;
    const std::string cacheFile = iconCacheFile(appDir, cacheName);
    if (!source.empty() && source[0] == '$') return true;
    if (equalIgnoringCase(source, "URL:|")) return false;
    const std::string folder = iconCacheFolder(appDir);
    if (!isDirectory(folder)) ensureFolder(folder);
    std::string path = source;
    std::replace(path.begin(), path.end(), '/', '\\');
    return extractIconToPng(globals, path, cacheFile);
}

std::optional<std::uint64_t> compressedFileSize(const std::string& path) {
    DWORD high = 0;
    ::SetLastError(NO_ERROR);
    const DWORD low = ::GetCompressedFileSizeW(textToWide(path).c_str(), &high);
    if (low == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR) return std::nullopt;
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

bool extractIconToPng(LauncherGlobals& globals, const std::string& source, const std::string& outputPath) {
    const std::string& appDir = globals.appState->appDir;
    const IconSpec spec = splitIconSpec(source);
    const std::string examined = expandItemPath(globals, spec.iconFile.empty() ? spec.path : spec.iconFile);
    const std::optional<std::uint64_t> size = compressedFileSize(examined);
    if (size && *size > kChildExportThreshold) {
        // The child writes a temporary file that replaces the output only when the child
        // ended well and left an icon: a child that failed, or was ended at its time
        // limit, leaves no file cut short where the icon belongs. The wait runs inside
        // the engine's request callback, so it hands no message on: a reload, a
        // navigation or a script handled there could make the engine drop the request
        // that is then answered. What comes meanwhile, a quit too, waits in the queue.
        const std::wstring program = globals.calls.programFile();
        return replaceFileFromWriter(outputPath, [&](const std::string& temporary) {
            const std::optional<DWORD> code =
                runChildAndWait(program, textToWide(appDir),
                                {L"createCacheIcon", textToWide(source), textToWide(temporary)}, kChildExportTimeoutMs,
                                &waitWithoutMessages);
            return code && *code == 0;
        });
    }
    const Bytes bytes = iconSpecToPngIn(appDir, source);
    return !bytes.empty() && replaceFileContent(outputPath, bytes);
}

}  // namespace zorv
