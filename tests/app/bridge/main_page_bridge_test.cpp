// The main page's "sendMessage" driven as the page drives it: through the stand-in
// engine's bound-function call on the real panel, reading the reply, the files, the
// clipboard and the scripts run in the page.
#include "app/bridge/main_page_bridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/bridge/input_box.h"
#include "app/config/command_id.h"
#include "app/config/launcher_threads.h"
#include "app/items/item_launcher.h"
#include "app/jobs/job_routines.h"
#include "app/windows/main_commands.h"
#include "app/windows/main_window_filter.h"
#include "tests/app/support/panel_fixture.h"
#include "tests/support/allocation_ledger.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::PanelFixture;

// The reply kinds that a bound call hands back and that the tests compare with each reply's
// "kind". A call on a name that was never bound answers -1 instead, as the Debug test outside
// debug mode shows.
constexpr int kUndefined = ZORV_STANDIN_UNDEFINED;
constexpr int kTrue = ZORV_STANDIN_TRUE;
constexpr int kFalse = ZORV_STANDIN_FALSE;
constexpr int kString = ZORV_STANDIN_STRING;

// One row of the reply table. The cfg text is written before the panel is made, and the page's
// arguments go to "sendMessage" as strings. The reply's text is compared only when the expected
// kind is a string.
struct ReplyCase {
    const char* name;
    std::string cfg;                 // lines of "cfg.ini"
    std::vector<std::string> call;   // the page's arguments
    int kind;                        // the reply's kind
    std::string text;                // a string reply's text
};

class MainPageReplies : public PanelFixture, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(MainPageReplies, AnswerAsTheVocabularySays) {
    const ReplyCase& c = GetParam();
    writeCfg(c.cfg);
    // Every row sees the same item file. That lets the "JDB"/"load" row expect this exact text
    // back, and the other rows run with items present.
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const PageReply reply = callPage("sendMessage", c.call);
    EXPECT_EQ(reply.kind, c.kind);
    if (c.kind == kString) {
        EXPECT_EQ(reply.text, c.text);
    }
}

// Commands are matched by exact case: "jdb" in lower case falls through to undefined, as an
// unknown command does. An unknown sub-word answers undefined for "LANG" and "loadCfg", and false
// for "JDB" and "resize".
INSTANTIATE_TEST_SUITE_P(Rows, MainPageReplies, ::testing::Values(
    ReplyCase{"LangGet", "", {"LANG", "get"}, kString, R"({"title":"main-cn","n":1})"},
    ReplyCase{"LangOther", "", {"LANG", "set"}, kUndefined, ""},
    ReplyCase{"JdbLoad", "", {"JDB", "load"}, kString, "{\"items\":[1]}"},
    ReplyCase{"JdbOther", "", {"JDB", "drop"}, kFalse, ""},
    ReplyCase{"NewVersionCheckOn", "newVersionCheck=1\r\n", {"loadCfg", "newVersionCheck"}, kTrue, ""},
    ReplyCase{"NewVersionCheckOff", "newVersionCheck=0\r\n", {"loadCfg", "newVersionCheck"}, kFalse, ""},
    ReplyCase{"GetVersion", "", {"loadCfg", "getVersion"}, kString, "1.3.3"},
    ReplyCase{"LoadCfgOther", "", {"loadCfg", "nothing"}, kUndefined, ""},
    ReplyCase{"SaveCfgAnswersNothing", "", {"saveCfg", "theme", "dark"}, kUndefined, ""},
    // The test system has no PowerShell: the Store-app list is an empty object.
    ReplyCase{"AppxGet", "", {"Appx", "get"}, kString, "{}"},
    ReplyCase{"ResizeOther", "", {"resize", "grow"}, kFalse, ""},
    ReplyCase{"ResizeMoveLocked", "lockPanelPosition=1\r\n", {"resize", "move"}, kFalse, ""},
    ReplyCase{"Button1001Unlisted", "", {"button", "1001"}, kUndefined, ""},
    ReplyCase{"OpenWithOtherKeyword", "", {"listIcon", "OPEN", "folder", "C:\\a"}, kUndefined, ""},
    ReplyCase{"EditIconViewCancelled", "", {"listIcon", "editIconView", "C:\\a.exe"}, kString, ""},
    ReplyCase{"EnvironmentPath", "", {"cmd", "deEnvironmentPath", "C:\\x"}, kString, "C:\\x"},
    ReplyCase{"CmdCopyUndefined", "", {"cmd", "copy", "undefined"}, kUndefined, ""},
    ReplyCase{"UnknownCommand", "", {"nothing", "at all"}, kUndefined, ""},
    ReplyCase{"CaseSensitive", "", {"jdb", "load"}, kUndefined, ""}),
    testing_support::CaseName());

// Plain fixture for single tests. Each test writes its cfg before makePanel, because settings such
// as winName are taken in as the panel is made.
class MainPageBridge : public PanelFixture {};
// Its cases that write the shared clipboard or run the system's move loop.
using MainPageBridgeSharedDesktop = MainPageBridge;

// The system's move loop that "resize"/"move" starts ends on Enter as on the button's
// release; a thread timer, which the loop dispatches, presses it.
struct MoveLoopEnder {
    // The timer callback gets no user pointer, so the panel and the count are shared through
    // statics. The test resets both before it starts the timer.
    static inline HWND panel = nullptr;
    static inline int ticks = 0;
    // Called on the test thread each time the move loop dispatches the timer. Posting Enter to the
    // panel ends the loop, and the count shows that the loop was entered and waited.
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        ++ticks;
        ::PostMessageW(panel, WM_KEYDOWN, VK_RETURN, 0);
    }
};

