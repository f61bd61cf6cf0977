/*
 * Checks parsePageActions. It covers that every action kind is read with its fields and line
 * number, and that text arguments keep blanks, escapes and empty strings. It also checks that
 * timed-call differs from call only in its flag, and that each kind of bad line yields exactly one
 * error naming its line while the good line before it survives.
 */
#include "tests/support/engine/page_actions.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace zorv::engine_standin {
namespace {

TEST(PageActionsTest, ReadsEveryKindWithLineNumbers) {
    const ActionScript script = parsePageActions(
        "\xEF\xBB\xBF# an end-to-end run\r\n"
        "timeout 2500\r\n"
        "\n"
        "wait-loaded velq:/index.html\n"
        "call sendMessage \"listIcon\" \"RUN\" \"open\" \"C:\\\\\xE4\xB8\xAD.exe\" null undefined true false\n"
        "request cache/icon/k||n||C:\\a.exe\n"
        "expect-script Fn.winEvent.show();");
    ASSERT_TRUE(script.errors.empty()) << script.errors.front();
    ASSERT_EQ(script.actions.size(), 5u);

    EXPECT_EQ(script.actions[0].kind, ActionKind::Timeout);
    EXPECT_EQ(script.actions[0].milliseconds, 2500u);
    EXPECT_EQ(script.actions[0].line, 2);

    EXPECT_EQ(script.actions[1].kind, ActionKind::WaitLoaded);
    EXPECT_EQ(script.actions[1].text, "velq:/index.html");
    EXPECT_EQ(script.actions[1].line, 4);

    const PageAction& call = script.actions[2];
    EXPECT_EQ(call.kind, ActionKind::Call);
    EXPECT_EQ(call.text, "sendMessage");
    // In the C++ source, four backslashes put two into the script, which the argument reader turns
    // into one; the three bytes after them must come out as the single wide character written
    // here.
    const std::vector<ScriptContent> expected{
        {ScriptKind::String, L"listIcon"}, {ScriptKind::String, L"RUN"}, {ScriptKind::String, L"open"},
        {ScriptKind::String, L"C:\\\u4e2d.exe"}, {ScriptKind::Null, L""}, {ScriptKind::Undefined, L""},
        {ScriptKind::True, L""}, {ScriptKind::False, L""}};
    EXPECT_EQ(call.arguments, expected);

    // The request line's single backslash is kept, because only call arguments are unescaped.
    EXPECT_EQ(script.actions[3].kind, ActionKind::Request);
    EXPECT_EQ(script.actions[3].text, "cache/icon/k||n||C:\\a.exe");  // the rest of the line, unchanged
    EXPECT_EQ(script.actions[4].kind, ActionKind::ExpectScript);
    EXPECT_EQ(script.actions[4].text, "Fn.winEvent.show();");
}

TEST(PageActionsTest, TextArgumentsKeepBlanksEscapesAndEmptiness) {
    // After C++ unescaping, the script holds three quoted texts: one with two blanks, an empty
    // one, and one with escaped quotes, a newline and a tab; the empty one must still count as an
    // argument.
    const ActionScript script = parsePageActions("call f \"a  b\" \"\" \"say \\\"hi\\\"\\n\\t\"");
    ASSERT_TRUE(script.errors.empty());
    const std::vector<ScriptContent> expected{
        {ScriptKind::String, L"a  b"}, {ScriptKind::String, L""}, {ScriptKind::String, L"say \"hi\"\n\t"}};
    EXPECT_EQ(script.actions.at(0).arguments, expected);
}

TEST(PageActionsTest, ATimedCallIsACallThatAsksForItsTimes) {
    // Both lines name the same function with String arguments, so only the timed flag tells them
    // apart.
    const ActionScript script = parsePageActions("timed-call sendMessage \"JDB\" \"load\"\ncall sendMessage \"JDB\"");
    ASSERT_TRUE(script.errors.empty()) << script.errors.front();
    ASSERT_EQ(script.actions.size(), 2u);
    EXPECT_EQ(script.actions[0].kind, ActionKind::Call);
    EXPECT_EQ(script.actions[0].text, "sendMessage");
    EXPECT_EQ(script.actions[0].arguments,
              (std::vector<ScriptContent>{{ScriptKind::String, L"JDB"}, {ScriptKind::String, L"load"}}));
    EXPECT_TRUE(script.actions[0].timed);
    EXPECT_FALSE(script.actions[1].timed);
}

TEST(PageActionsTest, CallWithoutArguments) {
    // A name alone satisfies the needs-text check, and no arguments follow it.
    const ActionScript script = parsePageActions("call Debug");
    ASSERT_TRUE(script.errors.empty());
    EXPECT_EQ(script.actions.at(0).text, "Debug");
    EXPECT_TRUE(script.actions.at(0).arguments.empty());
}

struct ErrorCase {
    const char* name;
    const char* line;
    const char* error;
};

class PageActionErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// A line that is no action is reported with its number and leaves no action behind.
TEST_P(PageActionErrorTest, NamesTheLine) {
    const ActionScript script = parsePageActions(std::string("timeout 5\n") + GetParam().line);
    ASSERT_EQ(script.errors.size(), 1u);
    EXPECT_EQ(script.errors[0], std::string("line 2: ") + GetParam().error);
    EXPECT_EQ(script.actions.size(), 1u);
}

// "timeout 5s" exercises the end-of-number check, and "call f open" shows that bare words other
// than the four constants are refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, PageActionErrorTest,
    ::testing::Values(ErrorCase{"UnknownWord", "click here", "unknown action click"},
                      ErrorCase{"TimeoutWithoutNumber", "timeout soon", "timeout needs a number of milliseconds"},
                      ErrorCase{"TimeoutWithTrailingText", "timeout 5s", "timeout needs a number of milliseconds"},
                      ErrorCase{"WaitWithoutText", "wait-loaded", "wait-loaded needs a text"},
                      ErrorCase{"CallWithoutName", "call", "call needs a text"},
                      ErrorCase{"TimedCallWithoutName", "timed-call", "timed-call needs a text"},
                      ErrorCase{"UnclosedText", "call f \"open", "a text argument is not closed"},
                      ErrorCase{"UnknownEscape", "call f \"a\\qb\"", "unknown escape \\q"},
                      ErrorCase{"BareWordArgument", "call f open",
                                "an argument is not \"text\", null, undefined, true or false: open"}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv::engine_standin
