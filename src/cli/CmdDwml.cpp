// nimbora-cli dwml: reads a saved forecast document as an update would and prints the result as
// one JSON object, fields in the record's slot order.
#include "cli/CliCommand.h"
#include "weather/DwmlReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

// QJsonObject sorts its keys; the record must come out in slot order, so objects are written
// by hand and only strings go through QJsonDocument for their escaping.
QString jsonString(const QString& text)
{
    // Wrapping the text in a one-element array and writing it compactly gives ["..."]; mid(1, size
    // - 2) drops the first and last byte, which are the brackets, and leaves the quoted, escaped
    // string. For example, a"b becomes ["a\"b"] and then "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Builds one object's members in the order of the calls. add inserts its value unchanged, so the
// value must already be JSON text: a quoted string, true, false, null, or a nested object or
// array.
class JsonObjectWriter
{
public:
    void add(const QString& key, const QString& rawValue)
    {
        // A comma goes before every member but the first, so adding a and then b gives "a":x,"b":y
        // inside the braces.
        m_text += (m_text.isEmpty() ? QString() : QStringLiteral(",")) + jsonString(key) + u':' + rawValue;
    }
    void addString(const QString& key, const QString& value) { add(key, jsonString(value)); }
    QString text() const { return u'{' + m_text + u'}'; }

private:
    QString m_text;
};

// Each slot is written as a string under the slotNames() entry of the same index, slot 0 first,
// and AlertActive follows last as a JSON boolean. slotNames() must hold at least SlotCount names.
QString recordJson(const TNOAAWeather& record)
{
    JsonObjectWriter object;
    const QStringList& names = TNOAAWeather::slotNames();
    for (int slot = 0; slot < TNOAAWeather::SlotCount; ++slot)
        object.addString(names.at(slot), record.slot(slot));
    object.add(QStringLiteral("AlertActive"),
               record.AlertActive ? QStringLiteral("true") : QStringLiteral("false"));
    return object.text();
}

// Writes one object per period in the container's order, each with the same six string fields; no
// periods gives [].
QString periodsJson(const ForecastPeriods& periods)
{
    QStringList items;
    for (const ForecastPeriod& p : periods) {
        JsonObjectWriter object;
        object.addString(QStringLiteral("PeriodName"), p.PeriodName);
        object.addString(QStringLiteral("PeriodSummary"), p.PeriodSummary);
        object.addString(QStringLiteral("PeriodIcon"), p.PeriodIcon);
        object.addString(QStringLiteral("PeriodPrecipitation"), p.PeriodPrecipitation);
        object.addString(QStringLiteral("PeriodText"), p.PeriodText);
        object.addString(QStringLiteral("PeriodTemp"), p.PeriodTemp);
        items << object.text();
    }
    return u'[' + items.join(u',') + u']';
}

constexpr int ExitRead = 0;
constexpr int ExitNotLoaded = 1;
constexpr int ExitReadingError = 2;
constexpr int ExitUsage = 64;

int runDwml(const QStringList& args)
{
    QString file;
    DwmlReadOptions options;
    bool keptCityGiven = false;
    // A value flag in last place, a second bare argument or any other flag falls to the error
    // branch. For example, "FILE --city" exits 64 and names "--city".
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--metric")) {
            options.metric = true;
        } else if (arg == QLatin1String("--city") && hasValue) {
            options.currentCity = args.at(++i);
        } else if (arg == QLatin1String("--kept-city") && hasValue) {
            options.kept.cityName = args.at(++i);
            keptCityGiven = true;
        } else if (arg == QLatin1String("--kept-pressure") && hasValue) {
            options.kept.pressure = args.at(++i);
        } else if (!arg.startsWith(QLatin1String("--")) && file.isEmpty()) {
            file = arg;
        } else {
            CliError(QStringLiteral("nimbora-cli dwml: unexpected argument \"%1\"").arg(arg));
            return ExitUsage;
        }
    }
    if (file.isEmpty()) {
        CliError(QStringLiteral("Usage: nimbora-cli dwml FILE [--metric] [--city NAME] [--kept-city NAME] "
                                "[--kept-pressure TEXT]"));
        return ExitUsage;
    }
    // A kept pressure without a kept city is the previous update of this same city.
    if (!keptCityGiven)
        options.kept.cityName = options.currentCity;

    // The record is given the city name and the --metric units before the read, which then fills
    // in the rest of it.
    TNOAAWeather record;
    record.CityName = options.currentCity;
    SetWeatherUnits(record, options.metric);
    const DwmlReadResult result = ReadWeatherDocument(file, record, options);
    // A failed load still prints the full JSON object below, so the output has the same shape
    // either way.
    if (!result.loaded)
        CliError(QStringLiteral("nimbora-cli dwml: %1").arg(result.errorMessage));

    JsonObjectWriter out;
    out.add(QStringLiteral("loaded"), result.loaded ? QStringLiteral("true") : QStringLiteral("false"));
    // "error" carries the message only when the reader flags a reading error; otherwise it is
    // null, and the message of a failed load reaches stderr alone.
    out.add(QStringLiteral("error"),
            result.readingError ? jsonString(result.errorMessage) : QStringLiteral("null"));
    out.add(QStringLiteral("record"), recordJson(record));
    out.add(QStringLiteral("periods"), periodsJson(result.periods));
    out.addString(QStringLiteral("hazardLink"), result.hazardLink);
    CliPrint(out.text());

    // A failed load wins: the exit is 1 even when readingError is also set.
    if (!result.loaded)
        return ExitNotLoaded;
    return result.readingError ? ExitReadingError : ExitRead;
}

CliCommandRegistration
    reg(QStringLiteral("dwml"),
        {QStringLiteral("FILE [--metric] [--city NAME] [--kept-city NAME] [--kept-pressure TEXT]"),
         QStringLiteral("Reads a saved DWML forecast as an update would and prints the record, "
                        "periods and hazard link as JSON (exit 0 read, 1 not loaded, 2 reading "
                        "error)."),
         runDwml});

} // namespace
