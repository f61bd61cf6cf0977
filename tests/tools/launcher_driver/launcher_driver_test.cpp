// The driver's own pieces that the end-to-end tests and tools/run stand on: the program
// folder it lays out must be one the launcher can start from, and the process's
// environment must reach the launcher as the test set it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/startup/pack_key.h"
#include "foundation/pack/pack_reader.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"
#include "tools/launcher_driver/launcher_process.h"

namespace zorv {
namespace {

using testing_support::ScratchFolder;

// Copies the bytes into a std::string so EXPECT_EQ compares against plain literals and prints
// readable text when a check fails.
std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Sources of the test's own: a program and an engine that are plain files, a page folder
// with a nested file, and the two data files.
class ProgramFolderTest : public ::testing::Test {
protected:
    // Runs before every test, so each test starts from the same five sources; the nested page
    // files give the page folder a subfolder that must reach the pack.
    ProgramFolderTest() {
        source.writeFile(L"Zorv.exe", "program");
        source.writeFile(L"engine.dll", "engine");
        source.writeFile(L"page\\index.html", "<title>i</title>");
        source.writeFile(L"page\\lang\\zh-CN.min.json", "{}");
        source.writeFile(L"cfg.ini", "[cfg]\r\n");
        source.writeFile(L"JDB.json", "{\"category\":[]}");
        sources = {.program = source.pathOf(L"Zorv.exe"),
                   .engine = source.pathOf(L"engine.dll"),
                   .pageFolder = source.pathOf(L"page"),
                   .cfgIni = source.pathOf(L"cfg.ini"),
                   .dataFile = source.pathOf(L"JDB.json")};
    }

