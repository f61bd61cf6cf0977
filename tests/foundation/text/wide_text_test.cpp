/*
 * Checks WideText, a UTF-16 text whose buffer, length and byte capacity sit in a WideTextRecord
 * that copies can share by reference count. The parameterized WideTextBuilding body runs each
 * case's lambda on an empty text. It then compares the content, the length in units, an optional
 * capacity and the zero unit after the content, across three suites: Growth, Appends and Inserts.
 * Other tests cover string resources, how copy, clone, attach, create, release and moves change
 * the record and its count, and reads on empty or filled texts. They also cover case-insensitive
 * comparing and case or width conversion.
 */
#include "foundation/text/wide_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "tests/foundation/text/wide_text_checks.h"
#include "tests/foundation/text/wide_text_test_resources.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::capacityOf;
using testing_support::hasZeroTail;
using testing_support::wideTextOf;

// Code page 936 bytes of the two characters 中文.
constexpr const char* kZhongWen = "\xD6\xD0\xCE\xC4";

// ---------------------------------------------------------------- growth and appends

struct BuildCase {
    const char* name;
    std::function<bool(WideText&)> build;  // every step answers true
    std::wstring expected;
    std::size_t capacity;  // bytes, 0 when the case does not fix it
};

// Parameterized over BuildCase, so the Growth, Appends and Inserts suites all share the single
// test body below.
class WideTextBuilding : public testing::TestWithParam<BuildCase> {};

TEST_P(WideTextBuilding, HoldsTheUnitsWithRoomForTheZeroAfterThem) {
    const auto& c = GetParam();
    WideText text;
    // ASSERT ends the case as soon as any step answers false, so the content checks never run on a
    // half-built text.
    ASSERT_TRUE(c.build(text));
    EXPECT_EQ(text.toWideBytes(), c.expected);
    // length() counts UTF-16 units, so it must equal the expected wstring's size; for instance,
    // kZhongWen gives 2 even though it is four bytes.
    EXPECT_EQ(text.length(), static_cast<int>(c.expected.size()));
    // Zero leaves the capacity unchecked, which is how the Appends and Inserts suites test content
    // without fixing the growth rule.
    if (c.capacity != 0) {
        EXPECT_EQ(capacityOf(text), c.capacity);
    }
    // Every case, empty ones included, must leave a zero unit right after the content.
    EXPECT_TRUE(hasZeroTail(text));
}

// Capacities are in bytes. A record made on demand holds 11, and growth yields twice the old
// capacity plus the bytes being added plus 2 for the zero. For example, a fifth unit gives
// 2*11+2+2=26, INT32_MIN's 11 digits give 2*11+22+2=46, and create(1) with "a\r\n" gives
// 2*1+6+2=10.
INSTANTIATE_TEST_SUITE_P(Growth, WideTextBuilding, testing::Values(
    BuildCase{"FourUnitsFitTheRecordMadeOnDemand", [](WideText& w) { return w.appendText("abcd"); }, L"abcd", 11},
    BuildCase{"FifthUnitGrowsToTwiceAndTheUnit",
              [](WideText& w) { return w.appendText("abcd") && w.appendW(L"e"); }, L"abcde", 2 * 11 + 2 + 2},
    BuildCase{"CharIsTestedAsTwoUnits",
              [](WideText& w) { return w.appendText("abc") && w.appendChar(L'd'); }, L"abcd", 2 * 11 + 4 + 2},
    BuildCase{"LineEndNeedsRoomForCrLfAndZero", [](WideText& w) { return w.appendTextLine("ab"); }, L"ab\r\n",
              2 * 11 + 4 + 2},
    BuildCase{"ShortLineFitsWithoutGrowth", [](WideText& w) { return w.appendTextLine("a"); }, L"a\r\n", 11},
    BuildCase{"SmallestNumberIsElevenUnits", [](WideText& w) { return w.appendNumber(INT32_MIN); }, L"-2147483648",
              2 * 11 + 22 + 2},
    BuildCase{"ZeroIsOneDigit", [](WideText& w) { return w.appendNumber(0); }, L"0", 11},
    BuildCase{"RepeatedAppendsRoughlyDouble",
              [](WideText& w) {
                  // The third append needs 14 bytes, so 11 grows to 2*11+4+2=28. The seventh needs
                  // 30, so 28 grows to 2*28+4+2=62, which then holds all 40 bytes and the zero.
                  bool ok = true;
                  for (int i = 0; i < 10; ++i) ok = ok && w.appendText("ab");
                  return ok;
              },
              L"abababababababababab", 2 * (2 * 11 + 4 + 2) + 4 + 2},
    BuildCase{"GivenCapacityIsKept", [](WideText& w) { return w.create(100) && w.appendText("abc"); }, L"abc", 100},
    BuildCase{"CapacityZeroMeansTwelve", [](WideText& w) { return w.create(0); }, L"", 12},
    BuildCase{"TinyRecordGrowsToWhatTheLineNeeds",
              [](WideText& w) { return w.create(1) && w.appendTextLine("a"); }, L"a\r\n", 10}),
    testing_support::CaseName());

