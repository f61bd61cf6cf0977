// The steps the start-up and the settings apply leave to the launcher's parts: each
// step is one call into the part that owns it.
#pragma once

#include "app/config/settings_apply.h"
#include "app/startup/start_up.h"

namespace zorv {

class LauncherApplySteps final : public SettingsApplySteps {
public:
    // The globals the steps act on (until then the steps that need them do nothing);
    // makes the launcher's ports in them (attachLauncherPorts).
    void attach(LauncherGlobals& globals);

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

private:
    LauncherGlobals* globals_ = nullptr;
};

class LauncherStartupSteps final : public StartupSteps {
public:
    SettingsApplySteps& applySteps() override { return applySteps_; }
    Bytes iconSpecToPng(const std::string& specification) override;
    // The window kit's start with its defaults (registry, module, GDI+, ActiveX hosting,
    // every common control class); and the launch jobs', scheduled jobs', page replies'
    // and desktop's state.
    void initKit(LauncherGlobals& globals) override;
    // The panel and its message loop.
    int runPanel(LauncherGlobals& globals) override;

private:
    LauncherApplySteps applySteps_;
};

}  // namespace zorv
