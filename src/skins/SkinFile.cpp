/*
 * Reads a skin's INI file into a SkinDescription and provides the colour helpers the rest of the
 * skin code shares. Read first checks the file itself (it exists, is not too large, can be read,
 * is not blank, has no NUL bytes and has sections) and stops at the first such failure. After that
 * it gathers every content error at once: a missing SkinName, unknown or malformed colour entries,
 * absent required roles and anything the style-sheet URL confinement reports. The skin is handed
 * back only when there are no errors. Colours are kept as 0xRRGGBB numbers under the canonical
 * role spelling, and role lookups ignore case.
 */
#include "skins/SkinFile.h"

#include "config/IniFile.h"
#include "skins/SkinSheetUrls.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The first entry wins if a role was listed twice, and a role that is not listed gives nullopt.
std::optional<quint32> findColour(const std::vector<SkinColour>& colours, const QString& role)
{
    for (const SkinColour& c : colours) {
        if (c.role.compare(role, Qt::CaseInsensitive) == 0)
            return c.rgb;
    }
    return std::nullopt;
}

// Maps any casing to the spelling in ColourRoles, so "windowtext" becomes "WindowText". An unknown
// name gives an empty string, which the caller reports.
QString canonicalRole(const QString& name)
{
    for (const QString& role : SkinFile::ColourRoles()) {
        if (role.compare(name, Qt::CaseInsensitive) == 0)
            return role;
    }
    return {};
}

// Reads one colour section; unknown roles and malformed colours become errors.
std::vector<SkinColour> readColours(const IniFile& ini, const QString& section, QStringList& errors)
{
    std::vector<SkinColour> colours;
    for (const QString& key : ini.keys(section)) {
        const QString role = canonicalRole(key);
        const QString value = ini.readString(section, key, QString()).trimmed();
        // Each bad key is reported and skipped, and the remaining keys are still read, so one file
        // can yield several errors.
        if (role.isEmpty()) {
            errors << QStringLiteral("[%1] names an unknown colour role \"%2\"").arg(section, key);
            continue;
        }
        const std::optional<quint32> rgb = SkinFile::ParseColour(value);
        if (!rgb) {
            errors << QStringLiteral("[%1] %2: \"%3\" is not a colour (#RRGGBB)").arg(section, role, value);
            continue;
        }
        // Stored under the canonical spelling, which is what QPalette's role names use.
        colours.push_back({role, *rgb});
    }
    return colours;
}

QString readStyleSheet(const IniFile& ini)
{
    QStringList lines;
    // The sheet may be spread over any number of keys. Their values are joined line by line in the
    // order the INI reader gives the keys.
    for (const QString& key : ini.keys(QStringLiteral("StyleSheet")))
        lines << ini.readString(QStringLiteral("StyleSheet"), key, QString());
    return lines.join(u'\n').trimmed();
}

} // namespace

std::optional<quint32> SkinDescription::colour(const QString& role) const
{
    return findColour(colours, role);
}

std::optional<quint32> SkinDescription::disabledColour(const QString& role) const
{
    return findColour(disabledColours, role);
}

