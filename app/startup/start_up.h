// app/startup/: the process's spine, the global objects (launcher_globals.h) and the
// exit. It uses app/config/ and the libraries under the launcher only; the folders above
// it hand their work down as steps (StartupSteps, SettingsApplySteps).
//
// The process's spine: programEntry makes the global objects, runs the start-up
// sequence and, whichever way the run ends, the exit. Every path that ends the launcher
// comes back here with its exit code, so the exit always runs in order: first the
// running work is stopped, then the globals go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/config/settings_apply.h"
#include "app/config/system_calls.h"
#include "app/startup/exit_codes.h"
#include "app/startup/launcher_globals.h"
#include "webview/engine/engine_startup.h"

namespace zorv {

// The start-up steps that other parts of the launcher carry out, in the order they run.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;
    // Who carries out the settings apply's steps of windows, page and desktop.
    virtual SettingsApplySteps& applySteps() = 0;
    // The PNG image of an icon specification (the icon export mode writes it, and the
    // special icons are made with it on their first request).
    virtual Bytes iconSpecToPng(const std::string& specification) = 0;
    // The window kit's start (window registry, GDI+, ActiveX hosting, the common
    // controls) and the parts' own state.
    virtual void initKit(LauncherGlobals& globals) = 0;
    // Creates the panel (which loads and applies the settings, starts the web engine and
    // makes its web view) and runs the message loop on it; the exit code once the loop
    // has ended (0, also when the panel or its web view could not be made, which a box
    // has told). Ways of ending from inside the loop (the exit command) end the loop, so
    // that the exit runs here in its order.
    virtual int runPanel(LauncherGlobals& globals) = 0;
};

// How the launcher starts the engine on its user-interface thread: with the settings
// block (the Tab-key hook follows each loop's own rule, which the kit's loops name).
WebEngineStart launcherEngineStart();

// The whole process: constructGlobals, startApplication, programExit; the exit code.
// An exception that reaches it ends the run with the exit still done.
int programEntry(const SystemCalls& calls, StartupSteps& steps) noexcept;

// The start-up sequence on made globals; the exit code of the way it ended.
int startApplication(LauncherGlobals& globals, StartupSteps& steps);

// Stops the running work, then destroys the globals, then gives back the foundation's own
// buffers (releaseGlobals); the foundation stays usable afterwards.
void programExit(LauncherGlobals& globals);

// When the arguments are exactly "createCacheIcon" (this letter case), an icon
// specification and an output path: starts GDI+, writes the icon's PNG to the path (an
// empty file when there is no icon) and gives the exit code 0, or kExitIconNotWritten
// when the file could not be written. Nothing otherwise.
std::optional<int> runIconExportMode(const SystemCalls& calls, StartupSteps& steps);

}  // namespace zorv
