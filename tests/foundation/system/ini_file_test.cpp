/*
 * Exercises IniFile's reads and writes on a scratch file and on win.ini. Values holding "#br#"
 * marks, double-byte text, "=" and ";" characters and paths come back unchanged. Missing keys and
 * missing files give the caller's default. Section data travels as NUL-separated lines, and
 * structs come back only at the size they were written. Each test gets a fresh scratch folder, and
 * every win.ini check shares one test under a section named after the process.
 */
#include "foundation/system/ini_file.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::ScratchFolder;

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

class IniFileTest : public testing::Test {
protected:
    ScratchFolder folder{L"ini"};
    const std::string file = folder.textPathOf(L"cfg.ini");
    IniFile ini;
};

struct ValueCase {
    const char* name;
    std::string value;
};

class IniFileValues : public IniFileTest, public testing::WithParamInterface<ValueCase> {};

// Each value is written twice, the second time under double-byte section and key names, so names
// also pass through unchanged.
TEST_P(IniFileValues, ComeBackAsWritten) {
    const std::string& value = GetParam().value;
    ASSERT_TRUE(ini.writeString(file, "cfg", "value", value));
    EXPECT_EQ(ini.readString(file, "cfg", "value", "default"), value);
    ASSERT_TRUE(ini.writeString(file, "\xC5\xE4\xD6\xC3", "\xBC\xFC", value));  // section "配置", key "键"
    EXPECT_EQ(ini.readString(file, "\xC5\xE4\xD6\xC3", "\xBC\xFC"), value);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniFileValues, testing::Values(
    ValueCase{"LineBreakMarks", "first#br#second#br##br#"},
    ValueCase{"Chinese", "\xD6\xD0\xCE\xC4#br#\xB5\xDA\xB6\xFE\xD0\xD0"},  // "中文#br#第二行"
    ValueCase{"EqualsAndSemicolons", "a=b;c=d # not a comment"},
    ValueCase{"Path", "D:\\\xC8\xED\xBC\xFE\\app.exe -AutoStart"},  // "D:\软件\app.exe"
    ValueCase{"Empty", ""}),
    testing_support::CaseName());

TEST_F(IniFileTest, MissingKeysGiveTheDefault) {
    // This first read happens before any write has created the file.
    EXPECT_EQ(ini.readString(file, "cfg", "absent", "fallback"), "fallback") << "the file does not exist yet";
    ini.writeString(file, "cfg", "present", "1");
    EXPECT_EQ(ini.readString(file, "cfg", "absent", "fallback"), "fallback");
    // Without a default, readString gives an empty string, while readInt gives the default it was
    // passed.
    EXPECT_EQ(ini.readString(file, "cfg", "absent"), "");
    EXPECT_EQ(ini.readInt(file, "cfg", "absent", -7), -7);
    EXPECT_EQ(ini.readInt(file, "cfg", "present", -7), 1);
}

TEST_F(IniFileTest, DeletingAKeyOrASectionRemovesIt) {
    ini.writeString(file, "cfg", "a", "1");
    ini.writeString(file, "cfg", "b", "2");
    ini.writeString(file, "main", "c", "3");
    EXPECT_TRUE(ini.deleteKey(file, "cfg", "a"));
    EXPECT_EQ(ini.readString(file, "cfg", "a", "gone"), "gone");
    EXPECT_EQ(ini.readString(file, "cfg", "b"), "2");
    EXPECT_TRUE(ini.deleteSection(file, "cfg"));
    EXPECT_EQ(ini.readString(file, "cfg", "b", "gone"), "gone");
    EXPECT_EQ(ini.sectionLineCount(file, "cfg"), 0);
    EXPECT_EQ(ini.readString(file, "main", "c"), "3");
}

TEST_F(IniFileTest, SectionsAreWrittenAndReadAsNulSeparatedLines) {
    // The length 12 keeps the embedded NULs and the closing double NUL. readSection answers 10
    // bytes, one NUL after each line.
    ASSERT_TRUE(ini.writeSection(file, "cfg", bytesOf(std::string_view("a=1\0b=x=y\0\0", 12))));
    EXPECT_EQ(ini.readSection(file, "cfg"), bytesOf(std::string_view("a=1\0b=x=y\0", 10)));
    EXPECT_EQ(ini.sectionLineCount(file, "cfg"), 2);
    EXPECT_EQ(ini.readString(file, "cfg", "b"), "x=y");
}