namespace SkinFile {

const QStringList& ColourRoles()
{
    // The palette roles a skin may name. The spellings match QPalette::ColorRole keys, so
    // SkinEngine can look them up by name.
    static const QStringList roles{QStringLiteral("WindowText"),    QStringLiteral("Button"),
                                   QStringLiteral("Light"),         QStringLiteral("Midlight"),
                                   QStringLiteral("Dark"),          QStringLiteral("Mid"),
                                   QStringLiteral("Text"),          QStringLiteral("BrightText"),
                                   QStringLiteral("ButtonText"),    QStringLiteral("Base"),
                                   QStringLiteral("Window"),        QStringLiteral("Shadow"),
                                   QStringLiteral("Highlight"),     QStringLiteral("HighlightedText"),
                                   QStringLiteral("Link"),          QStringLiteral("LinkVisited"),
                                   QStringLiteral("AlternateBase"), QStringLiteral("ToolTipBase"),
                                   QStringLiteral("ToolTipText"),   QStringLiteral("PlaceholderText")};
    return roles;
}

const QStringList& RequiredRoles()
{
    // Roles that [Colors] must list. They include Window and Button, which the palette is built
    // from.
    static const QStringList roles{QStringLiteral("Window"),    QStringLiteral("WindowText"),
                                   QStringLiteral("Base"),      QStringLiteral("Text"),
                                   QStringLiteral("Button"),    QStringLiteral("ButtonText"),
                                   QStringLiteral("Highlight"), QStringLiteral("HighlightedText")};
    return roles;
}

std::optional<quint32> ParseColour(const QString& text)
{
    // Only "#" followed by exactly 3 or 6 characters is accepted. The hex parse below rejects
    // anything that is not a digit.
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 4))
        return std::nullopt;
    bool ok = false;
    const uint value = QStringView(text).mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Six digits can hold at most 0xFFFFFF, so the value is already 0xRRGGBB.
    if (text.size() == 7)
        return value;
    // #RGB: each digit doubled.
    const uint r = (value >> 8) & 0xF, g = (value >> 4) & 0xF, b = value & 0xF;
    // For "#abc" the value is 0xabc. Each nibble times 0x11 gives 0xaa, 0xbb and 0xcc, so the
    // result is 0xaabbcc.
    return (r * 0x11) << 16 | (g * 0x11) << 8 | (b * 0x11);
}

QString ColourText(quint32 rgb)
{
    // Lower-case hex, zero-padded to six digits, so 0x00ff00 gives "#00ff00". Anything above 24
    // bits is masked off.
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

SkinReading Read(const QString& path)
{
    SkinReading reading;
    // Each error line carries the file path. The lambda returns a copy of the reading as it
    // stands, for the early exits.
    auto fail = [&](const QString& why) {
        reading.errors << path + QStringLiteral(": ") + why;
        return reading;
    };
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("no such skin file"));
    if (info.size() > MaxFileSize)
        return fail(QStringLiteral("the file is too large for a skin"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    // A file of only whitespace counts as empty.
    if (bytes.trimmed().isEmpty())
        return fail(QStringLiteral("the file is empty"));
    // A NUL byte marks a binary file, which the INI reader would not read as text.
    if (bytes.contains('\0'))
        return fail(QStringLiteral("not a skin file (binary data, not INI text)"));

    const IniFile ini(path);
    // Text with no [section] line gives no sections, so it is rejected here before any keys are
    // read.
    if (ini.sections().isEmpty())
        return fail(QStringLiteral("not a skin file (no [section] lines, not INI text)"));
    SkinDescription skin;
    skin.file = info.absoluteFilePath();
    skin.name =
        ini.readString(QStringLiteral("TitlebarSkin"), QStringLiteral("SkinName"), QString()).trimmed();
    QStringList errors;
    if (skin.name.isEmpty())
        errors << QStringLiteral("no SkinName in section [TitlebarSkin]");
    skin.colours = readColours(ini, QStringLiteral("Colors"), errors);
    skin.disabledColours = readColours(ini, QStringLiteral("DisabledColors"), errors);
    for (const QString& role : RequiredRoles()) {
        // Only the key's presence is tested. A present but malformed value was already reported by
        // readColours, so it is not reported twice.
        const bool named = ini.valueExists(QStringLiteral("Colors"), role); // malformed: told above
        if (!named)
            errors << QStringLiteral("[Colors] names no colour for %1").arg(role);
    }
    // The sheet goes through SkinSheetUrls::Confine with the skin file's folder, and any problems
    // it finds go into the same error list.
    skin.styleSheet = SkinSheetUrls::Confine(readStyleSheet(ini), info.absolutePath(), errors);
    // Sends the content errors through fail so they get the path prefix. The returned copies are
    // discarded.
    for (const QString& e : errors)
        fail(e);
    // One error of any kind keeps the whole skin out of the reading.
    if (reading.errors.isEmpty())
        reading.skin = std::move(skin);
    return reading;
}

} // namespace SkinFile
