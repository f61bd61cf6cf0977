// The web engine "mb.dll", bound at the first call into it: loaded by its full path
// (the program's own folder unless told otherwise, never wherever the library search
// would find a DLL of that name) and each export looked up by name. A missing DLL or
// export leaves its table entry null; callEngine then answers the neutral result
// (0, false, null, an empty value) without calling anything.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <type_traits>

#include "webview/engine/engine_api.h"

namespace zorv {

class EngineLibrary {
public:
    // The engine in the file at `dllPath` (a full path).
    explicit EngineLibrary(std::wstring dllPath);
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;
    // The module stays loaded for the process's life: views and adapters may outlive us.
    ~EngineLibrary() = default;

    // The table of exports, bound at the first call on any thread; entries null when missing.
    const engine::EngineApi& api() const;
    // Binds the engine from `dllPath` instead of the configured file, when nothing is
    // bound yet and the file exists. True when the engine is now bound from that file.
    bool bindFrom(const std::wstring& dllPath) const;
    // True when the DLL was found and loaded (after the first api() or bindFrom()).
    bool loaded() const;
    // The full path of the file the engine is (or will be) bound from.
    std::wstring path() const;

private:
    void bindLocked(const std::wstring& dllPath) const;

    mutable std::mutex mutex_;  // held while binding; the table is read freely once bound
    mutable std::wstring dllPath_;
    mutable std::atomic<bool> bound_{false};
    mutable HMODULE module_ = nullptr;
    mutable engine::EngineApi api_{};
};

// The folder of the running program, ending in "\".
std::wstring programFolder();

// The process's engine: "mb.dll" in the program's folder.
const EngineLibrary& programEngine();

// Calls the export, or answers the value-initialised result when the export is missing.
template <typename Routine, typename... Args>
auto callEngine(Routine routine, Args... args) -> decltype(routine(args...)) {
    using Result = decltype(routine(args...));
    if (routine == nullptr) {
        if constexpr (std::is_void_v<Result>) {
            return;
        } else {
            return Result{};
        }
    }
    return routine(args...);
}

}  // namespace zorv
