// Writes of the user's files that never leave a half-written file behind: the new
// content goes to a temporary file beside the old one, which it then replaces, so that
// a failed write (or a kill in the middle of one) keeps the old file whole.
#pragma once

#include <functional>
#include <string>

#include "foundation/text/conversions.h"

namespace zorv {

// The path's file replaced by the bytes; false, the old file untouched, when it could not be.
bool replaceFileContent(const std::string& path, ByteView bytes);
// The path's file changed by `change`, which is handed the path of a copy beside it (no
// copy when the file is missing); the copy then replaces the file. False, the old file
// untouched and no copy left, when the copy, the change or the replacement fails.
bool changeFileThroughCopy(const std::string& path, const std::function<bool(const std::string& copy)>& change);

}  // namespace zorv
