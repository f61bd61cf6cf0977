// Copies of a DLL where the system's library search looks besides the program's own
// folder: the current folder and a folder put first on PATH, both set for as long as
// the object lives; and the folder of the test program's own file, read without the
// program's helpers.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/scratch_folder.h"

namespace zorv::testing_support {

// The folder of this program's file, ending in "\".
inline std::wstring folderOfThisProgram() {
    wchar_t file[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, file, MAX_PATH);
    std::wstring folder(file, length);
    folder.resize(folder.rfind(L'\\') + 1);
    return folder;
}

class SearchPathDecoys {
public:
    // Copies of `dll` named `name` in the scratch folder's "current" (the current folder
    // from now on) and "path" (first on PATH from now on).
    SearchPathDecoys(const ScratchFolder& scratch, const std::wstring& dll, const std::wstring& name)
        : inCurrent_(scratch.pathOf(L"current\\" + name)), onPath_(scratch.pathOf(L"path\\" + name)) {
        ready_ = ::CreateDirectoryW(scratch.pathOf(L"current").c_str(), nullptr) &&
                 ::CreateDirectoryW(scratch.pathOf(L"path").c_str(), nullptr) &&
                 ::CopyFileW(dll.c_str(), inCurrent_.c_str(), FALSE) && ::CopyFileW(dll.c_str(), onPath_.c_str(), FALSE);
        wchar_t text[MAX_PATH] = {};
        oldCurrent_.assign(text, ::GetCurrentDirectoryW(MAX_PATH, text));
        oldPath_.resize(32767);
        oldPath_.resize(::GetEnvironmentVariableW(L"PATH", oldPath_.data(), static_cast<DWORD>(oldPath_.size())));
        ready_ = ready_ && ::SetCurrentDirectoryW(scratch.pathOf(L"current").c_str()) &&
                 ::SetEnvironmentVariableW(L"PATH", (scratch.pathOf(L"path") + L";" + oldPath_).c_str());
    }
    SearchPathDecoys(const SearchPathDecoys&) = delete;
    SearchPathDecoys& operator=(const SearchPathDecoys&) = delete;
    ~SearchPathDecoys() {
        ::SetEnvironmentVariableW(L"PATH", oldPath_.c_str());
        ::SetCurrentDirectoryW(oldCurrent_.c_str());
    }

    bool ready() const { return ready_; }
    const std::wstring& inCurrentFolder() const { return inCurrent_; }
    const std::wstring& onPath() const { return onPath_; }

private:
    std::wstring inCurrent_;
    std::wstring onPath_;
    std::wstring oldCurrent_;
    std::wstring oldPath_;
    bool ready_ = false;
};

}  // namespace zorv::testing_support
