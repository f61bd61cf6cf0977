// The main page's "sendMessage" driven as the page drives it: through the stand-in
// engine's bound-function call on the real panel, reading the reply, the files, the
// clipboard and the scripts run in the page.
#include "app/bridge/main_page_bridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/bridge/input_box.h"
#include "app/config/command_id.h"
#include "app/windows/main_commands.h"
#include "app/windows/main_window_filter.h"
#include "tests/app/support/panel_fixture.h"
#include "tests/support/allocation_ledger.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::PanelFixture;

constexpr int kUndefined = ZORV_STANDIN_UNDEFINED;
constexpr int kTrue = ZORV_STANDIN_TRUE;
constexpr int kFalse = ZORV_STANDIN_FALSE;
constexpr int kString = ZORV_STANDIN_STRING;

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
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const PageReply reply = callPage("sendMessage", c.call);
    EXPECT_EQ(reply.kind, c.kind);
    if (c.kind == kString) {
        EXPECT_EQ(reply.text, c.text);
    }
}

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

class MainPageBridge : public PanelFixture {};
// Its cases that write the shared clipboard or run the system's move loop.
using MainPageBridgeSharedDesktop = MainPageBridge;

// The system's move loop that "resize"/"move" starts ends on Enter as on the button's
// release; a thread timer, which the loop dispatches, presses it.
struct MoveLoopEnder {
    static inline HWND panel = nullptr;
    static inline int ticks = 0;
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        ++ticks;
        ::PostMessageW(panel, WM_KEYDOWN, VK_RETURN, 0);
    }
};

TEST_F(MainPageBridgeSharedDesktop, MoveRunsTheSystemsMoveLoopThenFitsThePanelIntoTheWorkArea) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    ::ShowWindow(panel(), SW_SHOW);
    RECT work{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    ::SetWindowPos(panel(), nullptr, work.left - 150, work.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveLoopEnder::panel = panel();
    MoveLoopEnder::ticks = 0;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &MoveLoopEnder::tick);
    // The loop moves the panel by the cursor's distance from the point it starts at
    // (0, 0) whenever a mouse move comes, also one the system makes up when windows of
    // other tests come and go under the cursor: at that point, nothing moves it.
    ASSERT_TRUE(::SetCursorPos(0, 0));
    EXPECT_EQ(callPage("sendMessage", {"resize", "move"}).kind, kTrue);
    ::KillTimer(nullptr, timer);
    EXPECT_GT(MoveLoopEnder::ticks, 0) << "the call came back from a loop that ran until the key";
    RECT rect{};
    ::GetWindowRect(panel(), &rect);
    EXPECT_EQ(rect.left, work.left) << "pulled back inside the work area";
    EXPECT_EQ(rect.top, work.top + 20);
}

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
    EXPECT_EQ(fileText(L"JDB.json"), "{\"items\":[1]}");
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
    const char* name;
    int kind;
};
class JdbSaveOfAValueThatIsNotAString : public PanelFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(JdbSaveOfAValueThatIsNotAString, AnswersFalseAndKeepsTheItems) {
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const int kinds[] = {kString, kString, GetParam().kind};
    const char* texts[] = {"JDB", "save", nullptr};
    const char* reply = nullptr;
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
    std::string bytes;
};
void PrintTo(const LoadCase& row, std::ostream* out) { *out << row.name; }
class JdbLoadOfTheFile : public PanelFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(JdbLoadOfTheFile, AnswersTheFilesTextConverted) {
    const std::string& bytes = GetParam().bytes;
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", bytes);
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const std::wstring wide = textToWide(bytes);
    const std::string expected = wideToUtf8(std::wstring(wide.c_str()));
    for (int load = 0; load < 2; ++load) {
        const PageReply reply = callPage("sendMessage", {"JDB", "load"});
        EXPECT_EQ(reply.kind, kString);
        EXPECT_EQ(reply.text, expected) << "load " << load;
    }
}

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
    WIN32_FILE_ATTRIBUTE_DATA before{};
    ASSERT_TRUE(::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &before));
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).text, "{\"items\":[1]}");
    EXPECT_EQ(callPage("sendMessage", {"JDB", "save", "{\"items\":[2]}"}).kind, kTrue);
    {
        const UniqueFileHandle file(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        ASSERT_TRUE(::SetFileTime(file.get(), nullptr, nullptr, &before.ftLastWriteTime));
    }
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).text, "{\"items\":[2]}");
}

