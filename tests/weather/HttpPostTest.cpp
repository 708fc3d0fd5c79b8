/*
 * Tests the form-posting client against the loopback server: how lines become an urlencoded body,
 * which headers go out, how redirects and cookies are followed, and how each kind of failure ends.
 * The HttpTest fixture supplies the server, a status-line recorder and logTexts(). Each test posts
 * through HttpPostForm or an HttpPostClient, then inspects what the server recorded. Failures are
 * expected to show the same status text, and of the failure tests only the deadline and size
 * limits are expected to add an error-log line.
 */
#include "HttpTestFixture.h"

#include "weather/Http.h"
#include "weather/HttpPostClient.h"

#include <QElapsedTimer>

namespace {

// The one status-line text every failing post below must show, whatever the cause.
const QString kPostError = QStringLiteral("Server did not respond withing 15 seconds");

// An empty subclass gives the fixture tests of this file their own suite name.
class HttpPostTest : public HttpTest
{
};

} // namespace

TEST(HttpPostEncoding, EncodesOnlyTheListedCharactersOfEachValue)
{
    struct Case
    {
        QStringList lines;
        QByteArray body;
    };
    // Spaces and the characters * # % < > [ ] become %XX, while + and & and the other ASCII
    // punctuation in the cases below pass through unchanged.
    const QList<Case> cases = {
        // The sunrise/sunset form: one line of pairs keeps its "&" and "=".
        {{QStringLiteral("FFX=1&ID=AA&xxy=2024&xxm=3&xxd=9&st=TX&place=Dallas")},
         "FFX=1&ID=AA&xxy=2024&xxm=3&xxd=9&st=TX&place=Dallas"},
        {{QStringLiteral("place=Fort Worth")}, "place=Fort%20Worth"},
        {{QStringLiteral("v=*#%<> []")}, "v=%2A%23%25%3C%3E%20%5B%5D"},
        {{QStringLiteral("v=a+b&c")}, "v=a+b&c"},
        {{QStringLiteral("v=!\"$'(),-./:;?@\\^_`{|}~")}, "v=!\"$'(),-./:;?@\\^_`{|}~"},
        // Only the first "=" separates; later ones are part of the value and stay.
        {{QStringLiteral("q=a=b c")}, "q=a=b%20c"},
        // The name before the first "=" is left alone; so is a line without "=".
        {{QStringLiteral("my name=x y"), QStringLiteral("plain line")}, "my name=x%20y&plain line"},
        // Control characters and characters beyond ASCII (as UTF-8 bytes).
        {{QStringLiteral("v=a\tb\nc")}, "v=a%09b%0Ac"},
        {{QStringLiteral("place=Ca\u00f1on City")}, "place=Ca%C3%B1on%20City"},
        // One line is trimmed; several are joined with "&" as they are.
        {{QStringLiteral("  a=1  ")}, "a=1%20%20"},
        {{QStringLiteral("   plain   ")}, "plain"},
        {{QStringLiteral("a=1"), QStringLiteral("b=2"), QStringLiteral("c=")}, "a=1&b=2&c="},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // Names the failing case by its input lines joined with "|".
        SCOPED_TRACE(c.lines.join(u'|').toStdString());
        EXPECT_EQ(HttpPostClient::encodeForm(c.lines), c.body);
    }
}

TEST_F(HttpPostTest, PostsTheFormWithItsHeaders)
{
    server.route(QStringLiteral("/cgi-bin/aa_pap.pl"),
                 LoopbackResponse::text("Sunrise 7:12 a.m.", "text/html"));
    const QString body = HttpPostForm(server.url(QStringLiteral("/cgi-bin/aa_pap.pl")),
                                      {QStringLiteral("FFX=1&ID=AA&st=TX&place=Fort Worth")});
    EXPECT_EQ(body, QStringLiteral("Sunrise 7:12 a.m."));

    // The form post is the only request here, so the last request is the one sent by HttpPostForm.
    const LoopbackRequest r = server.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/cgi-bin/aa_pap.pl");
    EXPECT_EQ(r.body, "FFX=1&ID=AA&st=TX&place=Fort%20Worth");
    EXPECT_EQ(r.header("User-Agent"), "Mozilla/3.0 (compatible;Nimbora)");
    EXPECT_EQ(r.header("Pragma"), "no-cache");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    // The client is expected to send no Referer at all.
    EXPECT_FALSE(r.hasHeader("Referer"));
    // A successful post writes nothing to the status line.
    EXPECT_TRUE(status.texts().isEmpty());
}

