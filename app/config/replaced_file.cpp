#include "app/config/replaced_file.h"

#include <windows.h>

#include "foundation/system/whole_file.h"

namespace zorv {
namespace {

std::wstring temporaryBeside(const std::wstring& path) { return path + L".tmp"; }

bool replaceWith(const std::wstring& temporary, const std::wstring& path) {
    if (::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    ::DeleteFileW(temporary.c_str());
    return false;
}

}  // namespace

bool replaceFileContent(const std::string& path, ByteView bytes) {
    const std::wstring target = textToWide(path);
    const std::wstring temporary = temporaryBeside(target);
    if (!writeWholeFile(temporary, bytes)) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    return replaceWith(temporary, target);
}

bool changeFileThroughCopy(const std::string& path, const std::function<bool(const std::string& copy)>& change) {
    const std::wstring target = textToWide(path);
    const std::wstring temporary = temporaryBeside(target);
    const bool existed = ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (existed && !::CopyFileW(target.c_str(), temporary.c_str(), FALSE)) return false;
    if (!change(wideToText(temporary))) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    return replaceWith(temporary, target);
}

}  // namespace zorv