TEST_F(MainPageBridge, ALoadAfterTheFileChangedOutsideAnswersTheNewText) {
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    scratch.writeFile(L"program\\cache\\MemoryCacheKey.json", "[\"k\"]");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    globals.settings->MemoryCache = 1;
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).text, "{\"items\":[1]}");
    EXPECT_EQ(callPage("sendMessage", {"loadCfg", "getMemoryCacheKey"}).text, "[\"k\"]");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1,2]}");
    scratch.writeFile(L"program\\cache\\MemoryCacheKey.json", "[\"k\",\"l\"]");
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).text, "{\"items\":[1,2]}");
    EXPECT_EQ(callPage("sendMessage", {"loadCfg", "getMemoryCacheKey"}).text, "[\"k\",\"l\"]");
    ASSERT_TRUE(::DeleteFileW(scratch.pathOf(L"program\\JDB.json").c_str()));
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).text, "");
}

// A large item file is handed to the engine from the kept text: loaded again, unchanged
// or changed to as many bytes, nothing near its size is allocated (no buffer, no copy
// to a string, no fresh UTF-16 text).
TEST_F(MainPageBridge, ALargeJdbLoadIsHandedOverWithoutCopiesOfTheText) {
    writeCfg("");
    const std::string items(1 << 20, '1');
    scratch.writeFile(L"program\\JDB.json", items);
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const auto load = [&] {
        const int kinds[] = {kString, kString};
        const char* texts[] = {"JDB", "load"};
        const char* reply = nullptr;
        std::size_t largest = 0;
        {
            const testing_support::AllocationLedger ledger;
            EXPECT_TRUE(ledger.watching());
            EXPECT_EQ(control.stubCallBound("sendMessage", view(), 2, kinds, texts, &reply), kString);
            largest = ledger.largestBlock();
        }
        EXPECT_EQ(std::string_view(reply != nullptr ? reply : "").size(), items.size());
        return largest;
    };
    (void)load();
    EXPECT_LT(load(), items.size() / 16) << "unchanged";
    scratch.writeFile(L"program\\JDB.json", std::string(items.size(), '2'));
    EXPECT_LT(load(), items.size() / 16) << "changed to as many bytes";
}

TEST_F(MainPageBridge, APageFromAnotherAddressIsRefused) {
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    for (const char* url : {"http://example.com/velq:/index.html", "file:///C:/velq:/x.html", "about:blank"}) {
        control.stubSetViewString(view(), ZORV_STANDIN_URL, url);
        EXPECT_EQ(callPage("sendMessage", {"JDB", "save", "{}"}).kind, kUndefined) << url;
        EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).kind, kUndefined) << url;
    }
    EXPECT_EQ(fileText(L"JDB.json"), "{\"items\":[1]}");
    control.stubSetViewString(view(), ZORV_STANDIN_URL, "velq:/index.html");
    EXPECT_EQ(callPage("sendMessage", {"JDB", "load"}).kind, kString);
}

