#include "app/items/item_tools.h"

#include <windows.h>
#include <oleauto.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "app/config/device_names.h"
#include "app/config/hot_key_ids.h"
#include "app/config/path_macros.h"
#include "app/config/replaced_file.h"
#include "app/config/script_text.h"
#include "app/items/icon_cache.h"
#include "app/items/icon_spec.h"
#include "app/items/item_texts.h"
#include "app/items/launch_threads.h"
#include "app/startup/launcher_globals.h"
#include "foundation/json/json_document.h"
#include "foundation/system/com_scope.h"
#include "foundation/system/environment_text.h"
#include "foundation/system/file_exists.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/double_byte_text.h"

namespace zorv {
namespace {

// The class id of the Windows Script Host's shell object, which makes internet shortcuts.
constexpr const wchar_t* kScriptShellClassId = L"{F935DC22-1CF0-11d0-ADB9-00C04FD58A0B}";

// A late-bound automation object: methods and properties called by name.
class Automation {
public:
    explicit Automation(IDispatch* object) : object_(object) {}

    // The method's or property's answer; an empty variant (VT_EMPTY) when it failed.
    bool call(const wchar_t* name, WORD kind, std::vector<VARIANT> arguments, VARIANT* result) const {
        DISPID id = 0;
        LPOLESTR member = const_cast<LPOLESTR>(name);
        if (object_ == nullptr || FAILED(object_->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id))) {
            return false;
        }
        DISPPARAMS parameters{};
        DISPID named = DISPID_PROPERTYPUT;
        parameters.rgvarg = arguments.empty() ? nullptr : arguments.data();
        parameters.cArgs = static_cast<UINT>(arguments.size());
        if (kind == DISPATCH_PROPERTYPUT) {
            parameters.rgdispidNamedArgs = &named;
            parameters.cNamedArgs = 1;
        }
        return SUCCEEDED(object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result, nullptr, nullptr));
    }

    // Sets a text property; false when the object refused it.
    bool putText(const wchar_t* name, const std::string& value) const {
        VARIANT text{};
        text.vt = VT_BSTR;
        text.bstrVal = ::SysAllocString(textToWide(value).c_str());
        const bool set = call(name, DISPATCH_PROPERTYPUT, {text}, nullptr);
        ::VariantClear(&text);
        return set;
    }
    bool putNumber(const wchar_t* name, LONG value) const {
        VARIANT number{};
        number.vt = VT_I4;
        number.lVal = value;
        return call(name, DISPATCH_PROPERTYPUT, {number}, nullptr);
    }

private:
    IDispatch* object_;
};

// True when the text holds a character below the blank or DEL.
bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string withRelativeForm(LauncherGlobals& globals, const std::string& path) {
    return globals.settings->priorityRelativePath == 1 ? toEnvironmentPath(globals, path) : path;
}

// The open-file dialog: the chosen file, or empty when cancelled. The filter is pairs of a
// description and a pattern separated by "|".
std::string openFileDialog(LauncherGlobals& globals, HWND owner, const std::string& folder, const std::string& title,
                           const std::string& filter) {
    OpenFileRequest request;
    request.owner = owner;
    const std::string filterText = filter.empty() ? globals.languageTexts->localizedText("filter.all") : filter;
    for (const std::string& piece : splitOnCharacters(filterText, "|")) request.filter += textToWide(piece) + L'\0';
    request.filter += L'\0';
    request.initialFolder = textToWide(folder.empty() ? currentDirectory() : folder);
    request.title = textToWide(title.empty() ? globals.languageTexts->localizedText("tips.openFile") : title);
    return wideToText(globals.calls.chooseFile(request));
}

}  // namespace

std::string shortcutFileName(const std::string& name) {
    // Replaced on UTF-16, so that a trail byte 0x5C or 0x7C of a double-byte character stays.
    std::wstring wide = textToWide(name);
    for (wchar_t& c : wide) {
        if (std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) c = L'_';
    }
    return wideToText(wide);
}

bool createDesktopShortcut(LauncherGlobals& globals, ShortcutKind kind, const std::string& name,
                           const std::string& target, const std::string& description, const std::string& arguments,
                           const std::string& workingFolder) {
    const std::string desktop = wideToText(globals.calls.desktopFolder());
    if (desktop.empty()) return false;
    const std::string fileName = shortcutFileName(name);
    const std::string extension = kind == ShortcutKind::InternetShortcut ? ".url" : ".lnk";
    // The name comes from the page: "CON.lnk" would be the console, in every folder.
    if (isDeviceName(fileName + extension)) return false;
    std::string file = desktop + fileName + extension;
    if (globals.systemHelper->fileExistsNative(file)) file = desktop + fileName + "-" + randomText({}) + extension;
    if (kind == ShortcutKind::InternetShortcut) return createUrlShortcut(globals, file, target, {}, {});
    ShellLinkRequest link;
    link.linkPath = textToWide(file);
    link.target = textToWide(target);
    link.description = textToWide(description);
    link.arguments = textToWide(arguments);
    link.workingDirectory = textToWide(workingFolder);
    link.showCommand = SW_SHOW;
    return globals.calls.createShellLink(link);
}

