// Loads and requests through the load-URL-begin callback, and the page-actions runner.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "foundation/system/whole_file.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/scratch_folder.h"

namespace zorv::testing_support {
namespace {

using engine::NetJob;
using engine::View;

const engine::EngineApi& engineApi() { return standInEngine().api(); }

// A resource server of the test's own: answers addresses it knows with their bytes.
struct Server {
    // Keyed by the URL exactly as the callback receives it (UTF-8 bytes); the value is the bytes
    // served.
    std::map<std::string, std::string> pages;
    std::vector<std::string> asked;  // every address, in order
    // Kept so a test can hand data to a request after its callback has returned.
    NetJob lastJob = nullptr;
    bool lie = false;  // answer true without data
};

// Records every address and job before answering, so even unserved or lying requests show up in
// asked. It returns false for an unknown address, and true without data when lie is set.
bool ZORV_ENGINE_CALL serve(View, void* param, const char* url, NetJob job) {
    auto& server = *static_cast<Server*>(param);
    server.asked.emplace_back(url);
    server.lastJob = job;
    if (server.lie) return true;
    const auto found = server.pages.find(url);
    if (found == server.pages.end()) return false;
    engineApi().wkeNetSetData(job, found->second.data(), static_cast<int>(found->second.size()));
    return true;
}

class StandInLoadingTest : public StandInTest {
protected:
    // The callback gets &server_ as its parameter; server_ is a member, so it lives as long as the
    // view used in each test.
    void SetUp() override {
        StandInTest::SetUp();
        view_ = startView();
        api.wkeResize(view_, 200, 120);
        api.wkeOnLoadUrlBegin(view_, &serve, &server_);
    }
    // "(none)" tells a view without a document apart from one whose document is empty.
    std::string document() const {
        int length = 0;
        const unsigned char* bytes = control.stubViewDocument(view_, &length);
        return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length))
                                : "(none)";
    }
    View view_ = nullptr;
    Server server_;
};

TEST_F(StandInLoadingTest, LoadAsksAfterTheCallReturnsInUtf8AndKeepsTheDocument) {
    server_.pages["file:///velq:/\xE4\xB8\xAD.html"] = "<title>Panel</title><p>hi</p>";
    api.wkeLoadURLW(view_, L"file:///velq:/\u4e2d.html");
    // wkeLoadURLW queues the request, so the server is not asked during the call.
    EXPECT_TRUE(server_.asked.empty());  // not during the call
    EXPECT_TRUE(engine::engineTrue(api.wkeIsLoading(view_)));
    pumpMessages();  // the request arrives through the thread's message loop
    ASSERT_EQ(server_.asked, std::vector<std::string>{"file:///velq:/\xE4\xB8\xAD.html"});
    EXPECT_EQ(document(), "<title>Panel</title><p>hi</p>");
    EXPECT_TRUE(engine::engineTrue(api.wkeIsLoadingSucceeded(view_)));
    EXPECT_TRUE(engine::engineTrue(api.wkeIsDocumentReady(view_)));
    EXPECT_STREQ(api.wkeGetTitleW(view_), L"Panel");
    // The URL is kept as the UTF-8 the server was asked with.
    EXPECT_STREQ(api.wkeGetURL(view_), "file:///velq:/\xE4\xB8\xAD.html");
    EXPECT_STREQ(api.wkeGetSource(view_), "<title>Panel</title><p>hi</p>");
    EXPECT_TRUE(violations().empty());
}

TEST_F(StandInLoadingTest, FileLoadAsksForThePathAsGiven) {
    server_.pages["velq:/set.html"] = "<title>Settings</title>";
    api.wkeLoadFileW(view_, L"velq:/set.html");
    // Runs the one queued load without a message loop and reports how many items it ran.
    EXPECT_EQ(control.stubRunPending(), 1);
    EXPECT_EQ(server_.asked, std::vector<std::string>{"velq:/set.html"});
    EXPECT_STREQ(api.wkeGetTitleW(view_), L"Settings");
}

