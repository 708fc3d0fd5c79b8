// The installed page data: templates that use every placeholder, the pictures the pages link,
// and an icon for every icon name the weather service's documents use.
#include "pages/TemplateFiller.h"

#include "support/TestDataFolder.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace {

QString installed(const QString& relative)
{
    // The macro must expand to a string literal, since it is joined to "/" by literal
    // concatenation at compile time.
    return QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/") + relative;
}

QString readInstalled(const QString& relative)
{
    QFile f(installed(relative));
    // An unreadable file yields an empty string, so the isEmpty assertion or the contains checks
    // fail.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every placeholder the conditions template must contain; only the first test uses this list.
const QStringList kPlaceholders = {
    "{[clrloc_back]}",  "{[clrtd_back]}",  "{[clrfoot_back]}", "{[clrbigtemp]}", "{[icon]}",
    "{[staid]}",        "{[morewx]}",      "{[lat]}",          "{[lon]}",        "{[elevation]}",
    "{[measuremnt]}",   "{[downld]}",      "{[ALERT1]}",       "{[ALERT2]}",     "{[tm]}",
    "{[sup]}",          "{[report_loc]}",  "{[dnam]}",         "{[sum]}",        "{[winds]}",
    "{[windt]}",        "{[windgust]}",    "{[tmp]}",          "{[flik]}",       "{[ut]}",
    "{[ud]}",           "{[ur]}",          "{[us]}",           "{[bard]}",       "{[barr]}",
    "{[hmid]}",         "{[dewp]}",        "{[vis]}",          "{[sunr]}",       "{[suns]}",
    "{[age]}",          "{[clrloc_text]}", "{[clrbody_back]}", "{[clrtext]}",    "{[clrmuted]}",
    "{[clrfoot_text]}", "{[clrlink]}"};

} // namespace

TEST(InstalledPages, ConditionsTemplateUsesEveryPlaceholderAndAlertClass)
{
    const QString page = readInstalled("Html/templates/conditions.html");
    ASSERT_FALSE(page.isEmpty());
    for (const QString& placeholder : kPlaceholders)
        EXPECT_TRUE(page.contains(placeholder)) << placeholder.toStdString();
    for (const char* cls : {".tdalert", ".alerttitle", ".alerttxt"})
        EXPECT_TRUE(page.contains(QLatin1String(cls))) << cls;

    // Filled with a full record, nothing of the placeholder syntax is left.
    TNOAAWeather w;
    // Every slot gets a value such as "v0", so the fill has text for each slot the template reads.
    for (int i = 0; i < TNOAAWeather::SlotCount; ++i)
        w.slot(i) = QStringLiteral("v%1").arg(i);
    TemplateValues values;
    values.weather = &w;
    values.alert = {"/d/Temp/alert.txt", "... FLOOD WATCH --", true};
    const QString filled = TemplateFiller::FillLines(page.split('\n'), values).join('\n');
    // Any "{[" still present is a placeholder the filler did not replace.
    EXPECT_FALSE(filled.contains("{[")) << filled.toStdString();
    // The alert text is given as "... FLOOD WATCH --"; the check expects it after the alerttxt
    // class, with the leading dots gone.
    EXPECT_TRUE(filled.contains("class=\"alerttxt\"> FLOOD WATCH"));
}

TEST(InstalledPages, OtherPagesExist)
{
    EXPECT_TRUE(readInstalled("Html/templates/noalerts.html").contains("{[dnam]}"));
    EXPECT_TRUE(readInstalled("Html/error.html").contains("<html"));
    EXPECT_TRUE(readInstalled("Html/plotter.html").contains("../Temp/plotter.png"));
    const QString radar = readInstalled("Html/templates/local_radar.html");
    for (const char* placeholder : {"{[width]}", "{[height]}", "{[staid]}", "{[lat]}", "{[lon]}"})
        EXPECT_TRUE(radar.contains(QLatin1String(placeholder))) << placeholder;
    for (const char* file :
         {"Html/images/404.gif", "Html/images/alert.gif", "Html/images/printer.gif",
          "Html/images/clearicon.ico", "Html/images/WEATHERALERT.ICO", "Html/images/na.ico",
          "Html/images/icons/na.ico", "Sounds/RedAlert.wav", "Sounds/Dzing.wav", "Sounds/Camera.wav"})
        EXPECT_TRUE(QFile::exists(installed(file))) << file;
    QFile gif(installed("Html/images/alert.gif"));
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    // The first six bytes name the GIF89a format, the GIF version that can mark a palette entry as
    // transparent.
    EXPECT_TRUE(gif.read(6) == "GIF89a");
}

