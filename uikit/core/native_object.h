// The reference-counted record behind every kit window and every graphics wrapper.
// Shaped like a COM object: its own table of routines (query, add-ref, release, then
// the family's routines), a count, and one pointer-sized data word.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "foundation/text/counted_record.h"
#include "foundation/text/memory.h"
#include "uikit/core/property_map.h"

namespace zorv {

struct UiNativeObject : SlotRecord {
    enum Slot : std::size_t { kQueryInterface = 0, kAddRef = 1, kRelease = 2, kFirstFamilySlot = 3 };

    volatile LONG referenceCount = 0;  // changed only by interlocked operations
    std::uintptr_t data = 0;           // a window's property map, a wrapper's handle block

    // A new object with count 1: its table holds the three shared entries and then
    // `familyRoutines` in order; null when it cannot be allocated. When `store` is true
    // the new object is also written to *holder.
    static UiNativeObject* create(std::span<const SlotRoutine> familyRoutines, std::uintptr_t data,
                                  UiNativeObject** holder = nullptr, bool store = false);
    // Answers no interface: writes nothing and gives 1.
    static std::intptr_t queryInterface(UiNativeObject* native, const IID* interfaceId, void** out);
    // Interlocked increment; the new count (0 for null).
    static LONG addRef(UiNativeObject* native);
    // Interlocked decrement; at 0 frees the object. The new count (0 for null).
    static LONG release(UiNativeObject* native);
    // The release of every family (releaseCounted): interlocked decrement; at 0 runs
    // `cleanUp` (the family's clean-up of the data word) and then frees the object.
    // The new count (0 for null).
    template <typename CleanUp>
    static LONG releaseWith(UiNativeObject* native, CleanUp&& cleanUp) {
        if (native == nullptr) return 0;
        return releaseCounted(native->referenceCount, cleanUp, [native] { free(native); });
    }
    // Frees the routine table and then the object; null does nothing.
    static void free(UiNativeObject* native);
    // Puts `routine` at table entry `index` and gives what was there; null for no object
    // or an index outside the table.
    static SlotRoutine replaceSlot(UiNativeObject* native, std::size_t index, SlotRoutine routine);
    // Window objects keep their state in a property map (Text keys, Int32 values) in
    // their data word; these reach it by name.
    // The value stored under the name; 0 when the object is null or the name absent.
    static std::intptr_t getProperty(const UiNativeObject* native, const char* name);
    // PropertyMap::put of the value under the name; 2 when the object is null, -1 when it has no map.
    static int setProperty(UiNativeObject* native, const char* name, std::intptr_t value);
    // Whether the name is present; false when the object is null.
    static bool hasProperty(const UiNativeObject* native, const char* name);
    // Removes the name; false when the object is null or the name absent.
    static bool removeProperty(UiNativeObject* native, const char* name);
    // The property map of the data word; null when the object is null or has none.
    static PropertyMap* propertyMap(const UiNativeObject* native);

    // The number of entries in the object's table.
    std::size_t slotCount() const { return slotCount_; }

    // The shared entries in table form.
    static std::intptr_t queryInterfaceSlot(void* native, const SlotValues& values);
    static std::intptr_t addRefSlot(void* native, const SlotValues& values);
    static std::intptr_t releaseSlot(void* native, const SlotValues& values);

    static UiNativeObject* fromRecord(void* record) {
        return static_cast<UiNativeObject*>(static_cast<SlotRecord*>(record));
    }

private:
    std::size_t slotCount_ = 0;
};

// Calls the Release entry (entry 2) of the object's own table and gives its result; 0 for null.
std::intptr_t releaseInterface(UiNativeObject* native);
// Calls the AddRef entry (entry 1) of the object's own table and gives its result; 0 for null.
std::intptr_t addRefInterface(UiNativeObject* native);

// Word `index` of the block that the object's data word points at (a graphics
// wrapper's handle block); 0 when the object or its data block is null.
std::uintptr_t nativeDataWord(const UiNativeObject* native, std::size_t index);

// A counted reference to a native object, as every kit object and wrapper holds one:
// a copy adds a reference, destruction releases one, both through the object's own
// table, so a family's release routine runs when the last holder lets go.
class NativeHolder {
public:
    NativeHolder() = default;
    // Takes over the reference that the caller owns (the creator's count of 1).
    explicit NativeHolder(UiNativeObject* adopted) : native_(adopted) {}
    NativeHolder(const NativeHolder& other) : native_(other.native_) { addRefInterface(native_); }
    NativeHolder(NativeHolder&& other) noexcept : native_(std::exchange(other.native_, nullptr)) {}
    NativeHolder& operator=(NativeHolder other) noexcept {
        std::swap(native_, other.native_);
        return *this;
    }
    ~NativeHolder() { releaseInterface(native_); }

    // The referenced object; null when empty.
    UiNativeObject* get() const { return native_; }
    explicit operator bool() const { return native_ != nullptr; }
    // Releases the held reference and takes over `adopted` (may be null).
    void reset(UiNativeObject* adopted = nullptr) { NativeHolder(adopted).swap(*this); }
    // Adds a reference to `shared` and holds it instead of the current one.
    void share(UiNativeObject* shared) {
        addRefInterface(shared);
        reset(shared);
    }
    // The place where UiNativeObject::create stores a new object; releases what was held.
    UiNativeObject** put() {
        reset();
        return &native_;
    }
    void swap(NativeHolder& other) noexcept { std::swap(native_, other.native_); }

private:
    UiNativeObject* native_ = nullptr;
};

}  // namespace zorv
