#include "locations/SearchPageReader.h"

#include "base/DownloadedText.h"
#include "base/TextUtils.h"
#include "weather/PlaceCodes.h"

#include <QUrl>

#include <QStringDecoder>

namespace {

const QString kForecastPageMarker = QStringLiteral("MapClick.php?");
const QString kResultMarker = QStringLiteral("&searchresult=");
const QString kLocationParagraph = QStringLiteral("<p class=\"current-conditions-location\">");
const QString kLocationMarker = QStringLiteral("current-conditions-location\">");
const QString kOfficeMarker = QStringLiteral("obs.php?wfo=");
// The site's answer to a city name: "MapClick.php?CityName=Fresno&state=CA&site=HNX&textField1=
// 36.7&textField2=-119.7", with the coordinates in textField1/textField2.
const QString kCityNameMarker = QStringLiteral("CityName=");

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// A query value of the address: from after `key` up to the next "&", or, when the value is the
// last one of the query, up to the fragment or the end of the address.
QString queryValue(const QString& address, const QString& key)
{
    const qsizetype start = address.indexOf(key);
    if (start < 0)
        return QString();
    const qsizetype from = start + key.size();
    qsizetype end = address.indexOf(u'&', from);
    if (end < 0)
        end = address.indexOf(u'#', from);
    return end < 0 ? address.mid(from) : address.mid(from, end - from);
}

// The escaped place name after "&searchresult=": up to "#." as the site writes it, or, without
// that fragment, up to the next "&", "#" or the end.
QString resultNameText(const QString& address)
{
    const qsizetype from = address.indexOf(kResultMarker) + kResultMarker.size();
    const qsizetype fragment = address.indexOf(QStringLiteral("#."), from);
    if (fragment >= 0)
        return address.mid(from, fragment - from);
    return queryValue(address, kResultMarker);
}

QString locationParagraph(const QString& source)
{
    return TextAfterMarker(source, kLocationParagraph, QStringLiteral("</p>"));
}

// A place name as the site offers it, made plain: tags (up to their ">", or to the end when one
// is left open), stray ">" and control characters go. The name is stored in weatherdata.ini and
// shown in boxes, menus, the status bar and the tray.
QString plainName(const QString& name)
{
    QString text;
    text.reserve(name.size());
    bool inTag = false;
    for (const QChar c : name) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag)
            text.append(c);
    }
    return DownloadedText::SingleLine(text);
}

void refuse(SearchPageReading& r, const QString& what, const QString& value)
{
    r.refused << QStringLiteral("%1 '%2'").arg(what, value.left(80));
}

void readZone(const QString& source, SearchPageReading& r)
{
    const QString zone = TextAfterMarker(locationParagraph(source), QStringLiteral("("), QStringLiteral(")"));
    // A page without a station code in the paragraph gives an empty zone, as before.
    if (!zone.isEmpty() && !PlaceCodes::IsStationCode(zone)) {
        refuse(r, QStringLiteral("station code"), zone);
        return;
    }
    r.hasZone = true;
    r.zone = zone;
}

void readOffice(const QString& source, SearchPageReading& r)
{
    if (!source.contains(kOfficeMarker))
        return;
    const QString site = TextAfterMarker(source, kOfficeMarker, QStringLiteral("&")).toUpper();
    if (!PlaceCodes::IsOfficeCode(site)) {
        refuse(r, QStringLiteral("office code"), site);
        return;
    }
    r.hasSite = true;
    r.site = site;
}

// Coordinates that are not numbers are dropped, and with them the place's address.
void readCoordinates(const QString& address, SearchPageReading& r)
{
    const QString latitude = queryValue(address, QStringLiteral("lat="));
    const QString longitude = queryValue(address, QStringLiteral("lon="));
    if (!PlaceCodes::IsLatitude(latitude) || !PlaceCodes::IsLongitude(longitude)) {
        refuse(r, QStringLiteral("coordinates"), latitude + u',' + longitude);
        return;
    }
    r.latitude = latitude;
    r.longitude = longitude;
}