TEST_F(HttpPostTest, FollowsRedirectsKeepingTheServersCookies)
{
    // The first answer both redirects and sets a cookie; the route at /result checks whether it
    // comes back.
    server.route(QStringLiteral("/form"), LoopbackResponse::redirect(server.url(QStringLiteral("/step")), 302)
                                              .withHeader("Set-Cookie", "sid=42; Path=/"));
    server.route(QStringLiteral("/step"),
                 LoopbackResponse::redirect(server.url(QStringLiteral("/result")), 307));
    // The Cookie header must be exactly "sid=42": the Path attribute is not sent back.
    server.route(QStringLiteral("/result"), [](const LoopbackRequest& r) {
        return r.header("Cookie") == "sid=42" ? LoopbackResponse::text("with cookie")
                                              : LoopbackResponse::text("without cookie");
    });
    EXPECT_EQ(HttpPostForm(server.url(QStringLiteral("/form")), {QStringLiteral("a=1")}),
              QStringLiteral("with cookie"));
    ASSERT_EQ(server.requests().size(), 3);
    // 302 goes on as a GET; the 307 after it repeats that GET.
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[1].method, "GET");
    EXPECT_EQ(server.requests()[2].method, "GET");

    // The cookie lived for that one request only.
    server.route(QStringLiteral("/again"), [](const LoopbackRequest& r) {
        return LoopbackResponse::text(r.hasHeader("Cookie") ? "cookie" : "clean");
    });
    EXPECT_EQ(HttpPostForm(server.url(QStringLiteral("/again")), {QStringLiteral("a=1")}),
              QStringLiteral("clean"));
}

