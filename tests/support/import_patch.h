// Replacing the test program's own imports of a system routine, so that a test can
// make a system call answer what the program cannot otherwise be made to see (a
// failure part-way, a record that claims more than its block) and watch what the
// program does with it. Only the program's calls are replaced: the system's libraries
// keep calling one another directly. One patch of a routine at a time, on a test's
// thread while no other thread runs the patched calls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace zorv::testing_support {

// The program's import slots of the named routine, from every library it imports.
inline std::vector<void**> importSlots(const char* name) {
    std::vector<void**> slots;
    auto* base = reinterpret_cast<std::uint8_t*>(::GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return slots;
    for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         library->Name != 0; ++library) {
        if (library->OriginalFirstThunk == 0) continue;  // no names left to find
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0) {
                slots.push_back(reinterpret_cast<void**>(&addresses->u1.Function));
            }
        }
    }
    return slots;
}

// Points one import slot at `routine`.
inline void writeImportSlot(void** slot, void* routine) {
    DWORD old = 0;
    if (!::VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) return;
    *slot = routine;
    ::VirtualProtect(slot, sizeof *slot, old, &old);
    ::FlushInstructionCache(::GetCurrentProcess(), slot, sizeof *slot);
}

// A system library's own routine, as a replacement reaches it past the program's patched
// import; `Routine` is its pointer type.
template <typename Routine>
Routine systemRoutine(const wchar_t* library, const char* name) {
    return reinterpret_cast<Routine>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(library), name)));
}

// The program's calls of the named routine reach `replacement` while the patch lives.
// `Routine` is the routine's own pointer type, which the replacement must have too.
template <typename Routine>
class ImportPatch {
public:
    ImportPatch(const char* name, Routine replacement) : slots_(importSlots(name)) {
        if (slots_.empty()) return;
        original_ = reinterpret_cast<Routine>(*slots_.front());
        for (void** slot : slots_) writeImportSlot(slot, reinterpret_cast<void*>(replacement));
    }
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;
    ~ImportPatch() {
        for (void** slot : slots_) writeImportSlot(slot, reinterpret_cast<void*>(original_));
    }

    // True when the program imports the routine, so that the patch means something.
    bool active() const { return !slots_.empty(); }

private:
    std::vector<void**> slots_;
    Routine original_ = nullptr;
};

}  // namespace zorv::testing_support
