#include "foundation/system/module_path.h"

namespace zorv {

std::wstring moduleFilePath(HMODULE module, ModuleFileNameReader reader) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = reader(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A path that filled the buffer may have been cut: only a shorter answer is whole.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace zorv
