// The stand-in engine as the program meets it: loaded by path, every export found by
// name, and the rules it watches (threads, views, start-up, the settings block).
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "tests/support/standin_fixture.h"

namespace zorv::testing_support {
namespace {

using engine::View;

// Each name in engine::kExportNames must resolve through GetProcAddress exactly as written, so a
// mangled or suffixed export would make it answer null and fail here.
TEST_F(StandInTest, ExportsEveryEngineFunctionAndControlUndecorated) {
    for (const char* name : engine::kExportNames) {
        EXPECT_NE(::GetProcAddress(standIn.module(), name), nullptr) << name;
    }
// The macro expands once per entry of ZORV_STANDIN_CONTROLS and checks the fixture's routine of
// that name, so a control added to the list is checked without touching this test.
#define ZORV_EXPECT_CONTROL(name, result, params) EXPECT_NE(control.name, nullptr) << #name;
    ZORV_STANDIN_CONTROLS(ZORV_EXPECT_CONTROL)
#undef ZORV_EXPECT_CONTROL
    // The odd spelling is the engine's own.
    EXPECT_NE(::GetProcAddress(standIn.module(), "wkeGetUserKayValue"), nullptr);
    // The correctly spelled name must be missing: the program can only bind the engine's spelling,
    // and a call written against the other name would find nothing.
    EXPECT_EQ(::GetProcAddress(standIn.module(), "wkeGetUserKeyValue"), nullptr);
}

// The first two checks go through engineTrue, which reads the BoolResult that wkeIsInitialize
// answers. A second wkeInitialize is still accepted, but it leaves a violation because the engine
// may be started only once.
TEST_F(StandInTest, IsInitialisedOnceAndSaysSo) {
    EXPECT_FALSE(engine::engineTrue(api.wkeIsInitialize()));
    api.wkeInitialize();
    EXPECT_TRUE(engine::engineTrue(api.wkeIsInitialize()));
    EXPECT_TRUE(violations().empty());
    api.wkeInitialize();
    EXPECT_TRUE(anyHolds(violations(), "wkeInitialize: the engine was already initialised"));
}

// startView accounts for the first two journal entries (wkeInitialize, wkeCreateWebView), and the
// five calls below make seven. Each argument is journaled as text: the view as handleText gives
// it, handles in hex, integers signed, floats in short decimal, narrow texts as raw bytes and wide
// texts converted to UTF-8.
TEST_F(StandInTest, RecordsEachCallWithItsArgumentsAndThread) {
    const View view = startView();
    // The host handle is never used as a window here; it is only recorded, and comes back in the
    // journal as "0x1234".
    HWND host = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
    api.wkeSetHandle(view, host);
    // A negative width is journaled as "-3" and is not a violation, as the empty list at the end
    // of this test shows.
    api.wkeResize(view, -3, 40);
    api.wkeSetZoomFactor(view, 1.25f);
    api.wkeSetDebugConfig(view, "showDevTools", "C:\\\xE4\xB8\xAD");
    api.wkeSetUserAgentW(view, L"\u4e2d");
    const auto calls = standIn.calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].name, "wkeInitialize");
    EXPECT_EQ(calls[1].name, "wkeCreateWebView");
    EXPECT_EQ(calls[2].arguments, (std::vector<std::string>{StandInEngine::handleText(view), "0x1234"}));
    EXPECT_EQ(calls[3].arguments, (std::vector<std::string>{StandInEngine::handleText(view), "-3", "40"}));
    EXPECT_EQ(calls[4].arguments.at(1), "1.25");
    EXPECT_EQ(calls[5].arguments.at(2), "C:\\\xE4\xB8\xAD");  // raw bytes
    EXPECT_EQ(calls[6].arguments.at(1), "\xE4\xB8\xAD");     // UTF-16 written as UTF-8
    // Every call here runs on the thread that made the view, so each journal entry must carry this
    // thread's id.
    for (const auto& call : calls) EXPECT_EQ(call.thread, ::GetCurrentThreadId()) << call.name;
    EXPECT_TRUE(violations().empty());
}

