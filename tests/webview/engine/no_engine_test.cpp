// With no mb.dll in the program's folder (this program has none beside it) every
// operation answers neutrally and nothing crashes.
#include <gtest/gtest.h>

#include "webview/adapters/script_values.h"
#include "webview/engine/engine_startup.h"
#include "webview/host/web_view_host.h"

namespace zorv {
namespace {

// Only its address is used: it is handed to setLoadUrlBeginHandler to show that registering a
// routine on a host without a view returns normally.
bool ZORV_ROUTINE_CALL serve(engine::View, void*, const char*, engine::NetJob) { return true; }
// It returns 7 so that a call that reached this routine can be told apart from the neutral 0 that
// dispatchJsCall answers for a null routine.
engine::ScriptValue answer(engine::ScriptState) { return 7; }

// The window only has to exist, so the default procedure answers every message.
LRESULT CALLBACK plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window, message, wParam, lParam);
}

class NoEngineTest : public testing::Test {
protected:
    // The class is registered before each test; after the first test RegisterClassW fails because
    // the name is taken, and CreateWindowExW still finds the class registered the first time.
    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &plainWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZorvNoEngineHost";
        ::RegisterClassW(&windowClass);
        // This is an unshown popup with no parent (no WS_VISIBLE), which is enough to give
        // createView a real window handle.
        window_ = ::CreateWindowExW(0, L"ZorvNoEngineHost", L"", WS_POPUP, 0, 0, 100, 80, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
        // A fatal failure in SetUp skips the test body.
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override { ::DestroyWindow(window_); }
    HWND window_ = nullptr;
};

TEST_F(NoEngineTest, TheProgramsEngineIsNotThere) {
    EXPECT_FALSE(programEngine().loaded());
    // Starting the engine with settings leaves programEngine() unloaded, the same as before the
    // call.
    startWebEngine({.useSettings = true});
    EXPECT_FALSE(programEngine().loaded());
}

TEST_F(NoEngineTest, NoViewCanBeMadeAndTheHostIsLeftAlone) {
    WebViewHost host;
    // Even with transparency asked for, the window keeps no trace of the failed attempt: there is
    // no view handle, no "wkeEThis" property and WS_EX_LAYERED is not added.
    EXPECT_FALSE(host.createView(window_, true));
    EXPECT_EQ(host.viewHandle(), nullptr);
    EXPECT_EQ(::GetPropA(window_, "wkeEThis"), nullptr);
    EXPECT_EQ(::GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

TEST_F(NoEngineTest, EveryOperationAnswersNeutrally) {
    WebViewHost host;
    // The false result is ignored here, so each call below runs on a host that has no view.
    host.createView(window_, false);
    EXPECT_EQ(host.hostWindow(), nullptr);
    EXPECT_EQ(host.source(), "");
    EXPECT_EQ(host.name(), "");
    EXPECT_EQ(host.url(), "");
    EXPECT_EQ(host.urlUtf8(), "");
    EXPECT_EQ(host.title(), "");
    // The wide getters answer two zero bytes, a single zero UTF-16 unit, rather than an empty byte
    // list.
    EXPECT_EQ(host.titleW(), (Bytes{0, 0}));
    EXPECT_EQ(host.cookie(), "");
    EXPECT_EQ(host.cookieW(), (Bytes{0, 0}));
    EXPECT_EQ(host.width(), 0);
    EXPECT_EQ(host.height(), 0);
    EXPECT_EQ(host.contentWidth(), 0);
    EXPECT_EQ(host.cursorInfoType(), 0);
    EXPECT_FALSE(host.isLoading());
    EXPECT_FALSE(host.isDocumentReady());
    EXPECT_FALSE(host.goBack());
    EXPECT_FALSE(host.isAwake());
    EXPECT_FALSE(host.isCookieEnabled());
    EXPECT_FALSE(host.isMainFrame(nullptr));
    EXPECT_EQ(host.zoomFactor(), 0.0f);
    EXPECT_EQ(host.mediaVolume(), 0.0f);
    EXPECT_EQ(host.runScript("javascript:loadCfg();"), 0);
    EXPECT_EQ(host.runScriptInMainFrame("getCacheKey()"), "");
    EXPECT_EQ(host.mainFrame(), nullptr);
    EXPECT_EQ(host.globalExec(), nullptr);
    EXPECT_EQ(host.userKeyValue("k"), nullptr);
    EXPECT_TRUE(host.capturePageBitmap().empty());
    // The setters and actions below return nothing; the test passes if they all return, including
    // destroyView on a host that never had a view.
    host.loadUrl("file:///velq:/index.html");
    host.setProxy(1, "host", 80, "user", "password");
    host.setDragFiles(0, 0, 0, 0, {"a", "b"});
    host.setLoadUrlBeginHandler(&serve);
    host.setZoomFactor(1.5f);
    host.editorSelectAll();
    host.showDevtools(nullptr, "");
    host.destroyView();
}

TEST_F(NoEngineTest, ScriptValuesAndBindingsAnswerNeutrally) {
    bindJsFunction("sendMessage", &answer, 6);
    EXPECT_EQ(jsArgument(nullptr, 0), 0);
    EXPECT_EQ(jsValueToText(nullptr, 0), "");
    EXPECT_EQ(jsTrueValue(), 0);
    EXPECT_EQ(textToJsString(nullptr, "x"), 0);
    EXPECT_EQ(dispatchJsCall(nullptr, nullptr), 0);
    // With a routine given, dispatchJsCall still calls it and passes the null state, so the
    // routine's own 7 comes back.
    EXPECT_EQ(dispatchJsCall(nullptr, reinterpret_cast<void*>(&answer)), 7);
}

}  // namespace
}  // namespace zorv
