#pragma once

#include <QObject>
#include <QTimer>

class TForm1;

// Hands idle memory back (IdleMemory::GiveBack) a little after the program has come to rest in
// the tray: after a start that leaves the window hidden, after the window goes to the tray, and
// after an update that ran while it was there. One single-shot timer; nothing runs while the
// window is shown, and nothing repeats while nothing happens.
class IdleTrim : public QObject
{
    Q_OBJECT

public:
    explicit IdleTrim(TForm1& form, QObject* parent = nullptr);

    // The end of the start-up.
    void started();
    static constexpr int kDelayMs = 10000;

private:
    void schedule();
    void trim();

    TForm1& m_form;
    QTimer m_timer;
};
