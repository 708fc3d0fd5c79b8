/*
 * Keeps the My Images list in an ini file: sections Image0, Image1 and so on, counted by Total in
 * [Images]. Each method opens the file anew through IniFile, so the only state held between calls
 * is the path and the list of write errors. load seeds the default pictures into a file without a
 * Total. entries reads the sections, and add, remove and problems work on the same numbering.
 */
#include "images/UserImageList.h"

#include "base/AppGlobals.h"
#include "config/IniFile.h"
#include "config/ServiceAddresses.h"

#include <algorithm>

namespace {

const QString kImages = QStringLiteral("Images");
const QString kTotal = QStringLiteral("Total");
const QString kLastImageIdx = QStringLiteral("LastImageIdx");

QString sectionName(int n)
{
    return QStringLiteral("Image%1").arg(n);
}

// Total as the lists use it: a damaged file's "Total=2000000000" would otherwise freeze the page
// in a loop over sections that do not exist, and a negative one would number new entries below 0.
int storedTotal(const IniFile& ini)
{
    // A Total of -3 reads as 0, and one above MaxEntries reads as MaxEntries. This bounds every
    // loop over sections.
    return std::clamp(ini.readInteger(kImages, kTotal, 0), 0, UserImageList::MaxEntries);
}

void writeEntry(IniFile& ini, int n, const UserImage& entry)
{
    ini.writeString(sectionName(n), QStringLiteral("Name"), entry.name);
    ini.writeString(sectionName(n), QStringLiteral("Url"), entry.url);
    ini.writeBool(sectionName(n), QStringLiteral("Animate"), entry.animate);
}

} // namespace

UserImageList::UserImageList() : UserImageList(DataFolder() + QStringLiteral("myimages.ini")) {}

UserImageList::UserImageList(const QString& path) : m_path(path) {}

QList<UserImage> UserImageList::Defaults()
{
    // The pictures of the original list no longer exist on their servers; each name keeps
    // the same kind of picture from today's public services (see README).
    const QString satellite = ServiceAddresses::SatelliteImages();
    const QString wpc = ServiceAddresses::NationalMap();
    return {
        {QStringLiteral("Water Vapor-NWS"), satellite + QStringLiteral("/GOES18/ABI/CONUS/09/1250x750.jpg")},
        {QStringLiteral("Infrared-NWS"), satellite + QStringLiteral("/GOES18/ABI/CONUS/13/1250x750.jpg")},
        {QStringLiteral("Pressure Fronts-NWS"), wpc + QStringLiteral("/basicwx/92fwbg.gif")},
        {QStringLiteral("NW Nat.Sat-NWS Animated"),
         satellite + QStringLiteral("/GOES18/ABI/SECTOR/pnw/13/GOES18-PNW-13-600x600.gif"), true},
        {QStringLiteral("NE Nat.Sat-NWS Animated"),
         satellite + QStringLiteral("/GOES19/ABI/SECTOR/ne/13/GOES19-NE-13-600x600.gif"), true},
        {QStringLiteral("USA Surface - Weather Prediction Center"),
         wpc + QStringLiteral("/sfc/usfntsfcwbg.gif")},
    };
}

bool UserImageList::load()
{
    // The errors are cleared here, so problems() lists only what went wrong from this load onward.
    m_writeErrors.clear();
    IniFile ini(m_path);
    if (!ini.errorString().isEmpty()) {
        m_writeErrors << ini.errorString();
        return false;
    }
    // The raw value is tested, so any nonzero Total, even a negative one, keeps the file as it is.
    // Only a missing or zero Total seeds the defaults.
    if (ini.readInteger(kImages, kTotal, 0) != 0)
        return true;
    const QList<UserImage> defaults = Defaults();
    ini.writeInteger(kImages, kTotal, int(defaults.size()));
    ini.writeInteger(kImages, kLastImageIdx, 0);
    for (int n = 0; n < defaults.size(); ++n)
        writeEntry(ini, n, defaults[n]);
    // The writes above stay in memory until updateFile. If it fails, its error is kept for
    // problems().
    if (!ini.updateFile()) {
        m_writeErrors << ini.errorString();
        return false;
    }
    return true;
}

