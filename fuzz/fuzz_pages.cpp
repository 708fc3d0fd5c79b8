// libFuzzer target: text from downloaded documents and search pages going into the local pages
// and addresses. Whatever the bytes, a written page holds no markup but the template's own,
// picture sources are web addresses or "#", and the search page's reader hands on only
// coordinates, office and station codes of the accepted forms.
#include "base/AppGlobals.h"
#include "config/ServiceAddresses.h"
#include "locations/SearchPageReader.h"
#include "pages/HtmlText.h"
#include "pages/PageFiles.h"
#include "weather/PlaceCodes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QStringList>

namespace {

const QByteArray kTemplate = "<p>{[staid]} {[LAT]},{[lon]}</p><a href=\"x?s={[staid]}\">{[width]}</a>";

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool noMarkup(const QString& text)
{
    return !text.contains(u'<') && !text.contains(u'>') && !text.contains(u'"') && !text.contains(u'\'');
}

QString dataFolder()
{
    static const QString folder = [] {
        char name[] = "/tmp/nimbora-fuzz-XXXXXX";
        const QString made = QString::fromLocal8Bit(mkdtemp(name)) + u'/';
        QDir().mkpath(made + QStringLiteral("Html/templates"));
        QFile file(made + QStringLiteral("Html/templates/local_radar.html"));
        if (file.open(QIODevice::WriteOnly))
            file.write(kTemplate);
        return made;
    }();
    return folder;
}

QByteArray readPage(const QString& name)
{
    QFile file(PageFiles::HtmlPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The radar page names the radar service of the settings; the target has no settings file, so it
// stands in with a fixed address (the pages are checked for markup, not for the host).
namespace ServiceAddresses {
QString Radar()
{
    return QStringLiteral("https://radar.weather.gov");
}
} // namespace ServiceAddresses

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AppGlobals::SetDataFolder(dataFolder());
    // Fields separated by NUL bytes: office code, latitude, longitude, picture address,
    // search page address, search page source.
    const QStringList fields =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split(QChar(0));
    const auto field = [&](int i) { return i < fields.size() ? fields.at(i) : QString(); };

    require(noMarkup(HtmlText::Escape(field(0))));
    const QString link = HtmlText::LinkUrl(field(3));
    require(link.isEmpty() || link == QLatin1String("#") ||
            (noMarkup(link) && (link.startsWith(QLatin1String("http"), Qt::CaseInsensitive))));

    require(PageFiles::WriteLocalRadarPage(QSize(10, 20), field(0), field(1), field(2)));
    const QByteArray radar = readPage(QStringLiteral("local_radar.html"));
    require(radar.count('<') == kTemplate.count('<') && radar.count('"') == kTemplate.count('"'));

    // The picture page's own markup, counted once on a plain address.
    static const QByteArray plainStory = [] {
        PageFiles::WriteImagePage(QStringLiteral("https://a.test/x.png"), QStringLiteral("story.html"));
        return readPage(QStringLiteral("story.html"));
    }();
    require(PageFiles::WriteImagePage(field(3), QStringLiteral("story.html")));
    const QByteArray story = readPage(QStringLiteral("story.html"));
    require(story.count('<') == plainStory.count('<') && story.count('"') == plainStory.count('"'));

    const SearchPageReading r = SearchPageReader::Read(field(4), field(5));
    require(!r.hasSite || PlaceCodes::IsOfficeCode(r.site));
    require(!r.hasZone || r.zone.isEmpty() || PlaceCodes::IsStationCode(r.zone));
    require(r.latitude.isEmpty() || PlaceCodes::IsLatitude(r.latitude));
    require(r.longitude.isEmpty() || PlaceCodes::IsLongitude(r.longitude));
    // A place name is plain text of one line.
    require(!r.name.contains(u'<') && !r.name.contains(u'>') &&
            std::none_of(r.name.cbegin(), r.name.cend(),
                         [](QChar c) { return c.category() == QChar::Other_Control; }));
    require(
        noMarkup(SearchPageReader::ForecastAddress(QStringLiteral("https://f.test"), field(1), field(2))));
    return 0;
}
