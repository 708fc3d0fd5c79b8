#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

// The alert sound as the alert check sees it.
class IAlertSound
{
public:
    virtual ~IAlertSound() = default;
    // Starts the file without waiting; with loop it repeats until stop(). False when nothing
    // will be heard (missing file, no audio output).
    virtual bool play(const QString& file, bool loop) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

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
