#include "app/config/startup_shortcut.h"

#include <shlwapi.h>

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
    if (!autoStart) {
        ::DeleteFileW(path.c_str());
        return true;
    }
    if (::PathFileExistsW(path.c_str())) return true;
    ShellLinkRequest link;
    link.linkPath = path;
    link.target = calls.programFile();
    link.arguments = std::wstring(kAutoStartArgument);
    link.description = textToWide(state.productName);
    link.showCommand = SW_SHOW;
    return calls.createShellLink(link);
}

}  // namespace zorv
