#include "weather/NetworkState.h"

#include <QNetworkInformation>

NetworkState& NetworkState::Instance()
{
    static NetworkState state;
    return state;
}

NetworkState::NetworkState()
{
    m_backendLoaded = QNetworkInformation::loadDefaultBackend() ||
                      QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (const QNetworkInformation* info = m_backendLoaded ? QNetworkInformation::instance() : nullptr)
        connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkState::noteChange);
    m_lastAnswer = isOnline();
}

bool NetworkState::systemOnline() const
{
    const QNetworkInformation* info = m_backendLoaded ? QNetworkInformation::instance() : nullptr;
    // Local or site-only reachability still counts: a false "offline" would block updates that
    // may well succeed through a proxy or a network the backend misjudges.
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

bool NetworkState::isOnline() const
{
    return m_override >= 0 ? m_override != 0 : systemOnline();
}

void NetworkState::setOverride(int online)
{
    m_override = online;
    noteChange();
}

void NetworkState::noteChange()
{
    const bool online = isOnline();
    if (online == m_lastAnswer)
        return;
    m_lastAnswer = online;
    Q_EMIT onlineChanged(online);
}
