/*
 * Tests HttpGet and HttpGetClient against the loopback server of the HttpTest fixture. Each
 * outcome is checked through the body, the request the server saw, the status texts and the
 * error-log lines. A failure leaves an empty body, the status text Error: downloading! and a log
 * pair of the reason and the client build line. The client has two time limits, a read time-out
 * between data and a watchdog over the whole transfer, and it checks a size limit as data arrives.
 * Only one GET runs at a time, and DownloadBusy must be false once a test's GETs end.
 */
#include "HttpTestFixture.h"

#include "weather/Http.h"
#include "weather/HttpGetClient.h"

#include <QElapsedTimer>

namespace {

const QString kDownloadError = QStringLiteral("Error: downloading!");

// An empty subclass gives these tests their own suite name on the shared fixture.
class HttpGetTest : public HttpTest
{
};

} // namespace

TEST_F(HttpGetTest, ReturnsTheBodyAndSendsTheProductHeaders)
{
    // The reply sets a cookie, so the test can show that it is never sent back.
    server.route(QStringLiteral("/MapClick.php"),
                 LoopbackResponse::file(FixturePath(QStringLiteral("dwml/denver-co-2020-12-30.xml")))
                     .withHeader("Set-Cookie", "session=abc"));

    const QString url = server.url(QStringLiteral("/MapClick.php?lat=39.74&lon=-104.99&FcstType=dwml"));
    const QString body = HttpGet(url);

    EXPECT_EQ(body, QString::fromUtf8(ReadFixture(QStringLiteral("dwml/denver-co-2020-12-30.xml"))));
    ASSERT_EQ(server.requests().size(), 1);
    const LoopbackRequest r = server.lastRequest();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.target, "/MapClick.php?lat=39.74&lon=-104.99&FcstType=dwml");
    // The user agent carries the program's version text; the Referer is a base address ending in a
    // slash.
    EXPECT_EQ(r.header("User-Agent"), ("Nimbora Web Service Client " + VersionText()).toUtf8());
    EXPECT_EQ(r.header("Referer"), (server.baseUrl() + u'/').toUtf8());
    EXPECT_FALSE(r.hasHeader("Pragma"));
    EXPECT_FALSE(r.hasHeader("Cookie"));
    EXPECT_TRUE(r.body.isEmpty());

    // The cookie of the first answer is not kept for the next request.
    EXPECT_FALSE(HttpGet(url).isEmpty());
    EXPECT_FALSE(server.lastRequest().hasHeader("Cookie"));

    // A good reply leaves no status text and no log line, and it clears the busy flag.
    EXPECT_TRUE(status.texts().isEmpty());
    EXPECT_TRUE(logTexts().isEmpty());
    EXPECT_FALSE(DownloadBusy());
}

TEST_F(HttpGetTest, RefererFollowsTheForecastServiceSetting)
{
    // The Referer comes from the forecast service setting, not from the address being fetched.
    ASSERT_TRUE(ServiceAddresses::SetAddress(QLatin1String(ServiceAddresses::kForecast),
                                             QStringLiteral("https://forecast.example.org/")));
    server.route(QStringLiteral("/x"), LoopbackResponse::text("ok"));
    EXPECT_EQ(HttpGet(server.url(QStringLiteral("/x"))), QStringLiteral("ok"));
    EXPECT_EQ(server.lastRequest().header("Referer"), "https://forecast.example.org/");
}

