// Bytes placed so that they end exactly where a page the process may not read begins:
// any read past them faults instead of going unnoticed. Two or more pages of their own,
// the last one PAGE_NOACCESS.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "foundation/text/conversions.h"

namespace zorv::testing_support {

class GuardedBytes {
public:
    explicit GuardedBytes(ByteView bytes) : size_(bytes.size()) {
        SYSTEM_INFO system{};
        ::GetSystemInfo(&system);
        const std::size_t page = system.dwPageSize;
        const std::size_t pages = (bytes.size() + page - 1) / page + 1;
        base_ = static_cast<std::uint8_t*>(::VirtualAlloc(nullptr, pages * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (base_ == nullptr) return;
        std::uint8_t* guard = base_ + (pages - 1) * page;
        DWORD previous = 0;
        guarded_ = ::VirtualProtect(guard, page, PAGE_NOACCESS, &previous) != FALSE;
        data_ = guard - bytes.size();
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    ~GuardedBytes() {
        if (base_ != nullptr) ::VirtualFree(base_, 0, MEM_RELEASE);
    }

    // False when the pages could not be had or the guard could not be set.
    bool ready() const { return base_ != nullptr && guarded_; }
    ByteView view() const { return ByteView(data_, size_); }
    const std::uint8_t* data() const { return data_; }

private:
    std::uint8_t* base_ = nullptr;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool guarded_ = false;
};

}  // namespace zorv::testing_support
