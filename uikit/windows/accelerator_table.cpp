/*
 * Keeps the HACCEL in word 0 of the object's handle block through TableWord. create, dispose and
 * the finaliser all end in releaseHandles, which destroys the table and zeroes the word, so a
 * later release finds nothing left to destroy. tableOf reads the same word from a bare native
 * object.
 */
#include "uikit/windows/accelerator_table.h"

#include "uikit/graphics/gfx_handle.h"

namespace zorv {
namespace {

using TableWord = GfxWord<HACCEL, 0>;

void releaseHandles(GfxHandleBlock& block) {
    if (const HACCEL table = TableWord::in(block)) ::DestroyAcceleratorTable(table);
    TableWord::put(block, nullptr);
}

}  // namespace

AcceleratorTable::AcceleratorTable() { installFinalizer(&AcceleratorTable::finalize); }

std::intptr_t AcceleratorTable::finalize(void* native, const SlotValues& values) {
    return finalizeHandles<&releaseHandles>(native, values);
}

bool AcceleratorTable::create(std::span<const ACCEL> entries) {
    dispose();
    // Disposing first means any refusal leaves no table; without a handle block there is no word
    // to keep one in.
    if (entries.empty() || handleBlock() == nullptr) return false;
    // The system copies the entries; it takes them as a writable array but does not write.
    const HACCEL table =
        ::CreateAcceleratorTableW(const_cast<ACCEL*>(entries.data()), static_cast<int>(entries.size()));
    // Stored even when null, so a refused table leaves word 0 at zero.
    TableWord::store(*this, table);
    return table != nullptr;
}

void AcceleratorTable::dispose() {
    if (GfxHandleBlock* block = handleBlock()) releaseHandles(*block);
}

HACCEL AcceleratorTable::handle() const { return TableWord::of(*this); }

HACCEL AcceleratorTable::tableOf(UiNativeObject* native) {
    const GfxHandleBlock* block = blockOf(native);
    return block != nullptr ? TableWord::in(*block) : nullptr;
}

}  // namespace zorv