// The real limits: a server that accepts and never answers ends the GET after about 10 s.
TEST_F(HttpGetTest, SilentServerEndsWithinTheRealTimeLimits)
{
    server.route(QStringLiteral("/silent"), LoopbackResponse::stall());
    HttpGetClient client;
    // Both real limits are 10 s.
    ASSERT_EQ(client.readTimeout(), 10000);
    ASSERT_EQ(client.watchdogInterval(), 10000);

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(client.get(server.url(QStringLiteral("/silent"))).isEmpty());
    const qint64 elapsed = clock.elapsed();

    // The bounds allow one 10 s limit plus scheduling slack, not both limits in a row.
    EXPECT_GE(elapsed, 9900);
    EXPECT_LT(elapsed, 12000);
    EXPECT_EQ(status.texts(), QStringList{kDownloadError});
    // Either limit may end it first: the read time-out logs two lines, the watchdog four.
    const QStringList log = logTexts();
    ASSERT_GE(log.size(), 2);
    EXPECT_TRUE(log.at(log.size() - 2).startsWith(QStringLiteral("HTTP DOWNLOAD: ")));
    EXPECT_EQ(log.last(), clientBuild());
    // The last pair is always the final reason and the build line; a four-line log means the
    // watchdog logged Timed out! first.
    if (log.size() == 4)
        EXPECT_EQ(log.mid(0, 2), (QStringList{QStringLiteral("HTTP DOWNLOAD: Timed out!"), clientBuild()}));
    else
        EXPECT_EQ(log.size(), 2);
    EXPECT_FALSE(DownloadBusy());
}

TEST_F(HttpGetTest, ReadTimeOutEndsASilentServer)
{
    server.route(QStringLiteral("/silent"), LoopbackResponse::stall());
    HttpGetClient client;
    // A short read time-out under a long watchdog means only the read time-out can end this GET.
    client.setReadTimeout(300);
    client.setWatchdogInterval(5000);

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(client.get(server.url(QStringLiteral("/silent"))).isEmpty());
    EXPECT_LT(clock.elapsed(), 2000);

    // cutByWatchdog tells which limit ended the transfer.
    EXPECT_FALSE(client.cutByWatchdog());
    EXPECT_EQ(status.texts(), QStringList{kDownloadError});
    EXPECT_EQ(logTexts(),
              (QStringList{QStringLiteral("HTTP DOWNLOAD: Read timed out after 300 ms"), clientBuild()}));
}

TEST_F(HttpGetTest, WatchdogCutsASteadyTrickle)
{
    // 4 s of data, a byte every 20 ms: the read time-out never fires, the watchdog does.
    server.route(QStringLiteral("/trickle"), LoopbackResponse::trickle(QByteArray(200, 'x'), 1, 20));
    HttpGetClient client;
    client.setReadTimeout(700);
    // A byte every 20 ms keeps each gap below the 700 ms read time-out, so only the 1500 ms
    // watchdog can end the 4 s transfer; the elapsed bounds bracket that 1500.
    client.setWatchdogInterval(1500);

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(client.get(server.url(QStringLiteral("/trickle"))).isEmpty());
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 1450);
    EXPECT_LT(elapsed, 3500);

    EXPECT_TRUE(client.cutByWatchdog());
    EXPECT_EQ(status.texts(), QStringList{kDownloadError});
    // The watchdog logs two pairs: its Timed out!, then the cut-off reason.
    EXPECT_EQ(logTexts(),
              (QStringList{QStringLiteral("HTTP DOWNLOAD: Timed out!"), clientBuild(),
                           QStringLiteral("HTTP DOWNLOAD: Transfer cut off after 1500 ms"), clientBuild()}));
    EXPECT_FALSE(DownloadBusy());
}

TEST_F(HttpGetTest, SlowButCompleteTransferWithinTheLimitsSucceeds)
{
    // Two bytes every 30 ms send the ten bytes in five pieces, about 150 ms in all, well within
    // both limits.
    server.route(QStringLiteral("/trickle"), LoopbackResponse::trickle("0123456789", 2, 30));
    HttpGetClient client;
    client.setReadTimeout(2000);
    client.setWatchdogInterval(5000);
    EXPECT_EQ(client.get(server.url(QStringLiteral("/trickle"))), QStringLiteral("0123456789"));
    EXPECT_TRUE(status.texts().isEmpty());
}

