#include "foundation/json/json_heap.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

namespace zorv {

// Small blocks come from size classes of 16-byte steps, carved from large chunks of a
// private system heap. Each thread keeps its own free list per class (reached through a
// fiber-local slot, which is cheap), so the common allocation and release take no
// lock. Lists move whole between a thread and the locked shared lists, in constant
// time: a thread whose list runs dry takes the shared one, one whose list grows past a
// few megabytes hands it over, and an ending thread hands over all of its lists.
// A tree parsed from megabytes of text makes millions of records, and the system
// heap's own cost per block would dominate the parse.
// Big blocks (texts, lists, the writer's chunks) come in classes of quarter steps
// between powers of two up to 64 MB. Freed ones are kept for reuse, up to 128 MB in
// all, because the system gives freed big blocks back and fresh pages cost far more
// than the work done on them. Larger blocks go to the system heap directly.
// Every block has an 8-byte header naming its class.
namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClassCount = 32;  // blocks of 16 to 512 bytes, header included
constexpr std::size_t kChunkSize = std::size_t{1} << 20;
constexpr std::size_t kBatchBytes = 8192;         // carved at once when nothing is free
constexpr std::size_t kThreadListBytes = 4 << 20;  // a thread keeps at most this much per class
constexpr std::uint32_t kLargeBlock = 0xFFFFFFFFu;
constexpr std::size_t kSmallestBigShift = 10;  // the first big class holds up to 640 bytes
constexpr std::size_t kLargestBigShift = 26;   // the last one 64 MB
constexpr std::size_t kBigClassCount = (kLargestBigShift - kSmallestBigShift + 1) * 4;
constexpr std::size_t kMaxIdleBigBytes = std::size_t{128} << 20;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeList {
    FreeBlock* head = nullptr;
    FreeBlock* tail = nullptr;
    std::size_t count = 0;

    void push(FreeBlock* block) {
        block->next = head;
        if (head == nullptr) tail = block;
        head = block;
        ++count;
    }
    FreeBlock* pop() {
        FreeBlock* block = head;
        if (block != nullptr) {
            head = block->next;
            if (head == nullptr) tail = nullptr;
            // Blocks freed long ago are cold; the next one is fetched while the
            // caller works on this one.
            else __builtin_prefetch(head, 1);
            --count;
        }
        return block;
    }
    // Moves every block of the other list in front of this one's.
    void splice(FreeList& other) {
        if (other.head == nullptr) return;
        other.tail->next = head;
        if (head == nullptr) tail = other.tail;
        head = other.head;
        count += other.count;
        other = FreeList{};
    }
};

struct ThreadCache {
    FreeList lists[kClassCount];
    // Every live cache is on the heap's list, so that its free blocks can be counted.
    ThreadCache* before = nullptr;
    ThreadCache* after = nullptr;
};

constexpr std::size_t blockSize(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }

// The big class of a block of `total` bytes (header included), or kBigClassCount when
// it is too large; sizes are 1.25, 1.5, 1.75 and 2 times a power of two.
std::size_t bigClassOf(std::size_t total) {
    if (total > (std::size_t{1} << kLargestBigShift)) return kBigClassCount;
    const std::size_t shift = std::max<std::size_t>(std::bit_width(total - 1), kSmallestBigShift);
    const std::size_t base = std::size_t{1} << (shift - 1);
    const std::size_t quarter = base / 4;
    const std::size_t steps = total <= base ? 1 : (total - base + quarter - 1) / quarter;
    return (shift - kSmallestBigShift) * 4 + (steps - 1);
}

constexpr std::size_t bigBlockSize(std::size_t bigClass) {
    const std::size_t base = std::size_t{1} << (bigClass / 4 + kSmallestBigShift - 1);
    return base + (bigClass % 4 + 1) * (base / 4);
}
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
    FreeList big[kBigClassCount];
    std::size_t idleBigBytes = 0;
    char* chunkNext = nullptr;
    char* chunkEnd = nullptr;
    // For liveBlocks: small blocks ever carved (the lock is held), big and large blocks
    // handed out and not given back, and the threads' caches.
    std::size_t carvedBlocks = 0;
    std::atomic<std::ptrdiff_t> bigBlocksOut{0};
    ThreadCache* caches = nullptr;

    // Gives the list every shared block of the class, or newly carved ones when there
    // are none; false when not even one block could be had.
    bool takeAll(std::size_t sizeClass, FreeList& into) {
        ::EnterCriticalSection(&lock);
        if (shared[sizeClass].head != nullptr) {
            into.splice(shared[sizeClass]);
        } else {
            for (std::size_t n = 0; n < batchCount(sizeClass); ++n) {
                FreeBlock* block = carve(sizeClass);
                if (block == nullptr) break;
                into.push(block);
            }
        }
        ::LeaveCriticalSection(&lock);
        return into.head != nullptr;
    }

    // Hands every block of the list to the shared list of the class.
    void giveAll(std::size_t sizeClass, FreeList& from) {
        ::EnterCriticalSection(&lock);
        shared[sizeClass].splice(from);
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
        ++carvedBlocks;
        *reinterpret_cast<std::uint32_t*>(header) = static_cast<std::uint32_t>(sizeClass);
        return static_cast<FreeBlock*>(payloadOf(header));
    }

