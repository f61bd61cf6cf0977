// Requests through the stand-in engine's load-URL-begin call, answered by the resource
// server over a program folder of the test's own.
#include "app/bridge/resource_server.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <winioctl.h>

#include <map>
#include <memory>

#include "app/bridge/resource_images.h"
#include "app/startup/pack_key.h"
#include "foundation/system/child_process.h"
#include "foundation/system/whole_file.h"
#include "tests/app/items/icon_launcher_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/engine/engine_control.h"
#include "tests/support/import_patch.h"
#include "tests/support/png_fixture.h"
#include "tools/pack_writer/pack_writer.h"

namespace zorv {
namespace {

using testing_support::folderContents;
using testing_support::pngSize;
using testing_support::StandInEngine;

StandInEngine& standIn() {
    static StandInEngine engine;
    return engine;
}

// The engine library is built once, on first use, from the "mb.dll" beside the test program. Each
// test's launcher keeps its address, so it must outlive every fixture, which a function-local
// static gives.
const EngineLibrary& standInLibrary() {
    static const EngineLibrary library(StandInEngine::besideProgram(L"mb.dll"));
    return library;
}

// Copies the characters into a byte vector with no terminator. For example, "MZ" gives two bytes.
Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The pack's (and the debug folder's) files.
const std::map<std::wstring, std::string> kPageFiles = {
    {L"index.html", "<title>Panel</title>"},
    {L"set.html", "<title>Settings</title>"},
    {L"\u4e2d.html", "zh page"},
    {L"js\\main.min.js", "packed main"},
    {L"images\\a.png", "image a"},
    {L"images\\icon\\star.png", "star icon"},
    {L"lib\\jQuery v3.5.1.min.js", "1"},
    {L"lib\\jquery.ui.position.min.js", "2"},
    {L"lib\\jquery.contextMenu.min.js", "3"},
    {L"lib\\zui.min.js", "4"},
    {L"lib\\zui.sortable.min.js", "5"},
    {L"lib\\less.min.js", "6"},
    {L"lib\\PinYin.min.js", "7"},
};

// Each test gets a fresh launcher with its globals and scratch program folder. It also gets a
// second engine view that is none of the launcher's, and an adapter that sends that view's
// load-URL-begin calls to serveRequest with the launcher's globals as user data.
class ResourceServerTest : public ::testing::Test {
protected:
    // The stub state is reset and the engine initialized before any view exists. The adapter's
    // entry is registered on `view`, so requests there reach serveRequest like the launcher's own,
    // but as a foreign page.
    void SetUp() override {
        ASSERT_TRUE(standIn().loaded());
        control().stubReset();
        standIn().api().wkeInitialize();
        view = standIn().api().wkeCreateWebView();
        // A null adapter leaves no entry to hand to the engine, so the test stops here instead of
        // registering nothing.
        adapter = CallbackAdapter::make<engine::LoadUrlBeginCallback>(&serveRequest, 4);
        ASSERT_NE(adapter, nullptr);
        // The globals pointer goes in as the callback's user data. WithoutGlobalsNothingIsAnswered
        // registers null in its place to see the server refuse.
        standIn().api().wkeOnLoadUrlBegin(view, adapter->entry<engine::LoadUrlBeginCallback>(), &launcher.globals);
        // The shell's icon of a file that exists, as an item source.
        source = launcher.inProgram("tool.exe");
        // The bytes are not a working program; the icon tests still expect a 48x48 icon for it, so
        // only the file's existence and name matter.
        ASSERT_TRUE(writeWholeFile(launcher.inProgramW(L"tool.exe"), bytesOf("MZ not really a program")));
    }
    // The panel view is destroyed before its window, and only when ownPageView made them. An empty
    // violation list is required, so any misuse of the engine API during a test fails it here.
    void TearDown() override {
        if (ownWindow != nullptr) {
            launcher.globals.mainWebView->destroyView();
            ::DestroyWindow(ownWindow);
        }
        EXPECT_TRUE(standIn().violations().empty());
        control().stubReset();
    }
    static const testing_support::StandInControls& control() { return standIn().control(); }

    // The answer's bytes (of a request in the view, the launcher's own page by default);
    // none when the server left the request to the engine.
    std::optional<Bytes> request(const std::string& url, engine::View in = nullptr) {
        const unsigned char* data = nullptr;
        int length = 0;
        const int answered = control().stubRequest(in != nullptr ? in : ownPageView(), url.c_str(), &data, &length);
        if (answered != 1) return std::nullopt;
        // An empty vector here is an answer of zero bytes, which the tests keep apart from
        // nullopt, a request left to the engine.
        return Bytes(data, data + length);
    }
    // Same outcome as request, read as text: an empty string is an empty answer, and nullopt is a
    // request left to the engine.
    std::optional<std::string> requestText(const std::string& url, engine::View in = nullptr) {
        const std::optional<Bytes> bytes = request(url, in);
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }
    // The launcher's panel view, on a window of the test's own, showing the launcher's own
    // page: the only kind of view (with the settings window's) whose requests read local files.
    engine::View ownPageView() {
        // Made lazily, at most once per test. TearDown destroys the view and window only when this
        // branch ran.
        if (ownWindow == nullptr) {
            ownWindow = ::CreateWindowExW(0, L"STATIC", L"panel", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                          nullptr);
            EXPECT_NE(ownWindow, nullptr);
            EXPECT_TRUE(launcher.globals.mainWebView->createView(ownWindow, false));
            // The launcher's own view registers the same server and globals through its view
            // wrapper, not through the test's adapter.
            launcher.globals.mainWebView->setLoadUrlBeginHandler(&serveRequest, &launcher.globals);
            control().stubSetViewString(launcher.globals.mainWebView->viewHandle(), ZORV_STANDIN_URL,
                                        "file:///velq:/index.html");
        }
        return launcher.globals.mainWebView->viewHandle();
    }