// Each case checks what limits the units taken: a count, a code page, the first zero in a view, or
// appending a text to itself while its buffer grows.
INSTANTIATE_TEST_SUITE_P(Appends, WideTextBuilding, testing::Values(
    BuildCase{"TextFromCodePage936", [](WideText& w) { return w.appendText(kZhongWen); }, L"\u4E2D\u6587", 0},
    BuildCase{"MultiByteTakesTheCount", [](WideText& w) { return w.appendMultiByte("abcdef", 3); }, L"abc", 0},
    BuildCase{"MultiByteCountPastTheEndStopsThere", [](WideText& w) { return w.appendMultiByte("ab", 99); }, L"ab",
              0},
    BuildCase{"MultiByteInAnotherCodePage",
              [](WideText& w) { return w.appendMultiByte("\xE4\xB8\xAD", -1, kUtf8CodePage); }, L"\u4E2D", 0},
    BuildCase{"MultiByteStopsAtTheFirstZero",
              [](WideText& w) { return w.appendMultiByte(std::string_view("a\0b", 3)); }, L"a", 0},
    BuildCase{"WideTakesTheCount", [](WideText& w) { return w.appendW(L"xyz", 2); }, L"xy", 0},
    BuildCase{"WideCountPastTheEndStopsThere", [](WideText& w) { return w.appendW(L"xyz", 99); }, L"xyz", 0},
    BuildCase{"WideBytesStopAtTheFirstZero",
              [](WideText& w) { return w.appendWideBytes(std::wstring_view(L"a\0b", 3)); }, L"a", 0},
    BuildCase{"EmptyTextAppendsNothing", [](WideText& w) { return w.appendText("") && w.appendW(L""); }, L"", 11},
    BuildCase{"BufferOfAnother",
              [](WideText& w) { return w.appendText("x") && w.appendBuffer(wideTextOf(L"\u4E2Dy")); }, L"x\u4E2Dy",
              0},
    BuildCase{"BufferOfItselfWhileGrowing", [](WideText& w) { return w.appendText("abcd") && w.appendBuffer(w); },
              L"abcdabcd", 0},
    BuildCase{"BufferLineOfItself", [](WideText& w) { return w.appendText("ab") && w.appendBufferLine(w); },
              L"abab\r\n", 0},
    BuildCase{"WideBytesLine", [](WideText& w) { return w.appendWideBytesLine(L"\u4E2D"); }, L"\u4E2D\r\n", 0},
    BuildCase{"MixedKindsInTurn",
              [](WideText& w) {
                  return w.appendText(kZhongWen) && w.appendNumber(-7) && w.appendChar(L'!') &&
                         w.appendWideBytesLine(L"ok");
              },
              L"\u4E2D\u6587-7!ok\r\n", 0}),
    testing_support::CaseName());

