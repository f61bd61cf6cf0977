#include "foundation/system/folders.h"

#include <windows.h>

#include <shlwapi.h>

#include <string>

#include "foundation/text/conversions.h"

namespace zorv {
namespace {

bool isFolder(const std::wstring& path) { return ::PathIsDirectoryW(path.c_str()) != FALSE; }

// The system takes either for a separator: a path written with "/" (a temporary folder
// so written in the environment) names the same folders.
constexpr const wchar_t* kSeparators = L"\\/";

bool isSeparator(wchar_t character) { return character == L'\\' || character == L'/'; }

}  // namespace

bool ensureFolder(std::string_view folder) {
    // Made in UTF-16, where a backslash is always a separator: in code page 936 its byte
    // may be the second of a character ("乗" is 81 5C), and the system's own narrow
    // forms would read the text in whatever code page the system has.
    std::wstring path = textToWide(folder, kGbkCodePage);
    if (path.empty() && !folder.empty()) return false;
    if (path.empty() || !isSeparator(path.back())) path.push_back(L'\\');
    if (isFolder(path)) return true;
    // Each folder on the way, up to the separator that ends it. One that is there, or
    // that cannot be made, is judged by the answer below.
    for (std::size_t end = path.find_first_of(kSeparators); end != std::wstring::npos;
         end = path.find_first_of(kSeparators, end + 1)) {
        ::CreateDirectoryW(path.substr(0, end + 1).c_str(), nullptr);
    }
    // A file of the folder's name, or of one on its way, leaves no folder there.
    return isFolder(path);
}

}  // namespace zorv
