/*
 * Free functions over the clients and NetworkState. Each call builds a fresh client and sets only
 * its size limit, so timeouts, user agent and headers stay at the client's defaults.
 */
#include "weather/Http.h"

#include "weather/HttpGetClient.h"
#include "weather/HttpPostClient.h"

#include "weather/NetworkState.h"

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
    return NetworkState::Instance().isOnline();
}

bool IsInternetConnected()
{
    // Asks the same NetworkState as IsOnline, so it also follows SetOnlineOverride.
    return IsOnline();
}

namespace Http {

void SetOnlineOverride(int online)
{
    NetworkState::Instance().setOverride(online);
}

} // namespace Http
