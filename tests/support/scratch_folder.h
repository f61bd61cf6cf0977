// A fresh folder under the temporary folder for one test, removed with everything in
// it when the test ends. Paths are UTF-16; `textPathOf` gives the code page 936 form
// that the program's 8-bit interfaces take. Link zorv_foundation_system.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <string_view>

#include "foundation/system/unique_handle.h"
#include "foundation/system/whole_file.h"
#include "foundation/text/conversions.h"

namespace zorv::testing_support {

class ScratchFolder {
public:
    explicit ScratchFolder(std::wstring_view name = L"zorv") {
        static std::atomic<unsigned> serial{0};
        wchar_t temp[MAX_PATH + 1] = {};
        ::GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + std::wstring(name) + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(serial++);
        removeTree(path_);
        ::CreateDirectoryW(path_.c_str(), nullptr);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() { removeTree(path_); }

    // The folder, without a final "\".
    const std::wstring& path() const { return path_; }
    // The folder followed by "\" and the relative path.
    std::wstring pathOf(std::wstring_view relative) const { return path_ + L"\\" + std::wstring(relative); }
    std::string textPathOf(std::wstring_view relative) const { return wideToText(pathOf(relative)); }
    std::string textPath() const { return wideToText(path_); }

    // Writes the file, making the folders on its way; true when all bytes are written.
    bool writeFile(std::wstring_view relative, ByteView bytes) const {
        const std::wstring file = pathOf(relative);
        for (std::size_t slash = file.find(L'\\', path_.size() + 1); slash != std::wstring::npos;
             slash = file.find(L'\\', slash + 1)) {
            ::CreateDirectoryW(file.substr(0, slash).c_str(), nullptr);
        }
        return writeWholeFile(file, bytes);
    }
    bool writeFile(std::wstring_view relative, std::string_view text) const {
        return writeFile(relative, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

    // A file of `size` bytes that begins with `start`: the rest is a hole that the file
    // system does not store, so a test can have a file of gigabytes at no cost.
    bool writeSparseFile(std::wstring_view relative, ByteView start, std::uint64_t size) const {
        if (!writeFile(relative, start)) return false;
        const UniqueFileHandle file(::CreateFileW(pathOf(relative).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(size);
        return file && ::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file.get());
    }

    // The whole file; empty when it cannot be read.
    Bytes readFile(std::wstring_view relative) const { return readWholeFile(pathOf(relative)).value_or(Bytes{}); }

private:
    static void removeTree(const std::wstring& folder) {
        WIN32_FIND_DATAW found{};
        UniqueFindHandle search(::FindFirstFileW((folder + L"\\*").c_str(), &found));
        if (search) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring child = folder + L"\\" + name;
                ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    removeTree(child);
                } else {
                    ::DeleteFileW(child.c_str());
                }
            } while (::FindNextFileW(search.get(), &found));
        }
        search.reset();
        ::SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::RemoveDirectoryW(folder.c_str());
    }

    std::wstring path_;
};

}  // namespace zorv::testing_support
