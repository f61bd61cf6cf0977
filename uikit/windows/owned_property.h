// System handles that a kit window keeps in its property map and owns ("hCursor",
// "hFont", ...). The map holds them as plain words, as the kit's names describe; they
// are freed only by taking them out into their owning wrapper (UniqueHandle, one line
// per kind in foundation/system/unique_handle.h), never by hand.
#pragma once

#include <cstdint>

#include "uikit/core/native_object.h"

namespace zorv {

// The handle stored under the name, in its owning wrapper (empty when none); the map
// keeps 0 under the name when a handle was there. Dropping the result frees the handle.
template <typename Owned>
Owned takeOwnedProperty(UiNativeObject* native, const char* name) {
    using Handle = decltype(Owned::none());
    const std::intptr_t word = UiNativeObject::getProperty(native, name);
    if (word != 0) UiNativeObject::setProperty(native, name, 0);
    return Owned(reinterpret_cast<Handle>(word));
}

// Stores the handle under the name, owned by the window from then on, and frees the
// handle stored there before. Gives the stored handle; when it could not be stored
// (no native object, no memory) it is freed and the answer is the empty handle.
template <typename Owned>
auto storeOwnedProperty(UiNativeObject* native, const char* name, Owned handle) {
    takeOwnedProperty<Owned>(native, name);  // the previous handle goes here
    const int stored = UiNativeObject::setProperty(native, name, reinterpret_cast<std::intptr_t>(handle.get()));
    return stored == 0 || stored == 1 ? handle.release() : Owned::none();
}

}  // namespace zorv
