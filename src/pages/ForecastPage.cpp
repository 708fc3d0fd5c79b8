/*
 * Builds the extended forecast page as a list of HTML lines: a head with two style blocks in the
 * skin's colours, a table heading with the city and a print link, one row per forecast period, and
 * a footer with the observation time and a link to the service. Lines assembles these parts in
 * that order, Bytes joins and encodes them, and Write replaces the target file with the result.
 * Each value taken from the periods or the input passes through HtmlText::Escape or LinkUrl before
 * it enters the markup.
 */
#include "pages/ForecastPage.h"

#include "pages/HtmlText.h"

using HtmlText::Escape;

namespace {

// Appends everything from the doctype through the opening body tag; only the skin's colour values
// vary, and each one goes through Escape before it is put into a rule.
void appendHead(QStringList& l, const PageColours& c)
{
    // The meta tag declares ISO-8859-1, the charset Bytes encodes in, so a viewer decodes the file
    // as it was written.
    l << QStringLiteral(
             "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">")
      << QStringLiteral("<html lang=\"en\">") << QStringLiteral("<head>")
      << QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\">")
      << QStringLiteral("<title>Current Forecast</title>");
    // First style block: the rounded, shadowed period icons.
    l << QStringLiteral("<style type=\"text/css\">")
      << QStringLiteral(".raised { border-radius: 10px 10px 10px 10px;")
      << QStringLiteral(
             "box-shadow: 4px 8px 8px rgba(0, 0, 0, 0.3), 0 0 16px rgba(255, 255, 255, 0.2) inset;")
      << QStringLiteral("}") << QStringLiteral(".wordedForecast { display: none; }")
      << QStringLiteral(
             ".droppy {font-size:22px;margin-left:auto;margin-right:auto;width:90%;text-align:center; "
             "padding:10px; }")
      << QStringLiteral("</style>");
    // Second style block: page layout in the skin's colours.
    l << QStringLiteral("<style type=\"text/css\">") << QStringLiteral("body { margin-top: 0px;")
      << QStringLiteral("margin-bottom: 0px;") << QStringLiteral("margin-right:0px;")
      << QStringLiteral("margin-left: 0px;")
      << QStringLiteral("background-color: ") + Escape(c.BodyBack) + QStringLiteral(";")
      << QStringLiteral("}")
      << QStringLiteral(".location { font-family: Verdana, Arial, Helvetica, sans-serif;")
      << QStringLiteral("font-size: 12px;") << QStringLiteral("font-weight:bold;")
      << QStringLiteral("color: ") + Escape(c.LocationText) + QStringLiteral(";")
      << QStringLiteral("background-color:") + Escape(c.LocationBack) + QStringLiteral("; }")
      << QStringLiteral("#printer {") << QStringLiteral("position:absolute;right:3px;top:3px;}")
      << QStringLiteral("#cd {")
      << QStringLiteral("margin-left: 2px;font: normal small-caps normal 20px/1.0 Verdana, Arial, Helvetica, "
                        "sans-serif;")
      << QStringLiteral("}") << QStringLiteral(".title { font-family: Verdana, Arial, Helvetica, sans-serif;")
      << QStringLiteral("font-size: 12px;") << QStringLiteral("font-weight:bold;")
      << QStringLiteral("color: ") + Escape(c.FooterText) + QStringLiteral(";") << QStringLiteral("}")
      << QStringLiteral(".footer")
      << QStringLiteral("{ font-family: font-family : Verdana, Arial, Helvetica, sans-serif;")
      << QStringLiteral("font-size: 12px;") << QStringLiteral("font-weight:none;")
      << QStringLiteral("color: ") + Escape(c.FooterText) + QStringLiteral(";") << QStringLiteral("}")
      << QStringLiteral(".row-odd {")
      << QStringLiteral("          background-color: ") + Escape(c.BodyBack) + QStringLiteral("; ")
      << QStringLiteral("            }") << QStringLiteral(".row-odd td { ")
      << QStringLiteral("border-bottom: 1px dotted #CCCCCC;") << QStringLiteral("         }")
      << QStringLiteral(".row-even {")
      << QStringLiteral("          background-color: ") + Escape(c.CellBack) + QStringLiteral("; ")
      << QStringLiteral("            }") << QStringLiteral(".row-even td { ")
      << QStringLiteral("border-bottom: 1px dotted #CCCCCC;") << QStringLiteral("         }")
      << QStringLiteral(".values") << QStringLiteral("{ font-family: Verdana, Arial, Helvetica, sans-serif;")
      << QStringLiteral("font-size: 13px;") << QStringLiteral("font-weight:none;")
      << QStringLiteral("color: ") + Escape(c.BodyText) + QStringLiteral(";") << QStringLiteral("}")
      << QStringLiteral(".date") << QStringLiteral("{ font-family: Verdana, Arial, Helvetica, sans-serif;")
      << QStringLiteral("font-size: 12px;") << QStringLiteral("font-weight:bold;")
      << QStringLiteral("color: #003366;") << QStringLiteral("}") << QStringLiteral(".d")
      << QStringLiteral("{") << QStringLiteral("font-family: Verdana, Arial, Helvetica, sans-serif;")
      << QStringLiteral("font-size: 12px;") << QStringLiteral("font-weight: bold;")
      << QStringLiteral("color:#FFFFFF;") << QStringLiteral("}");
    // Each of the three link states gets its own rule in the skin's link colour, e.g. "A:visited {
    // color: ...;" followed by the shared font line.
    for (const char* state : {"link", "visited", "active"}) {
        l << QStringLiteral("A:%1 { color: %2;").arg(QLatin1String(state), Escape(c.LinkColour))
          << QStringLiteral("font-size: 12px; font-family: Verdana, Arial, Helvetica, sans-serif;")
          << QStringLiteral("}");
    }
    l << QStringLiteral("  </style>") << QStringLiteral("</head>") << QStringLiteral("<body>");
}

// Appends the table's opening and its two heading rows: the city line spanning all six columns
// with the print link, and the column titles on the footer background. The six columns match the
// six cells appendPeriod writes for each row.
void appendTableHead(QStringList& l, const ForecastPageInput& in)
{
    l << QStringLiteral("<table style=\"width: 100%; height: 100%;\" id=\"Table1\"")
      << QStringLiteral(" border=\"0\" cellpadding=\"1\" cellspacing=\"0\">") << QStringLiteral("  <tbody>")
      << QStringLiteral("    <tr cellspacing=\"0\">")
      << QStringLiteral("      <td colspan=\"6\" class=\"location\" align=\"left\"")
      << QStringLiteral(" height=\"36\" valign=\"center\"><span id=\"cd\" role=\"heading\" aria-level=\"1\">"
                        "Current Forecast for: ") +
             Escape(in.cityName) + QStringLiteral("</span>")
      // The page runs without scripts: the viewer prints when this link is followed.
      << QStringLiteral("<span id=\"printer\"><a href=\"?print\">")
      << QStringLiteral("<img width=\"30\" height=\"34\" border=\"0\" alt=\"Print\" "
                        "src=\"images/printer.gif\" srcset=\"images/printer@2x.png 2x\"></a></span>")
      << QStringLiteral("      </td>") << QStringLiteral("    </tr>");
    const QString footBg = Escape(in.colours.FooterBack);
    // The first title spans three columns (icon, period name and summary); Temp, Rain and Weather
    // take one column each.
    l << QStringLiteral("    <tr padding=\"4px;\" bgcolor=\"") + footBg + QStringLiteral("\">")
      << QStringLiteral("      <th scope=\"col\" colspan=\"3\" class=\"title\"")
      << QStringLiteral(" style=\"height: 14px; text-align: left;\">7 Day Forecast </th>")
      << QStringLiteral("      <th scope=\"col\" class=\"title\" align=\"center\">")
      << QStringLiteral("Temp&deg;<br>") << QStringLiteral("      </th>")
      << QStringLiteral("      <th scope=\"col\" style=\"padding:2px; width: 40px;\" class=\"title\" "
                        "align=\"center\">")
      << QStringLiteral("Rain<br>") << QStringLiteral("      </th>")
      << QStringLiteral("      <th scope=\"col\" class=\"title\" align=\"center\">")
      << QStringLiteral("Weather") << QStringLiteral("      </th>") << QStringLiteral("    </tr>");
}

// Appends one table row for period number k, counted from 1: the icon, the period name as the row
// header, the summary, the temperature, the rain chance and the full period text.
void appendPeriod(QStringList& l, int k, const ForecastPeriod& p, const ForecastPageInput& in)
{
    // Escaped once and used three times: as the icon's title, as its alt text and as its own cell.
    const QString summary = Escape(p.PeriodSummary);
    // Joins folder, pack, icon name and extension, e.g. pack "noaa", icon "rain" and ".png" give
    // "images/conditions/noaa/rain.png".
    const QString icon = QStringLiteral("images/conditions/") + Escape(in.weatherPack) + u'/' +
                         Escape(p.PeriodIcon) + Escape(in.weatherPackExt);
    // An empty precipitation value shows as 0, so the cell reads "0%" rather than a bare "%".
    const QString rain =
        p.PeriodPrecipitation.isEmpty() ? QStringLiteral("0") : Escape(p.PeriodPrecipitation);
    // Odd k gives row-odd, so the first period (k = 1) takes the body background and the second
    // the cell background, alternating from there.
    l << (k % 2 == 1 ? QStringLiteral("<tr class=\"row-odd\">") : QStringLiteral("<tr class=\"row-even\">"))
      << QStringLiteral(
             "<td style=\"padding: 8px; width: 90px;\" class=\"values\"><img class=\"raised\" wx=\"") +
             Escape(p.PeriodText) + QStringLiteral("\" width=\"60px\" height=\"60px\" title=\"") + summary +
             QStringLiteral("\" alt=\"") + summary + QStringLiteral("\" src=\"") + icon +
             QStringLiteral("\"></td>")
      << QStringLiteral("<th scope=\"row\" style=\"padding: 8px; width: 60px; text-align: left;\" "
                        "class=\"values\"><b>") +
             Escape(p.PeriodName) + QStringLiteral("</b></th>")
      << QStringLiteral("<td class=\"values\" align=\"left\">") + summary + QStringLiteral("</td>")
      << QStringLiteral("<td class=\"values\" align=\"center\">") + Escape(p.PeriodTemp) +
             QStringLiteral("&deg;</td>")
      << QStringLiteral("<td class=\"values\" align=\"center\">") + rain + QStringLiteral("%</td>")
      << QStringLiteral("<td class=\"values\" align=\"left\">")
      << Escape(p.PeriodText) + QStringLiteral("</td>") << QStringLiteral("</tr>");
}

// Closes the table with a full-width footer row holding the observation time and a link to the
// service's page for this forecast, then ends the body and the document.
void appendFooter(QStringList& l, const ForecastPageInput& in)
{
    // The href goes through LinkUrl, not Escape: a non-web address becomes "#" and an empty one an
    // empty href, while the link text still names serviceDomain.
    l << QStringLiteral("<tr bgcolor=\"") + Escape(in.colours.FooterBack) + QStringLiteral("\">")
      << QStringLiteral("<td colspan=\"6\">")
      << QStringLiteral("<font class=\"footer\">Last updated: ") + Escape(in.observedAt)
      << QStringLiteral("<br>")
      << QStringLiteral("<a href=\"") + HtmlText::LinkUrl(in.moreInfoUrl) +
             QStringLiteral("\">View this forecast at ") + Escape(in.serviceDomain) + QStringLiteral("</a>")
      << QStringLiteral("</font></td>") << QStringLiteral("</tr>") << QStringLiteral("</tbody>")
      << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
}

} // namespace

