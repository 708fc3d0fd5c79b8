/*
 * Serves fixed HTTP replies on a loopback port that the system picks. The constructor accepts
 * connections and sends every readyRead to serve(). serve() buffers bytes per socket until a whole
 * header block has arrived, parses it into a Request appended to the shared log, and looks up an
 * Answer registered by route(). It then writes one reply and closes the connection, so each
 * connection answers a single request. Bytes after the header block stay in the socket's buffer
 * property and are never parsed.
 */
#include "StaticHttpServer.h"

#include <QTcpSocket>

StaticHttpServer::StaticHttpServer(QObject* parent) : QObject(parent)
{
    // Port 0 lets the system choose a free port, which baseUrl() reads back through serverPort().
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // This loops because one newConnection signal may stand for several pending sockets.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            // deleteLater on disconnect frees the socket once serve() has called
            // disconnectFromHost().
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString StaticHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void StaticHttpServer::route(const QByteArray& path, const QByteArray& body, const QByteArray& contentType,
                             int status)
{
    m_routes.insert(path, Answer{body, contentType, status});
}

QList<StaticHttpServer::Request> StaticHttpServer::requestsFor(const QByteArray& path) const
{
    QList<Request> found;
    for (const Request& r : m_requests)
        if (r.target.startsWith(path))
            found.append(r);
    return found;
}

void StaticHttpServer::serve(QTcpSocket* socket)
{
    // Partial reads are kept in a dynamic property on the socket, so no per-connection map is
    // needed.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    // Anything after the blank line is kept for a later read, not treated as part of this request.
    socket->setProperty("buffer", buffer.mid(end + 4));
    // Splitting on a bare newline leaves a trailing carriage return on each line, which trimmed()
    // removes below.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        // colon > 0 skips lines with no header name, such as ones starting with a colon or holding
        // none.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    m_requests.append(request);

    Answer answer{"not found", "text/plain", 404};
    // The exact target is tried first so that a route naming a query wins; otherwise the query is
    // cut, so "/a.png?x=1" falls back to the "/a.png" route.
    if (m_routes.contains(request.target))
        answer = m_routes.value(request.target);
    else {
        const QByteArray path = request.target.left(
            request.target.indexOf('?') < 0 ? request.target.size() : request.target.indexOf('?'));
        if (m_routes.contains(path))
            answer = m_routes.value(path);
    }
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) +
                       (answer.status == 200 ? " OK" : " Error") + "\r\nContent-Type: " + answer.type +
                       "\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                       "\r\nConnection: close\r\n\r\n" + answer.body;
    socket->write(reply);
    socket->disconnectFromHost();
}
