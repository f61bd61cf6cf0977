#include "app/config/system_calls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/dialog_closer.h"

namespace zorv {
namespace {

// The file dialog comes from comdlg32, which the program loads only when the dialog is
// first asked for: it still opens, with its title, and a cancel answers no file. (The
// dialog takes the foreground: one at a time with the other desktop tests.)
TEST(SystemCallsFileDialogSharedDesktop, OpensWithItsTitleAndACancelChoosesNothing) {
    testing_support::DialogCloser closer(IDCANCEL);
    OpenFileRequest request;
    request.filter = std::wstring(L"All\0*.*\0\0", 9);
    request.title = L"Choose a program";
    const std::wstring chosen = realSystemCalls().chooseFile(request);
    EXPECT_EQ(closer.finish(), L"Choose a program");
    EXPECT_EQ(chosen, L"");
    EXPECT_NE(::GetModuleHandleW(L"comdlg32.dll"), nullptr);
}

}  // namespace
}  // namespace zorv
