/*
 * Builds the fake hazard pages and product lines the alert tests feed in, writes test settings,
 * and prints QStrings readably in gtest failures.
 */
#include "AlertTestSupport.h"

#include "base/AppGlobals.h"
#include "config/IniFile.h"
#include "config/Options.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

QByteArray HazardPage(const QStringList& preLines, const QString& blockStart)
{
    QString page = QStringLiteral("<html>\n<head><title>Hazardous Weather Outlook</title></head>\n<body>\n"
                                  "<h3>Hazardous Weather Outlook</h3>\n");
    // Lines are joined with LF and the end tag follows the last line directly. blockStart lets a
    // caller open the block differently.
    page += blockStart + preLines.join(u'\n') + QStringLiteral("</pre>\n<hr>\n</body>\n</html>\n");
    return page.toUtf8();
}

QStringList ProductLines(int count, const QString& keyLine)
{
    QStringList lines = {QString(), QStringLiteral("WWUS74 KTSA 091000"), QStringLiteral("WSWTSA")};
    lines << keyLine;
    for (int i = lines.size(); i < count; ++i)
        lines << QStringLiteral("PRODUCT LINE %1").arg(i + 1);
    return lines.mid(0, count);
}

void WriteSettings(const QStringList& entries)
{
    IniFile ini(DataFolder() + QStringLiteral("settings.ini"));
    for (const QString& entry : entries) {
        // "Sounds/Play=1" gives section Sounds, key Play, value 1.
        const QString key = entry.section(u'=', 0, 0);
        ini.writeString(key.section(u'/', 0, 0), key.section(u'/', 1), entry.section(u'=', 1));
    }
    ini.updateFile();
    // Reloads options so later processing sees the written values.
    LoadOptions();
}

void PrintTo(const QString& text, std::ostream* out)
{
    QString shown = text;
    shown.replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n"));
    *out << '"' << shown.toStdString() << '"';
}

void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (const QString& line : list) {
        PrintTo(line, out);
        *out << ", ";
    }
    *out << '}';
}
