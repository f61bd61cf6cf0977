// The root of the graphics wrappers. A wrapper is a handle onto one shared native
// object whose data word is a block of sixteen handle words; copies share the
// handles, and the class's finaliser frees them once, when the last copy goes.
#pragma once

#include <objidl.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "uikit/core/native_object.h"

namespace zorv {

// The native handles behind a wrapper; word 0 is the main handle, 0 means none.
using GfxHandleBlock = std::array<std::uintptr_t, 16>;

class GfxObject {
public:
    static constexpr std::size_t kHandleWords = 16;
    static constexpr std::size_t kFinalizerSlot = UiNativeObject::kFirstFamilySlot;

    // A wrapper with a fresh native object and an empty handle block; empty when
    // memory runs out.
    GfxObject();
    virtual ~GfxObject() = default;
    // A copy shares the native object (one more reference).
    GfxObject(const GfxObject&) = default;
    GfxObject& operator=(const GfxObject&) = default;
    GfxObject(GfxObject&&) noexcept = default;
    GfxObject& operator=(GfxObject&&) noexcept = default;

    // The native object the wrapper references; null when it holds none.
    UiNativeObject* nativeObject() const { return holder_.get(); }
    // Shares `native` in place of the held object; false, changing nothing, when the
    // wrapper holds none or `native` is null.
    bool attach(UiNativeObject* native);
    // The same object again: the class initialisers reach the native object through it.
    UiNativeObject* baseNativeObject() const { return holder_.get(); }
    // The handle block; null when there is no native object or no block.
    GfxHandleBlock* handleBlock() const;
    // Word `index` (0 to 15) of the block; 0 when there is none or the index is outside.
    std::uintptr_t handleAt(std::size_t index = 0) const;
    // The address of word `index`; null as for handleAt.
    std::uintptr_t* handleSlot(std::size_t index = 0) const;
    // Stores `value` as word `index`; does nothing without a block or outside 0 to 15.
    void setHandleAt(std::uintptr_t value, std::size_t index = 0);

    // The Release entry of every wrapper's native object: at 0 the finaliser, then the object is freed.
    static std::intptr_t releaseNative(void* native, const SlotValues& values);
    // The default finaliser and the last step of every class finaliser: frees the handle block.
    static std::intptr_t freeHandleBlock(void* native, const SlotValues& values);
    // The handle block of a native object; null when it has none.
    static GfxHandleBlock* blockOf(UiNativeObject* native);

protected:
    // Class initialisers: makes `finalizer` the native object's table entry 3.
    void installFinalizer(SlotRoutine finalizer);

private:
    NativeHolder holder_;
};

// Releases the stream when it is not null.
void releaseStream(IStream* stream);

}  // namespace zorv
