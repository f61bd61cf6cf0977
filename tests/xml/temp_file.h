// A file of its own in the temporary folder for one test, deleted afterwards.
#pragma once

#include <windows.h>

#include <string>

namespace zorv::testing_support {

class TempFile {
public:
    // GetTempFileNameW with 0 creates an empty file under a fresh name, which reserves it. The
    // destructor deletes it.
    TempFile() {
        wchar_t folder[MAX_PATH] = {};
        wchar_t name[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, folder);
        ::GetTempFileNameW(folder, L"xml", 0, name);
        path_ = name;
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { ::DeleteFileW(path_.c_str()); }

    const std::wstring& path() const { return path_; }

    // Replaces the file's content.
    bool write(const std::string& bytes) const {
        // CREATE_ALWAYS truncates any earlier content, and share mode 0 keeps the file exclusive
        // while writing.
        HANDLE file = ::CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        // A short write counts as failure, just as a failed call does.
        const bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size();
        ::CloseHandle(file);
        return ok;
    }

    // The file's content; empty when it cannot be read.
    std::string read() const {
        HANDLE file = ::CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return {};
        // The buffer is sized from the file's length. On an empty file ReadFile is skipped, and a
        // failed read leaves got at 0, so the result is trimmed to what was read.
        std::string bytes(::GetFileSize(file, nullptr), '\0');
        DWORD got = 0;
        if (!bytes.empty() && !::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
        ::CloseHandle(file);
        bytes.resize(got);
        return bytes;
    }

private:
    std::wstring path_;
};

}  // namespace zorv::testing_support