TEST_F(MainPageBridgeSharedDesktop, MoveRunsTheSystemsMoveLoopThenFitsThePanelIntoTheWorkArea) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    ::ShowWindow(panel(), SW_SHOW);
    // The panel is put 150 pixels left of the work area's left edge and 20 below its top. The fit
    // after the loop then has something to correct on one axis only: left must become work.left,
    // while top stays work.top + 20.
    RECT work{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    ::SetWindowPos(panel(), nullptr, work.left - 150, work.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The statics are set before the timer exists, so the first tick already posts to this panel.
    MoveLoopEnder::panel = panel();
    MoveLoopEnder::ticks = 0;
    // A null window and id 0 make a thread timer that fires every 50 ms. Its callback runs from
    // whatever loop pumps this thread's messages, the system's modal move loop included.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &MoveLoopEnder::tick);
    // The loop moves the panel by the cursor's distance from the point it starts at
    // (0, 0) whenever a mouse move comes, also one the system makes up when windows of
    // other tests come and go under the cursor: at that point, nothing moves it.
    ASSERT_TRUE(::SetCursorPos(0, 0));
    // The call blocks until the move loop ends, then answers true.
    EXPECT_EQ(callPage("sendMessage", {"resize", "move"}).kind, kTrue);
    ::KillTimer(nullptr, timer);
    EXPECT_GT(MoveLoopEnder::ticks, 0) << "the call came back from a loop that ran until the key";
    RECT rect{};
    ::GetWindowRect(panel(), &rect);
    EXPECT_EQ(rect.left, work.left) << "pulled back inside the work area";
    EXPECT_EQ(rect.top, work.top + 20);
}

// The "JDB"/"save" rows whose data is missing, or given as the texts "undefined", "null" or "".
// None of these counts as item data.
struct SaveCase {
    const char* name;
    std::vector<std::string> call;
};
class JdbSaveWithoutData : public PanelFixture, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(JdbSaveWithoutData, AnswersFalseAndKeepsTheItems) {
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    EXPECT_EQ(callPage("sendMessage", GetParam().call).kind, kFalse);
    // The items written before stay byte for byte.
    EXPECT_EQ(fileText(L"JDB.json"), "{\"items\":[1]}");
    // No temporary file is left beside them, so a refused save does not start the write.
    EXPECT_FALSE(fileExists(L"JDB.json.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Operands, JdbSaveWithoutData, ::testing::Values(
    SaveCase{"Missing", {"JDB", "save"}},
    SaveCase{"Undefined", {"JDB", "save", "undefined"}},
    SaveCase{"Null", {"JDB", "save", "null"}},
    SaveCase{"Empty", {"JDB", "save", ""}}),
    testing_support::CaseName());

// The page hands the data as a value of another kind than a string: its string form
// ("true", "false", "null") is no item data.
struct KindCase {
    // Only the third argument's kind reaches the bridge: its text is passed as null.
    const char* name;
    int kind;
};
class JdbSaveOfAValueThatIsNotAString : public PanelFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(JdbSaveOfAValueThatIsNotAString, AnswersFalseAndKeepsTheItems) {
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // The first two arguments are strings, and the third has the case's kind with a null text.
    // stubCallBound is called directly so that one argument can carry a kind other than string.
    const int kinds[] = {kString, kString, GetParam().kind};
    const char* texts[] = {"JDB", "save", nullptr};
    const char* reply = nullptr;
    // The bound call's return value is the reply kind. It must be false here, as for the string
    // operands above.
    EXPECT_EQ(control.stubCallBound("sendMessage", view(), 3, kinds, texts, &reply), kFalse);
    EXPECT_EQ(fileText(L"JDB.json"), "{\"items\":[1]}");
    EXPECT_FALSE(fileExists(L"JDB.json.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, JdbSaveOfAValueThatIsNotAString, ::testing::Values(
    KindCase{"True", kTrue},
    KindCase{"False", kFalse},
    KindCase{"Null", ZORV_STANDIN_NULL},
    KindCase{"Undefined", kUndefined}),
    testing_support::CaseName());

// Nine items are replaced by an empty list. The new text is shorter than the old, so the exact
// comparison would catch any tail of the old file left behind.
TEST_F(MainPageBridge, JdbSaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1,2,3,4,5,6,7,8,9]}");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    EXPECT_EQ(callPage("sendMessage", {"JDB", "save", "{\"items\":[]}"}).kind, kTrue);
    EXPECT_EQ(fileText(L"JDB.json"), "{\"items\":[]}");
    EXPECT_FALSE(fileExists(L"JDB.json.tmp"));
}

TEST_F(MainPageBridge, AFailedJdbSaveAnswersFalseAndKeepsTheOldFile) {
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // A folder in the temporary file's place: the new content cannot be written.
    ASSERT_TRUE(::CreateDirectoryW(scratch.pathOf(L"program\\JDB.json.tmp").c_str(), nullptr));
    EXPECT_EQ(callPage("sendMessage", {"JDB", "save", "{}"}).kind, kFalse);
    EXPECT_EQ(fileText(L"JDB.json"), "{\"items\":[1]}");
}

// With no item file the load still answers a string, an empty one, not false or undefined.
TEST_F(MainPageBridge, JdbLoadWithoutAFileAnswersAnEmptyText) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const PageReply reply = callPage("sendMessage", {"JDB", "load"});
    EXPECT_EQ(reply.kind, kString);
    EXPECT_EQ(reply.text, "");
}

// What the page receives of a file's bytes: the file as code page 936 text in UTF-16,
// as far as its first NUL (the engine's string call reads to it), byte for byte as the
// conversion has always given it.
struct LoadCase {
    const char* name;
    // The file's raw content, which may hold NUL and bytes that are not valid text in the code
    // page.
    std::string bytes;
};
// gtest prints a parameter with PrintTo when it reports a case. Printing only the row's name keeps
// the raw bytes out of the output.
void PrintTo(const LoadCase& row, std::ostream* out) { *out << row.name; }
class JdbLoadOfTheFile : public PanelFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(JdbLoadOfTheFile, AnswersTheFilesTextConverted) {
    const std::string& bytes = GetParam().bytes;
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", bytes);
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // The expected text is built the way the page must get it. The code-page text is widened, cut
    // at its first NUL by passing through c_str, then turned into UTF-8. For "NulInside", the 7
    // bytes "[1]\0[2]" become "[1]".
    const std::wstring wide = textToWide(bytes);
    const std::string expected = wideToUtf8(std::wstring(wide.c_str()));
    // Loading twice checks that the text handed over a second time, from what the bridge kept,
    // equals the first conversion.
    for (int load = 0; load < 2; ++load) {
        const PageReply reply = callPage("sendMessage", {"JDB", "load"});
        EXPECT_EQ(reply.kind, kString);
        EXPECT_EQ(reply.text, expected) << "load " << load;
    }
}

