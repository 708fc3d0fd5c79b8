#include "tray/PopupText.h"

#include "base/TextUtils.h"
#include "tray/TrayText.h"
#include "weather/NOAAWeather.h"

#include <utility>
#include <vector>

namespace PopupText {

QString Escape(const QString& value)
{
    QString out = value.toHtmlEscaped();
    out.replace(u'[', QLatin1String("&#91;"));
    out.replace(u']', QLatin1String("&#93;"));
    return out;
}

QString AlertWithBreaks(const QString& headline)
{
    // Positions count characters of the plain headline plus the breaks already inserted,
    // as the text reads on screen; escaping happens per piece so entities are never split.
    const qsizetype length = headline.size();
    QString out;
    qsizetype taken = 0;    // characters of the headline already copied
    qsizetype inserted = 0; // characters of "<BR>" already inserted
    for (const qsizetype n : {27, 60, 90}) {
        if (length <= n)
            break;
        // The break begins at position n (1-based) of the text with earlier insertions.
        const qsizetype cut = std::clamp<qsizetype>(n - 1 - inserted, taken, length);
        out += Escape(headline.mid(taken, cut - taken)) + QLatin1String("<BR>");
        taken = cut;
        inserted += 4;
    }
    out += Escape(headline.mid(taken));
    return out;
}

QStringList Fill(const QStringList& templateLines, const TNOAAWeather& w, const Extras& extras)
{
    const bool calm = w.WindSpeed.contains(QLatin1String("calm"), Qt::CaseInsensitive);
    const bool noGust = w.WindGust.contains(QLatin1String("na"), Qt::CaseInsensitive);
    const std::vector<std::pair<const char*, QString>> rows = {
        {"[dnam]", Escape(w.CityName)},
        {"[tm]", Escape(w.DownloadedAt)},
        {"[lat]", Escape(w.Latitude)},
        {"[lon]", Escape(w.Longitude)},
        {"[sunr]", Escape(ShownSunrise(w))},
        {"[suns]", Escape(ShownSunset(w))},
        {"[staid]", Escape(extras.site)},
        {"[elev]", Escape(w.Elevation)},
        {"[ut]", Escape(w.TempUnit)},
        {"[ud]", Escape(w.DistanceUnit)},
        {"[us]", Escape(w.SpeedUnit)},
        {"[up]", Escape(w.SpareUnit)},
        {"[ur]", Escape(w.PressureUnit)},
        {"[lsup]", Escape(w.ObservedAt)},
        {"[obst]", Escape(w.ObservationTime)},
        {"[tmp]", Escape(w.Temperature)},
        {"[flik]", Escape(w.FeelsLike)},
        {"[sum]", Escape(w.Conditions)},
        {"[barr]", Escape(w.Pressure)},
        {"[bard]", Escape(w.PressureTrend)},
        {"[winds]", calm ? QString() : Escape(w.WindSpeed)},
        {"[windgust-exp]",
         noGust ? QString() : "Gusting to:" + Escape(w.WindGust) + u' ' + Escape(w.SpeedUnit)},
        {"[windgust]", Escape(w.WindGust)},
        {"[windd]", Escape(w.WindDegrees)},
        {"[windt]", Escape(w.WindDirection)},
        {"[hmid]", Escape(w.Humidity)},
        {"[vis]", Escape(w.Visibility)},
        {"[uvi]", Escape(w.UvIndex)},
        {"[uvt]", Escape(w.UvText)},
        {"[dewp]", Escape(w.DewPoint)},
        {"[moont]", Escape(w.MoonText)},
        {"[deg]", QString(TrayText::DegreeSign)},
        {"[prog]", Escape(extras.programText)},
    };

    QStringList lines = templateLines;
    for (const auto& [marker, value] : rows)
        ReplaceInLines(lines, QLatin1String(marker), value);

    // Stale weather says how old it is below whatever the user's template shows.
    if (!extras.asOf.isEmpty())
        lines << QStringLiteral("<i>") + Escape(extras.asOf) + QStringLiteral("</i>");

    const QString alertMarker = QStringLiteral("[alert]");
    if (w.AlertHeadline.isEmpty()) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(alertMarker)) {
                lines.removeAt(i);
                return lines; // only the first such line goes; others keep the placeholder
            }
        }
    }
    ReplaceInLines(lines, alertMarker, AlertWithBreaks(w.AlertHeadline));
    return lines;
}

QString LabelText(const QStringList& filledLines)
{
    QString text;
    for (const QString& line : filledLines)
        text += line + QLatin1String("<br>");
    return text;
}

} // namespace PopupText
