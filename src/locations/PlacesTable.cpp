/*
 * Loads a compressed, tab-separated table of places and ZIP codes and answers type-ahead queries
 * from it. load parses rows into m_places and m_zips, then builds m_byName (sorted pairs of a
 * folded name key and an index into m_places) and sorts m_zips by code, so both lookups are prefix
 * binary searches. suggest tells a ZIP query from a name query with an optional state and passes
 * it to suggestZips or suggestNames. Installed loads the file named by SetInstalledFile once, on
 * its first call.
 */
#include "locations/PlacesTable.h"

#include "base/ErrorLog.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Bounds the packed file; eight times this bounds the size the packed data may claim unpacked.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
const QString kHeader = QStringLiteral("NIMBORA-PLACES\t1");

QString g_installedFile;

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool isState(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]{2}$"));
    return pattern.match(text).hasMatch();
}

bool readCoordinate(const QString& text, double limit, double* value)
{
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && *value >= -limit && *value <= limit;
}

} // namespace

// Builds the lookup key: decomposes, drops accents, dots and apostrophes, folds case, and turns
// each run of spaces and hyphens into one blank, so "St. Mary's-Bay" becomes "st marys bay".
QString PlacesTable::Key(const QString& name)
{
    const QString decomposed = name.normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    bool blank = false;
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing || c == u'.' || c == u'\'' || c == u'\u2019')
            continue;
        if (c.isSpace() || c == u'-') {
            // A blank is written only before the next kept character and only after one, so
            // leading and trailing blanks vanish.
            blank = !key.isEmpty();
            continue;
        }
        if (blank)
            key += u' ';
        blank = false;
        key += c.toCaseFolded();
    }
    return key;
}

bool PlacesTable::load(const QString& path)
{
    // All three lists are cleared first, so any failure leaves an empty table rather than an older
    // one.
    m_places.clear();
    m_zips.clear();
    m_byName.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot open %1 (%2)").arg(path, file.errorString());
        return false;
    }
    if (file.size() > kMaxFileBytes) {
        m_error = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxFileBytes);
        return false;
    }
    const QByteArray packed = file.readAll();
    // The first four bytes give the unpacked size; refuse a claim beyond any real table before
    // qUncompress tries to allocate it.
    const quint32 claimed = packed.size() >= 4
                                ? (quint32(quint8(packed[0])) << 24 | quint32(quint8(packed[1])) << 16 |
                                   quint32(quint8(packed[2])) << 8 | quint32(quint8(packed[3])))
                                : 0;
    // A claimed size of 0 or above 128 MiB skips qUncompress; that empty result, like a failed
    // uncompress, is reported as not a compressed table.
    const QByteArray text = claimed > 0 && claimed <= 8 * kMaxFileBytes ? qUncompress(packed) : QByteArray();
    if (text.isEmpty()) {
        m_error = QStringLiteral("%1 is not a compressed places table").arg(path);
        return false;
    }
    if (!parse(QString::fromUtf8(text))) {
        m_error = path + QStringLiteral(": ") + m_error;
        m_places.clear();
        m_zips.clear();
        return false;
    }
    m_byName.reserve(m_places.size());
    // m_byName stores indexes into m_places, so m_places must not be reordered after this.
    for (int i = 0; i < int(m_places.size()); ++i)
        m_byName.emplace_back(Key(m_places[size_t(i)].name), i);
    std::sort(m_byName.begin(), m_byName.end());
    std::sort(m_zips.begin(), m_zips.end(), [](const Place& a, const Place& b) { return a.zip < b.zip; });
    m_error.clear();
    return true;
}

// Rows: "P" name state zip latitude longitude population, "Z" zip name state latitude longitude.
bool PlacesTable::parse(const QString& text)
{
    // Empty lines, a trailing newline among them, are skipped; any other bad line rejects the
    // whole table.
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.first() != kHeader) {
        m_error = QStringLiteral("the first line is not \"NIMBORA-PLACES<tab>1\"");
        return false;
    }
    static const QRegularExpression zipPattern(QStringLiteral("^\\d{5}$"));
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QStringList f = lines.at(n).split(u'\t');
        const bool isPlace = f.size() == 7 && f[0] == QLatin1String("P");
        const bool isZip = f.size() == 6 && f[0] == QLatin1String("Z");
        Place p;
        bool ok = isPlace || isZip;
        if (isPlace) {
            p.name = f[1];
            p.state = f[2];
            p.zip = f[3];
            p.population = f[6].toLongLong(&ok);
            // A place row may have an empty ZIP; a ZIP row needs exactly five digits, and both
            // need coordinates within ±90 and ±180.
            ok = ok && readCoordinate(f[4], 90, &p.latitude) && readCoordinate(f[5], 180, &p.longitude) &&
                 (p.zip.isEmpty() || zipPattern.match(p.zip).hasMatch());
        } else if (isZip) {
            p.isZipEntry = true;
            p.zip = f[1];
            p.name = f[2];
            p.state = f[3];
            ok = zipPattern.match(p.zip).hasMatch() && readCoordinate(f[4], 90, &p.latitude) &&
                 readCoordinate(f[5], 180, &p.longitude);
        }
        if (!ok || p.name.isEmpty() || !isState(p.state)) {
            // n counts non-empty lines with the header as 0, so the reported number can differ
            // from the file's line number when empty lines occur.
            m_error = QStringLiteral("line %1 is not a place").arg(n + 1);
            return false;
        }
        (isPlace ? m_places : m_zips).push_back(std::move(p));
    }
    if (m_places.empty()) {
        m_error = QStringLiteral("the table lists no place");
        return false;
    }
    return true;
}