// Positions count units. A left-out position inserts at the start, while the length, anything past
// it or a negative value appends. In WideBytesThatGrowTheBuffer, six bytes into "abc" need 14, so
// 11 grows to 2*11+6+2=30.
INSTANTIATE_TEST_SUITE_P(Inserts, WideTextBuilding, testing::Values(
    BuildCase{"BeforeTheUnitAtThePosition", [](WideText& w) { return w.appendText("abc") && w.insertText("X", 1); },
              L"aXbc", 0},
    BuildCase{"AtTheStartWhenLeftOut", [](WideText& w) { return w.appendText("abc") && w.insertText("X"); }, L"Xabc",
              0},
    BuildCase{"AtTheLengthAppends", [](WideText& w) { return w.appendText("abc") && w.insertText("X", 3); }, L"abcX",
              0},
    BuildCase{"PastTheEndAppends", [](WideText& w) { return w.appendText("abc") && w.insertText("X", 99); },
              L"abcX", 0},
    BuildCase{"NegativeAppends", [](WideText& w) { return w.appendText("abc") && w.insertText("X", -1); }, L"abcX",
              0},
    BuildCase{"IntoNothing", [](WideText& w) { return w.insertText("x", 5); }, L"x", 11},
    BuildCase{"WideBytesThatGrowTheBuffer",
              [](WideText& w) { return w.appendText("abc") && w.insertWideBytes(L"\u4E2D\u6587\u4E2D", 2); },
              L"ab\u4E2D\u6587\u4E2Dc", 2 * 11 + 6 + 2},
    BuildCase{"BufferOfItself", [](WideText& w) { return w.appendText("abcd") && w.insertBuffer(w, 1); },
              L"aabcdbcd", 0}),
    testing_support::CaseName());

// Each failing call must leave the text empty with its zero tail, so none of them keeps part of
// its input.
TEST(WideTextAppendFailures, ChangeNothing) {
    WideText text;
    EXPECT_FALSE(text.appendMultiByte("")) << "a conversion that yields nothing";
    EXPECT_FALSE(text.appendMultiByte("ab", 0));
    // A default WideText has no record, so appending, appending as a line or inserting it answers
    // false.
    EXPECT_FALSE(text.appendBuffer(WideText()));
    EXPECT_FALSE(text.appendBufferLine(WideText()));
    EXPECT_FALSE(text.insertBuffer(WideText(), 0));
    EXPECT_EQ(text.length(), 0);
    // A negative capacity is refused, unlike 0, which the Growth cases show becoming 12 bytes.
    EXPECT_FALSE(text.create(-1));
    EXPECT_TRUE(hasZeroTail(text));
}

// ---------------------------------------------------------------- string resources

struct ResourceCase {
    const char* name;
    unsigned id;
    // Counts the terminating zero, so 5 leaves room for the four units "Zorv" and 1 for the zero
    // alone.
    int maxUnits;
    // What appendResourceString must answer for this case.
    bool appended;
    std::wstring expected;  // after the prefix "<"
};

class WideTextResourceString : public testing::TestWithParam<ResourceCase> {};

TEST_P(WideTextResourceString, AppendsAtMostOneUnitLessThanTheMaximum) {
    const auto& c = GetParam();
    WideText text;
    // The prefix shows that the string lands after existing content and that failing cases leave
    // that content as it was.
    text.appendText("<");
    EXPECT_EQ(text.appendResourceString(c.id, c.maxUnits), c.appended);
    EXPECT_EQ(text.toWideBytes(), L"<" + c.expected);
    EXPECT_TRUE(hasZeroTail(text));
}

