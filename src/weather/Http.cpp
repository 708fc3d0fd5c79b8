#include "weather/Http.h"

#include "weather/HttpGetClient.h"
#include "weather/HttpPostClient.h"

#include <QNetworkInformation>

namespace {

int g_onlineOverride = -1;

} // namespace

QString HttpGet(const QString& url, qint64 maxBytes)
{
    HttpGetClient client;
    client.setMaxBytes(maxBytes);
    return client.get(url);
}

QByteArray HttpGetBytes(const QString& url, qint64 maxBytes)
{
    HttpGetClient client;
    client.setMaxBytes(maxBytes);
    return client.getBytes(url);
}

QString HttpPostForm(const QString& url, const QStringList& formLines, qint64 maxBytes)
{
    HttpPostClient client;
    client.setMaxBytes(maxBytes);
    return client.post(url, formLines);
}

bool DownloadBusy()
{
    return HttpGetClient::busy();
}

bool IsOnline()
{
    if (g_onlineOverride >= 0)
        return g_onlineOverride != 0;
    // The backend is loaded once per process; on failure the answer is "online" for good.
    static const bool loaded =
        QNetworkInformation::loadDefaultBackend() ||
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!loaded || !info)
        return true;
    // Local or site-only reachability still counts: a false "offline" would block updates that
    // may well succeed through a proxy or a network the backend misjudges.
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

bool IsInternetConnected()
{
    return IsOnline();
}

namespace Http {

void SetOnlineOverride(int online)
{
    g_onlineOverride = online;
}

} // namespace Http
