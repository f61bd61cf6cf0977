// Programs started and waited for: the command line they get, and the icon-export
// child of our own, told through the environment it inherits what to end with and when.
#include "foundation/system/child_process.h"

#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <thread>

#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

struct QuotingCase {
    const char* name;
    std::vector<std::wstring> arguments;
    std::wstring line;
};

class QuotedCommandLine : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(QuotedCommandLine, SplitsBackIntoTheSameArguments) {
    const std::optional<std::wstring> line = quotedCommandLine(GetParam().arguments);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, GetParam().line);
    int count = 0;
    LPWSTR* split = ::CommandLineToArgvW((L"program.exe " + *line).c_str(), &count);
    ASSERT_NE(split, nullptr);
    const std::vector<std::wstring> back(split + 1, split + count);
    ::LocalFree(split);
    EXPECT_EQ(back, GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(Arguments, QuotedCommandLine, ::testing::Values(
    QuotingCase{"Plain", {L"createCacheIcon", L"C:\\a.exe", L"C:\\o.png"},
                L"\"createCacheIcon\" \"C:\\a.exe\" \"C:\\o.png\""},
    QuotingCase{"Blanks", {L"C:\\My Apps\\a b.exe,2"}, L"\"C:\\My Apps\\a b.exe,2\""},
    QuotingCase{"FolderWithItsBackslash", {L"C:\\Folder\\", L"x"}, L"\"C:\\Folder\\\\\" \"x\""},
    QuotingCase{"TwoBackslashesAtTheEnd", {L"\\\\server\\share\\\\"}, L"\"\\\\server\\share\\\\\\\\\""},
    QuotingCase{"BackslashesInside", {L"a\\\\b"}, L"\"a\\\\b\""},
    QuotingCase{"Empty", {L""}, L"\"\""}),
    testing_support::CaseName());

TEST(QuotedCommandLineRefusal, ASourceHoldingAQuoteIsRefused) {
    EXPECT_EQ(quotedCommandLine({L"createCacheIcon", L"C:\\a.exe\" \"C:\\other.png", L"out.png"}), std::nullopt);
}

std::wstring childProgram() {
    std::wstring path = L"Z:" + textToWide(ZORV_ICON_CHILD_PATH, CP_UTF8);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

class ChildRun : public ::testing::Test {
protected:
    void TearDown() override {
        ::SetEvent(hold_.get());
        if (asker_.joinable()) asker_.join();
        for (const wchar_t* name :
             {L"ZORV_ICON_CHILD_EXIT", L"ZORV_ICON_CHILD_STARTED", L"ZORV_ICON_CHILD_HOLD", L"ZORV_ICON_CHILD_HOLDER",
              L"ZORV_ICON_CHILD_PRINT", L"ZORV_ICON_CHILD_PRINT_TIMES"}) {
            ::SetEnvironmentVariableW(name, nullptr);
        }
    }
    std::optional<DWORD> runChild(DWORD timeoutMs) const {
        return runChildAndWait(childProgram(), scratch_.path(), {L"createCacheIcon", L"in", scratch_.pathOf(L"out")},
                               timeoutMs);
    }
    // The child, once it runs, holds until the test lets it go.
    void holdTheChild() {
        const std::wstring suffix = std::to_wstring(::GetCurrentProcessId());
        const std::wstring started = L"ZorvChildRunStarted" + suffix;
        const std::wstring hold = L"ZorvChildRunHold" + suffix;
        started_.reset(::CreateEventW(nullptr, FALSE, FALSE, started.c_str()));
        hold_.reset(::CreateEventW(nullptr, TRUE, FALSE, hold.c_str()));
        ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_STARTED", started.c_str());
        ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_HOLD", hold.c_str());
        // The child owns it from before it tells that it runs until it ends by itself.
        const std::wstring holder = L"ZorvChildRunHolder" + suffix;
        holder_.reset(::CreateMutexW(nullptr, FALSE, holder.c_str()));
        ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_HOLDER", holder.c_str());
    }
    // Abandoned: the child was ended while it ran; still held: it runs.
    DWORD childHolderState() const { return ::WaitForSingleObject(holder_.get(), 0); }

    testing_support::ScratchFolder scratch_{L"child"};
    UniqueKernelHandle started_;
    UniqueKernelHandle hold_;
    UniqueKernelHandle holder_;
    std::thread asker_;
};

TEST_F(ChildRun, GivesTheExitCodeOfAChildThatEnded) {
    ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_EXIT", L"5");
    EXPECT_EQ(runChild(30000), std::optional<DWORD>(5));
}

// The program is asked to end while it waits for the child: the child is ended and the
// quit stays queued for the loop further out.
TEST_F(ChildRun, AQuitDuringTheWaitEndsTheChildAndStaysForTheLoopOutside) {
    holdTheChild();
    asker_ = std::thread([this, thread = ::GetCurrentThreadId()] {
        if (::WaitForSingleObject(started_.get(), 30000) == WAIT_OBJECT_0) {
            ::PostThreadMessageW(thread, WM_QUIT, 7, 0);
        }
    });
    EXPECT_EQ(runChild(30000), std::nullopt);
    EXPECT_EQ(childHolderState(), static_cast<DWORD>(WAIT_ABANDONED)) << "the child was ended while it held";
    MSG quit{};
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
}

// A read of a pipe that succeeds with no bytes means the other end wrote nothing, not
// that it closed the pipe; the output goes on after it. Wine drops empty writes, so the
// system's read is played here: its first read answers at once that it took no bytes.
int emptyReadsLeft = 0;
int readsAfterTheEmptyOne = 0;

DWORD readEmptyFirst(HANDLE pipe, char* buffer, DWORD size, DWORD waitMs, DWORD& bytesRead) {
    if (emptyReadsLeft > 0) {
        --emptyReadsLeft;
        bytesRead = 0;
        return ERROR_SUCCESS;
    }
    ++readsAfterTheEmptyOne;
    return readPipeOverlapped(pipe, buffer, size, waitMs, bytesRead);
}

struct EmptyReadCase {
    const char* name;
    const wchar_t* text;   // what the child writes to its output, in one write
    const wchar_t* times;  // how often
};

class CaptureAfterAnEmptyRead : public ChildRun, public ::testing::WithParamInterface<EmptyReadCase> {};

// The whole output is collected and the child's code answered; with more than the pipe
// holds, the child also waits in its write for the rest to be read.
TEST_P(CaptureAfterAnEmptyRead, GoesOnToTheEndOfTheOutput) {
    const EmptyReadCase& c = GetParam();
    ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_PRINT", c.text);
    ::SetEnvironmentVariableW(L"ZORV_ICON_CHILD_PRINT_TIMES", c.times);
    std::string expected;
    for (long i = std::wcstol(c.times, nullptr, 10); i > 0; --i) expected += wideToText(c.text);
    emptyReadsLeft = 1;
    readsAfterTheEmptyOne = 0;
    std::string output;
    std::string error;
    DWORD exitCode = 7;
    EXPECT_TRUE(runAndCaptureOutput(L"\"" + childProgram() + L"\"", output, error, exitCode, 30000, &readEmptyFirst));
    EXPECT_EQ(emptyReadsLeft, 0);
    EXPECT_GT(readsAfterTheEmptyOne, 0) << "the capture ended at the empty read";
    EXPECT_EQ(output.size(), expected.size());
    EXPECT_TRUE(output == expected) << "the output is not what the child wrote";
    EXPECT_EQ(error, "");
    EXPECT_EQ(exitCode, 0u);
}

INSTANTIATE_TEST_SUITE_P(Outputs, CaptureAfterAnEmptyRead,
                         ::testing::Values(EmptyReadCase{"ALine", L"Name : Picture Viewer\r\n", L"1"},
                                           // 16 KiB: four times what the pipe holds.
                                           EmptyReadCase{"MoreThanThePipeHolds", L"0123456789abcdef", L"1024"}),
                         testing_support::CaseName());

}  // namespace
}  // namespace zorv
