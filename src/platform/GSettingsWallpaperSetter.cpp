/*
 * Sets and reads the wallpaper through the gsettings program, using the schema, key names and
 * value form from one of the three Schema factories. set writes picture-options, then the picture
 * key, then the dark-style key when the schema has one. current reads the picture key back,
 * unquotes the string gsettings prints and turns a file URI into a path.
 */
#include "platform/GSettingsWallpaperSetter.h"

#include <QUrl>

namespace {

const QString kGsettings = QStringLiteral("gsettings");

} // namespace

GSettingsWallpaperSetter::Schema GSettingsWallpaperSetter::Gnome()
{
    return {QStringLiteral("GNOME"), QStringLiteral("org.gnome.desktop.background"),
            QStringLiteral("picture-uri"), true, QStringLiteral("picture-uri-dark")};
}

GSettingsWallpaperSetter::Schema GSettingsWallpaperSetter::Cinnamon()
{
    return {QStringLiteral("Cinnamon"), QStringLiteral("org.cinnamon.desktop.background"),
            QStringLiteral("picture-uri"), true, QString()};
}

GSettingsWallpaperSetter::Schema GSettingsWallpaperSetter::Mate()
{
    return {QStringLiteral("MATE"), QStringLiteral("org.mate.background"), QStringLiteral("picture-filename"),
            false, QString()};
}

QString GSettingsWallpaperSetter::name() const
{
    return m_schema.desktop + QStringLiteral(" (gsettings)");
}

QString GSettingsWallpaperSetter::OptionsValue(WallpaperPlacement placement)
{
    return ForPlacement<QString>(placement, QStringLiteral("stretched"), QStringLiteral("wallpaper"),
                                 QStringLiteral("centered"), QStringLiteral("zoom"));
}

bool GSettingsWallpaperSetter::set(const QString& file, WallpaperPlacement placement, QString* error)
{
    const QString value =
        m_schema.pictureIsUri ? QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) : file;
    // The placement first, so the desktop repaints once with the new picture in its new place.
    const CommandResult options =
        m_runner.run(kGsettings, {QStringLiteral("set"), m_schema.schema, QStringLiteral("picture-options"),
                                  OptionsValue(placement)});
    const CommandResult picture =
        m_runner.run(kGsettings, {QStringLiteral("set"), m_schema.schema, m_schema.pictureKey, value});
    // Both commands run before either result is checked, so the new picture can be set even when
    // the placement failed. The error reports the picture's failure first.
    if (!options.succeeded() || !picture.succeeded()) {
        if (error)
            *error =
                QStringLiteral("gsettings failed: ") + (picture.succeeded() ? options.error : picture.error);
        return false;
    }
    // Older GNOME has no dark picture: its failure changes nothing that was asked for.
    if (!m_schema.darkKey.isEmpty())
        m_runner.run(kGsettings, {QStringLiteral("set"), m_schema.schema, m_schema.darkKey, value});
    return true;
}

QString GSettingsWallpaperSetter::current()
{
    const CommandResult got =
        m_runner.run(kGsettings, {QStringLiteral("get"), m_schema.schema, m_schema.pictureKey});
    if (!got.succeeded())
        return {};
    const QString value = UnquoteVariant(QString::fromUtf8(got.output).trimmed());
    if (!m_schema.pictureIsUri)
        return value;
    const QUrl url(value);
    // A URI that is not a local file, or an empty value, gives an empty result, the same as a
    // failed get.
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString GSettingsWallpaperSetter::UnquoteVariant(const QString& printed)
{
    // Text not wrapped in one matching pair of quotes is returned as it is.
    if (printed.size() < 2 || (printed.front() != u'\'' && printed.front() != u'"') ||
        printed.back() != printed.front())
        return printed;
    QString text;
    const QString inner = printed.mid(1, printed.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // A backslash keeps the next character literally, so 'it\'s' gives it's; a lone trailing
        // backslash is kept.
        if (inner.at(i) == u'\\' && i + 1 < inner.size())
            ++i;
        text += inner.at(i);
    }
    return text;
}
