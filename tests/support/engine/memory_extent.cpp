#include "tests/support/engine/memory_extent.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zorv::engine_standin {
namespace {

// Every base protection that allows reading. PAGE_GUARD is a modifier bit, so usable rejects it
// separately.
constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                            PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
constexpr DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

bool usable(const MEMORY_BASIC_INFORMATION& region, DWORD access) {
    // Guard pages fault on first touch, so they count as unusable even when their base protection
    // allows the access.
    return region.State == MEM_COMMIT && (region.Protect & access) != 0 && (region.Protect & PAGE_GUARD) == 0;
}

// The committed pages with that access from `at` on, up to `wanted` bytes, as long as
// they belong to the allocation `base` (any allocation when it is null).
std::size_t usablePages(const std::uint8_t* at, std::size_t wanted, DWORD access, const void* base) {
    std::size_t usableBytes = 0;
    while (usableBytes < wanted) {
        MEMORY_BASIC_INFORMATION region{};
        if (::VirtualQuery(at + usableBytes, &region, sizeof(region)) == 0) break;
        if (!usable(region, access) || (base != nullptr && region.AllocationBase != base)) break;
        // The count is measured from `at` to the region's end, so only the part of the first
        // region after `at` counts. For example, `at` 0x100 past a region's base with RegionSize
        // 0x1000 gives 0xF00.
        usableBytes = static_cast<std::size_t>(static_cast<const std::uint8_t*>(region.BaseAddress) + region.RegionSize - at);
    }
    // The last region can reach past `wanted`, hence the clamp.
    return std::min(usableBytes, wanted);
}

}  // namespace

std::optional<std::size_t> heapBlockSize(const void* address) {
    if (address == nullptr) return std::nullopt;
    std::vector<HANDLE> heaps(16);
    for (;;) {
        // GetProcessHeaps returns the total heap count even when the buffer is too small. The loop
        // then grows the buffer and asks again, since heaps can be created between calls.
        const DWORD count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
        if (count <= heaps.size()) {
            heaps.resize(count);
            break;
        }
        heaps.resize(count);
    }
    for (const HANDLE heap : heaps) {
        // Heaps that do not validate a block at this address are skipped, so addresses inside a
        // block or outside every heap fall through.
        if (!::HeapValidate(heap, 0, address)) continue;
        const SIZE_T size = ::HeapSize(heap, 0, address);
        // HeapSize reports failure as (SIZE_T)-1.
        if (size != static_cast<SIZE_T>(-1)) return static_cast<std::size_t>(size);
    }
    return std::nullopt;
}

std::size_t readableBytes(const void* address, std::size_t wanted) {
    if (address == nullptr) return 0;
    // A heap block caps the read at its size even when the pages beyond it are readable.
    if (const std::optional<std::size_t> block = heapBlockSize(address)) return std::min(wanted, *block);
    return usablePages(static_cast<const std::uint8_t*>(address), wanted, kReadable, nullptr);
}

std::optional<std::size_t> writableBytes(const void* address) {
    if (address == nullptr) return std::nullopt;
    if (const std::optional<std::size_t> block = heapBlockSize(address)) return block;
    MEMORY_BASIC_INFORMATION region{};
    // Only a private allocation starting exactly at the address is sized. An address inside any
    // allocation gives none.
    if (::VirtualQuery(address, &region, sizeof(region)) == 0 || region.AllocationBase != address ||
        region.Type != MEM_PRIVATE || !usable(region, kWritable)) {
        return std::nullopt;
    }
    // With SIZE_MAX the walk runs until the pages stop being writable or leave this allocation.
    return usablePages(static_cast<const std::uint8_t*>(address), SIZE_MAX, kWritable, address);
}

}  // namespace zorv::engine_standin
