/*
 * Tests the shell-link reader by building link bytes from a LinkFixture with LinkBuilder and
 * checking the ShellLinkInfo that parseShellLink returns. GuardedBytes places the bytes against a
 * no-access page, so any read past their end faults instead of passing quietly. Two tables drive
 * most of the cases: one varies the layout (ID list, link info, code pages, common path suffix,
 * network flags), and one damages a single size, offset or count. A loop feeds every cut-short
 * copy of a valid link. Hot-key labels are checked through shellLinkHotKeyLabel directly, and
 * readShellLink is checked against a real file in a scratch folder.
 */
#include "app/items/shell_link_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/app/items/shell_link_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::CaseName;
using testing_support::LinkBuilder;
using testing_support::LinkFixture;

// "表格" in UTF-16 and in code page 936.
constexpr const wchar_t* kWideTable = L"\u8868\u683C";
constexpr const char* kTable936 = "\xB1\xED\xB8\xF1";

// The bytes placed so that they end exactly where a no-access page begins: a read past
// them faults instead of going unnoticed.
class GuardedBytes {
public:
    // Rounds the size up to whole pages and adds one more page, which is made no-access. The bytes
    // are then copied so that their last byte sits just before that page. Example: 10 bytes give
    // (10 + 4095) / 4096 = 1 page plus 1, so 8192 bytes are reserved, the guard page starts at
    // 4096, and data_ is base_ + 4086.
    explicit GuardedBytes(const Bytes& bytes) {
        const std::size_t page = 4096;
        const std::size_t pages = (bytes.size() + page - 1) / page + 1;
        base_ = static_cast<std::uint8_t*>(::VirtualAlloc(nullptr, pages * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        ::VirtualProtect(base_ + (pages - 1) * page, page, PAGE_NOACCESS, &old);
        data_ = base_ + (pages - 1) * page - bytes.size();
        // With no bytes there is nothing to copy, and data_ points at the start of the no-access
        // page itself, so even a one-byte read of an empty view faults.
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
        size_ = bytes.size();
    }
    // Copying is removed because the destructor frees base_, and a copy would free the same region
    // a second time.
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    // A size of 0 with MEM_RELEASE frees the whole reservation made in the constructor, including
    // the guard page.
    ~GuardedBytes() { ::VirtualFree(base_, 0, MEM_RELEASE); }
    ByteView view() const { return ByteView(data_, size_); }

private:
    std::uint8_t* base_ = nullptr;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// The guarded buffer is freed when this returns, after parseShellLink has built its result from
// it.
ShellLinkInfo parseGuarded(const LinkFixture& fixture) {
    const GuardedBytes bytes(LinkBuilder::build(fixture));
    return parseShellLink(bytes.view());
}

// Most tests start from this link. It has a negative icon index, show command 7 and hot key 'K'
// with modifiers 6, which the hot-key table shows to be Ctrl (2) plus Alt (4).
LinkFixture localLink() {
    LinkFixture f;
    f.basePath = "C:\\tools\\app.exe";
    f.name = L"the app";
    f.workingDir = L"C:\\tools";
    f.arguments = L"-a \"b c\"";
    f.iconLocation = L"C:\\tools\\app.ico";
    f.iconIndex = -3;
    f.showCommand = 7;
    f.hotKey = 'K';
    f.hotKeyModifiers = 6;
    return f;
}

// Each pass runs once without and once with an ID list, and both must give the same values, so the
// reader has to step over the ID list to reach the link info and strings. The relative path is
// unset in localLink() and so comes out empty.
TEST(ShellLinkReaderTest, ReadsALocalLinksTargetAndStrings) {
    for (bool idList : {false, true}) {
        LinkFixture f = localLink();
        f.idList = idList;
        const ShellLinkInfo info = parseGuarded(f);
        EXPECT_EQ(info.targetPath, "C:\\tools\\app.exe") << idList;
        EXPECT_EQ(info.description, "the app");
        EXPECT_EQ(info.workingDirectory, "C:\\tools");
        EXPECT_EQ(info.arguments, "-a \"b c\"");
        EXPECT_EQ(info.iconLocation, "C:\\tools\\app.ico");
        EXPECT_EQ(info.iconIndex, -3);
        // The numeric show command 7 is expected to come back as this text rather than as a
        // number.
        EXPECT_EQ(info.showCommandText, "\xD7\xEE\xD0\xA1\xBB\xAF");  // minimised
        EXPECT_EQ(info.hotKeyLabel, "Ctrl+Alt+K");
        EXPECT_EQ(info.relativePath, "");
    }
}

// Both a string made only of the wide characters and one that mixes them with ASCII must come out
// converted to code page 936.
TEST(ShellLinkReaderTest, UnicodeStringsComeOutInCodePage936) {
    LinkFixture f = localLink();
    f.name = kWideTable;
    f.arguments = std::wstring(L"--open ") + kWideTable;
    const ShellLinkInfo info = parseGuarded(f);
    EXPECT_EQ(info.description, kTable936);
    EXPECT_EQ(info.arguments, std::string("--open ") + kTable936);
}

// The text in the system's code page, as a link without IsUnicode holds it.
std::string systemCodePageBytes(const std::wstring& text) {
    // Two bytes per UTF-16 unit is room enough for the conversion, and the string is then cut to
    // the count WideCharToMultiByte returns. That count is 0 on failure, which leaves the string
    // empty.
    std::string narrow(text.size() * 2, '\0');
    narrow.resize(static_cast<std::size_t>(::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                                 narrow.data(), static_cast<int>(narrow.size()),
                                                                 nullptr, nullptr)));
    return narrow;
}

// "§", which code page 936 and the Western code page 1252 both hold (A1 EC and A7).
constexpr const wchar_t* kWideSection = L"\u00A7";
constexpr const char* kSection936 = "\xA1\xEC";

// localLink() with one change.
LinkFixture localLinkWith(void (*change)(LinkFixture&)) {
    LinkFixture f = localLink();
    change(f);
    return f;
}

// What the reader gives for one link of the published format.
struct LayoutCase {
    const char* name;
    LinkFixture fixture;
    ShellLinkInfo expected;
};

// Sets only the six strings that the layout test compares, and leaves every other field at its
// default.
ShellLinkInfo fields(std::string target, std::string description, std::string relative, std::string folder,
                     std::string arguments, std::string icon) {
    ShellLinkInfo info;
    info.targetPath = std::move(target);
    info.description = std::move(description);
    info.relativePath = std::move(relative);
    info.workingDirectory = std::move(folder);
    info.arguments = std::move(arguments);
    info.iconLocation = std::move(icon);
    return info;
}

// The strings of localLink() with the target given.
ShellLinkInfo localFields(std::string target) {
    return fields(std::move(target), "the app", "", "C:\\tools", "-a \"b c\"", "C:\\tools\\app.ico");
}

class LinkLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Only the six string fields are compared, so a layout case need not predict the icon index, show
// command or hot key.
TEST_P(LinkLayoutTest, ReadsTheFieldsWhereTheFormatPutsThem) {
    const ShellLinkInfo info = parseGuarded(GetParam().fixture);
    const ShellLinkInfo& expected = GetParam().expected;
    EXPECT_EQ(info.targetPath, expected.targetPath);
    EXPECT_EQ(info.description, expected.description);
    EXPECT_EQ(info.relativePath, expected.relativePath);
    EXPECT_EQ(info.workingDirectory, expected.workingDirectory);
    EXPECT_EQ(info.arguments, expected.arguments);
    EXPECT_EQ(info.iconLocation, expected.iconLocation);
}

// Besides the cases with numbered steps, one case pads the link info to 70000 bytes. That is more
// than a 16-bit size can hold (70000 − 65536 = 4464), yet the target and the strings after it must
// still be found. Another case sets link-info flags 3, local and network together, and still
// expects the local target.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkLayoutTest,
    ::testing::Values(
        LayoutCase{"StringsWithoutIsUnicodeAreInTheSystemCodePage",
                   localLinkWith([](LinkFixture& f) {
                       // With IsUnicode cleared, the strings are written in the system code page,
                       // and the reader must still hand back the section sign as its code-page-936
                       // bytes.
                       f.unicode = false;
                       f.name = std::wstring(L"the ") + kWideSection + L" app";
                   }),
                   fields("C:\\tools\\app.exe", std::string("the ") + kSection936 + " app", "", "C:\\tools",
                          "-a \"b c\"", "C:\\tools\\app.ico")},
        LayoutCase{"WithoutLinkInfoTheStringsFollowTheIdList",
                   [] {
                       LinkFixture f;
                       f.idList = true;
                       // With no link info there is no base path, so the target is expected to be
                       // empty while the strings that follow the ID list are still found.
                       f.linkInfo = false;
                       f.relativePath = L".\\app.exe";
                       f.workingDir = L"D:\\work";
                       f.iconLocation = L"D:\\work\\a.ico";
                       return f;
                   }(),
                   fields("", "", ".\\app.exe", "D:\\work", "", "D:\\work\\a.ico")},
        LayoutCase{"WithoutLinkInfoOrIdListTheStringsFollowTheHeader",
                   [] {
                       LinkFixture f;
                       // Neither an ID list nor link info is present, so the strings start right
                       // after the header. Fields left unset come out empty.
                       f.linkInfo = false;
                       f.name = L"plain name";
                       f.arguments = L"-v";
                       return f;
                   }(),
                   fields("", "plain name", "", "", "-v", "")},
        LayoutCase{"ALinkInfoOver64KilobytesIsSkippedWhole",
                   localLinkWith([](LinkFixture& f) { f.linkInfoPadding = 70000; }), localFields("C:\\tools\\app.exe")},
        LayoutCase{"TheTargetEndsWithTheCommonPathSuffix",
                   localLinkWith([](LinkFixture& f) {
                       f.basePath = "C:\\tools\\";
                       // The base path already ends in a backslash, so joining it to the suffix
                       // gives "C:\tools\bin\app.exe" with no separator added.
                       f.pathSuffix = "bin\\app.exe";
                   }),
                   localFields("C:\\tools\\bin\\app.exe")},
        LayoutCase{"TheLocalBasePathIsInTheSystemCodePage",
                   localLinkWith([](LinkFixture& f) {
                       // The base path is stored as narrow bytes made with CP_ACP. The reader's
                       // result is expected in code page 936 either way.
                       f.basePath = systemCodePageBytes(std::wstring(L"C:\\") + kWideSection + L"\\app.exe");
                   }),
                   localFields(std::string("C:\\") + kSection936 + "\\app.exe")},
        LayoutCase{"ALocalAndNetworkLinkGivesItsLocalTargetAndStrings",
                   localLinkWith([](LinkFixture& f) { f.linkInfoFlags = 3; }), localFields("C:\\tools\\app.exe")},
        LayoutCase{"ANetworkLinkGivesNoTargetButItsStrings", localLinkWith([](LinkFixture& f) {
                       // Flags 2 carry only the network bit. The case expects no target even
                       // though a suffix is present, while the strings are still read.
                       f.linkInfoFlags = 2;
                       f.pathSuffix = "app.exe";
                   }),
                   localFields("")}),
    CaseName{});

// The hot key and icon index come from the header, so they survive a link whose link info is
// network-only.
TEST(ShellLinkReaderTest, ANetworkLinkStillHasItsHeaderFields) {
    LinkFixture f = localLink();
    f.linkInfoFlags = 2;
    const ShellLinkInfo info = parseGuarded(f);
    EXPECT_EQ(info.hotKeyLabel, "Ctrl+Alt+K");
    EXPECT_EQ(info.iconIndex, -3);
}

// The bytes begin like an executable rather than a link, and every field must stay at its default:
// empty text and icon index 0. An empty view, unguarded, must also give an empty target.
TEST(ShellLinkReaderTest, AFileThatIsNoLinkGivesEmptyFields) {
    const Bytes notALink = {'M', 'Z', 0x90, 0, 3, 0, 0, 0};
    const GuardedBytes bytes(notALink);
    const ShellLinkInfo info = parseShellLink(bytes.view());
    EXPECT_EQ(info.targetPath, "");
    EXPECT_EQ(info.iconIndex, 0);
    EXPECT_EQ(info.showCommandText, "");
    EXPECT_EQ(parseShellLink({}).targetPath, "");
}

struct DamageCase {
    const char* name;
    LinkFixture fixture;
    std::string target;
    std::string description;
};

class DamagedLinkTest : public ::testing::TestWithParam<DamageCase> {};

// Each case damages one size, offset or count. The guard page turns any overread into a fault, and
// the expected target and description show what is still recovered.
TEST_P(DamagedLinkTest, NeverReadsPastTheBytes) {
    const ShellLinkInfo info = parseGuarded(GetParam().fixture);
    EXPECT_EQ(info.targetPath, GetParam().target);
    EXPECT_EQ(info.description, GetParam().description);
}

// Base-path and suffix offsets far past the end, or a suffix offset of 4 that lies before the base
// path, lose the target but keep the description. A link-info size of 0xFFFFFF00 keeps the target
// but loses the description that would follow the link info.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedLinkTest,
    ::testing::Values(
        DamageCase{"HugeBasePathOffset", localLinkWith([](LinkFixture& f) { f.basePathOffset = 0xFFFFFFF0; }), "",
                   "the app"},
        DamageCase{"SuffixBeforeBasePath", localLinkWith([](LinkFixture& f) { f.suffixOffset = 4; }), "", "the app"},
        DamageCase{"HugeSuffixOffset", localLinkWith([](LinkFixture& f) { f.suffixOffset = 0x7FFFFFFF; }), "",
                   "the app"},
        DamageCase{"HugeLinkInfoSize", localLinkWith([](LinkFixture& f) { f.linkInfoSize = 0xFFFFFF00; }),
                   "C:\\tools\\app.exe", ""},
        DamageCase{"HugeIdListSize",
                   localLinkWith([](LinkFixture& f) {
                       f.idList = true;
                       // An ID list size of 0xFFFF runs past the end, so neither the link info nor
                       // the strings can be placed, and both values are empty.
                       f.idListSize = 0xFFFF;
                   }),
                   "", ""},
        DamageCase{"StringCountPastTheEnd",
                   localLinkWith([](LinkFixture& f) {
                       f.workingDir.clear();
                       f.arguments.clear();
                       f.iconLocation.clear();
                       // Clearing the later strings leaves the name as the last string in the
                       // file, so a count of 0xFFFF characters runs off the end. The case still
                       // expects the name to come out as "the app".
                       f.nameCount = 0xFFFF;
                   }),
                   "C:\\tools\\app.exe", "the app"}),
    CaseName{});

