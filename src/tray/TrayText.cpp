/*
 * Turns the weather record into the temperature icon's text, the tooltip and the no-weather
 * message. TemperatureText picks a value through ChooseValue, then applies the over-100 and
 * degree-sign rules. ToolTipText builds each enabled line in one of three label forms, chosen by
 * ChooseForm and Pick, and joins them with carriage returns. ReasonFor ranks the program's state,
 * and ReasonText and NoWeatherText put it into words.
 */
#include "tray/TrayText.h"

#include "base/TextUtils.h"
#include "weather/NOAAWeather.h"

namespace TrayText {

namespace {

// The saved feels-like option wins when a feels-like value exists; otherwise the open dialog's box
// decides. Example: showFeelsLike on, FeelsLike empty, Temperature "71". A closed dialog gives ""
// (shown as "--"), an open dialog with the box unticked gives "71", and one with it ticked gives
// "".
QString ChooseValue(const TNOAAWeather& w, const TemperatureOptions& o, const SettingsDialogState& d)
{
    if (!w.FeelsLike.isEmpty() && o.showFeelsLike)
        return w.FeelsLike;
    if (d.open && d.feelsLikeTicked)
        return w.FeelsLike;
    // With the saved option on, the temperature is no fallback unless the open dialog has the box
    // unticked.
    if (w.Temperature.isEmpty() || o.showFeelsLike)
        return (d.open && !d.feelsLikeTicked) ? w.Temperature : QString();
    return w.Temperature;
}

// One tooltip line in its long, short or bare form.
struct LineForms
{
    QString longForm;
    QString shortForm;
    QString bareForm;
};

enum class Form
{
    Long,
    Short,
    Bare
};

Form ChooseForm(const HintOptions& o)
{
    if (o.abbDescription)
        return Form::Short;
    if (o.noDescription)
        return Form::Bare;
    return Form::Long;
}

const QString& Pick(const LineForms& forms, Form form)
{
    switch (form) {
    case Form::Short:
        return forms.shortForm;
    case Form::Bare:
        return forms.bareForm;
    case Form::Long:
        break;
    }
    return forms.longForm;
}

} // namespace

QString TemperatureText(const TNOAAWeather& weather, const TemperatureOptions& options,
                        const SettingsDialogState& dialog)
{
    // The forced "102" goes through the same over-100 and symbol rules below.
    QString value = dialog.test102Ticked ? QStringLiteral("102") : ChooseValue(weather, options, dialog);
    // The rule looks at the length, not the number: "-12" loses its sign just like "102" its 1.
    const bool threeChars = value.size() == 3;
    // Example: "102" with over100 and noSymbOver100 becomes "02" with no degree sign, because
    // threeChars keeps the length from before the cut. "75" with showSymbol becomes "75°".
    if (options.over100 && threeChars)
        value.remove(0, 1);
    // An empty value never gets a degree sign; the icon shows "--" alone.
    if (value.isEmpty())
        return NoValueText();
    if (options.showSymbol && !(threeChars && options.noSymbOver100))
        value += DegreeSign;
    return value;
}

QString NoValueText()
{
    return QStringLiteral("--");
}

QString NoWeatherToolTip()
{
    return QStringLiteral("Last Update Failed: Check Internet Connection");
}

bool HasWeather(const TNOAAWeather& weather)
{
    return !weather.Temperature.isEmpty() || !weather.Conditions.isEmpty();
}

NoWeatherReason ReasonFor(bool updating, bool offline, bool lastUpdateFailed)
{
    if (updating)
        return NoWeatherReason::Updating;
    if (offline)
        return NoWeatherReason::Offline;
    if (lastUpdateFailed)
        return NoWeatherReason::UpdateFailed;
    return NoWeatherReason::NotYetUpdated;
}

QString ReasonText(NoWeatherReason reason)
{
    switch (reason) {
    case NoWeatherReason::Updating:
        return QStringLiteral("updating");
    case NoWeatherReason::Offline:
        return QStringLiteral("offline");
    case NoWeatherReason::UpdateFailed:
        return QStringLiteral("update failed");
    case NoWeatherReason::NotYetUpdated:
        break;
    }
    return QStringLiteral("not yet updated");
}

QString NoWeatherText(const QString& city, NoWeatherReason reason)
{
    // A city of only spaces counts as none.
    const QString place = city.trimmed().isEmpty() ? QStringLiteral("No city chosen") : city.trimmed();
    return place + QStringLiteral(": no weather yet (") + ReasonText(reason) + u')';
}

QString ToolTipText(const TNOAAWeather& w, const QString& lastCityName, const HintOptions& o)
{
    // This applies only when both are empty; a known city without conditions still gets its lines.
    if (lastCityName.isEmpty() && w.Conditions.isEmpty())
        return NoWeatherToolTip();

    const Form form = ChooseForm(o);
    QString text;
    // Every enabled line ends in '\r', and TrimCharRight removes the last one. With no line
    // enabled, the tooltip is empty.
    auto add = [&](bool on, const LineForms& forms) {
        if (on)
            text += Pick(forms, form) + u'\r';
    };

    const QString temp = w.Temperature + w.TempUnit;
    const QString feels = w.FeelsLike + w.TempUnit;
    const QString dew = w.DewPoint + w.TempUnit;
    QString windTail = w.WindSpeed;
    // "Calm" has no number, so it gets no unit; a speed such as "10" gets SpeedUnit appended
    // directly.
    if (w.WindSpeed != QLatin1String("Calm"))
        windTail += w.SpeedUnit;
    // The short wind forms keep only the first character of the direction: "SSW" gives "S".
    const QString windShort = w.WindDirection.left(1) + u' ' + windTail;
    const QString baro = w.Pressure + w.PressureUnit + u' ' + w.PressureTrend;
    const QString vis = w.Visibility + w.DistanceUnit;
    const QString uv = w.UvIndex + u' ' + w.UvText;

    // The location line is the same in all three forms.
    add(o.location, {lastCityName, lastCityName, lastCityName});
    add(o.condition, {"Conditions: " + w.Conditions, "C: " + w.Conditions, w.Conditions});
    add(o.temperature, {"Temp: " + temp, "T: " + temp, temp});
    add(o.feelsLike, {"Feels: " + feels, "F: " + feels, feels});
    add(o.wind, {"Wind: " + w.WindDirection + u' ' + windTail, "W: " + windShort, windShort});
    add(o.dewpoint, {"Dew: " + dew, "Dew: " + dew, dew});
    add(o.barometer, {"Barometer: " + baro, "B: " + baro, baro});
    add(o.humidity, {"Humidity: " + w.Humidity + u'%', "H:" + w.Humidity + u'%', w.Humidity + u'%'});
    add(o.visibility, {"Visibility: " + vis, "V: " + vis, vis});
    add(o.uvIndex, {"UV: " + uv, "UV: " + uv, uv});
    // On a polar day or night the long form says why there is no time, the short ones "none".
    const bool polar = w.SunStays != TNOAAWeather::SunAllDay::No;
    const QString rise = polar ? QStringLiteral("none") : w.Sunrise;
    const QString set = polar ? QStringLiteral("none") : w.Sunset;
    add(o.sunrise, {"Sunrise: " + ShownSunrise(w), "SR: " + rise, rise});
    add(o.sunset, {"Sunset: " + ShownSunset(w), "SS: " + set, set});
    add(o.lastObserved, {"Observed: " + w.ObservedAt, "O: " + w.ObservedAt, w.ObservedAt});
    add(o.lastDownloaded, {"Downloaded: " + w.DownloadedAt, "D: " + w.DownloadedAt, w.DownloadedAt});

    return TrimCharRight(text, u'\r');
}

} // namespace TrayText
