#pragma once

#include <QString>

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
