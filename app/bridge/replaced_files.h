// Writes of the user's files that never leave a half-written file behind: the new
// content goes to a temporary file beside the old one, which it then replaces, so that
// a failed write keeps the old file whole.
#pragma once

#include <string>
#include <string_view>

#include "app/config/settings_file.h"
#include "foundation/system/ini_file.h"
#include "foundation/text/conversions.h"

namespace zorv {

// The path's file replaced by the bytes; false, the old file untouched, when it could not be.
bool replaceFileContent(const std::string& path, ByteView bytes);
// SettingsFile::writeSetting done on a copy of "cfg.ini" that then replaces it. False,
// writing nothing, for the keys SettingsFile refuses and when any step fails.
bool writeSettingReplacing(const SettingsFile& file, const IniFile& ini, std::string_view key, std::string_view value);

}  // namespace zorv
