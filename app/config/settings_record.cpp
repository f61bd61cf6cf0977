/*
 * Holds the one table of settings keys that readSettings, findSettingKey and settingKeys share.
 * Each entry gives the key's name in "cfg.ini", its kind, its default text, the record field it
 * fills and, for some integers, a range. readSettings reads the section once and walks the table
 * in order. It converts each text by its kind (flagValue, integerValue held by clampInt, or stored
 * as is) and writes it straight into the shared record. wordOf and textOf read a field back in
 * either form for the page objects.
 */
#include "app/config/settings_record.h"

#include <algorithm>
#include <array>

namespace zorv {
namespace {

// Three Integer entries carry explicit bounds: edgeShowDelay and cornerShowDelay take 0 to 500,
// and mouseNotifyIconShowDelay takes 0 to 255. The others take SettingKey's default low and high.
// Defaults are texts parsed by the same functions as the file's values, so a Flag default must be
// exactly "1" to read as on. The page tables look their members up here by these exact names.
constexpr std::array kSettingKeys = std::to_array<SettingKey>({
    {"debug", SettingKind::Flag, "0", wordField(&SettingsRecord::debug)},
    {"language", SettingKind::Integer, "0", wordField(&SettingsRecord::language)},
    {"autoStart", SettingKind::Flag, "1", wordField(&SettingsRecord::autoStart)},
    {"newVersionCheck", SettingKind::Flag, "1", wordField(&SettingsRecord::newVersionCheck)},
    {"winName", SettingKind::Text, kProductName, textField(&SettingsRecord::winName)},
    {"HotKeyEnable", SettingKind::Flag, "1", wordField(&SettingsRecord::HotKeyEnable)},
    {"HotKey", SettingKind::Text, "Alt+Space", textField(&SettingsRecord::HotKey)},
    {"hidePanelStart", SettingKind::Flag, "0", wordField(&SettingsRecord::hidePanelStart)},
    {"hidePanelRun", SettingKind::Flag, "0", wordField(&SettingsRecord::hidePanelRun)},
    {"hidePanelKillFocus", SettingKind::Flag, "0", wordField(&SettingsRecord::hidePanelKillFocus)},
    {"lockPanelPosition", SettingKind::Flag, "0", wordField(&SettingsRecord::lockPanelPosition)},
    {"lockPanelSize", SettingKind::Flag, "0", wordField(&SettingsRecord::lockPanelSize)},
    {"enableActiveMemoryManagement", SettingKind::Flag, "1", wordField(&SettingsRecord::enableActiveMemoryManagement)},
    {"NotifyIcon", SettingKind::Integer, "0", wordField(&SettingsRecord::NotifyIcon)},
    {"theme", SettingKind::Text, "", textField(&SettingsRecord::theme)},
    {"layoutType", SettingKind::Integer, "1", wordField(&SettingsRecord::layoutType)},
    {"listType", SettingKind::Integer, "0", wordField(&SettingsRecord::listType)},
    {"listTypeIcon", SettingKind::Integer, "0", wordField(&SettingsRecord::listTypeIcon)},
    {"tipTool", SettingKind::Flag, "1", wordField(&SettingsRecord::tipTool)},
    {"tipToolName", SettingKind::Flag, "1", wordField(&SettingsRecord::tipToolName)},
    {"tipToolPath", SettingKind::Flag, "1", wordField(&SettingsRecord::tipToolPath)},
    {"tipToolParam", SettingKind::Flag, "1", wordField(&SettingsRecord::tipToolParam)},
    {"tipToolKey", SettingKind::Flag, "1", wordField(&SettingsRecord::tipToolKey)},
    {"tipToolPriority", SettingKind::Flag, "1", wordField(&SettingsRecord::tipToolPriority)},
    {"tipToolRemark", SettingKind::Flag, "1", wordField(&SettingsRecord::tipToolRemark)},
    {"ThreadRun", SettingKind::Flag, "1", wordField(&SettingsRecord::ThreadRun)},
    {"disableDoubleClick", SettingKind::Flag, "0", wordField(&SettingsRecord::disableDoubleClick)},
    {"mouseMiddleRunAll", SettingKind::Flag, "0", wordField(&SettingsRecord::mouseMiddleRunAll)},
    {"disableTabHover", SettingKind::Flag, "0", wordField(&SettingsRecord::disableTabHover)},
    {"mouseWheelTab", SettingKind::Flag, "0", wordField(&SettingsRecord::mouseWheelTab)},
    {"winTop", SettingKind::Flag, "1", wordField(&SettingsRecord::winTop)},
    {"winOpacity", SettingKind::Integer, "100", wordField(&SettingsRecord::winOpacity)},
    {"mouseMiddleTogglePanel", SettingKind::Flag, "0", wordField(&SettingsRecord::mouseMiddleTogglePanel)},
    {"mouseMiddleRun", SettingKind::Flag, "1", wordField(&SettingsRecord::mouseMiddleRun)},
    {"hideNotifyIcon", SettingKind::Flag, "0", wordField(&SettingsRecord::hideNotifyIcon)},
    {"edgeHide", SettingKind::Flag, "0", wordField(&SettingsRecord::edgeHide)},
    {"edgeHideAnimate", SettingKind::Flag, "1", wordField(&SettingsRecord::edgeHideAnimate)},
    {"edgeShowDelay", SettingKind::Integer, "100", wordField(&SettingsRecord::edgeShowDelay), 0, 500},
    {"winFollowMouse", SettingKind::Flag, "0", wordField(&SettingsRecord::winFollowMouse)},
    {"zoomLevel", SettingKind::Integer, "100", wordField(&SettingsRecord::zoomLevel)},
    {"rightDoublelclickHide", SettingKind::Flag, "0", wordField(&SettingsRecord::rightDoublelclickHide)},
    {"layoutLeftWidth", SettingKind::Integer, "100", wordField(&SettingsRecord::layoutLeftWidth)},
    {"enableTabHoverDelay", SettingKind::Flag, "0", wordField(&SettingsRecord::enableTabHoverDelay)},
    {"tabHoverDelay", SettingKind::Integer, "50", wordField(&SettingsRecord::tabHoverDelay)},
    {"dblclickNewCategory", SettingKind::Flag, "1", wordField(&SettingsRecord::dblclickNewCategory)},
    {"dblclickReName", SettingKind::Flag, "1", wordField(&SettingsRecord::dblclickReName)},
    {"wakeNotScrolling", SettingKind::Flag, "1", wordField(&SettingsRecord::wakeNotScrolling)},
    {"topGroupTip", SettingKind::Flag, "1", wordField(&SettingsRecord::topGroupTip)},
    {"topBtnSearch", SettingKind::Flag, "1", wordField(&SettingsRecord::topBtnSearch)},
    {"topBtnMenu", SettingKind::Flag, "1", wordField(&SettingsRecord::topBtnMenu)},
    {"topBtnClose", SettingKind::Flag, "1", wordField(&SettingsRecord::topBtnClose)},
    {"hidePanelMouseOut", SettingKind::Flag, "0", wordField(&SettingsRecord::hidePanelMouseOut)},
    {"dblclickShowTask", SettingKind::Flag, "0", wordField(&SettingsRecord::dblclickShowTask)},
    {"mouseMiddleDesktopShow", SettingKind::Flag, "0", wordField(&SettingsRecord::mouseMiddleDesktopShow)},
    {"mouseNotifyIconShow", SettingKind::Flag, "0", wordField(&SettingsRecord::mouseNotifyIconShow)},
    {"mouseNotifyIconShowDelay", SettingKind::Integer, "50", wordField(&SettingsRecord::mouseNotifyIconShowDelay),
     0, 255},
    {"fullScreenMode", SettingKind::Flag, "1", wordField(&SettingsRecord::fullScreenMode)},
    {"deskCornerShow", SettingKind::Flag, "0", wordField(&SettingsRecord::deskCornerShow)},
    {"cornerShowDelay", SettingKind::Integer, "100", wordField(&SettingsRecord::cornerShowDelay), 0, 500},
    {"layouNameLine", SettingKind::Integer, "0", wordField(&SettingsRecord::layouNameLine)},
    {"autoBack", SettingKind::Flag, "0", wordField(&SettingsRecord::autoBack)},
    {"soList", SettingKind::Text, "", textField(&SettingsRecord::soList)},
    {"searchPath", SettingKind::Flag, "0", wordField(&SettingsRecord::searchPath)},
    {"searchRemark", SettingKind::Flag, "0", wordField(&SettingsRecord::searchRemark)},
    {"searchCondFirstLetter", SettingKind::Flag, "1", wordField(&SettingsRecord::searchCondFirstLetter)},
    {"searchCondPinyin", SettingKind::Flag, "1", wordField(&SettingsRecord::searchCondPinyin)},
    {"priorityRelativePath", SettingKind::Flag, "0", wordField(&SettingsRecord::priorityRelativePath)},
    {"mouseHotKeyEnable", SettingKind::Flag, "0", wordField(&SettingsRecord::mouseHotKeyEnable)},
    {"mouseHotKey", SettingKind::Integer, "519", wordField(&SettingsRecord::mouseHotKey)},
    {"aboutText", SettingKind::Text, "Hi,Zorv", textField(&SettingsRecord::aboutText)},
    {"helpUri", SettingKind::Text, "", textField(&SettingsRecord::helpUri)},
    {"mainFontSize", SettingKind::Integer, "100", wordField(&SettingsRecord::mainFontSize)},
    {"timeShutdownEnable", SettingKind::Flag, "0", wordField(&SettingsRecord::timeShutdownEnable)},
    {"timeShutdown", SettingKind::Text, "23:30", textField(&SettingsRecord::timeShutdown)},
});

// Blank means a space or the ASCII controls from '\t' (9) to '\r' (13): tab, line feed, vertical
// tab, form feed and carriage return. This is the set isspace uses in the C locale, tested here
// without any locale.
constexpr bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// A Text key has no word pointer and gives 0. For any other key, get() reads the stored number.
std::int32_t SettingKey::wordOf(const SettingsRecord& record) const {
    return field.word != nullptr ? (record.*field.word).get() : 0;
}

// A number key gives its decimal form; for example, a winOpacity of 100 gives "100".
std::string SettingKey::textOf(const SettingsRecord& record) const {
    return field.text != nullptr ? record.*field.text : std::to_string(wordOf(record));
}

std::span<const SettingKey> settingKeys() { return kSettingKeys; }

// Linear search over the table by exact, case-sensitive name. The first match wins, and an unknown
// name gives null.
const SettingKey* findSettingKey(std::string_view name) {
    const auto found = std::find_if(kSettingKeys.begin(), kSettingKeys.end(),
                                    [&](const SettingKey& key) { return key.name == name; });
    return found != kSettingKeys.end() ? &*found : nullptr;
}

// Only the exact text "1" is on; "true", " 1", "01" and "2" all give 0.
std::int32_t flagValue(std::string_view text) { return text == "1" ? 1 : 0; }

// Parses leniently: leading blanks, one optional sign, then digits up to the first other
// character. With no digits the result is 0. Example: " -12abc" gives -12, and "abc" gives 0.
std::int32_t integerValue(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::int64_t magnitude = 0;
    // The magnitude is capped at 2^31 inside the loop so it cannot overflow int64. The cap is 2^31
    // rather than 2^31-1 so that a negative result can reach -2147483648.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), kLimit);
    }
    // Example: "99999999999" saturates to 2147483647, while "-2147483648" and "-99999999999" both
    // give -2147483648.
    const std::int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

// Each key is looked up in one snapshot, and a missing key or file gives the table's default.
// Fields are overwritten in table order, whether or not their value changed.
void readSettings(SettingsRecord& record, const SettingsFile& file) {
    // One read of the section, not one of the file per key.
    const SettingsSnapshot section = file.readAll();
    for (const SettingKey& key : kSettingKeys) {
        const std::string text = section.readSetting(key.name, key.defaultText);
        switch (key.kind) {
            case SettingKind::Flag:
                // Any text but "1" stores 0.
                record.*key.field.word = flagValue(text);
                break;
            // Example: an edgeShowDelay of "900" is stored as 500, and "-3" as 0.
            case SettingKind::Integer:
                // Held to its range before it is stored: the hook thread and the ticks read
                // the record meanwhile, and a tick that read a stored delay of 2147483647
                // would wait that long.
                record.*key.field.word = clampInt(integerValue(text), key.low, key.high);
                break;
            case SettingKind::Text:
                // Stored as read. The snapshot has already turned each "#br#" into a line feed.
                record.*key.field.text = text;
                break;
        }
    }
}

}  // namespace zorv
