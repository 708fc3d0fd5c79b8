#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Requests larger than this are cut off; nothing a test sends comes close.
constexpr qsizetype kMaxRequestBytes = 16 * 1024 * 1024;

// Codes not listed get the generic phrase "Status"; the number itself is still sent.
QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// The suffix is lower-cased first, so "PNG" maps like "png"; any suffix not listed is served as
// UTF-8 plain text.
QByteArray ContentTypeForSuffix(const QString& suffix)
{
    const QString s = suffix.toLower();
    if (s == QLatin1String("xml"))
        return "text/xml; charset=utf-8";
    if (s == QLatin1String("html") || s == QLatin1String("htm") || s == QLatin1String("php"))
        return "text/html; charset=utf-8";
    if (s == QLatin1String("png"))
        return "image/png";
    if (s == QLatin1String("gif"))
        return "image/gif";
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg"))
        return "image/jpeg";
    if (s == QLatin1String("json"))
        return "application/json";
    return "text/plain; charset=utf-8";
}

// Writes the status line, the standard headers, the response's own headers and a blank line. A
// negative contentLength leaves out Content-Length, so the client reads until the connection
// closes. Own headers come after the standard ones, so a repeated name is sent twice.
QByteArray StatusAndHeaders(const LoopbackResponse& r, qsizetype contentLength)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + ReasonPhrase(r.status) + "\r\n";
    if (!r.contentType.isEmpty())
        out += "Content-Type: " + r.contentType + "\r\n";
    if (contentLength >= 0)
        out += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [name, value] : r.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------

QByteArray LoopbackRequest::header(const QByteArray& name) const
{
    // Gives the first header whose name matches in any letter case, or an empty array; hasHeader
    // tells a missing header from one sent with an empty value.
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return QByteArray();
}

bool LoopbackRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------

LoopbackResponse LoopbackResponse::text(const QByteArray& body, const QByteArray& contentType)
{
    LoopbackResponse r;
    r.body = body;
    r.contentType = contentType;
    return r;
}

LoopbackResponse LoopbackResponse::file(const QString& path, const QByteArray& contentType)
{
    QFile f(path);
    // An unreadable file fails the running test but still yields a 404 response, so the server
    // goes on answering.
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "LoopbackResponse::file: cannot read " << path.toStdString();
        return error(404, "Not Found");
    }
    return text(f.readAll(),
                contentType.isEmpty() ? ContentTypeForSuffix(QFileInfo(path).suffix()) : contentType);
}

LoopbackResponse LoopbackResponse::error(int status, const QByteArray& body)
{
    LoopbackResponse r;
    r.status = status;
    r.body = body;
    return r;
}

LoopbackResponse LoopbackResponse::redirect(const QString& location, int status)
{
    LoopbackResponse r;
    r.status = status;
    // A redirect carries only the Location header and no body.
    r.headers.append({"Location", location.toUtf8()});
    return r;
}

LoopbackResponse LoopbackResponse::stall()
{
    LoopbackResponse r;
    r.kind = Kind::Stall;
    return r;
}

LoopbackResponse LoopbackResponse::trickle(const QByteArray& body, int chunkBytes, int intervalMs)
{
    LoopbackResponse r;
    r.kind = Kind::Trickle;
    r.body = body;
    // Chunks are at least one byte and the interval is never negative, so each timer tick makes
    // progress.
    r.chunkBytes = qMax(1, chunkBytes);
    r.chunkIntervalMs = qMax(0, intervalMs);
    return r;
}

LoopbackResponse LoopbackResponse::flood(qint64 totalBytes, bool declareLength)
{
    LoopbackResponse r;
    r.kind = Kind::Flood;
    r.floodBytes = totalBytes;
    r.declareLength = declareLength;
    return r;
}

LoopbackResponse LoopbackResponse::drop()
{
    LoopbackResponse r;
    r.kind = Kind::Drop;
    return r;
}

LoopbackResponse& LoopbackResponse::withHeader(const QByteArray& name, const QByteArray& value)
{
    headers.append({name, value});
    return *this;
}

LoopbackResponse& LoopbackResponse::after(int ms)
{
    delayMs = ms;
    return *this;
}

