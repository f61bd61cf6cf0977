// Counts the allocations that the test program's own code makes while a ledger is
// alive: the calls of the system heap functions (HeapCreate, HeapAlloc, HeapReAlloc)
// and of the C runtime (malloc, calloc, realloc, and so operator new), seen by
// replacing the program's imports of them for the ledger's life. It also keeps the
// blocks made under it that are not freed yet, so a test sees both "nothing was
// allocated" and "nothing was left behind". What the system's own libraries allocate
// inside their functions is not counted. One ledger at a time, on a test's thread
// while no other thread runs the program's code; the JSON library's pool hands out
// its blocks without calling the system, so only its fresh chunks show here.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/import_patch.h"

namespace zorv::testing_support {

class AllocationLedger {
public:
    AllocationLedger() {
        patchAll(true);
        active_.store(this);
    }
    AllocationLedger(const AllocationLedger&) = delete;
    AllocationLedger& operator=(const AllocationLedger&) = delete;
    ~AllocationLedger() {
        active_.store(nullptr);
        patchAll(false);
    }

    // Heaps made and blocks handed out since the ledger was made.
    int allocations() const { return allocations_.load(); }
    // Heaps made since the ledger was made (HeapCreate calls that succeeded).
    int heapsMade() const { return heapsMade_.load(); }
    // Heaps and blocks made under the ledger that are not freed (or destroyed) yet.
    int outstanding() const {
        Lock lock(*this);
        int count = 0;
        for (const Block& block : blocks_) count += block.address != nullptr;
        return count;
    }
    // The size of the largest block handed out since the ledger was made (0: none), so
    // that a test sees whether a large text was copied.
    std::size_t largestBlock() const { return largest_.load(); }
    // True when the program's imports were found and every block could be kept, so
    // that the counts mean something.
    bool watching() const { return watching_ && !overflowed_.load(); }

private:
    using HeapCreateRoutine = HANDLE(WINAPI*)(DWORD, SIZE_T, SIZE_T);
    using HeapDestroyRoutine = BOOL(WINAPI*)(HANDLE);
    using HeapAllocRoutine = LPVOID(WINAPI*)(HANDLE, DWORD, SIZE_T);
    using HeapReAllocRoutine = LPVOID(WINAPI*)(HANDLE, DWORD, LPVOID, SIZE_T);
    using HeapFreeRoutine = BOOL(WINAPI*)(HANDLE, DWORD, LPVOID);
    using MallocRoutine = void* (*)(std::size_t);
    using CallocRoutine = void* (*)(std::size_t, std::size_t);
    using ReallocRoutine = void* (*)(void*, std::size_t);
    using FreeRoutine = void (*)(void*);

    // A block (or heap) made under the ledger; a heap's blocks name it as their heap.
    struct Block {
        void* address = nullptr;
        HANDLE heap = nullptr;
    };
    static constexpr std::size_t kMaxBlocks = 4096;

    struct Lock {
        explicit Lock(const AllocationLedger& ledger) : ledger_(ledger) {
            while (ledger_.busy_.test_and_set(std::memory_order_acquire)) ::SwitchToThread();
        }
        ~Lock() { ledger_.busy_.clear(std::memory_order_release); }
        const AllocationLedger& ledger_;
    };

    static AllocationLedger* ledger() { return active_.load(); }

    void made(void* address, HANDLE heap, std::size_t size = 0) {
        if (address == nullptr) return;
        ++allocations_;
        for (std::size_t seen = largest_.load(); size > seen && !largest_.compare_exchange_weak(seen, size);) {
        }
        Lock lock(*this);
        for (Block& block : blocks_) {
            if (block.address == nullptr) {
                block = Block{address, heap};
                return;
            }
        }
        overflowed_.store(true);
    }
    void freed(void* address) {
        if (address == nullptr) return;
        Lock lock(*this);
        for (Block& block : blocks_) {
            if (block.address == address) block = Block{};
        }
    }
    void destroyed(HANDLE heap) {
        Lock lock(*this);
        for (Block& block : blocks_) {
            if (block.address == heap || (block.heap == heap && block.address != nullptr)) block = Block{};
        }
    }

