#include "tray/IconSettings.h"
#include "tray/QColorConversion.h"

#include "base/AppGlobals.h"
#include "config/IniFile.h"
#include "config/IniValues.h"
#include "config/Settings.h"
#include "config/SettingsTable.h"
#include "tray/ConditionPictures.h"
#include "tray/TrayIcons.h"

namespace IconSettings {

namespace {

const QString kSection = QStringLiteral("TrayIcon");
const QString kAutoTextColor = QStringLiteral("AutoTextColor");
constexpr TColor kNone = 0x1FFFFFFFu;
// What the font line carries while the text colour is automatic.
constexpr TColor kDefaultColour = 0x20000000u; // clDefault

// Earlier versions had no AutoTextColor key and saved the icon's built-in white with every font
// (the dialog offered no colour), so a white font colour in such a file was never the user's.
bool LegacyColourIsAutomatic(TColor stored)
{
    return stored == Colors::White || stored == kDefaultColour;
}

QColor ReadColour(const IniFile& ini, const QString& key, const QColor& current)
{
    const QString text = ini.readString(kSection, key, QString());
    if (text.isEmpty())
        return current;
    constexpr TColor unreadable = 0xFFFFFFFFu; // not a value the file can hold for a colour
    const TColor value = Colors::FromText(text, unreadable);
    if (value == unreadable)
        return current;
    if (value == kNone)
        return QColor(); // "none"
    return Colors::ToQColor(value);
}

TFontValue ToFontValue(const QFont& font, const QColor& colour)
{
    TFontValue v;
    v.Name = font.family();
    v.Size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pixelSize() * 72.0 / 96.0);
    v.Bold = font.bold();
    v.Italic = font.italic();
    v.Underline = font.underline();
    v.StrikeOut = font.strikeOut();
    v.Color = Colors::FromQColor(colour);
    v.Pitch = font.fixedPitch() ? 2 : 0;
    return v;
}

void ApplyFontValue(const TFontValue& v, QFont& font, QColor& colour)
{
    font.setFamily(v.Name);
    if (v.Size > 0)
        font.setPointSize(v.Size);
    font.setBold(v.Bold);
    font.setItalic(v.Italic);
    font.setUnderline(v.Underline);
    font.setStrikeOut(v.StrikeOut);
    font.setFixedPitch(v.Pitch == 2);
    colour = Colors::ToQColor(v.Color);
}

} // namespace

TrayIconStyle Read(const IniFile& ini, const TrayIconStyle& current)
{
    TrayIconStyle s = current;
    // An unreadable font line leaves the current font (and its pixel size) untouched.
    const TFontValue now = ToFontValue(current.font, current.textColor);
    const QString fontText = ini.readString(kSection, QStringLiteral("Font"), QString());
    const TFontValue read = FontFromText(fontText, now);
    // Read the same from another default, the line was understood (not the fallback given back).
    const bool readable =
        !fontText.isEmpty() && !read.Name.isEmpty() && FontFromText(fontText, TFontValue()) == read;
    if (readable && !(read == now)) {
        const QColor kept = s.textColor;
        ApplyFontValue(read, s.font, s.textColor);
        if (read.Color == kDefaultColour)
            s.textColor = kept;
    }
    // Without a colour of the user's, the text follows the panel.
    if (ini.valueExists(kSection, kAutoTextColor))
        s.autoTextColor = ini.readBool(kSection, kAutoTextColor, true);
    else
        s.autoTextColor = !readable || LegacyColourIsAutomatic(read.Color);
    s.transparent = SettingsTable::Flag(ini, Setting::TrayIconTransparent);
    s.background = ReadColour(ini, QStringLiteral("BackGroundColor"), current.background);
    s.border = ReadColour(ini, QStringLiteral("BorderColor"), current.border);
    s.showBorder = SettingsTable::Flag(ini, Setting::TrayIconShowBorder);
    s.offsetX = SettingsTable::Number(ini, Setting::TrayIconOffsetX);
    s.offsetY = SettingsTable::Number(ini, Setting::TrayIconOffsetY);
    return s;
}

void Write(IniFile& ini, const TrayIconStyle& style)
{
    TFontValue font = ToFontValue(style.font, style.textColor);
    // An automatic colour is worked out for the panel at each draw; storing the colour the icon
    // happens to hold would turn it into a choice of the user's at the next start.
    if (style.autoTextColor)
        font.Color = kDefaultColour;
    WriteFont(ini, kSection, QStringLiteral("Font"), font);
    ini.writeBool(kSection, kAutoTextColor, style.autoTextColor);
    const auto colour = [](const QColor& c) {
        return TrayIconRenderer::IsNone(c) ? kNone : Colors::FromQColor(c);
    };
    WriteColor(ini, kSection, QStringLiteral("BackGroundColor"), colour(style.background));
    WriteColor(ini, kSection, QStringLiteral("BorderColor"), colour(style.border));
}

} // namespace IconSettings

void LoadIconSettings(TrayIcons& icons)
{
    const IniFile ini(Settings::FilePath());
    icons.setStyle(IconSettings::Read(ini, icons.style()));
    icons.loadBaseIcon(ConditionPictures::ClearIconPath(DataFolder()));
}