// The bound function is the same in every view: the settings view showing a page from
// elsewhere must not reach the panel's vocabulary through it.
TEST_F(MainPageBridge, ASettingsViewShowingAForeignPageIsRefused) {
    writeCfg("");
    scratch.writeFile(L"program\\JDB.json", "{\"items\":[1]}");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    runMainCommand(globals, CommandId::Settings);
    const engine::View settings = globals.settingsWebView->viewHandle();
    ASSERT_NE(settings, nullptr);
    control.stubSetViewString(settings, ZORV_STANDIN_URL, "http://example.com/");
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
    EXPECT_NE(::GetWindowLongPtrW(panel(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_FALSE(fileExists(L"cfg.ini.tmp"));
}

TEST_F(MainPageBridge, SaveCfgKeepsTheOtherKeysAndChangesOnlyTheRecordFieldsItNames) {
    writeCfg("theme=blue\r\nwinName=Mine\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    callPage("sendMessage", {"saveCfg", "timeShutdown", "22:30"});
    callPage("sendMessage", {"saveCfg", "winName", "Other"});
    EXPECT_EQ(globals.settings->timeShutdown, "22:30");
    EXPECT_EQ(globals.settings->winName, "Mine");  // until the next apply
    EXPECT_EQ(setting("winName"), "Other");
    EXPECT_EQ(setting("theme"), "blue");
    callPage("sendMessage", {"saveCfg", "undefined", "x"});
    EXPECT_EQ(setting("undefined"), "^_^");
}

TEST_F(MainPageBridge, KeyCaptureSendsTheKeyTextToTheNamedElementAndSwallowsCharacters) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    callPage("sendMessage", {"cmd", "keyCapture", "1", "hotkeyInput"});
    EXPECT_EQ(globals.keyCaptures->main.on, 1);
    const std::size_t mark = scripts().size();
    EXPECT_EQ(::SendMessageW(panel(), WM_KEYDOWN, VK_F5, 0), 1);
    EXPECT_EQ(::SendMessageW(panel(), WM_CHAR, 'a', 0), 1);
    EXPECT_EQ(scriptsSince(mark), std::vector<std::string>{"javascript:$('#hotkeyInput').val('F5');"});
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
    globals.appState->clipboardText = "copied";
    EXPECT_EQ(callPage("sendMessage", {"getClipboardText"}).text, "copied");
    EXPECT_EQ(globals.appState->clipboardText, "");
    EXPECT_EQ(callPage("sendMessage", {"getClipboardText"}).text, "");
}

TEST_F(MainPageBridgeSharedDesktop, SetClipboardTextWritesTheClipboardWithoutTellingThePage) {
    watchesClipboard = true;
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    pumpMessages();
    const std::size_t mark = scripts().size();
    EXPECT_EQ(callPage("sendMessage", {"setClipboardText", "from the page"}).kind, kUndefined);
    EXPECT_EQ(globals.appState->ignoreClipboardChange, 0);
    EXPECT_EQ(readClipboardText(panel()), "from the page");
    // The change notification comes after the write has ended.
    ::SendMessageW(panel(), WM_CLIPBOARDUPDATE, 0, 0);
    pumpMessages();
    EXPECT_EQ(scriptsSince(mark), std::vector<std::string>{});
}

TEST_F(MainPageBridgeSharedDesktop, CopyCompletePathPutsThePathWithoutItsUrlPrefixOnTheClipboard) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    EXPECT_EQ(callPage("sendMessage", {"listIcon", "COPY", "CompletePath", "URL:http://example.com/"}).kind, kTrue);
    EXPECT_EQ(readClipboardText(panel()), "http://example.com/");
}

TEST_F(MainPageBridgeSharedDesktop, CmdCopyWritesTheOperandAndShowsNoBox) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    callPage("sendMessage", {"cmd", "copy", "some text"});
    EXPECT_EQ(readClipboardText(panel()), "some text");
    callPage("sendMessage", {"cmd", "copy", "null"});
    EXPECT_EQ(readClipboardText(panel()), "some text");
    EXPECT_TRUE(system.boxes().empty());
}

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
    callPage("sendMessage", {"listIcon", "RUN", GetParam().mode, "C:\\a.exe", "", ""});
    EXPECT_EQ(::IsWindowVisible(panel()) != FALSE, GetParam().staysVisible);
}

INSTANTIATE_TEST_SUITE_P(Modes, RunHidesThePanel, ::testing::Values(
    RunCase{"Hides", "hidePanelRun=1\r\n", "open", false},
    RunCase{"NoHideAnyCase", "hidePanelRun=1\r\n", "admin,NOHIDE", true},
    RunCase{"NoHideExact", "hidePanelRun=1\r\n", "noHide", true},
    RunCase{"SettingOff", "hidePanelRun=0\r\n", "open", true}),
    testing_support::CaseName());

