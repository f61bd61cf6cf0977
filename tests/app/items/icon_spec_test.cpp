// Icon specifications, path macros and extensions as tables of cases.
#include "app/items/icon_spec.h"
#include "app/items/item_texts.h"
#include "app/items/item_tools.h"

#include <gtest/gtest.h>

#include "tests/app/items/icon_launcher_fixture.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

// One row of the split table: the name gtest shows for the case, the raw specification, and the
// path, icon file and index that splitIconSpec must give for it.
struct SplitCase {
    const char* name;
    std::string specification;
    IconSpec expected;
};

class SplitIconSpec : public ::testing::TestWithParam<SplitCase> {};

// Each of the three fields is compared on its own, so a failing row shows which part of the split
// went wrong.
TEST_P(SplitIconSpec, GivesTheThreeParts) {
    const IconSpec spec = splitIconSpec(GetParam().specification);
    EXPECT_EQ(spec.path, GetParam().expected.path);
    EXPECT_EQ(spec.iconFile, GetParam().expected.iconFile);
    EXPECT_EQ(spec.index, GetParam().expected.index);
}

// As the rows trace it, "|" parts the location from the icon file, and a comma starts the index in
// whichever part comes last. A comma with no bar after it cuts the location, as in
// "C:\\a,b\\x.exe" giving "C:\\a". An index that is no number reads as 0. Two commas in the last
// part empty that part, and two bars empty both paths.
INSTANTIATE_TEST_SUITE_P(Forms, SplitIconSpec, ::testing::Values(
    SplitCase{"LocationAlone", "C:\\Apps\\a.exe", {"C:\\Apps\\a.exe", "", 0}},
    SplitCase{"LocationAndIndex", "C:\\Apps\\a.exe,3", {"C:\\Apps\\a.exe", "", 3}},
    SplitCase{"LocationAndIconFile", "C:\\a.lnk|D:\\i.ico", {"C:\\a.lnk", "D:\\i.ico", 0}},
    SplitCase{"AllThree", "C:\\a.lnk|D:\\lib.dll,-107", {"C:\\a.lnk", "D:\\lib.dll", -107}},
    SplitCase{"SlashesBecomeBackslashes", "C:/a/b.exe|D:/i.ico,2", {"C:\\a\\b.exe", "D:\\i.ico", 2}},
    SplitCase{"IndexThatIsNoNumber", "a.exe,x", {"a.exe", "", 0}},
    SplitCase{"CommaInTheLocationCutsIt", "C:\\a,b\\x.exe", {"C:\\a", "", 0}},
    SplitCase{"TwoCommasLoseThePath", "C:\\a,b,c.exe", {"", "", 0}},
    SplitCase{"CommaBeforeTheBarStays", "C:\\a,b\\x.exe|i.ico,1", {"C:\\a,b\\x.exe", "i.ico", 1}},
    SplitCase{"TwoCommasAfterTheBarLoseTheIconFile", "a.exe|b,c,d", {"a.exe", "", 0}},
    SplitCase{"TwoBarsLoseBothPaths", "a.exe|b.ico|c", {"", "", 0}},
    SplitCase{"EmptyIconFile", "a.exe|", {"a.exe", "", 0}},
    SplitCase{"Empty", "", {"", "", 0}},
    // "\xD8\x7C" is one character of code page 936 whose second byte is "|".
    SplitCase{"BarInsideADoubleByteCharacter", "C:\\\xD8\x7C.exe", {"C:\\\xD8\x7C.exe", "", 0}}),
    testing_support::CaseName());

// One expansion case. The expected text uses "<dir>" so the table does not depend on the folder
// the test passes in.
struct ExpandCase {
    const char* name;
    std::string path;
    std::string expected;  // "<dir>" stands for the program folder without its "\"
};

class ExpandItemPath : public ::testing::TestWithParam<ExpandCase> {
protected:
    // ZORV_TOOLS is set for the whole suite, so the EnvironmentVariable row has a known value.
    // TearDown passes a null value, which deletes the variable so later suites never see it.
    static void SetUpTestSuite() {
        ::SetEnvironmentVariableA("ZORV_TOOLS", "D:\\Tools");
    }
    static void TearDownTestSuite() { ::SetEnvironmentVariableA("ZORV_TOOLS", nullptr); }
};

// Replaces every "<dir>" with folder; 5 is the length of "<dir>". For example "<dir>\\a.exe" with
// "C:\\Apps\\Zorv" gives "C:\\Apps\\Zorv\\a.exe".
std::string withFolder(const std::string& text, const std::string& folder) {
    std::string result = text;
    for (std::size_t at; (at = result.find("<dir>")) != std::string::npos;) result.replace(at, 5, folder);
    return result;
}

// appDir carries its trailing backslash, while "<dir>" stands for the folder without it. So
// "%mp%\\tools" must come out with one separator: "C:\\Apps\\Zorv\\tools".
TEST_P(ExpandItemPath, ExpandsVariablesRelativePathsAndMacros) {
    const std::string appDir = "C:\\Apps\\Zorv\\";
    EXPECT_EQ(expandItemPathIn(appDir, GetParam().path), withFolder(GetParam().expected, "C:\\Apps\\Zorv"));
}

