#pragma once

#include "config/OptionsView.h"

// The settings load and session save without windows (nimbora-cli, a load with no view): there
// is nothing to apply, and every window state is unknown, so the stored values stay.
class HeadlessOptionsView : public IOptionsView
{
public:
    void setQuickViewOnTop(bool) override {}
    void setImageViewChecks(bool, bool, bool) override {}
    void setRefreshInterval(int) override {}
    void setBrowserFullScreenCheck(bool) override {}
    void setAutoRefreshCheck(bool) override {}
    void setConditionsIconVisible(bool) override {}
    void selectUserImage(int) override {}
    void setMapCaption(const QString&) override {}
    void stopRefreshTimers() override {}
    std::optional<bool> scrollChecked() const override { return std::nullopt; }
    std::optional<bool> stretchChecked() const override { return std::nullopt; }
    std::optional<bool> proportionalChecked() const override { return std::nullopt; }
    std::optional<bool> isMaximized() const override { return std::nullopt; }
    std::optional<int> selectedRegionIdx() const override { return std::nullopt; }
    std::optional<int> selectedMapIdx() const override { return std::nullopt; }
    std::optional<int> userImageIndex() const override { return std::nullopt; }
    std::optional<QString> imageCaption() const override { return std::nullopt; }
};
