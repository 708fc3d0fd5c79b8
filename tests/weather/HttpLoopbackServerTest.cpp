// The loopback double itself: other network tests rely on its routing and records.
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"
#include "weather/HttpGetClient.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

// The routes on the next two lines share the path /doc; the one that also names the query is
// picked for an exact target match, so /doc?id=1 gets "any query" and /doc?id=2 gets "id two".
TEST(LoopbackHttpServer, RoutesByFullTargetBeforePathAndRecordsRequests)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    EXPECT_TRUE(server.baseUrl().startsWith(QLatin1String("http://127.0.0.1:")));
    server.route(QStringLiteral("/doc"), LoopbackResponse::text("any query"));
    server.route(QStringLiteral("/doc?id=2"), LoopbackResponse::text("id two"));
    int calls = 0;
    // The handler sees each request and counts its calls: /count?a=b gives "1 a=b", then /count
    // with no query gives "2 " because the query is empty.
    server.route(QStringLiteral("/count"), [&calls](const LoopbackRequest& r) {
        return LoopbackResponse::text(QByteArray::number(++calls) + ' ' + r.query.toUtf8());
    });

    HttpGetClient client;
    EXPECT_EQ(client.get(server.url(QStringLiteral("/doc?id=1"))), QStringLiteral("any query"));
    EXPECT_EQ(client.get(server.url(QStringLiteral("/doc?id=2"))), QStringLiteral("id two"));
    EXPECT_EQ(client.get(server.url(QStringLiteral("/count?a=b"))), QStringLiteral("1 a=b"));
    EXPECT_EQ(client.get(server.url(QStringLiteral("/count"))), QStringLiteral("2 "));
    // With no route and no fallback the server answers 404, so the client returns an empty body
    // and keeps the status line as its error.
    EXPECT_TRUE(client.get(server.url(QStringLiteral("/unknown"))).isEmpty());
    EXPECT_EQ(client.errorString(), QStringLiteral("HTTP/1.1 404 Not Found"));

    server.setFallback(LoopbackResponse::text("fallback"));
    EXPECT_EQ(client.get(server.url(QStringLiteral("/unknown"))), QStringLiteral("fallback"));

    // Six recorded requests: two to /doc, two to /count and two to /unknown, the 404 included.
    ASSERT_EQ(server.requests().size(), 6);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/doc")).size(), 2);
    EXPECT_EQ(server.requests()[1].path, QStringLiteral("/doc"));
    EXPECT_EQ(server.requests()[1].query, QStringLiteral("id=2"));
    EXPECT_EQ(server.lastRequest().target, "/unknown");
    // A zero wait succeeds because the six requests are already on record.
    EXPECT_TRUE(server.waitForRequests(6, 0));
    server.clearRequests();
    // After clearing, nothing new arrives within 50 ms, and lastRequest on an empty record has an
    // empty method.
    EXPECT_FALSE(server.waitForRequests(1, 50));
    EXPECT_TRUE(server.lastRequest().method.isEmpty());
}

TEST(LoopbackHttpServer, ServesFilesWithTheirTypeAndDelaysAnswers)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    const QString file = FixturePath(QStringLiteral("dwml/austin-tx-2023-02-26-night-first-areadesc.xml"));
    server.route(QStringLiteral("/dwml"), LoopbackResponse::file(file).after(150));
    HttpGetClient client;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(client.get(server.url(QStringLiteral("/dwml"))).toUtf8(),
              ReadFixture(QStringLiteral("dwml/austin-tx-2023-02-26-night-first-areadesc.xml")));
    // The 150 ms delay is checked against 140 ms to leave some slack for timer granularity.
    EXPECT_GE(clock.elapsed(), 140);
}
