#pragma once

#include "tray/ITrayHost.h"
#include "tray/ITrayIconView.h"
#include "tray/ITrayWeatherSource.h"
#include "weather/NOAAWeather.h"

#include <functional>
#include <QStringList>

// Test doubles that record what the tray logic asks of the main window and the icons.
class FakeHost : public ITrayHost
{
public:
    // Tests compare this as a whole list, so both the order and the number of calls matter.
    QStringList calls;
    TrayText::SettingsDialogState dialog;
    bool settingsActive = false;
    QString titlePanel;
    bool imagePage = false;
    QString city = "Springfield";
    QString dateLabel;
    QString viewerImage;
    // True by default; tests set it false to stand for a window that sits in the tray.
    bool windowShown = true;
    QRect mainWindow;

    void bringUpMainWindow() override { calls << "bringUp"; }
    void reloadActivePage() override { calls << "reloadPage"; }
    void prepareMainWindow() override { calls << "prepare"; }
    void showWeatherAge() override { calls << "weatherAge"; }
    void showQuickImageViewer(const QString& file) override
    {
        calls << "quickViewer";
        viewerImage = file;
    }
    void openSettingsDialog() override { calls << "settings"; }
    void openHomePage() override { calls << "homePage"; }
    void alertBalloonClicked() override { calls << "alert"; }
    void stopAlertSound() override { calls << "stopSound"; }
    TrayText::SettingsDialogState settingsDialogState() const override { return dialog; }
    bool settingsDialogIsActiveWindow() const override { return settingsActive; }
    void raiseSettingsDialog() override { calls << "raiseSettings"; }
    void raiseMainWindow() override { calls << "raiseMain"; }
    bool mainWindowShown() const override { return windowShown; }
    QRect mainWindowGeometry() const override { return mainWindow; }
    QString titlePanelText() const override { return titlePanel; }
    void setTitlePanelText(const QString& text) override { titlePanel = text; }
    bool imagePageOrBrowserActive() const override { return imagePage; }
    QString selectedCityName() const override { return city; }
    void setDateLabelText(const QString& text) override { dateLabel = text; }
    void showLoadingWindow() override { calls << "loading"; }
    void closeLoadingWindow() override { calls << "closeLoading"; }
};

class FakeSource : public ITrayWeatherSource
{
public:
    // Returned by reference from weather(), so a test's edits between ticks are seen by the next
    // read.
    TNOAAWeather record;
    QString lastCity;
    QString site = "ILX";
    QString currentCity = "Springfield, IL";
    TrayText::NoWeatherReason reason = TrayText::NoWeatherReason::NotYetUpdated;
    int updates = 0;
    std::function<void()> onUpdate;

    const TNOAAWeather& weather() const override { return record; }
    QString lastCityName() const override { return lastCity; }
    QString citySite() const override { return site; }
    QString currentCityName() const override { return currentCity; }
    TrayText::NoWeatherReason noWeatherReason() const override { return reason; }
    // Counts every call even without a hook; the hook runs after the count.
    void manualUpdate() override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
    }
};

class FakeIconView : public ITrayIconView
{
public:
    QStringList texts;
    QStringList toolTips;
    QStringList iconFiles;
    QString hint;
    bool visible = true;
    bool loadSucceeds = true;

    // One entry per setTemperatureDimmed call, so tests see how often the state was sent, not just
    // its last value.
    QList<bool> dimmed;
    bool hover = true; // an X11 tray; false: a StatusNotifierItem tray

    void setTemperatureText(const QString& text) override { texts << text; }
    void setTemperatureDimmed(bool d) override { dimmed << d; }
    void setTemperatureToolTip(const QString& text) override { toolTips << text; }
    bool hoverSeen() const override { return hover; }
    // The path is recorded even when the load is reported as failed; an empty path always fails.
    bool setConditionIconFile(const QString& path) override
    {
        iconFiles << path;
        return loadSucceeds && !path.isEmpty();
    }
    void setConditionHint(const QString& h) override { hint = h; }
    QString conditionHint() const override { return hint; }
    void setConditionIconVisible(bool v) override { visible = v; }
};

// shows counts hover ShowPopup calls and requested counts ShowPopupOnRequest calls. Both set
// shown, and HidePopup clears it without touching either count.
class FakePopup : public ITrayPopup
{
public:
    bool shown = false;
    int shows = 0;
    int requested = 0;
    void ShowPopup() override
    {
        shown = true;
        ++shows;
    }
    void ShowPopupOnRequest() override
    {
        shown = true;
        ++requested;
    }
    void HidePopup() override { shown = false; }
    bool isPopupVisible() const override { return shown; }
};
