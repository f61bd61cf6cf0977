// Callbacks and bound script functions, run for real through the stand-in engine: the
// engine calls the adapters as its own caller-cleans callbacks; each kind holds one
// adapter, freed exactly once.
#include <cstring>
#include <functional>

#include "tests/support/case_name.h"
#include "tests/webview/host/host_fixture.h"
#include "webview/adapters/script_values.h"

namespace zorv::testing_support {
namespace {

using Strings = std::vector<std::string>;
using engine::EngineString;
using engine::NetJob;
using engine::ScriptState;
using engine::ScriptValue;
using engine::View;

// The function table of the engine loaded by the fixture; the routines below use it to read and
// write engine strings and network data from inside callbacks.
const engine::EngineApi& engineApi() { return hostStandIn().api(); }

// The engine string is read as UTF-16 and converted to UTF-8; a null pointer is recorded as the
// text "(null)" so a test sees it instead of crashing.
std::string utf8Of(EngineString text) {
    const wchar_t* characters = engineApi().wkeGetStringW(text);
    return characters != nullptr ? wideToUtf8(characters) : "(null)";
}

// ---- Requests ----

struct Served {
    // Records what the latest serveRequest call saw; SetUp resets it by assigning Served{}.
    std::vector<std::string> urls;
    void* param = nullptr;
    View view = nullptr;
};
// A function-local static lets the plain routines, which carry no object, reach the record.
Served& served() {
    static Served record;
    return record;
}

// Records the URL, user value and view, then sets the page's bytes on the job and returns true;
// the first test sees stubRequest answer 1 and those same bytes come back.
bool ZORV_ROUTINE_CALL serveRequest(View view, void* param, const char* utf8Url, NetJob job) {
    served().urls.emplace_back(utf8Url);
    served().param = param;
    served().view = view;
    static const char page[] = "<title>\xE9\x9D\xA2\xE6\x9D\xBF</title><p>items</p>";  // "面板"
    // The length comes from strlen and so leaves out the terminator; the test compares exactly
    // that many bytes.
    engineApi().wkeNetSetData(job, page, static_cast<int>(std::strlen(page)));
    return true;
}

class HostCallbackTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        served() = Served{};
        // Each test gets a fresh record and a non-transparent view before the body runs.
        ASSERT_TRUE(host_.createView(window_, false));
    }
    View view() const { return host_.viewHandle(); }
};

TEST_F(HostCallbackTest, ARequestReachesTheLoadUrlBeginRoutineAndTheBytesSetThereComeBack) {
    host_.setLoadUrlBeginHandler(&serveRequest);
    const unsigned char* data = nullptr;
    int length = 0;
    // stubRequest plays a request as the engine would make it, with the URL in UTF-8.
    ASSERT_EQ(control.stubRequest(view(), "velq:/\xE5\x9B\xBE.png", &data, &length), 1);
    EXPECT_EQ(served().urls, Strings{"velq:/\xE5\x9B\xBE.png"});  // UTF-8, as the engine gives it
    EXPECT_EQ(served().view, view());
    // No user value was given when the routine was registered, so the routine receives nullptr.
    EXPECT_EQ(served().param, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)),
              "<title>\xE9\x9D\xA2\xE6\x9D\xBF</title><p>items</p>");
    EXPECT_TRUE(violations().empty());
}

TEST_F(HostCallbackTest, LoadingAUrlAsksForItAfterTheCallAndServesThePage) {
    host_.setLoadUrlBeginHandler(&serveRequest);
    host_.loadUrl("file:///velq:/index.html");
    // loadUrl does not request synchronously: the request arrives only once messages are pumped.
    EXPECT_TRUE(served().urls.empty());
    ASSERT_TRUE(pumpUntil([] { return !served().urls.empty(); }));
    EXPECT_EQ(served().urls, Strings{"file:///velq:/index.html"});
    // The title in the served UTF-8 page is answered by title() as code page 936 bytes.
    EXPECT_EQ(host_.title(), "\xC3\xE6\xB0\xE5");  // "面板" in code page 936
    EXPECT_TRUE(host_.isLoadingSucceeded());
    EXPECT_TRUE(violations().empty());
}

// ---- Page dialogs ----

struct Dialogs {
    // seen keeps each dialog routine's message in call order; answer is what confirm and prompt
    // reply.
    std::vector<std::string> seen;
    bool answer = false;
};
Dialogs& dialogs() {
    static Dialogs record;
    return record;
}