TEST_F(MainPageBridge, DebugReloadsOnlyInDebugModeAndAnswersFalseForOtherWords) {
    writeCfg("debug=1\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    control.stubClearCallLog();
    EXPECT_EQ(callPage("Debug", {"debug", "6001"}).kind, kUndefined);
    EXPECT_EQ(standIn.callsOf("wkeReload").size(), 1u);
    EXPECT_EQ(callPage("Debug", {"other", "6001"}).kind, kFalse);
    EXPECT_EQ(standIn.callsOf("wkeReload").size(), 1u);
}

TEST_F(MainPageBridge, DebugIsNotBoundOutsideDebugMode) {
    writeCfg("debug=0\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    EXPECT_EQ(callPage("Debug", {"debug", "6001"}).kind, -1);
}

TEST_F(MainPageBridge, AlertAndConfirmAskTheUserWithTheWindowName) {
    writeCfg("winName=Mine\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    system.boxAnswer = IDYES;
    EXPECT_EQ(control.stubFireConfirm(view(), "sure?"), 1);
    system.boxAnswer = IDNO;
    EXPECT_EQ(control.stubFireConfirm(view(), "sure?"), 0);
    EXPECT_EQ(control.stubFireAlert(view(), "hello"), 1);
    const auto boxes = system.boxes();
    ASSERT_EQ(boxes.size(), 3u);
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
    EXPECT_EQ(control.stubFireAlert(view(), "\xF0\x9F\x98\x80 \xED\x95\x9C"), 1);
    const auto boxes = system.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"\U0001F600 \uD55C");
}

// The prompt's box, answered from a helper thread: what it showed, then the button.
struct PromptSeen {
    std::wstring initialText;
    HWND owner = nullptr;
};
PromptSeen answerPrompt(const wchar_t* typed, WORD button) {
    PromptSeen seen;
    for (int i = 0; i < 1000; ++i) {
        for (HWND box = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box != nullptr;
             box = ::FindWindowExW(nullptr, box, L"#32770", nullptr)) {
            DWORD process = 0;
            ::GetWindowThreadProcessId(box, &process);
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
    std::thread helper([&] { seen = answerPrompt(L"typed", IDOK); });
    const char* result = nullptr;
    const int answer = control.stubFirePrompt(view(), "Name?", "given", &result);
    helper.join();
    EXPECT_EQ(answer, 1);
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
    EXPECT_EQ(answer, 0);
}

// ---- The settings object ----

TEST(MainPageConfig, UpdatesAreAllowedOnlyThreeDaysAhead) {
    EXPECT_FALSE(updatesAllowed(20261215, 20261215));
    EXPECT_FALSE(updatesAllowed(20261217, 20261215));
    EXPECT_TRUE(updatesAllowed(20261218, 20261215));
}

TEST_F(MainPageBridge, GetJsonFromAnEmptyFileIsTheDefaultObjectInItsOrder) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    EXPECT_EQ(callPage("sendMessage", {"loadCfg", "getJson"}).text,
              R"({"isAdmin":false,"getTitle":"Zorv","listType":0,"layoutType":1,"listTypeIcon":0,"tipTool":true,)"
              R"("tipToolName":true,"tipToolPath":true,"tipToolParam":true,"tipToolKey":true,"tipToolPriority":true,)"
              R"("tipToolRemark":true,"disableDoubleClickRun":false,"mouseMiddleRunAll":false,"disableTabHover":true,)"
              R"("mouseWheelTab":false,"winOpacity":100,"enableTabHoverDelay":false,"tabHoverDelay":50,)"
              R"("rightDoublelclickHide":false,"layoutLeftWidth":100,"dblclickNewCategory":true,"dblclickReName":true,)"
              R"("wakeNotScrolling":true,"mouseMiddleRun":true,"topGroupTip":true,"topBtnSearch":true,)"
              R"("topBtnMenu":true,"topBtnClose":true,"fullScreenMode":true,"layouNameLine":0,"searchPath":false,)"
              R"("searchRemark":false,"searchCondFirstLetter":true,"searchCondPinyin":true,"soList":[],"winTop":true,)"
              R"("helpUri":"","mainFontSize":100,"timeShutdownEnable":false,"timeShutdown":"23:30"})");
}

TEST_F(MainPageBridge, GetJsonHoldsTheSettingsInThePagesTypes) {
    writeCfg("tabHoverDelay=-5\r\ndisableTabHover=1\r\ndisableDoubleClick=1\r\nwinName=W\r\nlistType=2\r\n"
             "soList=a|b|TRUE|d|e#br#x|y\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const std::string json = callPage("sendMessage", {"loadCfg", "getJson"}).text;
    for (const char* part : {"\"isAdmin\":false,\"getTitle\":\"W\",\"listType\":2,", "\"disableDoubleClickRun\":true",
                             "\"disableTabHover\":false", "\"tabHoverDelay\":0,",
                             "\"soList\":[{\"key\":\"a\",\"name\":\"b\",\"encode\":true,\"ico\":\"d\",\"url\":\"e\"}],"
                             "\"winTop\":",
                             "\"timeShutdown\":\"23:30\"}"}) {
        EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
    }
}

}  // namespace
}  // namespace zorv
