// Settings-apply steps that do nothing, for tests whose launcher has no panel.
#pragma once

#include "app/config/settings_apply.h"

namespace zorv::testing_support {

class NoApplySteps final : public SettingsApplySteps {
public:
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

}  // namespace zorv::testing_support