TEST_F(HttpGetTest, SecondGetWhileOneRunsReturnsEmptyAtOnce)
{
    server.route(QStringLiteral("/slow"), LoopbackResponse::text("first").after(300));
    server.route(QStringLiteral("/other"), LoopbackResponse::text("second"));

    // busyInside starts false, so it also proves the hook ran.
    bool busyInside = false;
    QString nested = QStringLiteral("not called");
    qint64 nestedMs = -1;
    server.setOnRequest([&](const LoopbackRequest& r) {
        if (r.path != QLatin1String("/slow"))
            return;
        // Runs inside the first GET's wait, as a timer or a click would.
        busyInside = DownloadBusy();
        QElapsedTimer clock;
        clock.start();
        nested = HttpGet(server.url(QStringLiteral("/other")));
        nestedMs = clock.elapsed();
    });

    EXPECT_EQ(HttpGet(server.url(QStringLiteral("/slow"))), QStringLiteral("first"));
    EXPECT_TRUE(busyInside);
    EXPECT_TRUE(nested.isEmpty());
    // The nested GET returns at once, with no request, status text or log line; 50 ms is far below
    // the first reply's 300 ms delay.
    EXPECT_LT(nestedMs, 50);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/other")).isEmpty());
    EXPECT_TRUE(status.texts().isEmpty());
    EXPECT_TRUE(logTexts().isEmpty());
    EXPECT_FALSE(DownloadBusy());

    // Once the first has ended, GETs run again.
    server.setOnRequest(nullptr);
    EXPECT_EQ(HttpGet(server.url(QStringLiteral("/other"))), QStringLiteral("second"));
}

