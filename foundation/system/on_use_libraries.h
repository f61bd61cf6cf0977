// System DLLs that only some features of the program need: comctl32 (the common control
// classes) and comdlg32 (the file dialog). They are not in the program's import table,
// since the loader would map them, and all they import, into every start: each is loaded
// from the system folder when one of its routines is first called, and kept for the
// process's life. A missing DLL or export answers as the routine's own failure.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include "foundation/system/system_helper.h"

namespace zorv {

// Loads the DLL of that file name from the system folder, never from the program's
// folder or the search path: by name with LOAD_LIBRARY_SEARCH_SYSTEM32 where the loader
// knows that flag (it came with AddDllDirectory: Windows 8, and Windows 7 only with its
// update, without which the flag fails every load), else by the system folder's full
// path. `entryPoints` tells whether kernel32 has AddDllDirectory. Null when the DLL
// cannot be loaded.
HMODULE loadSystemLibrary(const wchar_t* name, const EntryPointLookup& entryPoints = systemEntryPoints());

enum class OnUseModule { Comctl32, Comdlg32 };

// Where the routines are found; tests hand in their own.
class OnUseLookup {
public:
    virtual ~OnUseLookup() = default;
    // The module's export of that name; null when the module or the export is missing.
    virtual FARPROC find(OnUseModule module, const char* name) const = 0;
};

// The running system's: each DLL loaded from the system folder on the first look-up of
// one of its routines (from any thread), never freed.
const OnUseLookup& onUseSystemLibraries();

// The routines, each with the system's signature and answer; FALSE when missing.
class OnUseRoutines {
public:
    explicit OnUseRoutines(const OnUseLookup& lookup = onUseSystemLibraries()) : lookup_(&lookup) {}

    BOOL initCommonControlsEx(const INITCOMMONCONTROLSEX* request) const;
    BOOL getOpenFileName(OPENFILENAMEW* dialog) const;

private:
    template <typename Routine>
    Routine entry(OnUseModule module, const char* name) const;

    const OnUseLookup* lookup_;
};

// InitCommonControlsEx of the running system, for callers that take a routine.
BOOL WINAPI initCommonControlsOnUse(const INITCOMMONCONTROLSEX* request);

}  // namespace zorv