// A load nobody answers leaves no document, yet it still counts as completed; the reload asks for
// the same URL again.
TEST_F(StandInLoadingTest, UnansweredLoadFailsAndReloadAsksAgain) {
    api.wkeLoadURLW(view_, L"velq:/missing.html");
    control.stubRunPending();
    EXPECT_TRUE(engine::engineTrue(api.wkeIsLoadingFailed(view_)));
    EXPECT_TRUE(engine::engineTrue(api.wkeIsLoadingCompleted(view_)));
    EXPECT_EQ(document(), "(none)");
    server_.pages["velq:/missing.html"] = "now";
    api.wkeReload(view_);
    control.stubRunPending();
    EXPECT_EQ(server_.asked.size(), 2u);
    EXPECT_EQ(document(), "now");
}

// Both loads are queued before either runs; only the second one's document and URL remain.
TEST_F(StandInLoadingTest, ANewerLoadWinsOverAnOlderOneStillQueued) {
    server_.pages["a"] = "A";
    server_.pages["b"] = "B";
    api.wkeLoadURLW(view_, L"a");
    api.wkeLoadURLW(view_, L"b");
    control.stubRunPending();
    EXPECT_EQ(document(), "B");
    EXPECT_STREQ(control.stubViewUrl(view_), "b");
}

// stubRequest returns 1 for answered, 0 for not answered and -1 when the view has no callback. The
// bytes hold a NUL, so they are compared by length and not as a C string.
TEST_F(StandInLoadingTest, RequestReturnsTheAnswerAndItsBytes) {
    server_.pages["cache/icon/k||n||C:\\a.exe"] = std::string("\x89PNG\0\x01", 6);
    const unsigned char* data = nullptr;
    int length = -1;
    EXPECT_EQ(control.stubRequest(view_, "cache/icon/k||n||C:\\a.exe", &data, &length), 1);
    ASSERT_EQ(length, 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 6), std::string("\x89PNG\0\x01", 6));
    EXPECT_EQ(control.stubRequest(view_, "elsewhere", &data, &length), 0);
    EXPECT_EQ(length, 0);
    const View bare = api.wkeCreateWebView();
    // A new view has no load-URL-begin callback registered.
    EXPECT_EQ(control.stubRequest(bare, "x", &data, &length), -1);
    EXPECT_TRUE(violations().empty());
}

// The job kept from the first request is stale once its callback has returned, so handing it data
// is reported. Setting lie then makes the callback answer true with no data.
TEST_F(StandInLoadingTest, DataAfterTheCallbackAndAnAnswerWithoutDataAreViolations) {
    control.stubRequest(view_, "elsewhere", nullptr, nullptr);
    api.wkeNetSetData(server_.lastJob, "late", 4);
    EXPECT_TRUE(anyHolds(violations(), "wkeNetSetData: called with the request " +
                                           StandInEngine::handleText(server_.lastJob) +
                                           " after its load-URL-begin callback had returned"));
    server_.lie = true;
    control.stubRequest(view_, "velq:/x", nullptr, nullptr);
    EXPECT_TRUE(anyHolds(violations(), "answered velq:/x as served but gave no data"));
}

// Serving "" still calls wkeNetSetData, with length 0, so the answer carries data.
TEST_F(StandInLoadingTest, EmptyAnswerCountsAsData) {
    server_.pages["velq:/empty"] = "";
    EXPECT_EQ(control.stubRequest(view_, "velq:/empty", nullptr, nullptr), 1);
    EXPECT_TRUE(violations().empty());
}

// HTML loads still finish through the queue, but they never reach the callback.
TEST_F(StandInLoadingTest, HtmlLoadNeedsNoRequest) {
    api.wkeLoadHTMLW(view_, L"<title>Inline</title>");
    control.stubRunPending();
    EXPECT_TRUE(server_.asked.empty());
    EXPECT_STREQ(api.wkeGetTitleW(view_), L"Inline");
}

