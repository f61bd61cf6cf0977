/*
 * Tests the Store-app listing. parseStartMenuList and parsePackageList turn PowerShell's
 * Format-List text into a map from AppID to name and into a list of StorePackage. storeAppListJson
 * reads each package's AppxManifest.xml and logo files from a scratch folder and writes the JSON
 * entries. getStoreAppsWith runs the whole scan through a StoreAppScanner whose clock the tests
 * set. For the scan tests, system.powerShell points at a program that answers from files in a
 * fixture folder and logs each command line. Those files can make it fail, delay or hold its
 * output, which is how the tests check caching, time limits, quoting and the removal of the
 * temporary file.
 */
#include "app/items/store_apps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/items/item_texts.h"
#include "foundation/json/json_document.h"
#include "foundation/system/unique_handle.h"
#include "foundation/text/double_byte_text.h"
#include "tests/app/items/items_fixture.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::buildPath;
using testing_support::CaseName;

// The Start menu's list as PowerShell writes it into a file: UTF-16 with its mark.
Bytes utf16File(const std::string& text) {
    // FF FE is the UTF-16 little-endian byte order mark, and each unit follows with its low byte
    // first; for example, 'A' becomes 41 00.
    Bytes bytes = {0xFF, 0xFE};
    for (wchar_t unit : textToWide(text)) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

std::string startPiece(const std::string& name, const std::string& appId) {
    // One record as Format-List prints it: a blank line, the two labels padded to the same width,
    // then a closing blank line.
    return "\r\nName  : " + name + "\r\nAppID : " + appId + "\r\n\r\n";
}

std::string packagePiece(const std::string& name, const std::string& location, const std::string& family) {
    // Labels are padded to the width of "PackageFamilyName", and a package record ends with three
    // line breaks.
    return "\r\nName              : " + name + "\r\nInstallLocation   : " + location +
           "\r\nPackageFamilyName : " + family + "\r\n\r\n\r\n";
}

TEST(StartMenuListTest, ReadsNamesByAppId) {
    // A wrapped record continues on lines indented by 8 spaces. These are joined to the value with
    // the indent dropped and no space added: "that" plus "it wraps" becomes "thatit wraps", and
    // "Pkg.Long_abc!Ap" plus "p" becomes "Pkg.Long_abc!App". Records of two or four lines are
    // dropped, as are an AppID without "!" and an empty name. When an AppID repeats, the later
    // name ("New") wins.
    const std::string text = startPiece("Calculator", "Pkg.Calc_abc!App") +
                             "\r\nName  : A name long enough that\r\n        it wraps\r\nAppID : Pkg.Long_abc!Ap\r\n"
                             "        p\r\n\r\n" +
                             "\r\nName  : Two lines\r\n\r\n" +                       // two lines
                             "\r\nName  : Four\r\nAppID : Pkg.Four!App\r\nExtra : x\r\n\r\n" +  // four lines
                             startPiece("No mark", "Pkg.NoMark") +                        // no "!"
                             startPiece("", "Pkg.Empty!App") + startPiece("Old", "Pkg.Twice!App") +
                             startPiece("New", "Pkg.Twice!App");
    const std::map<std::string, std::string> expected = {{"Pkg.Calc_abc!App", "Calculator"},
                                                         {"Pkg.Long_abc!App", "A name long enough thatit wraps"},
                                                         {"Pkg.Twice!App", "New"}};
    EXPECT_EQ(parseStartMenuList(text), expected);
}

// A package's three values on one line, for comparing lists.
std::vector<std::string> described(const std::vector<StorePackage>& packages) {
    std::vector<std::string> lines;
    for (const StorePackage& p : packages) lines.push_back(p.name + " | " + p.installLocation + " | " + p.familyName);
    return lines;
}

struct LineBreakCase {
    const char* name;
    const char* lineBreak;
};

class StartMenuLineBreakTest : public ::testing::TestWithParam<LineBreakCase> {};

// Every CR LF in the text is swapped for the case's break, and LF alone, CR alone and CR LF must
// all give the same records.
TEST_P(StartMenuLineBreakTest, AnyLineBreakEndsALine) {
    const std::string text = replaceOnCharacters(
        startPiece("Calculator", "Pkg.Calc_abc!App") + startPiece("Viewer", "Pkg.View_abc!App"), "\r\n",
        GetParam().lineBreak);
    const std::map<std::string, std::string> expected = {{"Pkg.Calc_abc!App", "Calculator"},
                                                         {"Pkg.View_abc!App", "Viewer"}};
    EXPECT_EQ(parseStartMenuList(text), expected);
}

// Same check for the package list: each value must end at any of the three kinds of break.
TEST_P(StartMenuLineBreakTest, AnyLineBreakEndsAPackageValue) {
    const std::string text =
        replaceOnCharacters(packagePiece("Pkg.A", "C:\\a", "Pkg.A_abc") + packagePiece("Pkg.B", "C:\\b", "Pkg.B_abc"),
                            "\r\n", GetParam().lineBreak);
    const std::vector<std::string> expected = {"Pkg.A | C:\\a | Pkg.A_abc", "Pkg.B | C:\\b | Pkg.B_abc"};
    EXPECT_EQ(described(parsePackageList(text)), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, StartMenuLineBreakTest,
                         ::testing::Values(LineBreakCase{"LineFeed", "\n"}, LineBreakCase{"CarriageReturn", "\r"},
                                           LineBreakCase{"BothInTurn", "\r\n"}),
                         CaseName{});

TEST(StartMenuListTest, AValueEndsAtALoneCarriageReturn) {
    // The last line ends with CR CR LF: the first CR is a line break of its own.
    const std::string text = "\r\nName  : Calculator\r\nAppID : b!c\r\r\n\r\n";
    const std::map<std::string, std::string> expected = {{"b!c", "Calculator"}};
    EXPECT_EQ(parseStartMenuList(text), expected);
    // The package list follows the same rule: the value is "P_abc", with no trailing CR.
    const std::string list =
        "\r\nName              : P\r\nInstallLocation   : C:\\p\r\nPackageFamilyName : P_abc\r\r\n\r\n";
    EXPECT_EQ(described(parsePackageList(list)), std::vector<std::string>{"P | C:\\p | P_abc"});
}

// Pkg.B's location wraps onto a line indented by 20 spaces and is joined as "...\that" plus
// "\wraps". Pkg.C has no InstallLocation, so only two packages come back.
TEST(PackageListTest, JoinsWrappedValuesAndSkipsIncompletePackages) {
    const std::string text = packagePiece("Pkg.A", "C:\\Program Files\\WindowsApps\\Pkg.A_1.0", "Pkg.A_abc") +
                             "\r\nName              : Pkg.B\r\nInstallLocation   : C:\\very\\long\\place\\that\r\n" +
                             std::string(20, ' ') + "\\wraps\r\nPackageFamilyName : Pkg.B_abc\r\n\r\n\r\n" +
                             "\r\nName              : Pkg.C\r\nPackageFamilyName : Pkg.C_abc\r\n\r\n\r\n";
    const std::vector<StorePackage> packages = parsePackageList(text);
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_EQ(packages[0].name, "Pkg.A");
    EXPECT_EQ(packages[0].installLocation, "C:\\Program Files\\WindowsApps\\Pkg.A_1.0");
    EXPECT_EQ(packages[0].familyName, "Pkg.A_abc");
    EXPECT_EQ(packages[1].installLocation, "C:\\very\\long\\place\\that\\wraps");
}

// The file path sits in a PowerShell single-quoted string inside a double-quoted script, so each
// apostrophe is doubled: "it's" becomes "it''s".
TEST(StoreCommandTest, TheStartMenuFileIsQuotedForPowerShell) {
    EXPECT_EQ(startMenuParameter("C:\\it's\\a.txt"),
              "\"Get-StartApps | Where-Object {$_.AppID -like '*!*'} | Format-List Name,AppID | foreach($_) { echo $_ "
              "`n } > 'C:\\it''s\\a.txt'\"");
    // PowerShell ends a single-quoted string at the typographic quotes too: "‘" and
    // "’" are A1 AE and A1 AF in code page 936.
    const std::string parameter = startMenuParameter("C:\\x\xA1\xAF;y\xA1\xAE'\\a.txt");
    // Each two-byte typographic quote is doubled as a whole character, and the ASCII apostrophe
    // that follows it is doubled too.
    EXPECT_EQ(parameter.substr(parameter.find("> ")), "> 'C:\\x\xA1\xAF\xA1\xAF;y\xA1\xAE\xA1\xAE''\\a.txt'\"");
    // The program path is quoted, and the whole script is passed as a single double-quoted
    // argument.
    EXPECT_EQ(packageListCommand(L"C:\\ps.exe"),
              L"\"C:\\ps.exe\" \"Get-AppxPackage -PackageTypeFilter Main | Where-Object {($_.Status -eq 'Ok')} | "
              L"Format-List Name,InstallLocation,PackageFamilyName | foreach($_) { echo $_ `n }\"");
}

// Packages made in a scratch folder: manifests and the logo files that exist.
class StoreAppsTest : public testing_support::ItemsTest {
protected:
    // Writes the manifest and each listed file, with the content "png", under apps\<folder>, and
    // returns the folder as text. Logo files not listed do not exist, and that is what decides
    // whether a logo is used.
    std::string package(const std::wstring& folder, const std::string& manifest, const std::vector<std::wstring>& files) {
        scratch.writeFile(L"apps\\" + folder + L"\\AppxManifest.xml", manifest);
        for (const std::wstring& file : files) scratch.writeFile(L"apps\\" + folder + L"\\" + file, "png");
        return scratch.textPathOf(L"apps\\" + folder);
    }
    // The JSON holds icon paths with forward slashes. The backslashes are replaced on characters,
    // not bytes, so a double-byte character is never split.
    std::string icon(const std::wstring& folder, const std::wstring& file) const {
        return replaceOnCharacters(scratch.textPathOf(L"apps\\" + folder + L"\\" + file), "\\", "/");
    }
};

const char* const kCalculatorManifest = R"(<?xml version="1.0" encoding="utf-8"?>
<Package xmlns:uap="http://schemas.microsoft.com/appx/manifest/uap/windows10">
  <Properties><DisplayName>ms-resource:AppName</DisplayName><Logo>Assets\Store.png</Logo></Properties>
  <Applications>
    <!-- a comment is no application -->
    <Application Id="App"><uap:VisualElements Square44x44Logo="Assets\Logo.png" Square150x150Logo="Assets\Big.png"/></Application>
    <!-- another -->
    <Application Id="Second"><uap:VisualElements Square150x150Logo="Assets\Big.png"/></Application>
    <Application><uap:VisualElements Square30x30Logo="Assets\Small.png"/></Application>
    <Application Id="NoIcon"><uap:VisualElements Square44x44Logo="Assets\Gone.png"/></Application>
  </Applications>
</Package>)";

// The first Calc application's DisplayName is a resource reference and it has no Start-menu name,
// so it is listed under the package name; its absent Logo.png is matched by the scale-200 file.
// "Second" takes its Start-menu name, with IsUser true, and its 150x150 logo. The application
// without an Id gets a Cmd ending in "!". NoIcon's logo and the package logo are both missing, so
// it gets no entry. Pkg.Missing has no manifest and gives nothing. Viewer has no visual elements
// and falls back to the package logo.
TEST_F(StoreAppsTest, EntriesComeFromTheManifestsAndTheStartMenu) {
    const std::string calculator =
        package(L"Calc", kCalculatorManifest, {L"Assets\\Logo.scale-200.png", L"Assets\\Big.png", L"Assets\\Small.png"});
    const std::string viewer = package(L"Viewer",
                                       R"(<Package><Properties><DisplayName>Picture Viewer</DisplayName>)"
                                       R"(<Logo>Assets\Store.png</Logo></Properties><Applications>)"
                                       R"(<Application Id="View"/></Applications></Package>)",
                                       {L"Assets\\Store.png"});
    const std::vector<StorePackage> packages = {{"Pkg.Calc", calculator, "Pkg.Calc_abc"},
                                                {"Pkg.Missing", scratch.textPathOf(L"apps\\None"), "Pkg.None_abc"},
                                                {"Pkg.Viewer", viewer, "Pkg.Viewer_abc"}};
    const std::map<std::string, std::string> names = {{"Pkg.Calc_abc!Second", "Calculator Two"}};
    EXPECT_EQ(storeAppListJson(packages, names),
              R"([{"Name":"Pkg.Calc","Icon":")" + icon(L"Calc", L"Assets\\Logo.scale-200.png") +
                  R"(","Cmd":"Shell:AppsFolder\\Pkg.Calc_abc!App","IsUser":false},)"
                  R"({"Name":"Calculator Two","Icon":")" + icon(L"Calc", L"Assets\\Big.png") +
                  R"(","Cmd":"Shell:AppsFolder\\Pkg.Calc_abc!Second","IsUser":true},)"
                  R"({"Name":"Calculator Two","Icon":")" + icon(L"Calc", L"Assets\\Small.png") +
                  R"(","Cmd":"Shell:AppsFolder\\Pkg.Calc_abc!","IsUser":false},)"
                  R"({"Name":"Picture Viewer","Icon":")" + icon(L"Viewer", L"Assets\\Store.png") +
                  R"(","Cmd":"Shell:AppsFolder\\Pkg.Viewer_abc!View","IsUser":false}])");
}

