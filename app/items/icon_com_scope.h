// COM for the calling thread while an icon is made or a child process started: the
// scope balances only an initialisation that succeeded (S_OK or S_FALSE). A thread whose
// COM runs in another mode (RPC_E_CHANGED_MODE) keeps it: uninitialising there would
// undo its owner's initialisation.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace zorv {

class ComScope {
public:
    explicit ComScope(DWORD mode) : result_(::CoInitializeEx(nullptr, mode)) {}
    ~ComScope() {
        if (SUCCEEDED(result_)) ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

    // What the initialisation answered.
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

}  // namespace zorv
