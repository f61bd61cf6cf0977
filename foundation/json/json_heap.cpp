#include "foundation/json/json_heap.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace zorv {

// Small blocks come from size classes of 16-byte steps, carved from large chunks of a
// private system heap. Each thread keeps its own short free list per class (reached
// through a fiber-local slot, which is cheap), so the common allocation and release
// take no lock; the shared lists behind them are locked and trade blocks in batches.
// A tree parsed from megabytes of text makes millions of records, and the system
// heap's own cost per block would dominate the parse. Larger blocks go to the system
// heap directly. Every block has an 8-byte header naming its class.
namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClassCount = 32;  // blocks of 16 to 512 bytes, header included
constexpr std::size_t kChunkSize = std::size_t{1} << 20;
constexpr std::size_t kBatchBytes = 8192;
constexpr std::uint32_t kLargeBlock = 0xFFFFFFFFu;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeList {
    FreeBlock* head = nullptr;
    std::size_t count = 0;

    void push(FreeBlock* block) {
        block->next = head;
        head = block;
        ++count;
    }
    FreeBlock* pop() {
        FreeBlock* block = head;
        if (block != nullptr) {
            head = block->next;
            --count;
        }
        return block;
    }
};

struct ThreadCache {
    FreeList lists[kClassCount];
};

constexpr std::size_t blockSize(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }
constexpr std::size_t batchCount(std::size_t sizeClass) {
    return blockSize(sizeClass) * 8 > kBatchBytes ? 8 : kBatchBytes / blockSize(sizeClass);
}

std::uint32_t* headerOf(void* block) {
    return reinterpret_cast<std::uint32_t*>(static_cast<char*>(block) - kHeaderSize);
}

void* payloadOf(void* header) { return static_cast<char*>(header) + kHeaderSize; }

JsonHeap theHeap;

}  // namespace

struct JsonHeap::State {
    HANDLE system = nullptr;
    DWORD cacheSlot = FLS_OUT_OF_INDEXES;
    CRITICAL_SECTION lock;
    FreeList shared[kClassCount];
    char* chunkNext = nullptr;
    char* chunkEnd = nullptr;

    // Moves up to `count` blocks of the class into the list, carving new ones when the
    // shared list runs dry; false when not even one block could be had.
    bool takeBatch(std::size_t sizeClass, FreeList& into, std::size_t count) {
        ::EnterCriticalSection(&lock);
        std::size_t moved = 0;
        for (; moved < count; ++moved) {
            FreeBlock* block = shared[sizeClass].pop();
            if (block == nullptr) block = carve(sizeClass);
            if (block == nullptr) break;
            into.push(block);
        }
        ::LeaveCriticalSection(&lock);
        return moved > 0;
    }

    // Hands `count` blocks of the list (all when count is 0) back to the shared list.
    void giveBatch(std::size_t sizeClass, FreeList& from, std::size_t count) {
        ::EnterCriticalSection(&lock);
        for (std::size_t n = 0; (count == 0 || n < count) && from.head != nullptr; ++n)
            shared[sizeClass].push(from.pop());
        ::LeaveCriticalSection(&lock);
    }

    // A new block of the class from the current chunk (the lock is held).
    FreeBlock* carve(std::size_t sizeClass) {
        const std::size_t size = blockSize(sizeClass);
        if (static_cast<std::size_t>(chunkEnd - chunkNext) < size) {
            // The rest of an old chunk is too small for this class; it stays unused.
            char* chunk = static_cast<char*>(::HeapAlloc(system, 0, kChunkSize));
            if (chunk == nullptr) return nullptr;
            chunkNext = chunk;
            chunkEnd = chunk + kChunkSize;
        }
        char* header = chunkNext;
        chunkNext += size;
        *reinterpret_cast<std::uint32_t*>(header) = static_cast<std::uint32_t>(sizeClass);
        return static_cast<FreeBlock*>(payloadOf(header));
    }

