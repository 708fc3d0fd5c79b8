#pragma once

#include "alerts/AlertProcessor.h"
#include "alerts/AlertView.h"
#include "alerts/IAlertSound.h"
#include "support/Wait.h"

#include <functional>
#include <ostream>
#include <QByteArray>
#include <QString>
#include <QStringList>

// A hazard page of the weather service's shape: some HTML around one <pre> block holding the
// product lines.
QByteArray HazardPage(const QStringList& preLines, const QString& blockStart = QStringLiteral("<pre>"));
// A product of `count` lines whose fourth line is `keyLine`.
QStringList ProductLines(int count,
                         const QString& keyLine = QStringLiteral("WINTER STORM WARNING IN EFFECT"));

// Records what the alert check asks of the windows.
class RecordingAlertView : public IAlertView
{
public:
    void showAlertBalloon(const QString& title, const QString& text, int timeoutMs) override
    {
        balloonTitle = title;
        balloonText = text;
        balloonTimeout = timeoutMs;
        ++balloons;
        balloonVisible = true;
    }
    void hideAlertBalloon() override { balloonVisible = false; }
    void setAlertsTabHighlighted(bool highlighted) override { tabHighlighted = highlighted; }
    bool showConditionsIcon(const QString& iconFile, const QString& hint) override
    {
        if (!iconFile.isEmpty() && failIcons.contains(iconFile.section(u'/', -1)))
            return false;
        if (!iconFile.isEmpty())
            icon = iconFile;
        iconHint = hint;
        iconVisible = true;
        return true;
    }
    void hideConditionsIcon() override { iconVisible = false; }
    void switchToAlertsPage() override { onAlertsPage = true; }
    void showInAlertBrowser(const QString& fileOrUrl) override { browser = fileOrUrl; }
    void bringMainWindowToFront() override { ++raised; }
    void refreshConditionsPage() override { ++conditionsRefreshed; }

    QString balloonTitle, balloonText;
    int balloonTimeout = 0;
    int balloons = 0;
    bool balloonVisible = false;
    bool tabHighlighted = false;
    QString icon, iconHint;
    bool iconVisible = false;
    QStringList failIcons; // file names whose loading fails
    bool onAlertsPage = false;
    QString browser;
    int raised = 0;
    int conditionsRefreshed = 0;
};

class RecordingSound : public IAlertSound
{
public:
    bool play(const QString& file, bool loop) override
    {
        lastFile = file;
        looping = loop;
        playing = true;
        ++plays;
        return true;
    }
    void stop() override
    {
        playing = false;
        ++stops;
    }
    bool isPlaying() const override { return playing; }

    QString lastFile;
    bool looping = false;
    bool playing = false;
    int plays = 0;
    int stops = 0;
};

class RecordingMailer : public IAlertMailer
{
public:
    void sendAlertMail(const QString& alertText, const QString& cityName) override
    {
        texts.append(alertText);
        city = cityName;
    }
    QStringList texts;
    QString city;
};

// Writes settings.ini of the current data folder from "Section/Key=value" entries.
void WriteSettings(const QStringList& entries);

// Readable QString values in test failures.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QStringList& list, std::ostream* out);
