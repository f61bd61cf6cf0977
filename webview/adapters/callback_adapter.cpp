/*
 * Creates and frees callback adapters, keeping a process-wide count in live_ that each constructor
 * raises and each destructor lowers.
 */
#include "webview/adapters/callback_adapter.h"

#include <new>

namespace zorv {

std::atomic<int> CallbackAdapter::live_{0};

CallbackAdapter::CallbackAdapter(Entry address, void* thunk) : entry_(address), thunk_(thunk) { ++live_; }

CallbackAdapter::~CallbackAdapter() {
    freeThunk(thunk_);
    --live_;
}

std::unique_ptr<CallbackAdapter> CallbackAdapter::makeThunk(std::uint32_t routine, int argumentCount) {
    void* thunk = makeCallbackThunk(routine, argumentCount);
    if (thunk == nullptr) return nullptr;
    // The nothrow new gives null when allocation fails; no adapter then owns the thunk, so it is
    // freed here and null is returned.
    std::unique_ptr<CallbackAdapter> adapter(new (std::nothrow) CallbackAdapter(reinterpret_cast<Entry>(thunk), thunk));
    if (adapter == nullptr) freeThunk(thunk);
    return adapter;
}

std::unique_ptr<CallbackAdapter> CallbackAdapter::makeDirect(Entry address) {
    return std::unique_ptr<CallbackAdapter>(new (std::nothrow) CallbackAdapter(address, nullptr));
}

}  // namespace zorv
