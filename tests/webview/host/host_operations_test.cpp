// The page capture, the text forms at the engine boundary, the engine's start with its
// settings block, and calls from other threads carried to the view's thread.
#include <cstring>
#include <thread>

#include "tests/support/case_name.h"
#include "tests/support/guarded_bytes.h"
#include "tests/support/search_places.h"
#include "tests/webview/host/host_fixture.h"
#include "webview/engine/engine_startup.h"

namespace zorv::testing_support {
namespace {

using Strings = std::vector<std::string>;

// Copies four bytes out of the capture so a header field is read without a misaligned access; the
// value comes out in the machine's byte order, which matches the bitmap file's little-endian
// fields on this platform.
std::uint32_t word32(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}
// The two-byte form of word32, used for the signature, plane count and bit depth fields.
std::uint16_t word16(const Bytes& bytes, std::size_t offset) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 2);
    return value;
}

class HostViewTest : public HostTest {
protected:
    // The base fixture's setup runs first; then a view is made on the fixture window and the call
    // log is cleared, so each test here sees only the engine calls its own steps cause.
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(host_.createView(window_, false));
        control.stubClearCallLog();
    }
    // The engine handle of the view that SetUp made; the stubs take it to pick which view they
    // configure.
    engine::View view() const { return host_.viewHandle(); }
};

// ---- Page capture ----

TEST_F(HostViewTest, TheCaptureIsATopDown32BitBmpOfTheWholePage) {
    control.stubSetContentSize(view(), 2, 3);
    control.stubSetPaintPattern(view(), true);
    const Bytes file = host_.capturePageBitmap();
    // 78 bytes are a 14-byte file header, a 40-byte info header and 2 × 3 pixels of 4 bytes each:
    // 14 + 40 + 24.
    ASSERT_EQ(file.size(), 78u);
    // The bitmap file signature, read as one little-endian word.
    EXPECT_EQ(word16(file, 0), 0x4D42);
    // The file size field repeats the whole length, 78.
    EXPECT_EQ(word32(file, 2), 78u);
    EXPECT_EQ(word32(file, 6), 0u);
    // Pixel data starts at 54, right after both headers, and the info header at 14 gives its own
    // size, 40.
    EXPECT_EQ(word32(file, 10), 54u);
    EXPECT_EQ(word32(file, 14), 40u);
    EXPECT_EQ(static_cast<std::int32_t>(word32(file, 18)), 2);
    // A height of -3 marks the rows as stored from top to bottom, so the file's first row is the
    // page's top row.
    EXPECT_EQ(static_cast<std::int32_t>(word32(file, 22)), -3);
    EXPECT_EQ(word16(file, 26), 1);
    EXPECT_EQ(word16(file, 28), 32);
    EXPECT_EQ(word32(file, 30), 0u);
    // The image size field holds only the pixel bytes: 2 × 3 × 4 = 24.
    EXPECT_EQ(word32(file, 34), 24u);
    // Both resolution fields carry the same value, and the colour-table counts at 46 and 50 are
    // zero because a 32-bit image has no palette.
    EXPECT_EQ(word32(file, 38), 3780u);
    EXPECT_EQ(word32(file, 42), 3780u);
    EXPECT_EQ(word32(file, 46), 0u);
    EXPECT_EQ(word32(file, 50), 0u);
    // The pattern: blue x, green y, red 0x80, alpha 0xFF, rows top to bottom.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Pixel (x, y) sits at 54 plus four bytes per pixel in row order; for x 1 and y 2 that
            // is 54 + 4 × (2 × 2 + 1) = 74.
            const std::size_t at = 54 + 4 * static_cast<std::size_t>(y * 2 + x);
            EXPECT_EQ(file[at], x);
            EXPECT_EQ(file[at + 1], y);
            EXPECT_EQ(file[at + 2], 0x80);
            EXPECT_EQ(file[at + 3], 0xFF);
        }
    }
    // Painted at the content size, then back to the view's own size, overflow shown again.
    const auto paints = callsOf("wkePaint");
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].arguments[2], "0");
    const auto resizes = callsOf("wkeResize");
    // The view is grown to the 2 by 3 content for the paint and then set back to its own 300 by
    // 200, so there are two resizes in that order.
    ASSERT_EQ(resizes.size(), 2u);
    EXPECT_EQ(resizes[0].arguments, (Strings{StandInEngine::handleText(view()), "2", "3"}));
    EXPECT_EQ(resizes[1].arguments, (Strings{StandInEngine::handleText(view()), "300", "200"}));
    EXPECT_EQ(host_.width(), 300);
    // Overflow is hidden before the paint and made visible again after it, in that order.
    EXPECT_EQ(standIn.scripts(view()), (Strings{"document.body.style.overflow='hidden'",
                                                "document.body.style.overflow='visible'"}));
    EXPECT_TRUE(violations().empty());
}