// A long text keeps its first 4,096 units and its length; one of exactly 4,096 stays whole.
TEST_F(StandInTest, LongTextArgumentsAreRecordedCutWithTheirLength) {
    const View view = startView();
    const std::string whole(4096, 'a');
    api.wkeSetDebugConfig(view, "showDevTools", whole.c_str());
    // A text of 4,098 bytes keeps its first 4,096 and gains the suffix "...(4098 units)". For
    // narrow texts the units are bytes.
    api.wkeSetDebugConfig(view, "showDevTools", (whole + "bc").c_str());
    // The count is in UTF-16 units, not output bytes: 4,096 kept units each become three UTF-8
    // bytes (12,288 bytes), followed by the original count of 5,000.
    api.wkeSetUserAgentW(view, std::wstring(5000, L'\u4e2d').c_str());
    const auto calls = standIn.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[2].arguments.at(2), whole);
    EXPECT_EQ(calls[3].arguments.at(2), whole + "...(4098 units)");
    std::string chinese;
    for (int i = 0; i < 4096; ++i) chinese += "\xE4\xB8\xAD";
    EXPECT_EQ(calls[4].arguments.at(1), chinese + "...(5000 units)");
}

TEST_F(StandInTest, CallBeforeInitialisationIsAViolation) {
    // Calling before wkeInitialize still answers a real view; the broken rule is reported as a
    // violation instead of being refused.
    const View view = api.wkeCreateWebView();
    EXPECT_NE(view, nullptr);
    EXPECT_TRUE(anyHolds(violations(), "wkeCreateWebView: called before the engine was initialised"));
}

TEST_F(StandInTest, ViewZeroUnknownAndDestroyedViewsAreViolationsWithNeutralAnswers) {
    const View view = startView();
    // The resize, the cleared host and the destroy all use a live view, so none of them may report
    // anything. This separates the checks below from any noise.
    api.wkeResize(view, 30, 20);
    api.wkeSetHandle(view, nullptr);
    api.wkeDestroyWebView(view);
    EXPECT_TRUE(violations().empty());

    // The wrong-view calls each give a neutral answer: 0 for the width, null for the DC and the
    // host window.
    EXPECT_EQ(api.wkeGetWidth(view), 0);
    EXPECT_EQ(api.wkeGetViewDC(nullptr), nullptr);
    EXPECT_EQ(api.wkeGetHostHWND(reinterpret_cast<View>(std::uintptr_t{0x77})), nullptr);
    // A script run on a destroyed view is reported and not recorded, so the view's script list
    // stays empty.
    api.wkeRunJSW(view, L"x");
    const auto found = violations();
    EXPECT_TRUE(anyHolds(found, "wkeGetWidth: called with the destroyed view " + StandInEngine::handleText(view)));
    EXPECT_TRUE(anyHolds(found, "wkeGetViewDC: called with view 0"));
    EXPECT_TRUE(anyHolds(found, "wkeGetHostHWND: called with 0x77, which is no view"));
    EXPECT_TRUE(anyHolds(found, "wkeRunJSW: called with the destroyed view"));
    EXPECT_TRUE(standIn.scripts(view).empty());
}

TEST_F(StandInTest, CallFromAnotherThreadThanTheViewsIsAViolation) {
    const View view = startView();
    DWORD other = 0;
    // jsTrue names no view, so it belongs to the thread that initialised the engine and breaks the
    // thread rule as well. join() finishes before `other` is read, which makes its value visible
    // here.
    std::thread([&] {
        other = ::GetCurrentThreadId();
        api.wkeRunJSW(view, L"javascript:Fn.winEvent.show();");
        api.jsTrue();
    }).join();
    const auto found = violations();
    ASSERT_EQ(found.size(), 2u);
    const std::string owner = std::to_string(::GetCurrentThreadId());
    // Violations are listed in the order they occur, so the wkeRunJSW one comes first and names
    // both the calling thread and the owning thread.
    EXPECT_EQ(found[0], "wkeRunJSW: called on thread " + std::to_string(other) + ", which does not own it (thread " +
                            owner + " does)");
    EXPECT_TRUE(anyHolds(found, "jsTrue: called on thread"));
    // The call still counts as made, on the thread that made it.
    const auto runs = standIn.callsOf("wkeRunJSW");
    ASSERT_EQ(runs.size(), 1u);
    // The journal keeps the caller's thread, not the owner's, even for a call that broke the
    // thread rule.
    EXPECT_EQ(runs[0].thread, other);
}

// A call that names no view belongs to the engine's thread: from any other thread it is
// a wrong-thread call as well as a call on view 0.
TEST_F(StandInTest, ViewZeroFromAnotherThreadIsAWrongThreadCallToo) {
    api.wkeInitialize();
    // On the engine's own thread a call on view 0 breaks only the view rule, which gives a single
    // violation.
    api.wkeGetWidth(nullptr);
    EXPECT_EQ(violations(), (std::vector<std::string>{"wkeGetWidth: called with view 0"}));
    DWORD other = 0;
    std::thread([&] {
        other = ::GetCurrentThreadId();
        api.wkeSetZoomFactor(nullptr, 2.0f);
    }).join();
    const auto found = violations();
    ASSERT_EQ(found.size(), 3u);
    // From the other thread, the view-0 violation is recorded before the wrong-thread one, which
    // makes three in all.
    EXPECT_EQ(found[1], "wkeSetZoomFactor: called with view 0");
    EXPECT_EQ(found[2], "wkeSetZoomFactor: called on thread " + std::to_string(other) +
                            ", which does not own it (thread " + std::to_string(::GetCurrentThreadId()) + " does)");
}

