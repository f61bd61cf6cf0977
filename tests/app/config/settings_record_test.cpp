#include "app/config/settings_record.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/app/config/settings_fixture.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using SettingsRecordTest = testing_support::SettingsFixture;

// The value of a key after reading, as text (a number's decimal text).
std::string valueOf(const SettingsRecord& record, std::string_view key) {
    const SettingKey* found = findSettingKey(key);
    return found != nullptr ? found->textOf(record) : "<no such key>";
}

struct DefaultCase {
    const char* name;
    const char* key;
    const char* value;
};

class SettingsDefaults : public testing_support::SettingsFixture,
                         public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(SettingsDefaults, FillAMissingFileAndAnEmptyOne) {
    SettingsRecord missing;
    readSettings(missing, file);
    EXPECT_EQ(valueOf(missing, GetParam().key), GetParam().value);

    writeCfg("");
    SettingsRecord empty;
    readSettings(empty, file);
    EXPECT_EQ(valueOf(empty, GetParam().key), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsDefaults, ::testing::Values(
    DefaultCase{"HotKeyIsAltSpace", "HotKey", "Alt+Space"},
    DefaultCase{"HotKeyIsEnabled", "HotKeyEnable", "1"},
    DefaultCase{"TrayIconZero", "NotifyIcon", "0"},
    DefaultCase{"Topmost", "winTop", "1"},
    DefaultCase{"ThreadLaunching", "ThreadRun", "1"},
    DefaultCase{"WorkingSetTrim", "enableActiveMemoryManagement", "1"},
    DefaultCase{"StartWithWindows", "autoStart", "1"},
    DefaultCase{"WinNameIsTheProduct", "winName", "Zorv"},
    DefaultCase{"AboutText", "aboutText", "Hi,Zorv"},
    DefaultCase{"NoTheme", "theme", ""},
    DefaultCase{"MiddleButtonDown", "mouseHotKey", "519"},
    DefaultCase{"MouseTriggerOff", "mouseHotKeyEnable", "0"},
    DefaultCase{"ShutdownTime", "timeShutdown", "23:30"},
    DefaultCase{"ShutdownOff", "timeShutdownEnable", "0"},
    DefaultCase{"Zoom", "zoomLevel", "100"},
    DefaultCase{"EdgeDelay", "edgeShowDelay", "100"},
    DefaultCase{"TrayHoverDelay", "mouseNotifyIconShowDelay", "50"},
    DefaultCase{"CornerDelay", "cornerShowDelay", "100"},
    DefaultCase{"TabHoverDelay", "tabHoverDelay", "50"},
    DefaultCase{"Opacity", "winOpacity", "100"},
    DefaultCase{"LayoutType", "layoutType", "1"},
    DefaultCase{"FullScreenGuard", "fullScreenMode", "1"},
    DefaultCase{"NoDebug", "debug", "0"},
    DefaultCase{"SearchByPinyin", "searchCondPinyin", "1"},
    DefaultCase{"NoSearchEngines", "soList", ""}),
    testing_support::CaseName());

TEST_F(SettingsRecordTest, EveryKeyHasOneFieldOfItsKind) {
    std::set<std::string_view> names;
    for (const SettingKey& key : settingKeys()) {
        EXPECT_TRUE(names.insert(key.name).second) << key.name;
        EXPECT_EQ(key.kind == SettingKind::Text, key.field.text != nullptr) << key.name;
        EXPECT_EQ(key.kind != SettingKind::Text, key.field.word != nullptr) << key.name;
    }
    EXPECT_EQ(names.size(), 74u);
    EXPECT_EQ(findSettingKey("MemoryCache"), nullptr);  // read once by the start-up
    EXPECT_EQ(findSettingKey("hotkey"), nullptr);       // letter case counts
}

struct ConversionCase {
    const char* name;
    const char* key;
    const char* stored;
    const char* value;
};

class SettingsConversions : public testing_support::SettingsFixture,
                            public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(SettingsConversions, TurnStoredTextIntoTheField) {
    const ConversionCase& c = GetParam();
    writeCfg(std::string(c.key) + "=" + c.stored + "\r\n");
    SettingsRecord record;
    readSettings(record, file);
    EXPECT_EQ(valueOf(record, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsConversions, ::testing::Values(
    ConversionCase{"FlagOne", "winTop", "1", "1"},
    ConversionCase{"FlagZero", "winTop", "0", "0"},
    ConversionCase{"FlagTrueIsNotOne", "winTop", "true", "0"},
    ConversionCase{"FlagLeadingZero", "winTop", "01", "0"},
    ConversionCase{"FlagTwo", "winTop", "2", "0"},
    ConversionCase{"FlagEmptyIsNotTheDefault", "winTop", "", "0"},
    ConversionCase{"Integer", "winOpacity", "85", "85"},
    ConversionCase{"IntegerNegative", "layoutLeftWidth", "-12", "-12"},
    ConversionCase{"IntegerPlus", "layoutLeftWidth", "+12", "12"},
    ConversionCase{"IntegerLeadingDigits", "winOpacity", "70%", "70"},
    ConversionCase{"IntegerNoDigits", "winOpacity", "abc", "0"},
    ConversionCase{"IntegerEmpty", "winOpacity", "", "0"},
    ConversionCase{"IntegerTooLarge", "mainFontSize", "99999999999", "2147483647"},
    ConversionCase{"IntegerTooSmall", "mainFontSize", "-99999999999", "-2147483648"},
    ConversionCase{"EdgeDelayHeldAt500", "edgeShowDelay", "900", "500"},
    ConversionCase{"EdgeDelayHeldAt0", "edgeShowDelay", "-1", "0"},
    ConversionCase{"TrayDelayHeldAt0", "mouseNotifyIconShowDelay", "-5", "0"},
    ConversionCase{"TrayDelayHeldAt255", "mouseNotifyIconShowDelay", "256", "255"},
    ConversionCase{"CornerDelayHeldAt500", "cornerShowDelay", "501", "500"},
    ConversionCase{"CornerDelayInRange", "cornerShowDelay", "499", "499"},
    ConversionCase{"ZoomStaysUnclamped", "zoomLevel", "50", "50"},
    ConversionCase{"ZoomStaysUnclampedHigh", "zoomLevel", "1000", "1000"},
    ConversionCase{"TextKeptAsItIs", "HotKey", "Ctrl+Shift+F1", "Ctrl+Shift+F1"},
    // "快捷" in code page 936
    ConversionCase{"ChineseWinName", "winName", "\xBF\xEC\xBD\xDD", "\xBF\xEC\xBD\xDD"},
    ConversionCase{"ChineseLinesOfSoList", "soList", "\xB0\xD9\xB6\xC8#br#\xB9\xC8\xB8\xE8",
                   "\xB0\xD9\xB6\xC8\n\xB9\xC8\xB8\xE8"}),
    testing_support::CaseName());

TEST_F(SettingsRecordTest, AChineseValueWrittenComesBackByteForByte) {
    const std::string name = "\xBF\xEC\xBD\xDD\xC6\xF4\xB6\xAF";  // "快捷启动"
    ASSERT_TRUE(file.writeSetting("winName", name));
    SettingsRecord record;
    readSettings(record, file);
    EXPECT_EQ(record.winName, name);
}

}  // namespace
}  // namespace zorv
