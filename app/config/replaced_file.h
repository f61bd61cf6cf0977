// Writes of the user's files that never leave a half-written file behind: the new
// content goes to a temporary file beside the old one (the path and ".tmp"), which is
// written to the disk (flushed) before it replaces the old one, so that a failed write,
// a kill or a power cut in the middle of one keeps the old file whole. A temporary file
// that a killed write left behind is removed before the next write begins, a read-only
// one too: it never becomes the file, and never stops a write. A failed write removes
// its temporary file the same way.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "foundation/text/conversions.h"

namespace zorv {

// The file calls of a replacement that a test must see or make fail; the system's are
// the default.
class ReplacedFileCalls {
public:
    virtual ~ReplacedFileCalls() = default;
    // Writes what the system holds of the open file to the disk (FlushFileBuffers).
    virtual bool flush(HANDLE file) const = 0;
    // Moves `from` over `to`, replacing it, written through (MoveFileExW).
    virtual bool replace(const std::wstring& from, const std::wstring& to) const = 0;
};

// The system's calls.
const ReplacedFileCalls& systemReplacedFileCalls();

// The path's file replaced by the bytes; false, the old file untouched, when it could not be.
bool replaceFileContent(const std::string& path, ByteView bytes,
                        const ReplacedFileCalls& calls = systemReplacedFileCalls());
// The path's file changed by `change`, which is handed the path of a copy beside it (no
// copy when the file is missing); the copy then replaces the file. False, the old file
// untouched and no copy left, when the copy, the change or the replacement fails.
bool changeFileThroughCopy(const std::string& path, const std::function<bool(const std::string& copy)>& change,
                           const ReplacedFileCalls& calls = systemReplacedFileCalls());
// The path's file replaced by what `write` (another program, say) puts into the file it
// is handed, which does not exist when it is called. False, the old file untouched and
// nothing left, when `write` fails, leaves no file or an empty one, or the replacement fails.
bool replaceFileFromWriter(const std::string& path, const std::function<bool(const std::string& temporary)>& write,
                           const ReplacedFileCalls& calls = systemReplacedFileCalls());

}  // namespace zorv