TEST_F(StandInTest, FailsTheNextViewWhenAsked) {
    api.wkeInitialize();
    // The failure applies to one creation only; the next wkeCreateWebView answers a view again.
    control.stubFailNextCreateView();
    EXPECT_EQ(api.wkeCreateWebView(), nullptr);
    EXPECT_NE(api.wkeCreateWebView(), nullptr);
}

TEST_F(StandInTest, ViewsAreDistinctAndKeepTheirHostAndSize) {
    const View first = startView();
    const View second = api.wkeCreateWebView();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, second);
    api.wkeSetHandle(second, reinterpret_cast<HWND>(std::uintptr_t{0x50}));
    api.wkeResize(second, 7, 9);
    EXPECT_EQ(api.wkeGetHostHWND(second), reinterpret_cast<HWND>(std::uintptr_t{0x50}));
    EXPECT_EQ(api.wkeGetHostHWND(first), nullptr);
    EXPECT_EQ(api.wkeGetWidth(second), 7);
    EXPECT_EQ(api.wkeGetHeight(second), 9);
    EXPECT_EQ(api.wkeGetContentWidth(second), 7);  // the view's size until a test sets one
    // Once a content size is set, it replaces the view's own size for both content getters.
    control.stubSetContentSize(second, 300, 1200);
    EXPECT_EQ(api.wkeGetContentWidth(second), 300);
    EXPECT_EQ(api.wkeGetContentHeight(second), 1200);
    // The count includes the view startView made, and stubView indexes views in creation order, so
    // index 1 is the second view.
    EXPECT_EQ(control.stubViewCount(), 2);
    EXPECT_EQ(control.stubView(1), second);
}

TEST_F(StandInTest, EventResultsAreConfiguredPerFunctionIncludingHighBits) {
    const View view = startView();
    // Fire functions answer 0 until a test sets a result for them.
    EXPECT_EQ(api.wkeFireKeyDownEvent(view, 9, 0, false), 0u);
    // 0x100 has no bits in the low byte, so this checks that the whole BoolResult comes back and
    // not just a truncated bool.
    control.stubSetEventResult("wkeFireKeyDownEvent", 0x100);
    control.stubSetEventResult("wkeFireWindowsMessage", 1);
    EXPECT_EQ(api.wkeFireKeyDownEvent(view, 9, 0x4000, false), 0x100u);
    LRESULT result = 0;
    EXPECT_EQ(api.wkeFireWindowsMessage(view, nullptr, WM_SETCURSOR, 0, 0, &result), 1u);
    // Results are kept per function name, so setting wkeFireKeyDownEvent leaves wkeFireKeyUpEvent
    // at 0.
    EXPECT_EQ(api.wkeFireKeyUpEvent(view, 9, 0, false), 0u);
    const auto keys = standIn.callsOf("wkeFireKeyDownEvent");
    ASSERT_EQ(keys.size(), 2u);
    // The flags 0x4000 are journaled in decimal as "16384", and false is journaled as "0".
    EXPECT_EQ(keys[1].arguments, (std::vector<std::string>{StandInEngine::handleText(view), "9", "16384", "0"}));
}

TEST_F(StandInTest, CaretRectangleComesBackByValue) {
    const View view = startView();
    // Every field set here must come back unchanged in the structure that wkeGetCaretRect returns.
    control.stubSetCaretRect(view, 10, 20, 2, 16);
    const engine::CaretRect caret = api.wkeGetCaretRect(view);
    EXPECT_EQ(caret.x, 10);
    EXPECT_EQ(caret.y, 20);
    EXPECT_EQ(caret.width, 2);
    EXPECT_EQ(caret.height, 16);
}

