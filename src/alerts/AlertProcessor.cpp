/*
 * Holds the running program's alert state and turns each downloaded hazard page into that state
 * and its notifications. processAlertText saves the raw page, cleans it into lines and compares
 * the fourth line with the previous alert to decide whether the alert is new. notify then raises
 * the balloon, sound and mail, and updateConditionsIcon picks the tray icon. The acknowledgement
 * handlers clear AlertUnseen, stop the sound and reset the view. The view, sound and mailer are
 * optional and not owned, except for the SMTP mailer made on demand; without a view the outcomes
 * are only recorded in m_last.
 */
#include "alerts/AlertProcessor.h"

#include "alerts/AlertSettings.h"
#include "alerts/AlertSuppression.h"
#include "alerts/AlertText.h"
#include "alerts/AlertView.h"
#include "alerts/EmailAlert.h"
#include "alerts/IAlertSound.h"
#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "base/StatusLine.h"
#include "base/WholeFile.h"
#include "weather/NOAAWeather.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int BalloonTimeoutMs = 15000;
// The fourth cleaned line is the key line compared with the previous alert to tell a new alert
// from a repeat, so at least MinimumAlertLines lines are required first.
constexpr int KeyLineIndex = 3;
constexpr int MinimumAlertLines = 5;

QString tempFolder()
{
    return DataPaths::TempFolder();
}

QString alertFile()
{
    return DataPaths::AlertText();
}

class SmtpAlertMailer : public IAlertMailer
{
public:
    // The e-mail settings are read from the settings file on each send.
    void sendAlertMail(const QString& alertText, const QString& cityName) override
    {
        SendEmailAlert(false, EmailSettings::FromSettingsFile(), alertText, cityName);
    }
};

} // namespace

AlertProcessor::AlertProcessor(QObject* parent) : QObject(parent) {}

AlertProcessor::~AlertProcessor() = default;

AlertProcessor& AlertProcessor::Instance()
{
    // Function-local static, built on the first call.
    static AlertProcessor instance;
    return instance;
}

IAlertMailer& AlertProcessor::mailer()
{
    // An installed mailer takes precedence; otherwise one SMTP mailer is created on first need,
    // kept in m_ownMailer and reused.
    if (m_mailer)
        return *m_mailer;
    if (!m_ownMailer)
        m_ownMailer = std::make_unique<SmtpAlertMailer>();
    return *m_ownMailer;
}

bool AlertProcessor::soundPlaying() const
{
    return m_sound && m_sound->isPlaying();
}

void AlertProcessor::stopSound()
{
    if (m_sound)
        m_sound->stop();
}

bool AlertProcessor::saveLines(const QString& path, const QStringList& lines)
{
    return WholeFile::Write(path, AlertText::JoinLines(lines).toUtf8());
}