// "乗" (81 5C) ends in the byte of "\": the icon path's slashes are turned on characters,
// so the character stays whole.
TEST_F(StoreAppsTest, AnIconPathWithABackslashByteInACharacterKeepsTheCharacter) {
    const std::string folder = package(L"x\u4e57", kCalculatorManifest, {L"Assets\\Logo.png"});
    JsonDocument entries;
    // The JSON is parsed back and the Icon is compared as text, so escaping in the JSON cannot
    // hide a split character.
    ASSERT_TRUE(entries.load(storeAppListJson({{"Pkg.Calc", folder, "Pkg.Calc_abc"}}, {})));
    std::wstring wanted = scratch.pathOf(L"apps\\x\u4e57\\Assets\\Logo.png");
    // The expected path is built in UTF-16, where a slash can never be part of another character.
    std::replace(wanted.begin(), wanted.end(), L'\\', L'/');
    EXPECT_EQ(entries.asText("[0].Icon"), wideToText(wanted));
}

// One application with a Square44x44Logo, plus a package Logo to fall back on.
std::string logoManifest(const std::string& logo, const std::string& packageLogo) {
    return R"(<Package xmlns:uap="x"><Properties><DisplayName>Shown</DisplayName><Logo>)" + packageLogo +
           R"(</Logo></Properties><Applications><Application Id="App"><uap:VisualElements Square44x44Logo=")" + logo +
           R"("/></Application></Applications></Package>)";
}

