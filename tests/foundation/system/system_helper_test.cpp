/*
 * Tests a helper that reaches optional system entry points through an EntryPointLookup, by giving
 * it a lookup whose table holds only what each test registers. The fake routines write their
 * arguments into the shared global calls, which the fixture resets before each test, so each
 * expectation reads what the helper passed and in what order. A lookup holding every routine and
 * an empty one show the path taken when an export exists and the fallback taken when it does not.
 * The last test uses the running system's own lookup instead.
 */
#include "foundation/system/system_helper.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

// What the stand-in entry points were called with.
struct Calls {
    // Values handed to SetProcessDpiAwareness, one entry per call.
    std::vector<int> awareness;
    // Number of SetProcessDPIAware calls.
    int dpiAware = 0;
    // Only calls with action 1 and no status pointer are kept, so a call with other arguments
    // shows up as a missing entry.
    std::vector<std::pair<HWND, UINT>> filtered;
    std::vector<std::string> redirection;  // "off" and "on:<state>", in order
    // Last monitor handed to GetDpiForMonitor.
    HMONITOR monitor = nullptr;
    // What fakeGetDpiForMonitor returns; a test sets a failure code here to push the helper onto
    // its fallback.
    HRESULT dpiAnswer = S_OK;
};
// Global because the fake routines have the system's signatures and cannot take a context pointer.
Calls calls;

HRESULT WINAPI fakeSetProcessDpiAwareness(int awareness) {
    calls.awareness.push_back(awareness);
    return S_OK;
}
BOOL WINAPI fakeSetProcessDpiAware() {
    ++calls.dpiAware;
    return TRUE;
}
// Gives 144 for x only when type is 0, and 150 for y always, so a helper that asks for another
// type or reads y instead of x misses the 144 the test expects.
HRESULT WINAPI fakeGetDpiForMonitor(HMONITOR monitor, int type, UINT* x, UINT* y) {
    calls.monitor = monitor;
    *x = type == 0 ? 144 : 1;
    *y = 150;
    return calls.dpiAnswer;
}
BOOL WINAPI fakeChangeWindowMessageFilterEx(HWND window, UINT message, DWORD action, void* status) {
    if (action == 1 && status == nullptr) calls.filtered.emplace_back(window, message);
    return TRUE;
}
BOOL WINAPI fakeDisableRedirection(PVOID* state) {
    calls.redirection.push_back("off");
    *state = reinterpret_cast<PVOID>(0x5A);
    return TRUE;
}
BOOL WINAPI fakeRevertRedirection(PVOID state) {
    calls.redirection.push_back("on:" + std::to_string(reinterpret_cast<std::uintptr_t>(state)));
    return TRUE;
}

template <typename Routine>
FARPROC exported(Routine routine) {
    // Casting through a plain function pointer lets any routine be stored as the FARPROC a lookup
    // returns; the helper has to cast it back to the right signature before calling it.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(routine));
}

// A system whose modules export exactly what the test puts in.
class StandInSystem final : public EntryPointLookup {
public:
    // Returns itself so registrations chain; registering the same module and name again replaces
    // the earlier routine.
    StandInSystem& with(SystemModule module, const char* name, FARPROC routine) {
        exports_[{module, name}] = routine;
        return *this;
    }
    // Looks up module and name together, so a name registered under another module is not found;
    // anything absent gives nullptr, as a missing export would.
    FARPROC find(SystemModule module, const char* name) const override {
        const auto found = exports_.find({module, name});
        return found != exports_.end() ? found->second : nullptr;
    }

private:
    std::map<std::pair<SystemModule, std::string>, FARPROC> exports_;
};

StandInSystem everyEntryPoint() {
    StandInSystem system;
    system.with(SystemModule::Shcore, "SetProcessDpiAwareness", exported(&fakeSetProcessDpiAwareness))
        .with(SystemModule::User32, "SetProcessDPIAware", exported(&fakeSetProcessDpiAware))
        .with(SystemModule::Shcore, "GetDpiForMonitor", exported(&fakeGetDpiForMonitor))
        .with(SystemModule::User32, "ChangeWindowMessageFilterEx", exported(&fakeChangeWindowMessageFilterEx))
        .with(SystemModule::Kernel32, "Wow64DisableWow64FsRedirection", exported(&fakeDisableRedirection))
        .with(SystemModule::Kernel32, "Wow64RevertWow64FsRedirection", exported(&fakeRevertRedirection));
    return system;
}

// The value the helper should fall back to: the desktop DC's horizontal logical pixels, with the
// DC released against the same window it came from.
int desktopLogPixels() {
    HDC dc = ::GetDC(::GetDesktopWindow());
    const int dpi = ::GetDeviceCaps(dc, LOGPIXELSX);
    ::ReleaseDC(::GetDesktopWindow(), dc);
    return dpi;
}

class SystemHelperTest : public testing::Test {
protected:
    // Clears the shared record, which would otherwise carry counts over from earlier tests.
    void SetUp() override { calls = Calls{}; }
    StandInSystem full = everyEntryPoint();
    StandInSystem bare;  // an old system: none of the entry points
    testing_support::ScratchFolder folder{L"helper"};
};