// The "Empty" row expects a string reply with no text, the same as a missing file.
INSTANTIATE_TEST_SUITE_P(Bytes, JdbLoadOfTheFile, ::testing::Values(
    LoadCase{"Empty", ""},
    LoadCase{"Gbk", "[\"\xD6\xD0\xCE\xC4\"]"},
    LoadCase{"InvalidBytes", "[\"\xFF\x80\xD6\x7F\"]\xD6"},
    LoadCase{"NulInside", std::string("[1]\0[2]", 7)}),
    testing_support::CaseName());

// Our own save is loaded next even when the file's stamp did not move (a file system
// that keeps times to two seconds gives a quick rewrite of the same size the old time).
TEST_F(MainPageBridge, AnOwnJdbSaveIsLoadedNextEvenWhenTheFileKeepsItsStamp) {
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const std::wstring path = scratch.pathOf(L"program\\JDB.json");
    // The stamp is read before any load or save, so that it can be put back on the file after the
    // save.
    WIN32_FILE_ATTRIBUTE_DATA before{};
    ASSERT_TRUE(::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &before));
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).text, "{\"items\":[1]}");
    // The save answers true and rewrites the file, which moves its last-write time.
    EXPECT_EQ(callPage("sendMessage", {"JDB", "save", "{\"items\":[2]}"}).kind, kTrue);
    {
        // Write-attributes access is enough for SetFileTime. The handle closes at the brace,
        // before the next load opens the file.
        const UniqueFileHandle file(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        // Only the last-write time is set back: creation and access are passed as null. Both item
        // texts are 13 bytes long, so the file now matches the loaded one in stamp and in size.
        ASSERT_TRUE(::SetFileTime(file.get(), nullptr, nullptr, &before.ftLastWriteTime));
    }
    // The load must answer the saved items. After its own save, the bridge therefore cannot go by
    // stamp and size alone.
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).text, "{\"items\":[2]}");
}

TEST_F(MainPageBridge, ALoadAfterTheFileChangedOutsideAnswersTheNewText) {
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    scratch.writeFile(L"program\\cache\\MemoryCacheKey.json", "[\"k\"]");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // The memory cache is switched on after the panel is made, since getMemoryCacheKey answers
    // "{}" while it is off.
    globals.settings->MemoryCache = 1;
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).text, "{\"items\":[1]}");
    EXPECT_EQ(callPage("sendMessage", {"loadCfg", "getMemoryCacheKey"}).text, "[\"k\"]");
    // Both files are rewritten from outside with longer texts, and each next load must see the
    // change.
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1,2]}");
    scratch.writeFile(L"program\\cache\\MemoryCacheKey.json", "[\"k\",\"l\"]");
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).text, "{\"items\":[1,2]}");
    EXPECT_EQ(callPage("sendMessage", {"loadCfg", "getMemoryCacheKey"}).text, "[\"k\",\"l\"]");
    // Once the file is deleted, the load answers the empty text, as when the file never existed.
    ASSERT_TRUE(::DeleteFileW(scratch.pathOf(L"program\\JDB.json").c_str()));
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).text, "");
}

// A large item file is handed to the engine from the kept text: loaded again, unchanged
// or changed to as many bytes, nothing near its size is allocated (no buffer, no copy
// to a string, no fresh UTF-16 text).
TEST_F(MainPageBridge, ALargeJdbLoadIsHandedOverWithoutCopiesOfTheText) {
    writeCfg("");
    // One MiB of '1' (1 << 20 = 1048576 bytes). The limit below is a sixteenth of that, 65536
    // bytes, far under a copy of the text or its 2 MiB UTF-16 form.
    const std::string items(1 << 20, '1');
    scratch.writeFile(L"program\\JDB.json", items);
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // Each load records its largest block under a ledger scoped to just the engine call. It then
    // checks that the reply still carries all 1048576 bytes.
    const auto load = [&] {
        const int kinds[] = {kString, kString};
        const char* texts[] = {"JDB", "load"};
        const char* reply = nullptr;
        std::size_t largest = 0;
        {
            const testing_support::AllocationLedger ledger;
            // If the ledger could not watch allocations, it would read zero; this check fails the
            // test instead of letting that zero pass.
            EXPECT_TRUE(ledger.watching());
            EXPECT_EQ(control.stubCallBound("sendMessage", view(), 2, kinds, texts, &reply), kString);
            largest = ledger.largestBlock();
        }
        EXPECT_EQ(std::string_view(reply != nullptr ? reply : "").size(), items.size());
        return largest;
    };
    (void)load();
    EXPECT_LT(load(), items.size() / 16) << "unchanged";
    // A file of equal length with other bytes: the changed text must still be handed over without
    // a block near its size.
    scratch.writeFile(L"program\\JDB.json", std::string(items.size(), '2'));
    EXPECT_LT(load(), items.size() / 16) << "changed to as many bytes";
}

TEST_F(MainPageBridge, APageFromAnotherAddressIsRefused) {
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // The first two addresses hold "velq:/" after other text, so a search for the own page's text
    // anywhere in the address would let them through. Each refused call answers undefined.
    for (const char* url : {"http://example.com/velq:/index.html", "file:///C:/velq:/x.html", "about:blank"}) {
        control.stubSetViewString(view(), ZORV_STANDIN_URL, url);
        EXPECT_EQ(callPage("sendMessage", {"JDB", "save", "{}"}).kind, kUndefined) << url;
        EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).kind, kUndefined) << url;
    }
    // None of the refused saves reached the file.
    EXPECT_EQ(fileText(L"JDB.json"), "{\"items\":[1]}");
    // Setting the view back to the own page shows that the refusals came from the address and not
    // from a panel that stopped answering.
    control.stubSetViewString(view(), ZORV_STANDIN_URL, "velq:/index.html");
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).kind, kString);
}

// The bound function is the same in every view: the settings view showing a page from
// elsewhere must not reach the panel's vocabulary through it.
TEST_F(MainPageBridge, ASettingsViewShowingAForeignPageIsRefused) {
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // The settings command gives the settings window a view of its own, which is then made to show
    // a foreign address.
    runMainCommand(globals, CommandId::Settings);
    const engine::View settings = globals.settingsWebView->viewHandle();
    ASSERT_NE(settings, nullptr);
    control.stubSetViewString(settings, ZORV_STANDIN_URL, "http://example.com/");
    // callPage's last argument picks the view the call comes from. Without it, the panel's view is
    // used.
    EXPECT_EQ(callPage("sendMessage", {"JDB", "save", "{}"}, settings).kind, kUndefined);
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}, settings).kind, kUndefined);
    EXPECT_EQ(fileText(L"JDB.json"), "{\"items\":[1]}");
    // The panel's own page still may.
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).kind, kString);
}