QList<Place> PlacesTable::suggest(const QString& text, int limit) const
{
    // A non-positive limit, text longer than kMaxSearchLength or any control character gives no
    // suggestions.
    if (limit <= 0 || text.size() > kMaxSearchLength || hasControlCharacter(text))
        return {};
    const QString query = text.simplified();
    if (query.isEmpty())
        return {};
    static const QRegularExpression zipQuery(QStringLiteral("^(\\d{1,5})(-\\d{0,4})?$"));
    // Digits with an optional hyphen and up to four more make a ZIP query: "937" lists ZIPs
    // starting 937, "93721-12" searches 93721, and a hyphen after fewer than five digits, as in
    // "937-", gives nothing.
    if (const auto m = zipQuery.match(query); m.hasMatch())
        return (m.capturedLength(2) > 0 && m.capturedLength(1) < 5) ? QList<Place>()
                                                                    : suggestZips(m.captured(1), limit);

    // "Name, ST" (the state may be partly typed), or "Name ST" when the last word is a state code
    // and the name alone is not what was meant.
    const qsizetype comma = query.lastIndexOf(u',');
    // The last comma splits name and state: "Fresno, c" finds names starting "fresno" whose stored
    // state starts with "C"; more than two characters after the comma give nothing.
    if (comma >= 0) {
        const QString state = query.mid(comma + 1).trimmed();
        if (state.size() > 2)
            return {};
        return suggestNames(query.left(comma), state.toUpper(), limit);
    }
    const qsizetype blank = query.lastIndexOf(u' ');
    // Without a comma a final two-letter word is tried as a state first: "Salem OR" searches Salem
    // in OR, and when that finds nothing the whole text is searched as a name.
    if (blank > 0 && isState(query.mid(blank + 1))) {
        QList<Place> withState = suggestNames(query.left(blank), query.mid(blank + 1).toUpper(), limit);
        if (!withState.isEmpty())
            return withState;
    }
    return suggestNames(query, QString(), limit);
}

QList<Place> PlacesTable::suggestZips(const QString& digits, int limit) const
{
    auto it = std::lower_bound(m_zips.begin(), m_zips.end(), digits,
                               [](const Place& p, const QString& prefix) { return p.zip < prefix; });
    QList<Place> found;
    for (; it != m_zips.end() && it->zip.startsWith(digits) && found.size() < limit; ++it)
        found << *it;
    return found;
}

QList<Place> PlacesTable::suggestNames(const QString& name, const QString& state, int limit) const
{
    const QString key = Key(name);
    if (key.isEmpty())
        return {};
    auto it = std::lower_bound(
        m_byName.begin(), m_byName.end(), key,
        [](const std::pair<QString, int>& entry, const QString& k) { return entry.first < k; });
    struct Match
    {
        int index;
        bool exact; // the whole name, not only its beginning
    };
    std::vector<Match> matches;
    for (; it != m_byName.end() && it->first.startsWith(key); ++it) {
        if (state.isEmpty() || m_places[size_t(it->second)].state.startsWith(state))
            matches.push_back({it->second, it->first.size() == key.size()});
    }
    // An exact name before longer ones ("Fresno" before "Fresno Heights"), then the larger place.
    const auto better = [this](const Match& a, const Match& b) {
        if (a.exact != b.exact)
            return a.exact;
        const qint64 popA = m_places[size_t(a.index)].population;
        const qint64 popB = m_places[size_t(b.index)].population;
        return popA != popB ? popA > popB : a.index < b.index;
    };
    const auto count = qsizetype(std::min(matches.size(), size_t(limit)));
    // Only the first count entries are put in order, as only those are returned.
    std::partial_sort(matches.begin(), matches.begin() + count, matches.end(), better);
    QList<Place> found;
    for (qsizetype i = 0; i < count; ++i)
        found << m_places[size_t(matches[size_t(i)].index)];
    return found;
}

QString PlacesTable::AttributionHtml()
{
    return QStringLiteral("Place search: places from <a href=\"https://www.geonames.org/\">GeoNames</a> "
                          "(<a href=\"https://creativecommons.org/licenses/by/4.0/\">CC BY 4.0</a>), "
                          "ZIP code centres from the US Census Bureau (public domain).");
}

void PlacesTable::SetInstalledFile(const QString& path)
{
    g_installedFile = path;
}

const PlacesTable& PlacesTable::Installed()
{
    static PlacesTable table;
    // tried is set before loading, so a missing or bad file is logged once and the empty table is
    // returned from then on; a later SetInstalledFile does not reload it.
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (g_installedFile.isEmpty())
            LogLine(QStringLiteral(
                "Places table not loaded: none is installed; place search uses the site only"));
        else if (!table.load(g_installedFile))
            LogLine(QStringLiteral("Places table not loaded: %1; place search uses the site only")
                        .arg(table.error()));
    }
    return table;
}
