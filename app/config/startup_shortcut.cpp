#include "app/config/startup_shortcut.h"

#include "app/config/device_names.h"
#include "foundation/system/file_exists.h"

namespace zorv {
namespace {

constexpr std::wstring_view kForbiddenInFileNames = L"\\/:*?\"<>|";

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
    const std::wstring name = startupShortcutName(winName, state.instanceKey);
    const std::wstring path = folder + L"\\" + name;
    // "winName" comes from the settings page: a name that makes a device of the file
    // ("CON.x_<key>.lnk" is the console) can hold no link, and the old ones stay.
    const bool device = isDeviceName(wideToText(name));
    if (device && autoStart) return false;
    if (!autoStart) {
        if (!device) ::DeleteFileW(path.c_str());
        return true;
    }
    if (fileExistsW(path)) return true;
    ShellLinkRequest link;
    link.linkPath = path;
    link.target = calls.programFile();
    link.arguments = std::wstring(kAutoStartArgument);
    link.description = textToWide(state.productName);
    link.showCommand = SW_SHOW;
    return calls.createShellLink(link);
}

}  // namespace zorv
