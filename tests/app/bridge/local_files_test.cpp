// The resource server's local files ("file:///$local/<path>/") and its other answers that
// read files outside the resource pack or write into the cache folders, as the panel's and
// the settings window's views ask for them: the load-URL-begin routine is the same in both,
// and only a view that shows one of the launcher's own pages reads the user's files.
#include "app/bridge/resource_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/config/command_id.h"
#include "app/windows/main_commands.h"
#include "tests/app/support/panel_fixture.h"
#include "tests/support/case_name.h"
#include "tests/app/items/icon_launcher_fixture.h"  // pngSize

namespace zorv {
namespace {

struct ViewCase {
    const char* name;
    bool settingsWindow;    // the settings window's view, else the panel's
    const char* ownPage;    // what that view shows of the launcher's own
};

// Pages that are not the launcher's own, though shown in one of its views.
constexpr const char* kForeignPages[] = {"http://example.com/", "file:///C:/velq:/x.html", "about:blank"};

// The panel and the settings window made, and requests in one of their views.
class RequestsInAView : public testing_support::PanelFixture {
protected:
    void makeWindows() {
        writeCfg("");
        ASSERT_EQ(makePanel(), PanelMade::Ready);
        runMainCommand(globals, CommandId::Settings);
        ASSERT_NE(globals.settingsWebView->viewHandle(), nullptr);
    }
    engine::View viewOf(const ViewCase& c) const {
        return c.settingsWindow ? globals.settingsWebView->viewHandle() : view();
    }
    void show(const ViewCase& c, const char* url) const { control.stubSetViewString(viewOf(c), ZORV_STANDIN_URL, url); }
    // The answer to the request in the view; none when it was left to the engine.
    std::optional<std::string> requestText(const ViewCase& c, const std::string& url) const {
        const unsigned char* data = nullptr;
        int length = 0;
        if (control.stubRequest(viewOf(c), url.c_str(), &data, &length) != 1) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    }
};

class LocalFilesInEachView : public RequestsInAView, public ::testing::WithParamInterface<ViewCase> {
protected:
    void SetUp() override {
        makeWindows();
        ASSERT_TRUE(scratch.writeFile(L"secret.txt", "secret"));
        std::string path = scratch.textPathOf(L"secret.txt");
        std::replace(path.begin(), path.end(), '\\', '/');
        secretUrl = "file:///$local/" + path + "/";
    }

