// The system's icon maker (CreateIconFromResourceEx) as the program calls it, counting
// how often the program hands it an image and the size of the last one. Put in place of
// the program's import with an ImportPatch (tests/support/import_patch.h).
#pragma once

#include <windows.h>

#include "tests/support/import_patch.h"

namespace zorv::testing_support {

using IconFromResourceCall = HICON(WINAPI*)(PBYTE, DWORD, BOOL, DWORD, int, int, UINT);

struct CountedIconMaker {
    static inline int calls = 0;
    static inline DWORD lastSize = 0;
    static HICON WINAPI call(PBYTE image, DWORD size, BOOL icon, DWORD version, int width, int height, UINT flags) {
        ++calls;
        lastSize = size;
        return systemRoutine<IconFromResourceCall>(L"user32.dll", "CreateIconFromResourceEx")(image, size, icon, version,
                                                                                            width, height, flags);
    }
};

}  // namespace zorv::testing_support
