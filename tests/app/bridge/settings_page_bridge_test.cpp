// The settings page's "sendMessage_set" driven through the stand-in engine on the
// settings window opened from the real panel.
#include "app/bridge/settings_page_bridge.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/config/command_id.h"
#include "app/config/launcher_threads.h"
#include "app/windows/main_commands.h"
#include "tests/app/support/panel_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/menu_chooser.h"

namespace zorv {
namespace {

using testing_support::PanelFixture;

class SettingsPage : public PanelFixture {
protected:
    // The panel, then the settings window as command 1002 opens it.
    void openSettings(const std::string& cfg = "") {
        writeCfg(cfg);
        ASSERT_EQ(makePanel(), PanelMade::Ready);
        runMainCommand(globals, CommandId::Settings);
        ASSERT_NE(globals.appState->settingsWindowHandle, nullptr);
        ASSERT_EQ(control.stubViewUrl(settingsView()), std::string("velq:/set.html"));
    }
    engine::View settingsView() const { return globals.settingsWebView->viewHandle(); }
    PageReply callSettings(const std::vector<std::string>& arguments) {
        return callPage("sendMessage_set", arguments, settingsView());
    }
};
// Its cases that open a menu, which holds the shared pointer.
using SettingsPageSharedDesktop = SettingsPage;

struct SettingsReplyCase {
    const char* name;
    std::vector<std::string> call;
    int kind;
    std::string text;
};
class SettingsPageReplies : public SettingsPage, public ::testing::WithParamInterface<SettingsReplyCase> {};

TEST_P(SettingsPageReplies, AnswerAsTheVocabularySays) {
    openSettings();
    scratch.writeFile(L"program\\Help.json", "{\"help\":1}");
    const PageReply reply = callSettings(GetParam().call);
    EXPECT_EQ(reply.kind, GetParam().kind);
    if (GetParam().kind == ZORV_STANDIN_STRING) {
        EXPECT_EQ(reply.text, GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsPageReplies, ::testing::Values(
    SettingsReplyCase{"LangGet", {"LANG", "get"}, ZORV_STANDIN_STRING, R"({"title":"set-cn"})"},
    SettingsReplyCase{"ResizeOther", {"resize", "x"}, ZORV_STANDIN_FALSE, ""},
    SettingsReplyCase{"ThemeList", {"cfg", "load", "themeList"}, ZORV_STANDIN_STRING, "[]"},
    SettingsReplyCase{"LoadOther", {"cfg", "load", "fonts"}, ZORV_STANDIN_UNDEFINED, ""},
    SettingsReplyCase{"HelpJson", {"cfg", "loadHelpJson"}, ZORV_STANDIN_STRING, "{\"help\":1}"},
    SettingsReplyCase{"SaveAnswersNothing", {"cfg", "save", "theme", "x"}, ZORV_STANDIN_UNDEFINED, ""},
    SettingsReplyCase{"Unknown", {"JDB", "load"}, ZORV_STANDIN_UNDEFINED, ""}),
    testing_support::CaseName());

TEST_F(SettingsPage, LoadJsonIsTheSettingsPagesObject) {
    openSettings("winName=Named\r\n");
    const std::string json = callSettings({"cfg", "loadJson"}).text;
    EXPECT_EQ(json.rfind("{\"version\":\"1.3.3\",", 0), 0u) << json;
    EXPECT_NE(json.find("\"winName\":\"Named\""), std::string::npos);
}

TEST_F(SettingsPage, SaveWritesTheKeyThroughAReplacedFile) {
    openSettings("theme=blue\r\n");
    callSettings({"cfg", "save", "winName", "New"});
    EXPECT_EQ(setting("winName"), "New");
    EXPECT_EQ(setting("theme"), "blue");
    EXPECT_FALSE(fileExists(L"cfg.ini.tmp"));
    callSettings({"cfg", "save", "undefined", "x"});
    EXPECT_EQ(setting("undefined"), "^_^");
}

// Every save schedules the one re-apply on the panel, also for a key that is not written;
// the apply then reads the whole file again (here "winName", changed behind the page).
struct ReapplyCase {
    const char* name;
    std::string key;
    std::string value;
    std::string winName;  // the record's after the apply
};
class SettingsSaveReapplies : public SettingsPage, public ::testing::WithParamInterface<ReapplyCase> {};

TEST_P(SettingsSaveReapplies, OnThePanelsTimer) {
    openSettings("winName=Before\r\n");
    ASSERT_EQ(globals.settings->winName, "Before");
    ASSERT_TRUE(globals.settingsFile->writeSetting("winName", "Behind"));
    callSettings({"cfg", "save", GetParam().key, GetParam().value});
    EXPECT_EQ(globals.settings->winName, "Before") << "not before the timer";
    // The timer is there exactly when KillTimer finds it; its message then comes as the
    // system would send it.
    EXPECT_TRUE(::KillTimer(panel(), kSettingsReapplyTimerId));
    ::SendMessageW(panel(), WM_TIMER, kSettingsReapplyTimerId, 0);
    EXPECT_EQ(globals.settings->winName, GetParam().winName);
}

INSTANTIATE_TEST_SUITE_P(Keys, SettingsSaveReapplies, ::testing::Values(
    ReapplyCase{"ThatKey", "winName", "Saved", "Saved"},
    ReapplyCase{"AnotherKey", "theme", "dark", "Behind"},
    ReapplyCase{"UndefinedKeyIsNotWritten", "undefined", "x", "Behind"}),
    testing_support::CaseName());

TEST_F(SettingsPage, KeyCaptureWritesTheHotKeyField) {
    openSettings();
    const HWND window = globals.appState->settingsWindowHandle;
    callSettings({"cmd", "keyCapture", "1"});
    EXPECT_EQ(globals.keyCaptures->settings.on, 1);
    const std::size_t before = standIn.scripts(settingsView()).size();
    control.stubClearCallLog();
    EXPECT_EQ(::SendMessageW(window, WM_KEYDOWN, 222, 0), 0);
    EXPECT_EQ(::SendMessageW(window, WM_CHAR, '\'', 0), 0);
    const std::vector<std::string> all = standIn.scripts(settingsView());
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_EQ(all.back(), "javascript:$('input[name=\"HotKey\"]').val('\\'');");
    // Neither the key nor its character reached the page.
    EXPECT_TRUE(standIn.callsOf("wkeFireKeyDownEvent").empty());
    EXPECT_TRUE(standIn.callsOf("wkeFireKeyPressEvent").empty());
    callSettings({"cmd", "keyCapture", "0"});
    EXPECT_EQ(globals.keyCaptures->settings.on, 0);
    // Without the capture both reach it again.
    ::SendMessageW(window, WM_KEYDOWN, 222, 0);
    ::SendMessageW(window, WM_CHAR, '\'', 0);
    EXPECT_EQ(standIn.callsOf("wkeFireKeyDownEvent").size(), 1u);
    EXPECT_EQ(standIn.callsOf("wkeFireKeyPressEvent").size(), 1u);
}

TEST_F(SettingsPage, CloseButtonHidesAtOnceAndTheNextOpeningMakesAFreshWindow) {
    openSettings();
    const HWND first = globals.appState->settingsWindowHandle;
    callSettings({"cmd", "keyCapture", "1"});
    EXPECT_EQ(callSettings({"button", "1001"}).kind, ZORV_STANDIN_TRUE);
    EXPECT_FALSE(::IsWindowVisible(first));
    EXPECT_EQ(globals.keyCaptures->settings.on, 1) << "the capture is the page's to switch off";
    pumpMessages();
    EXPECT_FALSE(::IsWindow(first));
    runMainCommand(globals, CommandId::About);
    const HWND second = globals.appState->settingsWindowHandle;
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(::IsWindow(second));
    EXPECT_TRUE(::IsWindowVisible(second));
    EXPECT_EQ(control.stubViewUrl(settingsView()), std::string("velq:/set.html"));
}

// The page's menu button and the text menu open their menus on the settings window; the
// chosen item's command reaches the settings view.
struct MenuCase {
    const char* name;
    std::vector<std::string> call;
    std::optional<int> choice;  // the position chosen, separators counted; none: closed without a choice
    const char* engineCall;  // what the chosen item makes the view do; null: nothing
};
class SettingsMenusSharedDesktop : public SettingsPage, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(SettingsMenusSharedDesktop, OpenOnTheSettingsWindowAndRunTheChosenCommand) {
    openSettings();
    control.stubClearCallLog();
    {
        const testing_support::MenuChooser chooser(globals.appState->settingsWindowHandle, GetParam().choice);
        EXPECT_EQ(callSettings(GetParam().call).kind, ZORV_STANDIN_TRUE);
    }
    pumpMessages();
    std::vector<std::string> done;
    for (const testing_support::EngineCall& call : standIn.calls()) {
        if (call.name.rfind("wkeEditor", 0) == 0 || call.name == "wkeReload") done.push_back(call.name);
    }
    if (GetParam().engineCall != nullptr) {
        EXPECT_EQ(done, std::vector<std::string>{GetParam().engineCall});
    } else {
        EXPECT_TRUE(done.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Items, SettingsMenusSharedDesktop, ::testing::Values(
    MenuCase{"PageMenuRefresh", {"button", "1002"}, 0, "wkeReload"},
    MenuCase{"PageMenuClosedWithoutAChoice", {"button", "1002"}, std::nullopt, nullptr},
    // Undo, separator, Cut, Copy, Paste, Delete, separator, Select all, Delete all.
    MenuCase{"TextMenuSelectAll", {"menu", "text"}, 7, "wkeEditorSelectAll"},
    MenuCase{"TextMenuUndo", {"menu", "text"}, 0, "wkeEditorUndo"}),
    testing_support::CaseName());

TEST_F(SettingsPageSharedDesktop, ThePageMenuShowsItsItemsInTheLanguageOfTheTexts) {
    openSettings();
    {
        const testing_support::MenuChooser chooser(globals.appState->settingsWindowHandle, std::nullopt);
        callSettings({"button", "1002"});
    }
    EXPECT_EQ(testing_support::MenuChooser::itemsSeen(), (std::vector<std::wstring>{L"Refresh", L"Debug", L"", L"Exit"}));
}

TEST_F(SettingsPage, AForeignPageIsRefused) {
    openSettings();
    control.stubSetViewString(settingsView(), ZORV_STANDIN_URL, "http://example.com/set.html");
    EXPECT_EQ(callSettings({"LANG", "get"}).kind, ZORV_STANDIN_UNDEFINED);
    callSettings({"cfg", "save", "winName", "Evil"});
    EXPECT_EQ(setting("winName"), "^_^");
}

// The bound function is the same in every view: while the settings window is open, a
// page from elsewhere in the panel must not save settings through it.
TEST_F(SettingsPage, AForeignMainPageIsRefused) {
    openSettings("winName=Mine\r\n");
    control.stubSetViewString(view(), ZORV_STANDIN_URL, "http://example.com/index.html");
    EXPECT_EQ(callPage("sendMessage_set", {"LANG", "get"}, view()).kind, ZORV_STANDIN_UNDEFINED);
    callPage("sendMessage_set", {"cfg", "save", "winName", "Evil"}, view());
    EXPECT_EQ(setting("winName"), "Mine");
    // The settings page itself still may.
    EXPECT_EQ(callSettings({"LANG", "get"}).kind, ZORV_STANDIN_STRING);
}

// With the window closed its view is gone: a call is judged without asking the engine
// about a view that no longer exists.
TEST_F(SettingsPage, WithTheWindowClosedNoViewThatIsGoneIsAsked) {
    openSettings("winName=Mine\r\n");
    EXPECT_EQ(callSettings({"button", "1001"}).kind, ZORV_STANDIN_TRUE);
    pumpMessages();
    ASSERT_FALSE(::IsWindow(globals.appState->settingsWindowHandle));
    control.stubSetViewString(view(), ZORV_STANDIN_URL, "http://example.com/index.html");
    const std::vector<std::string> before = standIn.violations();
    callPage("sendMessage_set", {"cfg", "save", "winName", "Evil"}, view());
    EXPECT_EQ(setting("winName"), "Mine");
    EXPECT_EQ(standIn.violations(), before);
}

TEST_F(SettingsPage, AlertShowsCharactersOutsideTheCodePage) {
    openSettings();
    control.stubFireAlert(settingsView(), "\xF0\x9F\x98\x80 \xED\x95\x9C");
    const auto boxes = system.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"\U0001F600 \uD55C");
}

TEST_F(SettingsPage, AlertIsOwnedByTheSettingsWindow) {
    openSettings();
    control.stubFireAlert(settingsView(), "saved");
    const auto boxes = system.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, globals.appState->settingsWindowHandle);
    EXPECT_EQ(boxes[0].caption, L"Zorv");
    EXPECT_EQ(boxes[0].text, L"saved");
}

}  // namespace
}  // namespace zorv
