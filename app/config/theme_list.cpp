/*
 * Gathers the theme style files for the settings page and returns their names as JSON. It searches
 * the program folder's skin folder, keeps only plain files whose names end in the theme extension,
 * and appends each name to a JSON array in the order the search returns them.
 */
#include "app/config/theme_list.h"

#include <windows.h>

#include "foundation/json/json_document.h"
#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"
#include "foundation/text/wide_case.h"

namespace zorv {
namespace {

constexpr std::wstring_view kThemeExtension = L".less";

bool isThemeFile(const WIN32_FIND_DATAW& found) {
    const std::wstring_view name = found.cFileName;
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && endsWithIgnoringCaseW(name, kThemeExtension);
}

}  // namespace

std::string listThemes(std::string_view appDir) {
    JsonDocument names;
    names.load();
    names.makeArray();
    WIN32_FIND_DATAW found{};
    // appDir is joined as it stands, so it needs a trailing separator for the pattern to point
    // inside its skin folder.
    const std::wstring pattern = textToWide(std::string(appDir) + "skin\\*");
    UniqueFindHandle search(::FindFirstFileW(pattern.c_str(), &found));
    if (search) {
        do {
            // Directories are skipped even when their name ends in the extension.
            if (isThemeFile(found)) names.appendElement().setStringW({}, found.cFileName);
        } while (::FindNextFileW(search.get(), &found));
    }
    return names.toJson();
}

}  // namespace zorv