// The prefixes "1:" and "2:" show which alert routine ran, which the replacement test relies on.
void ZORV_ROUTINE_CALL firstAlert(View, void*, EngineString message) { dialogs().seen.push_back("1:" + utf8Of(message)); }
void ZORV_ROUTINE_CALL secondAlert(View, void*, EngineString message) {
    dialogs().seen.push_back("2:" + utf8Of(message));
}
bool ZORV_ROUTINE_CALL confirm(View, void*, EngineString message) {
    dialogs().seen.push_back(utf8Of(message));
    return dialogs().answer;
}
// The routine records "message|default". When answer is false it returns false and leaves result
// untouched; otherwise it writes two UTF-16 units into result and returns true.
bool ZORV_ROUTINE_CALL prompt(View, void*, EngineString message, EngineString defaultText, EngineString result) {
    dialogs().seen.push_back(utf8Of(message) + "|" + utf8Of(defaultText));
    if (!dialogs().answer) return false;
    engineApi().wkeSetStringW(result, L"\u4e2d\u6587", 2);
    return true;
}

TEST_F(HostCallbackTest, AlertConfirmAndPromptReachTheirRoutines) {
    dialogs() = Dialogs{};
    host_.setAlertHandler(&firstAlert);
    host_.setConfirmHandler(&confirm);
    host_.setPromptHandler(&prompt);
    EXPECT_EQ(control.stubFireAlert(view(), "\xE4\xBD\xA0\xE5\xA5\xBD"), 1);
    dialogs().answer = true;
    EXPECT_EQ(control.stubFireConfirm(view(), "sure?"), 1);
    const char* result = nullptr;
    // The engine hands the prompt's result back as UTF-8.
    EXPECT_EQ(control.stubFirePrompt(view(), "name?", "x", &result), 1);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, "\xE4\xB8\xAD\xE6\x96\x87");
    dialogs().answer = false;
    // With answer false, confirm answers 0 and prompt refuses; result is not read after the
    // refusal.
    EXPECT_EQ(control.stubFireConfirm(view(), "again?"), 0);
    EXPECT_EQ(control.stubFirePrompt(view(), "no", "", &result), 0);
    // The empty default text leaves nothing after the bar, giving "no|".
    EXPECT_EQ(dialogs().seen, (Strings{"1:\xE4\xBD\xA0\xE5\xA5\xBD", "sure?", "name?|x", "again?", "no|"}));
    EXPECT_TRUE(violations().empty());
}

TEST_F(HostCallbackTest, ASecondRegistrationReplacesTheFirstAdapterAndFreesIt) {
    dialogs() = Dialogs{};
    // liveCount counts adapters alive across the whole program, so the tests compare it with a
    // baseline that already includes the view's own adapters.
    const int before = CallbackAdapter::liveCount();
    host_.setAlertHandler(&firstAlert);
    // The first adapter is only noted; the second registration frees it, so the pointer is not
    // read afterwards.
    const CallbackAdapter* first = host_.callbackAdapter(engine::CallbackKind::AlertBox);
    host_.setAlertHandler(&secondAlert);
    // The count is one above the baseline, not two: the second registration replaced the first
    // adapter and freed it.
    EXPECT_EQ(CallbackAdapter::liveCount(), before + 1);
    EXPECT_NE(host_.callbackAdapter(engine::CallbackKind::AlertBox), nullptr);
    EXPECT_EQ(control.stubFireAlert(view(), "hi"), 1);
    EXPECT_EQ(dialogs().seen, Strings{"2:hi"});
    (void)first;
    // No routine: the engine is told of none, and the adapter goes.
    host_.setAlertHandler(nullptr);
    EXPECT_EQ(CallbackAdapter::liveCount(), before);
    // The engine is told of a null routine, which its journal records as "0x0".
    EXPECT_EQ(callsOf("wkeOnAlertBox").back().arguments[1], "0x0");
    EXPECT_EQ(control.stubFireAlert(view(), "gone"), -1);
}