TEST_F(MainPageBridge, MemoryCacheKeyIsReadOnlyWithTheMemoryCacheOn) {
    writeCfg("");
    scratch.writeFile(L"program\\cache\\MemoryCacheKey.json", "[\"k\"]");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // While MemoryCache is 0, the answer is "{}" even though the key file exists. Once it is 1,
    // the answer is the file's text.
    globals.settings->MemoryCache = 0;
    EXPECT_EQ(callPage("sendMessage", {"loadCfg", "getMemoryCacheKey"}).text, "{}");
    globals.settings->MemoryCache = 1;
    EXPECT_EQ(callPage("sendMessage", {"loadCfg", "getMemoryCacheKey"}).text, "[\"k\"]");
}

TEST_F(MainPageBridge, SaveCfgWinTopWritesTheKeyAndMakesThePanelTopmostAtOnce) {
    writeCfg("winTop=0\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // (Wine keeps a window topmost once it was: only the way to topmost can be seen.)
    callPage("sendMessage", {"saveCfg", "winTop", "1"});
    EXPECT_EQ(setting("winTop"), "1");
    EXPECT_EQ(globals.settings->winTop, 1);
    // WS_EX_TOPMOST is set right after the call, so the style changed at once and not at a later
    // apply.
    EXPECT_NE(::GetWindowLongPtrW(panel(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_FALSE(fileExists(L"cfg.ini.tmp"));
}

TEST_F(MainPageBridge, SaveCfgKeepsTheOtherKeysAndChangesOnlyTheRecordFieldsItNames) {
    writeCfg("theme=blue\r\nwinName=Mine\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // timeShutdown is taken into the settings record at once. winName reaches the file only, and
    // the record keeps the value it was made with.
    callPage("sendMessage", {"saveCfg", "timeShutdown", "22:30"});
    callPage("sendMessage", {"saveCfg", "winName", "Other"});
    EXPECT_EQ(globals.settings->timeShutdown, "22:30");
    EXPECT_EQ(globals.settings->winName, "Mine");  // until the next apply
    EXPECT_EQ(setting("winName"), "Other");
    EXPECT_EQ(setting("theme"), "blue");
    // A key named "undefined" is stored with the value "^_^", not the page's "x". The test holds
    // that as it stands.
    callPage("sendMessage", {"saveCfg", "undefined", "x"});
    EXPECT_EQ(setting("undefined"), "^_^");
}

TEST_F(MainPageBridge, KeyCaptureSendsTheKeyTextToTheNamedElementAndSwallowsCharacters) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // keyCapture "1" starts capturing into the element with id "hotkeyInput", and
    // globals.keyCaptures->main records it.
    callPage("sendMessage", {"cmd", "keyCapture", "1", "hotkeyInput"});
    EXPECT_EQ(globals.keyCaptures->main.on, 1);
    const std::size_t mark = scripts().size();
    // The panel answers both messages with 1. Only the key down sends a script, which writes the
    // key's name into the element through jQuery; the character adds none.
    EXPECT_EQ(::SendMessageW(panel(), WM_KEYDOWN, VK_F5, 0), 1);
    EXPECT_EQ(::SendMessageW(panel(), WM_CHAR, 'a', 0), 1);
    EXPECT_EQ(scriptsSince(mark), std::vector<std::string>{"javascript:$('#hotkeyInput').val('F5');"});
    // "0" ends the capture and clears the element name. A later F5 then adds no script, so the
    // count since the mark stays at one.
    callPage("sendMessage", {"cmd", "keyCapture", "0", "hotkeyInput"});
    EXPECT_EQ(globals.keyCaptures->main.on, 0);
    EXPECT_EQ(globals.keyCaptures->main.element, "");
    ::SendMessageW(panel(), WM_KEYDOWN, VK_F5, 0);
    EXPECT_EQ(scriptsSince(mark).size(), 1u);
}

TEST_F(MainPageBridgeSharedDesktop, GetClipboardTextHandsTheTextOnceAndEmptiesIt) {
    watchesClipboard = true;
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // The first getClipboardText hands over the stored text and empties it, so a second call
    // answers the empty text.
    globals.appState->clipboardText = "copied";
    EXPECT_EQ(callPage("sendMessage", {"getClipboardText"}).text, "copied");
    EXPECT_EQ(globals.appState->clipboardText, "");
    EXPECT_EQ(callPage("sendMessage", {"getClipboardText"}).text, "");
}

TEST_F(MainPageBridgeSharedDesktop, SetClipboardTextWritesTheClipboardWithoutTellingThePage) {
    watchesClipboard = true;
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // Messages queued while the panel was made are handled first, so the script mark is taken
    // after any scripts they send.
    pumpMessages();
    const std::size_t mark = scripts().size();
    EXPECT_EQ(callPage("sendMessage", {"setClipboardText", "from the page"}).kind, kUndefined);
    // ignoreClipboardChange is back at 0 once the call returns.
    EXPECT_EQ(globals.appState->ignoreClipboardChange, 0);
    EXPECT_EQ(readClipboardText(panel()), "from the page");
    // The change notification comes after the write has ended.
    ::SendMessageW(panel(), WM_CLIPBOARDUPDATE, 0, 0);
    pumpMessages();
    // No script since the mark: the page's own write is not reported back to it.
    EXPECT_EQ(scriptsSince(mark), std::vector<std::string>{});
}

TEST_F(MainPageBridgeSharedDesktop, CopyCompletePathPutsThePathWithoutItsUrlPrefixOnTheClipboard) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // The "URL:" prefix of a web-link item is removed before the path reaches the clipboard, and
    // the call answers true.
    EXPECT_EQ(callPage("sendMessage", {"listIcon", "COPY", "CompletePath", "URL:http://example.com/"}).kind, kTrue);
    EXPECT_EQ(readClipboardText(panel()), "http://example.com/");
}

TEST_F(MainPageBridgeSharedDesktop, CmdCopyWritesTheOperandAndShowsNoBox) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    callPage("sendMessage", {"cmd", "copy", "some text"});
    EXPECT_EQ(readClipboardText(panel()), "some text");
    // The operand "null" leaves the clipboard's earlier text in place, and neither call shows a
    // message box.
    callPage("sendMessage", {"cmd", "copy", "null"});
    EXPECT_EQ(readClipboardText(panel()), "some text");
    EXPECT_TRUE(system.boxes().empty());
}

// mode is the fourth argument of "listIcon"/"RUN". staysVisible is the panel's expected visibility
// after the call.
struct RunCase {
    const char* name;
    std::string cfg;
    std::string mode;
    bool staysVisible;
};
class RunHidesThePanel : public PanelFixture, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunHidesThePanel, UnlessTheModeSaysNoHide) {
    writeCfg(GetParam().cfg);
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    ASSERT_TRUE(::IsWindowVisible(panel()));
    // RUN's last operands are the path and two empty strings.
    callPage("sendMessage", {"listIcon", "RUN", GetParam().mode, "C:\\a.exe", "", ""});
    EXPECT_EQ(::IsWindowVisible(panel()) != FALSE, GetParam().staysVisible);
}

// NOHIDE is found in any letter case and also inside a comma list ("admin,NOHIDE"). With
// hidePanelRun=0, the panel stays visible whatever the mode.
INSTANTIATE_TEST_SUITE_P(Modes, RunHidesThePanel, ::testing::Values(
    RunCase{"Hides", "hidePanelRun=1\r\n", "open", false},
    RunCase{"NoHideAnyCase", "hidePanelRun=1\r\n", "admin,NOHIDE", true},
    RunCase{"NoHideExact", "hidePanelRun=1\r\n", "noHide", true},
    RunCase{"SettingOff", "hidePanelRun=0\r\n", "open", true}),
    testing_support::CaseName());

TEST_F(MainPageBridge, DebugReloadsOnlyInDebugModeAndAnswersFalseForOtherWords) {
    writeCfg("debug=1\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // The call log is cleared after the panel is made, so reloads made while the view was created
    // are not counted.
    control.stubClearCallLog();
    // "debug" reloads the view once and answers undefined. Any other word answers false and
    // reloads nothing.
    EXPECT_EQ(callPage("Debug", {"debug", "6001"}).kind, kUndefined);
    EXPECT_EQ(standIn.callsOf("wkeReload").size(), 1u);
    EXPECT_EQ(callPage("Debug", {"other", "6001"}).kind, kFalse);
    EXPECT_EQ(standIn.callsOf("wkeReload").size(), 1u);
}

TEST_F(MainPageBridge, DebugIsNotBoundOutsideDebugMode) {
    writeCfg("debug=0\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // -1: the name "Debug" is not bound at all.
    EXPECT_EQ(callPage("Debug", {"debug", "6001"}).kind, -1);
}

TEST_F(MainPageBridge, AlertAndConfirmAskTheUserWithTheWindowName) {
    writeCfg("winName=Mine\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // boxAnswer sets what the next box returns. IDYES becomes confirm's 1, IDNO becomes 0, and an
    // alert answers 1.
    system.boxAnswer = IDYES;
    EXPECT_EQ(control.stubFireConfirm(view(), "sure?"), 1);
    system.boxAnswer = IDNO;
    EXPECT_EQ(control.stubFireConfirm(view(), "sure?"), 0);
    EXPECT_EQ(control.stubFireAlert(view(), "hello"), 1);
    const auto boxes = system.boxes();
    ASSERT_EQ(boxes.size(), 3u);
    // Boxes are recorded in call order: the two confirms at 0 and 1, the alert at 2. Confirm asks
    // yes/no on top and the alert is only on top. The alert's caption is the configured winName,
    // and its owner is the panel.
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_TOPMOST | MB_YESNO));
    EXPECT_EQ(boxes[2].text, L"hello");
    EXPECT_EQ(boxes[2].caption, L"Mine");
    EXPECT_EQ(boxes[2].owner, panel());
    EXPECT_EQ(boxes[2].flags, static_cast<UINT>(MB_TOPMOST));
}

// The message reaches the box in the engine's UTF-16, also where code page 936 has no
// such character.
TEST_F(MainPageBridge, AlertShowsCharactersOutsideTheCodePage) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // The engine hands the message as UTF-8. It must arrive as the wide text below, the character
    // beyond U+FFFF included as a surrogate pair.
    EXPECT_EQ(control.stubFireAlert(view(), "\xF0\x9F\x98\x80 \xED\x95\x9C"), 1);
    const auto boxes = system.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"\U0001F600 \uD55C");
}

