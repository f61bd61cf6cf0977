// A program the launcher starts in the end-to-end tests: it writes its command line and
// its working folder, one a line (UTF-8), to "probe.out" beside itself, then ends.
#include <windows.h>

#include <string>

#include "foundation/system/whole_file.h"
#include "foundation/text/conversions.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring out(self);
    out = out.substr(0, out.find_last_of(L'\\') + 1) + L"probe.out";
    wchar_t folder[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, folder);
    const std::string text =
        zorv::wideToText(::GetCommandLineW(), CP_UTF8) + "\n" + zorv::wideToText(folder, CP_UTF8) + "\n";
    return zorv::writeWholeFile(out, zorv::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
               ? 0
               : 1;
}
