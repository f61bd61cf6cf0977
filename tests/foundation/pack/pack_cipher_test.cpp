/*
 * Checks packCipher, an RC4-style stream cipher whose output stage takes a shape. With the shape
 * {255, 0} it must match known RC4 results. Other shapes must mask and shift the positions the
 * stream reads. The tests also check that applying it twice gives back the input, that only the
 * first 256 key bytes count, that the in-place form matches the copying form, and that a large
 * offset keeps every position inside the state.
 */
#include "foundation/pack/pack_cipher.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Mask 255 with offset 0 gives RC4's own output stage, so the published vectors below apply
// unchanged.
constexpr PackCipherShape kRc4Shape{255, 0};

struct Rc4Case {
    const char* name;
    std::string key;
    std::string plain;
    Bytes cipher;
};

class PackCipherAsRc4 : public testing::TestWithParam<Rc4Case> {};

// With mask 255 and offset 0 the output stage is RC4's, so RC4's published vectors
// check the key schedule and the stream.
TEST_P(PackCipherAsRc4, GivesRc4sKnownStream) {
    const auto& c = GetParam();
    EXPECT_EQ(packCipher(bytesOf(c.plain), bytesOf(c.key), kRc4Shape), c.cipher);
}

INSTANTIATE_TEST_SUITE_P(Vectors, PackCipherAsRc4, testing::Values(
    Rc4Case{"Key", "Key", "Plaintext", {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}},
    Rc4Case{"Wiki", "Wiki", "pedia", {0x10, 0x21, 0xBF, 0x04, 0x20}},
    Rc4Case{"Secret", "Secret", "Attack at dawn",
            {0x45, 0xA0, 0x1F, 0x64, 0x5F, 0xC3, 0x5B, 0x38, 0x35, 0x52, 0x54, 0x4B, 0x9B, 0xF5}}),
    testing_support::CaseName());

TEST(PackCipher, TheChangedOutputStageMasksAndShiftsItsPositions) {
    // Empty key: S is the identity. Byte 1: j = 1 & 127, p = 44, S[1] <-> S[44],
    // t = (44 + 1) & 127 = 45. Byte 2: j = (1 + 2) & 127 = 3, p = 46, t = 48.
    EXPECT_EQ(packCipher(Bytes{0, 0}, {}, PackCipherShape{127, 43}), (Bytes{45, 48}));
}

struct RoundTripCase {
    const char* name;
    std::size_t keyLength;
    std::size_t dataLength;
};

class PackCipherRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(PackCipherRoundTrip, IsItsOwnInverseAndKeepsTheLength) {
    const auto& c = GetParam();
    Bytes key(c.keyLength);
    // The key bytes i * 7 + 1 differ from one another. For the 300-byte key, the uint8_t cast
    // wraps them past 255.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 7 + 1);
    Bytes data(c.dataLength);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 13);
    // The two-argument form uses the default shape. The key stream depends only on the key, so a
    // second pass must restore the input.
    const Bytes once = packCipher(data, key);
    EXPECT_EQ(once.size(), data.size());
    // Empty data enciphers to empty data, so only non-empty data can be checked for a change.
    if (!data.empty()) {
        EXPECT_NE(once, data);
    }
    EXPECT_EQ(packCipher(once, key), data);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackCipherRoundTrip, testing::Values(
    RoundTripCase{"EmptyData", 16, 0},
    RoundTripCase{"EmptyKey", 0, 1000},
    RoundTripCase{"OneByte", 16, 1},
    RoundTripCase{"BuildKeyLength", kPackKey.size(), 70000},
    RoundTripCase{"LongKey", 300, 5000}),
    testing_support::CaseName());

TEST(PackCipher, OnlyTheFirst256KeyBytesCount) {
    // Index 255 is the last key byte that counts. Index 299, the only byte where `longer` differs,
    // lies past it.
    Bytes key(300, 0x11);
    key[255] = 0x22;
    Bytes longer = key;
    longer[299] = 0x33;
    const Bytes data(64, 0xAB);
    EXPECT_EQ(packCipher(data, key), packCipher(data, longer));
    EXPECT_EQ(packCipher(data, key), packCipher(data, ByteView(key).first(256)));
}

TEST(PackCipher, InPlaceMatchesTheCopyingForm) {
    Bytes data = bytesOf("<html>\xD6\xD0\xCE\xC4</html>");
    const Bytes copied = packCipher(data, packKeyBytes(kPackKey));
    packCipherInPlace(data, packKeyBytes(kPackKey));
    EXPECT_EQ(data, copied);
}

TEST(PackCipher, AnOffsetTooLargeForTheMaskStaysInsideTheState) {
    const Bytes data(4096, 0x5A);
    // Offset 255 with mask 255 must give the same 4096 bytes as offset 0.
    const Bytes out = packCipher(data, bytesOf("key"), PackCipherShape{255, 255});
    EXPECT_EQ(out, packCipher(data, bytesOf("key"), PackCipherShape{255, 0}));
}

}  // namespace
}  // namespace zorv
