/*
 * Checks LanguageTexts against packs written by the fixture. loadLanguagePacks reads a base and an
 * overlay chosen by the language setting and merges them key by key; localizedText and sectionJson
 * then read the merged result. Each test opens the pack through PackReader before loading, as the
 * start-up does. Placeholders are filled by localizedText, and reads must stay whole while another
 * thread reloads.
 */
#include "app/config/language_texts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/app/support/language_pack_fixture.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::kDebugGreeting;
using testing_support::kSimplifiedGreeting;
using testing_support::kTraditionalGreeting;

class LanguageTextsTest : public ::testing::Test {
protected:
    LanguageTextsTest() { testing_support::writeLanguagePacks(scratch, L"program"); }

    // The pack opened as the start-up opens it: the file, or in debug mode the folder.
    void openPack(bool debug) { ASSERT_TRUE(pack.open(scratch.textPathOf(L"program\\app.arae"), kPackKey, debug)); }

    testing_support::ScratchFolder scratch{L"language"};
    PackReader pack;
    LanguageTexts texts;
};

struct ChoiceCase {
    const char* name;
    std::int32_t language;
    const char* userLanguage;
    bool debug;
    std::string_view greeting;
};

class LanguageChoice : public LanguageTextsTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoice, MergesTheChosenOverlayOverTheBase) {
    const ChoiceCase& c = GetParam();
    openPack(c.debug);
    texts.loadLanguagePacks(pack, c.language, c.debug, c.userLanguage);
    EXPECT_EQ(texts.localizedText("greet"), c.greeting);
    EXPECT_EQ(texts.localizedText("only"), "base");  // a text the overlay lacks stays the base's
}

// Language 0 follows the user's language name: zh-TW picks the traditional overlay, and any name
// other than zh-TW leaves the simplified greeting. Values 1 and 2 force an overlay whatever the
// user's language. Any other value, negative ones included, has no overlay. Debug mode reads the
// simplified text from its unminified file, which gives a different greeting; the traditional
// greeting is the same in both modes.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageChoice, ::testing::Values(
    ChoiceCase{"FollowingSimplified", 0, "zh-CN", false, kSimplifiedGreeting},
    ChoiceCase{"FollowingTraditional", 0, "zh-TW", false, kTraditionalGreeting},
    ChoiceCase{"FollowingEnglishHasNoOverlay", 0, "en", false, kSimplifiedGreeting},
    ChoiceCase{"Simplified", 1, "zh-TW", false, kSimplifiedGreeting},
    ChoiceCase{"SimplifiedInDebugModeIsTheUnminifiedFile", 1, "zh-CN", true, kDebugGreeting},
    ChoiceCase{"Traditional", 2, "zh-CN", false, kTraditionalGreeting},
    ChoiceCase{"TraditionalInDebugMode", 2, "zh-CN", true, kTraditionalGreeting},
    ChoiceCase{"OtherValuesHaveNoOverlay", 7, "zh-TW", false, kSimplifiedGreeting},
    ChoiceCase{"NegativeValuesHaveNoOverlay", -1, "zh-TW", false, kSimplifiedGreeting}),
    testing_support::CaseName());

TEST_F(LanguageTextsTest, ThePagesGetTheirMergedSections) {
    openPack(false);
    texts.loadLanguagePacks(pack, 2, false, "zh-CN");
    // Main takes its title from the traditional overlay while Set stays as the base gives it, so
    // each section is merged on its own.
    EXPECT_EQ(texts.sectionJson(LanguageSection::Main), R"({"title":"main-tw","n":1,"extra":true})");
    EXPECT_EQ(texts.sectionJson(LanguageSection::Set), R"({"title":"set-cn"})");
}

// A reader that was never opened still loads without failing. Texts come back as empty strings and
// each section as an empty JSON object, so callers need no check for a failed pack.
TEST_F(LanguageTextsTest, MissingPackFilesGiveEmptyTexts) {
    PackReader closed;
    texts.loadLanguagePacks(closed, 0, false, "zh-CN");
    EXPECT_EQ(texts.localizedText("greet"), "");
    EXPECT_EQ(texts.sectionJson(LanguageSection::Main), "{}");
}

struct PlaceholderCase {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string result;
};

class LanguagePlaceholders : public LanguageTextsTest, public ::testing::WithParamInterface<PlaceholderCase> {};

