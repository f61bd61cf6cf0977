/*
 * Checks two steps of choosing the launcher's texts: userDefaultLanguage, which turns a locale's
 * LANGID into a language name, and loadLanguagePacks, which takes the "language" setting together
 * with that name and picks the file whose "greet" text is then read. The second suite builds its
 * pack in a scratch folder with the shared fixture, so each case reads real pack bytes.
 */
#include "app/startup/user_language.h"

#include <gtest/gtest.h>

#include "app/config/language_texts.h"
#include "tests/app/support/language_pack_fixture.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::kSimplifiedGreeting;
using testing_support::kTraditionalGreeting;

// One locale id and the language name userDefaultLanguage must give for it; name labels the case.
struct LanguageIdCase {
    const char* name;
    LANGID id;
    const char* language;
};

class UserDefaultLanguage : public ::testing::TestWithParam<LanguageIdCase> {};

TEST_P(UserDefaultLanguage, NamesTheLanguageOfTheUsersLocale) {
    EXPECT_EQ(userDefaultLanguage(GetParam().id), GetParam().language);
}

// The table is the rule: every id ending in 04 maps to zh-CN or zh-TW, 0x0409 alone gives "en",
// and any other id, the other English 0x0809 too, falls back to zh-CN.
INSTANTIATE_TEST_SUITE_P(Cases, UserDefaultLanguage, ::testing::Values(
    LanguageIdCase{"ChineseNeutral", 0x0004, "zh-CN"},
    LanguageIdCase{"ChineseSimplifiedNeutral", 0x7804, "zh-CN"},
    LanguageIdCase{"ChinaPrc", 0x0804, "zh-CN"},
    LanguageIdCase{"Singapore", 0x1004, "zh-CN"},
    LanguageIdCase{"ChineseTraditionalNeutral", 0x7C04, "zh-TW"},
    LanguageIdCase{"HongKong", 0x0C04, "zh-TW"},
    LanguageIdCase{"Macao", 0x1404, "zh-TW"},
    LanguageIdCase{"Taiwan", 0x0404, "zh-TW"},
    LanguageIdCase{"EnglishUnitedStates", 0x0409, "en"},
    LanguageIdCase{"EnglishUnitedKingdom", 0x0809, "zh-CN"},
    LanguageIdCase{"German", 0x0407, "zh-CN"}),
    testing_support::CaseName());

// The texts the launcher shows for the "language" setting on a system of each locale,
// from a pack made as the shipped one is.
struct ChoiceCase {
    const char* name;
    std::int32_t setting;
    LANGID locale;
    std::string_view greeting;
};

class LanguageChoiceByLocale : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoiceByLocale, ShowsTheChosenTexts) {
    testing_support::ScratchFolder scratch{L"locale"};
    testing_support::writeLanguagePacks(scratch, L"program");
    PackReader pack;
    ASSERT_TRUE(pack.open(scratch.textPathOf(L"program\\app.arae"), kPackKey));
    LanguageTexts texts;
    // Setting 0 follows the locale's name; the pack holds only zh-CN and zh-TW files, so "en"
    // shows the Simplified base.
    texts.loadLanguagePacks(pack, GetParam().setting, false, userDefaultLanguage(GetParam().locale));
    EXPECT_EQ(texts.localizedText("greet"), GetParam().greeting);
}

// Settings 1 and 2 pick Simplified or Traditional whatever the locale; an unknown setting such as
// 7 gets the Simplified base.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageChoiceByLocale, ::testing::Values(
    ChoiceCase{"FollowTheLocaleInChina", 0, 0x0804, kSimplifiedGreeting},
    ChoiceCase{"FollowTheLocaleInHongKong", 0, 0x0C04, kTraditionalGreeting},
    ChoiceCase{"FollowTheLocaleInTaiwan", 0, 0x0404, kTraditionalGreeting},
    ChoiceCase{"FollowTheLocaleInTheUnitedStates", 0, 0x0409, kSimplifiedGreeting},
    ChoiceCase{"FollowTheLocaleInTheUnitedKingdom", 0, 0x0809, kSimplifiedGreeting},
    ChoiceCase{"SimplifiedInHongKong", 1, 0x0C04, kSimplifiedGreeting},
    ChoiceCase{"TraditionalInChina", 2, 0x0804, kTraditionalGreeting},
    ChoiceCase{"TraditionalInTheUnitedStates", 2, 0x0409, kTraditionalGreeting},
    ChoiceCase{"UnknownSettingInHongKong", 7, 0x0C04, kSimplifiedGreeting}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
