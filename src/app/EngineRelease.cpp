#include "app/EngineRelease.h"

#include "app/TForm1.h"
#include "base/DataPaths.h"
#include "base/ErrorLog.h"
#include "config/AppSettings.h"
#include "platform/ProcessImage.h"
#include "platform/SingleInstance.h"
#include "update/ResumeState.h"
#include "update/UpdateCycle.h"
#include "update/WeatherSession.h"
#include "weather/NOAAWeather.h"
#include "weather/Staleness.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

using EngineReleasePolicy::Verdict;

EngineRelease::EngineRelease(TForm1& form, SingleInstance& instance, QObject* parent)
    : QObject(parent), m_form(form), m_instance(instance)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &EngineRelease::releaseIfDue);
    connect(&m_form, &TForm1::hiddenToTray, this, &EngineRelease::windowWentToTray);
    // A click that started the engine but did not open the window (a double click for the
    // settings): the engine goes again as if the window had just gone to the tray.
    connect(&m_form, &TForm1::engineWarmed, this, [this] { windowWentToTray(true); });
}

void EngineRelease::windowWentToTray(bool hidden)
{
    m_timer.stop();
    const int seconds = AppSettings::ReleaseEngineAfter();
    if (hidden && seconds > 0)
        m_timer.start(std::chrono::seconds(seconds));
}

bool EngineRelease::windowsOpen() const
{
    // The tray icons' own windows, the desklet and the tray popup belong to the resident; any
    // other window (a dialog, a menu, the quick viewer, the location search) is the user's
    // business in progress.
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &m_form || !w->isVisible() || w->inherits("QSystemTrayIconSys"))
            continue;
        if (w->objectName() == QLatin1String("TransFrm") || w->objectName() == QLatin1String("TrayWForm"))
            continue;
        return true;
    }
    return false;
}

EngineReleasePolicy::Facts EngineRelease::facts() const
{
    const QList<ProcessImage::Child> children = ProcessImage::Children();
    EngineReleasePolicy::Facts f;
    f.releaseAfterSecs = AppSettings::ReleaseEngineAfter();
    f.inTray = m_form.inTray() && !m_form.isVisible();
    f.engineProcesses = ProcessImage::EngineProcessCount(children);
    f.otherChildProcesses = static_cast<int>(children.size()) - f.engineProcesses;
    // The update button is off while an update, a change of city or a timed refresh runs.
    f.updateRunning = UpdateCycle::Instance().updateRunning() || !m_form.updateButton()->isEnabled();
    f.alertActive = WeatherRecord().AlertActive;
    f.windowsOpen = windowsOpen();
    return f;
}

void EngineRelease::releaseIfDue()
{
    const EngineReleasePolicy::Decision decision = EngineReleasePolicy::Decide(facts());
    if (decision.verdict == Verdict::Wait)
        m_timer.start(std::chrono::seconds(qMax(5, AppSettings::ReleaseEngineAfter())));
    else if (decision.verdict == Verdict::Release)
        release();
}

void EngineRelease::release()
{
    ResumeState state = ResumeState::FromRecord(WeatherRecord());
    state.recordFilled = Staleness::LastRecordFilled();
    state.refreshIntervalMs = Staleness::RefreshIntervalInForce();
    const QTimer* refresh = WeatherSession::Instance().refreshTimer();
    state.refreshDueInMs = refresh->isActive() ? refresh->remainingTime() : -1;
    state.page = m_form.pageControl()->currentIndex();
    state.statusText = m_form.statusPanel()->text();
    state.cityName = LastCityName;
    state.savedAt = QDateTime::currentDateTimeUtc();
    for (const ProcessImage::Child& p : ProcessImage::Descendants())
        state.leftovers.append({p.pid, p.started});
    QString error;
    if (!state.Save(&error)) {
        LogLine(QStringLiteral("Browser engine kept: the resume state cannot be written (%1)").arg(error));
        return;
    }
    m_form.SaveForRelease();
    unloadPlugins();
    LogLine(QStringLiteral("Browser engine released: Nimbora starts anew in the tray"));
    ErrorLog::Close();
    m_instance.release();
    error = ProcessImage::ReplaceWith(QCoreApplication::applicationFilePath(), {ResumeArgument()});

    // Still here: the program could not be started; this image goes on as it was.
    ErrorLog::Open(DataPaths::ErrorLog());
    LogLine(QStringLiteral("Browser engine kept: Nimbora cannot start anew (%1)").arg(error));
    QFile::remove(ResumeState::Path());
    if (!m_instance.tryBecomePrimary() || !m_instance.listen())
        LogLine(QStringLiteral("Second copies cannot reach this one: ") + m_instance.error());
    loadPlugins();
}

bool EngineRelease::Resume(TForm1& form)
{
    QString error;
    const std::optional<ResumeState> state = ResumeState::Take(&error);
    if (!state) {
        LogLine(QStringLiteral("Started anew in the tray without a resume state%1")
                    .arg(error.isEmpty() ? QString() : QStringLiteral(" (") + error + u')'));
        return false;
    }
    state->ApplyTo(WeatherRecord());
    LastCityName = state->cityName;
    if (state->recordFilled.isValid())
        Staleness::NoteRecordFilled(state->recordFilled, state->refreshIntervalMs);
    // The time the image change took counts against the refresh that was due.
    qint64 due = state->refreshDueInMs;
    if (due >= 0 && state->savedAt.isValid())
        due = qMax<qint64>(0, due - state->savedAt.msecsTo(QDateTime::currentDateTimeUtc()));
    form.ResumeInTray(state->page, state->statusText, due);
    QList<ProcessImage::Child> leftovers;
    for (const ResumeState::Process& p : state->leftovers)
        leftovers.append({p.pid, QString(), p.started});
    ProcessImage::EndLeftovers(leftovers);
    return true;
}
