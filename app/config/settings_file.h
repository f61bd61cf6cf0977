// The settings file "cfg.ini" in the program folder, section "cfg": every setting is one
// key, read and written as 8-bit text (code page 936) through the system's profile
// functions. A line feed inside a value is stored as the four characters "#br#".
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "app/config/app_state.h"
#include "foundation/system/ini_file.h"

namespace zorv {

inline constexpr std::string_view kSettingsFileName = "cfg.ini";
inline constexpr std::string_view kSettingsSection = "cfg";

// Every "#br#" (exact letter case) as a line feed, and the reverse. Neither "#" nor a
// line feed is ever the second byte of a double-byte character, so a byte-wise
// replacement never splits one.
std::string decodeLineBreaks(std::string_view stored);
std::string encodeLineBreaks(std::string_view value);

// The section read once, for a reader of many keys: each key's value as readSetting
// gives it.
class SettingsSnapshot {
public:
    explicit SettingsSnapshot(IniSectionValues values) : values_(std::move(values)) {}
    std::string readSetting(std::string_view key, std::string_view defaultValue) const;

private:
    IniSectionValues values_;
};

class SettingsFile {
public:
    // The file lies in the folder the state names when a call is made (appDir is filled
    // by the start-up after this object is made).
    SettingsFile(const IniFile& ini, const AppState& state) : ini_(&ini), state_(&state) {}

    // appDir + "cfg.ini".
    std::string path() const;
    // The key's value with "#br#" decoded; the default when the key or the file is
    // missing. A value longer than the system's read buffer comes back cut.
    std::string readSetting(std::string_view key, std::string_view defaultValue) const;
    // The whole section in one read of the file.
    SettingsSnapshot readAll() const;
    // Writes the value with its line feeds encoded, on a copy of the file that then
    // replaces it; false, writing nothing, for the keys "", "null" and "undefined" (what
    // the settings page sends for no key), and false, the file untouched, when a step fails.
    bool writeSetting(std::string_view key, std::string_view value) const;

private:
    const IniFile* ini_;
    const AppState* state_;
};

}  // namespace zorv
