#pragma once

#include <QString>
#include <QStringList>

struct TNOAAWeather;

// Fills the tray popup's text template: placeholders such as [tmp] are replaced, in a fixed
// order, with values from the weather record. Values are escaped for the popup's rich-text
// label, so only the template's own markup is markup.
namespace PopupText {

// What the record does not hold.
struct Extras
{
    QString site;        // forecast office code of the current city, for [staid]
    QString programText; // "Nimbora " + version, for [prog]
    QString asOf;        // "as of 2:53 PM" for stale weather: a last line of its own; else empty
};

// The record value made safe for rich text: markup characters become entities, and brackets
// too, so that a value is never taken for a later placeholder.
QString Escape(const QString& value);

// The alert headline (escaped) with "<BR>" put in front of characters 27, 60 and 90 of the
// growing text, for headlines longer than 27, 60 and 90 characters.
QString AlertWithBreaks(const QString& headline);

// The template lines with every placeholder filled and the [alert] rule applied.
QStringList Fill(const QStringList& templateLines, const TNOAAWeather& weather, const Extras& extras);

// The label's rich text: each line followed by "<br>".
QString LabelText(const QStringList& filledLines);

} // namespace PopupText
