// Script values, bound functions and the page's dialogs, with routines of the test's
// own that use the engine's functions the way the program's bound routines do.
#include <gtest/gtest.h>

#include "tests/support/standin_fixture.h"

namespace zorv::testing_support {
namespace {

using engine::ScriptState;
using engine::ScriptValue;
using engine::View;

const engine::EngineApi& engineApi() { return standInEngine().api(); }

// What a bound routine saw of its call.
struct SeenCall {
    // Index i holds argument i, always six entries per call.
    std::vector<std::wstring> texts;  // each argument's string form; "(none)" when it has none
    // The state of the call, kept after the routine returns so a test can use it once it is stale.
    ScriptState state = nullptr;
};

// Reads six arguments and answers their texts joined with "|", the way the launcher's
// bridge reads its command and operands.
ScriptValue ZORV_ENGINE_CALL joinSix(ScriptState state, void* param) {
    auto& seen = *static_cast<SeenCall*>(param);
    const engine::EngineApi& api = engineApi();
    seen.state = state;
    std::wstring joined;
    for (int i = 0; i < 6; ++i) {
        const wchar_t* text = api.jsToStringW(state, api.jsArg(state, i));
        // A null string form is recorded as "(none)" and joined as such.
        seen.texts.emplace_back(text != nullptr ? text : L"(none)");
        if (i > 0) joined += L'|';
        joined += seen.texts.back();
    }
    // The joined text is built on the call's own state, so the caller receives it as a string
    // reply.
    return api.jsStringW(state, joined.c_str());
}

ScriptValue ZORV_ENGINE_CALL answerTrue(ScriptState, void*) { return engineApi().jsTrue(); }
ScriptValue ZORV_ENGINE_CALL answerFalse(ScriptState, void*) { return engineApi().jsFalse(); }
ScriptValue ZORV_ENGINE_CALL answerNothing(ScriptState, void*) { return engineApi().jsUndefined(); }
// Answers a number the engine never made, so the caller can check how a foreign value is reported.
ScriptValue ZORV_ENGINE_CALL answerGarbage(ScriptState, void*) { return 0x7777; }

// The call made through the control export, its reply kind and text.
struct Reply {
    // Reply kind from stubCallBound, with -1 when no routine has that name.
    int kind = 0;
    std::string text;
};

class StandInScriptTest : public StandInTest {
protected:
    // The kinds and texts are passed as parallel arrays, so texts must have at least as many
    // entries as kinds; a null reply text becomes "(null)".
    Reply call(const char* name, const std::vector<int>& kinds, const std::vector<const char*>& texts) {
        const char* reply = nullptr;
        const int kind = control.stubCallBound(name, view_, static_cast<int>(kinds.size()), kinds.data(), texts.data(), &reply);
        return {kind, reply != nullptr ? reply : "(null)"};
    }
    void SetUp() override {
        StandInTest::SetUp();
        view_ = startView();
    }
    View view_ = nullptr;
};

TEST_F(StandInScriptTest, SixTextArgumentsWithChineseReachTheRoutineAndTheAnswerComesBack) {
    SeenCall seen;
    api.wkeJsBindFunction("sendMessage", &joinSix, &seen, 6);
    const std::vector<int> kinds(6, ZORV_STANDIN_STRING);
    const Reply reply = call("sendMessage", kinds,
                             {"listIcon", "RUN", "open", "C:\\\xE5\xB7\xA5\xE5\x85\xB7\\a.exe", "-x \xE4\xB8\xAD", ""});
    EXPECT_EQ(reply.kind, ZORV_STANDIN_STRING);
    EXPECT_EQ(reply.text, "listIcon|RUN|open|C:\\\xE5\xB7\xA5\xE5\x85\xB7\\a.exe|-x \xE4\xB8\xAD|");
    EXPECT_EQ(seen.texts.at(3), L"C:\\\u5de5\u5177\\a.exe");
    EXPECT_TRUE(violations().empty());
}

TEST_F(StandInScriptTest, MissingArgumentsAreUndefinedAndNullIsNull) {
    SeenCall seen;
    api.wkeJsBindFunction("sendMessage", &joinSix, &seen, 6);
    // Null and true kinds carry no text; arguments four to six were never passed, so they read as
    // undefined.
    const Reply reply = call("sendMessage", {ZORV_STANDIN_STRING, ZORV_STANDIN_NULL, ZORV_STANDIN_TRUE}, {"LANG", nullptr, nullptr});
    EXPECT_EQ(reply.text, "LANG|null|true|undefined|undefined|undefined");
}

TEST_F(StandInScriptTest, RepliesOfEachKind) {
    api.wkeJsBindFunction("t", &answerTrue, nullptr, 0);
    api.wkeJsBindFunction("f", &answerFalse, nullptr, 0);
    api.wkeJsBindFunction("u", &answerNothing, nullptr, 0);
    api.wkeJsBindFunction("g", &answerGarbage, nullptr, 0);
    EXPECT_EQ(call("t", {}, {}).kind, ZORV_STANDIN_TRUE);
    EXPECT_EQ(call("f", {}, {}).kind, ZORV_STANDIN_FALSE);
    EXPECT_EQ(call("u", {}, {}).kind, ZORV_STANDIN_UNDEFINED);
    // The foreign value from answerGarbage comes back as kind 0.
    EXPECT_EQ(call("g", {}, {}).kind, 0);  // not a value of the engine's
    EXPECT_EQ(call("unbound", {}, {}).kind, -1);
}

TEST_F(StandInScriptTest, BindingsAreGlobalAndTheLastOneOfANameHolds) {
    SeenCall first;
    SeenCall second;
    api.wkeJsBindFunction("sendMessage", &joinSix, &first, 6);
    // The second binding of the same name replaces the first.
    api.wkeJsBindFunction("sendMessage", &joinSix, &second, 6);
    const View other = api.wkeCreateWebView();
    const char* reply = nullptr;
    const int kinds[] = {ZORV_STANDIN_STRING};
    const char* texts[] = {"x"};
    // The call goes through a view other than the one in SetUp and still reaches the binding, so
    // bindings belong to no single view.
    EXPECT_EQ(control.stubCallBound("sendMessage", other, 1, kinds, texts, &reply), ZORV_STANDIN_STRING);
    EXPECT_TRUE(first.texts.empty());
    EXPECT_EQ(second.texts.size(), 6u);
    const auto binds = standIn.callsOf("wkeJsBindFunction");
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[1].arguments.at(0), "sendMessage");
    // The recorded arguments hold the routine's parameter pointer at index 2 and the argument
    // count at index 3.
    EXPECT_EQ(binds[1].arguments.at(2), StandInEngine::handleText(&second));
    EXPECT_EQ(binds[1].arguments.at(3), "6");
}

// What a routine learns of its call from the state: the calling view, and which
// arguments are strings.
struct CallOrigin {
    View view = nullptr;
    std::vector<bool> strings;
};

ScriptValue ZORV_ENGINE_CALL readOrigin(ScriptState state, void* param) {
    auto& origin = *static_cast<CallOrigin*>(param);
    const engine::EngineApi& api = engineApi();
    origin.view = api.jsGetWebView(state);
    // Reads four arguments, so an argument that was not passed is checked as well.
    for (int i = 0; i < 4; ++i) origin.strings.push_back(engine::engineTrue(api.jsIsString(api.jsArg(state, i))));
    return api.jsUndefined();
}

TEST_F(StandInScriptTest, TheStateKnowsTheCallingViewAndWhichArgumentsAreStrings) {
    CallOrigin origin;
    api.wkeJsBindFunction("sendMessage", &readOrigin, &origin, 4);
    const View other = api.wkeCreateWebView();
    const int kinds[] = {ZORV_STANDIN_STRING, ZORV_STANDIN_TRUE, ZORV_STANDIN_NULL};
    // The text "true" is a string, while the true and null kinds and the missing fourth argument
    // are not.
    const char* texts[] = {"true", nullptr, nullptr};
    control.stubCallBound("sendMessage", other, 3, kinds, texts, nullptr);
    EXPECT_EQ(origin.view, other);
    EXPECT_EQ(origin.strings, (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(violations().empty());
}

TEST_F(StandInScriptTest, ValuesOfACallAreGoneAfterItAndAStaleStateIsAViolation) {
    SeenCall seen;
    api.wkeJsBindFunction("sendMessage", &joinSix, &seen, 6);
    call("sendMessage", {ZORV_STANDIN_STRING}, {"a"});
    // Once the call has returned, its state is stale: jsArg answers undefined and records a
    // violation instead of reading old values.
    EXPECT_EQ(api.jsArg(seen.state, 0), engine::ScriptValue{api.jsUndefined()});
    EXPECT_TRUE(anyHolds(violations(), "jsArg: called with " + StandInEngine::handleText(seen.state) +
                                           ", which is no execution state in use"));
}

TEST_F(StandInScriptTest, AnyStateReadsAnyValueAndUnknownValuesHaveNoString) {
    const ScriptState global = api.wkeGlobalExec(view_);
    const ScriptState byFrame = api.wkeGetGlobalExecByFrame(view_, api.wkeWebFrameGetMainFrame(view_));
    ASSERT_NE(global, nullptr);
    // The view's global state and its main frame's state are the same handle, so values made on
    // one read on the other.
    EXPECT_EQ(global, byFrame);
    const ScriptValue text = api.jsStringW(global, L"\u4e2d");
    EXPECT_STREQ(api.jsToStringW(byFrame, text), L"\u4e2d");
    EXPECT_STREQ(api.jsToStringW(global, api.jsFalse()), L"false");
    EXPECT_STREQ(api.jsToStringW(global, api.jsArg(global, 0)), L"undefined");
    // 0 is no value the engine made, so it has no string form.
    EXPECT_EQ(api.jsToStringW(global, 0), nullptr);
    EXPECT_EQ(api.jsToStringW(global, (5LL << 32) | 0x7FFFFFF0), nullptr);  // a string the engine never made
    EXPECT_TRUE(violations().empty());
}

TEST_F(StandInScriptTest, ScriptsAreRecordedAndAnsweredWithTheTestsResult) {
    // Only this exact script text is answered with the given result; other scripts answer
    // undefined.
    control.stubSetScriptResult("getCacheKey()", ZORV_STANDIN_STRING, "{\"k\":1}");
    const engine::Frame frame = api.wkeWebFrameGetMainFrame(view_);
    EXPECT_TRUE(engine::engineTrue(api.wkeIsMainFrame(view_, frame)));
    const ScriptValue key = api.wkeRunJsByFrame(view_, frame, "getCacheKey()", false);
    EXPECT_STREQ(api.jsToStringW(api.wkeGlobalExec(view_), key), L"{\"k\":1}");
    const ScriptValue other = api.wkeRunJSW(view_, L"javascript:loadCfg();");
    EXPECT_STREQ(api.jsToStringW(api.wkeGlobalExec(view_), other), L"undefined");
    api.wkeRunJS(view_, "document.body.style.overflow='hidden'");
    // All three ways of running script are recorded in call order, each with its exact text.
    EXPECT_EQ(standIn.scripts(view_), (std::vector<std::string>{"getCacheKey()", "javascript:loadCfg();",
                                                                "document.body.style.overflow='hidden'"}));
    // 0x3 is no frame of the view, so the call is reported as a violation.
    api.wkeRunJsByFrame(view_, reinterpret_cast<engine::Frame>(std::uintptr_t{0x3}), "x", false);
    EXPECT_TRUE(anyHolds(violations(), "wkeRunJsByFrame: 0x3 is not a frame of the view"));
}

// ---- The page's dialogs ----

struct DialogSeen {
    std::wstring message;
    std::wstring defaultText;
    bool answer = false;
    // Left null, the prompt does not touch its result, so the engine's empty result is what comes
    // back.
    const wchar_t* fill = nullptr;  // what the prompt writes into its result
};

void ZORV_ENGINE_CALL onAlert(View, void* param, engine::EngineString message) {
    static_cast<DialogSeen*>(param)->message = engineApi().wkeGetStringW(message);
}
bool ZORV_ENGINE_CALL onConfirm(View, void* param, engine::EngineString message) {
    auto& seen = *static_cast<DialogSeen*>(param);
    seen.message = engineApi().wkeGetStringW(message);
    return seen.answer;
}
bool ZORV_ENGINE_CALL onPrompt(View, void* param, engine::EngineString message, engine::EngineString defaultText,
                               engine::EngineString result) {
    auto& seen = *static_cast<DialogSeen*>(param);
    const engine::EngineApi& api = engineApi();
    seen.message = api.wkeGetStringW(message);
    seen.defaultText = api.wkeGetStringW(defaultText);
    // Writes into the result only when a fill is set; the length is counted in wide characters.
    if (seen.fill != nullptr) api.wkeSetStringW(result, seen.fill, std::wcslen(seen.fill));
    return seen.answer;
}

TEST_F(StandInScriptTest, DialogsWithoutCallbacksAnswerMinusOne) {
    // With no callback registered, each dialog answers -1.
    EXPECT_EQ(control.stubFireAlert(view_, "x"), -1);
    EXPECT_EQ(control.stubFireConfirm(view_, "x"), -1);
    EXPECT_EQ(control.stubFirePrompt(view_, "x", "", nullptr), -1);
}

TEST_F(StandInScriptTest, AlertAndConfirmPassTheirMessage) {
    DialogSeen seen;
    api.wkeOnAlertBox(view_, &onAlert, &seen);
    // The UTF-8 message reaches the callback as a wide string.
    EXPECT_EQ(control.stubFireAlert(view_, "\xE4\xBD\xA0\xE5\xA5\xBD"), 1);
    EXPECT_EQ(seen.message, L"\u4f60\u597d");
    api.wkeOnConfirmBox(view_, &onConfirm, &seen);
    seen.answer = true;
    // The confirm reply is the callback's bool, given as 1 or 0.
    EXPECT_EQ(control.stubFireConfirm(view_, "delete?"), 1);
    seen.answer = false;
    EXPECT_EQ(control.stubFireConfirm(view_, "delete?"), 0);
    EXPECT_EQ(seen.message, L"delete?");
    EXPECT_TRUE(violations().empty());
}

TEST_F(StandInScriptTest, PromptResultIsWhatTheCallbackSet) {
    DialogSeen seen;
    api.wkeOnPromptBox(view_, &onPrompt, &seen);
    seen.answer = true;
    seen.fill = L"\u65b0\u540d";
    const char* result = nullptr;
    EXPECT_EQ(control.stubFirePrompt(view_, "name", "old", &result), 1);
    EXPECT_EQ(seen.defaultText, L"old");
    // The text the callback wrote into the result comes back converted to UTF-8.
    EXPECT_STREQ(result, "\xE6\x96\xB0\xE5\x90\x8D");
    seen.answer = false;
    seen.fill = nullptr;
    EXPECT_EQ(control.stubFirePrompt(view_, "name", "old", &result), 0);
    EXPECT_STREQ(result, "");  // left untouched: the empty result the engine passed
}

TEST_F(StandInScriptTest, DialogStringsAreGoneAfterTheCall) {
    // Static because a lambda without captures is the only kind that converts to the callback's
    // function pointer.
    static engine::EngineString kept = nullptr;
    api.wkeOnAlertBox(view_, [](View, void*, engine::EngineString message) { kept = message; }, nullptr);
    control.stubFireAlert(view_, "x");
    // The string was valid only during the alert, so reading it afterwards gives null and records
    // a violation.
    EXPECT_EQ(api.wkeGetStringW(kept), nullptr);
    EXPECT_TRUE(anyHolds(violations(), "which is no engine string in use"));
}

}  // namespace
}  // namespace zorv::testing_support