// An allocator that always refuses, so the capture fails at its memory step.
bool refuseMemory(Bytes&, std::size_t) { return false; }

struct RefusedCase {
    const char* name;
    int width;
    int height;
};

class HostRefusedCaptureTest : public HostViewTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(HostRefusedCaptureTest, GivesNoImageAndLeavesTheViewAsItWas) {
    // Each of these content sizes is refused before the view is resized or painted.
    control.stubSetContentSize(view(), GetParam().width, GetParam().height);
    EXPECT_TRUE(host_.capturePageBitmap().empty());
    EXPECT_TRUE(callsOf("wkeResize").empty());
    EXPECT_TRUE(callsOf("wkePaint").empty());
    // A refused capture still ends by making overflow visible again.
    EXPECT_EQ(standIn.scripts(view()).back(), "document.body.style.overflow='visible'");
}

// BeyondTheFilesSizeField: 40000 × 30000 × 4 pixel bytes plus 54 header bytes is 4,800,000,054,
// more than the 4,294,967,295 that a 32-bit size field can hold.
INSTANTIATE_TEST_SUITE_P(Capture, HostRefusedCaptureTest,
                         testing::Values(RefusedCase{"ZeroWidth", 0, 30}, RefusedCase{"ZeroHeight", 30, 0},
                                         RefusedCase{"BeyondTheFilesSizeField", 40000, 30000}),
                         CaseName());

TEST_F(HostTest, ACaptureWithoutMemoryGivesNoImageAndLeavesTheViewAsItWas) {
    WebViewHostOptions options;
    // The capture's allocation goes through refuseMemory, so this test makes its own host with
    // that option instead of using host_.
    options.allocateCapture = &refuseMemory;
    WebViewHost host(options);
    ASSERT_TRUE(host.createView(window_, false));
    // 20 by 10 would otherwise be captured; only the refused memory stops it.
    control.stubSetContentSize(host.viewHandle(), 20, 10);
    control.stubClearCallLog();
    EXPECT_TRUE(host.capturePageBitmap().empty());
    EXPECT_TRUE(callsOf("wkePaint").empty());
    EXPECT_TRUE(callsOf("wkeResize").empty());
    EXPECT_EQ(standIn.scripts(host.viewHandle()).back(), "document.body.style.overflow='visible'");
    host.destroyView();
}

// createView was never called on host_, so the capture returns empty and the engine gets no call
// at all.
TEST_F(HostTest, ACaptureWithoutAViewIsEmptyAndCallsNothing) {
    EXPECT_TRUE(host_.capturePageBitmap().empty());
    EXPECT_TRUE(standIn.calls().empty());
}

// ---- Texts at the boundary ----