// Destroying the view before its queued load runs means the load never asks the server.
TEST_F(StandInLoadingTest, DestroyedViewFinishesNoLoad) {
    api.wkeLoadURLW(view_, L"a");
    api.wkeDestroyWebView(view_);
    control.stubRunPending();
    EXPECT_TRUE(server_.asked.empty());
}

// ---- Page actions ----

class PageActionsRunTest : public StandInLoadingTest {
protected:
    // Starts the run with a report file in the scratch folder, then pumps messages and rereads the
    // report until its last line is "done", or starts with "fail" or "error", or limitMs passes.
    // It returns whatever lines were there last, so a timed-out run gives a partial report.
    std::vector<std::string> runActions(const std::string& script, DWORD limitMs = 3000) {
        const std::wstring report = folder_.path() + L"\\actions.report";
        control.stubStartActions(script.c_str(), report.c_str());
        const ULONGLONG end = ::GetTickCount64() + limitMs;
        std::vector<std::string> lines;
        while (::GetTickCount64() < end) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            pumpMessages();
            lines = readLines(report);
            if (!lines.empty() && (lines.back() == "done" || lines.back().starts_with("fail") ||
                                   lines.back().starts_with("error"))) {
                break;
            }
        }
        return lines;
    }
    static std::vector<std::string> readLines(const std::wstring& path) { return fileLines(path); }
    ScratchFolder folder_;
};

// A bound routine that runs a script in the view its parameter names, as the
// launcher's bridge does for many commands, and answers its first argument.
engine::ScriptValue ZORV_ENGINE_CALL runLoadCfg(engine::ScriptState state, void* param) {
    const engine::EngineApi& api = engineApi();
    // param is the view given at binding time, so the script runs in that view.
    api.wkeRunJSW(static_cast<View>(param), L"javascript:loadCfg();");
    // The reply is a new string built from the first argument's string form.
    return api.jsStringW(state, api.jsToStringW(state, api.jsArg(state, 0)));
}

TEST_F(PageActionsRunTest, RunsEachActionFromTheMessageLoopAndReportsIt) {
    server_.pages["file:///velq:/index.html"] = "<title>Main</title>";
    server_.pages["velq:/js/lib.js"] = "var x;";
    api.wkeJsBindFunction("sendMessage", &runLoadCfg, view_, 6);
    api.wkeLoadURLW(view_, L"file:///velq:/index.html");
    const std::vector<std::string> report = runActions(
        "timeout 2000\n"
        "wait-loaded velq:/index.html\n"
        "call sendMessage \"\xE4\xB8\xAD\" null\n"
        "expect-script loadCfg\n"
        "request velq:/js/lib.js\n"
        "request velq:/nothing\n");
    EXPECT_EQ(report, (std::vector<std::string>{
                          "ok 1 timeout 2000",
                          "ok 2 wait-loaded file:///velq:/index.html",
                          "ok 3 call sendMessage -> \"\xE4\xB8\xAD\"",
                          "ok 4 expect-script javascript:loadCfg();",
                          "ok 5 request velq:/js/lib.js -> answered, 6 bytes",
                          "ok 6 request velq:/nothing -> not answered",
                          "done"}));
}

// A 4096-unit reply is reported whole. A 4098-unit one is cut to its first 4096 units, followed by
// "..." and the whole length.
TEST_F(PageActionsRunTest, ALongReplyIsReportedCutWithItsLength) {
    api.wkeJsBindFunction("sendMessage", &runLoadCfg, view_, 6);
    const std::string whole(4096, 'x');
    const std::vector<std::string> report =
        runActions("call sendMessage \"" + whole + "\"\ncall sendMessage \"" + whole + "yz\"\n");
    EXPECT_EQ(report, (std::vector<std::string>{"ok 1 call sendMessage -> \"" + whole + "\"",
                                                "ok 2 call sendMessage -> \"" + whole + "...\" (4098 characters)",
                                                "done"}));
}