TEST_F(StandInTest, SettersAreKeptAndTheirGettersAnswerThem) {
    const View view = startView();
    api.wkeSetMemoryCacheEnable(view, true);
    api.wkeSetCookieJarFullPath(view, L"C:\\tmp\\miniblink\\cookies.dat");
    api.wkeSetDeviceParameter(view, "navigator.platform", "Linux", 0, 0.0f);
    api.wkeSetZoomFactor(view, 1.5f);
    api.wkeSetName(view, "panel");
    api.wkeSetCookieEnabled(view, false);
    api.wkeSetUserKeyValue(view, "k", reinterpret_cast<void*>(std::uintptr_t{42}));
    // stubViewSwitch looks up a value by setter name, and for wkeSetDeviceParameter by the name
    // plus ":" plus the parameter. Values are in journal form: true is "1", and wide paths are
    // UTF-8.
    EXPECT_STREQ(control.stubViewSwitch(view, "wkeSetMemoryCacheEnable"), "1");
    EXPECT_STREQ(control.stubViewSwitch(view, "wkeSetCookieJarFullPath"), "C:\\tmp\\miniblink\\cookies.dat");
    EXPECT_STREQ(control.stubViewSwitch(view, "wkeSetDeviceParameter:navigator.platform"), "Linux");
    // A setter that was never called answers null.
    EXPECT_EQ(control.stubViewSwitch(view, "wkeSetTouchEnabled"), nullptr);
    EXPECT_FLOAT_EQ(api.wkeGetZoomFactor(view), 1.5f);
    EXPECT_STREQ(api.wkeGetName(view), "panel");
    EXPECT_FALSE(engine::engineTrue(api.wkeIsCookieEnabled(view)));
    EXPECT_EQ(api.wkeGetUserKayValue(view, "k"), reinterpret_cast<void*>(std::uintptr_t{42}));
    // User values are kept per key, so a key that was never set answers null.
    EXPECT_EQ(api.wkeGetUserKayValue(view, "other"), nullptr);
}

TEST_F(StandInTest, DebugConfigValueThatIsNotUtf8IsAViolation) {
    const View view = startView();
    // The byte 0xD6 starts a two-byte UTF-8 sequence, but 0xD0 is not a continuation byte, so the
    // value cannot be read as UTF-8.
    api.wkeSetDebugConfig(view, "showDevTools", "C:\\\xD6\xD0\\front_end\\inspector.html");  // code page 936
    EXPECT_TRUE(anyHolds(violations(), "wkeSetDebugConfig: the value is not UTF-8"));
}

TEST_F(StandInTest, StringsGivenAndAnsweredAreNullWhenTestsSaySo) {
    const View view = startView();
    // A new view has served no page, so all three texts answer null.
    EXPECT_EQ(api.wkeGetTitleW(view), nullptr);  // no page yet
    EXPECT_EQ(api.wkeGetURL(view), nullptr);
    EXPECT_EQ(api.wkeGetCookie(view), nullptr);
    control.stubSetViewString(view, ZORV_STANDIN_TITLE, "\xE8\xAE\xBE\xE7\xBD\xAE");
    control.stubSetViewString(view, ZORV_STANDIN_URL, "velq:/\xE4\xB8\xAD.html");
    control.stubSetViewString(view, ZORV_STANDIN_COOKIE, "a=1");
    EXPECT_STREQ(api.wkeGetTitleW(view), L"\u8bbe\u7f6e");
    EXPECT_STREQ(api.wkeGetURL(view), "velq:/\xE4\xB8\xAD.html");
    EXPECT_STREQ(api.wkeGetCookie(view), "a=1");
    EXPECT_STREQ(api.wkeGetCookieW(view), L"a=1");
    // Setting a null text makes the view answer no string again, just as it did before any page.
    control.stubSetViewString(view, ZORV_STANDIN_TITLE, nullptr);
    EXPECT_EQ(api.wkeGetTitleW(view), nullptr);
}

// The settings block is 212 bytes; the stand-in reads exactly those, and no further
// than the block is readable. A block that ends at a page the process may not read
// shows both: a whole block is read without harm, a short one is reported.
class SettingsBlockTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        pages_ = static_cast<std::uint8_t*>(::VirtualAlloc(nullptr, 2 * kPage, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        ASSERT_NE(pages_, nullptr);
        DWORD old = 0;
        ASSERT_TRUE(::VirtualProtect(pages_ + kPage, kPage, PAGE_NOACCESS, &old));
    }
    void TearDown() override {
        ::VirtualFree(pages_, 0, MEM_RELEASE);
        StandInTest::TearDown();
    }
    // A block of `size` bytes that ends where the unreadable page starts.
    std::uint8_t* blockEndingAtBoundary(std::size_t size) { return pages_ + kPage - size; }

    // 4,096 bytes is the Windows page size on x86 and x64, so the protection change covers exactly
    // the second page.
    static constexpr std::size_t kPage = 4096;
    std::uint8_t* pages_ = nullptr;
};

