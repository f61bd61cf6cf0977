// The launcher's globals over a program folder of the test's own (LauncherSystem), for
// the icon and resource tests: the settings apply does nothing, the program folder is
// the state's appDir, and GDI+ runs for the whole program.
#pragma once

#include <windows.h>

#include <string>

#include "app/startup/launcher_globals.h"
#include "tests/support/gdiplus_session.h"
#include "tests/support/launcher_system.h"

namespace zorv::testing_support {

class NoApplySteps final : public SettingsApplySteps {
public:
    TIMERPROC timedShutdownTick() override { return nullptr; }
    void setPanelTopmost(bool) override {}
    void registerPanelHotKey() override {}
    void updateTrayIcon() override {}
    void applyWebZoom() override {}
    void applyResizeLock() override {}
    void updateMemoryTrimTimer() override {}
    void startMouseHookThread() override {}
    void updateHotCornerTimer() override {}
    void applyEdgeHiding() override {}
    void fitPanelToWorkArea() override {}
    void updateBackupTimer() override {}
    void reloadPageSettings() override {}
};

// The globals of a launcher whose program folder is "<scratch>\program\".
class IconLauncher {
public:
    // `engine`: the web engine the globals' views use (none: the absent one).
    explicit IconLauncher(const EngineLibrary* engine = nullptr)
        : system(scratch), engineChosen((system.engine = engine, true)), globals(system, steps) {
        globals.appState->appDir = system.appDir();
    }

    const std::string& appDir() const { return globals.appState->appDir; }
    // A path under the program folder, as the launcher's 8-bit text.
    std::string inProgram(const std::string& relative) const { return appDir() + relative; }
    std::wstring inProgramW(const std::wstring& relative) const { return system.programFolder() + L"\\" + relative; }

    ScratchFolder scratch;
    LauncherSystem system;
    NoApplySteps steps;
    bool engineChosen;
    LauncherGlobals globals;
};

// The width and height a PNG's IHDR chunk states; 0, 0 for bytes that are no PNG.
inline std::pair<std::uint32_t, std::uint32_t> pngSize(const Bytes& png) {
    static constexpr std::uint8_t kStart[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (png.size() < 24 || !std::equal(std::begin(kStart), std::end(kStart), png.begin())) return {0, 0};
    const auto big32 = [&](std::size_t at) {
        return (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) | (std::uint32_t{png[at + 2]} << 8) |
               png[at + 3];
    };
    return {big32(16), big32(20)};
}

}  // namespace zorv::testing_support