// %mp% in any letter case gives the program folder, and %mr% gives its drive "C:". ".." climbs
// from the folder to "C:\\Apps", and a leading "\\" is joined to the program drive. A variable the
// environment lacks stays as written.
INSTANTIATE_TEST_SUITE_P(Paths, ExpandItemPath, ::testing::Values(
    ExpandCase{"Plain", "D:\\x\\a.exe", "D:\\x\\a.exe"},
    ExpandCase{"ProgramFolderMacro", "%mp%\\tools\\a.exe", "<dir>\\tools\\a.exe"},
    ExpandCase{"MacroInCapitals", "%MP%\\tools\\a.exe", "<dir>\\tools\\a.exe"},
    ExpandCase{"MixedCaseMacro", "%Mp%\\a.exe|%mP%\\i.ico", "<dir>\\a.exe|<dir>\\i.ico"},
    ExpandCase{"DriveMacro", "%mr%\\Games\\g.exe", "C:\\Games\\g.exe"},
    ExpandCase{"EnvironmentVariable", "%ZORV_TOOLS%\\t.exe", "D:\\Tools\\t.exe"},
    ExpandCase{"UnknownVariableStays", "%ZORV_NO_SUCH%\\t.exe", "%ZORV_NO_SUCH%\\t.exe"},
    ExpandCase{"DotRelative", ".\\tools\\a.exe", "<dir>\\tools\\a.exe"},
    ExpandCase{"DotDotRelative", "..\\a.exe", "C:\\Apps\\a.exe"},
    ExpandCase{"BackslashIsTheProgramDrive", "\\a.exe", "C:\\a.exe"},
    ExpandCase{"Empty", "", ""}),
    testing_support::CaseName());

// Environment variables come first: a variable named MP wins over the macro.
TEST(ExpandItemPathOrder, AnEnvironmentVariableNamedMpIsSubstitutedBeforeTheMacro) {
    ::SetEnvironmentVariableA("MP", "D:\\Other");
    // The environment variable MP is expanded first, so the %mp% macro never sees the text. The
    // variable is deleted afterwards so it cannot leak into other tests.
    EXPECT_EQ(expandItemPathIn("C:\\Apps\\Zorv\\", "%mp%\\a.exe"), "D:\\Other\\a.exe");
    ::SetEnvironmentVariableA("MP", nullptr);
}

// A variable holds at most 32,767 characters: three of 20,000 overflow the buffer.
TEST(ExpandItemPathOverflow, AnExpansionThatDoesNotFitKeepsTheTextUnexpanded) {
    // Each copy is 20,000 characters. Three together make 60,000, past the 32,767 limit, while one
    // alone fits.
    const std::string big(20000, 'y');
    ASSERT_TRUE(::SetEnvironmentVariableA("ZORV_BIG", big.c_str()));
    // When the expansion does not fit, the whole text comes back unexpanded rather than cut short.
    EXPECT_EQ(expandItemPathIn("C:\\Apps\\Zorv\\", "%ZORV_BIG%%ZORV_BIG%%ZORV_BIG%\\a.exe"),
              "%ZORV_BIG%%ZORV_BIG%%ZORV_BIG%\\a.exe");
    // One of them fits and is expanded.
    EXPECT_TRUE(expandItemPathIn("C:\\Apps\\Zorv\\", "%ZORV_BIG%\\a.exe") == big + "\\a.exe");
    ::SetEnvironmentVariableA("ZORV_BIG", nullptr);
}

// IconLauncher's appDir ends in "\\". The folder without that backslash is what %mp% gives, and
// its first two characters, drive letter and colon, are what %mr% gives.
TEST(ExpandItemPathGlobals, UsesTheLaunchersProgramFolder) {
    testing_support::IconLauncher launcher;
    const std::string folder = launcher.appDir().substr(0, launcher.appDir().size() - 1);
    EXPECT_EQ(expandItemPath(launcher.globals, "%mp%\\a.exe"), folder + "\\a.exe");
    EXPECT_EQ(expandItemPath(launcher.globals, "%mr%"), folder.substr(0, 2));
}

// pathMacros exists from the start but is only filled by the first expansion. After that, changing
// appDir moves neither %mp% nor the reverse mapping.
TEST(ExpandItemPathGlobals, TheGlobalPathMacrosAreFilledOnFirstUseAndKept) {
    testing_support::IconLauncher launcher;
    const std::string folder = launcher.appDir().substr(0, launcher.appDir().size() - 1);
    ASSERT_TRUE(launcher.globals.pathMacros.exists());
    EXPECT_FALSE(launcher.globals.pathMacros->made);
    EXPECT_EQ(expandItemPath(launcher.globals, "%mp%"), folder);
    EXPECT_TRUE(launcher.globals.pathMacros->made);
    EXPECT_EQ(launcher.globals.pathMacros->programFolder, folder);
    EXPECT_EQ(launcher.globals.pathMacros->drive, folder.substr(0, 2));
    // Made once: the item paths and their program-relative forms keep the folder of the first use.
    launcher.globals.appState->appDir = "Q:\\Elsewhere\\";
    EXPECT_EQ(expandItemPath(launcher.globals, "%mp%\\a.exe"), folder + "\\a.exe");
    // toEnvironmentPath also uses the kept folder, so a path under it turns back into
    // "%mp%\\a.exe".
    EXPECT_EQ(toEnvironmentPath(launcher.globals, folder + "\\a.exe"), "%mp%\\a.exe");
}

struct ExtensionCase {
    const char* name;
    std::string path;
    std::string expected;
};

class FileExtension : public ::testing::TestWithParam<ExtensionCase> {};

// The extension keeps its dot and letter case and starts at the last dot of the file name. A dot
// in a folder name alone gives "".
TEST_P(FileExtension, IsTheLastDotOnward) { EXPECT_EQ(fileExtension(GetParam().path), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Paths, FileExtension, ::testing::Values(
    ExtensionCase{"Simple", "C:\\a\\b.PNG", ".PNG"},
    ExtensionCase{"TwoDots", "C:\\a\\b.tar.gz", ".gz"},
    ExtensionCase{"None", "C:\\a\\b", ""},
    ExtensionCase{"DotInTheFolderOnly", "C:\\a.d\\b", ""},
    ExtensionCase{"Empty", "", ""}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
