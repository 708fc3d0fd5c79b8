#pragma once

#include "pages/SkinColours.h"

#include <QString>
#include <QStringList>

struct TNOAAWeather;

// The alert state the conditions page shows as a scrolling banner while a new alert is unseen.
struct AlertBanner
{
    QString alertFilePath;     // local file holding the alert text; empty when no alert is in force
    QString previousAlertText; // text of the alert last processed
    bool alertUnseen = false;
};

// Everything a template fill reads, gathered once per fill.
struct TemplateValues
{
    const TNOAAWeather* weather = nullptr;
    PageColours colours;
    QString iconPath; // full local path of the condition picture ({[icon]})
    QString site;     // forecast office code of the current city ({[staid]})
    QString age;      // how old stale weather is ({[age]}); empty while the weather is fresh
    QString observed; // the observation's time as shown ({[sup]}); empty: the record's ObservedAt
    AlertBanner alert;
};

namespace TemplateFiller {

// Replaces the placeholders of the page templates, line by line, in their fixed order. A row
// applies to a line only when the line holds its placeholder exactly as written; it then
// replaces every occurrence in any letter case. Inserted values are HTML-escaped.
QStringList FillLines(const QStringList& lines, const TemplateValues& values);

// The text scrolled in the banner: the part of the alert between the first "..." and the first
// "--", or the whole alert, with the short-term-forecast prefix when the alert is one.
QString AlertMarqueeText(const QString& previousAlertText);

// {[ALERT1]} and {[ALERT2]}: the alert link and banner markup, or empty texts when no alert is
// in force or it was already seen.
QString AlertLinkMarkup(const AlertBanner& alert);
QString AlertBannerMarkup(const AlertBanner& alert);

// Full path of the condition picture of an icon pack: the first of .png, .gif, .jpg, .ico that
// exists, else the data folder's Html/images/404.gif.
QString ConditionIconPath(const QString& pack, const QString& iconName);

} // namespace TemplateFiller

// Writes one page from a template. Does nothing (false) when the template is missing or the
// record has no temperature, so the page keeps its last content; a failed write also leaves the
// old page whole. The page is written in the charset its markup declares (UTF-8 by default).
bool FillTemplate(const QString& templatePath, const QString& outputPath, const TemplateValues& values);