struct LogoCase {
    const char* name;
    const char* logo;
    const char* packageLogo;
    const wchar_t* icon;  // the entry's icon in the package folder; none: no entry
};

class StoreLogoTest : public StoreAppsTest, public ::testing::WithParamInterface<LogoCase> {};

// Both outside.png files exist, so a logo path that leaves the package would find a real file. The
// check is about where the logo lies, not whether it exists.
TEST_P(StoreLogoTest, ALogoIsAFileInsideThePackage) {
    // Files that a logo path leaving the package would name.
    ASSERT_TRUE(scratch.writeFile(L"outside.png", "png"));
    ASSERT_TRUE(scratch.writeFile(L"apps\\outside.png", "png"));
    const LogoCase& c = GetParam();
    const std::string folder = package(L"Pkg", logoManifest(c.logo, c.packageLogo), {L"Assets\\Store.png"});
    const std::string json = storeAppListJson({{"Pkg.P", folder, "Pkg.P_abc"}}, {});
    // When no application qualifies, the output is the empty object "{}", not an empty array.
    if (c.icon == nullptr) {
        EXPECT_EQ(json, "{}");
    } else {
        EXPECT_EQ(json, R"([{"Name":"Shown","Icon":")" + icon(L"Pkg", c.icon) +
                            R"(","Cmd":"Shell:AppsFolder\\Pkg.P_abc!App","IsUser":false}])");
    }
}

