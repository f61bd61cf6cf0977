// The Store apps of the user, for the page.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zorv {

class LauncherGlobals;

// The Store-app list as JSON text; empty when it cannot be gathered.
std::string getStoreApps(LauncherGlobals& globals);

// --- The scan's own steps ---

// One package of the package list.
struct StorePackage {
    std::string name;
    std::string installLocation;
    std::string familyName;
};

// The Start menu's names by AppID, from its list (pieces of "Name  : " and "AppID : ").
// Lines end at any line break: CR LF, a lone CR or a lone LF.
std::map<std::string, std::string> parseStartMenuList(const std::string& text);
// The packages of the package list whose three values are all there (lines as above).
std::vector<StorePackage> parsePackageList(const std::string& text);
// The list's JSON text for these packages: an array of entries, or {} with none. A logo
// is a file inside its package folder: a manifest's path that leaves the folder, or
// names the folder itself, gives no icon.
std::string storeAppListJson(const std::vector<StorePackage>& packages,
                             const std::map<std::string, std::string>& startMenuNames);
// The PowerShell parameter that writes the Start menu's list into the file, the file's
// path in a single-quoted string: each of PowerShell's single quotes in it (the
// apostrophe and U+2018 to U+201B, any of which would end the string) doubled.
std::string startMenuParameter(const std::string& file);
// The command line that lists the packages.
std::wstring packageListCommand(const std::wstring& powerShell);

// How long each of the scan's PowerShell runs may run (the package listing: and hold its
// output open) before it is ended and the scan goes on without what it would have given:
// the Start menu's names, or the packages.
inline constexpr DWORD kPowerShellRunLimitMs = 60000;

// Scans at most once per 300 seconds: a request within that time, or one that comes
// while a scan runs, gets the last scan's text. Any thread; scans never overlap.
class StoreAppScanner {
public:
    using Clock = std::function<std::uint64_t()>;
    explicit StoreAppScanner(Clock clock = {}, DWORD runLimitMs = kPowerShellRunLimitMs);
    // The JSON text of the Store apps (a copy of the cached one within 300 s).
    std::string scanStoreApps(LauncherGlobals& globals);

private:
    std::string scanNow(LauncherGlobals& globals) const;

    Clock clock_;
    DWORD runLimitMs_;
    std::mutex lock_;
    std::uint64_t lastScanTick_ = 0;
    std::string cache_;
};

// getStoreApps with the scanner given: a worker thread scans while the calling thread
// waits, dispatching its window messages.
std::string getStoreAppsWith(LauncherGlobals& globals, StoreAppScanner& scanner);

}  // namespace zorv
