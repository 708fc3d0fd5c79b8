#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Pure text rules of the alert check: turning a downloaded hazard page into alert lines, and the
// texts shown or sent for an alert. Nothing here touches files or windows.
namespace AlertText {

// The phrase the weather service puts in a hazard page when nothing is in force.
inline constexpr QLatin1StringView NoWarningsMarker{"No warnings in affect for this location"};

// Text of downloaded bytes: UTF-8 when valid, else Latin-1 (older pages).
QString Decode(const QByteArray& bytes);
// Lines of a text split at CR LF, CR or LF; a final line break adds no empty line.
QStringList SplitLines(const QString& text);
// Every line followed by CR LF (the empty list gives the empty text).
QString JoinLines(const QStringList& lines);

// The alert lines of a hazard page: the first "<pre>..." (else "<pre>") block up to the first
// "</pre>", with "$$" turned into a row of 44 hyphens, "</pre><pre>" removed and control
// characters other than tabs and line breaks dropped.
QStringList CleanAlertLines(const QString& pageText);

// The tray balloon for a new alert, already cut to the lengths the tray accepts.
QString BalloonTitle();
QString BalloonText(const QString& cityName, const QString& headline);
// The same alert in the same words as a desktop notice (its summary is BalloonTitle()): the
// balloon's text with its line breaks as notices write them and no blanks at the end.
QString NoticeBody(const QString& cityName, const QString& headline);

// Subject and plain-text body (lines ending in CR LF) handed to the user's mail program by the
// Alerts page's "Email Alert".
QString EmailAlertSubject(const QString& cityName, const QString& dateLabel);
QString EmailAlertBody(const QString& cityName, const QString& dateLabel, const QString& alertText);

// The product's web site, linked from mail bodies.
QString ProductWebSite();

} // namespace AlertText
