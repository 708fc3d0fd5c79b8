/*
 * Sets and reads the Plasma wallpaper by sending scripts to the Plasma shell's evaluateScript
 * method through dbus-send. SetScript builds a script that switches every desktop to the image
 * plugin and writes the picture's file URI and fill mode. current runs a reading script on the
 * first desktop and pulls the printed string out of dbus-send's reply with ReplyString.
 */
#include "platform/PlasmaWallpaperSetter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Plasma's FillMode values (the image wallpaper's configuration).
int fillMode(WallpaperPlacement placement)
{
    // The placements map to Plasma's numbers in the same order the other setters use.
    return ForPlacement(placement, 0, 3, 6, 2);
}

QString jsonStringLiteral(const QString& text)
{
    // The text is wrapped in a one-element array and the brackets are cut off, leaving a quoted,
    // escaped JSON string: a"b becomes "a\"b", so a quote in the text cannot end the script's
    // string.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(array.mid(1, array.size() - 2));
    // Line and paragraph separators are valid in JSON strings but end a line in older script engines.
    return literal.replace(QChar(0x2028), QLatin1String("\\u2028"))
        .replace(QChar(0x2029), QLatin1String("\\u2029"));
}

const QString kConfigGroup = QStringLiteral("[\"Wallpaper\", \"org.kde.image\", \"General\"]");

} // namespace

QString PlasmaWallpaperSetter::SetScript(const QString& file, WallpaperPlacement placement)
{
    return QStringLiteral("var image = %1; var mode = %2; var all = desktops();"
                          " for (var i = 0; i < all.length; i++) { var d = all[i];"
                          " d.wallpaperPlugin = \"org.kde.image\"; d.currentConfigGroup = %3;"
                          " d.writeConfig(\"Image\", image); d.writeConfig(\"FillMode\", mode); }")
        .arg(jsonStringLiteral(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)))
        .arg(fillMode(placement))
        .arg(kConfigGroup);
}

CommandResult PlasmaWallpaperSetter::evaluate(const QString& script)
{
    // The whole script travels as one "string:" argument, and --print-reply makes dbus-send print
    // the return value that ReplyString parses.
    return m_runner.run(QStringLiteral("dbus-send"),
                        {QStringLiteral("--session"), QStringLiteral("--dest=org.kde.plasmashell"),
                         QStringLiteral("--type=method_call"), QStringLiteral("--print-reply"),
                         QStringLiteral("/PlasmaShell"), QStringLiteral("org.kde.PlasmaShell.evaluateScript"),
                         QStringLiteral("string:") + script});
}

bool PlasmaWallpaperSetter::set(const QString& file, WallpaperPlacement placement, QString* error)
{
    const CommandResult result = evaluate(SetScript(file, placement));
    if (!result.succeeded() && error)
        *error = QStringLiteral("The Plasma shell refused the wallpaper: ") + result.error;
    return result.succeeded();
}

QString PlasmaWallpaperSetter::current()
{
    const CommandResult result = evaluate(
        QStringLiteral("var d = desktops()[0]; d.currentConfigGroup = %1; print(d.readConfig(\"Image\"));")
            .arg(kConfigGroup));
    if (!result.succeeded())
        return {};
    const QUrl url(ReplyString(result.output).trimmed());
    // A reply that is not a local file URI gives an empty path, the same as a failed call.
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString PlasmaWallpaperSetter::ReplyString(const QByteArray& printed)
{
    // Matches a line of the form string "..." in the printed reply; MultilineOption lets ^ and $
    // match at each line. The greedy group runs to the last quote on the line, and escapes inside
    // it are left as printed.
    static const QRegularExpression string(QStringLiteral("^\\s*string \"(.*)\"\\s*$"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = string.match(QString::fromUtf8(printed));
    return match.hasMatch() ? match.captured(1) : QString();
}
