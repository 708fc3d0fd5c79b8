#include "alerts/AlertSoundPlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

AlertSoundPlayer::AlertSoundPlayer(QObject* parent) : QObject(parent) {}

AlertSoundPlayer::~AlertSoundPlayer()
{
    stop();
}

bool AlertSoundPlayer::HasAudioOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

bool AlertSoundPlayer::play(const QString& file, bool loop)
{
    stop();
    if (!QFileInfo(file).isFile() || !HasAudioOutput())
        return false;
    // Created on first use: constructing the media back-end costs time and memory that most
    // runs (no alert) never need.
    if (!m_effect)
        m_effect = new QSoundEffect(this);
    m_effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    m_effect->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    m_effect->play();
    return true;
}

void AlertSoundPlayer::stop()
{
    if (m_effect)
        m_effect->stop();
}

bool AlertSoundPlayer::isPlaying() const
{
    return m_effect && m_effect->isPlaying();
}
