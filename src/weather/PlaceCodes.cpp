/*
 * Checks coordinate and code strings character by character, ASCII digits and letters only.
 * isCoordinate serves latitude and longitude with different limits; isCode serves both code kinds
 * and lets digits in only for stations.
 */
#include "weather/PlaceCodes.h"

#include <QString>

namespace {

// The form "^[+-]?[0-9]{1,3}(\\.[0-9]{1,12})?$", checked by hand: every forecast reading asks twice.
bool isCoordinate(const QString& text, int limit)
{
    const auto digitsFrom = [&text](qsizetype from) {
        qsizetype end = from;
        while (end < text.size() && text.at(end) >= u'0' && text.at(end) <= u'9')
            ++end;
        return end - from;
    };
    // Empty text or a lone sign leaves no whole digits and is refused.
    qsizetype at = !text.isEmpty() && (text.at(0) == u'+' || text.at(0) == u'-') ? 1 : 0;
    const qsizetype whole = digitsFrom(at);
    if (whole < 1 || whole > 3)
        return false;
    const qsizetype wholeStart = at;
    at += whole;
    bool fractionZero = true;
    if (at < text.size()) {
        if (text.at(at) != u'.')
            return false;
        const qsizetype fraction = digitsFrom(at + 1);
        // The fraction must run to the end of the text, so "32.7x" and "32." fail.
        if (fraction < 1 || fraction > 12 || at + 1 + fraction != text.size())
            return false;
        for (qsizetype i = at + 1; i < text.size(); ++i)
            fractionZero = fractionZero && text.at(i) == u'0';
    }
    // Within the limit, read from the digits: a conversion to double costs more than the rest.
    int value = 0;
    for (qsizetype i = wholeStart; i < wholeStart + whole; ++i)
        value = value * 10 + (text.at(i).unicode() - u'0');
    // At most three digits, so value cannot overflow. The limit itself passes only with a zero
    // fraction: for latitude "-90.00" passes, "90.5" and "91" fail.
    return value < limit || (value == limit && fractionZero);
}

bool isCode(const QString& text, bool digitsToo)
{
    // Size counts UTF-16 units; any non-ASCII character fails the loop below anyway.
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
    return isCoordinate(text, 90);
}

bool IsLongitude(const QString& text)
{
    return isCoordinate(text, 180);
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
