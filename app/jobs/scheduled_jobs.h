// Scheduled jobs on the panel's timers (user-interface thread): the backup of the item
// data every ten minutes and the timed shutdown.
#pragma once

#include <windows.h>

#include <string>

namespace zorv {

class LauncherGlobals;

// Starts ("autoBack" "1") or stops the backup timer.
void updateBackupTimer(LauncherGlobals& globals);
// The timed-shutdown tick, every second on the panel while the shutdown is on.
void CALLBACK onTimedShutdownTick(HWND window, UINT message, UINT_PTR id, DWORD time) noexcept;
// A time as text: datePicture ("yyyyMMdd") and timePicture ("HH:mm:ss") as the
// system's date and time formats take them; either may be empty.
std::string formatDateTime(const SYSTEMTIME& time, const std::string& datePicture,
                           const std::string& timePicture = {}, bool force24Hour = false);

}  // namespace zorv