// Three lookups in turn: the full one calls only SetProcessDpiAwareness, with 2; the one without
// Shcore calls SetProcessDPIAware once; the empty one calls neither, so the counts stay at 1 and
// 1.
TEST_F(SystemHelperTest, DpiAwarenessPrefersPerMonitorAndFallsBackToSystemAware) {
    SystemHelper(full).enableDpiAwareness();
    EXPECT_EQ(calls.awareness, std::vector<int>{2});
    EXPECT_EQ(calls.dpiAware, 0);

    StandInSystem withoutShcore;
    withoutShcore.with(SystemModule::User32, "SetProcessDPIAware", exported(&fakeSetProcessDpiAware));
    SystemHelper(withoutShcore).enableDpiAwareness();
    EXPECT_EQ(calls.dpiAware, 1);

    SystemHelper(bare).enableDpiAwareness();
    EXPECT_EQ(calls.awareness.size(), 1u);
    EXPECT_EQ(calls.dpiAware, 1);
}

// GetDpiForMonitor is asked about the desktop window's primary monitor and its x answer of 144 is
// used; once it fails with E_INVALIDARG, the result equals the desktop DC's value, just as when
// the export is missing.
TEST_F(SystemHelperTest, ScreenDpiComesFromThePrimaryMonitorOrElseTheDesktop) {
    EXPECT_EQ(SystemHelper(full).screenDpi(), 144);
    EXPECT_EQ(calls.monitor, ::MonitorFromWindow(::GetDesktopWindow(), MONITOR_DEFAULTTOPRIMARY));
    calls.dpiAnswer = E_INVALIDARG;
    EXPECT_EQ(SystemHelper(full).screenDpi(), desktopLogPixels());
    EXPECT_EQ(SystemHelper(bare).screenDpi(), desktopLogPixels());
    EXPECT_GT(desktopLogPixels(), 0);
}

// The four messages are allowed for the window in this order; with no filter export nothing more
// is recorded, so the count stays at 4.
TEST_F(SystemHelperTest, DropMessagesAreAllowedInOrderWhenTheFilterExists) {
    HWND window = reinterpret_cast<HWND>(0x1234);
    SystemHelper(full).allowDropMessages(window);
    const std::vector<std::pair<HWND, UINT>> expected{
        {window, 0x0233}, {window, 0x004A}, {window, 0x0049}, {window, 0x0031}};
    EXPECT_EQ(calls.filtered, expected);
    SystemHelper(bare).allowDropMessages(window);
    EXPECT_EQ(calls.filtered.size(), 4u);
}

// Without the exports both calls return false and leave state at 7; with them, disable writes 0x5A
// into state and revert passes it back.
TEST_F(SystemHelperTest, RedirectionCallsAnswerFalseWhereTheSystemHasNone) {
    void* state = reinterpret_cast<void*>(7);
    EXPECT_FALSE(SystemHelper(bare).disableFsRedirection(state));
    EXPECT_EQ(state, reinterpret_cast<void*>(7));
    EXPECT_FALSE(SystemHelper(bare).revertFsRedirection(state));

    EXPECT_TRUE(SystemHelper(full).disableFsRedirection(state));
    EXPECT_EQ(state, reinterpret_cast<void*>(0x5A));
    EXPECT_TRUE(SystemHelper(full).revertFsRedirection(state));
    EXPECT_EQ(calls.redirection, (std::vector<std::string>{"off", "on:90"}));
}

// Each native check turns redirection off and back on around its test, two records per check, so
// the four checks here leave eight.
TEST_F(SystemHelperTest, NativeTestsRunBetweenRedirectionOffAndOn) {
    ASSERT_TRUE(folder.writeFile(L"item.exe", "MZ"));
    const SystemHelper helper(full);
    EXPECT_TRUE(helper.fileExistsNative(folder.textPathOf(L"item.exe")));
    EXPECT_EQ(calls.redirection, (std::vector<std::string>{"off", "on:90"}));
    EXPECT_TRUE(helper.fileExistsNative(folder.textPath())) << "a folder exists too";
    EXPECT_TRUE(helper.directoryExistsNative(folder.textPath()));
    EXPECT_FALSE(helper.directoryExistsNative(folder.textPathOf(L"item.exe")));
    EXPECT_EQ(calls.redirection.size(), 8u);
}

// With no redirection exports the checks still answer from the file system.
TEST_F(SystemHelperTest, NativeTestsGiveThePlainAnswersWithoutRedirection) {
    ASSERT_TRUE(folder.writeFile(L"item.exe", "MZ"));
    const SystemHelper helper(bare);
    EXPECT_TRUE(helper.fileExistsNative(folder.textPathOf(L"item.exe")));
    EXPECT_FALSE(helper.fileExistsNative(folder.textPathOf(L"missing.exe")));
    EXPECT_TRUE(helper.directoryExistsNative(folder.textPath()));
    EXPECT_FALSE(helper.directoryExistsNative(folder.textPathOf(L"item.exe")));
}

// Uses the default-constructed helper over the running system: procAddress matches GetProcAddress
// on user32 and gives nullptr for unknown names.
TEST(SystemEntryPoints, FindTheRunningSystemsExportsAndNothingForUnknownNames) {
    const SystemHelper helper;
    EXPECT_EQ(helper.procAddress("SetProcessDPIAware"),
              ::GetProcAddress(::GetModuleHandleA("user32.dll"), "SetProcessDPIAware"));
    EXPECT_NE(helper.procAddress("ChangeWindowMessageFilterEx"), nullptr);
    EXPECT_EQ(helper.procAddress("NoSuchExport"), nullptr);
    EXPECT_EQ(systemEntryPoints().find(SystemModule::Kernel32, "NoSuchExport"), nullptr);
    EXPECT_NE(systemEntryPoints().find(SystemModule::Kernel32, "Wow64DisableWow64FsRedirection"), nullptr);
    EXPECT_GT(helper.screenDpi(), 0);
}

}  // namespace
}  // namespace zorv
