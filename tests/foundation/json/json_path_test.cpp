/*
 * Checks how path text such as a.b[1] is cut into member and index segments, and how the lookup
 * and creation calls walk a JSON tree with it. A fixture loads one document per test and reads
 * values back through findJsonPath, serializing each result or giving a fixed marker when nothing
 * is found. Parameterised tables compare the segment list of a JsonPath with expected name/index
 * pairs. They also check that makeJsonPath builds or converts containers so that a later read of a
 * second path lands on the value it returned.
 */
#include "foundation/json/json_path.h"

#include <gtest/gtest.h>

#include "foundation/json/json_document.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

// {"a":{"b":[10,20]},"a.b":1,"a\\b":2,"a\\xb":3,"":{"x":4}}
class JsonPathLookup : public testing::Test {
protected:
    void SetUp() override {
        // The keys a.b, a\b and a\xb make escapes testable, and the object under the key 1 lets a
        // name made of digits be told apart from an index.
        ASSERT_TRUE(doc.loadW(LR"({"a":{"b":[10,20]},"a.b":1,"a\\b":2,"a\\xb":3,"1":{"x":5}})"));
    }
    // Serializes the value found at the path from the root; the marker is not JSON text, so it
    // cannot be mistaken for a found value.
    std::wstring at(std::wstring_view path) {
        JsonValue* v = findJsonPath(doc.node(), path);
        return v != nullptr ? serializeJsonW(v) : L"<nowhere>";
    }
    JsonDocument doc;
};

TEST_F(JsonPathLookup, FollowsNamesAndIndexes) {
    EXPECT_EQ(at(L"a.b[1]"), L"20");
    EXPECT_EQ(at(L"a.b[0]"), L"10");
    EXPECT_EQ(at(L"a[0][1]"), L"20") << "an index on an object reads its members in order";
    EXPECT_EQ(at(L"a.b[2]"), L"<nowhere>");
    EXPECT_EQ(at(L"a.c"), L"<nowhere>");
    EXPECT_EQ(at(L"a.b.c"), L"<nowhere>");
    // Negative and empty brackets cut to an index below zero, which a read never matches; creation
    // treats them as an append, as the creation table shows.
    EXPECT_EQ(at(L"a.b[-1]"), L"<nowhere>");
    EXPECT_EQ(at(L"a.b[]"), L"<nowhere>");
    EXPECT_EQ(at(L"a.b[abc]"), L"10") << "a bracket text without digits reads as 0";
    EXPECT_EQ(at(L"a.b[ ]"), L"10");
    EXPECT_EQ(at(L"a.b[+1]"), L"20");
    EXPECT_EQ(at(L"a[0]b[1]"), L"<nowhere>") << "a[0] is the array b, which has no member b";
    EXPECT_EQ(at(L"[0].b[1]"), L"20");
    EXPECT_EQ(at(L"a..b[1]"), L"20") << "empty names are dropped";
    EXPECT_EQ(at(L".a.b[1]."), L"20");
    EXPECT_EQ(at(L"x]a"), L"{\"b\":[10,20]}") << "a ] that follows no [ drops the name before it";
}

TEST_F(JsonPathLookup, EscapesKeepSeparatorsInsideNames) {
    EXPECT_EQ(at(L"a\\.b"), L"1");
    EXPECT_EQ(at(L"a\\\\b"), L"2");
    EXPECT_EQ(at(L"a\\xb"), L"3") << "a backslash before another character stays";
    // The dot inside the brackets cuts the text into a, the name 1 and an index, and a has no
    // member 1.
    EXPECT_EQ(at(L"a[1.5]"), L"<nowhere>");
    // Digits outside brackets form a member name, and [0] on that object reads its first member,
    // x, holding 5.
    EXPECT_EQ(at(L"1[0]"), L"5");
}

TEST_F(JsonPathLookup, EmptyPathsNameTheStart) {
    // An empty path, or one of dots only, cuts to no segments, so the lookup returns its start
    // while the existence check wants at least one step.
    for (const wchar_t* path : {L"", L".", L".."}) {
        EXPECT_EQ(findJsonPath(doc.node(), path), doc.node()) << path;
        EXPECT_FALSE(jsonPathExists(doc.node(), path)) << path;
    }
    EXPECT_TRUE(jsonPathExists(doc.node(), L"a.b[1]"));
    EXPECT_FALSE(jsonPathExists(doc.node(), L"a.b[2]"));
    // With a null start each call gives null or false.
    EXPECT_EQ(findJsonPath(nullptr, L"a"), nullptr);
    EXPECT_EQ(makeJsonPath(nullptr, L"a"), nullptr);
    EXPECT_FALSE(jsonPathExists(nullptr, L""));
}

struct SegmentCase {
    const char* name;
    std::wstring path;
    std::vector<std::pair<std::wstring, std::int32_t>> segments;  // name, or "" and an index
};

class JsonPathSegments : public testing::TestWithParam<SegmentCase> {};

TEST_P(JsonPathSegments, AreCutAsTheScannerReads) {
    const std::wstring original = GetParam().path;
    JsonPath path(original);
    // Segments are flattened into the same pair form as the table so a whole path compares in one
    // equality.
    std::vector<std::pair<std::wstring, std::int32_t>> cut;
    for (const JsonPathSegment& s : path.segments()) {
        if (s.kind == JsonPathSegment::Member) cut.emplace_back(std::wstring(s.key), 0);
        else cut.emplace_back(L"", s.index);
    }
    EXPECT_EQ(cut, GetParam().segments);
    EXPECT_EQ(original, GetParam().path) << "the caller's text is not changed";
}

