#pragma once

#include "platform/CommandRunner.h"
#include "platform/WallpaperSetter.h"

// KDE Plasma: its shell's scripting call over the session bus (dbus-send), which sets the
// picture of every desktop (each screen and activity).
class PlasmaWallpaperSetter : public IWallpaperSetter
{
public:
    explicit PlasmaWallpaperSetter(ICommandRunner& runner) : m_runner(runner) {}

    QString name() const override { return QStringLiteral("KDE Plasma (plasmashell scripting)"); }
    bool set(const QString& file, WallpaperPlacement placement, QString* error) override;
    QString current() override;

    // The script that sets `file` with Plasma's fill mode for the placement. The file's address
    // goes in as a JSON string literal, so no file name can end the string and add script.
    static QString SetScript(const QString& file, WallpaperPlacement placement);
    // The text of the first string in dbus-send's printed reply.
    static QString ReplyString(const QByteArray& printed);

private:
    CommandResult evaluate(const QString& script);

    ICommandRunner& m_runner;
};
