#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One picture of the catalogue: its display name and its address (service host resolved).
struct CatalogueMap
{
    QString name;
    QString url;
};

// The read-only catalogue of radar, satellite and analysis pictures, grouped by region, read
// from maps.xml: root <maps>, <region name="..."> children, each with <map> children holding
// one <name> and one <url>. Name and address are paired per map, so a map that lacks either is
// skipped (and reported) instead of shifting every later address against its name.
//
// An address may begin with a service key in braces, "{RadarImages}/ridge/...": the key's
// [Services] address replaces it, so tests and the demo point whole groups at loopback. A map
// whose address is not http or https is skipped and reported.
class ImageCatalogue
{
public:
    // Reads the file; false with errorString() set when it is missing, empty or not XML, or
    // its root is not <maps>. Skipped maps are listed in warnings() either way.
    bool load(const QString& path);

    // Region names in document order; a name that occurs twice is listed once.
    QStringList regionNames() const;
    // Every map of every region element with exactly that name, in document order.
    QList<CatalogueMap> maps(const QString& regionName) const;

    QString errorString() const { return m_error; }
    QStringList warnings() const { return m_warnings; }

    // "{Key}/path" or "{Key}" with the key's service address; any other text as it stands
    // (so "{Key}@host/x" stays unresolved and is skipped like an unknown key).
    static QString ResolveAddress(const QString& text);
    // Only http and https addresses with a host are pictures of the catalogue.
    static bool IsWebAddress(const QString& address);

private:
    struct Region
    {
        QString name;
        QList<CatalogueMap> maps;
    };
    QList<Region> m_regions;
    QString m_error;
    QStringList m_warnings;
};