    std::string secretUrl;
};

// A foreign page's request reads as a missing file: it is answered with nothing, so the
// engine does not look for the file by itself either.
TEST_P(LocalFilesInEachView, AreReadOnlyForTheLaunchersOwnPage) {
    for (const char* foreign : kForeignPages) {
        show(GetParam(), foreign);
        EXPECT_EQ(requestText(GetParam(), secretUrl), "") << foreign;
    }
    show(GetParam(), GetParam().ownPage);
    EXPECT_EQ(requestText(GetParam(), secretUrl), "secret");
}

const ViewCase kViews[] = {{"Panel", false, "file:///velq:/index.html"}, {"SettingsWindow", true, "velq:/set.html"}};

INSTANTIATE_TEST_SUITE_P(Views, LocalFilesInEachView, ::testing::ValuesIn(kViews), testing_support::CaseName());

// The other answers that read a file outside the resource pack or write into the cache
// folders.
enum class UserFileRoute {
    IconWithACacheName,      // the source's picture converted and written into the icon cache
    IconConvertedEachTime,   // cache name "0": the source's picture converted and handed over
    IconFromTheMemoryCache,  // the memory cache's copy of an item's icon
    Theme,                   // the configured theme's file in the skin folder
    DebugScript,             // in debug mode, the page script from the program folder
};

struct UserFileCase {
    std::string name;
    ViewCase view;
    UserFileRoute route;
};

class UserFilesInEachView : public RequestsInAView, public ::testing::WithParamInterface<UserFileCase> {
protected:
    void SetUp() override { makeWindows(); }
    // Puts in place what the case's route reads; the request that asks for it.
    std::string prepare() {
        const std::string source = globals.appState->appDir + "tool.exe";
        EXPECT_TRUE(scratch.writeFile(L"program\\tool.exe", "MZ not really a program"));
        switch (GetParam().route) {
            case UserFileRoute::IconWithACacheName:
                return "cache/icon/k||tool||" + source;
            case UserFileRoute::IconConvertedEachTime:
                return "cache/icon/k||0||" + source;
            case UserFileRoute::IconFromTheMemoryCache:
                globals.settings->MemoryCache = 1;
                globals.memoryCache->create(ValueTypeCode::Text, ValueTypeCode::ByteArray);
                globals.memoryCache->set(std::string("k"), Bytes{'h', 'e', 'l', 'd'});
                return "cache/icon/k||tool||" + source;
            case UserFileRoute::Theme:
                EXPECT_TRUE(scratch.writeFile(L"program\\skin\\blue.less", "@blue: #00f;"));
                globals.settings->theme = "blue.less";
                return "velq:skin/x.less";
            case UserFileRoute::DebugScript:
                EXPECT_TRUE(scratch.writeFile(L"program\\app\\js\\main.js", "plain main"));
                globals.settings->debug = 1;
                return "velq:/js/main.min.js";
        }
        return {};
    }
    // What the launcher's own page gets.
    void expectOwnAnswer(const std::string& answer) const {
        switch (GetParam().route) {
            case UserFileRoute::IconWithACacheName:
                EXPECT_EQ(testing_support::pngSize(Bytes(answer.begin(), answer.end())), std::make_pair(48u, 48u));
                EXPECT_EQ(fileText(L"cache\\icon\\tool.png"), answer);
                break;
            case UserFileRoute::IconConvertedEachTime:
                EXPECT_EQ(testing_support::pngSize(Bytes(answer.begin(), answer.end())), std::make_pair(48u, 48u));
                break;
            case UserFileRoute::IconFromTheMemoryCache:
                EXPECT_EQ(answer, "held");
                break;
            case UserFileRoute::Theme:
                EXPECT_EQ(answer, "@blue: #00f;");
                break;
            case UserFileRoute::DebugScript:
                EXPECT_EQ(answer, "plain main");
                break;
        }
    }
};

// A foreign page's request is answered with nothing, as for a missing file: no picture, no
// file of the program folder's, and nothing written into the caches.
TEST_P(UserFilesInEachView, AreForTheLaunchersOwnPageOnly) {
    const ViewCase& inView = GetParam().view;
    const std::string url = prepare();
    const std::vector<std::wstring> before = testing_support::folderContents(scratch.path());
    const int held = globals.memoryCache->count();
    for (const char* foreign : kForeignPages) {
        show(inView, foreign);
        const std::optional<std::string> answer = requestText(inView, url);
        ASSERT_TRUE(answer) << foreign << ": left to the engine";
        EXPECT_TRUE(answer->empty()) << foreign << ": " << answer->size() << " bytes";
    }
    EXPECT_EQ(testing_support::folderContents(scratch.path()), before) << "nothing written";
    EXPECT_EQ(globals.memoryCache->count(), held);
    show(inView, inView.ownPage);
    const std::optional<std::string> own = requestText(inView, url);
    ASSERT_TRUE(own);
    expectOwnAnswer(*own);
}

std::vector<UserFileCase> userFileCases() {
    const std::pair<const char*, UserFileRoute> routes[] = {
        {"IconWithACacheName", UserFileRoute::IconWithACacheName},
        {"IconConvertedEachTime", UserFileRoute::IconConvertedEachTime},
        {"IconFromTheMemoryCache", UserFileRoute::IconFromTheMemoryCache},
        {"Theme", UserFileRoute::Theme},
        {"DebugScript", UserFileRoute::DebugScript},
    };
    std::vector<UserFileCase> cases;
    for (const ViewCase& inView : kViews) {
        for (const auto& [name, route] : routes) cases.push_back({std::string(name) + "In" + inView.name, inView, route});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Routes, UserFilesInEachView, ::testing::ValuesIn(userFileCases()),
                         testing_support::CaseName());

}  // namespace
}  // namespace zorv