// "." and "Assets" name folders and give no entry. A path that goes up and back in stays inside
// and is kept as written. A logo that leaves the package falls back to the package logo, but a
// package logo that leaves, or names the folder, gives no entry.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreLogoTest,
    ::testing::Values(LogoCase{"UpTwoFolders", "..\\..\\outside.png", "", nullptr},
                      LogoCase{"UpOneFolder", "..\\outside.png", "", nullptr},
                      LogoCase{"ThePackageFolderItself", ".", "", nullptr},
                      LogoCase{"AFolderInside", "Assets", "", nullptr},
                      LogoCase{"UpAndBackIn", "Assets\\..\\Assets\\Store.png", "", L"Assets\\..\\Assets\\Store.png"},
                      LogoCase{"LeavingFallsBackToThePackageLogo", "..\\..\\outside.png", "Assets\\Store.png",
                               L"Assets\\Store.png"},
                      LogoCase{"APackageLogoThatLeavesGivesNone", "Assets\\Gone.png", "..\\..\\outside.png", nullptr},
                      LogoCase{"APackageLogoOfTheFolderGivesNone", "Assets\\Gone.png", ".", nullptr}),
    CaseName{});

// A manifest cut off mid-element and an empty package list both give "{}".
TEST_F(StoreAppsTest, NoQualifyingApplicationGivesAnEmptyObject) {
    const std::string broken = package(L"Broken", "<Package><Applications>", {});
    EXPECT_EQ(storeAppListJson({{"Pkg.Broken", broken, "Pkg.Broken_abc"}}, {}), "{}");
    EXPECT_EQ(storeAppListJson({}, {}), "{}");
}

