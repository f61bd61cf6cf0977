/*
 * Checks that jsonUnitsFromText turns bytes of the kGbkCodePage code page into exactly the UTF-16
 * units MultiByteToWideChar gives. The inputs are hand-picked edge cases, every lead and trail
 * pair, fixed-seed random bytes, and one parse through JsonDocument.
 */
#include "foundation/json/json_code_page.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <random>
#include <string>

#include "foundation/json/json_document.h"
#include "foundation/json/json_writer.h"
#include "foundation/text/conversions.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

// What the system gives for the whole text up to its first NUL in one call: the units
// must be these.
std::wstring systemUnits(std::string text) {
    // find gives npos when there is no NUL, and min then keeps the whole text; otherwise the text
    // ends at its first NUL.
    text.resize(std::min(text.find('\0'), text.size()));
    std::wstring units(text.size(), L'\0');
    const int made = ::MultiByteToWideChar(kGbkCodePage, 0, text.data(), static_cast<int>(text.size()), units.data(),
                                           static_cast<int>(units.size()));
    // The call returns 0 when it fails, and that becomes an empty result. The buffer sized to the
    // byte count is enough, because each byte gives at most one unit.
    units.resize(made > 0 ? static_cast<std::size_t>(made) : 0);
    return units;
}

std::wstring tableUnits(const std::string& text) {
    std::wstring units(text.size(), L'\0');
    // The conversion returns how many units it wrote, and the buffer is cut to that count.
    units.resize(jsonUnitsFromText(text.data(), text.size(), units.data()));
    return units;
}

// Every lead byte with every byte that can follow it as a trail byte.
std::string everyDoubleByteCharacter() {
    std::string text;
    // Leads 0x81 to 0xFE (126 of them) and trails 0x40 to 0xFE without 0x7F (190 of them) give 126
    // × 190 = 23940 pairs.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            text += static_cast<char>(lead);
            text += static_cast<char>(trail);
        }
    }
    return text;
}

struct UnitsCase {
    const char* name;
    std::string text;
};

class JsonUnitsFromText : public testing::TestWithParam<UnitsCase> {};

TEST_P(JsonUnitsFromText, GivesTheSystemsUnits) {
    const std::string& text = GetParam().text;
    EXPECT_EQ(tableUnits(text), systemUnits(text));
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonUnitsFromText, testing::Values(
    UnitsCase{"Empty", ""},
    UnitsCase{"Ascii", "{\"a\":[1,\"x y\"]}\t\r\n\x01\x7F"},
    UnitsCase{"Chinese", "{\"\xC3\xFB\":\"\xCE\xA2\xD0\xC5 \xB0\xEC\xB9\xAB\"}"},
    UnitsCase{"EveryDoubleByteCharacter", everyDoubleByteCharacter()},
    UnitsCase{"LeadByteAtTheEnd", "ab\xC3\xFB\xC3"},
    UnitsCase{"LeadByteAlone", "\xC3"},
    UnitsCase{"InvalidTrailBytes", "\x81\x20" "a\xC3\x7F" "b\xC3\xFF" "c\xFE\x30\xC3\xFB\x81\x3F"},
    UnitsCase{"LeadThenLeadWithInvalidTrail", "\xC3\xC3\x20\xC3"},
    UnitsCase{"NulEndsTheText", std::string("a\xC3\xFB\0b\xC3\xFB", 7)},
    UnitsCase{"NulAfterLeadByte", std::string("a\xC3\0\xC3\xFB", 5)},
    UnitsCase{"Byte80AndFF", "\x80" "a\xFF" "b\x80\xFF\xC3\xFB\xFF\x80"}),
    testing_support::CaseName());

TEST(JsonUnitsFromText, RandomBytesWithAFixedSeedGiveTheSystemsUnits) {
    std::mt19937 random(936);
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 24, '\0');
        // About a quarter of the bytes are forced into 0x80 to 0xFF so that lead bytes turn up
        // often. The rest may be any byte, NUL included, which then ends the text on both sides.
        for (char& byte : text) byte = static_cast<char>(random() % 4 == 0 ? 0x80 + random() % 0x80 : random());
        ASSERT_EQ(tableUnits(text), systemUnits(text)) << round;
    }
}

TEST(JsonParseText, ReadsDoubleByteCharactersAsTheSystemConvertsThem) {
    const std::string name = "\xCE\xA2\xD0\xC5\x81\x40\xFE\xFE";
    JsonDocument doc;
    ASSERT_TRUE(doc.load("{\"" + name + "\":\"" + name + "\x80\"}"));
    // The trailing 0x80 appears only in the value, so the key and the value are checked as
    // separate conversions.
    EXPECT_EQ(serializeJsonW(doc.node()), L"{\"" + systemUnits(name) + L"\":\"" + systemUnits(name + "\x80") + L"\"}");
}

}  // namespace
}  // namespace zorv