    static HANDLE WINAPI heapCreate(DWORD options, SIZE_T initial, SIZE_T maximum) {
        HANDLE heap = original<HeapCreateRoutine>(kHeapCreate)(options, initial, maximum);
        if (AllocationLedger* l = ledger(); l != nullptr && heap != nullptr) {
            ++l->heapsMade_;
            l->made(heap, nullptr);
        }
        return heap;
    }
    static BOOL WINAPI heapDestroy(HANDLE heap) {
        if (AllocationLedger* l = ledger()) l->destroyed(heap);
        return original<HeapDestroyRoutine>(kHeapDestroy)(heap);
    }
    static LPVOID WINAPI heapAlloc(HANDLE heap, DWORD flags, SIZE_T size) {
        void* block = original<HeapAllocRoutine>(kHeapAlloc)(heap, flags, size);
        if (AllocationLedger* l = ledger()) l->made(block, heap, size);
        return block;
    }
    static LPVOID WINAPI heapReAlloc(HANDLE heap, DWORD flags, LPVOID old, SIZE_T size) {
        void* block = original<HeapReAllocRoutine>(kHeapReAlloc)(heap, flags, old, size);
        if (AllocationLedger* l = ledger(); l != nullptr && block != nullptr) {
            l->freed(old);
            l->made(block, heap, size);
        }
        return block;
    }
    static BOOL WINAPI heapFree(HANDLE heap, DWORD flags, LPVOID block) {
        if (AllocationLedger* l = ledger()) l->freed(block);
        return original<HeapFreeRoutine>(kHeapFree)(heap, flags, block);
    }
    static void* cMalloc(std::size_t size) {
        void* block = original<MallocRoutine>(kMalloc)(size);
        if (AllocationLedger* l = ledger()) l->made(block, nullptr, size);
        return block;
    }
    static void* cCalloc(std::size_t count, std::size_t size) {
        void* block = original<CallocRoutine>(kCalloc)(count, size);
        if (AllocationLedger* l = ledger()) l->made(block, nullptr, count * size);
        return block;
    }
    static void* cRealloc(void* old, std::size_t size) {
        void* block = original<ReallocRoutine>(kRealloc)(old, size);
        AllocationLedger* l = ledger();
        if (l != nullptr && (block != nullptr || size == 0)) {
            l->freed(old);  // realloc to 0 bytes frees
            l->made(block, nullptr, size);
        }
        return block;
    }
    static void cFree(void* block) {
        if (AllocationLedger* l = ledger()) l->freed(block);
        original<FreeRoutine>(kFree)(block);
    }

    enum Import { kHeapCreate, kHeapDestroy, kHeapAlloc, kHeapReAlloc, kHeapFree, kMalloc, kCalloc, kRealloc, kFree, kImports };

    // The system's routine that an import slot held before the ledger replaced it.
    template <typename Routine>
    static Routine original(Import import) {
        return reinterpret_cast<Routine>(originals()[import].load());
    }
    static std::atomic<void*>* originals() {
        static std::atomic<void*> saved[kImports] = {};
        return saved;
    }

    static const char* importName(Import import) {
        static const char* const names[kImports] = {"HeapCreate", "HeapDestroy", "HeapAlloc", "HeapReAlloc", "HeapFree",
                                                    "malloc",     "calloc",      "realloc",   "free"};
        return names[import];
    }
    static void* replacement(Import import) {
        switch (import) {
        case kHeapCreate: return reinterpret_cast<void*>(&heapCreate);
        case kHeapDestroy: return reinterpret_cast<void*>(&heapDestroy);
        case kHeapAlloc: return reinterpret_cast<void*>(&heapAlloc);
        case kHeapReAlloc: return reinterpret_cast<void*>(&heapReAlloc);
        case kHeapFree: return reinterpret_cast<void*>(&heapFree);
        case kMalloc: return reinterpret_cast<void*>(&cMalloc);
        case kCalloc: return reinterpret_cast<void*>(&cCalloc);
        case kRealloc: return reinterpret_cast<void*>(&cRealloc);
        case kFree: return reinterpret_cast<void*>(&cFree);
        case kImports: break;
        }
        return nullptr;
    }

    // All slots are found before the first is replaced, so that finding them is not counted.
    void patchAll(bool install) {
        std::vector<void**> slots[kImports];
        for (int i = 0; i < kImports; ++i) slots[i] = importSlots(importName(static_cast<Import>(i)));
        // A routine that the program does not import is one that it never calls; the C
        // runtime's pair it always has.
        watching_ = !slots[kMalloc].empty() && !slots[kFree].empty();
        for (int i = 0; i < kImports; ++i) {
            const auto import = static_cast<Import>(i);
            for (void** slot : slots[i]) {
                if (install) {
                    originals()[import].store(*slot);
                    writeImportSlot(slot, replacement(import));
                } else if (void* saved = originals()[import].load()) {
                    writeImportSlot(slot, saved);
                }
            }
        }
    }

    inline static std::atomic<AllocationLedger*> active_{nullptr};
    mutable std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
    std::atomic<int> allocations_{0};
    std::atomic<int> heapsMade_{0};
    std::atomic<std::size_t> largest_{0};
    std::atomic<bool> overflowed_{false};
    Block blocks_[kMaxBlocks] = {};
    bool watching_ = false;
};

}  // namespace zorv::testing_support
