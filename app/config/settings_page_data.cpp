#include "app/config/settings_page_data.h"

#include <array>
#include <string_view>

#include "foundation/json/json_document.h"

namespace zorv {
namespace {

// The member's JSON type: a string, a number's decimal text as a string, a bool
// (true for any value but 0) or a number.
enum class PageKind { String, NumberText, Bool, Number };
// Where the value comes from: the settings field of the member's name, the version,
// or "cfg.ini" itself.
enum class PageValue { Field, Version, StoredMemoryCache };

struct PageMember {
    std::string_view name;
    PageKind kind;
    PageValue value;
};

constexpr std::array kPageMembers = std::to_array<PageMember>({
    {"version", PageKind::String, PageValue::Version},
    {"language", PageKind::NumberText, PageValue::Field},
    {"autoStart", PageKind::Bool, PageValue::Field},
    {"hidePanelStart", PageKind::Bool, PageValue::Field},
    {"winTop", PageKind::Bool, PageValue::Field},
    {"NotifyIcon", PageKind::NumberText, PageValue::Field},
    {"hideNotifyIcon", PageKind::Bool, PageValue::Field},
    {"newVersionCheck", PageKind::Bool, PageValue::Field},
    {"enableActiveMemoryManagement", PageKind::Bool, PageValue::Field},
    {"fullScreenMode", PageKind::Bool, PageValue::Field},
    {"autoBack", PageKind::Bool, PageValue::Field},
    {"priorityRelativePath", PageKind::Bool, PageValue::Field},
    {"MemoryCache", PageKind::Bool, PageValue::StoredMemoryCache},
    {"ThreadRun", PageKind::Bool, PageValue::Field},
    {"HotKeyEnable", PageKind::Bool, PageValue::Field},
    {"HotKey", PageKind::String, PageValue::Field},
    {"mouseMiddleTogglePanel", PageKind::Bool, PageValue::Field},
    {"mouseMiddleRun", PageKind::Bool, PageValue::Field},
    {"hidePanelKillFocus", PageKind::Bool, PageValue::Field},
    {"hidePanelMouseOut", PageKind::Bool, PageValue::Field},
    {"rightDoublelclickHide", PageKind::Bool, PageValue::Field},
    {"hidePanelRun", PageKind::Bool, PageValue::Field},
    {"edgeHide", PageKind::Bool, PageValue::Field},
    {"edgeHideAnimate", PageKind::Bool, PageValue::Field},
    {"edgeShowDelay", PageKind::NumberText, PageValue::Field},
    {"winFollowMouse", PageKind::Bool, PageValue::Field},
    {"disableDoubleClick", PageKind::Bool, PageValue::Field},
    {"mouseMiddleRunAll", PageKind::Bool, PageValue::Field},
    {"mouseWheelTab", PageKind::Bool, PageValue::Field},
    {"disableTabHover", PageKind::Bool, PageValue::Field},
    {"tabHoverDelay", PageKind::NumberText, PageValue::Field},
    {"dblclickNewCategory", PageKind::Bool, PageValue::Field},
    {"dblclickReName", PageKind::Bool, PageValue::Field},
    {"wakeNotScrolling", PageKind::Bool, PageValue::Field},
    {"dblclickShowTask", PageKind::Bool, PageValue::Field},
    {"mouseNotifyIconShow", PageKind::Bool, PageValue::Field},
    {"mouseNotifyIconShowDelay", PageKind::NumberText, PageValue::Field},
    {"mouseMiddleDesktopShow", PageKind::Bool, PageValue::Field},
    {"deskCornerShow", PageKind::Bool, PageValue::Field},
    {"cornerShowDelay", PageKind::NumberText, PageValue::Field},
    {"mouseHotKeyEnable", PageKind::Bool, PageValue::Field},
    {"mouseHotKey", PageKind::Number, PageValue::Field},
    {"theme", PageKind::String, PageValue::Field},
    {"zoomLevel", PageKind::NumberText, PageValue::Field},
    {"layoutType", PageKind::NumberText, PageValue::Field},
    {"listType", PageKind::NumberText, PageValue::Field},
    {"listTypeIcon", PageKind::NumberText, PageValue::Field},
    {"layoutLeftWidth", PageKind::NumberText, PageValue::Field},
    {"winOpacity", PageKind::NumberText, PageValue::Field},
    {"winName", PageKind::String, PageValue::Field},
    {"tipTool", PageKind::Bool, PageValue::Field},
    {"tipToolName", PageKind::Bool, PageValue::Field},
    {"tipToolPath", PageKind::Bool, PageValue::Field},
    {"tipToolParam", PageKind::Bool, PageValue::Field},
    {"tipToolKey", PageKind::Bool, PageValue::Field},
    {"tipToolPriority", PageKind::Bool, PageValue::Field},
    {"tipToolRemark", PageKind::Bool, PageValue::Field},
    {"lockPanelPosition", PageKind::Bool, PageValue::Field},
    {"lockPanelSize", PageKind::Bool, PageValue::Field},
    {"topGroupTip", PageKind::Bool, PageValue::Field},
    {"topBtnSearch", PageKind::Bool, PageValue::Field},
    {"topBtnMenu", PageKind::Bool, PageValue::Field},
    {"topBtnClose", PageKind::Bool, PageValue::Field},
    {"layouNameLine", PageKind::Number, PageValue::Field},
    {"aboutText", PageKind::String, PageValue::Field},
    {"mainFontSize", PageKind::Number, PageValue::Field},
    {"helpUri", PageKind::String, PageValue::Field},
    {"soList", PageKind::String, PageValue::Field},
    {"searchPath", PageKind::Bool, PageValue::Field},
    {"searchRemark", PageKind::Bool, PageValue::Field},
    {"searchCondFirstLetter", PageKind::Bool, PageValue::Field},
    {"searchCondPinyin", PageKind::Bool, PageValue::Field},
});

void setMember(JsonDocument& page, const PageMember& member, std::string_view text, std::int32_t number) {
    switch (member.kind) {
        case PageKind::String:
            page.setString(member.name, text);
            break;
        case PageKind::NumberText:
            page.setString(member.name, std::to_string(number));
            break;
        case PageKind::Bool:
            page.setBool(member.name, number != 0);
            break;
        case PageKind::Number:
            page.setInt(member.name, number);
            break;
    }
}

}  // namespace

std::string settingsPageConfigJson(const AppState& state, const SettingsRecord& settings, const SettingsFile& file) {
    JsonDocument page;
    page.load();
    for (const PageMember& member : kPageMembers) {
        switch (member.value) {
            case PageValue::Version:
                setMember(page, member, state.version, 0);
                break;
            case PageValue::StoredMemoryCache:
                setMember(page, member, {}, flagValue(file.readSetting("MemoryCache", "0")));
                break;
            case PageValue::Field:
                if (const SettingKey* key = findSettingKey(member.name)) {
                    setMember(page, member, key->textOf(settings), key->wordOf(settings));
                }
                break;
        }
    }
    return page.toJson();
}

}  // namespace zorv
