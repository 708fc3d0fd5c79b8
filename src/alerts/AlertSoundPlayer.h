#pragma once

#include "alerts/IAlertSound.h"

#include <QObject>
#include <QString>

class QSoundEffect;

// Plays the alert sound asynchronously on the default audio output. With no output device
// nothing is started, so nothing can "play" forever unheard.
class AlertSoundPlayer : public QObject, public IAlertSound
{
    Q_OBJECT
public:
    explicit AlertSoundPlayer(QObject* parent = nullptr);
    ~AlertSoundPlayer() override;

    bool play(const QString& file, bool loop) override;
    void stop() override;
    bool isPlaying() const override;

    static bool HasAudioOutput();

private:
    QSoundEffect* m_effect = nullptr;
};