// A query key at the start of the query or after "&", so "lat=" never matches inside another key.
QString namedQueryValue(const QString& address, const QString& key)
{
    const qsizetype query = address.indexOf(u'?');
    if (query < 0)
        return QString();
    for (const QString& prefix : {QStringLiteral("?"), QStringLiteral("&")}) {
        const qsizetype at = address.indexOf(prefix + key, query);
        if (at >= 0)
            return queryValue(address.mid(at), prefix + key);
    }
    return QString();
}

// The city-name answer: the name is "CityName, state"; the office comes from the page and,
// when the page names none, from the address's "site".
void readCityNameAnswer(const QString& address, const QString& source, SearchPageReading& r)
{
    if (!address.contains(QStringLiteral("lon="))) {
        r.latitude = namedQueryValue(address, QStringLiteral("textField1="));
        r.longitude = namedQueryValue(address, QStringLiteral("textField2="));
    }
    QString error;
    const QString city = SearchPageReader::DecodeUrlText(namedQueryValue(address, kCityNameMarker), &error);
    QString stateError;
    const QString state =
        SearchPageReader::DecodeUrlText(namedQueryValue(address, QStringLiteral("state=")), &stateError);
    if (!error.isEmpty() || !stateError.isEmpty()) {
        r.error = error.isEmpty() ? stateError : error;
        return;
    }
    r.hasName = true;
    r.name = plainName(state.isEmpty() ? city : city + QStringLiteral(", ") + state);
    readOffice(source, r);
    const QString site = namedQueryValue(address, QStringLiteral("site="));
    if (!r.hasSite && !site.isEmpty()) {
        r.hasSite = true;
        r.site = site.toUpper();
    }
    if (source.contains(kLocationMarker))
        readZone(source, r);
}

} // namespace

namespace SearchPageReader {

QString DecodeUrlText(const QString& text, QString* error)
{
    QByteArray bytes; // the decoded text as bytes, literal characters as UTF-8
    QString latin1;   // the same with every escaped byte taken as one Latin-1 character
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'%') {
            const int hi = i + 2 < n ? hexValue(text.at(i + 1)) : -1;
            const int lo = i + 2 < n ? hexValue(text.at(i + 2)) : -1;
            if (hi < 0 || lo < 0) {
                if (error)
                    *error = QStringLiteral("Invalid HEX digit in URL");
                return QString();
            }
            const char byte = static_cast<char>(hi * 16 + lo);
            bytes.append(byte);
            latin1.append(QChar(static_cast<uchar>(byte)));
            i += 2;
        } else if (c == u'+') {
            bytes.append(' ');
            latin1.append(u' ');
        } else {
            bytes.append(QString(c).toUtf8());
            latin1.append(c);
        }
    }
    if (error)
        error->clear();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? latin1 : decoded;
}

QString ForecastAddress(const QString& forecastBase, const QString& latitude, const QString& longitude)
{
    return forecastBase + QStringLiteral("/MapClick.php?lat=") +
           QString::fromLatin1(QUrl::toPercentEncoding(latitude)) + QStringLiteral("&lon=") +
           QString::fromLatin1(QUrl::toPercentEncoding(longitude));
}

SearchPageReading Read(const QString& address, const QString& source)
{
    SearchPageReading r;
    if (!address.contains(kForecastPageMarker))
        return r;
    r.isForecastPage = true;
    if (address.contains(QStringLiteral("lon=")))
        readCoordinates(address, r);

    if (address.contains(kResultMarker)) {
        QString error;
        const QString name = DecodeUrlText(resultNameText(address), &error);
        if (!error.isEmpty()) {
            r.error = error;
            return r;
        }
        r.hasName = true;
        r.name = plainName(name);
        readOffice(source, r);
        if (source.contains(kLocationMarker))
            readZone(source, r);
    } else if (!namedQueryValue(address, kCityNameMarker).isEmpty()) {
        readCityNameAnswer(address, source, r);
    } else if (source.contains(kLocationMarker)) {
        readZone(source, r);
        // The station name runs up to its "(" code, blank included ("Dallas Love Field ").
        const QString paragraph = locationParagraph(source);
        const qsizetype open = paragraph.indexOf(u'(');
        r.hasName = true;
        r.name = open < 0 ? QString() : plainName(paragraph.left(open));
    }
    return r;
}

} // namespace SearchPageReader
