// The small routines of the scheduled jobs: file tests, hashes and text forms of them.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <optional>
#include <string>

#include "foundation/text/conversions.h"

namespace zorv {

// The hash of the bytes by the Crypto API's algorithm (CALG_MD5 ...) as upper-case
// hexadecimal digits, two per byte of a hash of `hashLength` bytes; "" on any failure.
std::string cryptHashHex(ByteView bytes, ALG_ID algorithm, DWORD hashLength);
// MD5 of the bytes as 32 lower-case hexadecimal digits: with utf8First the bytes are
// code page 936 text hashed as UTF-8; with middle16 only digits 9 to 24; upperCase
// keeps A to F capitals. "" when the hash cannot be made.
std::string md5Hex(ByteView bytes, bool middle16 = false, bool utf8First = false, bool upperCase = false);
// Code page 936 text as UTF-8, sized for UTF-8: textToUtf16 in 936, then utf16ToUtf8 in UTF-8.
std::string gbkToUtf8(std::string_view text);
// The 8-bit text in the code page (UTF-8 unless another is given) as UTF-16; empty when
// it is empty or does not convert.
std::wstring textToUtf16(std::string_view text, unsigned codePage = CP_UTF8);
// The UTF-16 text in the code page (the system's unless another is given), sized for
// that code page; empty when it does not convert.
std::string utf16ToUtf8(std::wstring_view text, unsigned codePage = CP_ACP);

// A time as text: datePicture ("yyyyMMdd") and timePicture ("HH:mm:ss") as the
// system's date and time formats take them; a picture of fewer than 3 characters
// (an empty one too) gives nothing.
std::string formatDateTime(const SYSTEMTIME& time, const std::string& datePicture,
                           const std::string& timePicture = {}, bool force24Hour = false);
// The same for a date value (days since 30 December 1899, the system's variant date),
// the local time now without one; "" for a value that is no date.
std::string formatDateTime(std::optional<double> date = std::nullopt, const std::string& datePicture = {},
                           const std::string& timePicture = {}, bool force24Hour = false);

// A file's three times in local time, each "yyyy-MM-dd HH:mm:ss"; a last access at
// midnight is the date and a blank alone (file systems that keep only the day of an
// access give midnight). A time the system cannot show is empty.
struct FileTimeTexts {
    std::string creation;
    std::string lastAccess;
    std::string lastWrite;
};
// Reads the file's times into the texts; false (the texts left as they were) when the
// file cannot be opened or its times read. The file is opened for its attributes alone,
// so that one another program holds open, even without sharing, still gives its times.
bool fileTimesText(const std::string& path, FileTimeTexts& texts);

}  // namespace zorv
