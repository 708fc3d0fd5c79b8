#pragma once

#include <QList>
#include <QString>

#include <utility>
#include <vector>

// One entry of the installed places table: a city or town, or a ZIP code named after the place
// nearest to its centre.
struct Place
{
    QString name;  // "Fresno"
    QString state; // postal code, "CA"
    QString zip;   // the place's ZIP (for a town: the ZIP nearest to it; may be empty)
    double latitude = 0;
    double longitude = 0;
    qint64 population = 0; // 0 for a ZIP entry
    bool isZipEntry = false;

    // "Fresno, CA": the name a found place gets, as the site's search names it.
    QString label() const { return name + QStringLiteral(", ") + state; }
};

// The US places table installed with the program (data/places/us-places.dat): towns with state,
// ZIP and coordinates, and every ZIP's centre. It suggests places while the user types and stands
// in for the site's search when the site cannot be reached. The file is the UTF-8 text described
// in scripts/make-places.py, compressed in qCompress's layout.
class PlacesTable
{
public:
    // Where the table lies below the installed data folder.
    static constexpr const char* kRelativePath = "places/us-places.dat";
    // Longer search texts match nothing (the longest place name has about 40 characters).
    static constexpr int kMaxSearchLength = 100;

    // Reads the table; on failure the table stays empty and error() says why.
    bool load(const QString& path);
    bool isLoaded() const { return !m_places.empty(); }
    QString error() const { return m_error; }
    int placeCount() const { return int(m_places.size()); }
    int zipCount() const { return int(m_zips.size()); }

    // Places for a search text, best first, at most `limit`:
    // - digits ("937", "93721", "93721-1234"): ZIPs beginning with them, in ZIP order;
    // - a name prefix, optionally with a state ("Fres", "Fresno, CA", "Springfield MO"): towns
    //   whose name begins with it (case, accents, dots and apostrophes ignored), an exact name
    //   first, then larger places first.
    // Texts with control characters, or longer than kMaxSearchLength, match nothing.
    QList<Place> suggest(const QString& text, int limit) const;

    // The table of the running program, loaded on first use from the file given to
    // SetInstalledFile (the application and nimbora-cli set it at start). A missing or corrupt
    // file logs one line and gives an empty table.
    static const PlacesTable& Installed();
    static void SetInstalledFile(const QString& path);

    // Where the table's data come from and under which terms, for the About box (rich text).
    static QString AttributionHtml();

    // The comparison key of a name: case-folded, accents removed, dots and apostrophes dropped,
    // hyphens and runs of blanks made one blank.
    static QString Key(const QString& name);

private:
    QList<Place> suggestZips(const QString& digits, int limit) const;
    QList<Place> suggestNames(const QString& name, const QString& state, int limit) const;
    bool parse(const QString& text);

    std::vector<Place> m_places;
    std::vector<Place> m_zips;                     // sorted by ZIP
    std::vector<std::pair<QString, int>> m_byName; // (Key(name), index into m_places), sorted
    QString m_error;
};
