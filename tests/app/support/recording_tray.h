// Tray calls that record every record handed to the "shell" instead of calling it, for
// the desktop parts' tests and the panel's: a test that makes the launcher's desktop
// parts with kRecordingTray reads what reached the shell, and when, from trayNotices.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <vector>

#include "uikit/windows/tray_record.h"

namespace zorv::testing_support {

// Every tray record that reached the "shell", with its message and what the test's
// witness (trayWitness) saw at that moment.
struct TrayNotice {
    DWORD message = 0;
    NOTIFYICONDATAW record{};
    bool witnessed = false;
};
inline std::vector<TrayNotice>& trayNotices() {
    static std::vector<TrayNotice> notices;
    return notices;
}
// Asked at each notice (when set): what else held when the record reached the shell.
inline std::function<bool()>& trayWitness() {
    static std::function<bool()> witness;
    return witness;
}
inline BOOL WINAPI recordTrayNotice(DWORD message, PNOTIFYICONDATAW record) {
    trayNotices().push_back({message, *record, trayWitness() && trayWitness()()});
    return TRUE;
}
inline UINT WINAPI registerNoMessage(LPCWSTR) { return 0; }
inline const TrayCalls kRecordingTray{&recordTrayNotice, &registerNoMessage};

}  // namespace zorv::testing_support