// The prompt's box, answered from a helper thread: what it showed, then the button.
struct PromptSeen {
    // The edit box's text as the box opened, and the window that owns the box.
    std::wstring initialText;
    HWND owner = nullptr;
};
// Polls for up to 1000 rounds of 10 ms, about ten seconds, for a visible dialog of the standard
// class "#32770" in this process. It types into the box's edit, posts the button and returns what
// it saw, or an empty record if no box came.
PromptSeen answerPrompt(const wchar_t* typed, WORD button) {
    PromptSeen seen;
    for (int i = 0; i < 1000; ++i) {
        for (HWND box = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box != nullptr;
             box = ::FindWindowExW(nullptr, box, L"#32770", nullptr)) {
            DWORD process = 0;
            ::GetWindowThreadProcessId(box, &process);
            // Dialogs of other processes and hidden ones are skipped, so boxes elsewhere on the
            // shared desktop are left alone.
            if (process != ::GetCurrentProcessId() || !::IsWindowVisible(box)) continue;
            wchar_t text[64] = {};
            ::GetDlgItemTextW(box, kInputBoxEditId, text, 64);
            seen.initialText = text;
            seen.owner = ::GetWindow(box, GW_OWNER);
            ::SetDlgItemTextW(box, kInputBoxEditId, typed);
            ::PostMessageW(box, WM_COMMAND, button, 0);
            return seen;
        }
        ::Sleep(10);
    }
    return seen;
}

TEST_F(MainPageBridge, PromptHandsBackWhatTheUserTypedOnOk) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    PromptSeen seen;
    // The prompt's box holds the test thread in its modal loop, so the box is answered from
    // another thread. join comes after the call returns.
    std::thread helper([&] { seen = answerPrompt(L"typed", IDOK); });
    const char* result = nullptr;
    const int answer = control.stubFirePrompt(view(), "Name?", "given", &result);
    helper.join();
    EXPECT_EQ(answer, 1);
    // On OK the answer is 1, and result points at the typed text.
    EXPECT_STREQ(result, "typed");
    EXPECT_EQ(seen.initialText, L"given");
    EXPECT_EQ(seen.owner, panel());
}

