/*
 * Arms one single-shot timer when start-up ends, when the window goes to the tray, and after each
 * update that succeeds or fails; showing the window stops it, and on timeout memory is given back
 * only if the window is still hidden.
 */
#include "app/IdleTrim.h"

#include "app/TForm1.h"
#include "platform/IdleMemory.h"
#include "update/WeatherSession.h"

IdleTrim::IdleTrim(TForm1& form, QObject* parent) : QObject(parent), m_form(form)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &IdleTrim::trim);
    connect(&m_form, &TForm1::hiddenToTray, this, [this](bool hidden) {
        if (hidden)
            schedule();
        else
            m_timer.stop();
    });
    connect(&WeatherSession::Instance(), &WeatherSession::weatherUpdated, this, &IdleTrim::schedule);
    connect(&WeatherSession::Instance(), &WeatherSession::updateFailed, this, &IdleTrim::schedule);
}

void IdleTrim::started()
{
    schedule();
}

void IdleTrim::schedule()
{
    // Restarting a running timer moves the trim a full kDelayMs past the latest event, so a burst
    // of updates yields one trim.
    if (!m_form.isVisible())
        m_timer.start();
}

void IdleTrim::trim()
{
    // Shown in the meantime (a tray click): its pages are in use.
    if (!m_form.isVisible())
        IdleMemory::GiveBack();
}
