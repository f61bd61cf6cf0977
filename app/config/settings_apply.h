// loadAndApplySettings: reads every key of "cfg.ini" into the settings record and makes
// the running launcher follow it (language, timed shutdown, start with Windows,
// topmost, hot key, tray icon, zoom, mouse hook, hot corner, edge hiding, backups).
// It runs while the panel is being created and again after each save of the settings
// page, always on the user-interface thread.
//
// The steps that act on windows, the page and the desktop belong to the parts that own
// those; they reach this code as SettingsApplySteps, handed down by the start-up.
#pragma once

#include <windows.h>


#include "app/config/app_state.h"
#include "app/config/language_texts.h"
#include "app/config/settings_file.h"
#include "app/config/settings_record.h"
#include "app/config/system_calls.h"
#include "foundation/pack/pack_reader.h"

namespace zorv {

// The apply steps that other parts of the launcher carry out, in the order they run.
class SettingsApplySteps {
public:
    virtual ~SettingsApplySteps() = default;
    // The panel topmost or not ("winTop").
    virtual void setPanelTopmost(bool on) = 0;
    virtual void registerPanelHotKey() = 0;
    // The tray icon updated (added, changed or removed as the settings say).
    virtual void updateTrayIcon() = 0;
    // Once the main web view exists: its zoom and resize lock, then the trim timer.
    virtual void applyWebZoom() = 0;
    virtual void applyResizeLock() = 0;
    virtual void updateMemoryTrimTimer() = 0;
    // Starts the mouse-hook thread (only the first call does).
    virtual void startMouseHookThread() = 0;
    virtual void updateHotCornerTimer() = 0;
    // With "edgeHide": the edge window, its reveal timer, and the slide into the edge
    // when the panel is docked.
    virtual void applyEdgeHiding() = 0;
    // Without "edgeHide": the panel kept inside the work area.
    virtual void fitPanelToWorkArea() = 0;
    virtual void updateBackupTimer() = 0;
    // Once the main web view exists: the main page reads its settings again.
    virtual void reloadPageSettings() = 0;
};

class SettingsApplier {
public:
    SettingsApplier(const SystemCalls& calls, AppState& state, SettingsRecord& settings, const SettingsFile& file,
                    LanguageTexts& texts, const PackReader& pack, SettingsApplySteps& steps);
    ~SettingsApplier();
    SettingsApplier(const SettingsApplier&) = delete;
    SettingsApplier& operator=(const SettingsApplier&) = delete;

    // Reads and applies everything. A call made while an apply runs (from a message box
    // or a timer inside it) does not start a second one inside the first: the running
    // apply is run once more when it is done.
    void loadAndApplySettings();

    // After the settings page saved a key: one apply 1 ms later, on a timer of the
    // panel, so that saves made one after the other lead to one apply and closing the
    // settings window does not lose it. Nothing while there is no panel.
    void scheduleSettingsReapply();
    // The panel's timer of that id fired (its timer table hands it here): the pending
    // apply runs, once. False for a timer that is not the applier's.
    bool handleTimer(UINT_PTR timerId);

    // From now on, applies leave the "start with Windows" shortcut as it is until
    // applyDeferredStartupShortcut: at start the shell's look-up of the startup folder
    // costs more than anything else in the apply, and nothing needs the shortcut before
    // the panel's page.
    void deferStartupShortcut();
    // The shortcut step that waited runs once, with the settings read last (its failure
    // message included); nothing when no apply ran meanwhile or nothing was deferred.
    void applyDeferredStartupShortcut();

private:
    void applyOnce();
    void applyStartupShortcutStep();

    const SystemCalls* calls_;
    AppState* state_;
    SettingsRecord* settings_;
    const SettingsFile* file_;
    LanguageTexts* texts_;
    const PackReader* pack_;
    SettingsApplySteps* steps_;
    bool applying_ = false;
    bool requestedAgain_ = false;
    // A reapply is scheduled and its timer not yet handled.
    bool reapplyPending_ = false;
    // The shortcut step is held back (deferStartupShortcut), and an apply skipped it.
    bool shortcutDeferred_ = false;
    bool shortcutSkipped_ = false;
};

}  // namespace zorv
