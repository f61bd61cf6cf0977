/*
 * Builds each wrapper's native object. It allocates a zeroed sixteen-word handle block, stores it
 * as the object's data word, and swaps its Release entry for releaseNative, which runs the
 * finaliser slot that subclasses set with installFinalizer. freeHandleBlock starts in that family
 * slot and frees the block. The word accessors reach the block through holder_ and bounds-check
 * the index.
 */
#include "uikit/graphics/gfx_object.h"

namespace zorv {

GfxObject::GfxObject() {
    void* block = heapAllocZeroed(sizeof(GfxHandleBlock));
    if (block == nullptr) return;
    const SlotRoutine family[] = {&GfxObject::freeHandleBlock};
    UiNativeObject* native =
        UiNativeObject::create(family, reinterpret_cast<std::uintptr_t>(block), holder_.put(), true);
    // Without a native object nothing would free the block, so it is freed here and the wrapper
    // stays empty.
    if (native == nullptr) {
        heapFree(block);
        return;
    }
    UiNativeObject::replaceSlot(native, UiNativeObject::kRelease, &GfxObject::releaseNative);
}

bool GfxObject::attach(UiNativeObject* native) {
    if (!holder_ || native == nullptr) return false;
    holder_.share(native);
    return true;
}

GfxHandleBlock* GfxObject::blockOf(UiNativeObject* native) {
    return native != nullptr ? reinterpret_cast<GfxHandleBlock*>(native->data) : nullptr;
}

GfxHandleBlock* GfxObject::handleBlock() const { return blockOf(holder_.get()); }

std::uintptr_t GfxObject::handleAt(std::size_t index) const {
    const std::uintptr_t* slot = handleSlot(index);
    return slot != nullptr ? *slot : 0;
}

std::uintptr_t* GfxObject::handleSlot(std::size_t index) const {
    GfxHandleBlock* block = handleBlock();
    if (block == nullptr || index >= kHandleWords) return nullptr;
    return &(*block)[index];
}

void GfxObject::setHandleAt(std::uintptr_t value, std::size_t index) {
    if (std::uintptr_t* slot = handleSlot(index)) *slot = value;
}

void GfxObject::installFinalizer(SlotRoutine finalizer) {
    UiNativeObject::replaceSlot(holder_.get(), kFinalizerSlot, finalizer);
}

std::intptr_t GfxObject::releaseNative(void* record, const SlotValues&) {
    UiNativeObject* native = UiNativeObject::fromRecord(record);
    return UiNativeObject::releaseWith(native, [native] { callSlot(native, kFinalizerSlot); });
}

std::intptr_t GfxObject::freeHandleBlock(void* record, const SlotValues&) {
    UiNativeObject* native = UiNativeObject::fromRecord(record);
    heapFree(reinterpret_cast<void*>(native->data));
    // Zeroing the data word makes blockOf give null afterwards, so later handle reads return 0
    // instead of touching freed memory.
    native->data = 0;
    return 0;
}

void releaseStream(IStream* stream) {
    if (stream != nullptr) stream->Release();
}

}  // namespace zorv
