#include "app/config/settings_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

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

// The file's identity (volume and index), which an in-place rewrite keeps.
std::optional<std::pair<DWORD, ULONGLONG>> fileIdentity(const std::wstring& path) {
    const HANDLE handle = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(handle, &information) != FALSE;
    ::CloseHandle(handle);
    if (!known) return std::nullopt;
    return std::pair{information.dwVolumeSerialNumber,
                     (ULONGLONG{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

// A write never rewrites the bytes of the file in place, where a kill could leave it cut:
// a new file with the change replaces it, and no copy is left behind.
TEST_F(SettingsFileTest, AWriteReplacesTheFileAndLeavesNoCopyBehind) {
    writeCfg("theme=blue\r\nwinTop=1\r\n");
    const std::wstring path = scratch.pathOf(L"program\\cfg.ini");
    const auto before = fileIdentity(path);
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(file.writeSetting("winTop", "0"));
    EXPECT_NE(fileIdentity(path), before);
    EXPECT_EQ(cfgText(), "[cfg]\r\ntheme=blue\r\nwinTop=0\r\n");
    EXPECT_EQ(::GetFileAttributesW((path + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A write killed before its copy replaced the file leaves the copy, with the settings of
// then; the user may remove "cfg.ini" to start afresh. No later write brings them back.
TEST_F(SettingsFileTest, ALeftoverCopyOfAKilledWriteNeverBringsOldSettingsBack) {
    ASSERT_TRUE(scratch.writeFile(L"program\\cfg.ini.tmp", "[cfg]\r\nwinName=Old\r\ntheme=old\r\n"));
    ASSERT_TRUE(file.writeSetting("winTop", "1"));
    EXPECT_EQ(cfgText(), "[cfg]\r\nwinTop=1\r\n");
    ASSERT_TRUE(scratch.writeFile(L"program\\cfg.ini.tmp", "[cfg]\r\nwinName=Old\r\n"));
    ASSERT_TRUE(file.writeSetting("theme", "dark"));
    EXPECT_EQ(cfgText(), "[cfg]\r\nwinTop=1\r\ntheme=dark\r\n");
}

TEST_F(SettingsFileTest, AWriteWhoseCopyCannotBeMadeFailsAndKeepsTheFile) {
    const std::wstring blocker = scratch.pathOf(L"program\\cfg.ini.tmp");
    ASSERT_TRUE(::CreateDirectoryW(blocker.c_str(), nullptr));
    EXPECT_FALSE(file.writeSetting("winTop", "0")) << "no file yet";
    EXPECT_TRUE(cfgText().empty());
    writeCfg("winTop=1\r\n");
    EXPECT_FALSE(file.writeSetting("winTop", "0"));
    EXPECT_EQ(cfgText(), "[cfg]\r\nwinTop=1\r\n");
    ::RemoveDirectoryW(blocker.c_str());
    EXPECT_TRUE(file.writeSetting("winTop", "0"));
    EXPECT_EQ(file.readSetting("winTop", ""), "0");
}

}  // namespace
}  // namespace zorv
