#pragma once

#include <memory>
#include <QByteArray>
#include <QObject>
#include <QString>

class IAlertView;
class IAlertSound;
struct TNOAAWeather;

// Sends the alert e-mail for the alert text just processed (the real one goes over SMTP with
// the stored Email settings; tests count calls).
class IAlertMailer
{
public:
    virtual ~IAlertMailer() = default;
    virtual void sendAlertMail(const QString& alertText, const QString& cityName) = 0;
};

// Which notifications the latest processing gave (for the CLI and tests).
struct AlertNotifications
{
    bool balloon = false;
    bool tabHighlight = false;
    bool sound = false; // the sound was started (not suppressed)
    bool email = false;
    bool alertIcon = false; // the second tray icon shows the alert icon
};

// The alert state of the running program and the rules that move it: processing of each hazard
// text the update downloads, suppression, notifications and the user's acknowledgement.
// One instance lives for the whole run (AlertProcessor::Instance()); the main window installs
// its view, the update cycle calls ProcessAlertText.
class AlertProcessor : public QObject
{
    Q_OBJECT
public:
    explicit AlertProcessor(QObject* parent = nullptr);
    ~AlertProcessor() override;

    static AlertProcessor& Instance();

    // Not owned; nullptr removes (the window does so before it is destroyed). Without a view
    // the notifications are only recorded.
    void setView(IAlertView* view) { m_view = view; }
    // Not owned. The windows' wiring installs the real player; without one (nullptr, the CLI,
    // most tests) the alert is silent. A null mailer restores the SMTP mailer.
    void setSound(IAlertSound* sound) { m_sound = sound; }
    void setMailer(IAlertMailer* mailer) { m_mailer = mailer; }

    // One downloaded hazard page of the current city. Writes Temp/alert_tmp.txt and
    // Temp/alert.txt, updates the state and weather.AlertActive, and notifies.
    void processAlertText(const QByteArray& hazardText, TNOAAWeather& weather, const QString& cityName);

    // What the alert browser shows after an update: the alert file while an alert is in force
    // and alerts are on, else the no-alerts page.
    QString alertPageFile() const;

    // Acknowledgements and other events from the windows.
    // Balloon click; also a tray icon click or "Show Window" while alertIconShown().
    void balloonClicked();
    void balloonTimedOut();
    // A click on a link to "alert.txt" in the conditions page (the navigation is cancelled).
    void alertLinkClicked();
    // The Alerts page was chosen with the page buttons.
    void alertsPageOpened();
    // The user picked another city, before its update.
    void cityChanged(TNOAAWeather& weather);
    // True while the second tray icon shows the alert ("Alert Active" hint).
    bool alertIconShown() const { return m_alertIconShown; }
    // How long a balloon click waits before it removes the tab highlight.
    void setAcknowledgeDelay(int ms) { m_acknowledgeDelayMs = ms; }

    // The state (all empty at start; never stored).
    QString AlertFilePath;
    QString AlertText;
    QString PreviousAlertText;
    bool AlertUnseen = false;

    const AlertNotifications& lastNotifications() const { return m_last; }
    bool lastSuppressed() const { return m_lastSuppressed; }
    bool soundPlaying() const;

private:
    bool saveLines(const QString& path, const QStringList& lines);
    void notify(const QString& keyLine, bool keyLineNew, bool suppressed, TNOAAWeather& weather,
                const QString& cityName);
    void updateConditionsIcon(bool alertActive, const TNOAAWeather& weather, const QString& weatherPack,
                              bool showIcon);
    void stopSound();
    IAlertMailer& mailer();

    IAlertView* m_view = nullptr;
    IAlertSound* m_sound = nullptr;
    IAlertMailer* m_mailer = nullptr;
    std::unique_ptr<IAlertMailer> m_ownMailer;
    AlertNotifications m_last;
    bool m_lastSuppressed = false;
    bool m_alertIconShown = false;
    int m_acknowledgeDelayMs = 2000;
};

// The update cycle's entry point: hands one downloaded hazard page to the running alert check.
void ProcessAlertText(const QByteArray& hazardText, TNOAAWeather& weather, const QString& cityName);
