// nimbora-cli image and nimbora-cli maps, run as the built program against a loopback server.
#include "support/CliRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

class ImageCliTest : public ::testing::Test
{
protected:
    // Runs the built program as a separate process and returns its exit code together with its
    // captured stdout (out) and stderr (err).
    CliRun run(const QStringList& args) { return RunCli(args, CliEnvironment(appData.path())); }
    QString dataFile(const QString& name) const
    {
        // For example, name "Temp/CONUS_loop.gif" gives "<folder>/Nimbora/Temp/CONUS_loop.gif",
        // the path the CLI's JSON is expected to report.
        return appData.path() + QStringLiteral("/Nimbora/") + name;
    }
    void write(const QString& name, const QByteArray& content)
    {
        // QFile::open does not create missing directories, so the Nimbora folder is made first.
        // The ASSERT below returns only from this helper, not from the calling test.
        QDir().mkpath(appData.path() + QStringLiteral("/Nimbora"));
        QFile f(dataFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QTemporaryDir appData;
    LoopbackHttpServer server;
};

} // namespace

TEST_F(ImageCliTest, ImagePrintsThePictureOrTheReason)
{
    server.route("/ridge/standard/CONUS_loop.gif", LoopbackResponse::file(FixturePath("images/loop.gif")));
    server.route("/err.gif", LoopbackResponse::text("<html>oops</html>", "text/html"));
    server.route("/poly.gif",
                 LoopbackResponse::text(ReadFixture("images/still.gif") + "<html><script>x</script></html>",
                                        "text/html"));
    // 600 MiB sent without a declared length, so only counting the bytes as they arrive can stop
    // it at the CLI's 32 MiB limit named in the expected message.
    server.route("/endless.gif", LoopbackResponse::flood(600LL * 1024 * 1024, false));

    // The copy is named after the address's last path segment and placed under Temp. The JSON
    // carries the decoded size and frame count of the animated fixture, 60x40 with 12 frames.
    CliRun saved = run({"image", server.url("/ridge/standard/CONUS_loop.gif")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.constData();
    const QJsonObject o = QJsonDocument::fromJson(saved.out).object();
    EXPECT_EQ(o["path"].toString(), dataFile("Temp/CONUS_loop.gif"));
    EXPECT_EQ(o["width"].toInt(), 60);
    EXPECT_EQ(o["height"].toInt(), 40);
    EXPECT_EQ(o["frames"].toInt(), 12);
    EXPECT_TRUE(QFile::exists(dataFile("Temp/CONUS_loop.gif")));

    // An address whose name would end as a page: the copy ends as what it decodes as.
    CliRun renamed = run({"image", server.url("/poly.gif?.html")});
    ASSERT_EQ(renamed.exitCode, 0) << renamed.err.constData();
    // The query folds into the name: "poly.gif?.html" becomes "poly_html.gif", with the extension
    // taken from the decoded format.
    EXPECT_EQ(QJsonDocument::fromJson(renamed.out).object()["path"].toString(),
              dataFile("Temp/poly_html.gif"));
    EXPECT_EQ(QJsonDocument::fromJson(renamed.out).object()["format"].toString(), "gif");

    struct Case
    {
        const char* name;
        QString url;
        const char* expected;
    };
    // "/none.png" has no route, hence the 404 case. The .html address and the file address are
    // refused before any download with "not a picture address".
    const Case failures[] = {
        {.name = "error page", .url = server.url("/err.gif"), .expected = "Failed to load : err.gif"},
        {.name = "404", .url = server.url("/none.png"), .expected = "File Download Failed : none.png"},
        {.name = "web page", .url = server.url("/a.html"), .expected = "not a picture address"},
        {.name = "local file", .url = "file:///etc/passwd.gif", .expected = "not a picture address"},
        {.name = "endless reply",
         .url = server.url("/endless.gif"),
         .expected = "File Download Failed : endless.gif (larger than 32 MiB)"},
    };
    for (const Case& c : failures) {
        const CliRun failed = run({"image", c.url});
        EXPECT_EQ(failed.exitCode, 1) << c.name;
        EXPECT_TRUE(failed.err.contains(c.expected)) << c.name << ": " << failed.err.constData();
        // On failure nothing reaches stdout, so a script that parses the JSON output gets no half
        // result; the reason goes to stderr only.
        EXPECT_TRUE(failed.out.isEmpty()) << c.name;
    }
    // Each failure left its line in error.log, as the Weather Images page's do.
    QFile log(dataFile("error.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "no error.log";
    const QByteArray logged = log.readAll();
    // Download failures are logged as "<address>: <reason>". For the two refused addresses only
    // the address itself is checked.
    for (const char* line : {"/err.gif: ", "/none.png: ", "/a.html", "file:///etc/passwd.gif",
                             "/endless.gif: larger than 32 MiB"})
        EXPECT_TRUE(logged.contains(line)) << line << " not in: " << logged.constData();
}

TEST_F(ImageCliTest, MapsListsTheCatalogueWithTheServiceHosts)
{
    // The settings.ini lines are CRLF-terminated. Pointing RadarImages at the loopback server
    // makes the installed catalogue's first map resolve to "/ridge/standard/CONUS_loop.gif" on
    // that host, which is what the check at the end of this block compares.
    write("settings.ini", ("[Services]\r\nRadarImages=" + server.baseUrl() + "\r\n").toUtf8());
    CliRun listed = run({"maps"}); // the installed catalogue
    ASSERT_EQ(listed.exitCode, 0) << listed.err.constData();
    const QJsonArray regions = QJsonDocument::fromJson(listed.out).array();
    ASSERT_FALSE(regions.isEmpty());
    EXPECT_EQ(regions[0].toObject()["region"].toString(), "United States");
    const QString first = regions[0].toObject()["maps"].toArray()[0].toObject()["url"].toString();
    EXPECT_EQ(first, server.url("/ridge/standard/CONUS_loop.gif"));

    // A maps.xml in the data folder replaces the installed catalogue. Map A has no url, so it is
    // dropped with a warning on stderr, leaving one map and exit code 0.
    write("maps.xml", "<maps><region name='R'><map><name>A</name></map>"
                      "<map><name>B</name><url>https://h/b.gif</url></map></region></maps>");
    listed = run({"maps"});
    ASSERT_EQ(listed.exitCode, 0);
    EXPECT_TRUE(listed.err.contains("no url, skipped")) << listed.err.constData();
    EXPECT_EQ(QJsonDocument::fromJson(listed.out).array()[0].toObject()["maps"].toArray().size(), 1);

    // A truncated document makes the run fail with exit code 1 instead of listing an empty
    // catalogue.
    write("maps.xml", "<maps><region");
    listed = run({"maps"});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_TRUE(listed.err.contains("not valid XML")) << listed.err.constData();
}
