#pragma once

#include "alerts/SecretSetting.h"
#include "config/CityList.h"
#include "config/CityListViews.h"
#include "settings_dialog/SettingsTargets.h"
#include "support/TestDataFolder.h"
#include "weather/NOAAWeather.h"

#include <functional>
#include <QHash>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>

// The tray icon, popup, desklet and main window as the dialog changes them, recorded.
class RecordingTargets : public ISettingsTargets
{
public:
    TrayIconStyle style = TrayIconStyle::BuiltIn();
    QString iconText;
    bool baseLoaded = false;
    bool baseLoadWorks = true;
    bool desklet = false;
    int popupRefreshes = 0;
    int deskletRefreshes = 0;
    int skinApplications = 0;
    TNOAAWeather record;
    QStringList images;

    TrayIconStyle trayIconStyle() const override { return style; }
    void setTrayIconStyle(const TrayIconStyle& s) override { style = s; }
    bool loadTrayIconBase(const QString&) override { return baseLoaded = baseLoadWorks; }
    void clearTrayIconBase() override { baseLoaded = false; }
    void setTrayIconText(const QString& text) override { iconText = text; }
    void loadTrayIconSettings() override {}
    bool hasTrayPopup() const override { return true; }
    void refreshTrayPopup() override { ++popupRefreshes; }
    bool hasDesklet() const override { return desklet; }
    void refreshDesklet() override { ++deskletRefreshes; }
    QString dateLabelText() const override { return QStringLiteral("Sunday, December 13, 2026"); }
    QStringList userImageNames() const override { return images; }
    void setAutoRefreshCheck(bool) override {}
    void applySkinColors() override { ++skinApplications; }
    const TNOAAWeather* weather() const override { return &record; }
};

class MemorySecrets : public ISecretStore
{
public:
    QHash<QString, QString> values;
    Status read(const QString& key, QString* value) override
    {
        if (!values.contains(key))
            return Status::NotFound;
        *value = values.value(key);
        return Status::Ok;
    }
    Status write(const QString& key, const QString& value) override
    {
        values[key] = value;
        return Status::Ok;
    }
    Status remove(const QString& key) override { return values.remove(key) ? Status::Ok : Status::NotFound; }
};

// The city list's prompts answered without windows: deletions are confirmed, a cancelled first
// search is not tried again (the search here never finds a place).
class AnsweringPrompts : public ICityListPrompts
{
public:
    void closeLoadingWindow() override {}
    void showInformation(const QString&) override {}
    bool askYesNo(const QString& text) override { return text != CityList::NoCityQuestion(); }
    bool runLocationSearch() override { return false; }
};

// A data folder with cities, packs and sounds, a private autostart folder and keychain, and the
// city list hooked to nothing that reaches the network.
class DialogEnvironment
{
public:
    DialogEnvironment();
    ~DialogEnvironment();

    // weatherdata.ini with these cities (records in this order), the current one at `lastIdx`.
    void writeCities(const QStringList& names, int lastIdx);
    int lastIdx() const;

    TestDataFolder data;
    QTemporaryDir config;
    MemorySecrets secrets;
    AnsweringPrompts prompts;
    int updates = 0;

private:
    QByteArray m_oldConfig;
};

// Key presses as a user makes them, to the widget with the focus inside `target`.
void TypeText(QWidget* target, const QString& text);
void PressKey(QWidget* target, int key);

// Answers the next message box with `button` (a timer looks for it); returns its text.
class BoxAnswer
{
public:
    explicit BoxAnswer(QMessageBox::StandardButton button);
    ~BoxAnswer();
    QString text() const { return m_text; }
    bool seen() const { return !m_text.isNull(); }

private:
    class QTimer* m_timer;
    QString m_text;
};
