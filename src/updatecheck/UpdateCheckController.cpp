#include "updatecheck/UpdateCheckController.h"

#include "base/StatusLine.h"
#include "base/TextUtils.h"
#include "config/AppSettings.h"
#include "config/Options.h"
#include "updatecheck/IUpdateCheckView.h"

#include <QTimer>

UpdateCheckController::UpdateCheckController(IUpdateCheckView& view, QObject* parent)
    : QObject(parent), m_view(view), m_timer(new QTimer(this)), m_today([] { return QDate::currentDate(); })
{
    m_timer->setObjectName(QStringLiteral("UpdateCheckTimer"));
    m_timer->setInterval(kFirstTickMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_timer->stop(); // a handler stops its own timer while it runs
        m_timer->setInterval(kTickMs);
        timerTick();
        m_timer->start();
    });
}

void UpdateCheckController::start()
{
    m_timer->setInterval(kFirstTickMs);
    m_timer->start();
}

QString UpdateCheckController::DayText(const QDate& date)
{
    return QString::number(DayOfYear(date, date));
}

void UpdateCheckController::checkNow()
{
    if (m_checking)
        return;
    m_manualCheck = true;
    runCheck();
    m_manualCheck = false;
}

void UpdateCheckController::timerTick()
{
    if (m_checking || !AppSettings::AutoUpdates())
        return;
    const QString today = DayText(m_today());
    // Without a stored day, the day the program loaded its settings counts (a fresh installation
    // asks first on the next day); a day written into the file by hand counts from the next tick.
    const QString loaded = Options.AutoUpdateDay.isEmpty() ? today : Options.AutoUpdateDay;
    if (AppSettings::AutoUpdateDay(loaded) == today)
        return;
    runCheck();
}

void UpdateCheckController::runCheck()
{
    m_checking = true;
    m_view.stopBrowsers();
    const UpdateCheckResult result = UpdateChecker::Check();
    // The day counts as checked even when the check failed: the server is asked again tomorrow.
    storeToday();
    m_last = result;
    report(result);
    m_checking = false;
}

void UpdateCheckController::storeToday()
{
    const QString today = DayText(m_today());
    Options.AutoUpdateDay = today;
    AppSettings::SetAutoUpdateDay(today);
}

void UpdateCheckController::report(const UpdateCheckResult& result)
{
    switch (result.outcome) {
    case UpdateCheckResult::Outcome::UpToDate:
        if (m_manualCheck)
            m_view.showLatestVersion();
        StatusLine::Show(QStringLiteral("Update check: Ok"));
        break;
    case UpdateCheckResult::Outcome::NewerAvailable:
        StatusLine::Show(QStringLiteral("Nimbora %1 available..").arg(result.latest->version.toString()));
        if (m_view.offerDownload(*result.latest, result.installed))
            m_view.openDownloadPage(result.latest->downloadPage);
        break;
    case UpdateCheckResult::Outcome::Failed:
        // An automatic check fails quietly (the log has the reason); a manual one says so
        // rather than claiming the latest version.
        if (m_manualCheck) {
            StatusLine::Show(QStringLiteral("Update check: failed.."));
            m_view.showCheckFailed(result.error);
        }
        break;
    }
}
