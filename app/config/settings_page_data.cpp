/*
 * Builds the JSON objects that the settings page and the main page read, from two constant tables
 * of PageMember. pageJson walks a table in order and takes each member's source value: the
 * version, the admin flag, a fresh read of "MemoryCache" from the file, or a settings key looked
 * up with findSettingKey. It hands that value to setMember, which writes it in the JSON type the
 * member's PageKind names. searchListJson turns the "soList" text into an array of objects; it
 * fills the main page's "soList" member and is also exported on its own.
 */
#include "app/config/settings_page_data.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/json/json_document.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/double_byte_text.h"

namespace zorv {
namespace {

// The member's JSON type: a string, a number's decimal text as a string, a bool (true for
// any value but 0), a number, a bool true when bit 0 of the value is clear, a number
// raised to 0 when negative, or the search list made of the text (searchListJson).
enum class PageKind { String, NumberText, Bool, Number, BoolOfBitZeroClear, NumberNotBelowZero, SearchList };
// Where the value comes from: a settings field, the version, whether the launcher runs
// as administrator, or "cfg.ini" itself.
enum class PageValue { Field, Version, IsAdmin, StoredMemoryCache };

// One member of a page object: its JSON name, how its value is typed, and where the value comes
// from. For a Field member, field names the settings key to look up; an empty field means the key
// is the member's own name.
struct PageMember {
    std::string_view name;
    PageKind kind;
    PageValue value = PageValue::Field;
    std::string_view field = {};  // the settings key, where it is not the member's name
};

// What the settings page gets, in its order.
constexpr std::array kSettingsPageMembers = std::to_array<PageMember>({
    {"version", PageKind::String, PageValue::Version},
    {"language", PageKind::NumberText},
    {"autoStart", PageKind::Bool},
    {"hidePanelStart", PageKind::Bool},
    {"winTop", PageKind::Bool},
    {"NotifyIcon", PageKind::NumberText},
    {"hideNotifyIcon", PageKind::Bool},
    {"newVersionCheck", PageKind::Bool},
    {"enableActiveMemoryManagement", PageKind::Bool},
    {"fullScreenMode", PageKind::Bool},
    {"autoBack", PageKind::Bool},
    {"priorityRelativePath", PageKind::Bool},
    {"MemoryCache", PageKind::Bool, PageValue::StoredMemoryCache},
    {"ThreadRun", PageKind::Bool},
    {"HotKeyEnable", PageKind::Bool},
    {"HotKey", PageKind::String},
    {"mouseMiddleTogglePanel", PageKind::Bool},
    {"mouseMiddleRun", PageKind::Bool},
    {"hidePanelKillFocus", PageKind::Bool},
    {"hidePanelMouseOut", PageKind::Bool},
    {"rightDoublelclickHide", PageKind::Bool},
    {"hidePanelRun", PageKind::Bool},
    {"edgeHide", PageKind::Bool},
    {"edgeHideAnimate", PageKind::Bool},
    {"edgeShowDelay", PageKind::NumberText},
    {"winFollowMouse", PageKind::Bool},
    {"disableDoubleClick", PageKind::Bool},
    {"mouseMiddleRunAll", PageKind::Bool},
    {"mouseWheelTab", PageKind::Bool},
    {"disableTabHover", PageKind::Bool},
    {"tabHoverDelay", PageKind::NumberText},
    {"dblclickNewCategory", PageKind::Bool},
    {"dblclickReName", PageKind::Bool},
    {"wakeNotScrolling", PageKind::Bool},
    {"dblclickShowTask", PageKind::Bool},
    {"mouseNotifyIconShow", PageKind::Bool},
    {"mouseNotifyIconShowDelay", PageKind::NumberText},
    {"mouseMiddleDesktopShow", PageKind::Bool},
    {"deskCornerShow", PageKind::Bool},
    {"cornerShowDelay", PageKind::NumberText},
    {"mouseHotKeyEnable", PageKind::Bool},
    {"mouseHotKey", PageKind::Number},
    {"theme", PageKind::String},
    {"zoomLevel", PageKind::NumberText},
    {"layoutType", PageKind::NumberText},
    {"listType", PageKind::NumberText},
    {"listTypeIcon", PageKind::NumberText},
    {"layoutLeftWidth", PageKind::NumberText},
    {"winOpacity", PageKind::NumberText},
    {"winName", PageKind::String},
    {"tipTool", PageKind::Bool},
    {"tipToolName", PageKind::Bool},
    {"tipToolPath", PageKind::Bool},
    {"tipToolParam", PageKind::Bool},
    {"tipToolKey", PageKind::Bool},
    {"tipToolPriority", PageKind::Bool},
    {"tipToolRemark", PageKind::Bool},
    {"lockPanelPosition", PageKind::Bool},
    {"lockPanelSize", PageKind::Bool},
    {"topGroupTip", PageKind::Bool},
    {"topBtnSearch", PageKind::Bool},
    {"topBtnMenu", PageKind::Bool},
    {"topBtnClose", PageKind::Bool},
    {"layouNameLine", PageKind::Number},
    {"aboutText", PageKind::String},
    {"mainFontSize", PageKind::Number},
    {"helpUri", PageKind::String},
    {"soList", PageKind::String},
    {"searchPath", PageKind::Bool},
    {"searchRemark", PageKind::Bool},
    {"searchCondFirstLetter", PageKind::Bool},
    {"searchCondPinyin", PageKind::Bool},
});

// What the main page gets at start, in its order.
constexpr std::array kMainPageMembers = std::to_array<PageMember>({
    {"isAdmin", PageKind::Bool, PageValue::IsAdmin},
    {"getTitle", PageKind::String, PageValue::Field, "winName"},
    {"listType", PageKind::Number},
    {"layoutType", PageKind::Number},
    {"listTypeIcon", PageKind::Number},
    {"tipTool", PageKind::Bool},
    {"tipToolName", PageKind::Bool},
    {"tipToolPath", PageKind::Bool},
    {"tipToolParam", PageKind::Bool},
    {"tipToolKey", PageKind::Bool},
    {"tipToolPriority", PageKind::Bool},
    {"tipToolRemark", PageKind::Bool},
    {"disableDoubleClickRun", PageKind::Bool, PageValue::Field, "disableDoubleClick"},
    {"mouseMiddleRunAll", PageKind::Bool},
    {"disableTabHover", PageKind::BoolOfBitZeroClear},
    {"mouseWheelTab", PageKind::Bool},
    {"winOpacity", PageKind::Number},
    {"enableTabHoverDelay", PageKind::Bool},
    {"tabHoverDelay", PageKind::NumberNotBelowZero},
    {"rightDoublelclickHide", PageKind::Bool},
    {"layoutLeftWidth", PageKind::Number},
    {"dblclickNewCategory", PageKind::Bool},
    {"dblclickReName", PageKind::Bool},
    {"wakeNotScrolling", PageKind::Bool},
    {"mouseMiddleRun", PageKind::Bool},
    {"topGroupTip", PageKind::Bool},
    {"topBtnSearch", PageKind::Bool},
    {"topBtnMenu", PageKind::Bool},
    {"topBtnClose", PageKind::Bool},
    {"fullScreenMode", PageKind::Bool},
    {"layouNameLine", PageKind::Number},
    {"searchPath", PageKind::Bool},
    {"searchRemark", PageKind::Bool},
    {"searchCondFirstLetter", PageKind::Bool},
    {"searchCondPinyin", PageKind::Bool},
    {"soList", PageKind::SearchList},
    {"winTop", PageKind::Bool},
    {"helpUri", PageKind::String},
    {"mainFontSize", PageKind::Number},
    {"timeShutdownEnable", PageKind::Bool},
    {"timeShutdown", PageKind::String},
});

// The values pageJson draws from. The main page leaves file null, and a StoredMemoryCache member
// is then left out of its object.
struct PageSources {
    const AppState& state;
    const SettingsRecord& settings;
    const SettingsFile* file = nullptr;  // for StoredMemoryCache
};

// A setting key offers two forms, and each kind reads the one it needs. text is a Text setting or
// a number's decimal text. number is the setting's word, which is 0 for Text settings. Example:
// disableTabHover stored as 1 gives (1 & 1) == 0, so false; stored as 0 it gives true.
void setMember(JsonDocument& page, const PageMember& member, const std::string& text, std::int32_t number) {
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
        case PageKind::BoolOfBitZeroClear:
            page.setBool(member.name, (number & 1) == 0);
            break;
        // Example: a tabHoverDelay of -5 is sent as 0, and 50 stays 50.
        case PageKind::NumberNotBelowZero:
            page.setInt(member.name, std::max<std::int32_t>(0, number));
            break;
        // The member is made an empty array first. A list that fails to parse therefore still
        // leaves an empty array; when parsing succeeds, the parsed list is copied into the member.
        case PageKind::SearchList: {
            page.makeArray(member.name);
            JsonDocument list;
            if (list.parse(searchListJson(text))) page.setMemberCopy({}, member.name, list);
            break;
        }
    }
}

// The members as one compact JSON object, each set in the table's order.
std::string pageJson(std::span<const PageMember> members, const PageSources& from) {
    JsonDocument page;
    page.load();
    for (const PageMember& member : members) {
        switch (member.value) {
            case PageValue::Version:
                // Version is a String member, so the 0 passed as its number is never read.
                setMember(page, member, from.state.version, 0);
                break;
            case PageValue::IsAdmin:
                // isAdmin arrives as a number, and the Bool kind turns any nonzero value into
                // true.
                setMember(page, member, {}, from.state.isAdmin);
                break;
            case PageValue::StoredMemoryCache:
                // The value is read from the file, not the record. flagValue makes anything but
                // exactly "1" false, and a missing key reads as "0".
                if (from.file == nullptr) break;
                setMember(page, member, {}, flagValue(from.file->readSetting("MemoryCache", "0")));
                break;
            case PageValue::Field:
                // A member whose key is not in the settings table is skipped without error. A name
                // or field that matches no key therefore drops that member from the object instead
                // of failing.
                if (const SettingKey* key = findSettingKey(member.field.empty() ? member.name : member.field)) {
                    // textOf gives a Text value, or the decimal text of a number setting. wordOf
                    // gives the number, or 0 for a Text setting.
                    setMember(page, member, key->textOf(from.settings), key->wordOf(from.settings));
                }
                break;
        }
    }
    return page.toJson();
}

}  // namespace