// ---------------------------------------------------------------------------------------------

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent), m_server(new QTcpServer(this)), m_fallback(LoopbackResponse::error(404, "Not Found"))
{
    // Port 0 lets the system choose a free port; it is stored in m_port so acceptConnections can
    // listen on the same port again.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        ADD_FAILURE() << "LoopbackHttpServer: cannot listen: " << m_server->errorString().toStdString();
    m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Sockets are children of the server object; closing them first ends stalled clients cleanly.
    std::map<QTcpSocket*, QByteArray> open;
    // The map is emptied before the sockets are aborted, and each socket's handlers are
    // disconnected first, so no disconnected handler touches m_buffers mid-loop. Aborting also
    // ends clients that a stalled response left waiting.
    open.swap(m_buffers);
    for (auto& [socket, buffer] : open) {
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
    }
}

bool LoopbackHttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 LoopbackHttpServer::port() const
{
    return m_port;
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString LoopbackHttpServer::url(const QString& pathAndQuery) const
{
    return baseUrl() + pathAndQuery;
}

void LoopbackHttpServer::route(const QString& target, const LoopbackResponse& response)
{
    // The response is captured by value, so later changes to the caller's object do not reach the
    // route; routing the same target again replaces the earlier handler.
    m_routes[target] = [response](const LoopbackRequest&) { return response; };
}

void LoopbackHttpServer::route(const QString& target, Handler handler)
{
    m_routes[target] = std::move(handler);
}

void LoopbackHttpServer::removeRoute(const QString& target)
{
    m_routes.erase(target);
}

void LoopbackHttpServer::setFallback(const LoopbackResponse& response)
{
    m_fallback = response;
}

void LoopbackHttpServer::setOnRequest(std::function<void(const LoopbackRequest&)> callback)
{
    m_onRequest = std::move(callback);
}

void LoopbackHttpServer::refuseConnections()
{
    // Closing stops new connections only; sockets already accepted keep being served.
    m_server->close();
}

bool LoopbackHttpServer::acceptConnections()
{
    // Listens again on the port first chosen, which fails if another process has taken it
    // meanwhile.
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, m_port);
}

const QList<LoopbackRequest>& LoopbackHttpServer::requests() const
{
    return m_requests;
}

QList<LoopbackRequest> LoopbackHttpServer::requestsTo(const QString& path) const
{
    QList<LoopbackRequest> out;
    for (const LoopbackRequest& r : m_requests)
        if (r.path == path)
            out.append(r);
    return out;
}

QList<LoopbackRequest> LoopbackHttpServer::requestsStartingWith(const QByteArray& targetPrefix) const
{
    QList<LoopbackRequest> out;
    for (const LoopbackRequest& r : m_requests)
        if (r.target.startsWith(targetPrefix))
            out.append(r);
    return out;
}

LoopbackRequest LoopbackHttpServer::lastRequest() const
{
    return m_requests.isEmpty() ? LoopbackRequest() : m_requests.last();
}

void LoopbackHttpServer::clearRequests()
{
    m_requests.clear();
}

// Spins 10 ms nested event loops so the server's sockets are served while waiting; returns whether
// `count` requests were recorded before the deadline.
bool LoopbackHttpServer::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_requests.size() < count && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m_requests.size() >= count;
}

// Takes a free port from the system and releases it, so the URL points at a port with no listener
// once the probe has closed.
QString LoopbackHttpServer::refusedBaseUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void LoopbackHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Each socket is owned by the server object and deleted later when its client disconnects,
        // which also removes its buffer.
        socket->setParent(this);
        m_buffers[socket] = QByteArray();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.erase(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket* socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    QByteArray& buffer = it->second;
    buffer += socket->readAll();
    // A request over the cap gets no response; the connection is simply aborted.
    if (buffer.size() > kMaxRequestBytes) {
        socket->abort();
        return;
    }

    // One request per connection: everything is answered with "Connection: close".
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    // Lines are split on '\n' and trimmed below, which also removes the '\r' of each CRLF.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    LoopbackRequest request;
    // For example "GET /a?b=1 HTTP/1.1" gives method "GET" and target "/a?b=1".
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines with no colon, or one in the first column, carry no header name and are skipped.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    const qsizetype bodyStart = headerEnd + 4;
    // For example, with Content-Length 10 and 6 body bytes buffered, the buffer is kept and
    // parsing restarts on the next readyRead.
    if (buffer.size() - bodyStart < contentLength)
        return; // wait for the rest of the body
    request.body = buffer.mid(bodyStart, contentLength);
    const qsizetype q = request.target.indexOf('?');
    // For "/a?b=1" the path is "/a" and the query is "b=1"; with no '?', the query stays empty.
    request.path = QString::fromUtf8(q < 0 ? request.target : request.target.left(q));
    request.query = q < 0 ? QString() : QString::fromUtf8(request.target.mid(q + 1));

    // Anything after this one request is ignored; the socket stays in the map until it closes.
    buffer.clear();
    // The parsing handler is replaced by one that discards incoming bytes, so data after the
    // request cannot be parsed as a second request.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    respond(socket, request);
}

