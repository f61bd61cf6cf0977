#include "uikit/windows/accelerator_table.h"

namespace zorv {
namespace {

void destroyHeldTable(GfxHandleBlock& block) {
    if (block[0] != 0) ::DestroyAcceleratorTable(reinterpret_cast<HACCEL>(block[0]));
    block[0] = 0;
}

}  // namespace

AcceleratorTable::AcceleratorTable() { installFinalizer(&AcceleratorTable::finalize); }

std::intptr_t AcceleratorTable::finalize(void* native, const SlotValues& values) {
    if (GfxHandleBlock* block = blockOf(UiNativeObject::fromRecord(native))) destroyHeldTable(*block);
    return freeHandleBlock(native, values);
}

bool AcceleratorTable::create(std::span<const ACCEL> entries) {
    dispose();
    if (entries.empty() || handleBlock() == nullptr) return false;
    // The system copies the entries; it takes them as a writable array but does not write.
    const HACCEL table =
        ::CreateAcceleratorTableW(const_cast<ACCEL*>(entries.data()), static_cast<int>(entries.size()));
    setHandleAt(reinterpret_cast<std::uintptr_t>(table));
    return table != nullptr;
}

void AcceleratorTable::dispose() {
    if (GfxHandleBlock* block = handleBlock()) destroyHeldTable(*block);
}

HACCEL AcceleratorTable::handle() const { return reinterpret_cast<HACCEL>(handleAt()); }

}  // namespace zorv