TEST_F(IniFileTest, SectionPairsSplitAtTheFirstEqualsAndReplaceBothLists) {
    // The file is written directly with CRLF line ends. The line "c" has no "=", so it comes back
    // as key "" with value "c".
    ASSERT_TRUE(folder.writeFile(L"cfg.ini", "[cfg]\r\na=1\r\nb=x=y\r\nc\r\n"));
    std::vector<std::string> keys{"old"};
    std::vector<std::string> values{"old", "older"};
    // Both lists start with stale entries and come back holding only the three pairs.
    EXPECT_EQ(ini.sectionPairs(file, "cfg", keys, values), 3);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(values, (std::vector<std::string>{"1", "x=y", "c"}));
    EXPECT_EQ(ini.sectionLineCount(file, "cfg"), 3);
}

TEST_F(IniFileTest, SectionDataWithoutClosingNulsIsNotReadPastItsEnd) {
    // "k=v" is passed as its 3 bytes with no closing NUL at all.
    ASSERT_TRUE(ini.writeSection(file, "cfg", bytesOf("k=v")));
    EXPECT_EQ(ini.readString(file, "cfg", "k"), "v");
    EXPECT_TRUE(ini.writeSection(file, "cfg", ByteView{}));
    EXPECT_EQ(ini.sectionLineCount(file, "cfg"), 0) << "empty data removes the section";
}

TEST_F(IniFileTest, SectionNamesReplaceTheList) {
    ini.writeString(file, "cfg", "a", "1");
    ini.writeString(file, "main", "b", "2");
    // The three stale names are dropped, not appended to.
    std::vector<std::string> names{"stale", "entries", "here"};
    EXPECT_EQ(ini.sectionNames(file, names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"cfg", "main"}));
    EXPECT_EQ(ini.sectionNameCount(file), 2);
    EXPECT_EQ(ini.sectionNameCount(folder.textPathOf(L"missing.ini")), 0);
}

TEST_F(IniFileTest, StructsComeBackOnlyAtTheirOwnSize) {
    const Bytes data{0x00, 0x7F, 0x80, 0xFF, 0x10};
    ASSERT_TRUE(ini.writeStruct(file, "blob", "cfg", data));
    EXPECT_EQ(ini.readStruct(file, "blob", "cfg", 5), data);
    // A read at any size but the written 5 gives that many zero bytes, as does a read of a key
    // that is absent.
    EXPECT_EQ(ini.readStruct(file, "blob", "cfg", 4), Bytes(4, 0));
    EXPECT_EQ(ini.readStruct(file, "absent", "cfg", 3), Bytes(3, 0));
}

// Every process writes win.ini back whole, so two test processes that use it at the same
// time lose each other's changes: all win.ini checks stay in this one test.
TEST_F(IniFileTest, WinIniSectionsAndKeysRoundTrip) {
    // The process id keeps this test's section apart from any other run's.
    const std::string section = "zorv-test-" + std::to_string(::GetCurrentProcessId());
    ASSERT_TRUE(ini.writeWinIniString(section, "name", "\xD6\xD0\xCE\xC4#br#x"));
    ASSERT_TRUE(ini.writeWinIniString(section, "count", "42"));
    EXPECT_EQ(ini.readWinIniString(section, "name"), "\xD6\xD0\xCE\xC4#br#x");
    EXPECT_EQ(ini.readWinIniString(section, "absent", "d"), "d");
    EXPECT_EQ(ini.readWinIniInt(section, "count", 0), 42);
    EXPECT_EQ(ini.winIniSectionLineCount(section), 2);

    std::vector<std::string> keys{"kept"};
    std::vector<std::string> values{"kept"};
    // Unlike sectionPairs, the win.ini form appends after "kept". It answers 2, the section's line
    // count, not the lists' size of 3.
    EXPECT_EQ(ini.winIniSectionPairs(section, keys, values), 2);
    EXPECT_EQ(keys, (std::vector<std::string>{"kept", "name", "count"}));
    EXPECT_EQ(values, (std::vector<std::string>{"kept", "\xD6\xD0\xCE\xC4#br#x", "42"}));

    // Here 24 = "name=" (5) + 4 text bytes + "#br#x" (5) + NUL, then "count=42" (8) + NUL.
    EXPECT_EQ(ini.readWinIniSection(section), bytesOf(std::string_view("name=\xD6\xD0\xCE\xC4#br#x\0count=42\0", 24)));
    EXPECT_TRUE(ini.writeWinIniSection(section, ByteView{}));
    EXPECT_EQ(ini.winIniSectionLineCount(section), 0);

    // Long values are cut to 255 bytes.
    ini.writeWinIniString(section, "long", std::string(400, 'x'));
    EXPECT_EQ(ini.readWinIniString(section, "long"), std::string(255, 'x'));
    // Removes the test's section so that it does not stay behind in win.ini.
    ini.writeWinIniSection(section, ByteView{});
}

}  // namespace
}  // namespace zorv
