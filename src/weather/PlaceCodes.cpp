#include "weather/PlaceCodes.h"

#include <QRegularExpression>

namespace {

bool isCoordinate(const QString& text, double limit)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]{1,3}(\\.[0-9]{1,12})?$"));
    if (!decimal.match(text).hasMatch())
        return false;
    const double value = text.toDouble();
    return value >= -limit && value <= limit;
}

bool isCode(const QString& text, bool digitsToo)
{
    if (text.size() < 3 || text.size() > 4)
        return false;
    for (const QChar c : text) {
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digitsToo && digit))
            return false;
    }
    return true;
}

} // namespace

namespace PlaceCodes {

bool IsLatitude(const QString& text)
{
    return isCoordinate(text, 90.0);
}

bool IsLongitude(const QString& text)
{
    return isCoordinate(text, 180.0);
}

bool IsOfficeCode(const QString& text)
{
    return isCode(text, false);
}

bool IsStationCode(const QString& text)
{
    return isCode(text, true);
}

} // namespace PlaceCodes
