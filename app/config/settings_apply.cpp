/*
 * SettingsApplier reads the settings file into the shared record and pushes each setting into the
 * running launcher, calling the injected steps in a fixed order. loadAndApplySettings uses
 * applying_ and requestedAgain_ to turn a nested call into one more pass of applyOnce instead of a
 * pass inside a pass. scheduleSettingsReapply and handleTimer fold a burst of saves into one apply
 * on a panel timer; reapplyPending_ links them with the destructor. deferStartupShortcut and
 * applyDeferredStartupShortcut hold the shortcut step back, and shortcutSkipped_ records whether
 * an apply passed it by.
 */
#include "app/config/settings_apply.h"

#include "app/config/fixed_texts.h"
#include "app/config/launcher_threads.h"
#include "app/config/message_box.h"
#include "app/config/startup_shortcut.h"

namespace zorv {

SettingsApplier::SettingsApplier(const SystemCalls& calls, AppState& state, SettingsRecord& settings,
                                 const SettingsFile& file, LanguageTexts& texts, const PackReader& pack,
                                 SettingsApplySteps& steps)
    : calls_(&calls),
      state_(&state),
      settings_(&settings),
      file_(&file),
      texts_(&texts),
      pack_(&pack),
      steps_(&steps) {}

// Only a scheduled reapply whose timer has not been handled leaves a timer behind. The window
// check keeps the kill off a panel that is already gone.
SettingsApplier::~SettingsApplier() {
    if (reapplyPending_ && ::IsWindow(state_->mainWindowHandle)) {
        ::KillTimer(state_->mainWindowHandle, kSettingsReapplyTimerId);
    }
}

void SettingsApplier::loadAndApplySettings() {
    if (applying_) {
        requestedAgain_ = true;
        return;
    }
    applying_ = true;
    // Cleared however the apply ends, so that a failed one does not block all later ones.
    struct ClearOnExit {
        bool& flag;
        ~ClearOnExit() { flag = false; }
    } clear{applying_};
    // requestedAgain_ is cleared before each pass, so any number of calls made during one pass
    // lead to just one more pass.
    do {
        requestedAgain_ = false;
        applyOnce();
    } while (requestedAgain_);
}

void SettingsApplier::applyOnce() {
    readSettings(*settings_, *file_);
    SettingsRecord& s = *settings_;
    SettingsApplySteps& steps = *steps_;
    texts_->loadLanguagePacks(*pack_, s.language, s.debug != 0, state_->userDefaultLanguage);
    if (HWND panel = state_->mainWindowHandle) {
        // Any nonzero value arms the shutdown tick, and 0 kills it.
        if (s.timeShutdownEnable != 0) {
            ::SetTimer(panel, kShutdownTimerId, kShutdownTickPeriod, nullptr);  // the panel's handler runs it
        } else {
            ::KillTimer(panel, kShutdownTimerId);
        }
    }
    // The skip is recorded so that applyDeferredStartupShortcut can run the step later, with the
    // settings read by the last apply.
    if (shortcutDeferred_) {
        shortcutSkipped_ = true;
    } else {
        applyStartupShortcutStep();
    }
    steps.setPanelTopmost(s.winTop != 0);
    if (::IsWindow(state_->settingsWindowHandle)) {
        ::SetWindowPos(state_->settingsWindowHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    steps.registerPanelHotKey();
    steps.updateTrayIcon();
    if (state_->mainWebViewReady != 0) {
        steps.applyWebZoom();
        steps.applyResizeLock();
        steps.updateMemoryTrimTimer();
    }
    if (s.mouseHotKeyEnable != 0 || s.dblclickShowTask != 0) steps.startMouseHookThread();
    steps.updateHotCornerTimer();
    // The hot corner and edge hiding exclude each other; the file keeps what was stored.
    if (s.deskCornerShow != 0) s.edgeHide = 0;
    if (s.edgeHide != 0) {
        steps.applyEdgeHiding();
    } else {
        steps.fitPanelToWorkArea();
    }
    steps.updateBackupTimer();
    if (state_->mainWebViewReady != 0) steps.reloadPageSettings();
}

void SettingsApplier::applyStartupShortcutStep() {
    const SettingsRecord& s = *settings_;
    if (!applyStartupShortcut(*calls_, *state_, s.autoStart != 0, s.winName)) {
        showMessage(*calls_, *state_, kAutoStartFailText);
    }
}

void SettingsApplier::deferStartupShortcut() { shortcutDeferred_ = true; }

void SettingsApplier::applyDeferredStartupShortcut() {
    if (!shortcutDeferred_) return;
    shortcutDeferred_ = false;
    // No apply passed the step by while it was held back, so there is nothing to catch up.
    if (!shortcutSkipped_) return;
    shortcutSkipped_ = false;
    applyStartupShortcutStep();
}

void SettingsApplier::scheduleSettingsReapply() {
    HWND panel = state_->mainWindowHandle;
    if (!::IsWindow(panel)) return;
    // No timer routine: the panel's timer table hands the timer back (handleTimer).
    reapplyPending_ = true;
    ::SetTimer(panel, kSettingsReapplyTimerId, 1, nullptr);
}

bool SettingsApplier::handleTimer(UINT_PTR timerId) {
    if (timerId != kSettingsReapplyTimerId) return false;
    const HWND panel = state_->mainWindowHandle;
    // The timer is killed first, so the 1 ms timer acts only once. The apply then runs only if it
    // is still pending and the panel still exists.
    if (::IsWindow(panel)) ::KillTimer(panel, timerId);
    if (reapplyPending_) {
        reapplyPending_ = false;
        if (::IsWindow(panel)) loadAndApplySettings();
    }
    return true;
}

}  // namespace zorv