TEST_F(HostViewTest, ProxyTextsAreCutToTheirFields) {
    // A 120-character host and a 49-character user name test the cut at both field limits.
    host_.setProxy(2, std::string(120, 'h'), 8080, std::string(49, 'u'));
    unsigned char block[208] = {};
    ASSERT_EQ(control.stubProxyBlock(view(), block, sizeof(block)), 208);
    engine::ProxyRecord record{};
    std::memcpy(&record, block, sizeof(record));
    EXPECT_EQ(record.type, 2u);
    // The host is cut to 99 characters, which leaves byte 103, the field's last byte, for the
    // terminator.
    EXPECT_EQ(std::string(record.host), std::string(99, 'h'));
    EXPECT_EQ(block[103], 0);
    EXPECT_EQ(record.port, 8080);
    // 49 characters fit the user name's field whole.
    EXPECT_EQ(std::string(record.userName), std::string(49, 'u'));
    // Bytes 156 to 207, past the user name's field, stay zero because nothing else was given.
    for (int i = 156; i < 208; ++i) EXPECT_EQ(block[i], 0) << i;
}

TEST_F(HostViewTest, TitleWithoutAPageIsEmptyInBothForms) {
    control.stubSetViewString(view(), 0, nullptr);
    EXPECT_EQ(host_.title(), "");
    // The wide form is UTF-16 little-endian with a two-byte zero terminator, so even an empty
    // title is two bytes long.
    EXPECT_EQ(host_.titleW(), (Bytes{0, 0}));
    control.stubSetViewString(view(), 0, "\xE9\x9D\xA2");  // "面"
    // The engine's UTF-8 title becomes code page 936 text for title and UTF-16 units for titleW.
    EXPECT_EQ(host_.title(), "\xC3\xE6");
    EXPECT_EQ(host_.titleW(), (Bytes{0x62, 0x97, 0, 0}));
}

TEST_F(HostViewTest, UrlIsGivenInCodePage936AndUrlUtf8Raw) {
    control.stubSetViewString(view(), 1, "velq:/\xE4\xB8\xAD.html");
    EXPECT_EQ(host_.url(), "velq:/\xD6\xD0.html");
    // urlUtf8 returns the engine's bytes unchanged, while url converts the non-ASCII part to code
    // page 936.
    EXPECT_EQ(host_.urlUtf8(), "velq:/\xE4\xB8\xAD.html");
    control.stubSetViewString(view(), 1, nullptr);
    // A null string from the engine gives an empty URL.
    EXPECT_EQ(host_.url(), "");
}

TEST_F(HostViewTest, ScriptsGoAsUtf8ToAFrameAndAsUtf16ToTheView) {
    const engine::Frame frame = host_.mainFrame();
    // runScriptInFrame and runScript take code page 936 text, and the checks below show the engine
    // gets UTF-8; runScriptUtf8 takes text that is UTF-8 already.
    host_.runScriptInFrame(frame, "f('\xD6\xD0')");
    host_.runScript("g('\xD6\xD0')");
    host_.runScriptUtf8("h('\xE4\xB8\xAD')");
    EXPECT_EQ(onlyCall("wkeRunJsByFrame"),
              (Strings{StandInEngine::handleText(view()), StandInEngine::handleText(frame), "f('\xE4\xB8\xAD')", "0"}));
    EXPECT_EQ(onlyCall("wkeRunJSW"), (Strings{StandInEngine::handleText(view()), "g('\xE4\xB8\xAD')"}));
    EXPECT_EQ(onlyCall("wkeRunJS"), (Strings{StandInEngine::handleText(view()), "h('\xE4\xB8\xAD')"}));
}

TEST_F(HostViewTest, AScriptRunInTheMainFrameAnswersItsTextInCodePage936) {
    // The stub answers this script with a kind 5 result that carries UTF-8 text, and the host
    // converts that text to code page 936.
    control.stubSetScriptResult("getCacheKey()", 5, "[\"\xE4\xB8\xAD\"]");
    EXPECT_EQ(host_.runScriptInMainFrame("getCacheKey()"), "[\"\xD6\xD0\"]");
    control.stubSetScriptResult("nothing()", 1, nullptr);
    // A kind 1 result with no text answers "undefined".
    EXPECT_EQ(host_.runScriptInMainFrame("nothing()"), "undefined");
}

