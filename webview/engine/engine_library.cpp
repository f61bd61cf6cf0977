#include "webview/engine/engine_library.h"

#include "foundation/system/module_path.h"

#include <utility>

namespace zorv {
namespace {

// Each entry is bound only with the signature the list declares for its name.
template <typename Routine>
void bindExport(HMODULE module, const char* name, Routine& entry) {
    FARPROC found = module != nullptr ? ::GetProcAddress(module, name) : nullptr;
    entry = reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

EngineLibrary::EngineLibrary(std::wstring dllPath) : dllPath_(std::move(dllPath)) {}

void EngineLibrary::bindLocked(const std::wstring& dllPath) const {
    dllPath_ = dllPath;
    // A full path with the altered search order: the engine's own dependencies are
    // looked for beside it first.
    module_ = ::LoadLibraryExW(dllPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
#define ZORV_BIND_EXPORT(name, result, params) bindExport(module_, #name, api_.name);
    ZORV_ENGINE_EXPORTS(ZORV_BIND_EXPORT)
#undef ZORV_BIND_EXPORT
    bound_.store(true, std::memory_order_release);  // the table is complete before anyone reads it
}

const engine::EngineApi& EngineLibrary::api() const {
    if (bound_.load(std::memory_order_acquire)) return api_;
    std::lock_guard lock(mutex_);
    if (!bound_.load(std::memory_order_relaxed)) bindLocked(dllPath_);
    return api_;
}

bool EngineLibrary::bindFrom(const std::wstring& dllPath) const {
    std::lock_guard lock(mutex_);
    if (bound_.load(std::memory_order_relaxed)) return module_ != nullptr && dllPath == dllPath_;
    if (::GetFileAttributesW(dllPath.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    bindLocked(dllPath);
    return module_ != nullptr;
}

bool EngineLibrary::loaded() const {
    std::lock_guard lock(mutex_);
    return module_ != nullptr;
}

std::wstring EngineLibrary::path() const {
    std::lock_guard lock(mutex_);
    return dllPath_;
}

std::wstring programFolder() {
    const std::wstring path = moduleFilePath();
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

const EngineLibrary& programEngine() {
    static const EngineLibrary engine(programFolder() + L"mb.dll");
    return engine;
}

}  // namespace zorv