INSTANTIATE_TEST_SUITE_P(Cases, WideTextResourceString, testing::Values(
    ResourceCase{"Whole", WIDE_TEXT_TEST_STRING, 64, true, L"Zorv \u4E2D\u6587"},
    ResourceCase{"CutToTheMaximum", WIDE_TEXT_TEST_STRING, 5, true, L"Zorv"},
    ResourceCase{"HugeMaximum", WIDE_TEXT_TEST_STRING, INT_MAX, true, L"Zorv \u4E2D\u6587"},
    ResourceCase{"RoomForTheZeroAlone", WIDE_TEXT_TEST_STRING, 1, false, L""},
    // A maximum of 0 asks the platform for a pointer to the resource, not for text.
    ResourceCase{"MaximumZeroIsRefused", WIDE_TEXT_TEST_STRING, 0, false, L""},
    ResourceCase{"NegativeMaximumIsRefused", WIDE_TEXT_TEST_STRING, -1, false, L""},
    ResourceCase{"Missing", WIDE_TEXT_MISSING_STRING, 64, false, L""}),
    testing_support::CaseName());

TEST(WideTextResourceStringModule, ComesFromTheGivenModule) {
    WideText text;
    // GetModuleHandleW(nullptr) names the running program's own module, where the shared resource
    // ids are looked up.
    EXPECT_TRUE(text.appendResourceString(WIDE_TEXT_TEST_STRING, 64, ::GetModuleHandleW(nullptr)));
    EXPECT_EQ(text.toWideBytes(), L"Zorv \u4E2D\u6587");
}

// ---------------------------------------------------------------- sharing

TEST(WideTextSharing, CopiesShareTheRecordAndSeeEachOthersChanges) {
    WideText text;
    text.appendText("ab");
    // copy() takes another reference to the same record instead of duplicating the buffer, raising
    // the count from 1 to 2.
    WideText copy = text.copy();
    EXPECT_EQ(copy.record(), text.record());
    EXPECT_EQ(text.record()->referenceCount, 2);
    copy.appendText("cdefgh");  // grows the shared buffer
    // The original sees the appended units because both texts hold the very same record.
    EXPECT_EQ(text.toText(), "abcdefgh");
    {
        // Copy construction also takes a reference, and leaving the block drops the count back to
        // 2.
        const WideText another = text;
        EXPECT_EQ(text.record()->referenceCount, 3);
    }
    EXPECT_EQ(text.record()->referenceCount, 2);
}

TEST(WideTextSharing, CloneHasARecordOfItsOwn) {
    WideText text;
    text.create(40);
    text.appendText("ab");
    // clone() duplicates into a new record with the source's 40-byte capacity and a count of 1, so
    // later appends stay apart.
    WideText clone = text.clone();
    EXPECT_NE(clone.record(), text.record());
    EXPECT_EQ(capacityOf(clone), 40u);
    clone.appendText("c");
    EXPECT_EQ(text.toText(), "ab");
    EXPECT_EQ(clone.toText(), "abc");
    EXPECT_EQ(clone.record()->referenceCount, 1);
}

TEST(WideTextSharing, AttachSharesTheGivenRecordAndLetsGoOfTheOld) {
    WideText first = wideTextOf(L"first");
    WideText second = wideTextOf(L"second");
    WideText keeper = first.copy();
    // Keeper holds the old record alive, so its count can still be read after first lets it go.
    WideTextRecord* old = first.record();
    first.attachRecord(second.record());
    EXPECT_EQ(first.record(), second.record());
    EXPECT_EQ(second.record()->referenceCount, 2);
    EXPECT_EQ(old->referenceCount, 1);
    // Attaching the record already held must leave its count unchanged.
    first.attachRecord(first.record());
    EXPECT_EQ(second.record()->referenceCount, 2) << "attaching the record already held keeps it";
    // Attaching nullptr keeps the current record, as the text read afterwards shows.
    first.attachRecord(nullptr);
    EXPECT_EQ(first.toText(), "second");
}