// The file is passed along only for the MemoryCache member.
std::string settingsPageConfigJson(const AppState& state, const SettingsRecord& settings, const SettingsFile& file) {
    return pageJson(kSettingsPageMembers, {state, settings, &file});
}

// No file is given, so this object can only draw on the record and the state.
std::string mainPageConfigJson(const AppState& state, const SettingsRecord& settings) {
    return pageJson(kMainPageMembers, {state, settings});
}

// Example: the line "k|Name|TRUE|i.ico|u" becomes
// {"key":"k","name":"Name","encode":true,"ico":"i.ico","url":"u"}. An empty setting gives an empty
// array.
std::string searchListJson(const std::string& setting) {
    JsonDocument document;
    document.load();
    document.makeArray();
    for (const std::string& line : splitOnCharacters(setting, "\n")) {
        // Cut on characters: a name's double-byte character may end in the byte of "|".
        const std::vector<std::string> fields = splitOnCharacters(line, "|");
        // A line with any other number of fields is dropped whole. For example, a url that
        // contains "|" gives six fields.
        if (!line.empty() && fields.size() == 5) {
            JsonNode entry = document.appendElement({}, JsonType::Object);
            entry.setString("key", fields[0]);
            entry.setString("name", fields[1]);
            // Only "true", in any letter case, is on; "1" or "yes" give false.
            entry.setBool("encode", lowerAscii(fields[2]) == "true");
            entry.setString("ico", fields[3]);
            entry.setString("url", fields[4]);
        }
    }
    return document.toJson();
}

}  // namespace zorv