TEST_F(HostCallbackTest, DestroyingTheViewFreesEveryAdapterOnceAndAFreshViewStartsWithNone) {
    const int before = CallbackAdapter::liveCount();  // the paint adapter included
    host_.setAlertHandler(&firstAlert);
    host_.setLoadUrlBeginHandler(&serveRequest);
    EXPECT_EQ(CallbackAdapter::liveCount(), before + 2);
    host_.destroyView();
    // This is one below the baseline: destroying the view freed the two handler adapters and also
    // the paint adapter that createView had made.
    EXPECT_EQ(CallbackAdapter::liveCount(), before - 1);
    host_.destroyView();  // nothing left to free
    EXPECT_EQ(CallbackAdapter::liveCount(), before - 1);
    // The new view brings a new paint adapter and no alert adapter, so the count returns to the
    // baseline.
    ASSERT_TRUE(host_.createView(window_, false));
    EXPECT_EQ(host_.callbackAdapter(engine::CallbackKind::AlertBox), nullptr);
    EXPECT_EQ(CallbackAdapter::liveCount(), before);
}

// ---- Every registration ----

engine::Word ZORV_ROUTINE_CALL forwarded2(View, void*) { return 2; }
// These routines have two to seven parameters, one for each callback shape in the table below, and
// each returns its own parameter count; the table only passes their addresses.
engine::Word ZORV_ROUTINE_CALL forwarded3(View, void*, engine::Word) { return 3; }
engine::Word ZORV_ROUTINE_CALL forwarded4(View, void*, engine::Word, engine::Word) { return 4; }
engine::Word ZORV_ROUTINE_CALL forwarded5(View, void*, engine::Word, engine::Word, engine::Word) { return 5; }
engine::Word ZORV_ROUTINE_CALL forwarded6(View, void*, engine::Word, engine::Word, engine::Word, engine::Word) {
    return 6;
}
engine::Word ZORV_ROUTINE_CALL forwarded7(View, void*, engine::Word, engine::Word, engine::Word, engine::Word,
                                          engine::Word) {
    return 7;
}

// name labels the test instance, function is the engine export expected in the journal, kind
// selects the host's adapter slot, and registerWith calls the matching setter with a user value.
struct RegistrationCase {
    const char* name;
    const char* function;
    engine::CallbackKind kind;
    std::function<void(WebViewHost&, void*)> registerWith;
};

// Each entry pairs a setter with a routine whose shape matches what that kind's adapter forwards.
const RegistrationCase kRegistrations[] = {
    {"TitleChanged", "wkeOnTitleChanged", engine::CallbackKind::TitleChanged,
     [](WebViewHost& h, void* p) { h.setTitleChangedHandler(&forwarded3, p); }},
    {"UrlChanged", "wkeOnURLChanged", engine::CallbackKind::URLChanged,
     [](WebViewHost& h, void* p) { h.setUrlChangedHandler(&forwarded3, p); }},
    {"UrlChanged2", "wkeOnURLChanged2", engine::CallbackKind::URLChanged2,
     [](WebViewHost& h, void* p) { h.setUrlChanged2Handler(&forwarded4, p); }},
    {"Alert", "wkeOnAlertBox", engine::CallbackKind::AlertBox,
     [](WebViewHost& h, void* p) { h.setAlertHandler(&firstAlert, p); }},
    {"Confirm", "wkeOnConfirmBox", engine::CallbackKind::ConfirmBox,
     [](WebViewHost& h, void* p) { h.setConfirmHandler(&confirm, p); }},
    {"Prompt", "wkeOnPromptBox", engine::CallbackKind::PromptBox,
     [](WebViewHost& h, void* p) { h.setPromptHandler(&prompt, p); }},
    {"Navigation", "wkeOnNavigation", engine::CallbackKind::Navigation,
     [](WebViewHost& h, void* p) { h.setNavigationHandler(&forwarded4, p); }},
    {"CreateView", "wkeOnCreateView", engine::CallbackKind::CreateView,
     [](WebViewHost& h, void* p) { h.setCreateViewHandler(&forwarded5, p); }},
    {"DocumentReady", "wkeOnDocumentReady", engine::CallbackKind::DocumentReady,
     [](WebViewHost& h, void* p) { h.setDocumentReadyHandler(&forwarded2, p); }},
    {"DocumentReady2", "wkeOnDocumentReady2", engine::CallbackKind::DocumentReady2,
     [](WebViewHost& h, void* p) { h.setDocumentReady2Handler(&forwarded3, p); }},
    {"LoadingFinish", "wkeOnLoadingFinish", engine::CallbackKind::LoadingFinish,
     [](WebViewHost& h, void* p) { h.setLoadingFinishHandler(&forwarded5, p); }},
    {"Download", "wkeOnDownload", engine::CallbackKind::Download,
     [](WebViewHost& h, void* p) { h.setDownloadHandler(&forwarded3, p); }},
    {"Console", "wkeOnConsole", engine::CallbackKind::Console,
     [](WebViewHost& h, void* p) { h.setConsoleHandler(&forwarded7, p); }},
    {"LoadUrlBegin", "wkeOnLoadUrlBegin", engine::CallbackKind::LoadUrlBegin,
     [](WebViewHost& h, void* p) { h.setLoadUrlBeginHandler(&serveRequest, p); }},
    {"LoadUrlEnd", "wkeOnLoadUrlEnd", engine::CallbackKind::LoadUrlEnd,
     [](WebViewHost& h, void* p) { h.setLoadUrlEndHandler(&forwarded6, p); }},
    {"DidCreateScriptContext", "wkeOnDidCreateScriptContext", engine::CallbackKind::DidCreateScriptContext,
     [](WebViewHost& h, void* p) { h.setDidCreateScriptContextHandler(&forwarded6, p); }},
    {"WillReleaseScriptContext", "wkeOnWillReleaseScriptContext", engine::CallbackKind::WillReleaseScriptContext,
     [](WebViewHost& h, void* p) { h.setWillReleaseScriptContextHandler(&forwarded5, p); }},
    {"NetResponse", "wkeNetOnResponse", engine::CallbackKind::NetOnResponse,
     [](WebViewHost& h, void* p) { h.setNetResponseHandler(&forwarded4, p); }},
    {"MouseOverUrlChanged", "wkeOnMouseOverUrlChanged", engine::CallbackKind::MouseOverUrlChanged,
     [](WebViewHost& h, void* p) { h.setMouseOverUrlChangedHandler(&forwarded3, p); }},
    {"WillMediaLoad", "wkeOnWillMediaLoad", engine::CallbackKind::WillMediaLoad,
     [](WebViewHost& h, void* p) { h.setWillMediaLoadHandler(&forwarded4, p); }},
};

