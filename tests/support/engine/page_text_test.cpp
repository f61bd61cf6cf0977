/*
 * Checks readPageText against a table of HTML snippets, each with the title and body it must give,
 * and checks decodeDocument on short byte sequences. Each TextCase row becomes one instance of the
 * parameterized test, which reads the page once and compares both fields. The decoding tests cover
 * UTF-8 with and without a byte-order mark, bytes that are not valid UTF-8 and so are read as code
 * page 936, and empty input.
 */
#include "tests/support/engine/page_text.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace zorv::engine_standin {
namespace {

// One row of the table: a name for the instance, the HTML, and the title and body expected from
// it, with empty strings where the page has none.
struct TextCase {
    const char* name;
    const wchar_t* html;
    const wchar_t* title;
    const wchar_t* body;
};

class PageTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PageTextTest, ReadsTitleAndText) {
    const PageText text = readPageText(GetParam().html);
    EXPECT_EQ(text.title, GetParam().title);
    EXPECT_EQ(text.body, GetParam().body);
}

// In BlocksStartLines, the "\n\n  " before <li> only sets a pending space, which the li's line
// break then drops, giving "three\nfour". In References, "&bogus;" and "&#0;" stay as text: the
// unknown name and the zero code each decode to a lone '&', and the rest is read as plain text.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageTextTest,
    ::testing::Values(
        TextCase{"TitleAndBody", L"<html><head><title> Zorv  panel </title></head><body><p>Hello <b>you</b></p></body></html>",
                 L"Zorv panel", L"Hello you"},
        TextCase{"ScriptsStylesCommentsLeftOut",
                 L"<style>p{color:red}</style><script>if (a < b) x = '</p>';</script><!-- <p>no</p> -->seen",
                 L"", L"seen"},
        TextCase{"QuotedGreaterThanInsideTag", L"<a title=\"a > b\" href='x>y'>link</a>", L"", L"link"},
        TextCase{"BlocksStartLines", L"<div>one</div><div>two<br>three</div>\n\n  <li>four", L"", L"one\ntwo\nthree\nfour"},
        TextCase{"TextLineFeedsAreBlanks", L"a\r\nb\t\tc", L"", L"a b c"},
        TextCase{"References", L"&lt;tag&gt; &amp; &quot;q&quot; &#20013;&#x6587; &bogus; &#0; &", L"",
                 L"<tag> & \"q\" \u4e2d\u6587 &bogus; &#0; &"},
        TextCase{"ReferenceAboveBmp", L"&#x1F600;", L"", L"\U0001F600"},
        TextCase{"CaseOfTagsIgnored", L"<TITLE>T</TITLE><SCRIPT>x</SCRIPT>y", L"T", L"y"},
        TextCase{"UnclosedScriptHidesRest", L"a<script>b", L"", L"a"},
        TextCase{"LessThanThatStartsNoTag", L"1 < 2 and 3 <= 4", L"", L"1 < 2 and 3 <= 4"},
        TextCase{"ChineseText", L"<title>\u8bbe\u7f6e</title><p>\u4f60\u597d</p>", L"\u8bbe\u7f6e", L"\u4f60\u597d"}),
    testing_support::CaseName());

TEST(DecodeDocumentTest, Utf8WithAndWithoutMark) {
    const Bytes marked{0xEF, 0xBB, 0xBF, 0xE4, 0xB8, 0xAD};
    EXPECT_EQ(decodeDocument(marked), L"\u4e2d");
    // E4 B8 AD is one three-byte UTF-8 sequence and gives one UTF-16 unit; 'a' gives a second.
    const Bytes plain{0xE4, 0xB8, 0xAD, 'a'};
    EXPECT_EQ(decodeDocument(plain), L"\u4e2da");
}

TEST(DecodeDocumentTest, InvalidUtf8IsCodePage936) {
    const Bytes gbk{0xD6, 0xD0, 0xCE, 0xC4};  // "中文" in code page 936
    EXPECT_EQ(decodeDocument(gbk), L"\u4e2d\u6587");
}

// Empty input returns before any conversion is tried.
TEST(DecodeDocumentTest, EmptyGivesEmpty) { EXPECT_EQ(decodeDocument(Bytes{}), L""); }

}  // namespace
}  // namespace zorv::engine_standin