TEST_F(HostViewTest, Utf16BytesGoUnchangedAndAnEmptyArrayAsNoAddress) {
    // The units carry no NUL and end where an unreadable page begins: the engine is
    // handed a terminated copy, so neither the host nor the engine reads past them.
    const GuardedBytes url(wideToBytes(L"velq:/\u4e2d.html"));
    ASSERT_TRUE(url.ready());
    host_.loadUrlW(url.view());
    host_.setUserAgentW(Bytes{});
    EXPECT_EQ(onlyCall("wkeLoadURLW"), (Strings{StandInEngine::handleText(view()), "velq:/\xE4\xB8\xAD.html"}));
    // "(null)" is how the stub logs a null pointer, so an empty array reaches the engine as no
    // address rather than as an empty string.
    EXPECT_EQ(onlyCall("wkeSetUserAgentW"), (Strings{StandInEngine::handleText(view()), "(null)"}));
}

TEST_F(HostViewTest, SettersPassTheirValuesAsTheLauncherSetsThem) {
    host_.setNavigationToNewWindowEnabled(false);
    host_.setMemoryCacheEnabled(true);
    host_.setCspCheckEnabled(false);
    host_.setZoomFactor(1.25f);
    // The integer 0 and the float 0.0 go with the string value unchanged.
    host_.setDeviceParameter("navigator.platform", std::string("Linux"), 0, 0.0f);
    host_.setCookieJarFullPath("C:\\web\\cookies.dat");
    // The debug config's value is converted from code page 936 to UTF-8 on the way in; the ASCII
    // cookie path arrives as given.
    host_.setDebugConfig("showDevTools", "C:\\\xD6\xD0\\front_end\\inspector.html");
    // The stub keeps each switch's last value per view, as "0" or "1".
    EXPECT_STREQ(control.stubViewSwitch(view(), "wkeSetNavigationToNewWindowEnable"), "0");
    EXPECT_STREQ(control.stubViewSwitch(view(), "wkeSetMemoryCacheEnable"), "1");
    EXPECT_STREQ(control.stubViewSwitch(view(), "wkeSetCspCheckEnable"), "0");
    EXPECT_FLOAT_EQ(host_.zoomFactor(), 1.25f);
    EXPECT_EQ(onlyCall("wkeSetDeviceParameter"),
              (Strings{StandInEngine::handleText(view()), "navigator.platform", "Linux", "0", "0"}));
    EXPECT_EQ(onlyCall("wkeSetCookieJarFullPath"), (Strings{StandInEngine::handleText(view()), "C:\\web\\cookies.dat"}));
    EXPECT_EQ(onlyCall("wkeSetDebugConfig"), (Strings{StandInEngine::handleText(view()), "showDevTools",
                                                      "C:\\\xE4\xB8\xAD\\front_end\\inspector.html"}));
}

TEST_F(HostViewTest, DragFilesWithAnEmptyListPassACountOfZero) {
    host_.setDragFiles(1, 2, 3, 4, {});
    // The first two arguments are the points (1, 2) and (3, 4); an empty list goes as a null
    // address, 0x0, with a count of 0.
    EXPECT_EQ(onlyCall("wkeSetDragFiles"), (Strings{StandInEngine::handleText(view()), "1,2", "3,4", "0x0", "0"}));
}

TEST_F(HostViewTest, DragFilesWrapEachTextWithTwiceItsCharacterCount) {
    host_.setDragFiles(5, 6, 105, 206, {"a.txt", "\xD6\xD0", "C:\\files\\report.txt"});
    const auto strings = callsOf("wkeCreateStringW");
    ASSERT_EQ(strings.size(), 3u);
    EXPECT_EQ(strings[0].arguments[0], "a.txt");
    // "a.txt" has 5 characters, so the length given is 10.
    EXPECT_EQ(strings[0].arguments[1], "10");
    EXPECT_EQ(strings[1].arguments[0], "\xE4\xB8\xAD");
    // The code page 936 name converts to one character, so its length is 2.
    EXPECT_EQ(strings[1].arguments[1], "2");
    // The doubled length stays inside the text's own storage, which holds zero units
    // after the text: a name long enough to be stored in a heap block of its own shows it.
    EXPECT_EQ(strings[2].arguments[0], "C:\\files\\report.txt");
    // 19 characters give 38, and the stub reports the 19 units after the text as zero.
    EXPECT_EQ(strings[2].arguments[1], "38");
    EXPECT_EQ(strings[2].arguments.at(2), "then 19 zero units");
    const Strings drag = onlyCall("wkeSetDragFiles");
    ASSERT_EQ(drag.size(), 5u);
    EXPECT_EQ(drag[1], "5,6");
    EXPECT_EQ(drag[2], "105,206");
    // The count is 3, one for each file.
    EXPECT_EQ(drag[4], "3");
}