TEST_F(MainPageBridge, PromptAnswersFalseOnCancel) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    std::thread helper([] { answerPrompt(L"typed", IDCANCEL); });
    const char* result = nullptr;
    const int answer = control.stubFirePrompt(view(), "Name?", "given", &result);
    helper.join();
    // Cancel answers 0.
    EXPECT_EQ(answer, 0);
}

// ---- The settings object ----

TEST(MainPageConfig, UpdatesAreAllowedOnlyThreeDaysAhead) {
    // An equal date and one two days ahead give false; three days ahead gives true.
    EXPECT_FALSE(updatesAllowed(20261215, 20261215));
    EXPECT_FALSE(updatesAllowed(20261217, 20261215));
    EXPECT_TRUE(updatesAllowed(20261218, 20261215));
}

// Every member in its place, type and source: each setting stored with a value of its
// own (the flags against their defaults, every number different), so that a member read
// from another field, or written in another type, shows.
TEST_F(MainPageBridge, GetJsonHoldsTheSettingsInThePagesTypes) {
    // Worked values: tabHoverDelay=-5 comes out as 0, disableDoubleClick is read into
    // disableDoubleClickRun, and winName becomes getTitle. disableTabHover=1 comes out false,
    // while its absence gives true in the Empty row below. soList's third field "TRUE" gives
    // encode true, and only the entry before "#br#" appears.
    writeCfg("winName=W\r\nlistType=2\r\nlayoutType=3\r\nlistTypeIcon=4\r\n"
             "tipTool=0\r\ntipToolName=1\r\ntipToolPath=0\r\ntipToolParam=1\r\ntipToolKey=0\r\n"
             "tipToolPriority=1\r\ntipToolRemark=0\r\ndisableDoubleClick=1\r\nmouseMiddleRunAll=0\r\n"
             "disableTabHover=1\r\nmouseWheelTab=1\r\nwinOpacity=85\r\nenableTabHoverDelay=1\r\n"
             "tabHoverDelay=-5\r\nrightDoublelclickHide=1\r\nlayoutLeftWidth=120\r\ndblclickNewCategory=0\r\n"
             "dblclickReName=1\r\nwakeNotScrolling=0\r\nmouseMiddleRun=0\r\ntopGroupTip=1\r\n"
             "topBtnSearch=0\r\ntopBtnMenu=1\r\ntopBtnClose=0\r\nfullScreenMode=0\r\nlayouNameLine=5\r\n"
             "searchPath=1\r\nsearchRemark=0\r\nsearchCondFirstLetter=0\r\nsearchCondPinyin=1\r\n"
             "soList=a|b|TRUE|d|e#br#x|y\r\nwinTop=0\r\nhelpUri=http://help/\r\nmainFontSize=110\r\n"
             "timeShutdownEnable=1\r\ntimeShutdown=22:15\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    EXPECT_EQ(callPage("sendMessage", {"loadCfg", "getJson"}).text,
              "{\"isAdmin\":false,\"getTitle\":\"W\",\"listType\":2,\"layoutType\":3,\"listTypeIcon\":4,"
              "\"tipTool\":false,\"tipToolName\":true,\"tipToolPath\":false,\"tipToolParam\":true,"
              "\"tipToolKey\":false,\"tipToolPriority\":true,\"tipToolRemark\":false,"
              "\"disableDoubleClickRun\":true,\"mouseMiddleRunAll\":false,\"disableTabHover\":false,"
              "\"mouseWheelTab\":true,\"winOpacity\":85,\"enableTabHoverDelay\":true,\"tabHoverDelay\":0,"
              "\"rightDoublelclickHide\":true,\"layoutLeftWidth\":120,\"dblclickNewCategory\":false,"
              "\"dblclickReName\":true,\"wakeNotScrolling\":false,\"mouseMiddleRun\":false,"
              "\"topGroupTip\":true,\"topBtnSearch\":false,\"topBtnMenu\":true,\"topBtnClose\":false,"
              "\"fullScreenMode\":false,\"layouNameLine\":5,\"searchPath\":true,\"searchRemark\":false,"
              "\"searchCondFirstLetter\":false,\"searchCondPinyin\":true,"
              "\"soList\":[{\"key\":\"a\",\"name\":\"b\",\"encode\":true,\"ico\":\"d\",\"url\":\"e\"}],"
              "\"winTop\":false,\"helpUri\":\"http://help/\",\"mainFontSize\":110,"
              "\"timeShutdownEnable\":true,\"timeShutdown\":\"22:15\"}");
}

// Every member of the main page's object, in its order and type: from an empty file, and
// from a file where each key has a value other than its default.
struct PageObjectCase {
    const char* name;
    std::string cfg;
    bool admin;
    std::string json;
};
class MainPageObject : public PanelFixture, public ::testing::WithParamInterface<PageObjectCase> {};

TEST_P(MainPageObject, HoldsEveryMemberFromItsField) {
    writeCfg(GetParam().cfg);
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // isAdmin comes from the app state, not the file. It is set by hand after the panel is made
    // and before the object is asked for.
    globals.appState->isAdmin = GetParam().admin ? 1 : 0;
    EXPECT_EQ(callPage("sendMessage", {"loadCfg", "getJson"}).text, GetParam().json);
}