// Each prefix length from 0 up to the full size gets its own guarded buffer, so a read at any cut
// point faults. Only the full length is checked for content: its last string, the icon location,
// proves that the whole link was read.
TEST(ShellLinkReaderTest, EveryCutShortFileIsReadSafely) {
    const Bytes whole = LinkBuilder::build(localLink());
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        const GuardedBytes bytes(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        const ShellLinkInfo info = parseShellLink(bytes.view());
        if (size == whole.size()) {
            EXPECT_EQ(info.iconLocation, "C:\\tools\\app.ico");
        }
    }
}

struct HotKeyCase {
    const char* name;
    std::uint8_t key;
    std::uint8_t modifiers;
    const char* label;
};

class HotKeyLabelTest : public ::testing::TestWithParam<HotKeyCase> {};

TEST_P(HotKeyLabelTest, NamesTheKeysTheLinkCanHold) {
    EXPECT_EQ(shellLinkHotKeyLabel(GetParam().key, GetParam().modifiers), GetParam().label);
}

// The table implies modifier bits Shift 1, Ctrl 2 and Alt 4; for example, 5 gives "Shift+Alt".
// Keys 0x71, 0x74 and 0x7F are the Windows virtual-key codes for F2, F5 and F16. A letter with
// Ctrl alone, and a space, give no label. F5 alone keeps its name, and F16 with Ctrl alone is
// labelled without the Ctrl.
INSTANTIATE_TEST_SUITE_P(Table, HotKeyLabelTest,
                         ::testing::Values(HotKeyCase{"CtrlAltLetter", 'K', 6, "Ctrl+Alt+K"},
                                           HotKeyCase{"CtrlAloneLetter", 'K', 2, ""},
                                           HotKeyCase{"CtrlShiftDigit", '5', 3, "Ctrl+Shift+5"},
                                           HotKeyCase{"ShiftAltLetter", 'Z', 5, "Shift+Alt+Z"},
                                           HotKeyCase{"CtrlAltF2", 0x71, 6, "Ctrl+Alt+F2"},
                                           HotKeyCase{"F5Alone", 0x74, 0, "F5"},
                                           HotKeyCase{"F16CtrlAlone", 0x7F, 2, "F16"},
                                           HotKeyCase{"SpaceHasNone", 0x20, 6, ""}),
                         CaseName{});

// The file is written as app.lnk. A name without an extension must find it, and so must "app.LNK",
// which the reader must not extend a second time. A missing file and an empty path both give an
// empty target.
TEST(ShellLinkReaderTest, ReadsTheFileAndAddsTheExtension) {
    testing_support::ScratchFolder scratch{L"links"};
    ASSERT_TRUE(scratch.writeFile(L"app.lnk", LinkBuilder::build(localLink())));
    EXPECT_EQ(readShellLink(scratch.textPathOf(L"app")).targetPath, "C:\\tools\\app.exe");
    EXPECT_EQ(readShellLink(scratch.textPathOf(L"app.LNK")).targetPath, "C:\\tools\\app.exe");
    EXPECT_EQ(readShellLink(scratch.textPathOf(L"missing")).targetPath, "");
    EXPECT_EQ(readShellLink("").targetPath, "");
}

}  // namespace
}  // namespace zorv
