// How a graphics wrapper reaches the words of its handle block. Each word a class
// uses has one declared type (GfxWord), and a class that holds one GDI+ object in
// word 0 gets its finaliser, dispose, typed handle and the way its operations make a
// new object from one declaration (GfxMainHandle). Nothing else turns a word into a
// handle, so no call can be handed a handle of another kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "uikit/graphics/gfx_object.h"
#include "uikit/graphics/gfx_types.h"

namespace zorv {

// Word `Index` of a handle block, holding a `Value`: a handle, a pointer, an integer or a flag.
template <typename Value, std::size_t Index>
struct GfxWord {
    static_assert(Index < GfxObject::kHandleWords);
    static_assert(std::is_pointer_v<Value> || std::is_integral_v<Value>);

    static Value in(const GfxHandleBlock& block) { return fromWord(block[Index]); }
    static void put(GfxHandleBlock& block, Value value) { block[Index] = toWord(value); }
    // The word of a wrapper; null (0) when it has no block.
    static Value of(const GfxObject& wrapper) { return fromWord(wrapper.handleAt(Index)); }
    // Stores the word; nothing when the wrapper has no block.
    static void store(GfxObject& wrapper, Value value) { wrapper.setHandleAt(toWord(value), Index); }
    // A creating call into the word of a wrapper that has given up what it held: runs
    // `create(Value* out)` with *out at null and stores whatever the call left there;
    // true when GDI+ answered Ok. A wrapper without a block calls nothing.
    template <typename Create>
    requires std::is_pointer_v<Value>
    static bool make(GfxObject& wrapper, Create&& create) {
        if (wrapper.handleBlock() == nullptr) return false;
        Value made = nullptr;
        const Gdiplus::Status status = create(&made);
        store(wrapper, made);
        return gdipOk(status);
    }

private:
    static Value fromWord(std::uintptr_t word) {
        if constexpr (std::is_pointer_v<Value>) {
            return reinterpret_cast<Value>(word);
        } else {
            return static_cast<Value>(word);
        }
    }
    static std::uintptr_t toWord(Value value) {
        if constexpr (std::is_pointer_v<Value>) {
            return reinterpret_cast<std::uintptr_t>(value);
        } else {
            return static_cast<std::uintptr_t>(value);
        }
    }
};

// A class finaliser: `Release` frees the handles of the block (when there is one),
// then the block itself goes, as every class finaliser ends.
template <void (*Release)(GfxHandleBlock&)>
std::intptr_t finalizeHandles(void* native, const SlotValues& values) {
    if (GfxHandleBlock* block = GfxObject::blockOf(UiNativeObject::fromRecord(native))) Release(*block);
    return GfxObject::freeHandleBlock(native, values);
}

// Word 0 of a wrapper class that holds one `Held` GDI+ object, freed by `Delete`: the
// class's finaliser, dispose, typed handle, and how its operations hold a new object.
template <typename Held, auto Delete>
struct GfxMainHandle {
    static_assert(std::is_invocable_r_v<Gdiplus::Status, decltype(Delete), Held*>,
                  "the delete call takes the held kind");
    using Word = GfxWord<Held*, 0>;

    // Frees word 0 when it is set and clears it.
    static void release(GfxHandleBlock& block) {
        if (Held* held = Word::in(block)) Delete(held);
        Word::put(block, nullptr);
    }
    // The class finaliser.
    static std::intptr_t finalize(void* native, const SlotValues& values) {
        return finalizeHandles<&release>(native, values);
    }
    // The class's dispose: frees word 0; nothing without a block.
    static void dispose(GfxObject& wrapper) {
        if (GfxHandleBlock* block = wrapper.handleBlock()) release(*block);
    }
    // The class's handle: word 0 as the object it is; null when none.
    static Held* get(const GfxObject& wrapper) { return Word::of(wrapper); }
    // Holds `held` in word 0 of a wrapper that has given up its own object; a wrapper
    // without a block cannot own it, so it is freed.
    static void hold(GfxObject& wrapper, Held* held) {
        if (wrapper.handleBlock() != nullptr) {
            Word::store(wrapper, held);
        } else if (held != nullptr) {
            Delete(held);
        }
    }
    // A creating operation on a wrapper that has given up its own object (Word::make).
    template <typename Create>
    static bool make(GfxObject& wrapper, Create&& create) {
        return Word::make(wrapper, create);
    }
    // The same after the wrapper's own dispose (a derived class's, when it has one).
    template <typename Wrapper, typename Create>
    static bool remake(Wrapper& wrapper, Create&& create) {
        wrapper.dispose();
        return make(wrapper, create);
    }
    // A new wrapper of the class holding what `create` made; empty when it failed.
    template <typename Wrapper, typename Create>
    static Wrapper made(Create&& create) {
        Wrapper wrapper;
        make(wrapper, create);
        return wrapper;
    }
};

// The value that `get(Value* out)` writes into a zeroed variable; zero when it fails.
template <typename Value, typename Get>
Value gdipValue(Get&& get) {
    Value value{};
    get(&value);
    return value;
}

// The GDI+ object of a wrapper passed as an optional argument; null when none is given.
template <typename Wrapper>
auto handleOf(const Wrapper* wrapper) -> decltype(wrapper->handle()) {
    return wrapper != nullptr ? wrapper->handle() : nullptr;
}

}  // namespace zorv