void AlertProcessor::processAlertText(const QByteArray& hazardText, TNOAAWeather& weather,
                                      const QString& cityName)
{
    const AlertSettings settings = AlertSettings::Read();
    // The notification record and the suppression flag describe only this page, so they are reset
    // before any early return.
    m_last = AlertNotifications();
    m_lastSuppressed = false;
    const QString savingError = QStringLiteral("Error: Saving ") + alertFile();

    QDir().mkpath(tempFolder());
    const QString rawPath = tempFolder() + QStringLiteral("alert_tmp.txt");
    // The raw bytes go both to the temporary copy and to the alert file. If either write fails,
    // the state stays as it was and only the icon is refreshed from the current AlertActive.
    if (!WholeFile::Write(rawPath, hazardText) || !WholeFile::Write(alertFile(), hazardText)) {
        StatusLine::Show(savingError);
        updateConditionsIcon(weather.AlertActive, weather, settings.WeatherPack, settings.ShowConditionsIcon);
        return;
    }

    const QString pageText = AlertText::Decode(hazardText);
    QStringList lines = AlertText::SplitLines(pageText);
    // Only a page without the no-warnings marker is cleaned. CleanAlertLines works from the
    // decoded page, and its joined lines become AlertText.
    if (!lines.isEmpty() && !pageText.contains(AlertText::NoWarningsMarker)) {
        lines = AlertText::CleanAlertLines(pageText);
        AlertText = AlertText::JoinLines(lines);
    }
    // The marker check is repeated on the lines actually kept, cleaned or not, and it chooses
    // among the three branches below.
    const bool hasMarker = AlertText::JoinLines(lines).contains(AlertText::NoWarningsMarker);

    // There are three outcomes: a real alert (at least five lines, no marker), a page too short to
    // be an alert, and a page that reports no warnings. For example, four cleaned lines without
    // the marker take the middle branch.
    if (lines.size() >= MinimumAlertLines && !hasMarker) {
        const QString keyLine = lines.at(KeyLineIndex);
        // The cleaned lines overwrite the raw bytes written to the alert file above.
        if (!saveLines(alertFile(), lines)) {
            StatusLine::Show(savingError);
        } else {
            AlertFilePath = alertFile();
            // With no previous alert, the alert counts as unseen from the start; otherwise
            // AlertUnseen keeps its value until an acknowledgement clears it.
            if (PreviousAlertText.isEmpty())
                AlertUnseen = true;
            // An empty key line counts as new: it is found in any text, but says nothing.
            const bool keyLineNew = keyLine.isEmpty() || !PreviousAlertText.contains(keyLine);
            // A repeated alert stays active while it is still unseen, so the icon and sound carry
            // on across updates.
            weather.AlertActive = keyLineNew || AlertUnseen;
            const bool suppressed = IsAlertSuppressed();
            m_lastSuppressed = suppressed;
            notify(keyLine, keyLineNew, suppressed, weather, cityName);
            // Stored only after notify, so that the next page's key line is compared with this
            // alert.
            PreviousAlertText = AlertText;
        }
    } else if (!hasMarker) {
        // Too short or no "<pre>" block: not an alert, but an alert that comes back later is
        // not new (PreviousAlertText stays).
        AlertFilePath.clear();
        AlertText.clear();
        weather.AlertActive = false;
        // A placeholder line replaces the raw page written above.
        if (!saveLines(alertFile(), {QStringLiteral("Nothing here")}))
            StatusLine::Show(savingError);
    } else {
        AlertFilePath.clear();
        AlertText.clear();
        // Only a no-warnings page forgets the previous alert, so an alert that comes back after it
        // counts as new again.
        PreviousAlertText.clear();
        weather.AlertActive = false;
    }

    // Runs on every path past the saves, once AlertActive is final.
    updateConditionsIcon(weather.AlertActive, weather, settings.WeatherPack, settings.ShowConditionsIcon);
}

void AlertProcessor::notify(const QString& keyLine, bool keyLineNew, bool suppressed, TNOAAWeather& weather,
                            const QString& cityName)
{
    Q_UNUSED(keyLine);
    const AlertSettings settings = AlertSettings::Read();

    // The balloon and tab highlight need an unseen, active, unsuppressed alert and the balloon
    // setting; m_last records them even when there is no view.
    if (!suppressed && AlertUnseen && weather.AlertActive && settings.ShowBalloon) {
        m_last.tabHighlight = true;
        m_last.balloon = true;
        if (m_view) {
            m_view->setAlertsTabHighlighted(true);
            m_view->showAlertNotice({.balloonTitle = AlertText::BalloonTitle(),
                                     .balloonText = AlertText::BalloonText(cityName, weather.AlertHeadline),
                                     .summary = AlertText::BalloonTitle(),
                                     .body = AlertText::NoticeBody(cityName, weather.AlertHeadline),
                                     .timeoutMs = BalloonTimeoutMs});
        }
    }

    // Either sound setting is enough, so SevereOverride alone also turns the sound on.
    if ((settings.PlaySounds || settings.SevereOverride) && weather.AlertActive && AlertUnseen &&
        !suppressed) {
        // Each update repeats the sound while the alert is unseen; a loop from the previous
        // update is replaced, not doubled.
        if (m_sound)
            m_sound->play(settings.SevereWeatherSound, settings.RepeatSevere);
        // Recorded even when no player is installed.
        m_last.sound = true;
    }

    // Mail depends on a new key line, not on AlertUnseen, so the same key line on a later update
    // is not mailed again.
    if (!suppressed && keyLineNew && settings.AlertMail) {
        m_last.email = true;
        // A failed mail reports itself and never stops the alert processing.
        mailer().sendAlertMail(AlertText, cityName);
    }
}