    // The calling thread's cache, made on first use; null when the system has no slot.
    ThreadCache* cache() {
        if (cacheSlot == FLS_OUT_OF_INDEXES) return nullptr;
        auto* found = static_cast<ThreadCache*>(::FlsGetValue(cacheSlot));
        if (found != nullptr) return found;
        void* block = ::HeapAlloc(system, HEAP_ZERO_MEMORY, sizeof(ThreadCache));
        if (block == nullptr) return nullptr;
        auto* made = ::new (block) ThreadCache{};
        if (!::FlsSetValue(cacheSlot, made)) {
            ::HeapFree(system, 0, block);
            return nullptr;
        }
        return made;
    }

    // Runs when a thread ends: its cached blocks go back to the shared lists.
    static void WINAPI releaseCache(void* value) {
        auto* cache = static_cast<ThreadCache*>(value);
        State* state = theHeap.state_;
        if (cache == nullptr || state == nullptr) return;
        for (std::size_t c = 0; c < kClassCount; ++c) state->giveBatch(c, cache->lists[c], 0);
        ::HeapFree(state->system, 0, cache);
    }
};

void* JsonHeap::allocate(std::size_t size) {
    if (state_ == nullptr || size > SIZE_MAX / 4) return nullptr;
    const std::size_t sizeClass = (size + kHeaderSize - 1) / kGranule;
    if (sizeClass >= kClassCount) {
        void* header = ::HeapAlloc(state_->system, HEAP_ZERO_MEMORY, size + kHeaderSize);
        if (header == nullptr) return nullptr;
        *static_cast<std::uint32_t*>(header) = kLargeBlock;
        return payloadOf(header);
    }
    FreeBlock* block = nullptr;
    if (ThreadCache* cache = state_->cache()) {
        FreeList& list = cache->lists[sizeClass];
        if (list.head == nullptr) state_->takeBatch(sizeClass, list, batchCount(sizeClass));
        block = list.pop();
    } else {
        FreeList single;
        if (state_->takeBatch(sizeClass, single, 1)) block = single.pop();
    }
    if (block == nullptr) return nullptr;
    std::memset(block, 0, size);
    return block;
}

void JsonHeap::release(void* block) {
    if (block == nullptr || state_ == nullptr) return;
    const std::uint32_t sizeClass = *headerOf(block);
    if (sizeClass == kLargeBlock) {
        ::HeapFree(state_->system, 0, headerOf(block));
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    ThreadCache* cache = state_->cache();
    if (cache == nullptr) {
        FreeList single;
        single.push(freed);
        state_->giveBatch(sizeClass, single, 0);
        return;
    }
    FreeList& list = cache->lists[sizeClass];
    list.push(freed);
    if (list.count > 2 * batchCount(sizeClass)) state_->giveBatch(sizeClass, list, batchCount(sizeClass));
}

JsonHeap* jsonHeap() { return theHeap.state_ != nullptr ? &theHeap : nullptr; }

JsonHeap* createJsonHeap() {
    if (theHeap.state_ != nullptr) return &theHeap;
    HANDLE system = ::HeapCreate(0, 0, 0);
    if (system == nullptr) return nullptr;
    void* block = ::HeapAlloc(system, HEAP_ZERO_MEMORY, sizeof(JsonHeap::State));
    if (block == nullptr) {
        ::HeapDestroy(system);
        return nullptr;
    }
    auto* state = ::new (block) JsonHeap::State{};
    state->system = system;
    ::InitializeCriticalSection(&state->lock);
    state->cacheSlot = ::FlsAlloc(&JsonHeap::State::releaseCache);
    theHeap.state_ = state;
    return &theHeap;
}

namespace {
// The heap exists before any other static object of the program is made, so global
// documents may load text in their constructors.
struct CreateJsonHeapFirst {
    CreateJsonHeapFirst() { createJsonHeap(); }
};
CreateJsonHeapFirst createJsonHeapFirst __attribute__((init_priority(101)));
}  // namespace

wchar_t* copyJsonText(JsonHeap* heap, std::wstring_view units) {
    if (heap == nullptr) return nullptr;
    auto* text = static_cast<wchar_t*>(heap->allocate((units.size() + 1) * sizeof(wchar_t)));
    if (text != nullptr && !units.empty()) std::memcpy(text, units.data(), units.size() * sizeof(wchar_t));
    return text;
}

std::size_t jsonTextLength(const wchar_t* text) { return text != nullptr ? std::wcslen(text) : 0; }

}  // namespace zorv
