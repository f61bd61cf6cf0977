/*
 * Tests the JSON objects that the settings page and the main page get from the settings.
 * readSettings fills a SettingsRecord from "cfg.ini". settingsPageConfigJson builds the settings
 * page object from state, record and file, and mainPageConfigJson builds the main page object from
 * state and record. searchListJson turns the stored search list text into an array of objects.
 * Tests compare whole text, look for members as substrings, or load the text into JsonDocument to
 * check member counts and types.
 */
#include "app/config/settings_page_data.h"

#include <gtest/gtest.h>

#include "foundation/json/json_document.h"
#include "tests/app/config/settings_fixture.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

class SettingsPageDataTest : public testing_support::SettingsFixture {
protected:
    // Reads the record from the file each time, so the text built always follows the test's latest
    // writeCfg.
    std::string pageJson() {
        readSettings(settings, file);
        return settingsPageConfigJson(state, settings, file);
    }
    SettingsRecord settings;
};

// What the settings page gets from an empty "cfg.ini": every member in its order and type.
constexpr std::string_view kDefaultPageJson =
    R"({"version":"1.3.3","language":"0","autoStart":true,"hidePanelStart":false,"winTop":true,)"
    R"("NotifyIcon":"0","hideNotifyIcon":false,"newVersionCheck":true,)"
    R"("enableActiveMemoryManagement":true,"fullScreenMode":true,"autoBack":false,)"
    R"("priorityRelativePath":false,"MemoryCache":false,"ThreadRun":true,"HotKeyEnable":true,)"
    R"("HotKey":"Alt+Space","mouseMiddleTogglePanel":false,"mouseMiddleRun":true,)"
    R"("hidePanelKillFocus":false,"hidePanelMouseOut":false,"rightDoublelclickHide":false,)"
    R"("hidePanelRun":false,"edgeHide":false,"edgeHideAnimate":true,"edgeShowDelay":"100",)"
    R"("winFollowMouse":false,"disableDoubleClick":false,"mouseMiddleRunAll":false,)"
    R"("mouseWheelTab":false,"disableTabHover":false,"tabHoverDelay":"50","dblclickNewCategory":true,)"
    R"("dblclickReName":true,"wakeNotScrolling":true,"dblclickShowTask":false,)"
    R"("mouseNotifyIconShow":false,"mouseNotifyIconShowDelay":"50","mouseMiddleDesktopShow":false,)"
    R"("deskCornerShow":false,"cornerShowDelay":"100","mouseHotKeyEnable":false,"mouseHotKey":519,)"
    R"("theme":"","zoomLevel":"100","layoutType":"1","listType":"0","listTypeIcon":"0",)"
    R"("layoutLeftWidth":"100","winOpacity":"100","winName":"Zorv","tipTool":true,"tipToolName":true,)"
    R"("tipToolPath":true,"tipToolParam":true,"tipToolKey":true,"tipToolPriority":true,)"
    R"("tipToolRemark":true,"lockPanelPosition":false,"lockPanelSize":false,"topGroupTip":true,)"
    R"("topBtnSearch":true,"topBtnMenu":true,"topBtnClose":true,"layouNameLine":0,)"
    R"("aboutText":"Hi,Zorv","mainFontSize":100,"helpUri":"","soList":"","searchPath":false,)"
    R"("searchRemark":false,"searchCondFirstLetter":true,"searchCondPinyin":true})";

// A whole-string match, so member order, which values are quoted strings, bools or numbers, and
// the fixture's version and name are all fixed at once.
TEST_F(SettingsPageDataTest, AnEmptyFileGivesTheDefaultObject) {
    writeCfg("");
    EXPECT_EQ(pageJson(), kDefaultPageJson);
}

// The record's MemoryCache is set to 0 first and the file's value is 1; the object's member must
// come out as a true bool.
TEST_F(SettingsPageDataTest, MemoryCacheFollowsTheFileNotTheRecord) {
    settings.MemoryCache = 0;
    writeCfg("MemoryCache=1\r\n");
    JsonDocument page;
    ASSERT_TRUE(page.load(pageJson()));
    EXPECT_EQ(page.typeAt("MemoryCache"), JsonType::Bool);
    EXPECT_TRUE(page.asBool("MemoryCache"));
}

TEST_F(SettingsPageDataTest, ValuesGoAsStoredInTheirTypes) {
    // "快捷" as the name, two search engines, zoom below what is applied, a clamped delay.
    writeCfg("zoomLevel=50\r\nwinName=\xBF\xEC\xBD\xDD\r\nsoList=a#br#b\r\nedgeShowDelay=900\r\n"
             "mouseHotKey=516\r\nwinTop=0\r\n");
    // zoomLevel 50 goes out as stored, edgeShowDelay 900 comes out as "500", and the "#br#" in
    // soList becomes a JSON "\n" escape.
    const std::string json = pageJson();
    for (const char* member : {R"("zoomLevel":"50")", "\"winName\":\"\xBF\xEC\xBD\xDD\"", R"("soList":"a\nb")",
                               R"("edgeShowDelay":"500")", R"("mouseHotKey":516)", R"("winTop":false)"}) {
        EXPECT_NE(json.find(member), std::string::npos) << member << " in " << json;
    }
}