    // Sources and target are separate scratch folders, so each check on target sees only what
    // makeProgramFolder copied or built.
    ScratchFolder source{L"driver-source"};
    ScratchFolder target{L"driver-target"};
    // Filled in the constructor; single tests change it (a missing engine, keepData) before they
    // call makeProgramFolder.
    ProgramFolderSources sources;
};

TEST_F(ProgramFolderTest, LaysOutTheProgramTheEngineAsMbDllAPackTheLauncherOpensAndTheDataFiles) {
    std::wstring error;
    ASSERT_TRUE(makeProgramFolder(target.path(), sources, &error)) << wideToText(error, CP_UTF8);
    EXPECT_EQ(textOf(target.readFile(L"Zorv.exe")), "program");
    EXPECT_EQ(textOf(target.readFile(L"mb.dll")), "engine");
    EXPECT_EQ(textOf(target.readFile(L"JDB.json")), "{\"category\":[]}");
    EXPECT_EQ(::GetFileAttributesW(target.pathOf(L"temp").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // The key the launcher builds at start opens it.
    PackReader pack;
    // Opening with launcherPackKey() shows the driver ciphers the pack with the key the launcher
    // builds. Names inside are read with a leading slash and forward slashes, although the sources
    // used backslashes.
    ASSERT_TRUE(pack.open(target.textPathOf(L"app.arae"), launcherPackKey()));
    EXPECT_EQ(textOf(pack.readFile("/index.html")), "<title>i</title>");
    EXPECT_EQ(textOf(pack.readFile("/lang/zh-CN.min.json")), "{}");
}

// The first call runs with keepData at its default and overwrites the changed JDB.json. The
// second, with keepData set, keeps the changed file yet still copies cfg.ini, which was deleted
// just before, so a kept data file is only one already in the target.
TEST_F(ProgramFolderTest, KeepsTheFolderOwnDataFilesOnlyWhenAskedTo) {
    ASSERT_TRUE(target.writeFile(L"JDB.json", "changed"));
    ASSERT_TRUE(makeProgramFolder(target.path(), sources));
    EXPECT_EQ(textOf(target.readFile(L"JDB.json")), "{\"category\":[]}");

    ASSERT_TRUE(target.writeFile(L"JDB.json", "changed"));
    ASSERT_TRUE(::DeleteFileW(target.pathOf(L"cfg.ini").c_str()));
    sources.keepData = true;
    ASSERT_TRUE(makeProgramFolder(target.path(), sources));
    EXPECT_EQ(textOf(target.readFile(L"JDB.json")), "changed");
    EXPECT_EQ(textOf(target.readFile(L"cfg.ini")), "[cfg]\r\n");  // absent before: copied
}

// Pointing the engine at a file that does not exist makes the call fail, with that file's name in
// the error text.
TEST_F(ProgramFolderTest, AMissingPartFailsNamingIt) {
    sources.engine = source.pathOf(L"missing.dll");
    std::wstring error;
    EXPECT_FALSE(makeProgramFolder(target.path(), sources, &error));
    EXPECT_NE(error.find(L"missing.dll"), std::wstring::npos);
}

struct PathCase {
    const char* name;
    std::wstring given;
    std::wstring expected;
};

class WindowsPathTest : public ::testing::TestWithParam<PathCase> {};

// A path starting with a slash goes onto drive Z: with its slashes turned to backslashes, so
// "/work/build/Zorv.exe" becomes "Z:\work\build\Zorv.exe" and "/" becomes "Z:\". Drive paths,
// relative paths and the empty path come back unchanged.
TEST_P(WindowsPathTest, UnixPathsBecomePathsOnTheRootDrive) {
    EXPECT_EQ(windowsPathOf(GetParam().given), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowsPathTest,
                         ::testing::Values(PathCase{"Unix", L"/work/build/Zorv.exe", L"Z:\\work\\build\\Zorv.exe"},
                                           PathCase{"Root", L"/", L"Z:\\"},
                                           PathCase{"Windows", L"C:\\a\\b", L"C:\\a\\b"},
                                           PathCase{"Relative", L"a/b", L"a/b"}, PathCase{"Empty", L"", L""}),
                         testing_support::CaseName());

// Splits a block of NUL-terminated entries closed by one more NUL: "A=1\0B=2\0\0" yields "A=1" and
// "B=2", then stops at the empty entry.
std::vector<std::wstring> entriesOf(const std::wstring& block) {
    std::vector<std::wstring> entries;
    for (std::size_t start = 0; start < block.size() && block[start] != L'\0';) {
        const std::size_t end = block.find(L'\0', start);
        entries.push_back(block.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

TEST(EnvironmentBlockTest, ReplacesTheTemporaryFolderAndGivenNamesAndKeepsTheRest) {
    // Set in this process, so the block built from the process's environment must carry them.
    ASSERT_TRUE(::SetEnvironmentVariableW(L"ZORV_DRIVER_KEPT", L"kept"));
    ASSERT_TRUE(::SetEnvironmentVariableW(L"ZORV_DRIVER_GIVEN", L"old"));
    // The first argument replaces both TEMP and TMP; each "NAME=value" in the list replaces that
    // name's current value.
    const std::wstring block = environmentBlock(L"C:\\t\\", {L"ZORV_DRIVER_GIVEN=new"});
    ASSERT_GE(block.size(), 2u);
    // The last entry's NUL followed by the block's closing NUL.
    EXPECT_EQ(block.substr(block.size() - 2), std::wstring(2, L'\0'));
    const auto entries = entriesOf(block);
    const auto count = [&](const std::wstring& entry) { return std::count(entries.begin(), entries.end(), entry); };
    EXPECT_EQ(count(L"TEMP=C:\\t\\"), 1);
    EXPECT_EQ(count(L"TMP=C:\\t\\"), 1);
    EXPECT_EQ(count(L"ZORV_DRIVER_KEPT=kept"), 1);
    EXPECT_EQ(count(L"ZORV_DRIVER_GIVEN=new"), 1);
    EXPECT_EQ(count(L"ZORV_DRIVER_GIVEN=old"), 0);
    // No other TEMP entry with a different value may remain beside the replaced one.
    for (const std::wstring& entry : entries) {
        EXPECT_FALSE(entry.starts_with(L"TEMP=") && entry != L"TEMP=C:\\t\\") << wideToText(entry, CP_UTF8);
    }
}

// Both "\r\n" and "\n" end a line, and the empty line between them is kept. A last line without a
// line feed is kept too, and a file that does not exist yields no lines.
TEST(ReadLinesTest, SplitsAtLineFeedsDroppingCarriageReturnsAndKeepsALastLineWithoutOne) {
    ScratchFolder folder{L"driver-lines"};
    ASSERT_TRUE(folder.writeFile(L"report", "ok 1\r\n\nok 2\nfail 3"));
    EXPECT_EQ(readLines(folder.pathOf(L"report")), (std::vector<std::string>{"ok 1", "", "ok 2", "fail 3"}));
    EXPECT_TRUE(readLines(folder.pathOf(L"none")).empty());
}

}  // namespace
}  // namespace zorv