// The whole scan, with the PowerShell stand-in answering from a fixture.
class StoreScanTest : public StoreAppsTest {
protected:
    // The two environment variables point the answering program at the fixture folder and the log.
    // The cache folder must exist because the Start-menu run writes its temporary file under
    // appDir + "cache\", as the first scan test shows.
    StoreScanTest() {
        ::CreateDirectoryW(scratch.pathOf(L"program\\cache").c_str(), nullptr);
        ::SetEnvironmentVariableW(L"ZORV_POWERSHELL_FIXTURE", scratch.pathOf(L"fixture").c_str());
        ::SetEnvironmentVariableW(L"ZORV_POWERSHELL_LOG", scratch.pathOf(L"powershell.log").c_str());
        system.powerShell = buildPath(ZORV_POWERSHELL_STANDIN_PATH);
        viewer = package(L"Viewer",
                         R"(<Package><Properties><DisplayName>Picture Viewer</DisplayName>)"
                         R"(<Logo>Assets\Store.png</Logo></Properties><Applications>)"
                         R"(<Application Id="View"/></Applications></Package>)",
                         {L"Assets\\Store.png"});
        scratch.writeFile(L"fixture\\start-apps.txt", utf16File(startPiece("Viewer of the Start menu", "Pkg.Viewer_abc!View")));
        scratch.writeFile(L"fixture\\packages.txt", packagePiece("Pkg.Viewer", viewer, "Pkg.Viewer_abc"));
    }
    // Setting a variable to null removes it, so later tests in the process do not inherit the
    // fixture.
    ~StoreScanTest() override {
        ::SetEnvironmentVariableW(L"ZORV_POWERSHELL_FIXTURE", nullptr);
        ::SetEnvironmentVariableW(L"ZORV_POWERSHELL_LOG", nullptr);
    }
    // Each run adds one line ending in a line feed, so splitting leaves an empty last piece, which
    // pop_back drops.
    std::vector<std::string> powerShellRuns() const {
        const Bytes bytes = scratch.readFile(L"powershell.log");
        std::vector<std::string> lines = splitOnCharacters(
            utf8ToText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())), "\n");
        lines.pop_back();
        return lines;
    }
    std::string expected(const std::string& name, bool isUser) const {
        return R"([{"Name":")" + name + R"(","Icon":")" + icon(L"Viewer", L"Assets\\Store.png") +
               R"(","Cmd":"Shell:AppsFolder\\Pkg.Viewer_abc!View","IsUser":)" + (isUser ? "true" : "false") + "}]";
    }

    std::string viewer;
    // Milliseconds: adding 299999 keeps a result in the cache, and one more makes exactly 300000.
    std::uint64_t now = 1000000;
    // The scanner reads the clock through this lambda, so a test moves time just by changing now.
    StoreAppScanner scanner{[this] { return now; }};
};