// Exactly 72 members, none of them the debug, tab hover delay switch or timed shutdown settings.
TEST_F(SettingsPageDataTest, LeavesOutWhatThePageDoesNotGet) {
    writeCfg("");
    JsonDocument page;
    ASSERT_TRUE(page.load(pageJson()));
    EXPECT_EQ(page.countAt(), 72);
    for (const char* member : {"debug", "enableTabHoverDelay", "timeShutdownEnable", "timeShutdown"}) {
        EXPECT_FALSE(page.exists(member)) << member;
    }
}

// What the main page gets: its own names, an inverted flag and a clamped delay beside
// the record's values.
struct MainMemberCase {
    const char* name;
    std::string lines;  // of "cfg.ini"
    std::int32_t isAdmin;
    std::string member;  // as it stands in the object
};

class MainPageData : public testing_support::SettingsFixture, public ::testing::WithParamInterface<MainMemberCase> {};

// Every case also checks the count of 41, so a member added or dropped fails all of them.
TEST_P(MainPageData, GivesTheSettingInThePagesNameAndType) {
    writeCfg(GetParam().lines);
    SettingsRecord settings;
    readSettings(settings, file);
    state.isAdmin = GetParam().isAdmin;
    const std::string json = mainPageConfigJson(state, settings);
    EXPECT_NE(json.find(GetParam().member), std::string::npos) << GetParam().member << " in " << json;
    JsonDocument page;
    ASSERT_TRUE(page.load(json));
    EXPECT_EQ(page.countAt(), 41);
}

// disableTabHover goes out inverted and a negative tabHoverDelay as 0. The second soList line
// "x|y" has too few fields and is dropped, and the timed shutdown pair closes the object.
INSTANTIATE_TEST_SUITE_P(Members, MainPageData, ::testing::Values(
    MainMemberCase{"NotAdministrator", "", 0, R"({"isAdmin":false,)"},
    MainMemberCase{"Administrator", "", 1, R"({"isAdmin":true,)"},
    MainMemberCase{"TitleIsTheName", "winName=W\r\n", 0, R"("getTitle":"W",)"},
    MainMemberCase{"ListTypeAsANumber", "listType=2\r\n", 0, R"("listType":2,)"},
    MainMemberCase{"DoubleClickRunIsDisableDoubleClick", "disableDoubleClick=1\r\n", 0,
                   R"("disableDoubleClickRun":true,)"},
    MainMemberCase{"TabHoverInverted", "disableTabHover=1\r\n", 0, R"("disableTabHover":false,)"},
    MainMemberCase{"TabHoverNotDisabled", "disableTabHover=0\r\n", 0, R"("disableTabHover":true,)"},
    MainMemberCase{"NegativeTabHoverDelayIsZero", "tabHoverDelay=-5\r\n", 0, R"("tabHoverDelay":0,)"},
    MainMemberCase{"TabHoverDelayAsANumber", "tabHoverDelay=7\r\n", 0, R"("tabHoverDelay":7,)"},
    MainMemberCase{"SearchListOfItsLines", "soList=a|b|TRUE|d|e#br#x|y\r\n", 0,
                   R"("soList":[{"key":"a","name":"b","encode":true,"ico":"d","url":"e"}],"winTop":)"},
    MainMemberCase{"TimedShutdownLast", "timeShutdownEnable=1\r\ntimeShutdown=07:15\r\n", 0,
                   R"("timeShutdownEnable":true,"timeShutdown":"07:15"})"}),
    testing_support::CaseName());

// Only lines of exactly five fields are kept: "short|two" and the six empty fields of "|||||" are
// dropped. Lines split at "\n" alone, so a CRLF line keeps "\r" at the end of its url. An empty
// text gives an empty array, and 0x7C following the lead byte 0x96 is not taken as a separator.
TEST(SearchList, KeepsTheLinesOfFiveFields) {
    EXPECT_EQ(searchListJson("g|Google|TRUE|g.png|https://g/?q=%s\nshort|two"),
              R"([{"key":"g","name":"Google","encode":true,"ico":"g.png","url":"https://g/?q=%s"}])");
    EXPECT_EQ(searchListJson("a|b|no|d|e\r\n\n|||||"),
              "[{\"key\":\"a\",\"name\":\"b\",\"encode\":false,\"ico\":\"d\",\"url\":\"e\\r\"}]");
    EXPECT_EQ(searchListJson(""), "[]");
    // "東" (96 7C) in a name: the second byte is no field separator.
    EXPECT_EQ(searchListJson("e|\x96\x7C|false|i|u"),
              "[{\"key\":\"e\",\"name\":\"\x96\x7C\",\"encode\":false,\"ico\":\"i\",\"url\":\"u\"}]");
}

}  // namespace
}  // namespace zorv
