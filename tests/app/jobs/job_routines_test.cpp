/*
 * Checks the text and time helpers that the jobs use: MD5 and other system hashes as hex,
 * conversions between code page 936, UTF-8 and UTF-16, date and time pictures, and reading a
 * file's three times as local text. Most cases are tables of rows that CaseName labels. The
 * file-times rows first build a plain file, a folder or a held-open file in a scratch folder, then
 * read it.
 */
#include "app/jobs/job_routines.h"

#include <gtest/gtest.h>

#include "app/jobs/scheduled_jobs.h"
#include "foundation/system/unique_handle.h"
#include "tests/support/case_name.h"
#include "tests/support/file_times.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::CaseName;

// Reinterprets the text's chars as bytes and points into the text, so the view must not outlive
// it; the literals and GetParam strings passed here do outlive each call.
ByteView bytesOf(std::string_view text) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// One MD5 row: name labels the case, input is hashed as it stands, and md5 is the expected
// lower-case hex.
struct HashCase {
    const char* name;
    const char* input;
    const char* md5;
};

class Md5Test : public testing::TestWithParam<HashCase> {};

// The test suite of RFC 1321.
TEST_P(Md5Test, PublishedVectors) { EXPECT_EQ(md5Hex(bytesOf(GetParam().input)), GetParam().md5); }

INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Md5Test,
    testing::Values(HashCase{"Empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
                    HashCase{"A", "a", "0cc175b9c0f1b6a831c399e269772661"},
                    HashCase{"Abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
                    HashCase{"MessageDigest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                    HashCase{"Alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                    HashCase{"Digits",
                             "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                             "57edf4a22be3c955ac49da2e2107b67a"}),
    CaseName());

// The optional flags are, in order, the middle sixteen hex digits, a conversion to UTF-8 before
// hashing, and upper case. Middle sixteen keeps digits 8 to 23 of the full 32:
// 900150983cd24fb0d6963f7d28e17f72 gives 3cd24fb0d6963f7d.
TEST(Md5OptionsTest, MiddleSixteenUpperCaseAndUtf8First) {
    EXPECT_EQ(md5Hex(bytesOf("abc"), true), "3cd24fb0d6963f7d");
    EXPECT_EQ(md5Hex(bytesOf("abc"), false, false, true), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(md5Hex(bytesOf("abc"), true, false, true), "3CD24FB0D6963F7D");
    // "中文" in code page 936 hashed as its UTF-8 bytes, and as itself.
    EXPECT_EQ(md5Hex(bytesOf("\xD6\xD0\xCE\xC4"), false, true), "a7bac2239fcdcb3a067903d8077c4a07");
    // With no flags the bytes are hashed as given, so the result differs from the UTF-8 one above.
    EXPECT_EQ(md5Hex(bytesOf("\xD6\xD0\xCE\xC4")), "bcce109775e8e1972e9f5fcda3e12895");
}

TEST(Utf8Test, SizedForUtf8NotForTheSystemCodePage) {
    // Two bytes of code page 936 become three of UTF-8; a long text shows a buffer
    // sized by the 8-bit length.
    std::string chinese;
    for (int i = 0; i < 1000; ++i) chinese += "\xD6\xD0";
    // 1000 copies of the two-byte character make 2000 bytes in and 3000 out, so a buffer of 2000
    // would cut the result. In the 1252 run the check holds only if the conversion reads the input
    // as code page 936, whatever the system's code page is.
    const std::string utf8 = gbkToUtf8(chinese);
    ASSERT_EQ(utf8.size(), 3000u);
    // The first and the last three bytes must each be a whole UTF-8 sequence, so no character is
    // cut at either end.
    EXPECT_EQ(utf8.substr(0, 3), "\xE4\xB8\xAD");
    EXPECT_EQ(utf8.substr(2997), "\xE4\xB8\xAD");
    EXPECT_EQ(gbkToUtf8("abc"), "abc");
    EXPECT_EQ(gbkToUtf8(""), "");
}

TEST(Utf16Test, TextToUtf16AndBackInTheGivenCodePages) {
    // Code page 936 must be named to read these bytes as two characters.
    EXPECT_EQ(textToUtf16("\xD6\xD0\xCE\xC4", 936), L"\u4e2d\u6587");
    EXPECT_EQ(textToUtf16("\xE4\xB8\xAD"), L"\u4e2d") << "UTF-8 unless another code page is given";
    EXPECT_EQ(textToUtf16(""), L"");
    EXPECT_EQ(utf16ToUtf8(L"\u4e2d\u6587", CP_UTF8), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(utf16ToUtf8(L"abc"), "abc") << "the system code page unless another is given";
    EXPECT_EQ(utf16ToUtf8(L""), "");
}

TEST(CryptHashTest, OtherAlgorithmAndUnknownOne) {
    // SHA-1 of abc, with its 20-byte length, comes back as upper-case hex. An algorithm id the
    // system does not know gives an empty string.
    EXPECT_EQ(cryptHashHex(bytesOf("abc"), CALG_SHA1, 20), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(cryptHashHex(bytesOf("abc"), 0x7FFF, 16), "");
}

// One formatting row. The date picture and the time picture are applied to time and joined with
// nothing between them: yyyyMMdd_ and hhmmss give 20240131_ and 094512, so 20240131_094512.
struct FormatCase {
    const char* name;
    SYSTEMTIME time;
    const char* datePicture;
    const char* timePicture;
    bool force24;
    const char* expected;
};

class FormatDateTimeTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatDateTimeTest, Pictures) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatDateTime(c.time, c.datePicture, c.timePicture, c.force24), c.expected);
}

// The fields are year, month, day of week, day, hour, minute, second and milliseconds. 31 January
// 2024 fell on a Wednesday (3) and 31 December 2023 on a Sunday (0).
constexpr SYSTEMTIME kMorning{2024, 1, 3, 31, 9, 45, 12, 0};
constexpr SYSTEMTIME kEvening{2023, 12, 0, 31, 23, 30, 5, 0};

// ShortPicturesIgnored shows that yy and hh on their own give an empty text, not a two-digit year
// or hour. An empty picture leaves that half out of the result.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatDateTimeTest,
    testing::Values(FormatCase{"BackupName", kMorning, "yyyyMMdd_", "hhmmss", true, "20240131_094512"},
                    FormatCase{"EveningForced24", kEvening, "yyyyMMdd_", "hhmmss", true, "20231231_233005"},
                    FormatCase{"ShutdownMinute", kEvening, "", "hh:mm", true, "23:30"},
                    FormatCase{"LeadingZeros", kMorning, "", "hh:mm", true, "09:45"},
                    FormatCase{"YearOnly", kMorning, "yyyy", "", false, "2024"},
                    FormatCase{"ShortPicturesIgnored", kMorning, "yy", "hh", true, ""},
                    FormatCase{"DateWithSeparators", kMorning, "yyyy-MM-dd", "", false, "2024-01-31"}),
    CaseName());

TEST(FormatDateTimeTest, ADateValueAndNowWithoutOne) {
    // 31 January 2024 is day 45322 after 30 December 1899; 09:45:12 is 35112 s of the day.
    const double morning = 45322.0 + 35112.0 / 86400.0;
    EXPECT_EQ(formatDateTime(morning, "yyyyMMdd_", "hhmmss", true), "20240131_094512");
    EXPECT_EQ(formatDateTime(morning, "yyyy-MM-dd"), "2024-01-31");
    // A value of -1e12 days lies before any date the system can hold, so the text is empty.
    EXPECT_EQ(formatDateTime(-1.0e12, "yyyy"), "") << "no such date";
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // A missing value means the local time now. Only the year is compared, so the two reads agree
    // even though a moment passes between them.
    EXPECT_EQ(formatDateTime(std::nullopt, "yyyy"), formatDateTime(now, "yyyy"));
    EXPECT_EQ(formatDateTime(), "") << "now, without pictures";
}

// What is at the path when its times are read.
enum class TimesFile { Plain, HeldOpenWithoutSharing, Missing, Folder };

// expected is what fileTimesText returns. texts is what the three outputs must hold afterwards;
// kUnset marks the rows where the read fails and must leave them as they were.
struct FileTimesCase {
    const char* name;
    TimesFile file;
    // Set as the file's creation and last write (the file system here may keep one
    // time for both), and as its last access.
    SYSTEMTIME written;
    SYSTEMTIME accessed;
    bool expected;
    FileTimeTexts texts;
};

class FileTimesTextTest : public testing::TestWithParam<FileTimesCase> {};

TEST_P(FileTimesTextTest, TheThreeLocalTimesAsDateBlankTime) {
    const FileTimesCase& c = GetParam();
    testing_support::ScratchFolder scratch{L"zorv-file-times"};
    const std::wstring path = scratch.pathOf(L"JDB-1.json");
    UniqueFileHandle held;
    // A folder at the path makes the read fail, as a missing file does; Missing creates nothing at
    // all.
    if (c.file == TimesFile::Folder) {
        ASSERT_TRUE(::CreateDirectoryW(path.c_str(), nullptr));
    } else if (c.file != TimesFile::Missing) {
        ASSERT_TRUE(scratch.writeFile(L"JDB-1.json", "{}"));
        // Creation and last write both take written, so the expected creation and write texts
        // match whichever time the file system keeps.
        ASSERT_TRUE(testing_support::setLocalFileTimes(path, c.written, c.accessed, c.written));
    }
    if (c.file == TimesFile::HeldOpenWithoutSharing) {
        // Share mode 0 refuses every other open while held lives, so the row passes only if
        // fileTimesText still gets the times under that lock.
        held.reset(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
    }
    // Texts that a failure must leave as they were.
    FileTimeTexts texts{"before", "before", "before"};
    // The path goes in as 8-bit text through wideToText, the form that fileTimesText takes.
    EXPECT_EQ(fileTimesText(wideToText(path), texts), c.expected);
    EXPECT_EQ(texts.creation, c.texts.creation);
    EXPECT_EQ(texts.lastAccess, c.texts.lastAccess);
    EXPECT_EQ(texts.lastWrite, c.texts.lastWrite);
}

constexpr SYSTEMTIME kWritten{2024, 2, 5, 2, 8, 9, 10, 0};
constexpr SYSTEMTIME kAccessed{2024, 3, 5, 1, 17, 4, 59, 0};
constexpr SYSTEMTIME kMidnight{2023, 12, 0, 31, 0, 0, 0, 0};
// Equal to the values that the test body sets before the read, so a failed read must leave all
// three untouched.
const FileTimeTexts kUnset{"before", "before", "before"};

// Each text is yyyy-MM-dd, a blank and the 24-hour time: kWritten's 2 February 08:09:10 becomes
// 2024-02-02 08:09:10.
INSTANTIATE_TEST_SUITE_P(
    Files, FileTimesTextTest,
    testing::Values(
        FileTimesCase{"KnownTimes", TimesFile::Plain, kWritten, kAccessed, true,
                      {"2024-02-02 08:09:10", "2024-03-01 17:04:59", "2024-02-02 08:09:10"}},
        // Only the last access leaves a time of midnight out: the date and a blank.
        FileTimesCase{"MidnightAccessIsTheDateAlone", TimesFile::Plain, kMidnight, kMidnight, true,
                      {"2023-12-31 00:00:00", "2023-12-31 ", "2023-12-31 00:00:00"}},
        // A copy that another program holds open is still read, for its times only.
        FileTimesCase{"HeldOpenWithoutSharing", TimesFile::HeldOpenWithoutSharing, kWritten, kAccessed, true,
                      {"2024-02-02 08:09:10", "2024-03-01 17:04:59", "2024-02-02 08:09:10"}},
        FileTimesCase{"Missing", TimesFile::Missing, kWritten, kAccessed, false, kUnset},
        FileTimesCase{"Folder", TimesFile::Folder, kWritten, kAccessed, false, kUnset}),
    CaseName());

}  // namespace
}  // namespace zorv