TEST(InstalledPages, PagePicturesAreTransparentAroundTheirShapes)
{
    struct Case
    {
        const char* file;
        QPoint outside; // a pixel outside the drawn shape
        QPoint inside;
    };
    // Each inside point lies on the drawn shape of its picture; (0, 0) must stay clear, or the
    // page shows a coloured corner.
    const Case cases[] = {
        {.file = "Html/images/alert.gif", .outside = {0, 0}, .inside = {70, 11}},
        {.file = "Html/images/printer.gif", .outside = {0, 0}, .inside = {15, 18}},
        {.file = "Html/images/404.gif", .outside = {0, 0}, .inside = {43, 43}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QImage image(installed(QString::fromLatin1(c.file)));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(qAlpha(image.pixel(c.outside)), 0) << "shows a coloured corner on the page";
        EXPECT_EQ(qAlpha(image.pixel(c.inside)), 255);
    }
}

TEST(InstalledPages, IconPackCoversTheServiceIconNames)
{
    // Every plain icon name in the real documents, plus the service's published names.
    QStringList names = {
        "skc",       "nskc",      "few",      "nfew",      "sct",      "nsct",      "bkn",      "nbkn",
        "ovc",       "novc",      "ra",       "nra",       "shra",     "nshra",     "tsra",     "ntsra",
        "sn",        "nsn",       "ra_sn",    "nra_sn",    "fzra",     "nfzra",     "fg",       "nfg",
        "hz",        "hot",       "cold",     "ncold",     "wind_skc", "nwind_skc", "wind_ovc", "nwind_ovc",
        "scttsra",   "nscttsra",  "hi_tsra",  "hi_ntsra",  "hi_shwrs", "hi_nshwrs", "ip",       "nip",
        "raip",      "nraip",     "snip",     "nsnip",     "ra_fzra",  "nra_fzra",  "fzra_sn",  "nfzra_sn",
        "minus_ra",  "nminus_ra", "blizzard", "nblizzard", "du",       "ndu",       "fu",       "nfu",
        "tor",       "ntor",      "fc",       "nfc",       "hur_warn", "hur_watch", "ts_warn",  "ts_watch",
        "ts_nowarn", "na"};
    // Captures the lowercase name and any trailing digits of each linked picture. Joined together,
    // a link such as nsn30.png yields "nsn30", so percentage variants found in the documents are
    // checked as files of their own.
    static const QRegularExpression link(QStringLiteral("/([a-z_]+)(\\d*)\\.png"));
    // The pattern only matches lowercase ASCII, so reading the fixtures as Latin-1 cannot change
    // what it finds.
    for (const QString& file : QDir(FixturePath("dwml")).entryList({"*.xml"})) {
        const QString doc = QString::fromLatin1(ReadFixture("dwml/" + file));
        for (auto it = link.globalMatch(doc); it.hasNext();) {
            const auto m = it.next();
            names << m.captured(1) + m.captured(2);
        }
    }
    const QString pack = installed("Html/images/conditions/noaa/");
    // Each name needs both a page picture (.png) and an icon (.ico) under icons/.
    for (const QString& name : names) {
        EXPECT_TRUE(QFile::exists(pack + name + ".png")) << name.toStdString();
        EXPECT_TRUE(QFile::exists(pack + "icons/" + name + ".ico")) << name.toStdString();
    }
    // These names must also exist for every rain percentage from 10 to 100 in steps of 10, as the
    // name plus the number (for example ra30.png). Only the .png form is required here.
    for (const char* name : {"ra", "nshra", "tsra", "hi_nshwrs", "sn", "ra_sn", "fzra", "nscttsra"}) {
        for (int pct = 10; pct <= 100; pct += 10)
            EXPECT_TRUE(QFile::exists(pack + QLatin1String(name) + QString::number(pct) + ".png"))
                << name << pct;
    }
}