// The numbers of a "time" line: called, string (-1 for none), returned, per-second.
std::optional<std::array<long long, 4>> timesOf(const std::string& line, const std::string& prefix) {
    // All four fields must scan. The string stamp is read as a token because it may be "none".
    std::array<long long, 4> times{};
    // The width of 31 leaves room for the terminating NUL in the 32-char buffer.
    char string[32] = {};
    if (!line.starts_with(prefix) ||
        std::sscanf(line.c_str() + prefix.size(), " called %lld string %31s returned %lld per-second %lld", &times[0],
                    string, &times[2], &times[3]) != 4) {
        return std::nullopt;
    }
    // "none" becomes -1; otherwise the token is read as the counter value.
    times[1] = std::string(string) == "none" ? -1 : std::atoll(string);
    return times;
}

// Reads the same performance counter that the report's stamps come from, so the values can be
// compared.
long long performanceNow() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// A bound routine that answers its first argument without making a string.
engine::ScriptValue ZORV_ENGINE_CALL answerArgument(engine::ScriptState state, void*) {
    // Returns the argument's own word, so no jsStringW is entered and the string stamp reads
    // "none".
    return engineApi().jsArg(state, 0);
}

// The stamps are the performance counter this process reads, in the order of the call's
// steps, and the string's is taken when the reply's string call is entered.
TEST_F(PageActionsRunTest, ATimedCallReportsItsStepsInTheCallersClock) {
    api.wkeJsBindFunction("sendMessage", &runLoadCfg, view_, 6);
    api.wkeJsBindFunction("echo", &answerArgument, nullptr, 1);
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    const long long before = performanceNow();
    const std::vector<std::string> report =
        runActions("timed-call sendMessage \"a\"\ncall sendMessage \"b\"\ntimed-call echo \"c\"\n");
    const long long after = performanceNow();
    // A timed call writes its ok line and then a "time N" line, so the six lines are: ok 1, time
    // 1, ok 2, ok 3, time 3, done.
    ASSERT_EQ(report.size(), 6u) << (report.empty() ? "" : report.back());
    EXPECT_EQ(report[0], "ok 1 call sendMessage -> \"a\"");
    EXPECT_EQ(report[2], "ok 2 call sendMessage -> \"b\"");  // an ordinary call has no times
    EXPECT_EQ(report[3], "ok 3 call echo -> \"c\"");
    EXPECT_EQ(report[5], "done");

    const auto timed = timesOf(report[1], "time 1");
    ASSERT_TRUE(timed) << report[1];
    // The stamps of action 1 fall between the two reads around the run, in step order.
    EXPECT_LE(before, (*timed)[0]);
    EXPECT_LE((*timed)[0], (*timed)[1]);
    EXPECT_LE((*timed)[1], (*timed)[2]);
    EXPECT_LE((*timed)[2], after);
    // The per-second field is this process's counter frequency.
    EXPECT_EQ((*timed)[3], frequency.QuadPart);

    const auto noString = timesOf(report[4], "time 3");
    ASSERT_TRUE(noString) << report[4];
    EXPECT_EQ((*noString)[1], -1);  // the routine made no string
    // Action 3 starts after action 1 has returned.
    EXPECT_LE((*timed)[2], (*noString)[0]);
    EXPECT_LE((*noString)[0], (*noString)[2]);
}

