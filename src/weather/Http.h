#pragma once

#include <QString>
#include <QStringList>

// Network access of the weather side: one GET at a time for documents, a form POST for the
// sunrise/sunset service, and whether the machine is online. Both calls block their caller while
// the event loop keeps running; see HttpGetClient and HttpPostClient for the details.

// The largest replies accepted; anything larger is refused as a failed download.
namespace ReplyLimits {
constexpr qint64 ForecastDocument = 16 * 1024 * 1024; // also forecast pages
constexpr qint64 HazardPage = 1024 * 1024;
constexpr qint64 SunReply = 1024 * 1024;
constexpr qint64 Picture = 32 * 1024 * 1024;
} // namespace ReplyLimits

// The body of a GET, or the empty text on any failure or while another GET runs.
QString HttpGet(const QString& url, qint64 maxBytes = ReplyLimits::ForecastDocument);
// The same GET, giving the body's bytes as they arrived (no decoding).
QByteArray HttpGetBytes(const QString& url, qint64 maxBytes = ReplyLimits::ForecastDocument);
// The body of a form POST, or the empty text on failure.
QString HttpPostForm(const QString& url, const QStringList& formLines,
                     qint64 maxBytes = ReplyLimits::SunReply);
// True while a GET transfer runs (the settings dialog then holds back its update).
bool DownloadBusy();

// Whether the system reports a network connection. No network-state backend, or a state it
// cannot tell, counts as online; only an explicit "disconnected" is offline.
bool IsOnline();
// The system's own connection state as the diagnostic report names it: the same question.
bool IsInternetConnected();

namespace Http {

// Forces IsOnline() for tests and the demo mode: 1 online, 0 offline, -1 asks the system again.
void SetOnlineOverride(int online);

} // namespace Http
