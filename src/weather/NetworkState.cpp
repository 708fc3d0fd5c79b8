/*
 * Keeps one program-wide online answer from three inputs: the system's reachability backend, a
 * forced override and an offline spell begun by a failed request. Each change of an input goes
 * through noteChange, which recomputes isOnline and signals only when the answer differs from the
 * last one signalled. probe tries a bare TCP connection that can end a spell early.
 */
#include "weather/NetworkState.h"

#include <QNetworkInformation>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

NetworkState& NetworkState::Instance()
{
    static NetworkState state;
    return state;
}

NetworkState::NetworkState()
{
    // Falls back to any backend that reports reachability; with none, systemOnline counts the
    // machine as online.
    m_backendLoaded = QNetworkInformation::loadDefaultBackend() ||
                      QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (const QNetworkInformation* info = m_backendLoaded ? QNetworkInformation::instance() : nullptr)
        connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkState::systemChanged);
    // Seeds the last answer so that noteChange signals only a real change.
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
    if (m_unreachable)
        return false;
    // An offline spell beats the override, and the override (1 or 0) beats the system.
    return m_override >= 0 ? m_override != 0 : systemOnline();
}

void NetworkState::setOverride(int online)
{
    m_override = online;
    m_unreachable = false;
    noteChange();
}

// Another network (or the same one back) may well reach the hosts a failed request could not.
void NetworkState::systemChanged()
{
    m_unreachable = false;
    noteChange();
}

void NetworkState::noteUnreachable()
{
    m_unreachable = true;
    noteChange();
}

void NetworkState::noteReached()
{
    m_unreachable = false;
    noteChange();
}

void NetworkState::probe(const QUrl& address)
{
    // m_probe is a QPointer and turns null once the socket is deleted (error, timeout or
    // connection), which lets the next probe start.
    if (!m_unreachable || m_probe || address.host().isEmpty())
        return;
    auto* socket = new QTcpSocket(this);
    m_probe = socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        socket->abort();
        socket->deleteLater();
        noteReached();
    });
    connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
    QTimer::singleShot(kProbeTimeoutMs, socket, &QObject::deleteLater);
    const bool https = address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // port() gives the address's own port when it names one, else 443 for https and 80 for any
    // other scheme.
    socket->connectToHost(address.host(), quint16(address.port(https ? 443 : 80)));
}

void NetworkState::noteChange()
{
    const bool online = isOnline();
    if (online == m_lastAnswer)
        return;
    m_lastAnswer = online;
    Q_EMIT onlineChanged(online);
}
