#include "app/bridge/resource_server.h"

#include <shellapi.h>

#include <algorithm>
#include <climits>

#include "app/bridge/main_page_bridge.h"
#include "app/bridge/page_replies.h"
#include "app/bridge/resource_images.h"
#include "app/config/device_names.h"
#include "app/config/replaced_file.h"
#include "app/items/icon_spec.h"
#include "app/startup/launcher_globals.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/unique_handle.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/double_byte_text.h"
#include "foundation/text/memory.h"

namespace zorv {
namespace {

constexpr std::string_view kScheme = "velq:";
constexpr std::string_view kFilePrefix = "file:///";
constexpr std::string_view kIconPrefix = "cache/icon/";
constexpr std::string_view kLocalPrefix = "$local/";
constexpr std::string_view kLibraryScripts =
    "/lib/jQuery v3.5.1.min.js,/lib/jquery.ui.position.min.js,/lib/jquery.contextMenu.min.js,/lib/zui.min.js,"
    "/lib/zui.sortable.min.js,/lib/less.min.js,/lib/PinYin.min.js";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The last match of the scheme word, letter case ignored.
std::size_t lastSchemeWord(const std::string& text) {
    std::size_t found = std::string::npos;
    for (std::size_t at = 0; (at = findIgnoringCase(text, kScheme, at)) != std::string::npos; ++at) found = at;
    return found;
}

// One request of one view, answered through the engine of the launcher.
class RequestAnswer {
public:
    RequestAnswer(LauncherGlobals& globals, engine::View view, engine::NetJob job)
        : globals_(globals), api_(globals.calls.webEngine().api()), view_(view), job_(job) {}

    bool serve(const std::string& url);

private:
    bool serveScheme(const std::string& path);
    bool serveIcon(const std::string& request);
    bool serveLocal(const std::string& rest);

    void setResponseData(ByteView bytes) {
        // The engine is always handed an address, also for no bytes.
        static const std::uint8_t kNothing = 0;
        callEngine(api_.wkeNetSetData, job_, bytes.empty() ? static_cast<const void*>(&kNothing) : bytes.data(),
                   static_cast<int>(bytes.size()));
    }
    bool answerBytes(ByteView bytes) {
        setResponseData(bytes);
        return true;
    }
    // The answer of a missing file: the request counts as answered, so that the engine
    // does not look for the file by itself either.
    bool answerNothing() { return answerBytes({}); }
    // What reads a file outside the resource pack or writes into the cache folders is for
    // the launcher's own pages alone, in either view: a page the view was led to (a site,
    // a local page) must not read the user's files, learn which of them exist, fill the
    // caches or start the icon-export child.
    bool foreignPage() const { return !isOwnPageView(globals_, view_); }
    // A file outside the pack (a local file, the theme, a debug script): another page's
    // request reads as a missing file.
    bool answerFile(const std::string& path) {
        return foreignPage() ? answerNothing() : answerBytes(readFileBytes(path));
    }
    bool answerRequest(const std::string& key, const std::string& path, ByteView bytes);
    Bytes cachedIcon(const std::string& cacheName, const std::string& source, const std::string& cacheFile);
    Bytes specialIconBytes(const std::string& source) const;

    bool memoryCacheOn() const { return globals_.settings->MemoryCache == 1; }
    bool existsNative(const std::string& path) const { return globals_.systemHelper->fileExistsNative(path); }
    const std::string& appDir() const { return globals_.appState->appDir; }

