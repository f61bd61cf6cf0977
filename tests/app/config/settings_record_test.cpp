/*
 * Tests how readSettings fills a SettingsRecord from the fixture's cfg.ini, going through the
 * settingKeys table, in which each key names its field, kind, default text and clamp bounds. The
 * defaults and conversion suites compare one key at a time through valueOf. The file-form suite
 * writes a whole [cfg] section in one spelling and checks every key against readAlone, which
 * rebuilds the value from the system's per-key read. Other tests patch the kernel32 profile
 * imports to count calls, and race a reader thread against repeated reads to show that clamped
 * keys never hold an unclamped value.
 */
#include "app/config/settings_record.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/config/settings_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/import_patch.h"

namespace zorv {
namespace {

using SettingsRecordTest = testing_support::SettingsFixture;

// The value of a key after reading, as text (a number's decimal text).
std::string valueOf(const SettingsRecord& record, std::string_view key) {
    // The lookup is by exact name, so a key spelled in another letter case finds nothing. An
    // unknown name gives a marker text, so the expectation fails with a readable value instead of
    // dereferencing null.
    const SettingKey* found = findSettingKey(key);
    return found != nullptr ? found->textOf(record) : "<no such key>";
}

struct DefaultCase {
    const char* name;
    const char* key;
    // This is the text valueOf returns, so flags and integers are written as decimal text.
    const char* value;
};

class SettingsDefaults : public testing_support::SettingsFixture,
                         public ::testing::WithParamInterface<DefaultCase> {};

// The missing-file half must run first: writeCfg creates the file that the first read relies on
// being absent. Both reads must give the same default.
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

// The 74 fails whenever a key is added to or dropped from the table, so it changes with the table.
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

// Only the one CRLF-terminated line "key=stored" is written. The other keys take their defaults
// and are not checked here.
TEST_P(SettingsConversions, TurnStoredTextIntoTheField) {
    const ConversionCase& c = GetParam();
    writeCfg(std::string(c.key) + "=" + c.stored + "\r\n");
    SettingsRecord record;
    readSettings(record, file);
    EXPECT_EQ(valueOf(record, c.key), c.value);
}

// Flags are 1 only for the exact text "1". So "01", "true", "2" and even an empty value give 0,
// not the default 1. Integers take the leading signed digits ("70%" gives 70, "abc" gives 0) and
// saturate at the int32 limits, and then the key's clamp applies: edgeShowDelay 900 becomes 500
// and -1 becomes 0, while zoomLevel keeps 1000. Text stays byte for byte, except that "#br#"
// becomes a newline.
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

// What one key reads as when it is read alone with the system's key read (as the
// settings were read one key at a time): the record's value of the key, as text.
std::string readAlone(const SettingKey& key, const SettingsFile& file) {
    // When the key is absent, readSetting gives defaultText, so a default passes through the same
    // conversion and clamp as a stored value.
    const std::string text = file.readSetting(key.name, key.defaultText);
    if (key.kind == SettingKind::Text) return text;
    const std::int32_t value = key.kind == SettingKind::Flag ? flagValue(text) : integerValue(text);
    // Unclamped keys carry the full int32 range as low and high (the race test picks clamped keys
    // that way), so for them clampInt changes nothing.
    return std::to_string(clampInt(value, key.low, key.high));
}

// A "cfg.ini" with every key of the table written in one form: the lines of one key, and
// the file around them.
struct FileFormCase {
    const char* name;
    // Takes the key and its position in table order. Forms that alternate on row parity therefore
    // vary between neighbouring keys.
    std::function<std::string(const SettingKey& key, std::size_t row)> lines;
    std::string before = "";  // lines ahead of the section
    std::string after = "";   // lines after all keys
};

class SettingsFileForms : public testing_support::SettingsFixture,
                          public ::testing::WithParamInterface<FileFormCase> {};

// However the file spells its keys and values, every key, its default and its clamp come
// out as reading that key alone with the system's key read gives them.
TEST_P(SettingsFileForms, EveryKeyReadsAsTheSystemsKeyReadGivesIt) {
    std::string text;
    std::size_t row = 0;
    for (const SettingKey& key : settingKeys()) text += GetParam().lines(key, row++);
    // The section header is written here rather than through writeCfg, so that before and after
    // can put other sections around it.
    ASSERT_TRUE(scratch.writeFile(L"program\\cfg.ini", GetParam().before + "[cfg]\r\n" + text + GetParam().after));
    SettingsRecord record;
    readSettings(record, file);
    // The expectation is whatever the per-key system read gives for the same file, so blanks,
    // quotes, letter case, comments and repeats need no expected values of their own. The test
    // fails only where the single section read disagrees.
    for (const SettingKey& key : settingKeys()) EXPECT_EQ(key.textOf(record), readAlone(key, file)) << key.name;
}

// A value for the row's key: a flag's "1" or "0", an integer out of every clamp's range on
// alternate sides, a text of its own.
std::string valueFor(const SettingKey& key, std::size_t row) {
    if (key.kind == SettingKind::Flag) return row % 2 == 0 ? "1" : "0";
    // For example, row 0 writes 900, which edgeShowDelay clamps to 500, and row 1 writes -7, which
    // it clamps to 0.
    if (key.kind == SettingKind::Integer) return row % 2 == 0 ? "900" : "-7";
    return "v" + std::to_string(row);
}

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    // Only the bytes a to z change, so the bytes of double-byte characters stay as they are.
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return upper;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileForms, ::testing::Values(
    FileFormCase{"Missing", [](const SettingKey&, std::size_t) { return std::string(); }},
    FileFormCase{"Present", [](const SettingKey& key, std::size_t row) {
        return std::string(key.name) + "=" + valueFor(key, row) + "\r\n"; }},
    FileFormCase{"EveryOtherKeyMissing", [](const SettingKey& key, std::size_t row) {
        // Even rows write the value meant for the next row, and odd rows leave their key out so
        // that it takes its default.
        return row % 2 == 0 ? std::string(key.name) + "=" + valueFor(key, row + 1) + "\r\n" : std::string(); }},
    FileFormCase{"Empty", [](const SettingKey& key, std::size_t) { return std::string(key.name) + "=\r\n"; }},
    FileFormCase{"OutOfRangeHigh", [](const SettingKey& key, std::size_t) {
        // The int32 limits go through integer conversion unchanged and meet only the clamps, so
        // each clamped key is pushed past its upper bound.
        return std::string(key.name) + "=" + (key.kind == SettingKind::Text ? "x" : "2147483647") + "\r\n"; }},
    FileFormCase{"OutOfRangeLow", [](const SettingKey& key, std::size_t) {
        return std::string(key.name) + "=" + (key.kind == SettingKind::Text ? "x" : "-2147483648") + "\r\n"; }},
    FileFormCase{"BlanksAroundKeyAndValue", [](const SettingKey& key, std::size_t row) {
        return "  " + std::string(key.name) + " \t=  " + valueFor(key, row) + " \t\r\n"; }},
    FileFormCase{"BlanksInsideTheValue", [](const SettingKey& key, std::size_t) {
        return std::string(key.name) + "= 1 2 \r\n"; }},
    FileFormCase{"KeyInOtherLetterCase", [](const SettingKey& key, std::size_t row) {
        return upperAscii(key.name) + "=" + valueFor(key, row) + "\r\n"; }},
    FileFormCase{"QuotedValues", [](const SettingKey& key, std::size_t row) {
        // Even rows use double quotes and odd rows use single quotes.
        return std::string(key.name) + (row % 2 == 0 ? "=\"" : "='") + valueFor(key, row) +
               (row % 2 == 0 ? "\"" : "'") + "\r\n"; }},
    FileFormCase{"UnmatchedQuotes", [](const SettingKey& key, std::size_t row) {
        // A double quote opens the value and a single quote closes it, so the quotes never pair.
        return std::string(key.name) + "=\"" + valueFor(key, row) + "'\r\n"; }},
    FileFormCase{"RepeatedKeysFirstCounts", [](const SettingKey& key, std::size_t row) {
        // Each key appears twice with different values. Which one wins is whatever readAlone
        // gives.
        return std::string(key.name) + "=" + valueFor(key, row) + "\r\n" + std::string(key.name) + "=" +
               valueFor(key, row + 1) + "\r\n"; }},
    FileFormCase{"CommentsBlankLinesAndBareKeys", [](const SettingKey& key, std::size_t row) {
        // Each group of three rows holds a commented-out assignment followed by a blank line, then
        // a bare key with no "=", then a plain assignment.
        if (row % 3 == 0) return ";" + std::string(key.name) + "=" + valueFor(key, row) + "\r\n\r\n";
        if (row % 3 == 1) return std::string(key.name) + "\r\n";
        return std::string(key.name) + "=" + valueFor(key, row) + "\r\n"; }},
    FileFormCase{"LineBreakMarkers", [](const SettingKey& key, std::size_t) {
        return std::string(key.name) + "=1#br#2#BR#3\r\n"; }},
    FileFormCase{"OtherSectionsAround", [](const SettingKey& key, std::size_t row) {
        // The other sections repeat [cfg] keys with values of their own. A reader that strayed
        // past its section would pick those up and fail.
        return std::string(key.name) + "=" + valueFor(key, row) + "\r\n"; },
        "[other]\r\nwinTop=0\r\nHotKey=Ctrl+Q\r\n", "[more]\r\nedgeShowDelay=3\r\n"},
    // A value longer than the key read's buffer is cut there, and a section longer than
    // one such buffer still gives every key after it.
    FileFormCase{"LongValuesInALongSection", [](const SettingKey& key, std::size_t row) {
        // Each text value is 40000 bytes of a letter that changes with the row, so neighbouring
        // long values differ.
        const std::string value = key.kind == SettingKind::Text ? std::string(40000, static_cast<char>('a' + row % 26)) : valueFor(key, row);
        return std::string(key.name) + "=" + value + "\r\n"; }}),
    testing_support::CaseName());

// How often the program asked the system for one key and for a whole section.
int keyReads = 0;
// These are globals because the replacement routines are plain function pointers that carry no
// state.
int sectionReads = 0;
DWORD WINAPI countedKeyRead(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, DWORD size, LPCSTR file) {
    // After counting, it forwards to the real kernel32 routine, so the read still works while the
    // import is patched.
    ++keyReads;
    return testing_support::systemRoutine<decltype(&countedKeyRead)>(L"kernel32.dll", "GetPrivateProfileStringA")(
        section, key, fallback, buffer, size, file);
}
DWORD WINAPI countedSectionRead(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file) {
    ++sectionReads;
    return testing_support::systemRoutine<decltype(&countedSectionRead)>(L"kernel32.dll", "GetPrivateProfileSectionA")(
        section, buffer, size, file);
}

TEST_F(SettingsRecordTest, EveryKeyComesFromOneReadOfTheSection) {
    writeCfg("winTop=0\r\nHotKey=Ctrl+Q\r\n");
    // The patches last as long as these objects. If active() is false, the import was not replaced
    // and the counts would mean nothing.
    const testing_support::ImportPatch<decltype(&countedKeyRead)> keys("GetPrivateProfileStringA", &countedKeyRead);
    const testing_support::ImportPatch<decltype(&countedSectionRead)> sections("GetPrivateProfileSectionA",
                                                                               &countedSectionRead);
    ASSERT_TRUE(keys.active());
    ASSERT_TRUE(sections.active());
    // The counts are zeroed after patching and just before the read, so only readSettings is
    // counted.
    keyReads = sectionReads = 0;
    SettingsRecord record;
    readSettings(record, file);
    // No per-key reads and exactly one section read: all keys, including the two written, come
    // from one GetPrivateProfileSectionA call.
    EXPECT_EQ(keyReads, 0);
    EXPECT_EQ(sectionReads, 1);
    EXPECT_EQ(record.winTop.get(), 0);
    EXPECT_EQ(record.HotKey, "Ctrl+Q");
}

// The mouse-hook thread and the timer-queue ticks read the record without a lock while
// an apply reads the file into it. A clamped key must never hold its stored value in the
// meantime: a tick that read a delay of 2147483647 would wait that long.
TEST_F(SettingsRecordTest, AReaderOnAnotherThreadNeverSeesAValueOutsideItsClamp) {
    std::vector<const SettingKey*> clamped;
    std::string lines;
    for (const SettingKey& key : settingKeys()) {
        if (key.low == std::numeric_limits<std::int32_t>::min() && key.high == std::numeric_limits<std::int32_t>::max()) {
            continue;
        }
        // Alternating limits push each clamped key past one side of its range.
        lines += std::string(key.name) + (clamped.size() % 2 == 0 ? "=2147483647\r\n" : "=-2147483648\r\n");
        clamped.push_back(&key);
    }
    // Three keys: the three delay keys whose clamps the conversion cases show.
    ASSERT_EQ(clamped.size(), 3u);
    writeCfg(lines);
    SettingsRecord record;
    // This first read happens before the reader starts, so the record already holds clamped values
    // when the race begins.
    readSettings(record, file);

    std::atomic<bool> done{false};
    std::atomic<bool> reading{false};
    std::atomic<std::uint64_t> readsWhileReading{0};
    std::atomic<bool> outside{false};
    std::optional<std::string> seen;  // the first value out of its clamp, written by the reader only
    std::thread reader([&] {
        while (!done.load() && !outside.load()) {
            // The flag is sampled before the pass, so a pass counts as overlapping only when it
            // began while a read was running.
            const bool during = reading.load();
            for (const SettingKey* key : clamped) {
                const std::int32_t value = key->wordOf(record);
                if (value < key->low || value > key->high) {
                    seen = std::string(key->name) + "=" + std::to_string(value);
                    outside.store(true);
                }
            }
            if (during) readsWhileReading.fetch_add(1);
        }
    });
    // Rounds until the reader has read during a hundred of them (or saw a value out of its clamp).
    int overlapped = 0;
    // A round counts only when the reader finished a pass during it. One hundred counted rounds
    // guarantee real overlap however the threads are scheduled.
    while (overlapped < 100 && !outside.load()) {
        const std::uint64_t before = readsWhileReading.load();
        reading.store(true);
        readSettings(record, file);
        reading.store(false);
        if (readsWhileReading.load() > before) ++overlapped;
    }
    done.store(true);
    reader.join();
    // seen is read only after join, and the reader sets it before outside, so it holds a value
    // whenever this fails.
    EXPECT_FALSE(outside.load()) << *seen;
}

TEST_F(SettingsRecordTest, AChineseValueWrittenComesBackByteForByte) {
    const std::string name = "\xBF\xEC\xBD\xDD\xC6\xF4\xB6\xAF";  // "快捷启动"
    // The bytes go out through the profile write and come back through the section read with no
    // code-page conversion.
    ASSERT_TRUE(file.writeSetting("winName", name));
    SettingsRecord record;
    readSettings(record, file);
    EXPECT_EQ(record.winName, name);
}

}  // namespace
}  // namespace zorv
