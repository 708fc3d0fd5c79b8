/*
 * Decides whether the current alert is kept quiet and keeps the list of phrases that silence
 * alerts in NoAlerts.txt in the data folder. An alert is suppressed when alerts are switched off
 * or when any listed phrase occurs, ignoring case, in the saved alert file. A missing or
 * unreadable list or alert file means not suppressed.
 */
#include "alerts/AlertSuppression.h"

#include "alerts/AlertSettings.h"
#include "alerts/AlertText.h"
#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "base/WholeFile.h"

#include <QFile>

namespace {

bool readText(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = AlertText::Decode(file.readAll());
    return true;
}

} // namespace

bool IsAlertSuppressed()
{
    if (!AlertSettings::Read().AlertPower)
        return true;
    const QString listPath = NoAlertsList::FilePath();
    if (!QFile::exists(listPath))
        return false;
    QString list;
    QString alert;
    // The alert is read from the alert file rather than from memory, so it is matched against what
    // processAlertText last saved.
    if (!readText(listPath, &list) || !readText(DataPaths::AlertText(), &alert))
        return false;
    return !NoAlertsList::FirstMatch(AlertText::SplitLines(list), alert).isEmpty();
}

namespace NoAlertsList {

QString FilePath()
{
    return DataFolder() + QStringLiteral("NoAlerts.txt");
}

QStringList Load()
{
    QString text;
    if (!readText(FilePath(), &text))
        return {};
    return AlertText::SplitLines(text);
}

bool Save(const QStringList& lines)
{
    return WholeFile::Write(FilePath(), AlertText::JoinLines(lines).toUtf8());
}

QString FirstMatch(const QStringList& phrases, const QString& alertText)
{
    const QString haystack = alertText.toLower();
    for (const QString& phrase : phrases) {
        // Empty lines and a lone space are skipped because they would match every alert. For
        // example, "Heat Advisory" matches "...HEAT ADVISORY IN EFFECT..." and is returned as
        // listed.
        if (phrase.isEmpty() || phrase == QLatin1String(" "))
            continue;
        if (haystack.contains(phrase.toLower()))
            return phrase;
    }
    return QString();
}

} // namespace NoAlertsList