    // A big block of the class, reused when one is idle.
    void* takeBig(std::size_t bigClass) {
        ::EnterCriticalSection(&lock);
        FreeBlock* block = big[bigClass].pop();
        if (block != nullptr) idleBigBytes -= bigBlockSize(bigClass);
        ::LeaveCriticalSection(&lock);
        if (block != nullptr) return block;
        void* header = ::HeapAlloc(system, 0, bigBlockSize(bigClass));
        if (header == nullptr) return nullptr;
        *static_cast<std::uint32_t*>(header) = static_cast<std::uint32_t>(kClassCount + bigClass);
        return payloadOf(header);
    }

    void giveBig(std::size_t bigClass, void* block) {
        ::EnterCriticalSection(&lock);
        const bool keep = idleBigBytes + bigBlockSize(bigClass) <= kMaxIdleBigBytes;
        if (keep) {
            big[bigClass].push(static_cast<FreeBlock*>(block));
            idleBigBytes += bigBlockSize(bigClass);
        }
        ::LeaveCriticalSection(&lock);
        if (!keep) ::HeapFree(system, 0, headerOf(block));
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
        ::EnterCriticalSection(&lock);
        made->after = caches;
        if (caches != nullptr) caches->before = made;
        caches = made;
        ::LeaveCriticalSection(&lock);
        return made;
    }

    std::size_t liveBlocks() {
        ::EnterCriticalSection(&lock);
        std::size_t idle = 0;
        for (const FreeList& list : shared) idle += list.count;
        for (const ThreadCache* cache = caches; cache != nullptr; cache = cache->after)
            for (const FreeList& list : cache->lists) idle += list.count;
        const std::size_t small = carvedBlocks - idle;
        ::LeaveCriticalSection(&lock);
        return small + static_cast<std::size_t>(bigBlocksOut.load(std::memory_order_relaxed));
    }

    // Runs when a thread ends: its cached blocks go back to the shared lists.
    static void WINAPI releaseCache(void* value) {
        auto* cache = static_cast<ThreadCache*>(value);
        State* state = theHeap.state_;
        if (cache == nullptr || state == nullptr) return;
        ::EnterCriticalSection(&state->lock);
        for (std::size_t c = 0; c < kClassCount; ++c) state->shared[c].splice(cache->lists[c]);
        if (cache->before != nullptr) cache->before->after = cache->after;
        else state->caches = cache->after;
        if (cache->after != nullptr) cache->after->before = cache->before;
        ::LeaveCriticalSection(&state->lock);
        ::HeapFree(state->system, 0, cache);
    }
};

void* JsonHeap::allocate(std::size_t size, bool zeroFilled) {
    if (state_ == nullptr || size > SIZE_MAX / 4) return nullptr;
    const std::size_t sizeClass = (size + kHeaderSize - 1) / kGranule;
    if (sizeClass >= kClassCount) {
        const std::size_t bigClass = bigClassOf(size + kHeaderSize);
        void* block = nullptr;
        if (bigClass < kBigClassCount) {
            block = state_->takeBig(bigClass);
            if (block != nullptr && zeroFilled) std::memset(block, 0, size);
        } else if (void* header = ::HeapAlloc(state_->system, HEAP_ZERO_MEMORY, size + kHeaderSize)) {
            *static_cast<std::uint32_t*>(header) = kLargeBlock;
            block = payloadOf(header);
        }
        if (block != nullptr) state_->bigBlocksOut.fetch_add(1, std::memory_order_relaxed);
        return block;
    }
    FreeBlock* block = nullptr;
    if (ThreadCache* cache = state_->cache()) {
        FreeList& list = cache->lists[sizeClass];
        if (list.head == nullptr) state_->takeAll(sizeClass, list);
        block = list.pop();
    } else {
        // Without a list of its own the thread borrows the shared one for a moment.
        FreeList borrowed;
        if (state_->takeAll(sizeClass, borrowed)) block = borrowed.pop();
        state_->giveAll(sizeClass, borrowed);
    }
    if (block == nullptr) return nullptr;
    if (zeroFilled) std::memset(block, 0, size);
    return block;
}

void JsonHeap::release(void* block) {
    if (block == nullptr || state_ == nullptr) return;
    const std::uint32_t sizeClass = *headerOf(block);
    if (sizeClass >= kClassCount) state_->bigBlocksOut.fetch_sub(1, std::memory_order_relaxed);
    if (sizeClass == kLargeBlock) {
        ::HeapFree(state_->system, 0, headerOf(block));
        return;
    }
    if (sizeClass >= kClassCount) {
        state_->giveBig(sizeClass - kClassCount, block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    ThreadCache* cache = state_->cache();
    if (cache == nullptr) {
        FreeList single;
        single.push(freed);
        state_->giveAll(sizeClass, single);
        return;
    }
    FreeList& list = cache->lists[sizeClass];
    list.push(freed);
    if (list.count * blockSize(sizeClass) > kThreadListBytes) state_->giveAll(sizeClass, list);
}

std::size_t JsonHeap::liveBlocks() const { return state_ != nullptr ? state_->liveBlocks() : 0; }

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
    // Every unit is written here, so the block is not zero-filled first.
    auto* text = static_cast<wchar_t*>(heap->allocate((units.size() + 1) * sizeof(wchar_t), false));
    if (text == nullptr) return nullptr;
    if (!units.empty()) std::memcpy(text, units.data(), units.size() * sizeof(wchar_t));
    text[units.size()] = L'\0';
    return text;
}

std::size_t jsonTextLength(const wchar_t* text) { return text != nullptr ? std::wcslen(text) : 0; }

}  // namespace zorv