// The Empty row shows the defaults: title "Zorv", layoutType 1, winOpacity 100, tabHoverDelay 50,
// layoutLeftWidth 100, mainFontSize 100, timeShutdown "23:30", an empty soList. In OtherValues, a
// third soList field "c" gives encode false.
INSTANTIATE_TEST_SUITE_P(Files, MainPageObject, ::testing::Values(
    PageObjectCase{"Empty", "", false,
        R"({"isAdmin":false,"getTitle":"Zorv","listType":0,"layoutType":1,"listTypeIcon":0,"tipTool":true,)"
        R"("tipToolName":true,"tipToolPath":true,"tipToolParam":true,"tipToolKey":true,"tipToolPriority":true,)"
        R"("tipToolRemark":true,"disableDoubleClickRun":false,"mouseMiddleRunAll":false,"disableTabHover":true,)"
        R"("mouseWheelTab":false,"winOpacity":100,"enableTabHoverDelay":false,"tabHoverDelay":50,)"
        R"("rightDoublelclickHide":false,"layoutLeftWidth":100,"dblclickNewCategory":true,"dblclickReName":true,)"
        R"("wakeNotScrolling":true,"mouseMiddleRun":true,"topGroupTip":true,"topBtnSearch":true,"topBtnMenu":true,)"
        R"("topBtnClose":true,"fullScreenMode":true,"layouNameLine":0,"searchPath":false,"searchRemark":false,)"
        R"("searchCondFirstLetter":true,"searchCondPinyin":true,"soList":[],"winTop":true,"helpUri":"",)"
        R"("mainFontSize":100,"timeShutdownEnable":false,"timeShutdown":"23:30"})"},
    PageObjectCase{"OtherValues",
        "winName=W\r\nlistType=2\r\nlayoutType=3\r\nlistTypeIcon=4\r\ntipTool=0\r\ntipToolName=0\r\n"
        "tipToolPath=0\r\ntipToolParam=0\r\ntipToolKey=0\r\ntipToolPriority=0\r\ntipToolRemark=0\r\n"
        "disableDoubleClick=1\r\nmouseMiddleRunAll=1\r\ndisableTabHover=1\r\nmouseWheelTab=1\r\nwinOpacity=85\r\n"
        "enableTabHoverDelay=1\r\ntabHoverDelay=7\r\nrightDoublelclickHide=1\r\nlayoutLeftWidth=120\r\n"
        "dblclickNewCategory=0\r\ndblclickReName=0\r\nwakeNotScrolling=0\r\nmouseMiddleRun=0\r\ntopGroupTip=0\r\n"
        "topBtnSearch=0\r\ntopBtnMenu=0\r\ntopBtnClose=0\r\nfullScreenMode=0\r\nlayouNameLine=2\r\n"
        "searchPath=1\r\nsearchRemark=1\r\nsearchCondFirstLetter=0\r\nsearchCondPinyin=0\r\nsoList=a|b|c|d|e\r\n"
        "winTop=0\r\nhelpUri=h\r\nmainFontSize=110\r\ntimeShutdownEnable=1\r\ntimeShutdown=22:15\r\n",
        true,
        R"({"isAdmin":true,"getTitle":"W","listType":2,"layoutType":3,"listTypeIcon":4,"tipTool":false,)"
        R"("tipToolName":false,"tipToolPath":false,"tipToolParam":false,"tipToolKey":false,"tipToolPriority":false,)"
        R"("tipToolRemark":false,"disableDoubleClickRun":true,"mouseMiddleRunAll":true,"disableTabHover":false,)"
        R"("mouseWheelTab":true,"winOpacity":85,"enableTabHoverDelay":true,"tabHoverDelay":7,)"
        R"("rightDoublelclickHide":true,"layoutLeftWidth":120,"dblclickNewCategory":false,"dblclickReName":false,)"
        R"("wakeNotScrolling":false,"mouseMiddleRun":false,"topGroupTip":false,"topBtnSearch":false,)"
        R"("topBtnMenu":false,"topBtnClose":false,"fullScreenMode":false,"layouNameLine":2,"searchPath":true,)"
        R"("searchRemark":true,"searchCondFirstLetter":false,"searchCondPinyin":false,)"
        R"("soList":[{"key":"a","name":"b","encode":false,"ico":"d","url":"e"}],"winTop":false,"helpUri":"h",)"
        R"("mainFontSize":110,"timeShutdownEnable":true,"timeShutdown":"22:15"})"}),
    testing_support::CaseName());

// The update check stores today's date on every call, whatever it answers.
struct UpdateCheckCase {
    const char* name;
    std::string cfg;
    int kind;
};
class UpdateCheck : public PanelFixture, public ::testing::WithParamInterface<UpdateCheckCase> {};

TEST_P(UpdateCheck, AnswersByTheStoredDateAndStoresToday) {
    writeCfg(GetParam().cfg);
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // Today is read before and after the call, so a run that crosses midnight accepts either date.
    const std::string before = formatDateTime(std::nullopt, "yyyyMMdd");
    EXPECT_EQ(callPage("sendMessage", {"loadCfg", "isAllowUpdates"}).kind, GetParam().kind);
    const std::string after = formatDateTime(std::nullopt, "yyyyMMdd");
    const std::string stored = setting("lastCheckUpdateTime");
    EXPECT_TRUE(stored == before || stored == after) << stored << " stored on " << before;
    // No temporary cfg file is left after the date is stored.
    EXPECT_FALSE(fileExists(L"cfg.ini.tmp"));
}

// No stored date and an old date answer false; a date far in the future answers true.
INSTANTIATE_TEST_SUITE_P(Dates, UpdateCheck, ::testing::Values(
    UpdateCheckCase{"NoneStored", "", kFalse},
    UpdateCheckCase{"LongAgo", "lastCheckUpdateTime=20000101\r\n", kFalse},
    UpdateCheckCase{"FarAhead", "lastCheckUpdateTime=99991231\r\n", kTrue}),
    testing_support::CaseName());

// "saveCfg" of the timed shutdown starts or stops the panel's shutdown tick at once.
struct ShutdownSaveCase {
    const char* name;
    std::string cfg;
    std::string value;
    bool ticking;
};
class ShutdownSave : public PanelFixture, public ::testing::WithParamInterface<ShutdownSaveCase> {};

TEST_P(ShutdownSave, StartsOrStopsTheTickAtOnce) {
    writeCfg(GetParam().cfg);
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    callPage("sendMessage", {"saveCfg", "timeShutdownEnable", GetParam().value});
    // The key is written with the page's text as given, "true" included. The record holds 1 only
    // for "1".
    EXPECT_EQ(setting("timeShutdownEnable"), GetParam().value);
    EXPECT_EQ(globals.settings->timeShutdownEnable, GetParam().ticking ? 1 : 0);
    // The timer is there exactly when KillTimer finds it.
    EXPECT_EQ(::KillTimer(panel(), kShutdownTimerId) != FALSE, GetParam().ticking);
}