    // Writes every page file into app.arae in the program folder and opens it with the launcher's
    // key. Each step is asserted, so a failure stops the test before any request.
    void openPack() {
        PackWriter writer;
        for (const auto& [name, text] : kPageFiles) ASSERT_TRUE(writer.addFile(name, bytesOf(text), false));
        ASSERT_TRUE(writer.writeTo(launcher.inProgramW(L"app.arae")));
        ASSERT_TRUE(launcher.globals.resourcePack->open(launcher.inProgram("app.arae"), launcherPackKey()));
    }
    // Lays the same files out loose under program\app, sets debug, then opens with a third
    // argument true. app.arae is never written here, so every answer must come from the folder.
    void openDebugFolder() {
        for (const auto& [name, text] : kPageFiles) {
            ASSERT_TRUE(launcher.scratch.writeFile(L"program\\app\\" + name, text));
        }
        launcher.globals.settings->debug = 1;
        ASSERT_TRUE(launcher.globals.resourcePack->open(launcher.inProgram("app.arae"), launcherPackKey(), true));
    }
    // Turns the setting on and creates the table with text keys and byte-array values. Tests that
    // check the table's count or keys call this first.
    void memoryCacheOn() {
        launcher.globals.settings->MemoryCache = 1;
        launcher.globals.memoryCache->create(ValueTypeCode::Text, ValueTypeCode::ByteArray);
    }
    // For example, key "k1", name "tool" and source "C:\p\tool.exe" give
    // "cache/icon/k1||tool||C:\p\tool.exe". The middle part names the cache file, as in
    // program\cache\icon\tool.png.
    std::string iconUrl(const std::string& key, const std::string& name, const std::string& iconSource) const {
        return "cache/icon/" + key + "||" + name + "||" + iconSource;
    }

