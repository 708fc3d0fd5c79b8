#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

// A tiny HTTP/1.1 server on 127.0.0.1 for page and picture tests: fixed answers by path (the
// query is ignored unless a route names it), every request recorded with its headers.
class StaticHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray target;                     // path and query as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit StaticHttpServer(QObject* parent = nullptr);

    // "http://127.0.0.1:<port>" without a trailing slash.
    QString baseUrl() const;
    void route(const QByteArray& path, const QByteArray& body, const QByteArray& contentType = "text/html",
               int status = 200);
    const QList<Request>& requests() const { return m_requests; }
    // The requests whose target starts with the given path.
    QList<Request> requestsFor(const QByteArray& path) const;

private:
    struct Answer
    {
        QByteArray body;
        QByteArray type;
        int status = 200;
    };
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_routes;
    QList<Request> m_requests;
};