    LauncherGlobals& globals_;
    const engine::EngineApi& api_;
    engine::View view_;  // the view whose page asks
    engine::NetJob job_;
};

bool RequestAnswer::serve(const std::string& url) {
    std::string path = urlToLocalText(url.c_str());
    if (startsWithIgnoringCase(path, kFilePrefix)) path.erase(0, kFilePrefix.size());
    const std::size_t scheme = lastSchemeWord(path);
    const std::string underScheme = scheme == std::string::npos ? std::string() : path.substr(scheme + kScheme.size());
    if (!underScheme.empty()) return serveScheme(underScheme);

    if (startsWithIgnoringCase(path, kIconPrefix)) return serveIcon(path.substr(kIconPrefix.size()));
    if (startsWithIgnoringCase(path, "images/") || startsWithIgnoringCase(path, "lib/")) {
        return answerBytes(globals_.resourcePack->readFile(path));
    }
    if (startsWithIgnoringCase(path, kLocalPrefix)) return serveLocal(path.substr(kLocalPrefix.size()));
    return false;
}

bool RequestAnswer::serveScheme(const std::string& path) {
    if (startsWithIgnoringCase(path, "skin/")) {
        // Every theme request gets the configured theme, whatever name it carries.
        const std::string& theme = globals_.settings->theme;
        if (theme.empty() || startsWithIgnoringCase(theme, "default.")) return answerBytes(ByteView(
            reinterpret_cast<const std::uint8_t*>("\r\n"), 2));
        // A theme that would name a file outside the skin folder reads as a missing one.
        if (!isSafeThemeName(theme)) return answerNothing();
        return answerFile(appDir() + "skin\\" + theme);
    }
    if (lowerAscii(path) == "/js/lib.js") return answerBytes(globals_.resourcePack->readFiles(kLibraryScripts));
    if (globals_.settings->debug != 0) {
        if (path == "/js/main.min.js") return answerFile(appDir() + "app\\js\\main.js");
        if (path == "/js/set.min.js") return answerFile(appDir() + "app\\js\\set.js");
    }
    return answerBytes(globals_.resourcePack->readFile(path));
}

bool RequestAnswer::serveLocal(const std::string& rest) {
    // Any file of the user's may be asked for: only the launcher's own pages get it
    // (answerFile), in either view.
    // The page ends the path with one character of its own, which is dropped; with
    // nothing after the prefix there is no path, which reads as a missing file too.
    std::string path = rest.empty() ? rest : rest.substr(0, rest.size() - 1);
    std::replace(path.begin(), path.end(), '/', '\\');
    // A device is no file: it reads as a missing one.
    if (path.empty() || pathNamesDevice(path)) return answerNothing();
    return answerFile(path);
}

bool RequestAnswer::serveIcon(const std::string& request) {
    // The icons of the user's items: the route reads any picture file whole, tells which
    // files exist, writes the icon cache and the memory cache and may start the export
    // child. Another page gets nothing of it, whatever its request holds.
    if (foreignPage()) return answerNothing();
    const std::string decoded = replaceOnCharacters(replaceOnCharacters(request, "%46", "."), "%23", "#");
    // Cut on characters: the second byte of a double-byte character may be "|".
    const std::vector<std::string> parts = splitOnCharacters(decoded, "||");
    if (parts.size() != 3) return false;
    const std::string& key = parts[0];
    const std::string& cacheName = parts[1];
    std::string source = parts[2];
    // The cache name becomes a file name: one that could leave the cache folder is refused
    // before any file is looked at.
    if (!isSafeCacheName(cacheName)) return false;

    if (!source.empty() && source.back() == '/') source.pop_back();
    const std::string full = expandItemPath(globals_, source);
    const std::string own = full.substr(0, findOnCharacters(full, "|"));
    const bool special = !own.empty() && own[0] == '$';
    const bool webLink = own.starts_with("URL:");

    if (memoryCacheOn()) {
        if (!special && !webLink && !existsNative(own)) return answerBytes(transparentPixelPng());
        if (globals_.memoryCache->containsKey(key)) {
            const HashItem held = globals_.memoryCache->get(key);
            const Bytes* bytes = std::get_if<Bytes>(&held);
            if (bytes != nullptr && !bytes->empty()) return answerBytes(*bytes);
        }
    }

    const std::string cacheFile = iconCacheFile(appDir(), cacheName);
    if (special) return answerBytes(specialIconBytes(own));
    if (startsWithIgnoringCase(own, "URL:")) {
        if (full.empty() || equalIgnoringCase(full, "URL:|") || equalIgnoringCase(full, "URL:")) {
            return answerBytes(defaultLinkIconPng());
        }
        const Bytes cached = cachedIcon(cacheName, full, cacheFile);
        return cached.empty() ? answerBytes(defaultLinkIconPng()) : answerRequest(key, {}, cached);
    }
    if (!existsNative(own)) return answerRequest(key, {}, transparentPixelPng());
    if (equalIgnoringCase(cacheName, "0")) return answerBytes(iconSpecToPngIn(appDir(), own));
    const Bytes cached = cachedIcon(cacheName, full, cacheFile);
    return cached.empty() ? false : answerRequest(key, {}, cached);
}

// A cache file that is empty or cannot be read (a write that failed, a child that was
// ended) counts as missing: the icon is made again instead of being served as nothing.
Bytes RequestAnswer::cachedIcon(const std::string& cacheName, const std::string& source,
                                const std::string& cacheFile) {
    Bytes cached = readFileBytes(cacheFile);
    if (cached.empty() && ensureIconCache(globals_, cacheName, source)) cached = readFileBytes(cacheFile);
    return cached;
}

bool RequestAnswer::answerRequest(const std::string& key, const std::string& path, ByteView bytes) {
    const Bytes data = bytes.empty() ? readFileBytes(path) : Bytes(bytes.begin(), bytes.end());
    // An empty answer is no icon: kept, it would hide the icon once it can be made.
    if (memoryCacheOn() && !data.empty()) {
        globals_.memoryCache->set(key, data);
        saveMemoryCache(globals_);
    }
    return answerBytes(data);
}

Bytes RequestAnswer::specialIconBytes(const std::string& source) const {
    if (const std::optional<SpecialIcon> icon = specialIconOfName(source)) {
        return globals_.appState->specialIcons.png(*icon);
    }
    if (source.starts_with("$$")) return globals_.resourcePack->readFile("/images/icon/" + source.substr(2) + ".png");
    return {};
}

}  // namespace

std::string copyCString(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

std::string urlToLocalText(const char* utf8Url) { return wideToText(textToWide(copyCString(utf8Url), CP_UTF8)); }

bool ZORV_ROUTINE_CALL serveRequest(engine::View view, void* globals, const char* utf8Url, engine::NetJob job) {
    return guardedCall(
        [&] {
            if (globals == nullptr) return false;
            return RequestAnswer(*static_cast<LauncherGlobals*>(globals), view, job).serve(copyCString(utf8Url));
        },
        [] { return false; });
}

bool isSafeThemeName(const std::string& theme) { return !theme.empty() && isSafeCacheName(theme); }

void saveMemoryCache(LauncherGlobals& globals) {
    if (globals.settings->MemoryCache != 1) return;
    const std::string& appDir = globals.appState->appDir;
    // Both files are read at the next start: each replaces the old one only once it is
    // whole, so that a kill during the save leaves the last one as it was.
    const HashTable& cache = *globals.memoryCache;
    replaceFileFromWriter(appDir + "cache\\MemoryCache.dat",
                          [&](const std::string& temporary) { return cache.saveImageFile(textToWide(temporary)); });
    // Without the panel's view there is no page to ask: the key list on disk stays.
    if (globals.mainWebView->viewHandle() == nullptr) return;
    const std::string keys = globals.mainWebView->runScriptInMainFrame("getCacheKey()");
    replaceFileContent(appDir + "cache\\MemoryCacheKey.json",
                       ByteView(reinterpret_cast<const std::uint8_t*>(keys.data()), keys.size()));
    pageReplies(globals).memoryCacheKey.forget();  // its time may not have moved
}

Bytes readFileBytes(const std::string& path) {
    // The engine takes a length of type int: a larger file cannot be answered.
    return readWholeFile(textToWide(path), INT_MAX).value_or(Bytes{});
}

}  // namespace zorv
