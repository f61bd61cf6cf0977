// Gives a file the times a test names, in local time, as a person's clock would show
// them. Link zorv_foundation_system.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "foundation/system/unique_handle.h"

namespace zorv::testing_support {

// The local time as the file system keeps it (UTC); nullopt for a time the system refuses.
inline std::optional<FILETIME> fileTimeOfLocal(const SYSTEMTIME& local) {
    FILETIME localFileTime{};
    FILETIME universal{};
    if (!::SystemTimeToFileTime(&local, &localFileTime) || !::LocalFileTimeToFileTime(&localFileTime, &universal)) {
        return std::nullopt;
    }
    return universal;
}

// Sets the times given and leaves the others; true when they were set. Where the file
// system keeps no creation time of its own (Wine on Linux gives the last write for it),
// only a creation equal to the last write comes back as set.
inline bool setLocalFileTimes(const std::wstring& path, const std::optional<SYSTEMTIME>& creation,
                              const std::optional<SYSTEMTIME>& lastAccess,
                              const std::optional<SYSTEMTIME>& lastWrite) {
    std::optional<FILETIME> times[3];
    const std::optional<SYSTEMTIME>* wanted[3] = {&creation, &lastAccess, &lastWrite};
    for (int i = 0; i < 3; ++i) {
        if (!*wanted[i]) continue;
        times[i] = fileTimeOfLocal(**wanted[i]);
        if (!times[i]) return false;
    }
    const UniqueFileHandle file(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    auto pointer = [](std::optional<FILETIME>& time) { return time ? &*time : nullptr; };
    return file && ::SetFileTime(file.get(), pointer(times[0]), pointer(times[1]), pointer(times[2]));
}

}  // namespace zorv::testing_support
