/*
 * Calls system routines that may be missing on older systems, looking each up at run time and
 * calling it only when it is found. A single LoadedModules object, built on the first call to
 * systemEntryPoints, holds the user32, kernel32 and Shcore handles, and SystemHelper finds exports
 * through its lookup_ and casts each to the signature declared here. DPI setup prefers per-monitor
 * awareness from Shcore and otherwise asks user32 for system awareness. The native existence
 * checks turn off WOW64 file-system redirection, run the test, and then restore the saved state.
 */
#include "foundation/system/system_helper.h"

#include <shlwapi.h>

#include "foundation/text/memory.h"  // isDirectory

namespace zorv {
namespace {

// The declared shape of every entry point that the helper looks up.
using SetProcessDpiAwarenessRoutine = HRESULT(WINAPI*)(int awareness);
using SetProcessDpiAwareRoutine = BOOL(WINAPI*)();
using GetDpiForMonitorRoutine = HRESULT(WINAPI*)(HMONITOR monitor, int dpiType, UINT* dpiX, UINT* dpiY);
using ChangeWindowMessageFilterExRoutine = BOOL(WINAPI*)(HWND window, UINT message, DWORD action, void* status);
using DisableRedirectionRoutine = BOOL(WINAPI*)(PVOID* state);
using RevertRedirectionRoutine = BOOL(WINAPI*)(PVOID state);

constexpr int kPerMonitorDpiAware = 2;
constexpr int kEffectiveDpi = 0;
constexpr DWORD kFilterAllow = 1;
constexpr UINT kCopyGlobalData = 0x0049;
constexpr UINT kDropMessages[] = {WM_DROPFILES, WM_COPYDATA, kCopyGlobalData, WM_GETFONT};

// Calls the looked-up routine, or gives 0 (FALSE) calling nothing when it is missing.
template <typename Routine, typename... Args>
auto callIfFound(Routine routine, Args... args) -> decltype(routine(args...)) {
    // `decltype(...)()` value-initialises the result, so a missing routine that returns BOOL
    // yields FALSE.
    return routine != nullptr ? routine(args...) : decltype(routine(args...))();
}

class LoadedModules final : public EntryPointLookup {
public:
    // Loaded once and never freed: other process-wide objects may still call the
    // helper while the process ends.
    LoadedModules()
        : user32_(::LoadLibraryA("user32.dll")),
          kernel32_(::LoadLibraryA("Kernel32.dll")),
          shcore_(::LoadLibraryA("Shcore.dll")) {}

    // Any module other than User32 or Kernel32 maps to Shcore; a module whose load failed answers
    // null for every name.
    FARPROC find(SystemModule module, const char* name) const override {
        HMODULE handle = module == SystemModule::User32     ? user32_
                         : module == SystemModule::Kernel32 ? kernel32_
                                                            : shcore_;
        return handle != nullptr ? ::GetProcAddress(handle, name) : nullptr;
    }

private:
    HMODULE user32_;
    HMODULE kernel32_;
    HMODULE shcore_;
};

}  // namespace

// The function-local static loads the modules at the first call, and C++ makes that initialisation
// thread-safe.
const EntryPointLookup& systemEntryPoints() {
    static const LoadedModules modules;
    return modules;
}

template <typename Routine>
Routine SystemHelper::entry(SystemModule module, const char* name) const {
    // The export is called only through the one signature declared for it above.
    return reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(lookup_->find(module, name)));
}

FARPROC SystemHelper::procAddress(const char* name) const { return lookup_->find(SystemModule::User32, name); }

void SystemHelper::enableDpiAwareness() const {
    // Only the routine's presence is checked, not its answer: when SetProcessDpiAwareness exists
    // but fails, SetProcessDPIAware is not tried.
    if (auto perMonitor = entry<SetProcessDpiAwarenessRoutine>(SystemModule::Shcore, "SetProcessDpiAwareness")) {
        perMonitor(kPerMonitorDpiAware);
        return;
    }
    callIfFound(entry<SetProcessDpiAwareRoutine>(SystemModule::User32, "SetProcessDPIAware"));
}

int SystemHelper::screenDpi() const {
    HWND desktop = ::GetDesktopWindow();
    if (auto getDpi = entry<GetDpiForMonitorRoutine>(SystemModule::Shcore, "GetDpiForMonitor")) {
        UINT x = 0;
        UINT y = 0;
        // Only the horizontal DPI is used; a failed call falls through to the desktop device
        // context's LOGPIXELSX.
        if (getDpi(::MonitorFromWindow(desktop, MONITOR_DEFAULTTOPRIMARY), kEffectiveDpi, &x, &y) == S_OK) {
            return static_cast<int>(x);
        }
    }
    HDC dc = ::GetDC(desktop);
    const int dpi = ::GetDeviceCaps(dc, LOGPIXELSX);
    ::ReleaseDC(desktop, dc);
    return dpi;
}

void SystemHelper::allowDropMessages(HWND window) const {
    auto allow = entry<ChangeWindowMessageFilterExRoutine>(SystemModule::User32, "ChangeWindowMessageFilterEx");
    if (allow == nullptr) return;
    // Each message is allowed for this window alone, and each answer is ignored.
    for (UINT message : kDropMessages) allow(window, message, kFilterAllow, nullptr);
}

bool SystemHelper::disableFsRedirection(void*& state) const {
    return callIfFound(
               entry<DisableRedirectionRoutine>(SystemModule::Kernel32, "Wow64DisableWow64FsRedirection"), &state) != 0;
}

bool SystemHelper::revertFsRedirection(void* state) const {
    return callIfFound(entry<RevertRedirectionRoutine>(SystemModule::Kernel32, "Wow64RevertWow64FsRedirection"),
                              state) != 0;
}

template <typename Test>
bool SystemHelper::withoutRedirection(Test test) const {
    // The state starts null and disable's answer is not checked, so the test runs whether or not
    // redirection was turned off.
    void* state = nullptr;
    disableFsRedirection(state);
    const bool answer = test();
    revertFsRedirection(state);
    return answer;
}

bool SystemHelper::fileExistsNative(const std::string& path) const {
    // PathFileExistsA reads the path in the ANSI code page.
    return withoutRedirection([&] { return ::PathFileExistsA(path.c_str()) != FALSE; });
}

bool SystemHelper::directoryExistsNative(const std::string& path) const {
    return withoutRedirection([&] { return isDirectory(path); });
}

}  // namespace zorv