TEST(WideTextSharing, CreateAndReleaseLeaveOtherCopiesAlone) {
    WideText text = wideTextOf(L"abc");
    WideText copy = text.copy();
    // create() on a shared text gives it a new 11-byte record and drops its old reference, leaving
    // the copy alone with a count of 1.
    ASSERT_TRUE(text.create());
    EXPECT_NE(text.record(), copy.record());
    EXPECT_EQ(capacityOf(text), 11u);
    EXPECT_EQ(text.length(), 0);
    EXPECT_EQ(copy.toText(), "abc");
    EXPECT_EQ(copy.record()->referenceCount, 1);
    // release() drops the reference and leaves no record, so the next append has to make a fresh
    // one.
    copy.release();
    EXPECT_EQ(copy.record(), nullptr);
    EXPECT_TRUE(copy.appendText("new")) << "a released text makes a new record";
    EXPECT_EQ(copy.toText(), "new");
}

TEST(WideTextSharing, MovesTakeTheReference) {
    WideText text = wideTextOf(L"abc");
    WideTextRecord* record = text.record();
    // Moving hands over the one reference, so the count stays 1 after both move construction and
    // move assignment.
    WideText moved = std::move(text);
    EXPECT_EQ(moved.record(), record);
    EXPECT_EQ(record->referenceCount, 1);
    WideText assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.record(), record);
    EXPECT_EQ(record->referenceCount, 1);
}

TEST(WideTextRecordCleanup, FreesTheBufferAndClearsTheFields) {
    // A record made directly takes its buffer from the process heap, as the heap check below
    // confirms.
    WideTextRecord* record = WideTextRecord::create(20);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->capacity, 20u);
    EXPECT_EQ(record->heap, ::GetProcessHeap());
    ASSERT_TRUE(record->append(L"abc"));
    // The kFreeBuffer slot is invoked through callSlot, after which buffer, capacity and length
    // are all cleared while the record itself still holds its reference.
    callSlot(record, WideTextRecord::kFreeBuffer);
    EXPECT_EQ(record->buffer, nullptr);
    EXPECT_EQ(record->capacity, 0u);
    EXPECT_EQ(record->length, 0u);
    // Releasing the only reference answers 0, the count left over.
    EXPECT_EQ(CountedRecord::release(record), 0);
}

// ---------------------------------------------------------------- reading

TEST(WideTextEmpty, ReadingGivesNeutralAnswersAndMakesNoRecord) {
    // Every read on a text without a record answers as for empty text, and none of these calls
    // creates a record.
    WideText text;
    EXPECT_EQ(text.toText(), "");
    EXPECT_EQ(text.toWideBytes(), L"");
    EXPECT_EQ(text.data(), nullptr);
    EXPECT_EQ(text.length(), 0);
    EXPECT_EQ(text.charAt(0), L'\0');
    EXPECT_FALSE(text.setCharAt(0, L'x'));
    // With no record, comparing answers 0 even against "abc".
    EXPECT_EQ(text.compareText("abc"), 0);
    EXPECT_EQ(text.compareBuffer(wideTextOf(L"abc")), 0);
    EXPECT_EQ(text.clone().record(), nullptr);
    EXPECT_EQ(text.toUpper().record(), nullptr);
    EXPECT_EQ(text.toLower().record(), nullptr);
    EXPECT_EQ(text.toFullWidth().record(), nullptr);
    EXPECT_EQ(text.toHalfWidth().record(), nullptr);
    text.clear();
    EXPECT_EQ(text.record(), nullptr);
}

TEST(WideTextReading, GivesTheContentAsTextAndAsUtf16) {
    WideText text;
    // Plain text is converted from code page 936, so toText turns the Chinese units back into the
    // same four bytes.
    text.appendText(kZhongWen);
    text.appendText("ab");
    EXPECT_EQ(text.toText(), std::string(kZhongWen) + "ab");
    const std::wstring wide = text.toWideBytes();
    EXPECT_EQ(wide, L"\u4E2D\u6587ab");
    EXPECT_EQ(wide.c_str()[wide.size()], L'\0');
    EXPECT_EQ(std::wstring(text.data()), wide);
    EXPECT_EQ(wideTextOf(L"ab").toText(), "ab");
}

