#include "app/items/store_apps.h"

#include <algorithm>
#include <array>
#include <memory>

#include "app/items/item_launcher.h"
#include "app/items/item_texts.h"
#include "app/startup/launcher_globals.h"
#include "foundation/json/json_document.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/child_process.h"
#include "foundation/system/thread_wait.h"
#include "foundation/system/whole_file.h"
#include "foundation/system/unique_handle.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/double_byte_text.h"
#include "foundation/text/wide_case.h"
#include "uikit/windows/ui_application.h"
#include "xml/xml_document.h"

namespace zorv {
namespace {

constexpr std::uint64_t kCacheLifeMs = 300000;
// The lists' line breaks, once every CR LF, CR and LF has become one LF (withLineFeeds).
constexpr std::string_view kLineBreak = "\n";
constexpr std::string_view kBlankLine = "\n\n";
constexpr std::string_view kStartMenuScript =
    "Get-StartApps | Where-Object {$_.AppID -like '*!*'} | Format-List Name,AppID | foreach($_) { echo $_ `n } > '";
constexpr std::string_view kPackageScript =
    "Get-AppxPackage -PackageTypeFilter Main | Where-Object {($_.Status -eq 'Ok')} | Format-List "
    "Name,InstallLocation,PackageFamilyName | foreach($_) { echo $_ `n }";

// The text with every line break (CR LF, a lone CR or a lone LF) as one LF, so that no
// CR is left at the end of a value.
std::string withLineFeeds(std::string_view text) {
    return replaceOnCharacters(replaceOnCharacters(text, "\r\n", "\n"), "\r", "\n");
}

// The characters that open and close a PowerShell single-quoted string: the apostrophe
// and the four typographic single quotes.
bool isPowerShellQuote(wchar_t c) { return c == L'\'' || (c >= 0x2018 && c <= 0x201B); }

// The text as the inside of a PowerShell single-quoted string: each of its quotes
// doubled, which PowerShell reads as that one quote. Done on UTF-16, which is what
// PowerShell reads, so that a quote is never taken for part of a double-byte character.
std::string quotedForPowerShell(const std::string& text) {
    std::wstring quoted;
    for (wchar_t c : textToWide(text)) {
        quoted += c;
        if (isPowerShellQuote(c)) quoted += c;
    }
    return wideToText(quoted);
}

// The value of a "Label : value" line: after its first ": ", trimmed; false without one.
bool lineValue(const std::string& line, std::string& value) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) return false;
    value = trimBlanks(std::string_view(line).substr(colon + 1));
    return true;
}

// Reads the Start menu's list through PowerShell: the names by AppID, empty when it
// could not run, wrote nothing or was ended at the limit (a run ended midway may have
// left half a list).
std::map<std::string, std::string> readStartMenuNames(LauncherGlobals& globals, const std::wstring& powerShell,
                                                      DWORD limitMs) {
    const std::string file = globals.appState->appDir + "cache\\" + randomText({}) + ".txt";
    ShellRunOptions hidden;
    hidden.parameters = startMenuParameter(file);
    hidden.showMode = SW_HIDE;
    hidden.wait = true;
    hidden.waitLimitMs = limitMs;
    hidden.silent = true;
    const bool ran = shellRun(globals, {}, wideToText(powerShell), hidden) != 0;
    const Bytes bytes = ran ? readWholeFile(textToWide(file)).value_or(Bytes{}) : Bytes{};
    deleteFile(file);
    return parseStartMenuList(wideBytesToText(bytes));
}

// The logo of application k: the first of the square logos that is named, else the
// package's logo.
std::string logoOf(const XmlNode& root, const std::string& application) {
    static constexpr std::array<const char*, 6> kLogos = {"Square44x44Logo",   "Square30x30Logo", "Square150x150Logo",
                                                          "Square310x310Logo", "Square70x70Logo", "Square71x71Logo"};
    const XmlNode visual = root.selectSingleNode(application + "/uap:VisualElements");
    for (const char* name : kLogos) {
        std::string logo = visual.attributeValue(name);
        if (!logo.empty()) return logo;
    }
    return root.selectSingleNode("/Package/Properties/Logo").value();
}

