#pragma once

#include "updatecheck/UpdateChecker.h"

#include <functional>
#include <QDate>
#include <QObject>

class IUpdateCheckView;
class QTimer;

// When the update check runs and what the user sees of it: the manual check of the menus, and
// the automatic check of an hourly timer that asks at most once per calendar day while
// [General] AutoUpdates is on. The day of the last check is [General] AutoUpdateDay, the day of
// the year as text, compared as text (the same day number in a later year counts as checked).
class UpdateCheckController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFirstTickMs = 60 * 1000;
    static constexpr int kTickMs = 60 * 60 * 1000;

    explicit UpdateCheckController(IUpdateCheckView& view, QObject* parent = nullptr);

    // Today's date; tests fake the calendar.
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }
    // Starts the timer: first tick after a minute, then every hour.
    void start();
    QTimer* timer() const { return m_timer; }

    // The menus' "&Check For Update" and "Check For &Program Updates".
    void checkNow();
    // One tick of the timer: checks when automatic checks are on and today is not checked yet.
    void timerTick();
    // True while a check started from a menu runs.
    bool manualCheck() const { return m_manualCheck; }
    bool checking() const { return m_checking; }
    const UpdateCheckResult& lastResult() const { return m_last; }

    // The text [General] AutoUpdateDay holds for a date.
    static QString DayText(const QDate& date);

private:
    void runCheck();
    void storeToday();
    void report(const UpdateCheckResult& result);

    IUpdateCheckView& m_view;
    QTimer* m_timer;
    std::function<QDate()> m_today;
    UpdateCheckResult m_last;
    bool m_manualCheck = false;
    bool m_checking = false;
};
