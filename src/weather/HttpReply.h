#pragma once

#include <QNetworkReply>
#include <QString>

class QUrl;

// What the GET and POST clients share once a reply has finished.
namespace HttpReply {

// True when the transfer ended without a network error and with a 2xx status.
bool Succeeded(QNetworkReply* reply);
// A one-line reason for a failed reply: "HTTP/1.1 404 Not Found" for a refused status (redirects
// included), otherwise the network error's text.
QString FailureText(QNetworkReply* reply);
// True for failures that mean the network, not the service, is missing: the host name could not
// be resolved, the connection was refused or no route led to it. Such an update is "Offline", not
// a bad reply, and the timed updates wait for the network.
bool IsUnreachable(QNetworkReply::NetworkError error);
// The body as text: the charset named by the Content-Type when Qt knows it, else UTF-8 when
// the bytes are valid UTF-8, else Latin-1 (older service pages).
QString DecodeBody(const QByteArray& body, const QByteArray& contentType);
// Only http and https are fetched: addresses come from downloaded documents too, and must never
// reach local files or other schemes Qt knows. Empty when the address is allowed, else the reason.
QString RefusedAddressText(const QUrl& url);

} // namespace HttpReply