TEST(WideTextReading, TextEndsAtAZeroUnitSetInside) {
    WideText text = wideTextOf(L"abc");
    // The zero unit does not shorten the length. toText stops at it, while toWideBytes returns all
    // three units.
    ASSERT_TRUE(text.setCharAt(1, L'\0'));
    EXPECT_EQ(text.length(), 3);
    EXPECT_EQ(text.toText(), "a");
    EXPECT_EQ(text.toWideBytes(), std::wstring(L"a\0c", 3));
}

struct PositionCase {
    const char* name;
    int index;
    wchar_t unit;  // what charAt answers; 0 when the index is refused
};

class WideTextUnitPositions : public testing::TestWithParam<PositionCase> {};

TEST_P(WideTextUnitPositions, AreReadAndWrittenOnlyInsideTheContent) {
    const auto& c = GetParam();
    WideText text;
    text.create(100);  // the room beyond the content does not count
    text.appendText("abc");
    EXPECT_EQ(text.charAt(c.index), c.unit);
    // setCharAt answers true exactly where charAt gives a nonzero unit, and a refused index must
    // leave the content and length unchanged.
    EXPECT_EQ(text.setCharAt(c.index, L'Z'), c.unit != L'\0');
    EXPECT_EQ(text.length(), 3);
    EXPECT_TRUE(hasZeroTail(text));
    if (c.unit != L'\0') {
        EXPECT_EQ(text.charAt(c.index), L'Z');
    }
}

// Only 0 to 2 lie inside "abc"; the length, past-the-end, -1 and INT_MIN are all refused.
INSTANTIATE_TEST_SUITE_P(Cases, WideTextUnitPositions, testing::Values(
    PositionCase{"First", 0, L'a'},
    PositionCase{"Last", 2, L'c'},
    PositionCase{"AtTheLength", 3, L'\0'},
    PositionCase{"PastTheEnd", 99, L'\0'},
    PositionCase{"Negative", -1, L'\0'},
    PositionCase{"Smallest", INT_MIN, L'\0'}),
    testing_support::CaseName());

TEST(WideTextClear, EmptiesTheTextAndKeepsTheCapacity) {
    WideText text;
    text.appendText("abcdefgh");
    const std::size_t capacity = capacityOf(text);
    // clear() keeps the record and its buffer, so the capacity grown for eight units stays the
    // same.
    text.clear();
    EXPECT_EQ(text.length(), 0);
    EXPECT_EQ(capacityOf(text), capacity);
    EXPECT_TRUE(hasZeroTail(text));
    EXPECT_EQ(text.toText(), "");
}

// ---------------------------------------------------------------- comparing

TEST(WideTextCompare, IgnoresCaseAndAnswersBySign) {
    const WideText text = wideTextOf(L"ABC");
    // All three forms fold case and answer only by sign, and a longer text compares greater than
    // its prefix.
    EXPECT_EQ(text.compareText("abc"), 0);
    EXPECT_EQ(text.compareWideBytes(L"abc"), 0);
    EXPECT_EQ(text.compareBuffer(wideTextOf(L"aBc")), 0);
    EXPECT_LT(text.compareText("abd"), 0);
    EXPECT_GT(text.compareText("ab"), 0);
    EXPECT_GT(text.compareBuffer(WideText()), 0) << "a missing text compares as empty";
    EXPECT_EQ(wideTextOf(L"\u4E2D\u6587").compareText(kZhongWen), 0);
    // A wide view is compared only up to its first zero unit, so "ab\0z" counts as "ab".
    EXPECT_EQ(wideTextOf(L"ab").compareWideBytes(std::wstring_view(L"ab\0z", 4)), 0);
}

// ---------------------------------------------------------------- case and width

enum class Conversion { Upper, Lower, FullWidth, HalfWidth };

struct ConversionCase {
    const char* name;
    std::wstring text;
    Conversion conversion;
    std::wstring expected;
};

