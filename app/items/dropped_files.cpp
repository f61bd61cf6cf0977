/*
 * Turns paths dropped on the panel into page items, each as one script call handed to a
 * PageScriptRunner. importDroppedFilesInto takes every path out of the HDROP, and
 * importDroppedPath picks the reading by lower-cased extension: ".url" through the ini reader,
 * ".lnk" parsed from its bytes with the system's shell-link object behind it, anything else as the
 * plain path. After all paths, a save script is run and the drop is finished. With
 * priorityRelativePath 1, target, parameters and folder pass through toEnvironmentPath.
 */
#include "app/items/dropped_files.h"

#include <shlobj.h>

#include "app/config/script_text.h"
#include "app/items/item_texts.h"
#include "app/items/item_tools.h"
#include "app/items/shell_link_reader.h"
#include "app/startup/launcher_globals.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/com_scope.h"
#include "foundation/text/ascii_case.h"

namespace zorv {
namespace {

// Fields in the order addItem hands them to the page; icon is "location,index".
struct ImportedItem {
    std::string target;
    std::string parameters;
    std::string folder;
    std::string description;
    std::string icon;
};

// What the system's shell-link object reads from the link; false when it cannot load
// it. It initialises COM for itself, whatever the calling thread has.
bool readLinkBySystem(const std::string& path, ImportedItem& item) {
    // Apartment-threaded; ComScope uninitialises only after an initialisation that succeeded.
    ComScope com(COINIT_APARTMENTTHREADED);
    ComPointer<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put()))) {
        return false;
    }
    ComPointer<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.put()))) return false;
    if (FAILED(file->Load(textToWide(path).c_str(), STGM_READ))) return false;
    std::wstring text(1024, L'\0');
    const auto read = [&](auto&& get) {
        // Zeroed before each getter, so a failed call gives an empty text rather than the one read
        // before; the text ends at the first NUL.
        text.assign(1024, L'\0');
        if (FAILED(get())) return std::string();
        return wideToText(text.c_str());
    };
    const int size = static_cast<int>(text.size());
    item.target = read([&] { return link->GetPath(text.data(), size, nullptr, SLGP_UNCPRIORITY); });
    item.parameters = read([&] { return link->GetArguments(text.data(), size); });
    item.folder = read([&] { return link->GetWorkingDirectory(text.data(), size); });
    int index = 0;
    // With no location and index 0 this is ",0", which importShellLink clears.
    item.icon = read([&] { return link->GetIconLocation(text.data(), size, &index); }) + "," + decimalText(index);
    item.description = read([&] { return link->GetDescription(text.data(), size); });
    return true;
}

void addItem(const std::string& name, const ImportedItem& item, const PageScriptRunner& run) {
    addIconItemToPage(run, name, item.target, item.parameters, item.folder, item.description, item.icon);
}

// A path that is neither shortcut: the item is the path itself.
void importPlainPath(LauncherGlobals& globals, const std::string& path, const std::string& name,
                     const PageScriptRunner& run) {
    const std::string target = globals.settings->priorityRelativePath == 1 ? toEnvironmentPath(globals, path) : path;
    addItem(name, {target, {}, {}, {}, {}}, run);
}

void importShellLink(LauncherGlobals& globals, const std::string& path, const std::string& name,
                     const PageScriptRunner& run) {
    // No bytes means the file is taken as a plain path.
    const std::optional<Bytes> bytes = readShellLinkFile(path);
    if (!bytes) {
        importPlainPath(globals, path, name, run);
        return;
    }
    const ShellLinkInfo info = parseShellLink(*bytes);
    ImportedItem item{info.targetPath, info.arguments, info.workingDirectory, info.description,
                      info.iconLocation + "," + decimalText(info.iconIndex)};
    // Once the system loads the link, it replaces every parsed field, each one it cannot read
    // becoming empty.
    if (name.empty() || item.target.empty()) readLinkBySystem(path, item);
    if (item.target.empty()) item.target = path;
    if (name.empty()) return;
    // An icon that is just the target's own first icon, e.g. "C:\A\b.exe,0" for target
    // "C:\A\b.exe", or one with no location, is dropped.
    if (item.icon == item.target + ",0" || item.icon == ",0") item.icon.clear();
    // A folder that is the target's own directory is dropped: folder "C:\A" with target
    // "C:\A\b.exe" gives "C:\A\" on both sides.
    if (!item.folder.empty() && item.folder + "\\" == directoryOf(item.target)) item.folder.clear();
    if (globals.settings->priorityRelativePath == 1) {
        item.target = toEnvironmentPath(globals, item.target);
        item.parameters = toEnvironmentPath(globals, item.parameters);
        item.folder = toEnvironmentPath(globals, item.folder);
    }
    addItem(name, item, run);
}

}  // namespace