// EmptyBrackets gives index -1, a bracket holding a dot splits at the dot, and a backslash before
// any other character, or at the end, is kept as text.
INSTANTIATE_TEST_SUITE_P(Cases, JsonPathSegments, testing::Values(
    SegmentCase{"Names", L"a.b.c", {{L"a", 0}, {L"b", 0}, {L"c", 0}}},
    SegmentCase{"Indexes", L"a[0][12]", {{L"a", 0}, {L"", 0}, {L"", 12}}},
    SegmentCase{"DotAfterBracketIsOptional", L"a[0]b", {{L"a", 0}, {L"", 0}, {L"b", 0}}},
    SegmentCase{"EmptyBrackets", L"x.y[]", {{L"x", 0}, {L"y", 0}, {L"", -1}}},
    SegmentCase{"Negative", L"[-2]", {{L"", -2}}},
    SegmentCase{"DotInsideBrackets", L"a[1.5]", {{L"a", 0}, {L"1", 0}, {L"", 1}}},
    SegmentCase{"EscapedDot", L"a\\.b", {{L"a.b", 0}}},
    SegmentCase{"EscapedBackslash", L"a\\\\b", {{L"a\\b", 0}}},
    SegmentCase{"EscapedBrackets", L"a\\[1\\]", {{L"a[1]", 0}}},
    SegmentCase{"OtherBackslash", L"a\\xb", {{L"a\\xb", 0}}},
    SegmentCase{"TrailingBackslash", L"a\\", {{L"a\\", 0}}},
    SegmentCase{"PackEntry", L"files.lang.zh-CN\\.min\\.json", {{L"files", 0}, {L"lang", 0}, {L"zh-CN.min.json", 0}}},
    SegmentCase{"Dots", L"..", {}}),
    testing_support::CaseName());

// One creation row: the document loaded first, the path passed to makeJsonPath, a second path that
// must find the same node, and the whole document afterwards.
struct CreateCase {
    const char* name;
    std::wstring before;
    std::wstring path;
    std::wstring readBack;  // the reading path to the value made
    std::wstring after;
};

class JsonPathCreation : public testing::TestWithParam<CreateCase> {};

TEST_P(JsonPathCreation, MakesWhatIsMissingAndConvertsWhatIsInTheWay) {
    JsonDocument doc;
    ASSERT_TRUE(doc.loadW(GetParam().before));
    // makeJsonPath returns the last node of the path; comparing it by pointer with a lookup of
    // readBack shows where an append or a negative index landed, at the array's new end.
    JsonValue* made = makeJsonPath(doc.node(), GetParam().path);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(findJsonPath(doc.node(), GetParam().readBack), made);
    EXPECT_EQ(doc.toJsonW(), GetParam().after);
}

// A step that meets a value of the wrong kind replaces it: a string becomes an object, and an
// index on an object turns it into an array and drops its members, unlike the read side, which
// indexes members in order. An index past the end pads with nulls, and an existing value is
// returned untouched.
INSTANTIATE_TEST_SUITE_P(Cases, JsonPathCreation, testing::Values(
    CreateCase{"AppendToNewArray", L"{}", L"x.y[]", L"x.y[0]", L"{\"x\":{\"y\":[null]}}"},
    CreateCase{"AppendAgain", L"{\"x\":{\"y\":[null]}}", L"x.y[]", L"x.y[1]", L"{\"x\":{\"y\":[null,null]}}"},
    CreateCase{"PadToIndex", L"{}", L"x[2]", L"x[2]", L"{\"x\":[null,null,null]}"},
    CreateCase{"StringBecomesObject", L"{\"a\":\"s\"}", L"a.b", L"a.b", L"{\"a\":{\"b\":null}}"},
    CreateCase{"ObjectBecomesArray", L"{\"a\":{\"k\":1}}", L"a[0]", L"a[0]", L"{\"a\":[null]}"},
    CreateCase{"ObjectBecomesAppendedArray", L"{\"q\":{\"a\":1,\"b\":2,\"c\":3}}", L"q[]", L"q[0]", L"{\"q\":[null]}"},
    CreateCase{"NegativeAppends", L"{\"a\":[1]}", L"a[-2]", L"a[1]", L"{\"a\":[1,null]}"},
    CreateCase{"ExistingIsKept", L"{\"a\":{\"b\":[10,20]}}", L"a.b[1]", L"a.b[1]", L"{\"a\":{\"b\":[10,20]}}"},
    CreateCase{"MemberPaths", L"{}", L"3.key", L"3.key", L"{\"3\":{\"key\":null}}"},
    CreateCase{"IndexPathOnRoot", L"[]", L"[0].key", L"[0].key", L"[{\"key\":null}]"}),
    testing_support::CaseName());

// Padding up to the largest 32-bit index is refused outright, so the call returns null and leaves
// the array empty instead of filling it.
TEST(JsonPathCreationLimits, AFarIndexCreatesNothingPastTheArray) {
    JsonDocument doc;
    ASSERT_TRUE(doc.loadW(L"{\"a\":[]}"));
    EXPECT_EQ(makeJsonPath(doc.node(), L"a[2147483647]"), nullptr);
    EXPECT_EQ(doc.toJsonW(), L"{\"a\":[]}");
}

}  // namespace
}  // namespace zorv