TEST_F(HostViewTest, EditorCommandsReachTheEngineInTheirOrder) {
    host_.editorSelectAll();
    host_.editorDelete();
    // The log keeps the calls in order, so the select-all must come before the delete.
    const auto calls = standIn.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "wkeEditorSelectAll");
    EXPECT_EQ(calls[1].name, "wkeEditorDelete");
}

// ---- Start of the engine ----

TEST_F(HostTest, TheEngineStartsOnceWithItsSettingsBlock) {
    startWebEngine({.useSettings = true});
    unsigned char block[212];
    // Filling with 0xCC first shows any byte the stub did not write, which a zero fill would hide.
    std::memset(block, 0xCC, sizeof(block));
    ASSERT_EQ(control.stubSettingsBlock(block, sizeof(block)), 212);
    // The first 208 bytes of the settings block are zero, followed by a four-byte little-endian
    // field that holds 4.
    for (int i = 0; i < 208; ++i) ASSERT_EQ(block[i], 0) << i;
    EXPECT_EQ(block[208], 4);
    EXPECT_EQ(block[209], 0);
    EXPECT_EQ(block[210], 0);
    EXPECT_EQ(block[211], 0);
    // Starting the engine also installs a Tab key hook and keeps its handle.
    EXPECT_NE(tabKeyHookHandle(), nullptr);
    // The view's own start then does nothing more than ask.
    control.stubClearCallLog();
    // The engine is already started, so createView only asks whether it is initialized and starts
    // nothing.
    ASSERT_TRUE(host_.createView(window_, false));
    EXPECT_EQ(callsOf("wkeIsInitialize").size(), 1u);
    EXPECT_TRUE(callsOf("wkeInitialize").empty());
    EXPECT_TRUE(callsOf("wkeInitializeEx").empty());
    EXPECT_TRUE(violations().empty());
}

TEST_F(HostTest, ANamedFolderWithTheDllBindsTheEngineFromThereFirst) {
    // The library object is created for a copy in a folder named elsewhere under the program
    // folder.
    const EngineLibrary library(programFolder() + L"elsewhere\\mb.dll");
    std::string folder = wideToText(programFolder());
    folder.pop_back();  // without the closing "\"
    // The named folder is the program folder, which also holds mb.dll; the checks expect that file
    // to be bound instead of the library's own path.
    startWebEngine({.loadDll = true, .dllFolder = folder}, library);
    EXPECT_TRUE(library.loaded());
    EXPECT_EQ(library.path(), programFolder() + L"mb.dll");
    EXPECT_EQ(callsOf("wkeInitialize").size(), 1u);
}

