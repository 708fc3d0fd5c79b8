/*
 * Reads the image catalogue: an XML file whose <maps> root holds <region> elements, each with
 * <map> entries that have a name and a url. load refills the region list from scratch. It keeps
 * invalid map entries out with one warning each, and fails with a single error message when the
 * file cannot be read, is blank, is not XML or has another root. regionNames and maps then answer
 * from the loaded regions, merging regions that share a name.
 */
#include "images/ImageCatalogue.h"

#include "config/ServiceAddresses.h"

#include <pugixml.hpp>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

QString text(const pugi::xml_node& node)
{
    // Trimmed so whitespace around element text does not count; a missing element gives empty
    // text.
    return QString::fromUtf8(node.text().get()).trimmed();
}

} // namespace

bool ImageCatalogue::load(const QString& path)
{
    // All three are cleared first so a failed load leaves no regions from an earlier file, and
    // callers see only this load's warnings or error.
    m_regions.clear();
    m_warnings.clear();
    m_error.clear();
    const QString shown = QFileInfo(path).fileName();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = shown + QStringLiteral(" could not be read: ") + file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Whitespace-only content is reported as empty rather than as a parse error.
    if (bytes.trimmed().isEmpty()) {
        m_error = shown + QStringLiteral(" is empty");
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!parsed) {
        m_error = shown + QStringLiteral(" is not valid XML (offset %1): ").arg(parsed.offset) +
                  QString::fromUtf8(parsed.description());
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (QString::fromUtf8(root.name()) != QLatin1String("maps")) {
        m_error = shown + QStringLiteral(" has no <maps> root element");
        return false;
    }

    for (pugi::xml_node regionNode : root.children("region")) {
        // A region without a name attribute gets an empty name, and a region is kept even when all
        // of its maps are skipped.
        Region region{QString::fromUtf8(regionNode.attribute("name").value()).trimmed(), {}};
        int position = 0;
        for (pugi::xml_node mapNode : regionNode.children("map")) {
            // Counts every <map> element, skipped ones too, so a warning's number matches the
            // map's place in its region, e.g. "map 3" for the third.
            ++position;
            const QString name = text(mapNode.child("name"));
            const QString url = text(mapNode.child("url"));
            if (name.isEmpty() || url.isEmpty()) {
                m_warnings << QStringLiteral("Region \"%1\", map %2: no %3, skipped")
                                  .arg(region.name)
                                  .arg(position)
                                  .arg(name.isEmpty() ? QStringLiteral("name") : QStringLiteral("url"));
                continue;
            }
            const QString address = ResolveAddress(url);
            // ResolveAddress returns the text unchanged when it cannot resolve a key, so a leading
            // brace here means an unknown or malformed service reference.
            if (address.startsWith(u'{')) {
                m_warnings << QStringLiteral("Region \"%1\", map \"%2\": unknown service in %3, skipped")
                                  .arg(region.name, name, url);
                continue;
            }
            if (!IsWebAddress(address)) {
                m_warnings << QStringLiteral(
                                  "Region \"%1\", map \"%2\": not an http or https address, skipped")
                                  .arg(region.name, name);
                continue;
            }
            region.maps.append({name, address});
        }
        m_regions.append(region);
    }
    return true;
}

// A name shared by several regions appears once, at the place of its first region.
QStringList ImageCatalogue::regionNames() const
{
    QStringList names;
    for (const Region& region : m_regions)
        if (!names.contains(region.name))
            names << region.name;
    return names;
}

// Joins the maps of every region with this name, in file order; an unknown name gives an empty
// list.
QList<CatalogueMap> ImageCatalogue::maps(const QString& regionName) const
{
    QList<CatalogueMap> result;
    for (const Region& region : m_regions)
        if (region.name == regionName)
            result += region.maps;
    return result;
}

bool ImageCatalogue::IsWebAddress(const QString& address)
{
    // StrictMode rejects addresses with invalid characters instead of correcting them, and a host
    // is required, so "http:foo" fails.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Only a leading {Key} followed by the end or a '/' is resolved: "{Key}/a.gif" becomes the address
// ServiceAddresses gives for Key, with its default as fallback, followed by "/a.gif". Any other
// text is returned as it is.
QString ImageCatalogue::ResolveAddress(const QString& text)
{
    if (!text.startsWith(u'{'))
        return text;
    const qsizetype close = text.indexOf(u'}');
    if (close < 0)
        return text;
    // "{Key}@evil.example/x.gif" would join the rest to the service's host and name another one.
    if (close + 1 < text.size() && text.at(close + 1) != u'/')
        return text;
    const QString key = text.mid(1, close - 1);
    const QString fallback = ServiceAddresses::DefaultAddress(key);
    // A key without a default is taken as unknown and returned unchanged, which load then reports
    // as an unknown service.
    if (fallback.isEmpty())
        return text;
    return ServiceAddresses::Address(key, fallback) + text.mid(close + 1);
}