TEST_F(HttpPostTest, GivesUpAfterFifteenRedirects)
{
    server.route(QStringLiteral("/loop"),
                 LoopbackResponse::redirect(server.url(QStringLiteral("/loop")), 307));
    HttpPostClient client;
    // The default limit that the error text and request count below depend on.
    ASSERT_EQ(client.maxRedirects(), 15);
    EXPECT_TRUE(client.post(server.url(QStringLiteral("/loop")), {QStringLiteral("a=1")}).isEmpty());
    EXPECT_EQ(client.errorString(), QStringLiteral("Too many redirects (more than 15)"));
    // The 307 repeats the POST with its body every time.
    for (const LoopbackRequest& r : server.requests())
        EXPECT_EQ(r.method + ' ' + r.body, "POST a=1");
    // 16 requests: the first post plus 15 followed redirects, after which the next redirect is
    // refused.
    EXPECT_EQ(server.requests().size(), 16);
    EXPECT_EQ(status.texts(), QStringList{kPostError});
    // Too many redirects shows on the status line but writes no error-log line.
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(HttpPostTest, FailuresShowTheStatusAndLogNothing)
{
    // Three ways a server can fail: never answering, answering 500, and dropping the connection.
    server.route(QStringLiteral("/silent"), LoopbackResponse::stall());
    server.route(QStringLiteral("/broken"), LoopbackResponse::error(500));
    server.route(QStringLiteral("/drop"), LoopbackResponse::drop());
    // The last two addresses are a port with nothing listening and a file: URL.
    const QStringList urls = {
        server.url(QStringLiteral("/silent")),  server.url(QStringLiteral("/broken")),
        server.url(QStringLiteral("/drop")),    LoopbackHttpServer::refusedBaseUrl() + QStringLiteral("/x"),
        QStringLiteral("file:///etc/hostname"),
    };
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        status.clear();
        HttpPostClient client;
        ASSERT_EQ(client.readTimeout(), 5000);
        // The default read timeout of 5000 ms is cut to 300 ms so the stalled route fails quickly.
        client.setReadTimeout(300);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(client.post(url, {QStringLiteral("a=1")}).isEmpty());
        // The 2000 ms bound shows that no case waits anywhere near the default timeout.
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_FALSE(client.errorString().isEmpty());
        EXPECT_EQ(status.texts(), QStringList{kPostError});
    }
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(HttpPostTest, RunsWhileAGetIsBusy)
{
    server.route(QStringLiteral("/slow"), LoopbackResponse::text("get").after(200));
    server.route(QStringLiteral("/sun"), LoopbackResponse::text("post"));
    QString posted;
    // Runs inside the server when /slow arrives, so the post is made while the delayed GET is
    // still waiting for its answer.
    server.setOnRequest([&](const LoopbackRequest& r) {
        if (r.path == QLatin1String("/slow"))
            posted = HttpPostForm(server.url(QStringLiteral("/sun")), {QStringLiteral("a=1")});
    });
    EXPECT_EQ(HttpGet(server.url(QStringLiteral("/slow"))), QStringLiteral("get"));
    // The post has finished, with its own answer, before the GET returns.
    EXPECT_EQ(posted, QStringLiteral("post"));
}

TEST(HttpOnline, OverrideDecidesAndTheSystemAnswerIsABoolean)
{
    // 0 forces offline, 1 forces online, and -1 below leaves the answer to the system check.
    Http::SetOnlineOverride(0);
    EXPECT_FALSE(IsOnline());
    Http::SetOnlineOverride(1);
    EXPECT_TRUE(IsOnline());
    Http::SetOnlineOverride(-1);
    // Whatever the machine's state, asking twice must give a stable answer without hanging.
    EXPECT_EQ(IsOnline(), IsOnline());
}

// At one byte per 100 ms, the 600 bytes would take 60 s, so the 1500 ms deadline is what stops it.
TEST_F(HttpPostTest, TrickleAndOversizedRepliesEndWithALogLine)
{
    // A byte every 100 ms never lets the read time-out fire; only the deadline ends it.
    server.route(QStringLiteral("/trickle"), LoopbackResponse::trickle(QByteArray(600, 'x'), 1, 100));
    server.route(QStringLiteral("/big"), LoopbackResponse::flood(600LL * 1024 * 1024, false));
    // The same 600 MiB flood with its flag set; both floods must be refused at the 1048576-byte
    // limit.
    server.route(QStringLiteral("/announced"), LoopbackResponse::flood(600LL * 1024 * 1024, true));
    const struct
    {
        const char* path;
        const char* error;
    } cases[] = {
        {"/trickle", "Transfer cut off after 1500 ms"},
        {"/big", "Reply larger than 1048576 bytes refused"},
        {"/announced", "Reply larger than 1048576 bytes refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        status.clear();
        HttpPostClient client;
        // The defaults are 15000 ms and 1 MiB; the deadline is then lowered so the trickle case
        // ends in 1.5 s.
        ASSERT_EQ(client.deadline(), 15000);
        ASSERT_EQ(client.maxBytes(), 1024 * 1024);
        client.setDeadline(1500);
        const QString url = server.url(QString::fromLatin1(c.path));
        EXPECT_TRUE(client.post(url, {QStringLiteral("a=1")}).isEmpty());
        EXPECT_EQ(client.errorString(), QString::fromLatin1(c.error));
        EXPECT_EQ(status.texts(), QStringList{kPostError});
        // A log line reads "HTTP POST: <error>: <url>", e.g. "HTTP POST: Transfer cut off after
        // 1500 ms: " followed by the trickle URL.
        EXPECT_TRUE(logTexts().contains(QStringLiteral("HTTP POST: ") + QString::fromLatin1(c.error) +
                                        QStringLiteral(": ") + url));
    }
}
