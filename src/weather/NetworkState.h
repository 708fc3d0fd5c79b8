#pragma once

#include <QObject>

// Whether the machine is online, and a signal when that changes: QNetworkInformation's
// reachability, or a forced state for tests and the demo. Only an explicit "disconnected" is
// offline; no backend, or a state it cannot tell, counts as online.
class NetworkState : public QObject
{
    Q_OBJECT

public:
    static NetworkState& Instance();

    bool isOnline() const;
    // 1 online, 0 offline, -1 the system's state again. A change of the answer is signalled, so
    // tests drive the reconnect path with it.
    void setOverride(int online);

Q_SIGNALS:
    void onlineChanged(bool online);

private:
    NetworkState();
    bool systemOnline() const;
    void noteChange();

    int m_override = -1;
    bool m_backendLoaded = false;
    bool m_lastAnswer = true;
};
