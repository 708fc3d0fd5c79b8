#include "weather/DwmlReader.h"

#include "base/DownloadedText.h"
#include "base/TextUtils.h"
#include "weather/PlaceCodes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QVarLengthArray>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A reading error: ends the reading at once; the record keeps what was filled.
struct ReadingError
{
    QString message;
    bool refused = false;
};

[[noreturn]] void fail(const QString& message)
{
    throw ReadingError{message};
}

// A value that would carry markup or an address into the pages: the document is refused.
[[noreturn]] void refuse(const QString& message)
{
    throw ReadingError{message, true};
}

// Every value of the document is one line of text: no control character reaches a page, a
// status bar or a terminal.
QString fromUtf8(const char* text)
{
    return DownloadedText::SingleLine(QString::fromUtf8(text));
}

// Rounds to the nearest whole number, halves to the even neighbour; false when out of range.
bool roundHalfEven(double value, qint64* result)
{
    if (!std::isfinite(value) || std::fabs(value) > 9.0e15)
        return false;
    *result = static_cast<qint64>(std::nearbyint(value));
    return true;
}

qint64 roundOrFail(double value, const QString& source)
{
    qint64 result = 0;
    if (!roundHalfEven(value, &result))
        fail(QStringLiteral("'%1' is out of range").arg(source));
    return result;
}