// The list takes the Start-menu name, with IsUser true. Exactly two runs are expected. The first
// starts with the quoted program and contains the Start-menu parameter for the cache folder, of
// which only the first 100 characters are compared. The second is exactly the package-list
// command.
TEST_F(StoreScanTest, ThePowerShellAnswersBecomeTheList) {
    EXPECT_EQ(getStoreAppsWith(globals, scanner), expected("Viewer of the Start menu", true));
    const std::vector<std::string> runs = powerShellRuns();
    ASSERT_EQ(runs.size(), 2u);
    const std::string program = "\"" + wideToText(system.powerShell) + "\"";
    EXPECT_EQ(runs[0].substr(0, program.size()), program);
    EXPECT_NE(runs[0].find(startMenuParameter(globals.appState->appDir + "cache\\").substr(0, 100)), std::string::npos);
    EXPECT_EQ(runs[1], wideToText(packageListCommand(system.powerShell)));
    // The temporary file is gone again.
    EXPECT_EQ(testing_support::folderContents(scratch.pathOf(L"program\\cache")), std::vector<std::wstring>{});
}

struct FolderCase {
    const char* name;
    const wchar_t* folder;
};

class QuotedFolderScanTest : public StoreScanTest, public ::testing::WithParamInterface<FolderCase> {};

