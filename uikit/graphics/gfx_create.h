// How a wrapper operation makes a new GDI+ object: the wrapper first lets go of what it
// holds, the creating call writes into an out-variable that starts at null, and the
// wrapper keeps whatever the call left there. Getters read into a zeroed out-variable,
// so a failed call gives the neutral value.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "uikit/graphics/gfx_types.h"

namespace zorv {

// The GDI+ object type a wrapper class holds (what its handle() points at).
template <typename Wrapper>
using HeldType = std::remove_pointer_t<decltype(std::declval<const Wrapper&>().handle())>;

// Disposes of what `wrapper` holds, runs `create(Held** out)` and keeps *out in word 0;
// true when the call answered Ok. A wrapper without a handle block calls nothing.
template <typename Wrapper, typename Create>
bool recreateHandle(Wrapper& wrapper, Create&& create) {
    wrapper.dispose();
    std::uintptr_t* slot = wrapper.handleSlot();
    if (slot == nullptr) return false;
    HeldType<Wrapper>* made = nullptr;
    const Gdiplus::Status status = create(&made);
    *slot = handleWord(made);
    return gdipOk(status);
}

// A handle word on its way into a call: it becomes whatever pointer the call takes.
struct HandleWord {
    std::uintptr_t word;
    template <typename Pointee>
    operator Pointee*() const {
        return reinterpret_cast<Pointee*>(word);
    }
};

// A new wrapper of the class holding what `create(Held** out)` made; empty when it failed.
template <typename Wrapper, typename Create>
Wrapper makeWrapper(Create&& create) {
    Wrapper made;
    recreateHandle(made, create);
    return made;
}

// The value that `get(Value* out)` writes into a zeroed variable; zero when it fails.
template <typename Value, typename Get>
Value gdipValue(Get&& get) {
    Value value{};
    get(&value);
    return value;
}

// A class's release of its one object in word 0 with the GDI+ call that deletes it;
// usable as the class finaliser's step (finalizeHandles) and by its dispose.
template <auto Delete>
void releaseMainHandle(GfxHandleBlock& block) {
    if (block[0] != 0) Delete(HandleWord{block[0]});
    block[0] = 0;
}

// Runs the class's release on the wrapper's block; nothing when there is none.
template <void (*Release)(GfxHandleBlock&)>
void releaseHeld(const GfxObject& wrapper) {
    if (GfxHandleBlock* block = wrapper.handleBlock()) Release(*block);
}

// Disposes of what `wrapper` holds and holds `handle` in word 0 instead.
template <typename Wrapper>
void replaceMainHandle(Wrapper& wrapper, void* handle) {
    wrapper.dispose();
    wrapper.setHandleAt(handleWord(handle));
}

// The GDI+ object of a wrapper passed as an optional argument; null when none is given.
template <typename Wrapper>
HeldType<Wrapper>* handleOf(const Wrapper* wrapper) {
    return wrapper != nullptr ? wrapper->handle() : nullptr;
}

}  // namespace zorv