TEST_F(SettingsBlockTest, WholeBlockAtThePageEndIsReadExactly) {
    // The block ends exactly at the unreadable page. Marking its first byte and a byte near its
    // end shows whether the whole range was copied.
    std::uint8_t* block = blockEndingAtBoundary(212);
    std::memset(block, 0, 212);
    block[208] = 4;
    block[0] = 0xA5;
    api.wkeInitializeEx(reinterpret_cast<const engine::EngineSettings*>(block));
    EXPECT_TRUE(violations().empty());
    unsigned char kept[300] = {};
    // The buffer has room for 300 bytes, but the answer is the number copied, which is exactly the
    // 212 the engine reads.
    ASSERT_EQ(control.stubSettingsBlock(kept, sizeof(kept)), 212);
    EXPECT_EQ(std::memcmp(kept, block, 212), 0);
    EXPECT_TRUE(engine::engineTrue(api.wkeIsInitialize()));
}

TEST_F(SettingsBlockTest, ShortBlockIsReadOnlyAsFarAsItIsReadable) {
    std::uint8_t* block = blockEndingAtBoundary(200);
    std::memset(block, 0, 200);
    api.wkeInitializeEx(reinterpret_cast<const engine::EngineSettings*>(block));
    EXPECT_TRUE(anyHolds(violations(), "has 200 readable bytes of the 212 the engine reads"));
    // With no room, the answer is 0 bytes copied, not the -1 that means no block was given.
    EXPECT_EQ(control.stubSettingsBlock(nullptr, 0), 0);
    unsigned char kept[212];
    EXPECT_EQ(control.stubSettingsBlock(kept, sizeof(kept)), 200);
}

TEST_F(SettingsBlockTest, ProcessHeapBlockIsReadUpToItsSize) {
    void* block = ::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, 100);
    // Memory just past a 100-byte heap block is usually still readable, so only the heap block's
    // size, not page protection, can show the shortfall.
    api.wkeInitializeEx(static_cast<const engine::EngineSettings*>(block));
    ::HeapFree(::GetProcessHeap(), 0, block);
    EXPECT_TRUE(anyHolds(violations(), "has 100 readable bytes of the 212"));
}

TEST_F(StandInTest, WithoutSettingsThereIsNoBlock) {
    api.wkeInitialize();
    // Without wkeInitializeEx there is no block, and the answer is -1.
    EXPECT_EQ(control.stubSettingsBlock(nullptr, 0), -1);
}

TEST_F(SettingsBlockTest, ProxyRecordIsKeptWhole) {
    const View view = startView();
    std::uint8_t* block = blockEndingAtBoundary(208);
    // Every byte holds its own offset, so any shifted or partial copy makes the comparison fail.
    for (int i = 0; i < 208; ++i) block[i] = static_cast<std::uint8_t>(i);
    api.wkeSetViewProxy(view, reinterpret_cast<const engine::ProxyRecord*>(block));
    unsigned char kept[208];
    ASSERT_EQ(control.stubProxyBlock(view, kept, sizeof(kept)), 208);
    EXPECT_EQ(std::memcmp(kept, block, 208), 0);
    EXPECT_TRUE(violations().empty());
}

TEST_F(StandInTest, EngineStringLengthPastTheTextIsAViolationAndNotRead) {
    api.wkeInitialize();
    const wchar_t text[] = L"C:\\a.txt";
    // "C:\\a.txt" has 8 UTF-16 units, so a length of 8 ends exactly at the NUL.
    const engine::EngineString exact = api.wkeCreateStringW(text, 8);
    EXPECT_STREQ(api.wkeGetStringW(exact), text);
    EXPECT_TRUE(violations().empty());
    // A length of 16 runs past the NUL and is reported, but the text is read only up to the NUL.
    const engine::EngineString doubled = api.wkeCreateStringW(text, 16);  // bytes, not characters
    EXPECT_STREQ(api.wkeGetStringW(doubled), text);
    EXPECT_TRUE(anyHolds(violations(), "wkeCreateStringW: a length of 16 for a text of 8 units"));
    // A length shorter than the text keeps only that many units, so a length of 2 gives "xy".
    api.wkeSetStringW(exact, L"xyz", 2);
    EXPECT_STREQ(api.wkeGetStringW(exact), L"xy");
}

TEST_F(StandInTest, UnknownEngineStringIsAViolation) {
    api.wkeInitialize();
    // An unknown engine-string handle answers null and is reported with its value in hex.
    EXPECT_EQ(api.wkeGetStringW(reinterpret_cast<engine::EngineString>(std::uintptr_t{0x99})), nullptr);
    EXPECT_TRUE(anyHolds(violations(), "wkeGetStringW: called with 0x99, which is no engine string in use"));
}

}  // namespace
}  // namespace zorv::testing_support
