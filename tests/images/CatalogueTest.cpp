// The image catalogue (maps.xml) and the file-name rule for downloaded pictures.
#include "config/ServiceAddresses.h"
#include "images/ImageCatalogue.h"
#include "images/ImageFileName.h"
#include "platform/DataSeeder.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QUrl>

namespace {

// Joins a region's maps as "name=url" with '|' in catalogue order, so one string comparison checks
// names, addresses and order.
QString mapsSummary(const ImageCatalogue& catalogue, const QString& region)
{
    QStringList parts;
    for (const CatalogueMap& map : catalogue.maps(region))
        parts << map.name + u'=' + map.url;
    return parts.join(u'|');
}

} // namespace

TEST(ImageCatalogueTest, RegionsPairNamesWithAddressesAndResolveServiceKeys)
{
    TestDataFolder data;
    ASSERT_TRUE(
        ServiceAddresses::SetAddress(QStringLiteral("RadarImages"), QStringLiteral("http://127.0.0.1:9")));
    const QString path = data.writeFile(QStringLiteral("maps.xml"), R"(<?xml version="1.0"?>
<maps>
  <region name="West">
    <map><name>Loop</name><url>{RadarImages}/ridge/standard/PACNORTHWEST_loop.gif</url></map>
    <map><name>Broken</name></map>
    <map><url>http://example.invalid/orphan.gif</url></map>
    <map><name>Odd</name><url>{NoSuchService}/x.gif</url></map>
    <map><name>Other host</name><url>{RadarImages}@evil.invalid/x.gif</url></map>
    <map><name>Other port</name><url>{RadarImages}:8080/x.gif</url></map>
    <map><name>Local file</name><url>file:///etc/hostname.gif</url></map>
    <map><name>Script</name><url>javascript:alert(1)//.gif</url></map>
    <map><name>Service root</name><url>{RadarImages}</url></map>
    <map><name>Still</name><url>https://example.invalid/still.jpg</url><note>ignored</note></map>
  </region>
  <region name="East">
    <map><name>One</name><url>https://example.invalid/1.gif</url></map>
  </region>
  <region name="West">
    <map><name>Later</name><url>https://example.invalid/later.png</url></map>
  </region>
</maps>)");

    ImageCatalogue catalogue;
    ASSERT_TRUE(catalogue.load(path)) << catalogue.errorString().toStdString();
    // A region named twice appears once, in its first place, and its maps are joined in file
    // order, so Later comes last in West.
    EXPECT_EQ(catalogue.regionNames(), (QStringList{"West", "East"}));
    // A map lacking its url or name is skipped: the ones after it keep their own addresses.
    EXPECT_EQ(mapsSummary(catalogue, "West"),
              "Loop=http://127.0.0.1:9/ridge/standard/PACNORTHWEST_loop.gif|Service root=http://127.0.0.1:9|"
              "Still=https://example.invalid/still.jpg|Later=https://example.invalid/later.png");
    // A service key must end at "/" or the end: "{Key}@host" and "{Key}:port" would name another
    // server. Only web addresses are pictures.
    const QString warnings = catalogue.warnings().join('\n');
    // Seven warnings: one for the map without a url and one for the map without a name, three
    // unknown-service cases (an unknown key, the key followed by '@', the key followed by ':'),
    // and two non-web schemes. The extra <note> element gives none.
    EXPECT_EQ(catalogue.warnings().size(), 7) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains("no url"));
    EXPECT_EQ(warnings.count("unknown service"), 3) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains("\"Local file\": not an http or https address")) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains("\"Script\": not an http or https address")) << warnings.toStdString();
}

