#include "foundation/system/on_use_libraries.h"

#include <atomic>
#include <string>

namespace zorv {
namespace {

// The declared shape of every routine looked up here.
using InitCommonControlsExRoutine = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX* request);
using GetOpenFileNameRoutine = BOOL(WINAPI*)(OPENFILENAMEW* dialog);

// The system folder's path followed by "\" and the name; empty when the system does
// not tell the folder.
std::wstring inSystemFolder(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(folder, length) + L"\\" + name;
}

// One DLL of the system folder, loaded at its first look-up.
class OnUseModuleHandle {
public:
    explicit OnUseModuleHandle(const wchar_t* name) : name_(name) {}

    HMODULE get() {
        // Several threads may ask first; the loader counts the extra loads, and the
        // module is kept for the process anyway.
        HMODULE module = module_.load(std::memory_order_acquire);
        if (module == nullptr) {
            module = loadSystemLibrary(name_);
            module_.store(module, std::memory_order_release);
        }
        return module;
    }

private:
    const wchar_t* name_;
    std::atomic<HMODULE> module_{nullptr};
};

class SystemOnUseLibraries final : public OnUseLookup {
public:
    FARPROC find(OnUseModule module, const char* name) const override {
        const HMODULE handle = moduleOf(module).get();
        return handle != nullptr ? ::GetProcAddress(handle, name) : nullptr;
    }

private:
    OnUseModuleHandle& moduleOf(OnUseModule module) const {
        return module == OnUseModule::Comctl32 ? comctl32_ : comdlg32_;
    }

    mutable OnUseModuleHandle comctl32_{L"comctl32.dll"};
    mutable OnUseModuleHandle comdlg32_{L"comdlg32.dll"};
};

}  // namespace

HMODULE loadSystemLibrary(const wchar_t* name, const EntryPointLookup& entryPoints) {
    if (entryPoints.find(SystemModule::Kernel32, "AddDllDirectory") != nullptr) {
        return ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    const std::wstring path = inSystemFolder(name);
    // The DLL's own imports are looked for beside it, in the system folder, first.
    return path.empty() ? nullptr : ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

const OnUseLookup& onUseSystemLibraries() {
    static const SystemOnUseLibraries libraries;
    return libraries;
}

template <typename Routine>
Routine OnUseRoutines::entry(OnUseModule module, const char* name) const {
    // The export is called only through the one signature declared for it above.
    return reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(lookup_->find(module, name)));
}

BOOL OnUseRoutines::initCommonControlsEx(const INITCOMMONCONTROLSEX* request) const {
    const auto routine = entry<InitCommonControlsExRoutine>(OnUseModule::Comctl32, "InitCommonControlsEx");
    return routine != nullptr ? routine(request) : FALSE;
}

BOOL OnUseRoutines::getOpenFileName(OPENFILENAMEW* dialog) const {
    const auto routine = entry<GetOpenFileNameRoutine>(OnUseModule::Comdlg32, "GetOpenFileNameW");
    return routine != nullptr ? routine(dialog) : FALSE;
}

BOOL WINAPI initCommonControlsOnUse(const INITCOMMONCONTROLSEX* request) {
    return OnUseRoutines().initCommonControlsEx(request);
}

}  // namespace zorv