QList<UserImage> UserImageList::entries() const
{
    IniFile ini(m_path);
    QList<UserImage> result;
    const int total = storedTotal(ini);
    for (int n = 0; n < total; ++n) {
        const QString section = sectionName(n);
        // Missing sections are skipped, so an entry's position in the result can differ from its
        // number. That number is stored in section so remove can find the right section.
        if (!ini.sectionExists(section))
            continue;
        result.append({ini.readString(section, QStringLiteral("Name"), QString()),
                       ini.readString(section, QStringLiteral("Url"), QString()),
                       ini.readBool(section, QStringLiteral("Animate"), false), n});
    }
    return result;
}

QStringList UserImageList::sortedNames() const
{
    QStringList names;
    for (const UserImage& entry : entries())
        names << entry.name;
    // The sort ignores case and is stable: "beta", "Alpha" becomes "Alpha", "beta", and names
    // differing only in case keep their file order.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

UserImage UserImageList::find(const QString& name) const
{
    // Matching is case-sensitive, and a later duplicate overwrites an earlier one, so the last
    // match wins. remove treats a result with a negative section as not found.
    UserImage found;
    for (const UserImage& entry : entries())
        if (entry.name == name)
            found = entry;
    return found;
}

bool UserImageList::add(const QString& name, const QString& url, bool animate)
{
    // Names or addresses shorter than two characters after trimming are refused without touching
    // the file.
    if (name.trimmed().size() < 2 || url.trimmed().size() < 2)
        return false;
    IniFile ini(m_path);
    if (!ini.errorString().isEmpty())
        return false;
    // The new entry goes after Total, past any section a damaged Total left out, so no entry the
    // file holds is overwritten.
    int n = storedTotal(ini);
    // If Total says 2 but Image2 exists, n moves to 3, the entry is written as Image3 and Total
    // becomes 4.
    while (n < MaxEntries && ini.sectionExists(sectionName(n)))
        ++n;
    // A full list is refused without writing and without recording an error.
    if (n >= MaxEntries)
        return false;
    ini.writeInteger(kImages, kTotal, n + 1);
    writeEntry(ini, n, {name.trimmed(), url.trimmed(), animate});
    if (ini.updateFile())
        return true;
    m_writeErrors << ini.errorString();
    return false;
}

bool UserImageList::remove(const QString& name)
{
    const UserImage entry = find(name);
    if (entry.section < 0)
        return false;
    IniFile ini(m_path);
    if (!ini.errorString().isEmpty())
        return false;
    const int total = storedTotal(ini);
    // Later sections move down one to close the gap. For example, removing Image1 out of 5 renames
    // Image2 to Image1, Image3 to Image2 and Image4 to Image3, and Total becomes 4.
    ini.eraseSection(sectionName(entry.section));
    ini.writeInteger(kImages, kTotal, total - 1);
    for (int n = entry.section + 1; n < total; ++n)
        ini.renameSection(sectionName(n), sectionName(n - 1));
    // Entry numbers after the removed one have shifted, so the stored index is set back to the
    // first entry.
    ini.writeInteger(kImages, kLastImageIdx, 0);
    if (ini.updateFile())
        return true;
    m_writeErrors << ini.errorString();
    return false;
}

QStringList UserImageList::problems() const
{
    QStringList result = m_writeErrors;
    IniFile ini(m_path);
    const int total = storedTotal(ini);
    // A few missing sections are named; a wildly wrong Total gets one line, not thousands.
    constexpr int kNamedMissing = 10;
    int missing = 0;
    for (int n = 0; n < total; ++n) {
        const QString section = sectionName(n);
        if (!ini.sectionExists(section)) {
            if (++missing <= kNamedMissing)
                result << QStringLiteral("Total is %1 but [%2] is missing").arg(total).arg(section);
        } else if (ini.readString(section, QStringLiteral("Url"), QString()).trimmed().isEmpty())
            result << QStringLiteral("[%1] \"%2\" has no address")
                          .arg(section, ini.readString(section, QStringLiteral("Name"), QString()));
    }
    if (missing > kNamedMissing)
        result << QStringLiteral("... and %1 more sections are missing").arg(missing - kNamedMissing);
    return result;
}