// With the engine beside the program, that file is the one bound, whatever else the
// library search finds: its copies in the current folder and on PATH stay unloaded.
TEST(ProgramEngine, IsTheFileBesideTheProgramAndNoCopyTheSearchFinds) {
    const std::wstring beside = folderOfThisProgram() + L"mb.dll";
    const ScratchFolder scratch(L"decoys");
    // Copies of the same file are placed in the current folder and on PATH; ready() must hold, or
    // the test would prove nothing.
    const SearchPathDecoys decoys(scratch, beside, L"mb.dll");
    ASSERT_TRUE(decoys.ready());
    // The address of a bound entry point shows which loaded module it came from.
    const auto entry = reinterpret_cast<const wchar_t*>(reinterpret_cast<void*>(programEngine().api().wkeCreateWebView));
    ASSERT_NE(entry, nullptr);
    HMODULE module = nullptr;
    // UNCHANGED_REFCOUNT finds the module without taking a reference that would have to be
    // released.
    ASSERT_TRUE(::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                     entry, &module));
    wchar_t file[MAX_PATH] = {};
    ::GetModuleFileNameW(module, file, MAX_PATH);
    // Windows paths ignore case, so the names are compared without case.
    EXPECT_EQ(::lstrcmpiW(file, beside.c_str()), 0) << wideToUtf8(file);
    EXPECT_EQ(::GetModuleHandleW(decoys.inCurrentFolder().c_str()), nullptr);
    EXPECT_EQ(::GetModuleHandleW(decoys.onPath().c_str()), nullptr);
}

// ---- Calls from other threads ----

TEST_F(HostViewTest, ACallFromAnotherThreadIsMadeOnTheViewsThread) {
    control.stubSetContentSize(view(), 4, 5);
    int width = -1;
    Bytes capture;
    bool done = false;
    // Both calls run on a second thread; this thread pumps messages, and that is where the view's
    // thread carries them out.
    std::thread other([&] {
        width = host_.width();
        capture = host_.capturePageBitmap();
        done = true;
    });
    // pumpUntil keeps serving posted calls until the other thread is done; a join before this
    // point would block the pump and the other thread with it.
    EXPECT_TRUE(pumpUntil([&] { return done; }));
    other.join();
    EXPECT_EQ(width, 300);
    // 54 header bytes plus 4 × 5 pixels of 4 bytes each: 134.
    EXPECT_EQ(capture.size(), 54u + 4 * 5 * 4);
    // Every engine call, including the capture's resizes and paint, ran on this test's thread.
    for (const EngineCall& call : standIn.calls()) EXPECT_EQ(call.thread, ::GetCurrentThreadId()) << call.name;
    EXPECT_TRUE(violations().empty());
}

// Without a view there is no thread to carry a call to: one from another thread than
// the host's is refused, before any view and after the view is gone.
TEST_F(HostTest, WithoutAViewACallFromAnotherThreadReachesNoEngine) {
    // Runs both calls on a new thread, joins it and then pumps, so any call that had been posted
    // would have run before the checks.
    const auto callFromAnotherThread = [&](WebViewHost& host) {
        int width = -1;
        std::thread([&] {
            host.setZoomFactor(2.0f);
            width = host.width();
        }).join();
        pumpMessages();
        return width;
    };
    // The view is made and then destroyed, so the host has had a view but has none now.
    ASSERT_TRUE(host_.createView(window_, false));
    host_.destroyView();
    control.stubClearCallLog();
    EXPECT_EQ(callFromAnotherThread(host_), 0);
    WebViewHost never;
    EXPECT_EQ(callFromAnotherThread(never), 0);
    EXPECT_TRUE(callsOf("wkeSetZoomFactor").empty());
    EXPECT_TRUE(callsOf("wkeGetWidth").empty());
    EXPECT_TRUE(violations().empty());
}

TEST_F(HostTest, ACallThatCannotReachTheViewsThreadInTimeAnswersNeutrallyAndNeverRuns) {
    WebViewHostOptions options;
    // Limits how long a call from another thread waits for the view's thread: 30 ms.
    options.crossThreadWaitMilliseconds = 30;
    WebViewHost host(options);
    ASSERT_TRUE(host.createView(window_, false));
    control.stubClearCallLog();
    int width = -1;
    // The caller gives up after 30 ms, so width gets the neutral 0.
    std::thread([&] { width = host.width(); }).join();  // this thread pumps nothing meanwhile
    EXPECT_EQ(width, 0);
    pumpMessages();  // the posted call is dropped, not made late
    EXPECT_TRUE(callsOf("wkeGetWidth").empty());
    host.destroyView();
}

}  // namespace
}  // namespace zorv::testing_support
