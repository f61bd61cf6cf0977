// The resource server's local files ("file:///$local/<path>/") as the panel's and the
// settings window's views ask for them: the load-URL-begin routine is the same in both,
// and only a view that shows one of the launcher's own pages reads the user's files.
#include "app/bridge/resource_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/config/command_id.h"
#include "app/windows/main_commands.h"
#include "tests/app/support/panel_fixture.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

struct ViewCase {
    const char* name;
    bool settingsWindow;    // the settings window's view, else the panel's
    const char* ownPage;    // what that view shows of the launcher's own
};

class LocalFilesInEachView : public testing_support::PanelFixture, public ::testing::WithParamInterface<ViewCase> {
protected:
    void SetUp() override {
        writeCfg("");
        ASSERT_EQ(makePanel(), PanelMade::Ready);
        runMainCommand(globals, CommandId::Settings);
        ASSERT_NE(globals.settingsWebView->viewHandle(), nullptr);
        ASSERT_TRUE(scratch.writeFile(L"secret.txt", "secret"));
        std::string path = scratch.textPathOf(L"secret.txt");
        std::replace(path.begin(), path.end(), '\\', '/');
        secretUrl = "file:///$local/" + path + "/";
    }
    engine::View caseView() const {
        return GetParam().settingsWindow ? globals.settingsWebView->viewHandle() : view();
    }
    // The answer to the request in the case's view; none when it was left to the engine.
    std::optional<std::string> requestText(const std::string& url) const {
        const unsigned char* data = nullptr;
        int length = 0;
        if (control.stubRequest(caseView(), url.c_str(), &data, &length) != 1) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    }

    std::string secretUrl;
};

// A foreign page's request reads as a missing file: it is answered with nothing, so the
// engine does not look for the file by itself either.
TEST_P(LocalFilesInEachView, AreReadOnlyForTheLaunchersOwnPage) {
    for (const char* foreign : {"http://example.com/", "file:///C:/velq:/x.html", "about:blank"}) {
        control.stubSetViewString(caseView(), ZORV_STANDIN_URL, foreign);
        EXPECT_EQ(requestText(secretUrl), "") << foreign;
    }
    control.stubSetViewString(caseView(), ZORV_STANDIN_URL, GetParam().ownPage);
    EXPECT_EQ(requestText(secretUrl), "secret");
}

INSTANTIATE_TEST_SUITE_P(Views, LocalFilesInEachView, ::testing::Values(
    ViewCase{"Panel", false, "file:///velq:/index.html"},
    ViewCase{"SettingsWindow", true, "velq:/set.html"}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