// A decimal number as the document writes it ("29.92", "-3"); no "inf" or "nan".
bool readNumber(const QString& text, double* value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

double numberOrFail(const QString& text)
{
    double v = 0;
    if (!readNumber(text, &v))
        fail(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

qint64 wholeNumberOrFail(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        fail(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

bool isWholeDigits(const QString& text)
{
    return !text.isEmpty() && IsDigitsOnly(text);
}

QString fahrenheitToCelsius(const QString& text)
{
    const double f = numberOrFail(text);
    return QString::number(roundOrFail((f - 32.0) * 5.0 / 9.0, text));
}

// The "#.##" pattern: at most two decimals, no trailing zeros, no zero before the point.
QString formatPressure(double value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString convertKnots(const QString& text, bool metric)
{
    const qint64 knots = wholeNumberOrFail(text);
    const double factor = metric ? 1.852 : 1.15078;
    return QString::number(roundOrFail(static_cast<double>(knots) * factor, text));
}

// A link never holds white space or control characters; pretty-printed documents wrap links
// over lines, so those are dropped. The bytes stay in `buffer` only when something was dropped.
using LinkBuffer = QVarLengthArray<char, 512>;
QByteArrayView linkBytes(const char* utf8, LinkBuffer& buffer)
{
    const auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    // Pretty-printed documents put the white space around the link: cut it off without a copy.
    const char* begin = utf8;
    while (*begin != '\0' && isSpace(*begin))
        ++begin;
    const char* end = begin + std::strlen(begin);
    while (end > begin && isSpace(end[-1]))
        --end;
    if (std::none_of(begin, end, isSpace))
        return QByteArrayView(begin, end - begin);
    buffer.resize(end - begin);
    char* const last = std::remove_copy_if(begin, end, buffer.data(), isSpace);
    return QByteArrayView(buffer.data(), last - buffer.data());
}

// IconNameFromLink for the last segment of a link as bytes.
QString iconNameFromSegment(QByteArrayView segment)
{
    static constexpr QByteArrayView dual("DualImage.php?");
    if (segment.startsWith(dual)) {
        QByteArrayView left, leftProbability;
        QByteArrayView rest = segment.sliced(dual.size());
        while (!rest.isEmpty()) {
            const qsizetype amp = rest.indexOf('&');
            const QByteArrayView pair = amp < 0 ? rest : rest.first(amp);
            rest = amp < 0 ? QByteArrayView() : rest.sliced(amp + 1);
            const qsizetype eq = pair.indexOf('=');
            const QByteArrayView key = eq < 0 ? pair : pair.first(eq);
            const QByteArrayView value = eq < 0 ? QByteArrayView() : pair.sliced(eq + 1);
            if (key == "i")
                left = value;
            else if (key == "ip")
                leftProbability = value;
        }
        return left.isEmpty()
                   ? QStringLiteral("na")
                   : DownloadedText::SingleLine(QString::fromUtf8(left) + QString::fromUtf8(leftProbability));
    }
    const qsizetype dot = segment.lastIndexOf('.');
    return DownloadedText::SingleLine(QString::fromUtf8(dot >= 0 ? segment.first(dot) : segment));
}

QString linkText(const char* utf8)
{
    LinkBuffer buffer;
    // linkBytes drops the C0 controls; DEL and the C1 controls go here, and the blank a C1 line
    // break leaves behind too.
    return DownloadedText::SingleLine(QString::fromUtf8(linkBytes(utf8, buffer))).remove(u' ');
}

// A path of child steps such as "parameters/temperature[1]/@units", read once. Walking the
// children selects what an XPath query of the same path selects, in document order, without the
// query engine's node sets and allocations on every reading.
class ElementPath
{
public:
    explicit ElementPath(const char* path)
    {
        for (const QByteArray& part : QByteArray(path).split('/')) {
            if (part.isEmpty())
                continue; // the leading "/" of a path from the document
            if (part.startsWith('@')) {
                m_attribute = part.mid(1).toStdString();
                continue;
            }
            const qsizetype bracket = part.indexOf('[');
            Step step{part.left(bracket < 0 ? part.size() : bracket).toStdString(), 0};
            if (bracket >= 0)
                step.index = part.mid(bracket + 1, part.size() - bracket - 2).toInt();
            m_steps.push_back(std::move(step));
        }
    }

    // The first element the path selects below `from`.
    pugi::xml_node first(const pugi::xml_node& from) const
    {
        pugi::xml_node found;
        walk(from, 0, [&found](const pugi::xml_node& e) {
            found = e;
            return true;
        });
        return found;
    }

    // The path's attribute on the first selected element that carries it.
    pugi::xml_attribute firstAttribute(const pugi::xml_node& from) const
    {
        pugi::xml_attribute found;
        walk(from, 0, [this, &found](const pugi::xml_node& e) {
            found = e.attribute(m_attribute.c_str());
            return bool(found);
        });
        return found;
    }

    // Every element the path selects below `from`.
    std::vector<pugi::xml_node> all(const pugi::xml_node& from) const
    {
        std::vector<pugi::xml_node> found;
        found.reserve(16); // a forecast series has at most 14 entries
        walk(from, 0, [&found](const pugi::xml_node& e) {
            found.push_back(e);
            return false;
        });
        return found;
    }

private:
    struct Step
    {
        std::string name;
        int index; // 1-based position among the children of that name; 0 for all of them
    };

    // Visits the selected elements in document order until `visit` returns true.
    template <class Visit> bool walk(const pugi::xml_node& node, size_t step, const Visit& visit) const
    {
        if (step == m_steps.size())
            return visit(node);
        const Step& s = m_steps[step];
        int seen = 0;
        // The search by name runs inside the parser's library: one call per match, not per child.
        const char* name = s.name.c_str();
        for (pugi::xml_node c = node.child(name); c; c = c.next_sibling(name)) {
            ++seen;
            if (s.index != 0 && seen != s.index)
                continue;
            if (walk(c, step + 1, visit))
                return true;
            if (s.index != 0)
                return false;
        }
        return false;
    }

    std::vector<Step> m_steps;
    std::string m_attribute;
};

// The paths the reading follows, read once per thread. The two data elements are selected once
// per reading and the paths below them run from there: "/dwml" is the document element and so
// unique, which makes "/dwml/data[2]/X" the same as "X" from "/dwml/data[2]". Likewise a data
// element's only "parameters" child anchors the paths through it.
class DwmlQueries
{
public:
    enum Anchor
    {
        FromDocument,
        FromForecast,
        FromObservation,
        FromGivenNode
    };
    struct Query
    {
        const char* path; // as written, for messages
        Anchor anchor;
        ElementPath compiled;
        std::optional<ElementPath> belowParameters; // the rest after "parameters/"
    };

    static DwmlQueries& instance()
    {
        thread_local DwmlQueries queries;
        return queries;
    }

    enum Id
    {
        ObservationTime,
        AreaDescription,
        Height,
        HeightUnits,
        Latitude,
        Longitude,
        Temperature,
        TemperatureUnits,
        DewPoint,
        DewPointUnits,
        Humidity,
        Pressure,
        PressureUnits,
        Direction,
        Sustained,
        SustainedUnits,
        Gust,
        GustUnits,
        Conditions,
        Visibility,
        MoreInfo,
        IconLink,
        Hazards,
        HazardHeadline,
        HazardLink,
        TimeLayouts,
        // Parents of the numbered forecast series, then the series' children.
        WeatherSeries,
        IconSeries,
        PrecipitationSeries,
        TextSeries,
        OddTemperatureSeries,
        EvenTemperatureSeries,
        StartTimes,
        WeatherConditions,
        IconLinks,
        Values,
        Texts,
        ForecastData,
        ObservationData,
        Count
    };

    const Query& operator[](Id id) const { return *m_queries[id]; }

private:
    DwmlQueries()
    {
        static const std::array<const char*, Count> paths = {
            "/dwml/data[2]/time-layout/start-valid-time",
            "/dwml/data[2]/location/area-description",
            "/dwml/data[2]/location/height",
            "/dwml/data[2]/location/height/@height-units",
            "/dwml/data[2]/location/point/@latitude",
            "/dwml/data[2]/location/point/@longitude",
            "/dwml/data[2]/parameters/temperature[1]",
            "/dwml/data[2]/parameters/temperature[1]/@units",
            "/dwml/data[2]/parameters/temperature[2]",
            "/dwml/data[2]/parameters/temperature[2]/@units",
            "/dwml/data[2]/parameters/humidity",
            "/dwml/data[2]/parameters/pressure",
            "/dwml/data[2]/parameters/pressure/@units",
            "/dwml/data[2]/parameters/direction",
            "/dwml/data[2]/parameters/wind-speed[2]",
            "/dwml/data[2]/parameters/wind-speed[2]/@units",
            "/dwml/data[2]/parameters/wind-speed[1]",
            "/dwml/data[2]/parameters/wind-speed[1]/@units",
            "/dwml/data[2]/parameters/weather/weather-conditions[1]/@weather-summary",
            "/dwml/data[2]/parameters/weather/weather-conditions[2]/value/visibility",
            "/dwml/data[2]/moreWeatherInformation",
            "/dwml/data[2]/parameters/conditions-icon/icon-link",
            "/dwml/data[1]/parameters/hazards",
            "/dwml/data[1]/parameters/hazards[1]/hazard-conditions/hazard/@headline",
            "/dwml/data[1]/parameters/hazards[1]/hazard-conditions/hazard/hazardTextURL",
            "/dwml/data[1]/time-layout",
            "/dwml/data[1]/parameters/weather",
            "/dwml/data[1]/parameters/conditions-icon",
            "/dwml/data[1]/parameters/probability-of-precipitation",
            "/dwml/data[1]/parameters/wordedForecast",
            "/dwml/data[1]/parameters/temperature[1]",
            "/dwml/data[1]/parameters/temperature[2]",
            "start-valid-time",
            "weather-conditions",
            "icon-link",
            "value",
            "text",
            "/dwml/data[1]",
            "/dwml/data[2]",
        };
        for (size_t id = 0; id < paths.size(); ++id) {
            const char* path = paths[id];
            Anchor anchor = path[0] == '/' ? FromDocument : FromGivenNode;
            const size_t prefix = std::strlen("/dwml/data[1]/");
            if (std::strncmp(path, "/dwml/data[1]/", prefix) == 0)
                anchor = FromForecast;
            else if (std::strncmp(path, "/dwml/data[2]/", prefix) == 0)
                anchor = FromObservation;
            const char* relative = anchor == FromForecast || anchor == FromObservation ? path + prefix : path;
            m_queries[id] = std::make_unique<Query>(Query{path, anchor, ElementPath(relative), std::nullopt});
            const char* parameters = "parameters/";
            if (relative != path && std::strncmp(relative, parameters, std::strlen(parameters)) == 0)
                m_queries[id]->belowParameters.emplace(relative + std::strlen(parameters));
        }
    }

    std::array<std::unique_ptr<Query>, Count> m_queries;
};

using Q = DwmlQueries;

// A numbered series of the forecast such as "/dwml/data[1]/parameters/weather/weather-conditions[k]".
// The parents (".../weather") and each parent's children ("weather-conditions") are selected once
// per reading; entry k is then exactly what the numbered path selects: the k-th
// child of the first parent, in document order, that has k of them. This keeps the period loop
// linear in the size of the document.
class NumberedSeries
{
public:
    NumberedSeries(const std::vector<pugi::xml_node>& parents, const DwmlQueries::Query& parentsQuery,
                   const DwmlQueries::Query& children)
        : m_parents(parentsQuery.path), m_children(children.path)
    {
        m_lists.reserve(parents.size());
        for (const pugi::xml_node& parent : parents)
            m_lists.push_back(children.compiled.all(parent));
    }
    // A series under one parent already selected, entry `parentIndex` of `parentsQuery`.
    NumberedSeries(const pugi::xml_node& parent, const DwmlQueries::Query& parentsQuery, size_t parentIndex,
                   const DwmlQueries::Query& children)
        : m_parents(parentsQuery.path), m_parentIndex(parentIndex), m_children(children.path)
    {
        m_lists.push_back(children.compiled.all(parent));
    }

    pugi::xml_node element(int k) const
    {
        for (const std::vector<pugi::xml_node>& list : m_lists) {
            if (list.size() >= static_cast<size_t>(k))
                return list[static_cast<size_t>(k) - 1];
        }
        return pugi::xml_node();
    }

    // The attribute of ".../child[k]/@name": the first entry k that carries it.
    pugi::xml_attribute attribute(int k, const char* name) const
    {
        for (const std::vector<pugi::xml_node>& list : m_lists) {
            if (list.size() >= static_cast<size_t>(k)) {
                if (const pugi::xml_attribute a = list[static_cast<size_t>(k) - 1].attribute(name))
                    return a;
            }
        }
        return pugi::xml_attribute();
    }

    QString path(int k) const
    {
        const QString parents =
            m_parentIndex == 0 ? m_parents : QStringLiteral("%1[%2]").arg(m_parents).arg(m_parentIndex);
        return QStringLiteral("%1/%2[%3]").arg(parents, QLatin1String(m_children)).arg(k);
    }

private:
    QLatin1String m_parents;
    size_t m_parentIndex = 0; // 0: every parent the path selects
    const char* m_children;
    std::vector<std::vector<pugi::xml_node>> m_lists;
};

// The document with the node operations the reading steps are written in.
class DwmlDocument
{
public:
    explicit DwmlDocument(const pugi::xml_document& doc)
        : m_doc(doc), m_q(DwmlQueries::instance()), m_forecast(m_q[Q::ForecastData].compiled.first(doc)),
          m_observation(m_q[Q::ObservationData].compiled.first(doc)),
          m_forecastParameters(onlyParameters(m_forecast)),
          m_observationParameters(onlyParameters(m_observation))
    {
    }

    pugi::xml_node select(Q::Id id) const
    {
        const auto [from, path] = start(id);
        return from ? path->first(from) : pugi::xml_node();
    }

    pugi::xml_attribute selectAttribute(Q::Id id) const
    {
        const auto [from, path] = start(id);
        return from ? path->firstAttribute(from) : pugi::xml_attribute();
    }

    std::vector<pugi::xml_node> selectAll(Q::Id id) const
    {
        const auto [from, path] = start(id);
        return from ? path->all(from) : std::vector<pugi::xml_node>();
    }

    // The numbered series of the given parents and children.
    NumberedSeries series(Q::Id parents, Q::Id children) const
    {
        return NumberedSeries(selectAll(parents), m_q[parents], m_q[children]);
    }

    QString pathText(Q::Id id) const { return QString::fromLatin1(m_q[id].path); }

    // The text of element E (the path), child C: E itself when it is named C, else its child
    // C; then its first text child, empty when it has none.
    QString text(Q::Id id, const char* child) { return fromUtf8(textUtf8(id, child)); }

    const char* textUtf8(Q::Id id, const char* child)
    {
        pugi::xml_node e = select(id);
        if (e && std::strcmp(e.name(), child) != 0)
            e = e.child(child);
        if (!e)
            fail(QStringLiteral("GetNodeTextStr: No text in the the %1 node").arg(QLatin1String(child)));
        for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                return c.value();
        }
        return "";
    }

    QString attribute(Q::Id id)
    {
        const pugi::xml_attribute a = selectAttribute(id);
        if (!a)
            fail(QStringLiteral("No attribute %1").arg(pathText(id)));
        return fromUtf8(a.value());
    }

    pugi::xml_node element(Q::Id id)
    {
        const pugi::xml_node e = select(id);
        if (!e)
            fail(QStringLiteral("No node %1").arg(pathText(id)));
        return e;
    }

    // The value of the element's first child; empty when it has no children.
    const char* firstChildValue(Q::Id id) { return element(id).first_child().value(); }

    bool hasChildNodes(Q::Id id) { return bool(element(id).first_child()); }

    const DwmlQueries& queries() const { return m_q; }

private:
    // The data element's "parameters" child when it has exactly one, else none.
    static pugi::xml_node onlyParameters(const pugi::xml_node& data)
    {
        const pugi::xml_node first = data.child("parameters");
        return first && !first.next_sibling("parameters") ? first : pugi::xml_node();
    }

    // Where a query starts and the path it follows from there.
    std::pair<pugi::xml_node, const ElementPath*> start(Q::Id id) const
    {
        const Q::Query& query = m_q[id];
        if (query.belowParameters) {
            const pugi::xml_node parameters =
                query.anchor == Q::FromForecast ? m_forecastParameters : m_observationParameters;
            if (parameters)
                return {parameters, &*query.belowParameters};
        }
        return {anchor(id), &query.compiled};
    }

    pugi::xml_node anchor(Q::Id id) const
    {
        switch (m_q[id].anchor) {
        case Q::FromForecast:
            return m_forecast;
        case Q::FromObservation:
            return m_observation;
        default:
            return m_doc;
        }
    }

    const pugi::xml_document& m_doc;
    DwmlQueries& m_q;
    pugi::xml_node m_forecast;
    pugi::xml_node m_observation;
    pugi::xml_node m_forecastParameters;
    pugi::xml_node m_observationParameters;
};

int childCount(const pugi::xml_node& node)
{
    int count = 0;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        ++count;
    return count;
}

class DwmlReading
{
public:
    DwmlReading(DwmlDocument& doc, TNOAAWeather& record, const DwmlReadOptions& options,
                DwmlReadResult& result)
        : m_doc(doc), m_w(record), m_options(options), m_result(result)
    {
    }

    void run()
    {
        readObservation();
        readPressure();
        readWind();
        readSky();
        readHazard();
        readPeriods();
    }

private:
    void readObservation()
    {
        m_w.ObservationTime = m_doc.text(Q::ObservationTime, "start-valid-time");
        m_w.AreaDescription = m_doc.text(Q::AreaDescription, "area-description");
        m_w.Elevation = m_doc.text(Q::Height, "height");
        const QString heightUnits = m_doc.attribute(Q::HeightUnits);
        m_w.ElevationUnit = heightUnits == QLatin1String("feet") ? QStringLiteral("ft") : heightUnits;
        // The coordinates go into local pages and addresses: numbers only (or none).
        const QString latitude = m_doc.attribute(Q::Latitude);
        if (!latitude.isEmpty() && !PlaceCodes::IsLatitude(latitude))
            refuse(QStringLiteral("'%1' is not a valid latitude").arg(latitude.left(80)));
        const QString longitude = m_doc.attribute(Q::Longitude);
        if (!longitude.isEmpty() && !PlaceCodes::IsLongitude(longitude))
            refuse(QStringLiteral("'%1' is not a valid longitude").arg(longitude.left(80)));
        m_w.Latitude = latitude;
        m_w.Longitude = longitude;

        m_w.Temperature = m_doc.text(Q::Temperature, "value");
        if (m_doc.attribute(Q::TemperatureUnits) == QLatin1String("Fahrenheit") && m_options.metric)
            m_w.Temperature = fahrenheitToCelsius(m_w.Temperature);
        m_w.DewPoint = m_doc.text(Q::DewPoint, "value");
        if (m_doc.attribute(Q::DewPointUnits) == QLatin1String("Fahrenheit") && m_options.metric)
            m_w.DewPoint = fahrenheitToCelsius(m_w.DewPoint);
        m_w.Humidity = m_doc.text(Q::Humidity, "value");
    }

    void readPressure()
    {
        m_w.Pressure = m_doc.text(Q::Pressure, "value");
        const QString units = m_doc.attribute(Q::PressureUnits);
        if (m_w.Pressure != QLatin1String("NA") && m_options.metric &&
            units == QLatin1String("inches of mercury"))
            m_w.Pressure = formatPressure(numberOrFail(m_w.Pressure) * 33.8638815);

        m_w.PressureTrend = PressureTrendFor(m_w.Pressure, m_options);
        m_w.PreviousPressure = m_w.Pressure;
    }

    void readWind()
    {
        m_w.WindDegrees = m_doc.text(Q::Direction, "value");
        if (isWholeDigits(m_w.WindDegrees))
            m_w.WindDirection = CompassPoint(m_w.WindDegrees);

        const QString sustained = m_doc.text(Q::Sustained, "value");
        if (isMeasured(sustained) && m_doc.attribute(Q::SustainedUnits) == QLatin1String("knots"))
            m_w.WindSpeed = convertKnots(sustained, m_options.metric);

        m_w.WindGust = m_doc.text(Q::Gust, "value");
        if (isMeasured(m_w.WindGust) && m_doc.attribute(Q::GustUnits) == QLatin1String("knots"))
            m_w.WindGust = convertKnots(m_w.WindGust, m_options.metric);

        m_w.FeelsLike = FeelsLikeFor(m_w.Temperature, m_w.WindSpeed, m_options.metric);
    }

    static bool isMeasured(const QString& value) { return !value.isEmpty() && value != QLatin1String("NA"); }

    void readSky()
    {
        m_w.Conditions = m_doc.attribute(Q::Conditions);
        m_w.Visibility = m_doc.text(Q::Visibility, "visibility");
        m_w.MoreInfoUrl = linkText(m_doc.textUtf8(Q::MoreInfo, "moreWeatherInformation"));
        m_w.ObservedAt = m_w.ObservationTime;
        m_w.ObservedAt.replace(u'T', u' ');
        m_w.IconUrl = linkText(m_doc.textUtf8(Q::IconLink, "icon-link"));
        m_w.IconName =
            m_w.IconUrl == QLatin1String("NULL") ? QStringLiteral("na") : IconNameFromLink(m_w.IconUrl);
    }

    // A broken hazard only ends this step.
    void readHazard()
    {
        try {
            const pugi::xml_node hazards = m_doc.select(Q::Hazards);
            if (!hazards || !hazards.first_child())
                return;
            m_w.AlertHeadline = m_doc.attribute(Q::HazardHeadline);
            m_result.hazardLink = linkText(m_doc.firstChildValue(Q::HazardLink));
        } catch (const ReadingError&) {
        }
    }

    // The forecast periods: the first time layout with 10 < children < 24 (white-space text
    // counted) marks the match; the period names come from the layout just before it.
    void readPeriods()
    {
        const DwmlQueries& q = m_doc.queries();
        const std::vector<pugi::xml_node> layouts = m_doc.selectAll(Q::TimeLayouts);
        size_t match = 0;
        int children = 0;
        for (size_t index = 0; index < layouts.size(); ++index) {
            const int count = childCount(layouts[index]);
            if (count > 10 && count < 24) {
                match = index + 1;
                children = count;
                break;
            }
        }
        if (match == 0)
            return;
        const size_t names = match - 1;
        if (names == 0)
            fail(QStringLiteral("Invalid index 0 in /dwml/data[1]/time-layout[0]"));

        const NumberedSeries starts(layouts[names - 1], q[Q::TimeLayouts], names, q[Q::StartTimes]);
        const NumberedSeries summaries = m_doc.series(Q::WeatherSeries, Q::WeatherConditions);
        const NumberedSeries icons = m_doc.series(Q::IconSeries, Q::IconLinks);
        const NumberedSeries precipitation = m_doc.series(Q::PrecipitationSeries, Q::Values);
        const NumberedSeries texts = m_doc.series(Q::TextSeries, Q::Texts);
        const NumberedSeries oddTemperatures = m_doc.series(Q::OddTemperatureSeries, Q::Values);
        const NumberedSeries evenTemperatures = m_doc.series(Q::EvenTemperatureSeries, Q::Values);

        m_result.periods.reserve(MaxForecastPeriods);
        int odd = 0;
        int even = 0;
        for (int k = 1; k <= children - 1; ++k) {
            const pugi::xml_attribute name = starts.attribute(k, "period-name");
            if (!name)
                continue;
            if (k > MaxForecastPeriods)
                fail(QStringLiteral("More than %1 forecast periods").arg(MaxForecastPeriods));
            ForecastPeriod period;
            period.PeriodName = fromUtf8(name.value());
            const pugi::xml_attribute summary = summaries.attribute(k, "weather-summary");
            if (!summary)
                fail(QStringLiteral("No attribute %1/@weather-summary").arg(summaries.path(k)));
            period.PeriodSummary = fromUtf8(summary.value());
            readPeriodIcon(k, existing(icons, k).first_child().value(), period);
            const pugi::xml_node chance = existing(precipitation, k);
            if (chance.first_child())
                period.PeriodPrecipitation = fromUtf8(chance.first_child().value());
            period.PeriodText = firstChildValue(texts, k);
            const bool isOdd = k % 2 == 1;
            const int i = isOdd ? ++odd : ++even;
            period.PeriodTemp = firstChildValue(isOdd ? oddTemperatures : evenTemperatures, i);
            m_result.periods.append(std::move(period));
        }
    }

    static pugi::xml_node existing(const NumberedSeries& series, int k)
    {
        const pugi::xml_node e = series.element(k);
        if (!e)
            fail(QStringLiteral("No node %1").arg(series.path(k)));
        return e;
    }

    // The value of the entry's first child; empty when it has no children.
    static QString firstChildValue(const NumberedSeries& series, int k)
    {
        return fromUtf8(existing(series, k).first_child().value());
    }

    void readPeriodIcon(int k, const char* iconLink, ForecastPeriod& period)
    {
        LinkBuffer buffer;
        const QByteArrayView link = linkBytes(iconLink, buffer);
        if (link == "NULL") {
            period.PeriodIcon = QStringLiteral("na");
            return;
        }
        // The name comes from the last segment alone: only the name is converted.
        period.PeriodIcon = iconNameFromSegment(link.sliced(link.lastIndexOf('/') + 1));
        // Without a current icon the first period stands in for the observation.
        if (k == 1 && m_w.IconName == QLatin1String("na")) {
            m_w.IconName = period.PeriodIcon;
            if (m_w.Conditions == QLatin1String("NA"))
                m_w.Conditions = period.PeriodSummary;
        }
    }

    DwmlDocument& m_doc;
    TNOAAWeather& m_w;
    const DwmlReadOptions& m_options;
    DwmlReadResult& m_result;
};

} // namespace

unsigned int DwmlParseFlags()
{
    // Every node counts as a child, as in a DOM: white-space text, comments and instructions.
    return pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;
}

KeptWeather ResetWeatherRecord(TNOAAWeather& record)
{
    KeptWeather kept{record.CityName, record.PreviousPressure};
    record = TNOAAWeather();
    return kept;
}

void SetWeatherUnits(TNOAAWeather& record, bool metric)
{
    record.TempUnit = metric ? QStringLiteral("C") : QStringLiteral("F");
    record.DistanceUnit = metric ? QStringLiteral("km") : QStringLiteral("Mi");
    record.SpeedUnit = metric ? QStringLiteral("Kph") : QStringLiteral("Mph");
    record.PressureUnit = metric ? QStringLiteral("mb") : QStringLiteral("In");
}

std::optional<int> DocumentUtcOffsetMinutes(const QByteArray& document)
{
    if (document.size() > MaxDwmlDocumentBytes)
        return std::nullopt;
    pugi::xml_document doc;
    if (!doc.load_buffer(document.constData(), static_cast<size_t>(document.size()), pugi::parse_default,
                         pugi::encoding_auto))
        return std::nullopt;
    const pugi::xml_node stamp = doc.select_node("(//start-valid-time)[1]").node();
    const QDateTime time =
        QDateTime::fromString(QString::fromUtf8(stamp.text().get()).trimmed(), Qt::ISODate);
    // A time stamp without an offset is local to nobody knows where.
    if (!time.isValid() || (time.timeSpec() != Qt::OffsetFromUTC && time.timeSpec() != Qt::UTC))
        return std::nullopt;
    const int minutes = time.offsetFromUtc() / 60;
    if (minutes < -14 * 60 || minutes > 14 * 60)
        return std::nullopt;
    return minutes;
}

namespace {

// The reading of a document of `size` bytes that `load` hands to the parser (copied, or parsed in
// a buffer of the caller's).
template <class Load>
DwmlReadResult readXml(size_t size, const Load& load, TNOAAWeather& record, const DwmlReadOptions& options)
{
    DwmlReadResult result;
    if (size > static_cast<size_t>(MaxDwmlDocumentBytes)) {
        result.errorMessage =
            QStringLiteral("The document is larger than %1 bytes").arg(MaxDwmlDocumentBytes);
        return result;
    }
    try {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = load(doc);
        if (!parsed) {
            result.errorMessage = QStringLiteral("Not well-formed XML: %1 at offset %2")
                                      .arg(QLatin1String(parsed.description()))
                                      .arg(parsed.offset);
            return result;
        }
        result.loaded = true;
        DwmlDocument dwml(doc);
        DwmlReading(dwml, record, options, result).run();
    } catch (const ReadingError& error) {
        result.readingError = true;
        result.refusedInput = error.refused;
        result.errorMessage = error.message;
    } catch (const std::exception& error) {
        // Out of memory inside the parser or a query: the reading cannot go on.
        result.readingError = result.loaded;
        result.errorMessage = QString::fromLocal8Bit(error.what());
    }
    return result;
}

// Reads at most `limit` + 1 bytes of a file (also of devices that report no size); false with
// `error` when it cannot be opened or read.
bool readFileBytes(const QString& fileName, qsizetype limit, std::vector<char>& bytes, QString& error)
{
    // Plain system calls: the reading runs at every update and the file is small.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st
    {
    };
    const qsizetype reported = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
    bytes.resize(static_cast<size_t>(std::min(reported, limit) + 1));
    size_t total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, bytes.data() + total, bytes.size() - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        total += static_cast<size_t>(got);
        if (total == bytes.size()) {
            if (total > static_cast<size_t>(limit))
                break;
            bytes.resize(std::min(2 * total, static_cast<size_t>(limit) + 1));
        }
    }
    ::close(fd);
    bytes.resize(total);
    return true;
}

} // namespace

DwmlReadResult ReadWeatherXml(const QByteArray& document, TNOAAWeather& record,
                              const DwmlReadOptions& options)
{
    const auto size = static_cast<size_t>(document.size());
    return readXml(
        size,
        [&](pugi::xml_document& doc) {
            return doc.load_buffer(document.constData(), size, DwmlParseFlags(), pugi::encoding_auto);
        },
        record, options);
}

DwmlReadResult ReadWeatherDocument(const QString& fileName, TNOAAWeather& record,
                                   const DwmlReadOptions& options)
{
    std::vector<char> bytes;
    QString error;
    if (!readFileBytes(fileName, MaxDwmlDocumentBytes, bytes, error)) {
        DwmlReadResult result;
        result.errorMessage = QStringLiteral("Cannot open %1: %2").arg(fileName, error);
        return result;
    }
    if (bytes.size() > static_cast<size_t>(MaxDwmlDocumentBytes)) {
        DwmlReadResult result;
        result.errorMessage =
            QStringLiteral("%1 is larger than %2 bytes").arg(fileName).arg(MaxDwmlDocumentBytes);
        return result;
    }
    // The bytes are ours: the parser works in them without a copy.
    return readXml(
        bytes.size(),
        [&](pugi::xml_document& doc) {
            return doc.load_buffer_inplace(bytes.data(), bytes.size(), DwmlParseFlags(), pugi::encoding_auto);
        },
        record, options);
}

QString PressureTrendFor(const QString& pressure, const DwmlReadOptions& options)
{
    // The previous pressure belongs to the previous update of the same city only.
    QString previous = options.kept.pressure;
    if (options.kept.cityName != options.currentCity)
        previous.clear();
    if (previous.isEmpty() || previous == pressure)
        return QStringLiteral("Steady");
    double now = 0, before = 0;
    if (readNumber(pressure, &now) && readNumber(previous, &before))
        return now < before ? QStringLiteral("Falling") : QStringLiteral("Rising");
    return QString();
}

QString FeelsLikeFor(const QString& temperature, const QString& windSpeed, bool metric)
{
    // A sign is not a digit: negative temperatures never get a wind chill.
    if (isWholeDigits(temperature) && isWholeDigits(windSpeed) && windSpeed.toLongLong() > 0)
        return QString::number(WindChill(temperature.toLongLong(), windSpeed.toLongLong(), metric));
    return temperature;
}

QString PressureText(double value)
{
    return formatPressure(value);
}

qint64 WindChill(qint64 temperature, qint64 windSpeed, bool metric)
{
    double t = static_cast<double>(temperature);
    double v = static_cast<double>(windSpeed);
    qint64 rounded = 0;
    if (metric) {
        roundHalfEven(t * 1.8, &rounded);
        t = static_cast<double>(rounded) + 32.0;
        roundHalfEven(v * 0.6213700339, &rounded);
        v = static_cast<double>(rounded);
    }
    const double vPow = std::pow(v, 0.16);
    qint64 w = 0;
    roundHalfEven(35.74 + 0.6215 * t - 35.75 * vPow + 0.4275 * t * vPow, &w);
    if (metric)
        roundHalfEven((static_cast<double>(w) * 5.0 - 160.0) / 9.0, &w);
    return w;
}

QString CompassPoint(const QString& degrees)
{
    static const std::array<const char*, 16> points = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                                       "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    bool ok = false;
    const qint64 d = degrees.trimmed().toLongLong(&ok);
    if (!ok || d < 0 || d > std::numeric_limits<qint64>::max() / 100)
        return QString();
    return QLatin1String(points[static_cast<size_t>(((d * 100 + 1125) % 36000) / 2250)]);
}

QString IconNameFromLink(const QString& link)
{
    const QByteArray utf8 = link.toUtf8();
    return iconNameFromSegment(QByteArrayView(utf8).sliced(utf8.lastIndexOf('/') + 1));
}