std::string readUrlShortcutTarget(LauncherGlobals& globals, const std::string& path) {
    return globals.iniFile->readString(path, kInternetShortcutSection, "URL");
}

std::string readUrlShortcutIcon(LauncherGlobals& globals, const std::string& path) {
    const std::string icon = globals.iniFile->readString(path, kInternetShortcutSection, "IconFile") + "," +
                             globals.iniFile->readString(path, kInternetShortcutSection, "IconIndex", "0");
    // ",0" means no IconFile and the default index.
    return icon == ",0" ? std::string() : icon;
}

void addIconItemToPage(const PageScriptRunner& run, const std::string& name, const std::string& target,
                       const std::string& parameters, const std::string& folder, const std::string& description,
                       const std::string& icon) {
    run(addIconItemScript(name, target, parameters, folder, description, icon));
}

void requestConfigSave(const PageScriptRunner& run) { run(kConfigSaveScript); }

std::string addIconItemScript(const std::string& name, const std::string& target, const std::string& parameters,
                              const std::string& folder, const std::string& description, const std::string& icon) {
    // Keys n, u, p, d, t, ico carry name, target, parameters, folder, description and icon.
    return "javascript:Fn.h.addIconItem({n: '" + escapeJsString(name) + "',u: '" + escapeJsString(target) +
           "',p: '" + escapeJsString(parameters) + "',d: '" + escapeJsString(folder) + "',t: '" +
           escapeJsString(description) + "',ico: '" + escapeJsString(icon) + "'},true);";
}

void importDroppedPath(LauncherGlobals& globals, const std::string& path, const PageScriptRunner& run) {
    const std::string name = fileNameOf(path, false);
    const std::string extension = lowerAscii(fileExtension(path));
    if (extension == ".url") {
        const std::string url = readUrlShortcutTarget(globals, path);
        // The target is the URL behind "URL:"; a shortcut without URL adds nothing.
        if (!url.empty()) addItem(name, {"URL:" + url, {}, {}, {}, readUrlShortcutIcon(globals, path)}, run);
        return;
    }
    if (extension == ".lnk") {
        importShellLink(globals, path, name, run);
        return;
    }
    importPlainPath(globals, path, name, run);
}

void importDroppedFilesInto(LauncherGlobals& globals, HDROP drop, const PageScriptRunner& run) {
    // A path whose import fails (memory running out, a page call that throws) is left
    // out; the others still come, the page still saves what it has, and the drop is
    // always ended, or the shell's memory for it stays taken.
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        guardedCall([&] {
            // The whole name, however long: the query says how long it is.
            const UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
            // The first query's length leaves out the terminating NUL, so the buffer takes one
            // more.
            std::wstring path(length + 1, L'\0');
            // Trimmed to the count copied, which drops the NUL.
            path.resize(::DragQueryFileW(drop, index, path.data(), length + 1));
            importDroppedPath(globals, wideToText(path), run);
        });
    }
    // Runs even when every path failed; its own failure still lets DragFinish run.
    guardedCall([&] { requestConfigSave(run); });
    ::DragFinish(drop);
}

void importDroppedFiles(LauncherGlobals& globals, HDROP drop) {
    // Every script goes to the main web view.
    importDroppedFilesInto(globals, drop, [&globals](const std::string& script) { globals.mainWebView->runScript(script); });
}

}  // namespace zorv
