// SettingsRecord: the settings of "cfg.ini" in memory, one field per key, named like the
// key letter for letter ("rightDoublelclickHide" and "layouNameLine" included). Flags
// and numbers are SharedWords, since the mouse-hook thread and timer-queue callbacks
// read them while the user-interface thread applies new settings; texts are code page
// 936 and read on the user-interface thread only.
//
// settingKeys() is the table of every key the settings apply reads: kind, default and
// clamp, in the order in which they are read.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "app/config/app_state.h"
#include "app/config/settings_file.h"
#include "app/config/shared_word.h"

namespace zorv {

struct SettingsRecord {
    SharedWord debug;
    SharedWord MemoryCache;
    SharedWord language;
    SharedWord autoStart;
    SharedWord newVersionCheck;
    std::string winName;
    std::string theme;
    SharedWord hidePanelStart;
    SharedWord hidePanelRun;
    SharedWord hidePanelKillFocus;
    SharedWord lockPanelPosition;
    SharedWord lockPanelSize;
    SharedWord enableActiveMemoryManagement;
    SharedWord autoBack;
    SharedWord NotifyIcon;
    SharedWord layoutType;
    SharedWord listType;
    SharedWord listTypeIcon;
    SharedWord tipTool;
    SharedWord tipToolName;
    SharedWord tipToolPath;
    SharedWord tipToolParam;
    SharedWord tipToolKey;
    SharedWord tipToolPriority;
    SharedWord tipToolRemark;
    SharedWord ThreadRun;
    SharedWord disableDoubleClick;
    SharedWord mouseMiddleRunAll;
    SharedWord disableTabHover;
    SharedWord mouseWheelTab;
    SharedWord winTop;
    SharedWord mouseMiddleTogglePanel;
    SharedWord mouseMiddleRun;
    SharedWord hideNotifyIcon;
    SharedWord edgeHide;
    SharedWord edgeHideAnimate;
    SharedWord edgeShowDelay;
    SharedWord winFollowMouse;
    SharedWord enableTabHoverDelay;
    SharedWord tabHoverDelay;
    SharedWord zoomLevel;
    SharedWord rightDoublelclickHide;
    SharedWord layoutLeftWidth;
    SharedWord dblclickNewCategory;
    SharedWord dblclickReName;
    SharedWord wakeNotScrolling;
    SharedWord hidePanelMouseOut;
    SharedWord dblclickShowTask;
    SharedWord mouseMiddleDesktopShow;
    SharedWord mouseNotifyIconShow;
    SharedWord mouseNotifyIconShowDelay;
    SharedWord fullScreenMode;
    SharedWord deskCornerShow;
    SharedWord cornerShowDelay;
    SharedWord layouNameLine;
    std::string soList;
    SharedWord searchPath;
    SharedWord searchRemark;
    SharedWord searchCondFirstLetter;
    SharedWord searchCondPinyin;
    SharedWord mouseHotKeyEnable;
    SharedWord mouseHotKey;
    SharedWord priorityRelativePath;
    SharedWord topGroupTip;
    SharedWord topBtnSearch;
    SharedWord topBtnMenu;
    SharedWord topBtnClose;
    SharedWord winOpacity;
    std::string HotKey;
    SharedWord HotKeyEnable;
    std::string aboutText;
    std::string helpUri;
    SharedWord mainFontSize;
    SharedWord timeShutdownEnable;
    std::string timeShutdown;
};

// How a key's text becomes its field: a flag is 1 only for exactly "1"; an integer is
// read as atoi reads it; a text is kept as it is.
enum class SettingKind { Flag, Integer, Text };

// The field a key fills: a word or a text of the record.
struct SettingField {
    SharedWord SettingsRecord::*word = nullptr;
    std::string SettingsRecord::*text = nullptr;
};
constexpr SettingField wordField(SharedWord SettingsRecord::*word) { return {word, nullptr}; }
constexpr SettingField textField(std::string SettingsRecord::*text) { return {nullptr, text}; }

struct SettingKey {
    std::string_view name;
    SettingKind kind;
    std::string_view defaultText;  // what a missing key reads as
    SettingField field;
    // The range an integer is held to after reading (the whole range: no clamp).
    std::int32_t low = std::numeric_limits<std::int32_t>::min();
    std::int32_t high = std::numeric_limits<std::int32_t>::max();

    // The field's value as a number (0 for a text key) and as text (a number's decimal
    // text for a word key).
    std::int32_t wordOf(const SettingsRecord& record) const;
    std::string textOf(const SettingsRecord& record) const;
};

// Every key that the settings apply reads, in reading order ("MemoryCache" is not one:
// the start-up reads it once).
std::span<const SettingKey> settingKeys();
// The key of that name (exact letter case); null for none.
const SettingKey* findSettingKey(std::string_view name);

// 1 for exactly "1", else 0 ("true", " 1" and "01" are 0).
std::int32_t flagValue(std::string_view text);
// Leading blanks, a sign and decimal digits, as atoi reads them; 0 without digits. A
// number beyond the 32-bit range is held at its end.
std::int32_t integerValue(std::string_view text);
// low when value < low, else high when value > high, else value.
constexpr std::int32_t clampInt(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value < low ? low : value > high ? high : value;
}

// Reads every key of settingKeys() into the record, each number held to its range before
// it is stored, so that a reader on another thread never sees a value outside it; a
// missing file gives every default.
void readSettings(SettingsRecord& record, const SettingsFile& file);

}  // namespace zorv
