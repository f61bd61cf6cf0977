#include "app/config/settings_file.h"

#include "app/config/replaced_file.h"
#include "app/config/script_text.h"
#include "foundation/text/double_byte_text.h"

namespace zorv {
namespace {

constexpr std::string_view kStoredLineBreak = "#br#";

}  // namespace

std::string decodeLineBreaks(std::string_view stored) { return replaceOnCharacters(stored, kStoredLineBreak, "\n"); }

std::string encodeLineBreaks(std::string_view value) { return replaceOnCharacters(value, "\n", kStoredLineBreak); }

std::string SettingsFile::path() const { return state_->appDir + std::string(kSettingsFileName); }

std::string SettingsFile::readSetting(std::string_view key, std::string_view defaultValue) const {
    return decodeLineBreaks(
        ini_->readString(path(), std::string(kSettingsSection), std::string(key), std::string(defaultValue)));
}

SettingsSnapshot SettingsFile::readAll() const {
    return SettingsSnapshot(ini_->readSectionValues(path(), std::string(kSettingsSection)));
}

std::string SettingsSnapshot::readSetting(std::string_view key, std::string_view defaultValue) const {
    return decodeLineBreaks(values_.value(key, defaultValue));
}

bool SettingsFile::writeSetting(std::string_view key, std::string_view value) const {
    if (isNoValue(key)) return false;
    // The system's profile functions rewrite the file in place: they write a copy, which
    // then replaces the file, so a failed write or a kill never cuts the user's settings.
    return changeFileThroughCopy(path(), [&](const std::string& copy) {
        return ini_->writeString(copy, std::string(kSettingsSection), std::string(key), encodeLineBreaks(value));
    });
}

}  // namespace zorv
