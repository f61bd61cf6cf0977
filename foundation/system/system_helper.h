// System functions that older versions of Windows lack, found at run time instead of
// linked: process DPI awareness, the primary monitor's DPI, the window message filter
// and WOW64 file-system redirection. Where an entry point is missing the helper does
// what a system without it does: the default awareness, the desktop's DPI, a closed
// filter, redirection left as it is. Redirection is a state of the calling thread.
#pragma once

#include <windows.h>

#include <string>

namespace zorv {

enum class SystemModule { User32, Kernel32, Shcore };

// Where the helper finds its entry points; tests hand in their own.
class EntryPointLookup {
public:
    virtual ~EntryPointLookup() = default;
    // The module's export of that name; null when the module or the export is missing.
    virtual FARPROC find(SystemModule module, const char* name) const = 0;
};

// The running system's: "user32.dll", "Kernel32.dll" and "Shcore.dll", loaded on first
// use in this order and kept for the process's life.
const EntryPointLookup& systemEntryPoints();

class SystemHelper {
public:
    explicit SystemHelper(const EntryPointLookup& lookup = systemEntryPoints()) : lookup_(&lookup) {}

    // user32's export of that name; null when missing.
    FARPROC procAddress(const char* name) const;
    // Per-monitor awareness through Shcore's SetProcessDpiAwareness, else user32's
    // SetProcessDPIAware, else nothing. Call once, before the first window.
    void enableDpiAwareness() const;
    // The primary monitor's effective horizontal DPI, or LOGPIXELSX of the desktop when
    // Shcore cannot tell.
    int screenDpi() const;
    // Lets less privileged processes send the window dropped files, copied data
    // (the instance message) and the two messages that go with them.
    void allowDropMessages(HWND window) const;
    // Turns redirection off for this thread; `state` receives what the revert needs.
    // False when the system has no redirection or refuses.
    bool disableFsRedirection(void*& state) const;
    // Restores what disableFsRedirection turned off; false when absent or refused.
    bool revertFsRedirection(void* state) const;
    // Whether something exists at the path (a file or a folder), tested with
    // redirection off so that a 32-bit process sees the native system folders.
    bool fileExistsNative(const std::string& path) const;
    // Whether the path is an existing folder, tested with redirection off.
    bool directoryExistsNative(const std::string& path) const;

private:
    template <typename Routine>
    Routine entry(SystemModule module, const char* name) const;
    template <typename Test>
    bool withoutRedirection(Test test) const;

    const EntryPointLookup* lookup_;
};

}  // namespace zorv
