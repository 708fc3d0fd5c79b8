/*
 * Manages a per-user XDG autostart desktop entry: EntryPath picks the config folder, EntryText
 * wraps the escaped executable in the entry's fixed lines, and Apply writes that text atomically
 * or deletes the file. IsEnabled checks only that the file exists, not what it holds.
 */
#include "platform/Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Autostart {

QString EntryPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored and ~/.config used, the same as when it is unset.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/nimbora.desktop");
}

// Two passes, quoting then string-value escaping; for /opt/a b$x the first gives "/opt/a b\$x" and
// the second doubles that backslash to "/opt/a b\\$x", while /tmp/50% becomes "/tmp/50%%".
QString QuotedExecArgument(const QString& executable)
{
    // Inside double quotes the rules reserve ", `, $ and \; they are escaped with a backslash.
    QString quoted;
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The outer quotes are added after the first pass so they are not escaped themselves.
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // The string-value escapes apply on top of the quoting (a literal backslash becomes four),
    // and "%" would start a field code.
    QString value;
    // The second pass leaves the quotes alone and doubles every backslash, including those the
    // first pass added.
    for (const QChar c : quoted) {
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n')
            value += QStringLiteral("\\n");
        else if (c == u'\t')
            value += QStringLiteral("\\t");
        else if (c == u'\r')
            value += QStringLiteral("\\r");
        else if (c == u'%')
            value += QStringLiteral("%%");
        else
            value += c;
    }
    return value;
}

QString EntryText(const QString& executable)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Nimbora\n"
                          "Comment=Weather in the notification area\n"
                          "Exec=") +
           QuotedExecArgument(executable) +
           QStringLiteral("\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n");
}

bool Apply(bool enabled, const QString& executable, QString* error)
{
    const QString path = EntryPath();
    if (!enabled) {
        // A missing entry counts as removed, so disabling twice succeeds.
        if (!QFile::exists(path) || QFile::remove(path))
            return true;
        if (error)
            *error = QStringLiteral("Could not remove %1.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry whole.
    QSaveFile file(path);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Could not write %1: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    file.write(EntryText(executable).toUtf8());
    // commit() also fails when an earlier write failed, and then discards the temporary file.
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Could not write %1: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

bool IsEnabled()
{
    // True for any file at the path, whatever it contains.
    return QFile::exists(EntryPath());
}

} // namespace Autostart
