#include "app/config/startup_shortcut.h"

#include "foundation/system/file_exists.h"
#include "foundation/system/unique_handle.h"
#include "foundation/text/wide_case.h"

namespace zorv {
namespace {

constexpr std::wstring_view kForbiddenInFileNames = L"\\/:*?\"<>|";

// This instance's links in the folder whose names are not `keep`.
void removeOtherShortcuts(const std::wstring& folder, std::wstring_view suffix, std::wstring_view keep) {
    WIN32_FIND_DATAW found{};
    UniqueFindHandle search(::FindFirstFileW((folder + L"\\*" + std::wstring(suffix)).c_str(), &found));
    if (!search) return;
    do {
        const std::wstring_view name = found.cFileName;
        // The search also matches short names, so the long name is checked again.
        if (!endsWithIgnoringCaseW(name, suffix) || equalIgnoringCaseW(name, keep) ||
            (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        ::DeleteFileW((folder + L"\\" + std::wstring(name)).c_str());
    } while (::FindNextFileW(search.get(), &found));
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
    const std::wstring name = startupShortcutName(winName, state.instanceKey);
    const std::wstring path = folder + L"\\" + name;
    removeOtherShortcuts(folder, L"_" + textToWide(state.instanceKey) + L".lnk", name);
    if (!autoStart) {
        ::DeleteFileW(path.c_str());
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
