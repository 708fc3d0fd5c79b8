#pragma once

#include <optional>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// One colour of a skin: a palette role by its Qt name ("Window", "ButtonText") and 0xRRGGBB.
struct SkinColour
{
    QString role;
    quint32 rgb = 0;
};

// What a .skn file describes: the skin's own name (which picks the page colours), the palette
// of enabled controls (used for active and inactive windows), the palette of disabled controls,
// and an optional Qt style sheet.
struct SkinDescription
{
    QString name;
    QString file;
    std::vector<SkinColour> colours;
    std::vector<SkinColour> disabledColours;
    QString styleSheet;

    // The enabled colour of `role`, or nullopt when the skin leaves it to be derived.
    std::optional<quint32> colour(const QString& role) const;
    std::optional<quint32> disabledColour(const QString& role) const;
};

// The outcome of reading a skin file: the skin, or every reason it cannot be used.
struct SkinReading
{
    std::optional<SkinDescription> skin;
    QStringList errors;
};

// Skin files are INI text read with IniFile:
//
//   [TitlebarSkin]   SkinName=<name>
//   [Colors]         <Role>=#RRGGBB for enabled controls (Window, WindowText, Base, Text,
//                    Button, ButtonText, Highlight and HighlightedText are required; the other
//                    roles are derived from Button and Window when missing)
//   [DisabledColors] <Role>=#RRGGBB for disabled controls (optional, derived when missing)
//   [StyleSheet]     the style sheet's lines as values, in file order (any key names); a
//                    url(...) may name a picture in the skin's folder or a ":/" resource only
//                    (see SkinSheetUrls)
//
// The reader checks the form only; whether Qt accepts the style sheet is the engine's check.
namespace SkinFile {

// Every palette role a skin may name, in Qt's order.
const QStringList& ColourRoles();
// The roles a skin must name.
const QStringList& RequiredRoles();
// Files larger than this are refused unread (no skin comes near it).
constexpr qint64 MaxFileSize = 1024 * 1024;

SkinReading Read(const QString& path);
// "#RRGGBB" or "#RGB"; nullopt for anything else.
std::optional<quint32> ParseColour(const QString& text);
QString ColourText(quint32 rgb);

} // namespace SkinFile
