#include "tray/IconSettings.h"

#include "app/AppGlobals.h"
#include "config/FontValue.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "tray/ConditionPictures.h"
#include "tray/TrayIcons.h"

namespace IconSettings {

namespace {

const QString kSection = QStringLiteral("TrayIcon");
constexpr TColor kNone = 0x1FFFFFFFu;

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

} // namespace

TrayIconStyle Read(const IniFile& ini, const TrayIconStyle& current)
{
    TrayIconStyle s = current;
    if (const auto font =
            FontValue::Parse(ini.readString(kSection, QStringLiteral("Font"), QString()), s.font)) {
        s.font = font->font;
        s.textColor = Colors::ToQColor(font->color);
    }
    s.transparent = ini.readBool(kSection, QStringLiteral("Transparent"), true);
    s.background = ReadColour(ini, QStringLiteral("BackGroundColor"), current.background);
    s.border = ReadColour(ini, QStringLiteral("BorderColor"), current.border);
    s.showBorder = ini.readBool(kSection, QStringLiteral("ShowBorder"), false);
    s.offsetX = ini.readInteger(kSection, QStringLiteral("OffsetX"), 0);
    s.offsetY = ini.readInteger(kSection, QStringLiteral("OffsetY"), 0);
    return s;
}

} // namespace IconSettings

void LoadIconSettings(TrayIcons& icons)
{
    const IniFile ini(Settings::FilePath());
    icons.setStyle(IconSettings::Read(ini, icons.style()));
    icons.loadBaseIcon(ConditionPictures::ClearIconPath(DataFolder()));
}