TEST(ImageCatalogueTest, UnreadableFilesGiveAClearErrorAndNoRegions)
{
    struct Case
    {
        const char* name;
        const char* content; // nullptr: no file at all
        const char* expected;
    };
    const Case cases[] = {
        {.name = "missing", .content = nullptr, .expected = "could not be read"},
        {.name = "empty", .content = "  \n", .expected = "is empty"},
        {.name = "not XML", .content = "<maps><region name='a'>", .expected = "not valid XML"},
        {.name = "other root", .content = "<catalog/>", .expected = "no <maps> root"},
    };
    for (const Case& c : cases) {
        TestDataFolder data;
        // data.path() ends in a slash. In the missing case the file is never written.
        const QString path = data.path() + QStringLiteral("maps.xml");
        if (c.content)
            data.writeFile(QStringLiteral("maps.xml"), c.content);
        ImageCatalogue catalogue;
        EXPECT_FALSE(catalogue.load(path)) << c.name;
        EXPECT_TRUE(catalogue.errorString().contains(QLatin1String(c.expected)))
            << c.name << ": " << catalogue.errorString().toStdString();
        // A failed load leaves no regions.
        EXPECT_TRUE(catalogue.regionNames().isEmpty()) << c.name;
    }
}

// The maps.xml in the installed data folder loads with no warnings and has the listed regions.
// Every map is an https address on one of the four service hosts, with a picture file name.
TEST(ImageCatalogueTest, InstalledCatalogueIsCompleteAndUsesOnlyServiceHosts)
{
    TestDataFolder data; // default service addresses
    ImageCatalogue catalogue;
    ASSERT_TRUE(catalogue.load(DataSeeder::InstalledDataFolder() + QStringLiteral("/maps.xml")))
        << catalogue.errorString().toStdString();
    EXPECT_TRUE(catalogue.warnings().isEmpty()) << catalogue.warnings().join('\n').toStdString();
    for (const char* region : {"United States", "Alaska", "Hawaii", "Puerto Rico", "Tropics", "Northeast",
                               "Pacific Northwest", "Southern Plains"})
        EXPECT_TRUE(catalogue.regionNames().contains(QLatin1String(region))) << region;

    const QStringList hosts{ServiceAddresses::RadarImages(), ServiceAddresses::SatelliteImages(),
                            ServiceAddresses::TropicalImages(), ServiceAddresses::NationalMap()};
    int loops = 0;
    for (const QString& region : catalogue.regionNames()) {
        EXPECT_FALSE(catalogue.maps(region).isEmpty()) << region.toStdString();
        for (const CatalogueMap& map : catalogue.maps(region)) {
            const QUrl url(map.url);
            EXPECT_EQ(url.scheme(), "https") << map.url.toStdString();
            // The host is compared as scheme plus "://" plus host, the form the service addresses
            // are expected to have here.
            EXPECT_TRUE(hosts.contains(url.scheme() + "://" + url.host())) << map.url.toStdString();
            EXPECT_TRUE(ImageFileName::IsPicture(ImageFileName::FromUrl(map.url))) << map.url.toStdString();
            // The comparison adds 1 for each radar loop.
            loops += map.url.endsWith(QLatin1String("_loop.gif"));
        }
    }
    EXPECT_GE(loops, 10); // a radar loop for the nation and every region
}