bool createUrlShortcut(LauncherGlobals& globals, const std::string& file, const std::string& target,
                       const std::string& iconLocation, const std::string& hotKey) {
    // The texts become values of INI lines: a line break would start keys of its own.
    if (hasControlCharacter(target) || hasControlCharacter(iconLocation)) return false;
    const std::string path = lowerAscii(fileExtension(file)) == ".url" ? file : file + ".url";
    bool saved = false;
    {
        ComScope com(COINIT_APARTMENTTHREADED);
        CLSID shellClass{};
        ComPointer<IDispatch> shell;
        if (SUCCEEDED(::CLSIDFromString(kScriptShellClassId, &shellClass)) &&
            SUCCEEDED(::CoCreateInstance(shellClass, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                         IID_IDispatch, shell.put()))) {
            VARIANT name{};
            name.vt = VT_BSTR;
            name.bstrVal = ::SysAllocString(textToWide(path).c_str());
            VARIANT made{};
            const bool created =
                Automation(shell.get()).call(L"CreateShortcut", DISPATCH_METHOD, {name}, &made) && made.vt == VT_DISPATCH;
            ::VariantClear(&name);
            if (created) {
                // An internet shortcut has no window style, icon or hot key of its own: a
                // property it refuses is left out, and the shortcut is still saved.
                const Automation shortcut(made.pdispVal);
                shortcut.putText(L"TargetPath", target);
                shortcut.putNumber(L"WindowStyle", 2);
                shortcut.putText(L"IconLocation", iconLocation);
                globals.iniFile->writeString(path, kInternetShortcutSection, "IconFile", iconLocation);
                globals.iniFile->writeString(path, kInternetShortcutSection, "IconIndex", "0");
                shortcut.putText(L"Hotkey", hotKey);
                saved = shortcut.call(L"Save", DISPATCH_METHOD, {}, nullptr);
            }
            ::VariantClear(&made);
        }
    }
    if (saved && fileExists(path)) return true;
    // A system whose script host makes no internet shortcuts: the file is the INI text
    // that such a shortcut is, written whether or not a file of that name was there.
    const IniFile& ini = *globals.iniFile;
    return ini.writeString(path, kInternetShortcutSection, "URL", target) &&
           ini.writeString(path, kInternetShortcutSection, "IconFile", iconLocation) &&
           ini.writeString(path, kInternetShortcutSection, "IconIndex", "0");
}

bool isSafeCacheKey(const std::string& cacheKey) { return !cacheKey.empty() && isSafeCacheName(cacheKey); }

void deleteIconCache(LauncherGlobals& globals, const std::string& cacheKey) {
    // The key comes from the page: one that could name a file elsewhere is refused.
    if (!isSafeCacheKey(cacheKey)) return;
    deleteFile(iconCacheFile(globals.appState->appDir, cacheKey));
}

bool chooseCustomIcon(LauncherGlobals& globals, const std::string& cacheKey, const std::string& itemPath,
                      std::string& iconLocation) {
    if (!isSafeCacheKey(cacheKey)) return false;
    const std::string cacheFile = iconCacheFile(globals.appState->appDir, cacheKey);
    const HWND owner = globals.appState->mainWindowHandle;
    const std::string file =
        openFileDialog(globals, owner, {}, {}, globals.languageTexts->localizedText("filter.customIcon"));
    if (file.empty()) return false;
    const std::string location = withRelativeForm(globals, file);
    iconLocation = location;
    const std::string extension = lowerAscii(fileExtension(file));
    if (extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".bmp") {
        iconLocation = location + ",0";
        // Copied beside the cache file, which it replaces only once it is whole: a copy
        // stopped part-way would be served as the item's icon from then on. The copy keeps
        // the picture's attributes: read-only, it could be opened neither for its flush
        // nor, as the cache file, replaced by a later choice.
        return replaceFileFromWriter(cacheFile, [&](const std::string& temporary) {
            const std::wstring copy = textToWide(temporary);
            if (!::CopyFileW(textToWide(file).c_str(), copy.c_str(), TRUE)) return false;
            const DWORD attributes = ::GetFileAttributesW(copy.c_str());
            const DWORD writable = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
            return attributes != INVALID_FILE_ATTRIBUTES &&
                   ::SetFileAttributesW(copy.c_str(), writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL) != FALSE;
        });
    }
    if (extension == ".ico") {
        iconLocation = file + ",0";
        return extractIconToPng(globals, iconLocation, cacheFile);
    }
    if (extension == ".exe" || extension == ".dll") {
        std::wstring chosen = textToWide(file);
        int index = 0;
        if (!globals.calls.chooseIcon(owner, chosen, index)) {
            iconLocation.clear();
            return false;
        }
        iconLocation = withRelativeForm(globals, wideToText(chosen)) + "," + decimalText(index);
        return extractIconToPng(globals, itemPath + "|" + iconLocation, cacheFile);
    }
    return extractIconToPng(globals, file, cacheFile);
}

