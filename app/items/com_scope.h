// COM for the calling thread while the object lives. Only an initialisation that
// succeeded (S_OK or S_FALSE) is balanced by CoUninitialize: a thread that already has
// the other apartment kind keeps it and is not uninitialised under its owner.
#pragma once

#include <objbase.h>

namespace zorv {

class ComScope {
public:
    explicit ComScope(DWORD model) : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, model))) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (initialised_) ::CoUninitialize();
    }
    bool initialised() const { return initialised_; }

private:
    bool initialised_;
};

// Releases a COM interface when it goes.
template <typename Interface>
class ComPointer {
public:
    ComPointer() = default;
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    ~ComPointer() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    void** put() { return reinterpret_cast<void**>(&pointer_); }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace zorv
