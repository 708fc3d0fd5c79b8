#pragma once

#include <functional>
#include <map>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QTcpServer;
class QTcpSocket;

// One request as it arrived at the loopback server.
struct LoopbackRequest
{
    QByteArray method; // "GET", "POST", ...
    QByteArray target; // path and query exactly as sent, e.g. "/MapClick.php?lat=1&lon=2"
    QString path;      // the target before "?"
    QString query;     // the target after "?", empty when there is none
    QList<QPair<QByteArray, QByteArray>> headers; // in the order sent, names as sent
    QByteArray body;

    // The first header of that name (case-insensitive), or an empty array.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// What the loopback server does with a request. Build one with the static makers.
struct LoopbackResponse
{
    enum class Kind
    {
        Answer,  // status, headers and body, then the connection is closed
        Stall,   // reads the request and never answers (the connection stays open)
        Trickle, // sends the headers at once, then the body in small pieces at an interval
        Drop,    // closes the connection without answering
    };

    Kind kind = Kind::Answer;
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;           // wait this long before acting
    int chunkBytes = 1;        // Trickle only
    int chunkIntervalMs = 100; // Trickle only

    static LoopbackResponse text(const QByteArray& body,
                                 const QByteArray& contentType = "text/plain; charset=utf-8");
    // A file's content; the content type is taken from the suffix unless given. A missing file
    // fails the running test and answers 404.
    static LoopbackResponse file(const QString& path, const QByteArray& contentType = QByteArray());
    static LoopbackResponse error(int status, const QByteArray& body = QByteArray());
    static LoopbackResponse redirect(const QString& location, int status = 302);
    static LoopbackResponse stall();
    static LoopbackResponse trickle(const QByteArray& body, int chunkBytes, int intervalMs);
    static LoopbackResponse drop();

    LoopbackResponse& withHeader(const QByteArray& name, const QByteArray& value);
    LoopbackResponse& after(int ms);
};

// A stand-in for the outside web services, on real sockets at 127.0.0.1 with a port chosen by
// the system. It lives on the thread that creates it and answers while that thread runs an event
// loop, which blocking downloads do, so tests drive it from the test body itself.
//
// Routes are looked up by the full target ("/path?query") first, then by the path alone; an
// unknown target gets the fallback (404 unless set). Every request is recorded.
//
//   LoopbackHttpServer server;
//   server.route("/MapClick.php", LoopbackResponse::file(FixturePath("dwml/dallas.xml")));
//   server.route("/slow", LoopbackResponse::stall());
//   QString url = server.url("/MapClick.php?lat=32.8&lon=-96.7");
class LoopbackHttpServer : public QObject
{
public:
    using Handler = std::function<LoopbackResponse(const LoopbackRequest&)>;

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>", without a trailing slash: the form the service settings take.
    QString baseUrl() const;
    // baseUrl() + pathAndQuery ("/x?y=1").
    QString url(const QString& pathAndQuery) const;

    void route(const QString& target, const LoopbackResponse& response);
    // Computes the answer per request (counts, echoes, answers that change over time).
    void route(const QString& target, Handler handler);
    void removeRoute(const QString& target);
    void setFallback(const LoopbackResponse& response);

    // Called for every complete request before it is answered, e.g. to start something while
    // a download is in flight.
    void setOnRequest(std::function<void(const LoopbackRequest&)> callback);

    // Stops listening: from now on connections to port() are refused. Open connections stay.
    void refuseConnections();

    const QList<LoopbackRequest>& requests() const;
    QList<LoopbackRequest> requestsTo(const QString& path) const;
    // The requests whose target (path and query as sent) starts with the given text, e.g.
    // "/meteograms/" or "/MapClick.php?lat=1".
    QList<LoopbackRequest> requestsStartingWith(const QByteArray& targetPrefix) const;
    // The newest request; an empty record when there was none.
    LoopbackRequest lastRequest() const;
    void clearRequests();
    // Runs the event loop until `count` requests in all have arrived; false on time-out.
    bool waitForRequests(int count, int timeoutMs = 5000);

    // An address on which nothing listens (a port that was just released).
    static QString refusedBaseUrl();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const LoopbackRequest& request);
    void act(QTcpSocket* socket, const LoopbackResponse& response, bool headOnly);
    LoopbackResponse answerFor(const LoopbackRequest& request);

    QTcpServer* m_server;
    quint16 m_port = 0;
    std::map<QString, Handler> m_routes;
    LoopbackResponse m_fallback;
    std::function<void(const LoopbackRequest&)> m_onRequest;
    QList<LoopbackRequest> m_requests;
    std::map<QTcpSocket*, QByteArray> m_buffers;
};