TEST(ImageFileNameTest, AddressesBecomeSafeNamesInsideTemp)
{
    struct Case
    {
        const char* name;
        const char* url;
        const char* file;
        bool picture;
    };
    // FromUrl keeps the last path part after '/' or '\\' and turns the query and runs of unsafe
    // characters into single '_'. It drops ".." and leading dots and puts a lower-case picture
    // ending last, with jpeg as jpg. For example, "map.JPG?v=2&s=big" gives "map_v_2_s_big.jpg",
    // and an address ending in '/' gives "image".
    const Case cases[] = {
        {.name = "plain gif",
         .url = "https://h/ridge/CONUS_loop.gif",
         .file = "CONUS_loop.gif",
         .picture = true},
        {.name = "query after jpeg",
         .url = "https://h/a/map.JPG?v=2&s=big",
         .file = "map_v_2_s_big.jpg",
         .picture = true},
        // The saved name used to keep the address's ending, and the views served a ".html" as a
        // page: the picture's ending is what the copy ends in.
        {.name = "page ending after the picture's",
         .url = "http://h/poly.gif?.html",
         .file = "poly_html.gif",
         .picture = true},
        {.name = "web page", .url = "https://h/index.html", .file = "index_html", .picture = false},
        {.name = "no scheme", .url = "radar.png", .file = "radar_png", .picture = false},
        {.name = "local file", .url = "file:///tmp/radar.png", .file = "radar_png", .picture = false},
        {.name = "other scheme", .url = "ftp://h/radar.gif", .file = "radar_gif", .picture = false},
        {.name = "parent via backslash",
         .url = "https://h/x/..\\..\\evil.gif",
         .file = "evil.gif",
         .picture = true},
        {.name = "leading dots", .url = "https://h/...bashrc.png", .file = "bashrc.png", .picture = true},
        {.name = "encoded slash stays text",
         .url = "https://h/a%2F..%2Fb.gif",
         .file = "a_2F_2Fb.gif",
         .picture = true},
        {.name = "unsafe query characters",
         .url = "https://h/m.gif?a=<x>;rm -rf",
         .file = "m_a_x_rm_-rf.gif",
         .picture = true},
        {.name = "ends in slash", .url = "https://h/dir/", .file = "image", .picture = false},
        {.name = "bitmap inside",
         .url = "https://h/show.php?f=a.bmp",
         .file = "show_php_f_a.bmp",
         .picture = true},
        {.name = "long jpeg ending", .url = "https://h/x.jpeg", .file = "x.jpg", .picture = true},
    };
    for (const Case& c : cases) {
        const QString file = ImageFileName::FromUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(file, QString::fromUtf8(c.file)) << c.name;
        // Whatever the input, the name has no separator, no ".." and no leading dot, so it stays a
        // single entry in the folder it is saved to.
        EXPECT_FALSE(file.contains(u'/') || file.contains(u'\\') || file.contains(QLatin1String("..")) ||
                     file.startsWith(u'.'))
            << c.name;
        EXPECT_EQ(ImageFileName::IsPicture(file), c.picture) << c.name;
    }
    // Names are capped at 120 characters even for a path of 500 characters.
    EXPECT_LE(ImageFileName::FromUrl(QStringLiteral("https://h/") + QString(500, u'a') + ".gif").size(), 120);
}

TEST(ImageFileNameTest, APictureIsNamedByItsEndingAndItsDecodedFormat)
{
    const struct
    {
        const char* name;
        const char* file;
        bool picture;
    } endings[] = {
        {.name = "gif", .file = "radar.gif", .picture = true},
        {.name = "upper case", .file = "RADAR.JPEG", .picture = true},
        {.name = "page after a picture ending", .file = "poly.gif?.html", .picture = false},
        {.name = "picture ending inside", .file = "a.png.html", .picture = false},
        {.name = "no ending", .file = "png", .picture = false},
    };
    // Only the final ending counts, in any case: a picture ending followed by anything else is not
    // a picture.
    for (const auto& c : endings)
        EXPECT_EQ(ImageFileName::IsPicture(QLatin1String(c.file)), c.picture) << c.name;

    const struct
    {
        const char* format;
        const char* file; // "" when the pages do not show the format
    } formats[] = {
        {.format = "gif", .file = "radar.gif"}, {.format = "jpeg", .file = "radar.jpg"},
        {.format = "png", .file = "radar.png"}, {.format = "svg", .file = ""},
        {.format = "webp", .file = ""},
    };
    for (const auto& c : formats) {
        // An ending exists only for the formats the pages show, gif, jpeg as jpg, and png.
        // WithExtension replaces the ".gif" of "radar.gif" with it.
        const QString extension = ImageFileName::ExtensionForFormat(c.format);
        EXPECT_EQ(extension.isEmpty() ? QString() : ImageFileName::WithExtension("radar.gif", extension),
                  QLatin1String(c.file))
            << c.format;
    }
}
