#pragma once

#include <QObject>
#include <QPointer>

class QTcpSocket;
class QUrl;

// Whether the machine is online, and a signal when that changes: QNetworkInformation's
// reachability, or a forced state for tests and the demo. Only an explicit "disconnected" is
// offline; no backend, or a state it cannot tell, counts as online.
//
// A connection the system reports is not always a working one (a network interface without name
// resolution or without a route out): a request that could not reach its host also begins an
// offline spell, which the next answered request, a probe that reaches the host or a change of
// the system's state ends.
class NetworkState : public QObject
{
    Q_OBJECT

public:
    static NetworkState& Instance();

    // The state the status line, the tray and the timed updates go by.
    bool isOnline() const;
    // True while an offline spell that a failed request began lasts.
    bool unreachableNoted() const { return m_unreachable; }
    // 1 online, 0 offline, -1 the system's state again. A change of the answer is signalled, so
    // tests drive the reconnect path with it. Ends an offline spell a failed request began.
    void setOverride(int online);

    // A request found its host unreachable (failed lookup, refused connection, no route).
    void noteUnreachable();
    // A request got an answer from its host.
    void noteReached();
    // While an offline spell that a failed request began lasts: tries a connection (nothing is
    // sent) to the address's host and port, and ends the spell when it is accepted. One probe at
    // a time, cut after kProbeTimeoutMs.
    void probe(const QUrl& address);
    static constexpr int kProbeTimeoutMs = 5000;

Q_SIGNALS:
    void onlineChanged(bool online);

private:
    NetworkState();
    bool systemOnline() const;
    void systemChanged();
    void noteChange();

    int m_override = -1;
    bool m_backendLoaded = false;
    bool m_lastAnswer = true;
    bool m_unreachable = false;
    QPointer<QTcpSocket> m_probe;
};
