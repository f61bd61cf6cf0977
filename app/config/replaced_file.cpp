#include "app/config/replaced_file.h"

#include "foundation/system/file_exists.h"
#include "foundation/system/unique_handle.h"
#include "foundation/system/whole_file.h"

namespace zorv {
namespace {

class SystemReplacedFileCalls final : public ReplacedFileCalls {
public:
    bool flush(HANDLE file) const override { return ::FlushFileBuffers(file) != FALSE; }
    bool replace(const std::wstring& from, const std::wstring& to) const override {
        return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    }
};

// The temporary file gone; false when it is there to stay (a folder of that name). A copy
// keeps the read-only mark of what it copied (a picture from a CD, a read-only setting
// file), and the system deletes no read-only file: the mark goes first, else a leftover
// would stop every later write of its file.
bool removeTemporary(const std::wstring& temporary) {
    if (::DeleteFileW(temporary.c_str())) return true;
    const DWORD attributes = ::GetFileAttributesW(temporary.c_str());
    const DWORD kind = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY);
    if (attributes != INVALID_FILE_ATTRIBUTES && kind == FILE_ATTRIBUTE_READONLY &&
        ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL)) {
        ::DeleteFileW(temporary.c_str());
    }
    return !fileExistsW(temporary);
}

enum class Written { Any, NotEmpty };

// The file's data written to the disk; false when the file is missing, is empty where
// content is wanted, or the flush fails.
bool flushed(const std::wstring& path, Written written, const ReplacedFileCalls& calls) {
    const UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size)) return false;
    if (written == Written::NotEmpty && size.QuadPart <= 0) return false;
    return calls.flush(file.get());
}

// The one way every replacement goes: the leftover removed, the temporary file filled
// (from a copy of the old file when `copyOld`), flushed, moved over the file.
bool replaceThroughTemporary(const std::string& path, bool copyOld, Written written,
                             const std::function<bool(const std::string&)>& fill, const ReplacedFileCalls& calls) {
    const std::wstring target = textToWide(path);
    const std::wstring temporary = target + L".tmp";
    // A temporary file left by a write that was killed holds old or cut content: it goes
    // before anything is written.
    if (!removeTemporary(temporary)) return false;
    if (copyOld && fileExistsW(target) && !::CopyFileW(target.c_str(), temporary.c_str(), TRUE)) return false;
    const bool ready =
        fill(wideToText(temporary)) && flushed(temporary, written, calls) && calls.replace(temporary, target);
    if (!ready) removeTemporary(temporary);
    return ready;
}

}  // namespace

const ReplacedFileCalls& systemReplacedFileCalls() {
    static const SystemReplacedFileCalls calls;
    return calls;
}

bool replaceFileContent(const std::string& path, ByteView bytes, const ReplacedFileCalls& calls) {
    return replaceThroughTemporary(
        path, false, Written::Any,
        [&](const std::string& temporary) { return writeWholeFile(textToWide(temporary), bytes); }, calls);
}

bool changeFileThroughCopy(const std::string& path, const std::function<bool(const std::string& copy)>& change,
                           const ReplacedFileCalls& calls) {
    return replaceThroughTemporary(path, true, Written::Any, change, calls);
}

bool replaceFileFromWriter(const std::string& path, const std::function<bool(const std::string& temporary)>& write,
                           const ReplacedFileCalls& calls) {
    return replaceThroughTemporary(path, false, Written::NotEmpty, write, calls);
}

}  // namespace zorv
