#include "app/config/startup_shortcut.h"

#include "app/config/device_names.h"
#include "foundation/system/file_exists.h"
#include "foundation/text/wide_case.h"

namespace zorv {
namespace {

constexpr std::wstring_view kForbiddenInFileNames = L"\\/:*?\"<>|";

// Deletes the links of this instance in the folder but the one named `kept` (all of them
// when it is empty). The names are the folder's own, compared in UTF-16 as the file
// system compares them: byte by byte a code page 936 name whose last character ends in
// the byte of "_" ("乢" is 81 5F) would seem to end in "_<key>.lnk". Only listed files are
// deleted, so a setting that names a device never reaches the delete.
void removeLinksOfInstance(const SystemCalls& calls, const std::wstring& folder, std::string_view instanceKey,
                           std::wstring_view kept) {
    const std::wstring ending = L"_" + textToWide(instanceKey) + L".lnk";
    for (const std::wstring& file : calls.filesInFolder(folder)) {
        if (endsWithIgnoringCaseW(file, ending) && !equalIgnoringCaseW(file, kept)) {
            calls.deleteFile(folder + L"\\" + file);
        }
    }
}

}  // namespace

std::wstring startupShortcutName(std::string_view winName, std::string_view instanceKey) {
    std::wstring name = textToWide(winName);
    for (wchar_t& unit : name) {
        if (unit < L' ' || kForbiddenInFileNames.find(unit) != std::wstring_view::npos) unit = L'_';
    }
    return name + L"_" + textToWide(instanceKey) + L".lnk";
}

bool applyStartupShortcut(const SystemCalls& calls, const AppState& state, bool autoStart, std::string_view winName) {
    const std::wstring folder = calls.startupFolder();
    if (folder.empty()) return !autoStart;
    if (!autoStart) {
        removeLinksOfInstance(calls, folder, state.instanceKey, {});
        return true;
    }
    const std::wstring name = startupShortcutName(winName, state.instanceKey);
    // "winName" comes from the settings page: a name that makes a device of the file
    // ("CON.x_<key>.lnk" is the console) can hold no link. The links made before stay
    // while the failure is shown, and so does the start with Windows.
    if (isDeviceName(wideToText(name))) return false;
    const std::wstring path = folder + L"\\" + name;
    if (!fileExistsW(path)) {
        ShellLinkRequest link;
        link.linkPath = path;
        link.target = calls.programFile();
        link.arguments = std::wstring(kAutoStartArgument);
        link.description = textToWide(state.productName);
        link.showCommand = SW_SHOW;
        if (!calls.createShellLink(link)) return false;
    }
    // Each link starts the launcher at logon, and a second start shows the panel even with
    // "hidePanelStart": the links of earlier names go once this one is there.
    removeLinksOfInstance(calls, folder, state.instanceKey, name);
    return true;
}

}  // namespace zorv
