// nimbora-cli alert: runs the alert check on saved hazard pages, in order and within one run,
// as successive updates would; "--seen" between pages stands for the user looking at the alert.
// After each page one JSON line shows the resulting state and the notifications it gave.
#include "alerts/AlertProcessor.h"
#include "alerts/AlertView.h"
#include "alerts/IAlertSound.h"
#include "base/AppGlobals.h"
#include "cli/CliCommand.h"
#include "config/Options.h"
#include "weather/NOAAWeather.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// No windows here: the notifications are only counted, and the sound is not played.
class SilentView : public IAlertView
{
public:
    // These callbacks do nothing; what would have been shown is read back from lastNotifications.
    void showAlertBalloon(const QString&, const QString&, int) override {}
    void hideAlertBalloon() override {}
    void setAlertsTabHighlighted(bool) override {}
    // Returns true, which the processor takes as the icon having been shown.
    bool showConditionsIcon(const QString&, const QString&) override { return true; }
    void hideConditionsIcon() override {}
    void switchToAlertsPage() override {}
    void showInAlertBrowser(const QString&) override {}
    void bringMainWindowToFront() override {}
    void refreshConditionsPage() override {}
};

class SilentSound : public IAlertSound
{
public:
    // Claims the sound played; isPlaying is always false.
    bool play(const QString&, bool) override { return true; }
    void stop() override {}
    bool isPlaying() const override { return false; }
};

// The notifications array lists the names in a fixed order: balloon, tab, sound, email, alertIcon.
// For example, it is ["balloon","sound"] when only those two fired.
QString stateJson(const QString& page, const AlertProcessor& alerts, const TNOAAWeather& weather)
{
    const AlertNotifications& n = alerts.lastNotifications();
    QJsonArray fired;
    if (n.balloon)
        fired << QStringLiteral("balloon");
    if (n.tabHighlight)
        fired << QStringLiteral("tab");
    if (n.sound)
        fired << QStringLiteral("sound");
    if (n.email)
        fired << QStringLiteral("email");
    if (n.alertIcon)
        fired << QStringLiteral("alertIcon");
    const QJsonObject state{
        {QStringLiteral("page"), page},
        {QStringLiteral("AlertFilePath"), alerts.AlertFilePath},
        {QStringLiteral("AlertText"), alerts.AlertText},
        {QStringLiteral("PreviousAlertText"), alerts.PreviousAlertText},
        {QStringLiteral("AlertUnseen"), alerts.AlertUnseen},
        {QStringLiteral("AlertActive"), weather.AlertActive},
        {QStringLiteral("suppressed"), alerts.lastSuppressed()},
        {QStringLiteral("notifications"), fired},
    };
    return QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact));
}

int runAlert(const QStringList& args)
{
    QStringList steps;
    QString city = QStringLiteral("Current City");
    QString headline;
    // An option takes the following argument only when there is one, so a trailing "--city"
    // becomes a step and is later tried as a file. "--data D a.html --seen b.html" sets folder D
    // and gives the steps a.html, --seen, b.html.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data") && i + 1 < args.size())
            AppGlobals::SetDataFolder(args[++i]);
        else if (args[i] == QLatin1String("--city") && i + 1 < args.size())
            city = args[++i];
        else if (args[i] == QLatin1String("--headline") && i + 1 < args.size())
            headline = args[++i];
        else
            steps << args[i];
    }
    // Only options, or nothing at all, is a usage error, and it is reported before any settings
    // are read.
    if (steps.isEmpty()) {
        CliError(QStringLiteral("alert: give one or more hazard pages (and --seen between them)"));
        return 2;
    }
    // Read after the whole loop, so a --data given anywhere, even after the pages, takes effect;
    // with several, the last one wins.
    LoadOptions();

    SilentView view;
    SilentSound sound;
    // The one shared processor keeps its state from step to step, which is what makes the pages
    // act as successive updates.
    AlertProcessor& alerts = AlertProcessor::Instance();
    alerts.setView(&view);
    alerts.setSound(&sound);
    alerts.setAcknowledgeDelay(0);
    TNOAAWeather weather;
    int status = 0;
    for (const QString& step : steps) {
        if (step == QLatin1String("--seen")) {
            // Stands for a click on the alert balloon, between the page before it and the one
            // after.
            alerts.balloonClicked();
            continue;
        }
        QFile page(step);
        // An unreadable page is reported and makes the exit code 1. The processor is not called
        // for it, and the remaining steps still run.
        if (!page.open(QIODevice::ReadOnly)) {
            CliError(QStringLiteral("alert: cannot read %1: %2").arg(step, page.errorString()));
            status = 1;
            continue;
        }
        // Each page is one update: the record starts empty but for the reader's headline.
        weather = TNOAAWeather();
        weather.AlertHeadline = headline;
        alerts.processAlertText(page.readAll(), weather, city);
        CliPrint(stateJson(step, alerts, weather));
    }
    // The view and sound live on this stack, while the shared processor outlives the command, so
    // they are detached before they go.
    alerts.setView(nullptr);
    alerts.setSound(nullptr);
    return status;
}

CliCommandRegistration
    reg(QStringLiteral("alert"),
        {QStringLiteral("[--data DIR] [--city NAME] [--headline TEXT] PAGE|--seen ..."),
         QStringLiteral("run the alert check on saved hazard pages in order and print the state after each"),
         runAlert});

} // namespace
