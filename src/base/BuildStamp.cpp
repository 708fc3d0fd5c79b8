#include "base/BuildStamp.h"

#include <QLocale>
#include <QStringList>

namespace BuildStamp {

QDateTime Parse(const QString& compilerDate, const QString& compilerTime)
{
    // __DATE__ pads a one-digit day with a blank ("Dec  6 2014").
    const QStringList parts = compilerDate.simplified().split(u' ');
    if (parts.size() != 3)
        return {};
    const QDate date = QLocale::c().toDate(parts.join(u' '), QStringLiteral("MMM d yyyy"));
    const QTime time = QTime::fromString(compilerTime.trimmed(), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QString Text(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    const QLocale english = QLocale::c();
    return english.toString(when.date(), QStringLiteral("dddd, MMM dd, yyyy")) + QStringLiteral(" / ") +
           when.time().toString(QStringLiteral("HH:mm:ss"));
}

QString OfThisBuild()
{
    // Only this file carries the build time, so only it is compiled anew for it.
    return Text(Parse(QStringLiteral(__DATE__), QStringLiteral(__TIME__)));
}

} // namespace BuildStamp
