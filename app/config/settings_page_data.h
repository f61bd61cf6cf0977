// The settings object that the settings page shows: a compact JSON object built from
// the settings record, with its members in a fixed order and each in the JSON type the
// page expects.
#pragma once

#include <string>

#include "app/config/app_state.h"
#include "app/config/settings_file.h"
#include "app/config/settings_record.h"

namespace zorv {

// The object as compact JSON text. "MemoryCache" is what "cfg.ini" holds now (a change
// takes effect at the next start), every other member what the record holds.
std::string settingsPageConfigJson(const AppState& state, const SettingsRecord& settings, const SettingsFile& file);

}  // namespace zorv
