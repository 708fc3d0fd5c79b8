#pragma once

#include <QDateTime>
#include <QString>

// When this program was built, as the compiler saw it. The compiler's date and time honour
// SOURCE_DATE_EPOCH, so a reproducible build shows the date of its sources, not of the machine.
namespace BuildStamp {

// The compiler's date ("Dec  6 2014") and time ("04:55:05") as one date and time; invalid when
// either cannot be read.
QDateTime Parse(const QString& compilerDate, const QString& compilerTime);

// "Saturday, Dec 06, 2014 / 04:55:05" in English whatever the locale (the About box and the
// diagnostic report); empty for an invalid date.
QString Text(const QDateTime& when);

// Text() of this build.
QString OfThisBuild();

} // namespace BuildStamp
