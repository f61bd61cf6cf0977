// The start-up and apply steps whose parts are not built yet: each does nothing and
// says which issue brings it. The program runs on these until those issues land.
#pragma once

#include "app/startup/start_up.h"

namespace zorv {

class PendingSettingsApplySteps final : public SettingsApplySteps {
public:
    TIMERPROC timedShutdownTick() override;
    void setPanelTopmost(bool on) override;
    void registerPanelHotKey() override;
    void updateTrayIcon() override;
    void applyWebZoom() override;
    void applyResizeLock() override;
    void updateMemoryTrimTimer() override;
    void startMouseHookThread() override;
    void updateHotCornerTimer() override;
    void applyEdgeHiding() override;
    void fitPanelToWorkArea() override;
    void updateBackupTimer() override;
    void reloadPageSettings() override;
};

class PendingStartupSteps final : public StartupSteps {
public:
    SettingsApplySteps& applySteps() override { return applySteps_; }
    Bytes iconSpecToPng(const std::string& specification) override;
    void loadSpecialIcons(LauncherGlobals& globals) override;
    void initKit(LauncherGlobals& globals) override;
    int runPanel(LauncherGlobals& globals) override;

private:
    PendingSettingsApplySteps applySteps_;
};

}  // namespace zorv