class HostRegistrationTest : public HostCallbackTest, public testing::WithParamInterface<RegistrationCase> {};

TEST_P(HostRegistrationTest, HandsTheEngineTheKindsAdapterAndTheUserValue) {
    const RegistrationCase& c = GetParam();
    const int before = CallbackAdapter::liveCount();
    // This is an arbitrary non-null marker that is never dereferenced; it appears in the journal
    // as "0x1234".
    void* const param = reinterpret_cast<void*>(0x1234);
    c.registerWith(host_, param);
    // Registering a second time with the same kind adds no second adapter: the count rises by
    // exactly one.
    c.registerWith(host_, param);
    EXPECT_EQ(CallbackAdapter::liveCount(), before + 1);
    const CallbackAdapter* adapter = host_.callbackAdapter(c.kind);
    ASSERT_NE(adapter, nullptr);
    const auto calls = callsOf(c.function);
    ASSERT_EQ(calls.size(), 2u);
    // The engine receives the view, the adapter's entry point rather than the user routine, and
    // the user value unchanged, and it receives all three again on the second registration.
    EXPECT_EQ(calls[1].arguments,
              (Strings{StandInEngine::handleText(view()),
                       StandInEngine::handleText(adapter->entry<void (*)()>()), "0x1234"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostRegistrationTest, testing::ValuesIn(kRegistrations), CaseName());

TEST_F(HostCallbackTest, DeveloperToolsPassTheirPathAsUtf16OrNoneWhenEmpty) {
    host_.showDevtools(&forwarded2, "C:\\\xD6\xD0\\inspector.html");  // "中" in code page 936
    // An empty path is passed as a null pointer, which the journal records as "(null)".
    host_.showDevtools(&forwarded2, "");
    const Bytes wide = wideToBytes(L"D:\\x.html");
    // The W variant takes UTF-16 bytes and passes them on unchanged.
    host_.showDevtoolsW(&forwarded2, wide);
    const auto calls = callsOf("wkeShowDevtools");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].arguments[1], "C:\\\xE4\xB8\xAD\\inspector.html");
    EXPECT_EQ(calls[1].arguments[1], "(null)");
    EXPECT_EQ(calls[2].arguments[1], "D:\\x.html");
    EXPECT_NE(host_.callbackAdapter(engine::CallbackKind::ShowDevtools), nullptr);
}

// ---- Bound script functions ----

struct BoundCall {
    std::vector<std::string> arguments;  // code page 936
};
BoundCall& boundCall() {
    static BoundCall record;
    return record;
}

// Reads six arguments (and one the script did not pass) and answers them joined.
ScriptValue sendMessage(ScriptState state) {
    BoundCall& call = boundCall();
    call.arguments.clear();
    std::string joined;
    // Seven passes read one argument more than the script passes; that seventh argument reads as
    // "undefined".
    for (int i = 0; i < 7; ++i) {
        call.arguments.push_back(jsValueToText(state, jsArgument(state, i)));
        joined += (i > 0 ? "," : "") + call.arguments.back();
    }
    // The joined text goes back to the script as a script string.
    return textToJsString(state, joined);
}

ScriptValue answerTrue(ScriptState) { return jsTrueValue(); }

TEST_F(HostCallbackTest, ABoundFunctionGetsSixTextArgumentsAndItsAnswerReturnsToTheScript) {
    bindJsFunction("sendMessage", &sendMessage, 6);
    // The reply kind uses the same numbering, so 5 means a string.
    const int kinds[6] = {5, 5, 5, 5, 5, 2};  // five strings and a script null
    const char* const texts[6] = {"listIcon", "RUN", "open", "C:\\\xE7\xA8\x8B\xE5\xBA\x8F\\a.exe",
                                  "\xE5\x8F\x82\xE6\x95\xB0", nullptr};
    const char* reply = nullptr;
    ASSERT_EQ(control.stubCallBound("sendMessage", view(), 6, kinds, texts, &reply), 5);
    // The host hands the routine its string arguments in code page 936; the script null reads as
    // "null".
    EXPECT_EQ(boundCall().arguments, (Strings{"listIcon", "RUN", "open", "C:\\\xB3\xCC\xD0\xF2\\a.exe",
                                              "\xB2\xCE\xCA\xFD", "null", "undefined"}));
    ASSERT_NE(reply, nullptr);
    // The reply is converted back to UTF-8 when it returns to the script.
    EXPECT_STREQ(reply, "listIcon,RUN,open,C:\\\xE7\xA8\x8B\xE5\xBA\x8F\\a.exe,\xE5\x8F\x82\xE6\x95\xB0,null,undefined");
    EXPECT_TRUE(violations().empty());
}

TEST_F(HostCallbackTest, BindingsShareOneAdapterAndCarryTheirRoutinesAsUserValues) {
    bindJsFunction("sendMessage", &sendMessage, 6);
    bindJsFunction("Debug", &answerTrue, 5);
    const auto calls = callsOf("wkeJsBindFunction");
    ASSERT_EQ(calls.size(), 2u);
    // Every binding registers the same thunk and carries its own routine's address as the user
    // value, with the argument count as text.
    const std::string shared = StandInEngine::handleText(jsBindThunk());
    EXPECT_EQ(calls[0].arguments, (Strings{"sendMessage", shared, StandInEngine::handleText(&sendMessage), "6"}));
    EXPECT_EQ(calls[1].arguments, (Strings{"Debug", shared, StandInEngine::handleText(&answerTrue), "5"}));
    const char* reply = nullptr;
    // answerTrue's jsTrueValue() reaches the script as kind 3.
    EXPECT_EQ(control.stubCallBound("Debug", view(), 0, nullptr, nullptr, &reply), 3);  // true
}

TEST_F(HostCallbackTest, AFunctionBoundToNoRoutineAnswersUndefined) {
    bindJsFunction("Debug_set", nullptr, 5);
    const char* reply = nullptr;
    // With no routine bound, the call answers kind 1, undefined.
    EXPECT_EQ(control.stubCallBound("Debug_set", view(), 0, nullptr, nullptr, &reply), 1);
}

TEST_F(HostCallbackTest, AnEmptyTextBecomesAnEmptyScriptStringNotNoString) {
    const ScriptState state = host_.globalExec();
    const ScriptValue value = textToJsString(state, "");
    // An empty text still makes one jsStringW call with the state and "", so an empty text yields
    // a script string value.
    EXPECT_EQ(onlyCall("jsStringW"), (Strings{StandInEngine::handleText(state), ""}));
    EXPECT_EQ(jsValueToText(state, value), "");
    EXPECT_EQ(jsValueToText(state, jsFalseValue()), "false");
    // Code page 936 text survives the round trip unchanged.
    EXPECT_EQ(jsValueToText(state, textToJsString(state, "\xD6\xD0")), "\xD6\xD0");
}

}  // namespace
}  // namespace zorv::testing_support