void AlertProcessor::updateConditionsIcon(bool alertActive, const TNOAAWeather& weather,
                                          const QString& weatherPack, bool showIcon)
{
    // Cleared first so that every early return leaves both flags false.
    m_alertIconShown = false;
    m_last.alertIcon = false;
    if (!m_view)
        return;
    if (!showIcon) {
        m_view->hideConditionsIcon();
        return;
    }
    const QString images = DataPaths::ImagesFolder();
    // For example, pack "Default" with IconName "rain" gives images +
    // "conditions/Default/icons/rain.ico".
    const QString conditionIcon = images + QStringLiteral("conditions/") + weatherPack +
                                  QStringLiteral("/icons/") + weather.IconName + QStringLiteral(".ico");
    const bool conditionExists = QFileInfo(conditionIcon).isFile();
    QString fallback;
    if (conditionExists)
        fallback = conditionIcon;
    else if (QFileInfo(images + QStringLiteral("na.ico")).isFile())
        fallback = images + QStringLiteral("na.ico");
    // A missing icon keeps the one shown (empty file name).
    bool ok = m_view->showConditionsIcon(fallback, weather.Conditions);
    // The alert icon replaces the condition icon only while the alert is unseen, active and not
    // suppressed; suppression is checked again here.
    if (ok && AlertUnseen && alertActive && !IsAlertSuppressed()) {
        ok = m_view->showConditionsIcon(images + QStringLiteral("WEATHERALERT.ICO"),
                                        QStringLiteral("Alert Active"));
        m_alertIconShown = ok;
        m_last.alertIcon = ok;
    } else if (ok) {
        // Otherwise the condition icon is set again, or an empty name when it does not exist.
        ok = m_view->showConditionsIcon(conditionExists ? conditionIcon : QString(), weather.Conditions);
    }
    // If the view refuses any of the calls, the icon is hidden altogether.
    if (!ok)
        m_view->hideConditionsIcon();
}

QString AlertProcessor::alertPageFile() const
{
    // Turning AlertPower off shows the no-alerts page without clearing the stored path.
    if (!AlertFilePath.isEmpty() && AlertSettings::Read().AlertPower)
        return AlertFilePath;
    return DataPaths::NoAlertsPage();
}

void AlertProcessor::balloonClicked()
{
    // Without an alert file the click does nothing, and the sound is not stopped either.
    if (AlertFilePath.isEmpty())
        return;
    stopSound();
    // Cleared before the view is touched, so the acknowledgement holds even with no view.
    AlertUnseen = false;
    if (!m_view)
        return;
    m_view->hideAlertBalloon();
    m_view->switchToAlertsPage();
    m_view->showInAlertBrowser(AlertFilePath);
    m_view->bringMainWindowToFront();
    // The highlight stays a moment so that the user sees which tab the alert is on. A timer
    // instead of a nested wait keeps other events from running inside this handler.
    QPointer<AlertProcessor> self(this);
    // The lambda checks self and the view again, because the view may be removed during the delay.
    QTimer::singleShot(m_acknowledgeDelayMs, this, [self] {
        if (self && self->m_view) {
            self->m_view->setAlertsTabHighlighted(false);
            self->m_view->refreshConditionsPage();
        }
    });
}

void AlertProcessor::balloonTimedOut()
{
    // A timed-out balloon only silences the sound; the alert stays unseen.
    stopSound();
}

void AlertProcessor::alertLinkClicked()
{
    // Clicking the banner is looking at the alert: the sound stops as with every other
    // acknowledgement.
    stopSound();
    if (m_view) {
        m_view->setAlertsTabHighlighted(false);
        m_view->switchToAlertsPage();
        m_view->showInAlertBrowser(AlertFilePath);
    }
    // Unlike balloonClicked, this acts even when no alert file is set, and the highlight is
    // removed at once.
    AlertUnseen = false;
    if (m_view)
        m_view->refreshConditionsPage();
}

void AlertProcessor::alertsPageOpened()
{
    // Only the first opening of the page acknowledges an unseen alert; later openings change
    // nothing.
    if (AlertFilePath.isEmpty() || !AlertUnseen)
        return;
    AlertUnseen = false;
    stopSound();
    if (m_view) {
        m_view->setAlertsTabHighlighted(false);
        m_view->hideAlertBalloon();
        m_view->refreshConditionsPage();
    }
}

void AlertProcessor::cityChanged(TNOAAWeather& weather)
{
    // With no alert in force there is nothing to clear. Otherwise the new city starts with no
    // previous alert, so its first alert counts as new.
    if (AlertFilePath.isEmpty())
        return;
    stopSound();
    AlertFilePath.clear();
    AlertText.clear();
    PreviousAlertText.clear();
    weather.AlertHeadline.clear();
    // about:blank is not a local file, so HasPrintableDocument treats it as nothing to print.
    if (m_view)
        m_view->showInAlertBrowser(QStringLiteral("about:blank"));
}

void ProcessAlertText(const QByteArray& hazardText, TNOAAWeather& weather, const QString& cityName)
{
    // Forwards to the single instance, so callers need no reference to it.
    AlertProcessor::Instance().processAlertText(hazardText, weather, cityName);
}
