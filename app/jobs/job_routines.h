// The small routines of the scheduled jobs: file tests, hashes and text forms of them.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <string>

#include "foundation/text/conversions.h"

namespace zorv {

// True when something (a file or a folder) is at the path.
bool fileExists(const std::string& path);
// The hash of the bytes by the Crypto API's algorithm (CALG_MD5 ...) as upper-case
// hexadecimal digits, two per byte of a hash of `hashLength` bytes; "" on any failure.
std::string cryptHashHex(ByteView bytes, ALG_ID algorithm, DWORD hashLength);
// MD5 of the bytes as 32 lower-case hexadecimal digits: with utf8First the bytes are
// code page 936 text hashed as UTF-8; with middle16 only digits 9 to 24; upperCase
// keeps A to F capitals. "" when the hash cannot be made.
std::string md5Hex(ByteView bytes, bool middle16 = false, bool utf8First = false, bool upperCase = false);
// Code page 936 text as UTF-8, sized for UTF-8.
std::string gbkToUtf8(std::string_view text);

}  // namespace zorv
