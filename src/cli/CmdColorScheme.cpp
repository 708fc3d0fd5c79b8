// nimbora-cli color-scheme [--follow-desktop]: prints, as JSON, the desktop's light or dark
// preference as the program reads it (the settings portal's color-scheme, else the palette the
// desktop gives Qt programs), whether the skin follows it (no skin chosen in the Skins menu) and
// the stored skin that preference picks. --follow-desktop forgets the skin chosen in the Skins
// menu, so the program follows the desktop again from its next start.
#include "cli/CliCommand.h"
#include "config/AppSettings.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "platform/ColorSchemePortal.h"
#include "skins/DarkPreference.h"
#include "skins/StoredSkins.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>

namespace {

bool forgetChosenSkin()
{
    QString error;
    if (AppSettings::ForgetChosenSkin(&error))
        return true;
    CliError(QStringLiteral("nimbora-cli color-scheme: settings.ini not written: ") + error);
    return false;
}

int runColorScheme(const QStringList& args)
{
    const bool follow = args == QStringList{QStringLiteral("--follow-desktop")};
    if (!args.isEmpty() && !follow) {
        CliError(QStringLiteral("usage: nimbora-cli color-scheme [--follow-desktop]"));
        return 2;
    }
    if (follow && !forgetChosenSkin())
        return 1;
    const ColorSchemePortal portal;
    const std::optional<unsigned> scheme = portal.read();
    const int lightness = QGuiApplication::palette().color(QPalette::Window).lightness();
    const DarkPreference preference = DarkPreference::Decide(scheme, lightness);
    const int skin = DarkPreference::SkinFor(preference.dark);
    QJsonObject out{
        {QStringLiteral("portal"), scheme ? QJsonValue(static_cast<qint64>(*scheme)) : QJsonValue()},
        {QStringLiteral("paletteLightness"), lightness},
        {QStringLiteral("dark"), preference.dark},
        {QStringLiteral("source"), QString::fromLatin1(DarkPreference::SourceName(preference.source))},
        {QStringLiteral("followsDesktop"), !AppSettings::SkinChosen(IniFile(Settings::FilePath()))},
        {QStringLiteral("skin"), skin},
        {QStringLiteral("skinName"), StoredSkins::Caption(skin)},
    };
    CliPrint(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented)).trimmed());
    return 0;
}

const CliCommandRegistration registration(
    QStringLiteral("color-scheme"),
    {QStringLiteral("[--follow-desktop]"),
     QStringLiteral("Prints the desktop's light or dark preference (settings portal, else the palette) and "
                    "the skin it picks while none is chosen; --follow-desktop forgets the chosen skin"),
     runColorScheme});

} // namespace