// The program folder's name contains quotes followed by a command. The script must keep the whole
// path as one string, so ran.txt stays empty, the names still arrive, and the temporary file is
// removed.
TEST_P(QuotedFolderScanTest, AProgramFolderWithQuotesStillGetsTheStartMenuNamesAndRunsNothing) {
    const std::wstring folder = GetParam().folder;
    testing_support::LauncherSystem quoted(scratch, folder);
    quoted.powerShell = system.powerShell;
    LauncherGlobals other(quoted, steps);
    other.appState->appDir = quoted.appDir();
    ASSERT_EQ(textToWide(other.appState->appDir), scratch.pathOf(folder) + L"\\");  // the quotes are in 936 text
    // The Start-menu run writes its temporary file here, so the folder has to exist first.
    ASSERT_TRUE(::CreateDirectoryW(scratch.pathOf(folder + L"\\cache").c_str(), nullptr));
    EXPECT_EQ(getStoreAppsWith(other, scanner), expected("Viewer of the Start menu", true));
    // PowerShell read the whole path as one string: no script came after it.
    EXPECT_EQ(scratch.readFile(L"fixture\\ran.txt"), Bytes{});
    EXPECT_EQ(testing_support::folderContents(scratch.pathOf(folder + L"\\cache")), std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuotedFolderScanTest,
    ::testing::Values(FolderCase{"Apostrophe", L"it's here"},
                      FolderCase{"RightQuotes", L"x\u2019;Start-Process calc;\u2019"},
                      FolderCase{"LeftQuotes", L"x\u2018;Start-Process calc;\u2018"},
                      FolderCase{"MixedQuotes", L"x\u2018';Start-Process calc;'\u2019"}),
    CaseName{});

// The Start-menu answer changes after the first scan. At 299999 ms later the old result is
// returned and no new runs are logged. At 300000 ms a fresh scan runs two more commands and picks
// up "Renamed".
TEST_F(StoreScanTest, AResultIsReusedFor300Seconds) {
    const std::string first = getStoreAppsWith(globals, scanner);
    scratch.writeFile(L"fixture\\start-apps.txt", utf16File(startPiece("Renamed", "Pkg.Viewer_abc!View")));
    now += 299999;
    EXPECT_EQ(getStoreAppsWith(globals, scanner), first);
    EXPECT_EQ(powerShellRuns().size(), 2u);
    now += 1;
    EXPECT_EQ(getStoreAppsWith(globals, scanner), expected("Renamed", true));
    EXPECT_EQ(powerShellRuns().size(), 4u);
}

// A nonzero exit code from the answering program leaves no list, so the answer is "{}".
TEST_F(StoreScanTest, AFailingPackageListGivesAnEmptyObject) {
    scratch.writeFile(L"fixture\\exit-code.txt", "1");
    EXPECT_EQ(getStoreAppsWith(globals, scanner), "{}");
}

// No message box is shown and no run is logged: the failure to start is silent.
TEST_F(StoreScanTest, WithoutPowerShellTheAnswerIsAnEmptyObject) {
    system.powerShell.clear();  // a path where nothing is
    EXPECT_EQ(getStoreAppsWith(globals, scanner), "{}");
    EXPECT_TRUE(system.boxes().empty());
    EXPECT_TRUE(powerShellRuns().empty());
}

TEST_F(StoreScanTest, TheSystemsOwnPowerShellGivesAnEmptyObjectHere) {
    // Wine's powershell.exe prints nothing: no packages, no entries, nothing shown.
    system.powerShell = realSystemCalls().systemProgramPath(SystemProgram::PowerShell);
    EXPECT_EQ(getStoreAppsWith(globals, scanner), "{}");
    EXPECT_TRUE(system.boxes().empty());
}

// The package listing holds its output open past the scan's time limit (shortened here):
// the run itself hangs, or it ends and leaves behind a program that holds its output, or
// it writes faster than it is read, so that every read finds something waiting.
struct HeldListingCase {
    const char* name;
    const wchar_t* fixtureFile;
    bool holderIsTheRun;  // the run that the scan started holds, not a program it left
};

class HeldListingTest : public StoreScanTest, public ::testing::WithParamInterface<HeldListingCase> {
protected:
    // Stands in for the scan's own time limit, so that each case ends after 1 second.
    static constexpr DWORD kListingLimitMs = 1000;

    // The names carry the process id, so concurrent test processes do not share objects. The event
    // starts unset and is reset only by hand; the mutex starts unowned. The name is written into
    // the fixture file that selects the held behaviour, so the answering program can open both
    // objects by name.
    HeldListingTest() {
        const std::wstring name = L"ZorvHeldListing" + std::to_wstring(::GetCurrentProcessId());
        release_.reset(::CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
        holder_.reset(::CreateMutexW(nullptr, FALSE, (name + L"Holder").c_str()));
        scratch.writeFile(std::wstring(L"fixture\\") + GetParam().fixtureFile, wideToText(name));
    }
    // A wait that returns WAIT_ABANDONED also hands over the mutex, so anything other than a
    // timeout is followed by a release.
    ~HeldListingTest() override {
        // Whatever still holds is let go, and has let go, before the fixture folder goes.
        ::SetEvent(release_.get());
        if (::WaitForSingleObject(holder_.get(), 60000) != WAIT_TIMEOUT) ::ReleaseMutex(holder_.get());
    }
    // The answering program writes let-go.txt once released, so an empty file means the scan came
    // back first.
    bool letGo() const { return !scratch.readFile(L"fixture\\let-go.txt").empty(); }

    UniqueKernelHandle release_;
    UniqueKernelHandle holder_;
};

TEST_P(HeldListingTest, EndsAtTheLimitWithAnEmptyObjectBeforeTheHolderLetsGo) {
    StoreAppScanner limited{[this] { return now; }, kListingLimitMs};
    EXPECT_EQ(getStoreAppsWith(globals, limited), "{}");
    EXPECT_FALSE(letGo()) << "the scan came back while the output was still held";
    // When the run itself held the output, ending it at the limit leaves the mutex abandoned or
    // never taken, so a zero wait succeeds. A left-behind program still holds it, so that case is
    // not checked.
    if (GetParam().holderIsTheRun) {
        // Abandoned (ended while it held) or never taken (ended before): not held.
        EXPECT_NE(::WaitForSingleObject(holder_.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
            << "the run was ended at the limit";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HeldListingTest,
                         ::testing::Values(HeldListingCase{"TheRunHangs", L"hang.txt", true},
                                           HeldListingCase{"ALeftProgramHoldsItsOutput", L"grandchild.txt", false},
                                           HeldListingCase{"TheRunWritesWithoutEnd", L"flood.txt", true}),
                         CaseName{});

// The Start-menu run hangs once it has written its file: it is ended at the same limit
// and the scan goes on as when that run wrote nothing (a run ended midway may have left
// half a file): the packages come without the Start menu's names, and the file is gone.
// The package listing runs under the same limit and must end within it here, also on a
// busy machine, where starting a program can take more than a second.
using HeldStartMenuTest = HeldListingTest;
constexpr DWORD kStartMenuLimitMs = 8000;

TEST_P(HeldStartMenuTest, EndsAtTheLimitAndTheListComesWithoutTheStartMenusNames) {
    StoreAppScanner limited{[this] { return now; }, kStartMenuLimitMs};
    // Without the Start menu's names, the entry takes the manifest's "Picture Viewer" and IsUser
    // false.
    EXPECT_EQ(getStoreAppsWith(globals, limited), expected("Picture Viewer", false));
    EXPECT_FALSE(letGo()) << "the scan came back while the Start-menu run still held";
    EXPECT_NE(::WaitForSingleObject(holder_.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the run was ended at the limit";
    EXPECT_EQ(testing_support::folderContents(scratch.pathOf(L"program\\cache")), std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(Table, HeldStartMenuTest,
                         ::testing::Values(HeldListingCase{"TheStartMenuRunHangs", L"start-hang.txt", true}),
                         CaseName{});

// A window of the test's thread that asks for the list once more when it is told to.
struct NestedScan {
    // WM_APP carries the NestedScan in lParam, and a second getStoreAppsWith runs inside whatever
    // wait dispatched it. Every other message gets default handling.
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP) {
            auto* self = reinterpret_cast<NestedScan*>(lParam);
            self->inner = getStoreAppsWith(*self->globals, *self->scanner);
            self->innerDone = true;
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    LauncherGlobals* globals;
    StoreAppScanner* scanner;
    std::string inner;
    bool innerDone = false;
};

// The 200 in delay.txt slows each run, so the posted message is dispatched while the outer scan
// waits. The assertion on innerDone below shows that it was.
TEST_F(StoreScanTest, TwoScansAtOnceEachGetTheirOwnList) {
    scratch.writeFile(L"fixture\\delay.txt", "200");
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &NestedScan::procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZorvNestedScan";
    ::RegisterClassW(&windowClass);
    const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                          windowClass.hInstance, nullptr);
    // The pointers refer to the test's own globals and scanner, so both requests share one cache.
    NestedScan nested{&globals, &scanner, {}, false};
    // Dispatched while the first request waits for its scan: a second request inside it.
    ::PostMessageW(window, WM_APP, 0, reinterpret_cast<LPARAM>(&nested));
    const std::string outer = getStoreAppsWith(globals, scanner);
    ::DestroyWindow(window);
    ASSERT_TRUE(nested.innerDone);
    EXPECT_EQ(outer, expected("Viewer of the Start menu", true));
    EXPECT_EQ(nested.inner, outer);
    // Only two runs are logged, so the inner request made no scan of its own.
    EXPECT_EQ(powerShellRuns().size(), 2u);  // the second took the first's result
}

}  // namespace
}  // namespace zorv