TEST_F(HttpGetTest, FailuresShowTheStatusAndLogTheReason)
{
    server.route(QStringLiteral("/missing"), LoopbackResponse::error(404, "gone"));
    server.route(QStringLiteral("/broken"), LoopbackResponse::error(500, "oops"));
    server.route(QStringLiteral("/moved"), LoopbackResponse::redirect(server.url(QStringLiteral("/target"))));
    server.route(QStringLiteral("/target"), LoopbackResponse::text("should not be fetched"));
    server.route(QStringLiteral("/drop"), LoopbackResponse::drop());

    struct Case
    {
        QString url;
        // This is matched as a prefix, so an empty value accepts any non-empty reason.
        QString logged;   // the reason, or its start when it comes from the network layer
        bool unreachable; // the network, not the service, failed: the update says "Offline"
    };
    const QList<Case> cases = {
        {.url = server.url(QStringLiteral("/missing")),
         .logged = QStringLiteral("HTTP/1.1 404 Not Found"),
         .unreachable = false},
        {.url = server.url(QStringLiteral("/broken")),
         .logged = QStringLiteral("HTTP/1.1 500 Internal Server Error"),
         .unreachable = false},
        // Redirects are not followed: the plain-http forecast address fails this way.
        {.url = server.url(QStringLiteral("/moved")),
         .logged = QStringLiteral("HTTP/1.1 302 Found"),
         .unreachable = false},
        // The host answered and hung up: a fault of the service.
        {.url = server.url(QStringLiteral("/drop")), .logged = QString(), .unreachable = false},
        {.url = LoopbackHttpServer::refusedBaseUrl() + QStringLiteral("/x"),
         .logged = QStringLiteral("Connection refused"),
         .unreachable = true},
        {.url = QStringLiteral("http://no-such-host.invalid/x"), .logged = QString(), .unreachable = true},
        // Addresses from downloaded documents must not reach local files.
        {.url = QStringLiteral("file:///etc/hostname"),
         .logged = QStringLiteral("Unsupported protocol \"file\""),
         .unreachable = false},
        {.url = QString(), .logged = QStringLiteral("Invalid address: "), .unreachable = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // Each case starts with no status texts and an emptied, reopened error log, so the checks
        // see only that case's output.
        status.clear();
        data.writeFile(QStringLiteral("error.log"), QByteArray());
        ErrorLog::Open(data.path() + QStringLiteral("error.log"));
        HttpGetClient client;
        client.setReadTimeout(3000);
        EXPECT_TRUE(client.get(c.url).isEmpty());
        EXPECT_FALSE(client.errorString().isEmpty());
        EXPECT_TRUE(client.errorString().startsWith(c.logged)) << client.errorString().toStdString();
        EXPECT_EQ(client.unreachable(), c.unreachable) << client.errorString().toStdString();
        EXPECT_EQ(status.texts(), QStringList{kDownloadError});
        EXPECT_EQ(logTexts(),
                  (QStringList{QStringLiteral("HTTP DOWNLOAD: ") + client.errorString(), clientBuild()}));
    }
    // The redirect target was never requested.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/target")).isEmpty());
    EXPECT_FALSE(DownloadBusy());
}

TEST_F(HttpGetTest, ServerThatStopsListeningRefusesConnections)
{
    server.route(QStringLiteral("/x"), LoopbackResponse::text("up"));
    EXPECT_EQ(HttpGet(server.url(QStringLiteral("/x"))), QStringLiteral("up"));
    server.refuseConnections();
    HttpGetClient client;
    EXPECT_TRUE(client.get(server.url(QStringLiteral("/x"))).isEmpty());
    EXPECT_EQ(client.errorString(), QStringLiteral("Connection refused"));
    // The refused attempt never reaches the server, so the server saw only the first request.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(HttpGetTest, BodyIsDecodedByItsCharset)
{
    struct Case
    {
        QByteArray contentType;
        QByteArray body;
        QString expected;
    };
    // An explicit charset wins; without one, valid UTF-8 is read as UTF-8 and anything else as
    // Latin-1. The literals are split after the escapes because a hex escape would otherwise
    // swallow the F as another hex digit.
    const QList<Case> cases = {
        {"text/xml; charset=ISO-8859-1",
         "72\xb0"
         "F",
         QStringLiteral("72\u00b0F")},
        {"text/xml; charset=\"utf-8\"",
         "72\xc2\xb0"
         "F",
         QStringLiteral("72\u00b0F")},
        {"text/xml",
         "72\xc2\xb0"
         "F",
         QStringLiteral("72\u00b0F")},
        // No charset and not UTF-8: older pages are Latin-1.
        {"text/xml",
         "72\xb0"
         "F",
         QStringLiteral("72\u00b0F")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType.toStdString());
        server.route(QStringLiteral("/t"), LoopbackResponse::text(c.body, c.contentType));
        EXPECT_EQ(HttpGet(server.url(QStringLiteral("/t"))), c.expected);
    }
}

TEST_F(HttpGetTest, OversizedRepliesAreRefusedAsTheyArrive)
{
    // 16 MiB is 16777216 bytes, the default limit that the log line at the end names.
    const qint64 forecastLimit = 16 * 1024 * 1024;
    const struct
    {
        const char* name;
        LoopbackResponse response;
        qint64 maxBytes; // 0: the client's default (the forecast document's limit)
        bool refused;
    } cases[] = {
        {"600 MB announced", LoopbackResponse::flood(600LL * 1024 * 1024, true), 0, true},
        {"600 MB without a length", LoopbackResponse::flood(600LL * 1024 * 1024, false), 0, true},
        {"one byte over a small limit", LoopbackResponse::flood(1024 * 1024 + 1, false), 1024 * 1024, true},
        {"exactly the limit", LoopbackResponse::flood(1024 * 1024, true), 1024 * 1024, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route(QStringLiteral("/big"), c.response);
        HttpGetClient client;
        // Each new client starts at the default limit, whatever the last case set.
        ASSERT_EQ(client.maxBytes(), forecastLimit);
        if (c.maxBytes)
            client.setMaxBytes(c.maxBytes);
        client.setWatchdogInterval(60000); // the size limit must end it, not the clock
        const QString body = client.get(server.url(QStringLiteral("/big")));
        if (c.refused) {
            EXPECT_TRUE(body.isEmpty());
            EXPECT_EQ(client.errorString(), QStringLiteral("Reply larger than %1 bytes refused: %2")
                                                .arg(client.maxBytes())
                                                .arg(server.url(QStringLiteral("/big"))));
        } else {
            // A reply of exactly the limit comes through whole.
            EXPECT_EQ(body.size(), c.maxBytes);
        }
        EXPECT_FALSE(DownloadBusy());
    }
    // The default-limit cases log the refusal with the limit and the address.
    EXPECT_TRUE(
        logTexts().contains(QStringLiteral("HTTP DOWNLOAD: Reply larger than 16777216 bytes refused: ") +
                            server.url(QStringLiteral("/big"))));
}
