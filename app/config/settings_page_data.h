// The settings objects that the pages read: compact JSON objects built from the settings
// record, each with its members in a fixed order and each in the JSON type the page
// expects; one table of members per page.
#pragma once

#include <string>

#include "app/config/app_state.h"
#include "app/config/settings_file.h"
#include "app/config/settings_record.h"

namespace zorv {

// The object as compact JSON text. "MemoryCache" is what "cfg.ini" holds now (a change
// takes effect at the next start), every other member what the record holds.
std::string settingsPageConfigJson(const AppState& state, const SettingsRecord& settings, const SettingsFile& file);
// The object the main page reads at start ("loadCfg"/"getJson"): its own names for two
// settings ("getTitle", "disableDoubleClickRun"), "disableTabHover" inverted, a negative
// "tabHoverDelay" as 0, and "soList" as the search list.
std::string mainPageConfigJson(const AppState& state, const SettingsRecord& settings);
// The "soList" setting as the page's array of objects (JSON text): a line (cut at line
// feeds) of five fields cut at "|" is one {"key", "name", "encode", "ico", "url"}, with
// "encode" true for "true" in any letter case; other lines are left out.
std::string searchListJson(const std::string& setting);

}  // namespace zorv