namespace ForecastPage {

// Assembles the head, the table heading, one row per period and the footer in that order; with no
// periods the table still has its heading and footer.
QStringList Lines(const ForecastPeriods& periods, const ForecastPageInput& input)
{
    QStringList lines;
    // The reserve is only an estimate of the line count (about 120 fixed lines plus about 10 per
    // period); a wrong guess costs no more than a reallocation.
    lines.reserve(120 + 10 * periods.size());
    appendHead(lines, input.colours);
    appendTableHead(lines, input);
    // k is incremented before each call, so the periods are numbered from 1.
    int k = 0;
    for (const ForecastPeriod& period : periods)
        appendPeriod(lines, ++k, period, input);
    appendFooter(lines, input);
    return lines;
}

QByteArray Bytes(const ForecastPeriods& periods, const ForecastPageInput& input)
{
    // A CR LF also follows the last line, so the file ends with a line end; characters above
    // U+00FF become numeric references in the ISO-8859-1 output.
    return HtmlText::EncodePage(Lines(periods, input).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                                QStringLiteral("iso-8859-1"));
}

bool Write(const QString& path, const ForecastPeriods& periods, const ForecastPageInput& input)
{
    // False when the file could not be replaced; the previous page then stays where it was.
    return HtmlText::ReplaceFile(path, Bytes(periods, input));
}

} // namespace ForecastPage