std::string pickIconLocation(LauncherGlobals& globals, const std::string& specification) {
    const IconSpec spec = splitIconSpec(specification);
    std::wstring file = textToWide(spec.iconFile);
    int index = spec.index;
    if (!globals.calls.chooseIcon(globals.appState->mainWindowHandle, file, index)) return {};
    return withRelativeForm(globals, wideToText(file)) + "," + decimalText(index);
}

void registerItemHotKeys(LauncherGlobals& globals, const std::string& json) {
    registerItemHotKeysWith(globals, json, &keyNameToVirtualKey);
}

void registerItemHotKeysWith(LauncherGlobals& globals, const std::string& json, KeyNameResolver resolver) {
    const HWND window = globals.appState->mainWindowHandle;
    JsonDocument& registry = *globals.itemHotKeys;
    std::vector<std::string> ids;
    registry.keys({}, ids);
    for (const std::string& id : ids) ::UnregisterHotKey(window, std::atoi(id.c_str()));
    registry.load();

    JsonDocument list;
    list.load(json);
    const int count = list.countAt();
    int next = kFirstItemHotKeyId - 1;
    for (int i = 0; i < count; ++i) {
        const std::string element = "[" + decimalText(i) + "]";
        const std::string key = list.asText(element + ".key");
        const std::string cid = list.asText(element + ".cid");
        const std::string id = list.asText(element + ".id");
        if (key.empty() || cid.empty() || id.empty()) continue;
        // A later element with the same key takes it over.
        ids.clear();
        registry.keys({}, ids);
        for (const std::string& registered : ids) {
            if (registry.asText(registered + ".key") == key) ::UnregisterHotKey(window, std::atoi(registered.c_str()));
        }
        const HotKeyParts parts = splitHotKeyText(key);
        const int virtualKey = resolver(parts.keyName);
        if (virtualKey < 1) continue;
        ++next;
        if (!::RegisterHotKey(window, next, parts.modifiers, static_cast<UINT>(virtualKey))) continue;
        const std::string name = decimalText(next);
        registry.setString(name + ".key", key);
        registry.setString(name + ".cid", cid);
        registry.setString(name + ".id", id);
    }
}

std::string toEnvironmentPath(LauncherGlobals& globals, const std::string& path) {
    const PathMacros& macros = initPathMacros(*globals.pathMacros, globals.appState->appDir);
    if (macros.programFolder.size() < 2) return path;
    return replaceFolderNoCase(replaceFolderNoCase(path, macros.programFolder, "%mp%"), macros.drive, "%mr%");
}

namespace {

bool showInFolderWith(const SystemHelper& helper, const SystemCalls& calls, const std::string& path, bool edit) {
    if (!helper.fileExistsNative(path)) return false;
    return calls.showInFolder(textToWide(path), edit);
}

// Only the helper and the calls it is given, so that it may run outside a thread's use
// of the globals.
void openLocationWith(const SystemHelper& helper, const SystemCalls& calls, const std::string& text) {
    void* redirection = nullptr;
    const bool redirected = helper.disableFsRedirection(redirection);
    {
        ComScope com(COINIT_MULTITHREADED);
        showInFolderWith(helper, calls, expandEnvironment(text), false);
    }
    if (redirected) helper.revertFsRedirection(redirection);
}

}  // namespace

bool showInFolder(LauncherGlobals& globals, const std::string& path, bool edit) {
    return showInFolderWith(*globals.systemHelper, globals.calls, path, edit);
}

void openFileLocation(LauncherGlobals& globals, const std::string& text) {
    openLocationWith(*globals.systemHelper, globals.calls, text);
}

void openFileLocation(LauncherGlobals& globals, GlobalsUse& use, const std::string& text) {
    // The shell may take long to open the folder (a slow network path): the thread does
    // it on copies of its own, outside its use of the globals, so the exit need not wait.
    const SystemHelper helper = *globals.systemHelper;
    const SystemCalls& calls = globals.calls;
    use.outside([&] { openLocationWith(helper, calls, text); });
}

}  // namespace zorv
