#pragma once

#include "platform/CommandRunner.h"
#include "platform/WallpaperSetter.h"

// The desktops that keep their wallpaper in GSettings: GNOME (also Unity and Budgie), Cinnamon
// and MATE, each with its own schema and keys.
class GSettingsWallpaperSetter : public IWallpaperSetter
{
public:
    struct Schema
    {
        QString desktop;    // for name()
        QString schema;     // "org.gnome.desktop.background"
        QString pictureKey; // "picture-uri"
        bool pictureIsUri;  // a file:// address, else a plain path
        QString darkKey;    // the dark style's picture (GNOME 42 and later), or empty
    };
    static Schema Gnome();
    static Schema Cinnamon();
    static Schema Mate();

    GSettingsWallpaperSetter(Schema schema, ICommandRunner& runner)
        : m_schema(std::move(schema)), m_runner(runner)
    {
    }

    QString name() const override;
    bool set(const QString& file, WallpaperPlacement placement, QString* error) override;
    QString current() override;

    // The picture-options value of a placement.
    static QString OptionsValue(WallpaperPlacement placement);
    // A GVariant string as gsettings prints it ('...' with backslash escapes), unquoted.
    static QString UnquoteVariant(const QString& printed);

private:
    Schema m_schema;
    ICommandRunner& m_runner;
};