INSTANTIATE_TEST_SUITE_P(Values, ShutdownSave, ::testing::Values(
    ShutdownSaveCase{"On", "timeShutdownEnable=0\r\n", "1", true},
    ShutdownSaveCase{"Off", "timeShutdownEnable=1\r\n", "0", false},
    ShutdownSaveCase{"OtherTextIsOff", "timeShutdownEnable=1\r\n", "true", false}),
    testing_support::CaseName());

// The page's settings and about buttons hide the panel (the settings open by the menu).
struct ButtonCase {
    const char* name;
    const char* button;
};
class PanelButtons : public PanelFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PanelButtons, HideThePanel) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    ASSERT_TRUE(::IsWindowVisible(panel()));
    // Both buttons answer true and hide the panel. settingsWindowHandle stays null, so the
    // settings button opens no window by itself.
    EXPECT_EQ(callPage("sendMessage", {"button", GetParam().button}).kind, kTrue);
    EXPECT_FALSE(::IsWindowVisible(panel()));
    EXPECT_EQ(globals.appState->settingsWindowHandle, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PanelButtons, ::testing::Values(
    ButtonCase{"Settings", "1002"},
    ButtonCase{"About", "1003"}),
    testing_support::CaseName());

// A desktop shortcut of an item: a shell link to the expanded path with the launcher's
// note and the item's arguments, or an internet shortcut for a web link.
struct ShortcutCase {
    const char* name;
    std::string target;       // A3, below the program folder unless a web link
    std::string arguments;    // A5
    std::wstring linkArguments;
};
class DesktopShortcutRequest : public PanelFixture, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(DesktopShortcutRequest, MakesAShellLinkWithTheNoteAndTheArguments) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const ShortcutCase& c = GetParam();
    // The item's name "My tool" becomes "My tool.lnk" in the desktop folder.
    const std::vector<std::string> call = {"listIcon", "CREATE", "desktopShortcuts", c.target, "My tool", c.arguments};
    EXPECT_EQ(callPage("sendMessage", call).kind, kTrue);
    const std::vector<ShellLinkRequest> links = system.links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].linkPath, system.desktopPath() + L"My tool.lnk");
    // "%mp%" in the target is replaced by the program folder.
    EXPECT_EQ(links[0].target, system.programFolder() + L"\\tools\\a.exe");
    EXPECT_EQ(links[0].description, L"made by Zorv");
    // The arguments pass through unchanged, quotes included. The texts "null" and "undefined"
    // become empty arguments.
    EXPECT_EQ(links[0].arguments, c.linkArguments);
    EXPECT_EQ(links[0].workingDirectory, L"");
}

INSTANTIATE_TEST_SUITE_P(Operands, DesktopShortcutRequest, ::testing::Values(
    ShortcutCase{"WithArguments", "%mp%\\tools\\a.exe", "-x \"y z\"", L"-x \"y z\""},
    ShortcutCase{"NullArguments", "%mp%\\tools\\a.exe", "null", L""},
    ShortcutCase{"UndefinedArguments", "%mp%\\tools\\a.exe", "undefined", L""}),
    testing_support::CaseName());

TEST_F(MainPageBridge, ADesktopShortcutOfAWebLinkIsAnInternetShortcut) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    EXPECT_EQ(callPage("sendMessage", {"listIcon", "CREATE", "desktopShortcuts", "URL:http://example.com/", "site",
                                       "-x"}).kind,
              kTrue);
    // No shell link is made. Instead "site.url" on the desktop holds the address without its
    // "URL:" prefix, under the InternetShortcut section, and is read back here as an ini file.
    EXPECT_TRUE(system.links().empty());
    const std::string file = wideToText(system.desktopPath() + L"site.url");
    EXPECT_EQ(globals.iniFile->readString(file, "InternetShortcut", "URL", "missing"), "http://example.com/");
}

// The page's hot keys of items are registered for the panel; the next list replaces them.
TEST_F(MainPageBridge, RegHotKeyItemRegistersTheItemsKeysForThePanel) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // A combination no other test of the run registers: hot keys belong to the whole desktop.
    constexpr UINT kModifiers = MOD_WIN | MOD_CONTROL | MOD_SHIFT | MOD_ALT;
    // Registers the combination for this thread with id 7 and gives it back at once. A failure
    // means some window holds the key.
    const auto keyIsFree = [&] {
        if (!::RegisterHotKey(nullptr, 7, kModifiers, VK_NUMPAD7)) return false;
        ::UnregisterHotKey(nullptr, 7);
        return true;
    };
    ASSERT_TRUE(keyIsFree());
    // The key text names all four modifiers and the numpad 7 key; the call answers undefined.
    EXPECT_EQ(callPage("sendMessage", {"cmd", "RegHotKeyItem", R"([{"key":"Win+Ctrl+Shift+Alt+Num7","cid":3,"id":9}])"})
                  .kind,
              kUndefined);
    // The stored record is keyed "101", with cid and id kept as strings.
    EXPECT_EQ(globals.itemHotKeys->toJson(), R"({"101":{"key":"Win+Ctrl+Shift+Alt+Num7","cid":"3","id":"9"}})");
    EXPECT_FALSE(keyIsFree()) << "the panel holds it";
    // An empty list unregisters what the previous list held, so the key is free again.
    callPage("sendMessage", {"cmd", "RegHotKeyItem", "[]"});
    EXPECT_EQ(globals.itemHotKeys->toJson(), "{}");
    EXPECT_TRUE(keyIsFree());
}

// The item's folder opens on a thread of the launch threads' set, with the item selected.
TEST_F(MainPageBridge, OpenFileLocationOpensTheFolderOnALaunchThread) {
    writeCfg("");
    scratch.writeFile(L"program\\docs\\a.txt", "a");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // No launch thread exists before the call, and there is one after it.
    ASSERT_EQ(launchThreads(globals).size(), 0u);
    EXPECT_EQ(callPage("sendMessage", {"listIcon", "OPEN", "fileLocation", "%mp%\\docs\\a.txt"}).kind, kUndefined);
    EXPECT_EQ(launchThreads(globals).size(), 1u);
    // The shown path has "%mp%" expanded to the program folder.
    ASSERT_TRUE(system.waitForFolderThread()) << "the launch thread showed no folder";
    const auto shown = system.shownInFolder();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, system.programFolder() + L"\\docs\\a.txt");
    EXPECT_FALSE(shown[0].second);
}

}  // namespace
}  // namespace zorv