TEST_P(LanguagePlaceholders, AreReplacedInUnitsWithoutRegardToCase) {
    const PlaceholderCase& c = GetParam();
    // Each case rewrites zh-CN.min.json in the pack's folder with its text at exe.t. It opens the
    // pack in debug mode so that the folder, not the packed file, is read.
    ASSERT_TRUE(scratch.writeFile(L"program\\app\\lang\\zh-CN.min.json", R"({"exe":{"t":")" + c.text + R"("}})"));
    openPack(true);
    texts.loadLanguagePacks(pack, 9, true, "zh-CN");
    std::vector<Placeholder> placeholders;
    for (const auto& [name, value] : c.pairs) placeholders.push_back({name, value});
    EXPECT_EQ(texts.localizedText("t", placeholders), c.result);
}

// Names match without regard to case, and every occurrence is replaced. Pairs apply in order, so a
// value holding a later pair's placeholder is replaced again: {b} becomes B. An empty name is
// skipped. Matching works on whole characters, so a placeholder is never found across the bytes of
// a double-byte character.
INSTANTIATE_TEST_SUITE_P(Cases, LanguagePlaceholders, ::testing::Values(
    PlaceholderCase{"UpperCaseName", "open {name} failed", {{"NAME", "a.txt"}}, "open a.txt failed"},
    PlaceholderCase{"EveryOccurrence", "{n}+{N}={n}", {{"n", "1"}}, "1+1=1"},
    PlaceholderCase{"EmptyNameSkipped", "{a}{b}", {{"", "x"}, {"b", "2"}}, "{a}2"},
    PlaceholderCase{"ValueReplacedByALaterPair", "[{a}]", {{"a", "{b}"}, {"b", "B"}}, "[B]"},
    PlaceholderCase{"NoPairs", "{a}", {}, "{a}"},
    PlaceholderCase{"ChineseValue", "{name}!", {{"name", "\xBF\xEC\xBD\xDD"}}, "\xBF\xEC\xBD\xDD!"},
    PlaceholderCase{"ChineseName", "<{\xC3\xFB}>", {{"\xC3\xFB", "v"}}, "<v>"},
    // "亄" is 81 7B: its second byte is "{", and "亄a}" holds the bytes of "{a}".
    PlaceholderCase{"NeverInsideADoubleByteCharacter", "\x81\x7B" "a}", {{"a", "X"}}, "\x81\x7B" "a}"},
    // "乗" is 81 5C; a value may hold such characters too.
    PlaceholderCase{"ValueWithATrailBackslash", "{a}", {{"a", "\x81\x5C"}}, "\x81\x5C"}),
    testing_support::CaseName());

TEST_F(LanguageTextsTest, AMissingKeyGivesNothingWhateverThePairs) {
    openPack(false);
    texts.loadLanguagePacks(pack, 0, false, "zh-CN");
    const Placeholder pair{"name", "x"};
    // Pairs never make a missing key give text: tips.missing stays empty, while tips.errFNF gives
    // its text with the pair filled in.
    EXPECT_EQ(texts.localizedText("tips.missing", {&pair, 1}), "");
    EXPECT_EQ(texts.localizedText("tips.errFNF", {&pair, 1}), "no x");
}

// A launch thread reads texts while the user-interface thread loads them again and
// again: each read gives a whole text of one of the loads, and nothing read is freed
// under the reader.
TEST_F(LanguageTextsTest, ReadersOnOtherThreadsSeeWholeTextsWhileTextsAreReloaded) {
    openPack(false);
    texts.loadLanguagePacks(pack, 2, false, "zh-CN");
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!stop) {
            const std::string greeting = texts.localizedText("greet");
            if (greeting != kTraditionalGreeting && greeting != kSimplifiedGreeting) ++wrong;
            if (texts.sectionJson(LanguageSection::Set) != R"({"title":"set-cn"})") ++wrong;
            ++reads;
        }
    });
    // Loads alternate between 1 and 2, at least 200 times and until the reader has read 50 times,
    // so the reader sees both greetings. Both loads give the same Set section, so any other Set
    // text counts as a torn read.
    for (int i = 0; i < 200 || reads < 50; ++i) texts.loadLanguagePacks(pack, i % 2 == 0 ? 1 : 2, false, "zh-CN");
    stop = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
}

// Works on UTF-16 text and ignores case in the name. An empty name, or a placeholder with no
// closing brace, is left as it is; an empty value removes every occurrence.
TEST(ReplacePlaceholder, WorksOnUtf16Units) {
    EXPECT_EQ(replacePlaceholder(L"打开{Name}失败", L"name", L"文件"), L"打开文件失败");
    EXPECT_EQ(replacePlaceholder(L"{a}", L"", L"x"), L"{a}");
    EXPECT_EQ(replacePlaceholder(L"{ab", L"ab", L"x"), L"{ab");
    EXPECT_EQ(replacePlaceholder(L"{a}{a}", L"a", L""), L"");
}

}  // namespace
}  // namespace zorv