class WideTextConversion : public testing::TestWithParam<ConversionCase> {};

// Maps a case's Conversion to the matching method; the return after the switch only serves values
// outside the enum.
WideText convert(const WideText& text, Conversion conversion) {
    switch (conversion) {
        case Conversion::Upper: return text.toUpper();
        case Conversion::Lower: return text.toLower();
        case Conversion::FullWidth: return text.toFullWidth();
        case Conversion::HalfWidth: return text.toHalfWidth();
    }
    return {};
}

TEST_P(WideTextConversion, GivesANewTextAndLeavesTheSource) {
    const auto& c = GetParam();
    const WideText text = wideTextOf(c.text);
    // Every conversion must give a new record even when nothing changes or the source is empty.
    const WideText converted = convert(text, c.conversion);
    ASSERT_NE(converted.record(), nullptr);
    EXPECT_NE(converted.record(), text.record());
    EXPECT_EQ(converted.toWideBytes(), c.expected);
    EXPECT_EQ(text.toWideBytes(), c.text);
    EXPECT_TRUE(hasZeroTail(converted));
}

// Full width maps ASCII letters, digits, space and punctuation to their wide forms and joins a
// half-width kana with its voiced mark into one unit. Half width maps them back and keeps the
// Chinese units.
INSTANTIATE_TEST_SUITE_P(Cases, WideTextConversion, testing::Values(
    ConversionCase{"UpperAscii", L"abcXyz09", Conversion::Upper, L"ABCXYZ09"},
    ConversionCase{"UpperKeepsChinese", L"\u4E2Da\u6587b", Conversion::Upper, L"\u4E2DA\u6587B"},
    ConversionCase{"UpperFullWidthLetters", L"\uFF41\uFF42", Conversion::Upper, L"\uFF21\uFF22"},
    ConversionCase{"LowerAscii", L"ABCxyz", Conversion::Lower, L"abcxyz"},
    ConversionCase{"LowerKeepsChinese", L"\u4E2DA", Conversion::Lower, L"\u4E2Da"},
    ConversionCase{"UpperEmpty", L"", Conversion::Upper, L""},
    ConversionCase{"FullLettersAndDigit", L"ab1", Conversion::FullWidth, L"\uFF41\uFF42\uFF11"},
    ConversionCase{"FullSpaceAndPunctuation", L"\u4E2Da 1,", Conversion::FullWidth, L"\u4E2D\uFF41\u3000\uFF11\uFF0C"},
    ConversionCase{"FullKeepsChinese", L"\u4E2D\u6587", Conversion::FullWidth, L"\u4E2D\u6587"},
    ConversionCase{"FullJoinsVoicedKana", L"\uFF76\uFF9E", Conversion::FullWidth, L"\u30AC"},
    ConversionCase{"FullEmpty", L"", Conversion::FullWidth, L""},
    ConversionCase{"HalfLettersDigitsSpace", L"\uFF21\uFF22\uFF11\u3000\u4E2D", Conversion::HalfWidth, L"AB1 \u4E2D"},
    ConversionCase{"HalfPunctuation", L"\u4E2D\uFF0C\u6587\uFF01", Conversion::HalfWidth, L"\u4E2D,\u6587!"},
    ConversionCase{"HalfKeepsAscii", L"abc", Conversion::HalfWidth, L"abc"},
    // The half-width form of this kana takes two units: longer than the source.
    ConversionCase{"HalfThatWouldGrowGivesEmpty", L"\u30AC", Conversion::HalfWidth, L""}),
    testing_support::CaseName());

TEST(WideTextConversionCapacity, IsTheSourcesCapacity) {
    WideText text;
    text.create(64);
    text.appendText("ab");
    // Each conversion copies the source's capacity, 64 here, rather than sizing to the two units
    // of content.
    EXPECT_EQ(capacityOf(text.toFullWidth()), 64u);
    EXPECT_EQ(capacityOf(text.toUpper()), 64u);
}

}  // namespace
}  // namespace zorv
