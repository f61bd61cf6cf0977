#include "app/config/settings_file.h"

#include <gtest/gtest.h>

#include "tests/app/config/settings_fixture.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using SettingsFileTest = testing_support::SettingsFixture;

struct LineBreakCase {
    const char* name;
    std::string value;   // what the launcher writes
    std::string stored;  // what the file then holds after "key="
};

class SettingsLineBreaks : public testing_support::SettingsFixture,
                           public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(SettingsLineBreaks, AreStoredAsBrMarksAndReadBack) {
    const LineBreakCase& c = GetParam();
    ASSERT_TRUE(file.writeSetting("soList", c.value));
    EXPECT_NE(cfgText().find("soList=" + c.stored + "\r\n"), std::string::npos) << cfgText();
    EXPECT_EQ(file.readSetting("soList", "default"), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsLineBreaks, ::testing::Values(
    LineBreakCase{"TwoLines", "first\nsecond", "first#br#second"},
    LineBreakCase{"ThreeLinesAndAnEmptyOne", "a\n\nb\nc", "a#br##br#b#br#c"},
    LineBreakCase{"EndingInALineBreak", "a\n", "a#br#"},
    // "百度\n谷歌" in code page 936
    LineBreakCase{"ChineseLines", "\xB0\xD9\xB6\xC8\n\xB9\xC8\xB8\xE8", "\xB0\xD9\xB6\xC8#br#\xB9\xC8\xB8\xE8"},
    LineBreakCase{"NoLineBreak", "Alt+Space", "Alt+Space"}),
    testing_support::CaseName());

struct StoredCase {
    const char* name;
    std::string stored;  // the value as the file holds it
    std::string read;    // what readSetting gives
};

class SettingsStoredValues : public testing_support::SettingsFixture,
                             public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SettingsStoredValues, ReadAsTheLauncherSeesThem) {
    writeCfg("soList=" + GetParam().stored + "\r\n");
    EXPECT_EQ(file.readSetting("soList", "default"), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoredValues, ::testing::Values(
    StoredCase{"BrBetweenTwoWords", "one#br#two", "one\ntwo"},
    StoredCase{"UpperCaseBrStays", "one#BR#two", "one#BR#two"},
    StoredCase{"HalfAMarkStays", "one#br two#b", "one#br two#b"},
    // "#" is never the second byte of a double-byte character ("开#br#机").
    StoredCase{"MarkAfterAChineseCharacter", "\xBF\xAA#br#\xBB\xFA", "\xBF\xAA\n\xBB\xFA"}),
    testing_support::CaseName());

TEST_F(SettingsFileTest, MissingKeysAndAMissingFileGiveTheDefault) {
    EXPECT_EQ(file.readSetting("HotKey", "Alt+Space"), "Alt+Space");
    writeCfg("other=1\r\n");
    EXPECT_EQ(file.readSetting("HotKey", "Alt+Space"), "Alt+Space");
    EXPECT_EQ(file.readSetting("other", "0"), "1");
}

TEST_F(SettingsFileTest, KeysThePageSendsForNoKeyWriteNothing) {
    for (const char* key : {"", "null", "undefined"}) {
        EXPECT_FALSE(file.writeSetting(key, "1")) << key;
    }
    EXPECT_TRUE(scratch.readFile(L"program\\cfg.ini").empty());
    EXPECT_TRUE(file.writeSetting("Null", "1"));  // only the exact words are no key
}

TEST_F(SettingsFileTest, WritingMakesTheFileAndTheSectionInTheProgramFolder) {
    ASSERT_TRUE(file.writeSetting("winTop", "0"));
    EXPECT_EQ(file.path(), system.appDir() + "cfg.ini");
    EXPECT_EQ(cfgText(), "[cfg]\r\nwinTop=0\r\n");
}

}  // namespace
}  // namespace zorv