    // Built from the shared engine library; its globals are all the server reads.
    testing_support::IconLauncher launcher{&standInLibrary()};
    engine::View view = nullptr;  // a view of the engine's that is none of the launcher's
    // Stays null until ownPageView runs, which is how TearDown knows whether the panel view
    // exists.
    HWND ownWindow = nullptr;
    std::unique_ptr<CallbackAdapter> adapter;
    // The path of the tool.exe written in SetUp, used as the icon source by most icon tests.
    std::string source;
};

// ---- Pages, themes, pack files and local files.

struct PageCase {
    const char* name;
    std::string url;
    // Compared with requestText's result, so nullopt here expects the server to leave the request
    // to the engine.
    std::optional<std::string> answer;  // none: left to the engine
};

// Both suites run the same cases, once against the pack and once against the debug folder, so the
// two sources must answer alike.
class PackPages : public ResourceServerTest, public ::testing::WithParamInterface<PageCase> {};
class DebugFolderPages : public ResourceServerTest, public ::testing::WithParamInterface<PageCase> {};

// "1234567" shows that the server joins the lib scripts in its own order, jQuery first and PinYin
// last, not in the map's name order. Other cases: a missing page gets zero bytes rather than the
// engine, and the bare scheme word or another address goes to the engine.
const auto kPageCases = ::testing::Values(
    PageCase{"StartPage", "file:///velq:/index.html", "<title>Panel</title>"},
    PageCase{"StartPageInCapitals", "FILE:///VELQ:/index.html", "<title>Panel</title>"},
    PageCase{"SettingsPage", "velq:/set.html", "<title>Settings</title>"},
    PageCase{"Utf8Name", "velq:/\xE4\xB8\xAD.html", "zh page"},
    PageCase{"LastSchemeWordCounts", "velq:/x/velq:/set.html", "<title>Settings</title>"},
    PageCase{"MissingPageIsAnsweredEmpty", "velq:/missing.html", ""},
    PageCase{"SchemeWordAlone", "velq:", std::nullopt},
    PageCase{"LibraryScriptsJoined", "velq:/JS/Lib.js", "1234567"},
    PageCase{"PackImage", "images/a.png", "image a"},
    PageCase{"PackLibrary", "lib/zui.min.js", "4"},
    PageCase{"OtherAddress", "https://example.com/", std::nullopt});

// Opens the pack, then compares the text answer, nullopt included, with the case's.
TEST_P(PackPages, AnswerFromThePack) {
    openPack();
    EXPECT_EQ(requestText(GetParam().url), GetParam().answer);
}
INSTANTIATE_TEST_SUITE_P(Requests, PackPages, kPageCases, testing_support::CaseName());

// Same cases through the folder, so any difference between the two sources fails one suite.
TEST_P(DebugFolderPages, AnswerTheSameFromTheFolder) {
    openDebugFolder();
    EXPECT_EQ(requestText(GetParam().url), GetParam().answer);
}
INSTANTIATE_TEST_SUITE_P(Requests, DebugFolderPages, kPageCases, testing_support::CaseName());

// With debug on, "js/main.min.js" and "js/set.min.js" are answered from the unminified main.js and
// set.js in program\app\js. The match is case-sensitive, so "JS/main.min.js" falls back to the
// packed file, as does any request once debug is 0.
TEST_F(ResourceServerTest, InDebugModeThePageScriptsComeFromTheProgramFolder) {
    openDebugFolder();
    ASSERT_TRUE(launcher.scratch.writeFile(L"program\\app\\js\\main.js", "plain main"));
    ASSERT_TRUE(launcher.scratch.writeFile(L"program\\app\\js\\set.js", "plain set"));
    EXPECT_EQ(requestText("velq:/js/main.min.js"), "plain main");
    EXPECT_EQ(requestText("velq:/js/set.min.js"), "plain set");
    EXPECT_EQ(requestText("velq:/JS/main.min.js"), "packed main");  // other letter case: the pack's name
    launcher.globals.settings->debug = 0;
    EXPECT_EQ(requestText("velq:/js/main.min.js"), "packed main");
}

TEST_F(ResourceServerTest, DebugFolderNamesThatWouldLeaveItReadNothing) {
    openDebugFolder();
    ASSERT_TRUE(launcher.scratch.writeFile(L"program\\cfg.ini", "[cfg]"));
    ASSERT_TRUE(launcher.scratch.writeFile(L"secret.txt", "secret"));
    for (const char* url : {"velq:/../cfg.ini", "velq:\\..\\cfg.ini", "velq:/../../secret.txt", "velq:/C:/x.txt"}) {
        EXPECT_EQ(requestText(url), "") << url;
    }
}

// An empty cache name gives the file ".png" directly in program\cache\icon, not a name one folder
// up. A 48x48 icon is still made there.
TEST_F(ResourceServerTest, AnEmptyCacheNameStaysInTheCacheFolder) {
    EXPECT_TRUE(request(iconUrl("k", "", source)));
    EXPECT_EQ(pngSize(launcher.scratch.readFile(L"program\\cache\\icon\\.png")), std::make_pair(48u, 48u));
}

// Any "skin/" request right after "velq:", in either letter case, is answered with the theme
// setting's file from program\skin, whatever name it asks for. "default.less" and an empty theme
// both give "\r\n", and a missing theme file gives zero bytes.
TEST_F(ResourceServerTest, EveryThemeRequestGetsTheConfiguredTheme) {
    openPack();
    ASSERT_TRUE(launcher.scratch.writeFile(L"program\\skin\\blue.less", "@blue: #00f;"));
    launcher.globals.settings->theme = "default.less";
    EXPECT_EQ(requestText("velq:skin/anything.less"), "\r\n");
    launcher.globals.settings->theme = "";
    EXPECT_EQ(requestText("velq:Skin/x"), "\r\n");
    launcher.globals.settings->theme = "blue.less";
    EXPECT_EQ(requestText("velq:skin/other.less"), "@blue: #00f;");
    launcher.globals.settings->theme = "missing.less";
    EXPECT_EQ(requestText("velq:skin/x"), "");
    // A slash before "skin/" makes it an ordinary pack request.
    launcher.globals.settings->theme = "blue.less";
    EXPECT_EQ(requestText("velq:/skin/blue.less"), "");
}

// Writing program\skin\x makes the skin folder exist, so each zero-byte answer comes from the
// theme name's check and not from a missing folder. Each name climbs out of skin or names a drive,
// although secret.less exists two levels up.
TEST_F(ResourceServerTest, AThemeThatWouldLeaveTheSkinFolderReadsNothing) {
    openPack();
    ASSERT_TRUE(launcher.scratch.writeFile(L"secret.less", "secret"));
    ASSERT_TRUE(launcher.scratch.writeFile(L"program\\skin\\x", ""));
    for (const char* theme : {"..\\..\\secret.less", "../../secret.less", "..", "C:secret.less",
                              "sub\\..\\..\\..\\secret.less"}) {
        launcher.globals.settings->theme = theme;
        EXPECT_EQ(requestText("velq:skin/x"), "") << theme;
    }
}

// The $local route drops the path's last character, so a trailing "/" or "?" is what goes.
// ".../note.txt/" reads note.txt, while ".../note.txt" becomes ".../note.tx" and reads nothing.
// The route works only from the launcher's own page view.
TEST_F(ResourceServerTest, LocalFilesLoseTheirLastCharacter) {
    ASSERT_TRUE(launcher.scratch.writeFile(L"local\\note.txt", "note"));
    std::string path = launcher.scratch.textPathOf(L"local\\note.txt");
    // Backslashes become slashes as in an address. The $local route still finds the file from that
    // form.
    std::replace(path.begin(), path.end(), '\\', '/');
    const engine::View own = ownPageView();
    EXPECT_EQ(requestText("$local/" + path + "/", own), "note");
    EXPECT_EQ(requestText("$LOCAL/" + path + "?", own), "note");
    EXPECT_EQ(requestText("file:///$local/" + path + "/", own), "note");
    EXPECT_EQ(requestText("$local/" + path, own), "");  // loses its "t"
    // Nothing after the prefix names no file: answered as a missing one, not left to the
    // engine to look for by itself.
    EXPECT_EQ(requestText("$local/", own), "");
    EXPECT_EQ(requestText("file:///$local/", own), "");
}

// Makes a 3 GiB file without writing its contents. readFileBytes gives nothing for it, and the
// $local route answers zero bytes instead of leaving the request to the engine.
TEST_F(ResourceServerTest, ALocalFileTooLargeToAnswerIsAnsweredEmpty) {
    const std::wstring big = launcher.scratch.pathOf(L"big.bin");
    {
        UniqueFileHandle file(::CreateFileW(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        DWORD unused = 0;
        ::DeviceIoControl(file.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
        LARGE_INTEGER size{};
        // 3 << 30 is 3,221,225,472 bytes, more than an int can hold, and an int is the type of the
        // answer's length in request.
        size.QuadPart = 3LL << 30;
        ASSERT_TRUE(::SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(::SetEndOfFile(file.get()));
    }
    EXPECT_TRUE(readFileBytes(wideToText(big)).empty());
    std::string path = wideToText(big);
    std::replace(path.begin(), path.end(), '\\', '/');
    EXPECT_EQ(requestText("$local/" + path + "/", ownPageView()), "");
}

// ---- Icons.

TEST_F(ResourceServerTest, AnIconIsMadeOnceIntoTheCacheAndThenServedFromIt) {
    // The first request converts the source to a 48x48 PNG and writes it under the middle part's
    // name. The answer equals that file byte for byte.
    const std::optional<Bytes> first = request(iconUrl("k1", "tool", source));
    ASSERT_TRUE(first);
    EXPECT_EQ(pngSize(*first), std::make_pair(48u, 48u));
    EXPECT_EQ(launcher.scratch.readFile(L"program\\cache\\icon\\tool.png"), *first);
    // The cache file is what is served from now on.
    ASSERT_TRUE(launcher.scratch.writeFile(L"program\\cache\\icon\\tool.png", "cached"));
    EXPECT_EQ(requestText(iconUrl("k1", "tool", source)), "cached");
}

// In the source part the server turns "%23" into "#" and "%46" into ".", so "a%23b%46exe" names
// the a#b.exe written here.
TEST_F(ResourceServerTest, TheUrlsDotAndHashCodesAreDecoded) {
    ASSERT_TRUE(writeWholeFile(launcher.inProgramW(L"a#b.exe"), bytesOf("MZ")));
    std::string encoded = launcher.inProgram("a%23b%46exe");
    const std::optional<Bytes> icon = request(iconUrl("k", "hash", encoded));
    ASSERT_TRUE(icon);
    EXPECT_EQ(pngSize(*icon), std::make_pair(48u, 48u));
}

// The engine's UTF-8 address of a source named in Chinese reaches the file.
TEST_F(ResourceServerTest, AChineseSourceNameArrivesInUtf8) {
    // The path goes into the address as UTF-8. The icon is cached under the middle part, "zh",
    // whatever the source is named.
    const std::wstring program = launcher.inProgramW(L"\u7a0b\u5e8f.exe");
    ASSERT_TRUE(writeWholeFile(program, bytesOf("MZ")));
    const std::optional<Bytes> icon = request("cache/icon/k||zh||" + wideToUtf8(program));
    ASSERT_TRUE(icon);
    EXPECT_EQ(pngSize(*icon), std::make_pair(48u, 48u));
    EXPECT_EQ(launcher.scratch.readFile(L"program\\cache\\icon\\zh.png"), *icon);
    // The same name missing gets the transparent pixel, not a generic icon.
    ASSERT_TRUE(::DeleteFileW(program.c_str()));
    // A fresh cache name, "zh2", is used so that the zh.png kept earlier is not served. The
    // missing source then gets the 95-byte transparent pixel.
    EXPECT_EQ(request("cache/icon/k||zh2||" + wideToUtf8(program))->size(), 95u);
}

// Cache name "0" means convert without keeping. The memory cache gets no entry, and not even the
// cache folder is made.
TEST_F(ResourceServerTest, CacheNameZeroConvertsEveryTimeAndStoresNothing) {
    memoryCacheOn();
    const std::optional<Bytes> icon = request(iconUrl("k0", "0", source));
    ASSERT_TRUE(icon);
    EXPECT_EQ(pngSize(*icon), std::make_pair(48u, 48u));
    EXPECT_EQ(launcher.globals.memoryCache->count(), 0);
    EXPECT_EQ(::GetFileAttributesW(launcher.inProgramW(L"cache").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ResourceServerTest, SourcesThatAreNotThereGetTheTransparentPixel) {
    // The pixel is a 95-byte 1x1 PNG. A missing source gets exactly these bytes with the memory
    // cache off and on.
    const Bytes pixel(transparentPixelPng().begin(), transparentPixelPng().end());
    EXPECT_EQ(pixel.size(), 95u);
    EXPECT_EQ(pngSize(pixel), std::make_pair(1u, 1u));
    EXPECT_EQ(request(iconUrl("k", "gone", launcher.inProgram("gone.exe"))), pixel);
    memoryCacheOn();
    EXPECT_EQ(request(iconUrl("k", "gone", launcher.inProgram("gone.exe"))), pixel);
}

// Each special name is served its own icon, made on its first request only; "$$" names
// come from the pack.
TEST_F(ResourceServerTest, SpecialAndPackIcons) {
    openPack();
    std::vector<std::string> made;
    // The maker is replaced by one that records each specification and returns the text after its
    // last comma. For example, "...SHELL32.dll,15" is answered "15", which shows which index was
    // asked for.
    launcher.globals.appState->specialIcons.setMaker([&](const std::string& specification) {
        made.push_back(specification);
        return bytesOf(specification.substr(specification.rfind(',') + 1));
    });
    const std::pair<const char*, const char*> items[] = {
        {"$computer", "15"}, {"$recycle", "31"}, {"$controls", "21"}, {"$connections", "88"},
        {"$network", "17"},  {"$printers", "16"}, {"$startup", "45"}, {"$altstartup", "45"},
    };
    // The second round must be served from what the first made, since the made list's size is
    // checked afterwards. $altstartup shares $startup's icon and so makes none of its own.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, index] : items) EXPECT_EQ(requestText(iconUrl("k", "c", name)), index) << name;
    }
    EXPECT_EQ(made.size(), kSpecialIconCount) << "each icon made once, $startup's for $altstartup too";
    // The first specification is $computer's, the first name requested, given here in full.
    EXPECT_EQ(made.front(), "C:\\|%SystemRoot%\\System32\\SHELL32.dll,15");
    // "$$star" reads images\icon\star.png from the pack. An unknown name and an upper-case special
    // name both get zero bytes, so special names are compared case-sensitively.
    EXPECT_EQ(requestText(iconUrl("k", "c", "$$star")), "star icon");
    EXPECT_EQ(requestText(iconUrl("k", "c", "$unknown")), "");
    EXPECT_EQ(requestText(iconUrl("k", "c", "$COMPUTER")), "");
}

TEST_F(ResourceServerTest, WebLinks) {
    // The default link icon is a 4655-byte 128x128 PNG. "URL:" alone, an empty icon part after
    // "|", or an icon path that does not exist all get it.
    const Bytes link(defaultLinkIconPng().begin(), defaultLinkIconPng().end());
    EXPECT_EQ(link.size(), 4655u);
    EXPECT_EQ(pngSize(link), std::make_pair(128u, 128u));
    EXPECT_EQ(request(iconUrl("k", "w", "URL:")), link);
    EXPECT_EQ(request(iconUrl("k", "w", "URL:|")), link);
    EXPECT_EQ(request(iconUrl("k", "w", "URL:https://example.com|" + launcher.inProgram("missing.png"))), link);
    // A link with an icon file takes its icon from that file.
    const Bytes png = testing_support::pngFile(2, 2, {0xFF000000, 0x80FFFFFF, 0, 0xFF00FF00});
    ASSERT_TRUE(writeWholeFile(launcher.inProgramW(L"site.png"), png));
    EXPECT_EQ(request(iconUrl("k", "site", "URL:https://example.com|" + launcher.inProgram("site.png"))), png);
    EXPECT_EQ(launcher.scratch.readFile(L"program\\cache\\icon\\site.png"), png);
}

// From the launcher's own page, two parts or four are left to the engine. ForeignIcons expects the
// same two-part request to be answered with zero bytes instead.
TEST_F(ResourceServerTest, AnIconRequestOfTwoPartsIsNotAnswered) {
    EXPECT_EQ(request("cache/icon/k||" + source), std::nullopt);
    EXPECT_EQ(request("cache/icon/k||n||" + source + "||x"), std::nullopt);
}

// A page that is not one of the launcher's own gets nothing of the icon route, which reads
// the user's files and writes the caches: answered with nothing, whatever the cache name,
// it leaves the program folder and the memory cache as they were.
struct ForeignIconCase {
    const char* name;
    std::string cacheName;
    // When true, the memory cache is on and already holds key "k" before the foreign requests.
    bool memoryCache;
};
class ForeignIcons : public ResourceServerTest, public ::testing::WithParamInterface<ForeignIconCase> {};

// Snapshots the scratch folder, then sends three foreign requests that must each get zero bytes,
// leaving folder and table unchanged. Afterwards the own page is served; with the memory cache,
// the held bytes under key "k" come back instead of a conversion.
TEST_P(ForeignIcons, AreAnsweredWithNothingAndWriteNothing) {
    const ForeignIconCase& c = GetParam();
    if (c.memoryCache) {
        memoryCacheOn();
        launcher.globals.memoryCache->set(std::string("k"), bytesOf("held icon"));
    }
    const auto before = folderContents(launcher.scratch.path());
    const std::string urls[] = {
        iconUrl("k", c.cacheName, source),
        iconUrl("k", c.cacheName, launcher.inProgram("gone.exe")),
        "cache/icon/k||" + source,  // two parts: not left to the engine either
    };
    for (const std::string& url : urls) {
        const std::optional<Bytes> answer = request(url, view);
        ASSERT_TRUE(answer) << url << ": left to the engine";
        EXPECT_TRUE(answer->empty()) << url << ": " << answer->size() << " bytes";
    }
    EXPECT_EQ(folderContents(launcher.scratch.path()), before);
    if (c.memoryCache) {
        EXPECT_EQ(launcher.globals.memoryCache->count(), 1);
    }
    // The launcher's own page still gets it.
    const std::optional<Bytes> own = request(iconUrl("k", c.cacheName, source));
    ASSERT_TRUE(own);
    if (c.memoryCache) {
        EXPECT_EQ(*own, bytesOf("held icon"));
    } else {
        EXPECT_EQ(pngSize(*own), std::make_pair(48u, 48u));
    }
}

// Cases: an ordinary cache name, "0", which converts on every own-page request, and a memory cache
// holding an entry.
INSTANTIATE_TEST_SUITE_P(Names, ForeignIcons, ::testing::Values(
    ForeignIconCase{"CacheName", "tool", false},
    ForeignIconCase{"CacheNameZero", "0", false},
    ForeignIconCase{"CacheNameWithTheMemoryCache", "tool", true}),
    testing_support::CaseName());

// Code page 936 characters whose second byte is that of "|": "東" (96 7C), "億" (83 7C).
// The request reaches the server in UTF-8; the server cuts its texts on characters.
struct BarByteCase {
    const char* name;
    std::wstring key;
    std::wstring cacheName;
    // Relative to the program folder; a.exe is written inside it.
    std::wstring folder;  // the source's folder in the program folder
    bool memoryCache;
};

class IconTextsWithABarByte : public ResourceServerTest, public ::testing::WithParamInterface<BarByteCase> {};

// The address is built in UTF-8 from wide texts. A split on the "|" byte of the code-page text
// would cut each case's character in two; the expected cache file name and memory-cache key show
// it stays whole.
TEST_P(IconTextsWithABarByte, NameTheFileAndTheCacheEntry) {
    const BarByteCase& c = GetParam();
    if (c.memoryCache) memoryCacheOn();
    const std::wstring tool = c.folder + L"\\a.exe";
    ASSERT_TRUE(launcher.scratch.writeFile(L"program\\" + tool, "MZ"));
    const std::optional<Bytes> icon = request("cache/icon/" + wideToUtf8(c.key) + "||" + wideToUtf8(c.cacheName) +
                                              "||" + wideToUtf8(launcher.inProgramW(tool)));
    ASSERT_TRUE(icon);
    EXPECT_EQ(pngSize(*icon), std::make_pair(48u, 48u));
    EXPECT_EQ(launcher.scratch.readFile(L"program\\cache\\icon\\" + c.cacheName + L".png"), *icon);
    if (c.memoryCache) {
        // The key is looked up in its code-page text form, wideToText, not in the UTF-8 form the
        // request carried.
        EXPECT_TRUE(launcher.globals.memoryCache->containsKey(wideToText(c.key)));
    }
}

// Cases put the character in the source's folder, with and without the memory cache, in the cache
// name, and in the key.
INSTANTIATE_TEST_SUITE_P(Texts, IconTextsWithABarByte, ::testing::Values(
    BarByteCase{"SourceFolder", L"k", L"n", L"x\u6771\u4eac", false},
    BarByteCase{"SourceFolderWithTheMemoryCache", L"k", L"n", L"x\u6771\u4eac", true},
    BarByteCase{"CacheName", L"k", L"\u6771", L"tools", false},
    BarByteCase{"KeyWithTheMemoryCache", L"\u5104", L"n", L"tools", true}),
    testing_support::CaseName());

// "CON.png" is the console in every folder: the icon would be read from and written to it.
TEST_F(ResourceServerTest, CacheNamesThatAreDevicesAreRefused) {
    // Device names are refused in any letter case and with an extension such as "CON.x". Both the
    // request, left to the engine, and ensureIconCache called directly refuse them.
    for (const char* name : {"CON", "con", "NUL", "COM1", "lpt1", "AUX", "PRN", "CON.x"}) {
        EXPECT_EQ(request(iconUrl("k", name, source)), std::nullopt) << name;
        EXPECT_FALSE(ensureIconCache(launcher.globals, name, source)) << name;
    }
}

struct ThemeCase {
    const char* name;
    std::string theme;
    // The result isSafeThemeName must give.
    bool safe;
};
// Uses gtest's plain TestWithParam rather than the fixture: isSafeThemeName is called directly,
// with no engine or launcher.
class ThemeNames : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(ThemeNames, NameAFileInTheSkinFolder) { EXPECT_EQ(isSafeThemeName(GetParam().theme), GetParam().safe); }

// Theme names are byte texts as the settings hold them. Device names count with or without an
// extension and in any case, and an empty name or a parent-folder step is refused.
INSTANTIATE_TEST_SUITE_P(Themes, ThemeNames, ::testing::Values(
    ThemeCase{"Plain", "dark.less", true},
    ThemeCase{"Chinese", "\xB0\xB5.less", true},
    // "乗" (81 5C) ends in the byte of "\": one character, no folder.
    ThemeCase{"EndingInABackslashByte", "\x81\x5C.less", true},
    ThemeCase{"Console", "CON", false},
    ThemeCase{"ConsoleWithAnExtension", "con.less", false},
    ThemeCase{"Null", "NUL.less", false},
    ThemeCase{"SerialPort", "COM1", false},
    ThemeCase{"Printer", "LPT1.less", false},
    ThemeCase{"Auxiliary", "aux", false},
    ThemeCase{"PrinterDevice", "PRN.less", false},
    ThemeCase{"Empty", "", false},
    ThemeCase{"OtherFolder", "..\\x.less", false}),
    testing_support::CaseName());

// The keep file makes cache\icon exist first. Each name holds a separator, a drive, or ".."
// anywhere, "a..b" included, and is refused before any file is touched: the folder snapshot
// matches and the table stays empty.
TEST_F(ResourceServerTest, CacheNamesThatWouldLeaveTheCacheFolderAreRefusedBeforeAnyFile) {
    memoryCacheOn();
    ASSERT_TRUE(launcher.scratch.writeFile(L"program\\cache\\icon\\keep", ""));
    const auto before = folderContents(launcher.scratch.path());
    for (const char* name : {"..\\..\\..\\evil", "../evil", "sub\\evil", "C:evil", "..", "a..b"}) {
        EXPECT_EQ(request(iconUrl("k", name, source)), std::nullopt) << name;
        EXPECT_FALSE(ensureIconCache(launcher.globals, name, source)) << name;
    }
    EXPECT_EQ(folderContents(launcher.scratch.path()), before);
    EXPECT_EQ(launcher.globals.memoryCache->count(), 0);
}

// After the first request the table image MemoryCache.dat holds the icon. Then the table is
// closed, the icon file deleted, a new table created and the image loaded. The same request is
// answered from the table alone, and the icon file is not made again.
TEST_F(ResourceServerTest, TheMemoryCacheAnswersAfterARestart) {
    memoryCacheOn();
    const std::optional<Bytes> first = request(iconUrl("key1", "tool", source));
    ASSERT_TRUE(first);
    EXPECT_TRUE(launcher.globals.memoryCache->containsKey(std::string("key1")));
    ASSERT_FALSE(launcher.scratch.readFile(L"program\\cache\\MemoryCache.dat").empty());

    // The next start loads the image; the icon file has gone, the table still has it.
    launcher.globals.memoryCache->close();
    ASSERT_TRUE(::DeleteFileW(launcher.inProgramW(L"cache\\icon\\tool.png").c_str()));
    launcher.globals.memoryCache->create(ValueTypeCode::Text, ValueTypeCode::ByteArray);
    ASSERT_TRUE(launcher.globals.memoryCache->loadImageFile(launcher.inProgramW(L"cache\\MemoryCache.dat")));
    EXPECT_EQ(request(iconUrl("key1", "tool", source)), first);
    EXPECT_EQ(::GetFileAttributesW(launcher.inProgramW(L"cache\\icon\\tool.png").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ResourceServerTest, SavingTheMemoryCacheWritesThePanelPagesKeyList) {
    memoryCacheOn();
    // Called for its side effect: the panel view whose script result the save reads must exist.
    ownPageView();
    control().stubSetScriptResult("getCacheKey()", ZORV_STANDIN_STRING, "[\"key1\"]");
    ASSERT_TRUE(request(iconUrl("key1", "tool", source)));
    EXPECT_EQ(launcher.scratch.readFile(L"program\\cache\\MemoryCacheKey.json"), bytesOf("[\"key1\"]"));
    HashTable saved;
    ASSERT_TRUE(saved.loadImageFile(launcher.inProgramW(L"cache\\MemoryCache.dat")));
    EXPECT_EQ(saved.count(), 1);
    // With the cache off nothing is written.
    launcher.globals.settings->MemoryCache = 0;
    ASSERT_TRUE(::DeleteFileW(launcher.inProgramW(L"cache\\MemoryCacheKey.json").c_str()));
    saveMemoryCache(launcher.globals);
    EXPECT_EQ(::GetFileAttributesW(launcher.inProgramW(L"cache\\MemoryCacheKey.json").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

// A write of the program's own that a kill or a full disk stops part-way: half of the
// bytes reach the file, and the write fails.
BOOL WINAPI writeHalfThenFail(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    // Calls the real WriteFile from kernel32 with half the size, then reports failure with a
    // disk-full error whatever it wrote. The written count holds the half.
    testing_support::systemRoutine<decltype(&writeHalfThenFail)>(L"kernel32.dll", "WriteFile")(file, data, size / 2,
                                                                                               written, overlapped);
    ::SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

// The next start reads both files: a save stopped part-way keeps them as they were.
TEST_F(ResourceServerTest, AMemoryCacheSaveStoppedPartWayLeavesBothFilesWhole) {
    memoryCacheOn();
    ownPageView();
    control().stubSetScriptResult("getCacheKey()", ZORV_STANDIN_STRING, "[\"key1\"]");
    ASSERT_TRUE(request(iconUrl("key1", "tool", source)));
    const Bytes image = launcher.scratch.readFile(L"program\\cache\\MemoryCache.dat");
    const Bytes keys = launcher.scratch.readFile(L"program\\cache\\MemoryCacheKey.json");
    ASSERT_FALSE(image.empty());
    ASSERT_EQ(keys, bytesOf("[\"key1\"]"));

    launcher.globals.memoryCache->set(std::string("key2"), bytesOf("a second icon's bytes"));
    control().stubSetScriptResult("getCacheKey()", ZORV_STANDIN_STRING, "[\"key1\",\"key2\"]");
    {
        // The patch lasts for this block only. If active() is false, WriteFile was not patched and
        // the save's failure would not be exercised.
        const testing_support::ImportPatch<decltype(&writeHalfThenFail)> write("WriteFile", &writeHalfThenFail);
        ASSERT_TRUE(write.active());
        saveMemoryCache(launcher.globals);
    }
    EXPECT_EQ(launcher.scratch.readFile(L"program\\cache\\MemoryCache.dat"), image);
    EXPECT_EQ(launcher.scratch.readFile(L"program\\cache\\MemoryCacheKey.json"), keys);
    for (const wchar_t* left : {L"cache\\MemoryCache.dat.tmp", L"cache\\MemoryCacheKey.json.tmp"}) {
        EXPECT_EQ(::GetFileAttributesW(launcher.inProgramW(left).c_str()), INVALID_FILE_ATTRIBUTES) << left;
    }
    // Unhindered, the next save writes both.
    saveMemoryCache(launcher.globals);
    HashTable saved;
    ASSERT_TRUE(saved.loadImageFile(launcher.inProgramW(L"cache\\MemoryCache.dat")));
    EXPECT_EQ(saved.count(), 2);
    EXPECT_EQ(launcher.scratch.readFile(L"program\\cache\\MemoryCacheKey.json"), bytesOf("[\"key1\",\"key2\"]"));
}

// A write that failed, or a child ended at its time limit, may have left the cache file
// empty: it counts as missing, and the icon is made again, served and kept.
struct CutCacheCase {
    const char* name;
    bool memoryCache;
};
class ACacheFileCutToNothing : public ResourceServerTest, public ::testing::WithParamInterface<CutCacheCase> {};

// An empty cache file counts as missing. A new icon is made, written over it and served, and with
// the memory cache it is also stored under key "e".
TEST_P(ACacheFileCutToNothing, IsMadeAgain) {
    if (GetParam().memoryCache) memoryCacheOn();
    ASSERT_TRUE(launcher.scratch.writeFile(L"program\\cache\\icon\\empty.png", ""));
    const std::optional<Bytes> icon = request(iconUrl("e", "empty", source));
    ASSERT_TRUE(icon);
    EXPECT_EQ(pngSize(*icon), std::make_pair(48u, 48u));
    EXPECT_EQ(launcher.scratch.readFile(L"program\\cache\\icon\\empty.png"), *icon);
    if (GetParam().memoryCache) {
        EXPECT_TRUE(launcher.globals.memoryCache->containsKey(std::string("e")));
    }
}

INSTANTIATE_TEST_SUITE_P(Caches, ACacheFileCutToNothing, ::testing::Values(
    CutCacheCase{"FileCache", false},
    CutCacheCase{"MemoryCache", true}),
    testing_support::CaseName());

// A folder in the cache file's place lets nothing be read or made there. The request is left to
// the engine and key "e" is not stored. Once the place holds a file with "icon", it is served as
// is and kept.
TEST_F(ResourceServerTest, AnEmptyAnswerIsNeverKeptInTheMemoryCache) {
    memoryCacheOn();
    // A folder in the cache file's place: nothing can be read, nor made there.
    ASSERT_TRUE(::CreateDirectoryW(launcher.inProgramW(L"cache").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(launcher.inProgramW(L"cache\\icon").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(launcher.inProgramW(L"cache\\icon\\empty.png").c_str(), nullptr));
    EXPECT_EQ(request(iconUrl("e", "empty", source)), std::nullopt);
    EXPECT_FALSE(launcher.globals.memoryCache->containsKey(std::string("e")));
    // Once the file holds an icon, it is served and kept.
    ASSERT_TRUE(::RemoveDirectoryW(launcher.inProgramW(L"cache\\icon\\empty.png").c_str()));
    ASSERT_TRUE(launcher.scratch.writeFile(L"program\\cache\\icon\\empty.png", "icon"));
    EXPECT_EQ(requestText(iconUrl("e", "empty", source)), "icon");
    EXPECT_TRUE(launcher.globals.memoryCache->containsKey(std::string("e")));
}

// Re-registers the foreign view's callback with null user data. Without globals the server leaves
// even a page request to the engine.
TEST_F(ResourceServerTest, WithoutGlobalsNothingIsAnswered) {
    standIn().api().wkeOnLoadUrlBegin(view, adapter->entry<engine::LoadUrlBeginCallback>(), nullptr);
    EXPECT_EQ(request("velq:/index.html", view), std::nullopt);
}

// ---- The child that converts large sources.

struct SizeCase {
    const char* name;
    std::string source;
};

class UnknownSize : public ResourceServerTest, public ::testing::WithParamInterface<SizeCase> {};

// Without a program to start, only the in-process conversion can write the file.
TEST_P(UnknownSize, IsConvertedInTheProcess) {
    // compressedFileSize gives no size for a missing file, a web link, a shell name or an
    // unexpanded variable. extractIconToPng still writes a 48x48 PNG with no Zorv.exe in the
    // folder, so it can only be the in-process conversion.
    EXPECT_EQ(compressedFileSize(GetParam().source), std::nullopt);
    EXPECT_TRUE(extractIconToPng(launcher.globals, GetParam().source, launcher.inProgram("out.png")));
    EXPECT_EQ(pngSize(launcher.scratch.readFile(L"program\\out.png")), std::make_pair(48u, 48u));
}

INSTANTIATE_TEST_SUITE_P(Sources, UnknownSize, ::testing::Values(
    SizeCase{"MissingFile", "C:\\no\\such\\file.exe"},
    SizeCase{"WebLink", "URL:https://example.com/"},
    SizeCase{"ShellName", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"},
    SizeCase{"UnexpandedMacro", "%ZORV_NO_SUCH_VARIABLE%\\a.exe"}),
    testing_support::CaseName());

// For sources large enough to go through the export child.
class LargeSource : public ResourceServerTest {
protected:
    // Writes 51 blocks of 1 MiB of 'z', 53,477,376 bytes. GoesThroughTheChild checks that its
    // compressed size is above kChildExportThreshold.
    void writeLargeSource() {
        const UniqueFileHandle file(::CreateFileW(launcher.inProgramW(L"large.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                                  CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        const std::vector<char> block(1 << 20, 'z');
        for (int i = 0; i < 51; ++i) {
            DWORD written = 0;
            ASSERT_TRUE(::WriteFile(file.get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr));
        }
    }
    // The icon-export child of our own as the program that the server starts.
    void placeIconChild() {
        // The build path gets "Z:" in front and backslashes for slashes. It is copied as Zorv.exe,
        // the name the server starts in the program folder.
        std::wstring child = L"Z:" + textToWide(ZORV_ICON_CHILD_PATH, CP_UTF8);
        std::replace(child.begin(), child.end(), L'/', L'\\');
        ASSERT_TRUE(::CopyFileW(child.c_str(), launcher.inProgramW(L"Zorv.exe").c_str(), FALSE));
    }
    static std::wstring builtProgram() {
        std::wstring path = L"Z:" + textToWide(ZORV_PROGRAM_PATH, CP_UTF8);
        std::replace(path.begin(), path.end(), L'/', L'\\');
        return path;
    }
};

// Above the threshold, with no Zorv.exe there is no conversion at all, not even in the process,
// and a.png never appears. With the built program copied in, b.png is written as a 48x48 PNG.
TEST_F(LargeSource, GoesThroughTheChild) {
    writeLargeSource();
    const std::optional<std::uint64_t> size = compressedFileSize(launcher.inProgram("large.txt"));
    ASSERT_TRUE(size);
    EXPECT_GT(*size, kChildExportThreshold);
    // No program to start: no conversion, and none in the process either.
    EXPECT_FALSE(extractIconToPng(launcher.globals, launcher.inProgram("large.txt"), launcher.inProgram("a.png")));
    EXPECT_EQ(::GetFileAttributesW(launcher.inProgramW(L"a.png").c_str()), INVALID_FILE_ATTRIBUTES);
    // The real program converts it.
    ASSERT_TRUE(::CopyFileW(builtProgram().c_str(), launcher.inProgramW(L"Zorv.exe").c_str(), FALSE));
    EXPECT_TRUE(extractIconToPng(launcher.globals, launcher.inProgram("large.txt"), launcher.inProgram("b.png")));
    EXPECT_EQ(pngSize(launcher.scratch.readFile(L"program\\b.png")), std::make_pair(48u, 48u));
}

// The child's outcome decides: only one that ends with code 0 and leaves an icon file
// gives the output; any other leaves the output as it was (here: missing, or an old icon).
struct ChildCase {
    const char* name;
    const wchar_t* output;  // what the child writes; null: no file
    const wchar_t* exitCode;
    bool oldIcon;           // an icon file is there before
    bool converted;
};

class IconChild : public LargeSource, public ::testing::WithParamInterface<ChildCase> {
protected:
    void SetUp() override {
        LargeSource::SetUp();
        writeLargeSource();
        placeIconChild();
    }
    // Cleared before the base TearDown so that no later test's child sees them.
    void TearDown() override {
        ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_OUTPUT", nullptr);
        ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_EXIT", nullptr);
        LargeSource::TearDown();
    }
};

// The result must equal converted. out.png then holds the child's bytes on success, otherwise the
// old icon or no file at all, and out.png.tmp is never left behind.
TEST_P(IconChild, GivesTheOutputOnlyWhenItEndedWellWithAFile) {
    const ChildCase& c = GetParam();
    if (c.oldIcon) {
        ASSERT_TRUE(launcher.scratch.writeFile(L"program\\out.png", "old icon"));
    }
    ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_OUTPUT", c.output);
    ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_EXIT", c.exitCode);
    EXPECT_EQ(extractIconToPng(launcher.globals, launcher.inProgram("large.txt"), launcher.inProgram("out.png")),
              c.converted);
    // For example, FailedLeavingAFileOverAnOldIcon has converted false and oldIcon true, so "old
    // icon" must remain although the child wrote "cut ic" and ended with 1.
    const std::string left = c.converted ? wideToText(c.output) : c.oldIcon ? "old icon" : "";
    const Bytes out = launcher.scratch.readFile(L"program\\out.png");
    EXPECT_EQ(std::string(out.begin(), out.end()), left);
    EXPECT_EQ(::GetFileAttributesW(launcher.inProgramW(L"out.png").c_str()) != INVALID_FILE_ATTRIBUTES,
              c.converted || c.oldIcon);
    EXPECT_EQ(::GetFileAttributesW(launcher.inProgramW(L"out.png.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Cases: success with bytes, exit 0 with no file or with an empty file, and nonzero exits that
// leave cut bytes, once over an old icon.
INSTANTIATE_TEST_SUITE_P(Outcomes, IconChild, ::testing::Values(
    ChildCase{"EndedWellWithAFile", L"icon bytes", L"0", false, true},
    ChildCase{"EndedWellWithoutAFile", nullptr, L"0", false, false},
    ChildCase{"EndedWellWithAnEmptyFile", L"", L"0", false, false},
    ChildCase{"FailedLeavingAFile", L"cut ic", L"3", false, false},
    ChildCase{"FailedLeavingAFileOverAnOldIcon", L"cut ic", L"1", true, false}),
    testing_support::CaseName());

// The export child is the launcher's own pages' too: a foreign page's request of a large
// source starts none, and no icon reaches the cache.
TEST_F(LargeSource, AForeignPagesRequestStartsNoChild) {
    writeLargeSource();
    placeIconChild();
    ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_OUTPUT", L"icon bytes");
    ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_EXIT", L"0");
    const std::string url = iconUrl("k", "large", launcher.inProgram("large.txt"));
    EXPECT_EQ(requestText(url, view), "");
    EXPECT_EQ(::GetFileAttributesW(launcher.inProgramW(L"cache\\icon\\large.png").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(requestText(url), "icon bytes") << "the launcher's own page: the child converts it";
    ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_OUTPUT", nullptr);
    ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_EXIT", nullptr);
}

// Incremented by countTick and reset before the timer starts.
int timerTicks = 0;
void CALLBACK countTick(HWND, UINT, UINT_PTR, DWORD) { ++timerTicks; }

// The program without its pack stops at its "pack fail" box: a child that never ends.
TEST_F(LargeSource, AChildThatDoesNotEndIsStoppedWhileTheThreadsMessagesAreDispatched) {
    ASSERT_TRUE(::CopyFileW(builtProgram().c_str(), launcher.inProgramW(L"Zorv.exe").c_str(), FALSE));
    // A timer of this thread ticks only when its messages are dispatched.
    timerTicks = 0;
    // A thread timer with no window: its callback runs only when this thread's messages are
    // dispatched.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &countTick);
    const ULONGLONG start = ::GetTickCount64();
    EXPECT_EQ(runChildAndWait(launcher.inProgramW(L"Zorv.exe"), launcher.system.programFolder(), {}, 1500),
              std::nullopt);
    // A margin below the 1500 ms limit, not the limit itself.
    EXPECT_GE(::GetTickCount64() - start, 1400u);
    ::KillTimer(nullptr, timer);
    // Over about 1.5 s a 50 ms timer could tick near 30 times. More than 5 asks only that
    // dispatching went on throughout the wait.
    EXPECT_GT(timerTicks, 5);
}

// The source is the file, "|", then the file again with an icon index holding a double quote.
// Although the real program is in place, nothing is converted and q.png never appears.
TEST_F(LargeSource, ASourceHoldingAQuoteIsRefused) {
    writeLargeSource();
    ASSERT_TRUE(::CopyFileW(builtProgram().c_str(), launcher.inProgramW(L"Zorv.exe").c_str(), FALSE));
    const std::string quoted = launcher.inProgram("large.txt") + "|" + launcher.inProgram("large.txt") + ",\"1";
    EXPECT_FALSE(extractIconToPng(launcher.globals, quoted, launcher.inProgram("q.png")));
    EXPECT_EQ(::GetFileAttributesW(launcher.inProgramW(L"q.png").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace zorv