bool isFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(textToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The full form of a path ("." and ".." resolved); empty when the system cannot make it.
std::wstring fullPath(const std::string& path) {
    const std::wstring wide = textToWide(path);
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return {};
    std::wstring full(size, L'\0');
    full.resize(::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
    return full;
}

// The package's file that the manifest names: installLocation + "\" + name, when that
// stays inside the package folder; empty for a name that leaves it ("..\..\x") or names
// the folder itself ("."). The manifest is the package's, not ours to trust.
std::string packageFile(const std::string& installLocation, const std::string& name) {
    if (name.empty()) return {};
    const std::string path = installLocation + "\\" + name;
    const std::wstring folder = fullPath(installLocation + "\\");
    const std::wstring full = fullPath(path);
    if (folder.empty() || full.size() <= folder.size() || !startsWithIgnoringCaseW(full, folder)) {
        return {};
    }
    return path;
}

// The logo file that exists: the named one, or one of its scale variants; empty when
// none does.
std::string existingLogo(const std::string& logoPath) {
    if (logoPath.empty()) return {};
    if (isFile(logoPath)) return logoPath;
    const std::string folder = directoryOf(logoPath);
    const std::string extension = fileExtension(logoPath);
    const std::string name = fileNameOf(logoPath, true);
    const std::string stem = name.substr(0, name.size() - extension.size());
    for (const char* scale : {".scale-150", ".scale-200", ".scale-400", ".scale-125", ".scale-100"}) {
        const std::string variant = folder + stem + scale + extension;
        if (isFile(variant)) return variant;
    }
    return {};
}

// The entries of one package's applications, appended to the list.
void addPackageEntries(XmlDocument& manifest, const StorePackage& package,
                       const std::map<std::string, std::string>& startMenuNames, JsonDocument& list) {
    const Bytes bytes = readWholeFile(textToWide(package.installLocation + "\\AppxManifest.xml")).value_or(Bytes{});
    const std::string text(reinterpret_cast<const char*>(bytes.data()),
                           std::find(bytes.begin(), bytes.end(), std::uint8_t{0}) - bytes.begin());
    if (!manifest.parseText(text)) return;
    const XmlNode root = manifest.documentNode();
    int count = 0;
    const XmlNode applications = root.selectSingleNode("/Package/Applications");
    // The children are a ring: the walk ends where it began.
    const XmlNode first = applications.firstChild();
    XmlNode child = first;
    do {
        if (child.nodeType() == xml::kXmlElement && child.name() == "Application") ++count;
        child = child.nextSibling();
    } while (child.record() != nullptr && child.record() != first.record());
    std::string name = package.name;
    for (int k = 0; k < count; ++k) {
        const std::string application = "/Package/Applications/Application[" + decimalText(k) + "]";
        const std::string displayName = root.selectSingleNode("/Package/Properties/DisplayName").value();
        const std::string appId = root.selectSingleNode(application).attributeValue("Id");
        const auto startName = startMenuNames.find(package.familyName + "!" + appId);
        const bool isUser = startName != startMenuNames.end() && !startName->second.empty();
        if (isUser) {
            name = startName->second;
        } else if (lowerAscii(displayName.substr(0, 12)) != "ms-resource:") {
            name = displayName;
        }
        std::string logoPath = existingLogo(packageFile(package.installLocation, logoOf(root, application)));
        if (logoPath.empty()) {
            logoPath = packageFile(package.installLocation, root.selectSingleNode("/Package/Properties/Logo").value());
            if (logoPath.empty() || !isFile(logoPath)) continue;
        }
        JsonNode entry = list.appendElement();
        entry.setString("Name", name);
        entry.setString("Icon", replaceOnCharacters(logoPath, "\\", "/"));
        entry.setString("Cmd", "Shell:AppsFolder\\" + package.familyName + "!" + appId);
        entry.setBool("IsUser", isUser);
    }
}

std::uint64_t systemTick() { return ::GetTickCount64(); }

// One request of the user-interface thread: its own result, which no other scan touches.
struct ScanRequest {
    LauncherGlobals* globals;
    StoreAppScanner* scanner;
    std::string result;
};

DWORD WINAPI storeAppThread(void* parameter) noexcept {
    auto* request = static_cast<ScanRequest*>(parameter);
    return guardedCall(
        [&] {
            request->result = request->scanner->scanStoreApps(*request->globals);
            return DWORD{0};
        },
        [] { return DWORD{1}; });
}

}  // namespace

std::map<std::string, std::string> parseStartMenuList(const std::string& text) {
    std::map<std::string, std::string> names;
    const std::string joined = replaceOnCharacters(withLineFeeds(text), "\n        ", "");
    for (const std::string& piece : splitOnCharacters(joined, kBlankLine)) {
        if (piece.find("Name  :") == std::string::npos) continue;
        const std::vector<std::string> lines = splitOnCharacters(piece, kLineBreak);
        if (lines.size() != 3) continue;
        std::string name;
        std::string appId;
        if (!lineValue(lines[1], name) || !lineValue(lines[2], appId)) continue;
        if (appId.find('!') == std::string::npos || name.empty() || appId.empty()) continue;
        names[appId] = name;
    }
    return names;
}

std::vector<StorePackage> parsePackageList(const std::string& text) {
    std::vector<StorePackage> packages;
    const std::string joined = replaceOnCharacters(withLineFeeds(text), "\n" + std::string(20, ' '), "");
    for (std::string piece : splitOnCharacters(joined, kBlankLine)) {
        piece += kBlankLine;
        StorePackage package{textBetween(piece, "Name              : ", kLineBreak),
                             textBetween(piece, "InstallLocation   : ", kLineBreak),
                             textBetween(piece, "PackageFamilyName : ", kLineBreak)};
        if (!package.name.empty() && !package.installLocation.empty() && !package.familyName.empty()) {
            packages.push_back(std::move(package));
        }
    }
    return packages;
}

std::string storeAppListJson(const std::vector<StorePackage>& packages,
                             const std::map<std::string, std::string>& startMenuNames) {
    JsonDocument list;
    list.load();
    XmlDocument manifest;
    manifest.createEmpty();
    for (const StorePackage& package : packages) addPackageEntries(manifest, package, startMenuNames, list);
    return list.toJson();
}

std::string startMenuParameter(const std::string& file) {
    return "\"" + std::string(kStartMenuScript) + quotedForPowerShell(file) + "'\"";
}

std::wstring packageListCommand(const std::wstring& powerShell) {
    return L"\"" + powerShell + L"\" \"" + textToWide(kPackageScript) + L"\"";
}

StoreAppScanner::StoreAppScanner(Clock clock, DWORD runLimitMs)
    : clock_(clock ? std::move(clock) : Clock(&systemTick)), runLimitMs_(runLimitMs) {}

std::string StoreAppScanner::scanStoreApps(LauncherGlobals& globals) {
    // A second request waits here for the running scan and then takes its text.
    std::lock_guard guard(lock_);
    if (clock_() - lastScanTick_ < kCacheLifeMs && !cache_.empty()) return cache_;
    std::string text = scanNow(globals);
    lastScanTick_ = clock_();
    cache_ = text;
    return text;
}

std::string StoreAppScanner::scanNow(LauncherGlobals& globals) const {
    const std::wstring powerShell = globals.calls.systemProgramPath(SystemProgram::PowerShell);
    // A PowerShell that hangs, or a program it started that keeps its output open, is
    // given up at the limit like a failed one: no names, no packages.
    const std::map<std::string, std::string> names = readStartMenuNames(globals, powerShell, runLimitMs_);
    std::string output;
    std::string error;
    DWORD exitCode = 0;
    std::vector<StorePackage> packages;
    if (runAndCaptureOutput(packageListCommand(powerShell), output, error, exitCode, runLimitMs_)) {
        packages = parsePackageList(output);
    }
    return storeAppListJson(packages, names);
}

std::string getStoreApps(LauncherGlobals& globals) {
    if (!globals.storeAppScanner.exists()) globals.storeAppScanner.make();
    return getStoreAppsWith(globals, *globals.storeAppScanner);
}

std::string getStoreAppsWith(LauncherGlobals& globals, StoreAppScanner& scanner) {
    ScanRequest request{&globals, &scanner, {}};
    ThreadWait how;
    how.parameter = &request;
    how.wait = true;
    how.processMessages = true;
    how.messageWait = &UiApplication::runNestedLoop;
    DWORD exitCode = 0;
    how.exitCode = &exitCode;
    if (!runThreadAndWait(&storeAppThread, how)) return {};
    return request.result;
}

}  // namespace zorv