LoopbackResponse LoopbackHttpServer::answerFor(const LoopbackRequest& request)
{
    // Matching the full target first lets a test route one particular query string while a
    // path-only route covers the rest.
    auto it = m_routes.find(QString::fromUtf8(request.target));
    if (it == m_routes.end())
        it = m_routes.find(request.path);
    return it == m_routes.end() ? m_fallback : it->second(request);
}

void LoopbackHttpServer::respond(QTcpSocket* socket, const LoopbackRequest& request)
{
    m_requests.append(request);
    if (m_onRequest)
        m_onRequest(request);
    const LoopbackResponse response = answerFor(request);
    // A HEAD request gets the same status and Content-Length as the matching GET would, but no
    // body.
    const bool headOnly = request.method == "HEAD";
    if (response.delayMs > 0) {
        // The client may disconnect during the delay, and the socket is then deleted later; the
        // guarded pointer turns null and the delayed action is skipped.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(response.delayMs, this, [this, guard, response, headOnly] {
            if (guard)
                act(guard, response, headOnly);
        });
        return;
    }
    act(socket, response, headOnly);
}

void LoopbackHttpServer::act(QTcpSocket* socket, const LoopbackResponse& response, bool headOnly)
{
    switch (response.kind) {
    // A stalled response sends nothing and leaves the connection open until the client gives up or
    // the server is destroyed.
    case LoopbackResponse::Kind::Stall:
        return;
    case LoopbackResponse::Kind::Drop:
        socket->abort();
        return;
    case LoopbackResponse::Kind::Answer:
        socket->write(StatusAndHeaders(response, response.body.size()));
        if (!headOnly)
            socket->write(response.body);
        // disconnectFromHost closes only after the pending bytes are written, so the body is not
        // cut off.
        socket->disconnectFromHost();
        return;
    case LoopbackResponse::Kind::Flood: {
        socket->write(StatusAndHeaders(response, response.declareLength ? response.floodBytes : -1));
        auto sent = std::make_shared<qint64>(0);
        const qint64 total = response.floodBytes;
        // Refills the socket whenever it has drained, so memory stays at a few chunks.
        auto refill = [socket, sent, total, counter = m_floodSent] {
            static const QByteArray chunk(256 * 1024, 'x');
            while (socket->state() == QAbstractSocket::ConnectedState && *sent < total &&
                   socket->bytesToWrite() < 4 * chunk.size()) {
                const qint64 n = qMin<qint64>(chunk.size(), total - *sent);
                socket->write(chunk.constData(), n);
                *sent += n;
                *counter += n;
            }
            if (*sent >= total && socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, refill);
        refill();
        return;
    }
    case LoopbackResponse::Kind::Trickle: {
        socket->write(StatusAndHeaders(response, response.body.size()));
        socket->flush();
        auto* timer = new QTimer(socket);
        timer->setInterval(response.chunkIntervalMs);
        auto sent = std::make_shared<qsizetype>(0);
        // Each tick writes the next slice of the body; after the last one the timer stops and the
        // socket closes. The timer is a child of the socket, so it is deleted along with it.
        connect(timer, &QTimer::timeout, socket, [socket, timer, response, sent] {
            if (*sent >= response.body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(response.body.mid(*sent, response.chunkBytes));
            socket->flush();
            *sent += response.chunkBytes;
        });
        timer->start();
        return;
    }
    }
}