// The script run before the actions started does not satisfy an expect. The first expect takes the
// script made by the call, and the second finds no later one, so it fails after 100 ms with no
// "done".
TEST_F(PageActionsRunTest, EachExpectTakesALaterScriptThanTheStart) {
    api.wkeJsBindFunction("sendMessage", &runLoadCfg, view_, 6);
    api.wkeRunJSW(view_, L"javascript:loadCfg(); before the start");
    const std::vector<std::string> report = runActions(
        "timeout 100\ncall sendMessage \"x\"\nexpect-script loadCfg\nexpect-script loadCfg\n");
    EXPECT_EQ(report, (std::vector<std::string>{
                          "ok 1 timeout 100", "ok 2 call sendMessage -> \"x\"",
                          "ok 3 expect-script javascript:loadCfg();",
                          "fail 4 timed out after 100 ms waiting for a script holding loadCfg"}));
}

// "set.html" matches a load whose URL contains it, and the report shows the full URL. The load
// begins only after the wait has started and the report has stayed empty.
TEST_F(PageActionsRunTest, AWaitThatEndsInTimeFinishes) {
    server_.pages["velq:/set.html"] = "<title>S</title>";
    const std::wstring report = folder_.path() + L"\\late.report";
    control.stubStartActions("wait-loaded set.html\n", report.c_str());
    pumpMessages();
    EXPECT_EQ(readLines(report), std::vector<std::string>{});  // still waiting
    api.wkeLoadFileW(view_, L"velq:/set.html");
    pumpMessages();
    pumpMessages();
    EXPECT_EQ(readLines(report), (std::vector<std::string>{"ok 1 wait-loaded velq:/set.html", "done"}));
}

// Like the expects, each wait takes a load later than the one the wait before it took,
// so a run can wait for a reload of the page it already has.
TEST_F(PageActionsRunTest, EachWaitTakesALaterLoadThanTheWaitBefore) {
    // The first load satisfies only the first wait; the second wait passes only after the reload.
    server_.pages["file:///velq:/index.html"] = "<title>Main</title>";
    const std::wstring report = folder_.path() + L"\\reload.report";
    control.stubStartActions("wait-loaded index.html\nwait-loaded index.html\n", report.c_str());
    api.wkeLoadURLW(view_, L"file:///velq:/index.html");
    for (int i = 0; i < 3; ++i) pumpMessages();
    EXPECT_EQ(readLines(report), (std::vector<std::string>{"ok 1 wait-loaded file:///velq:/index.html"}))
        << "the second wait is still waiting";
    api.wkeReload(view_);
    for (int i = 0; i < 3; ++i) pumpMessages();
    EXPECT_EQ(readLines(report), (std::vector<std::string>{"ok 1 wait-loaded file:///velq:/index.html",
                                                             "ok 2 wait-loaded file:///velq:/index.html", "done"}));
}

TEST_F(PageActionsRunTest, AScriptWithErrorsRunsNothing) {
    api.wkeJsBindFunction("sendMessage", &runLoadCfg, view_, 6);
    const std::vector<std::string> report = runActions("call sendMessage \"a\"\nclick here\n");
    EXPECT_EQ(report, std::vector<std::string>{"error line 2: unknown action click"});
    EXPECT_TRUE(standIn.scripts(view_).empty());
}

// A failing action ends the run: "request x" is never reached and no "done" is written.
TEST_F(PageActionsRunTest, CallOfAnUnboundFunctionFails) {
    const std::vector<std::string> report = runActions("call Debug \"debug\" \"6001\"\nrequest x\n");
    EXPECT_EQ(report, std::vector<std::string>{"fail 1 no function named Debug is bound"});
}

// A violation is appended while the expect is still waiting; wkeGetWidth with a null view causes
// one.
TEST_F(PageActionsRunTest, ViolationsGoToTheReportAsTheyHappen) {
    const std::wstring report = folder_.path() + L"\\violations.report";
    control.stubStartActions("timeout 5000\nexpect-script never\n", report.c_str());
    pumpMessages();
    api.wkeGetWidth(nullptr);
    EXPECT_EQ(readLines(report), (std::vector<std::string>{"ok 1 timeout 5000",
                                                             "violation wkeGetWidth: called with view 0"}));
}

}  // namespace
}  // namespace zorv::testing_support
