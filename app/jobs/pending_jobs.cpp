// Stand-ins of the scheduled jobs until they are built.
#include "app/jobs/scheduled_jobs.h"

namespace zorv {

void updateBackupTimer(LauncherGlobals&) {}
void CALLBACK onTimedShutdownTick(HWND, UINT, UINT_PTR, DWORD) noexcept {}
std::string formatDateTime(const SYSTEMTIME&, const std::string&, const std::string&, bool) { return {}; }

}  // namespace zorv
