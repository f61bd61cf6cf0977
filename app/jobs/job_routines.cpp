/*
 * Gives the scheduled jobs their small helpers: hex digests through the Crypto API, code page
 * conversions, date and time text through the system's format pictures, and a file's three times
 * as local text. cryptHashHex holds the provider context and hash in a CryptHash for the length of
 * one call, feeding the bytes in parts and reading the digest back as digits. md5Hex converts
 * first when asked, then hashes through cryptHashHex. fileTimesText opens the file for its
 * attributes only and turns each time into local text through localTimeText and formatDateTime.
 */
#include "app/jobs/job_routines.h"

#include <oleauto.h>
#include <wincrypt.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "foundation/system/unique_handle.h"
#include "foundation/text/ascii_case.h"

namespace zorv {
namespace {

// The context, the hash made in it, and both given back in that order.
class CryptHash {
public:
    bool open(ALG_ID algorithm) {
        // A verify-only context needs no key container, which is all a hash needs; the default
        // container is tried only when that fails.
        if (!::CryptAcquireContextA(&provider_, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
            !::CryptAcquireContextA(&provider_, nullptr, nullptr, PROV_RSA_FULL, 0)) {
            // Zeroed so that the destructor never releases a context that was not acquired.
            provider_ = 0;
            return false;
        }
        if (!::CryptCreateHash(provider_, algorithm, 0, 0, &hash_)) hash_ = 0;
        return hash_ != 0;
    }
    // The hash is destroyed before the context it was made in is released.
    ~CryptHash() {
        if (hash_ != 0) ::CryptDestroyHash(hash_);
        if (provider_ != 0) ::CryptReleaseContext(provider_, 0);
    }
    HCRYPTHASH hash() const { return hash_; }

private:
    HCRYPTPROV provider_ = 0;
    HCRYPTHASH hash_ = 0;
};

// One file time as local "yyyy-MM-dd HH:mm:ss"; empty when the system cannot convert it.
std::string localTimeText(const FILETIME& time, bool midnightAsDateAlone) {
    FILETIME local{};
    SYSTEMTIME parts{};
    if (!::FileTimeToLocalFileTime(&time, &local) || !::FileTimeToSystemTime(&local, &parts)) return {};
    const std::string clock = formatDateTime(parts, {}, "HH:mm:ss");
    return formatDateTime(parts, "yyyy-MM-dd") + " " + (midnightAsDateAlone && clock == "00:00:00" ? "" : clock);
}

}  // namespace

std::string cryptHashHex(ByteView bytes, ALG_ID algorithm, DWORD hashLength) {
    CryptHash hash;
    if (!hash.open(algorithm)) return {};
    // CryptHashData takes a 32-bit length: large inputs go in parts.
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    do {
        // Parts are at most 1 << 30 bytes: a 3 GiB input goes in as three calls. An empty input
        // still makes one call with length 0, which gives the digest of no bytes.
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
        if (!::CryptHashData(hash.hash(), data, part, 0)) return {};
        data += part;
        left -= part;
    } while (left > 0);
    std::vector<BYTE> value(hashLength);
    // The system sets length to the digest's real size, and the call fails when hashLength is too
    // small for it.
    DWORD length = hashLength;
    if (!::CryptGetHashParam(hash.hash(), HP_HASHVAL, value.data(), &length, 0)) return {};
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (DWORD i = 0; i < length; ++i) {
        // High half first: the byte 0x3C becomes "3C".
        text += kDigits[value[i] >> 4];
        text += kDigits[value[i] & 15];
    }
    return text;
}

std::wstring textToUtf16(std::string_view text, unsigned codePage) { return textToWide(text, codePage); }

std::string utf16ToUtf8(std::wstring_view text, unsigned codePage) { return wideToText(text, codePage); }

// A text that does not convert gives an empty result through either step.
std::string gbkToUtf8(std::string_view text) { return utf16ToUtf8(textToUtf16(text, kGbkCodePage), kUtf8CodePage); }

std::string md5Hex(ByteView bytes, bool middle16, bool utf8First, bool upperCase) {
    std::string hash;
    if (utf8First) {
        // The bytes are read as code page 936 text, so the digest is that of its UTF-8 form and
        // not of the bytes given.
        const std::string utf8 = gbkToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        hash = cryptHashHex(ByteView(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()), CALG_MD5, 16);
    } else {
        hash = cryptHashHex(bytes, CALG_MD5, 16);
    }
    if (!upperCase) {
        hash = lowerAscii(std::move(hash));
    }
    // Indices 8 to 23 of the 32 digits; a digest that failed ("") or has another length comes back
    // whole.
    if (middle16 && hash.size() == 32) return hash.substr(8, 16);
    return hash;
}

std::string formatDateTime(const SYSTEMTIME& time, const std::string& datePicture, const std::string& timePicture,
                           bool force24Hour) {
    std::string text;
    char buffer[50] = {};
    // A picture shorter than 3 characters, an empty one included, leaves its part out.
    if (datePicture.size() >= 3) {
        const int length = ::GetDateFormatA(0, 0, &time, datePicture.c_str(), buffer, sizeof buffer);
        // The returned length counts the closing zero, which is dropped. Output longer than the
        // 50-character buffer makes the call fail, and that part is left out.
        if (length > 0) text.append(buffer, static_cast<std::size_t>(length - 1));
    }
    if (timePicture.size() >= 3) {
        const int length = ::GetTimeFormatA(0, force24Hour ? TIME_FORCE24HOURFORMAT : 0, &time, timePicture.c_str(),
                                            buffer, sizeof buffer);
        if (length > 0) text.append(buffer, static_cast<std::size_t>(length - 1));
    }
    return text;
}

std::string formatDateTime(std::optional<double> date, const std::string& datePicture, const std::string& timePicture,
                           bool force24Hour) {
    SYSTEMTIME time{};
    if (!date) {
        ::GetLocalTime(&time);
    } else if (!::VariantTimeToSystemTime(*date, &time)) {
        // Failure here means the value is no date that the system can represent.
        return {};
    }
    return formatDateTime(time, datePicture, timePicture, force24Hour);
}

bool fileTimesText(const std::string& path, FileTimeTexts& texts) {
    // Reading times needs no access to the data, and such an open meets no other
    // program's sharing: a backup that another program holds open is still known.
    const UniqueFileHandle file(::CreateFileW(textToWide(path).c_str(), FILE_READ_ATTRIBUTES,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Both failures return before any text is written, so the texts stay as they were.
    if (!file) return false;
    FILETIME creation{};
    FILETIME lastAccess{};
    FILETIME lastWrite{};
    if (!::GetFileTime(file.get(), &creation, &lastAccess, &lastWrite)) return false;
    texts.creation = localTimeText(creation, false);
    texts.lastAccess = localTimeText(lastAccess, true);
    texts.lastWrite = localTimeText(lastWrite, false);
    return true;
}

}  // namespace zorv
