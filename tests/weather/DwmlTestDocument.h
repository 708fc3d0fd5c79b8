/*
 * Builds a DWML forecast-and-observation document as Latin-1 bytes from public string fields, so a
 * test can change one value, such as a unit, a gust or a missing attribute, and feed the rest
 * unchanged to the reader. toXml writes three time layouts and then the forecast parameters.
 * Unless withObservation is off, it also appends the current-observation data element that
 * observation fills from the fields. The static helpers layout and series emit the repeated parts.
 * Field values go into the XML as written, with no escaping, so markup in a field reaches the
 * reader as markup.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A small DWML document shaped like the service's, with the values the reader's edge cases turn
// on. Defaults give a document that reads without error.
struct DwmlTestDocument
{
    QString temperature = "50";
    QString temperatureUnits = "Fahrenheit";
    QString dewPoint = "40";
    QString pressure = "30.00";
    QString pressureUnits = "inches of mercury";
    QString sustained = "10";
    QString sustainedUnits = "knots";
    QString gust = "NA";
    QString degrees = "180";
    QString heightUnits = "feet";
    QString latitude = "40.1"; // written into the attribute as given (escape markup yourself)
    QString longitude = "-83.1";
    QString conditions = "Fair";
    QString iconLink = "http://forecast.weather.gov/newimages/medium/skc.png";
    QString firstPeriodIcon = "http://forecast.weather.gov/newimages/medium/few.png";
    // Raw XML placed in the forecast's parameters (e.g. a hazards element); empty for none.
    QString hazards;
    // Drives every per-period list: the 12-hourly layout, the precipitation, weather, icon and
    // text entries, and the lengths of both daily layouts and series.
    int periods = 13;
    bool withObservation = true; // the second data element
    // When set, the apparent temperature loses its units attribute; the dew point keeps
    // temperatureUnits either way.
    bool dropTemperatureUnits = false;
    // Comments placed in the second (odd periods) layout; they count as its child nodes.
    int commentsInSecondLayout = 0;

    QByteArray toXml() const
    {
        QString x = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<dwml version=\"1.0\">\n"
                    "  <data type=\"forecast\">\n";
        // The 12-hourly layout with every period, then the two daily ones (odd, even periods).
        x += layout(periods, 1, 1);
        // (periods + 1) / 2 rounds up, so an odd count gives the odd layout the extra period: 13
        // gives 7 starts here (Period 1, 3 … 13) and 6 below (Period 2 … 12).
        x += layout((periods + 1) / 2, 1, 2, commentsInSecondLayout);
        x += layout(periods / 2, 2, 2);
        x += "  <parameters applicable-location=\"point1\">\n";
        x +=
            series("temperature type=\"maximum\" units=\"Fahrenheit\"", "temperature", (periods + 1) / 2, 60);
        x += series("temperature type=\"minimum\" units=\"Fahrenheit\"", "temperature", periods / 2, 40);
        x += "    <probability-of-precipitation type=\"12 hour\" units=\"percent\">\n";
        // Only every third period has a probability, k × 5: for 13 periods, periods 3, 6, 9 and 12
        // get 15, 30, 45 and 60, and the rest are nil values.
        for (int k = 1; k <= periods; ++k)
            x += k % 3 == 0 ? QString("      <value>%1</value>\n").arg(k * 5)
                            : "      <value xsi:nil=\"true\"></value>\n";
        x += "    </probability-of-precipitation>\n    <weather>\n";
        for (int k = 1; k <= periods; ++k)
            x += QString("      <weather-conditions weather-summary=\"Summary %1\"/>\n").arg(k);
        x += "    </weather>\n    <conditions-icon>\n      <name>Conditions Icon</name>\n";
        for (int k = 1; k <= periods; ++k) {
            // Period 1's icon comes from firstPeriodIcon so a test can vary it; later periods get
            // an icon named by their number.
            const QString link = k == 1
                                     ? firstPeriodIcon
                                     : QString("http://forecast.weather.gov/newimages/medium/p%1.png").arg(k);
            x += "      <icon-link>" + link + "</icon-link>\n";
        }
        // hazards is spliced in raw between the icons and the worded forecast; the newline after
        // it is written even when it is empty.
        x += "    </conditions-icon>\n" + hazards + "\n    <wordedForecast>\n";
        for (int k = 1; k <= periods; ++k)
            x += QString("      <text>Text %1.</text>\n").arg(k);
        x += "    </wordedForecast>\n  </parameters>\n  </data>\n";
        if (withObservation)
            x += observation();
        x += "</dwml>\n";
        // toLatin1 matches the encoding declared in the prolog; characters outside Latin-1 come
        // out as '?'.
        return x.toLatin1();
    }

private:
    // Emits one layout with count start times named Period first, first + step, and so on; every
    // start has the same time, so only the names tell periods apart. The comments go right after
    // the layout key, so they become extra child nodes of the layout.
    static QString layout(int count, int first, int step, int comments = 0)
    {
        QString x = "  <time-layout time-coordinate=\"local\" summarization=\"12hourly\">\n"
                    "    <layout-key>k-test</layout-key>" +
                    QString("<!-- note -->").repeated(comments) + "\n";
        for (int i = 0; i < count; ++i)
            x += QString("    <start-valid-time period-name=\"Period "
                         "%1\">2020-01-01T06:00:00</start-valid-time>\n")
                     .arg(first + i * step);
        return x + "  </time-layout>\n";
    }

    // open carries the element name with its attributes and close the bare name, because a closing
    // tag takes no attributes.
    static QString series(const QString& open, const QString& close, int count, int base)
    {
        QString x = "    <" + open + ">\n      <name>Series</name>\n";
        for (int i = 0; i < count; ++i)
            x += QString("      <value>%1</value>\n").arg(base + i);
        return x + "    </" + close + ">\n";
    }

    QString observation() const
    {
        const QString tempUnits = dropTemperatureUnits ? QString() : " units=\"" + temperatureUnits + "\"";
        // Only the sustained wind's units vary; the gust always says knots. Every observed value
        // is pasted between its tags unescaped.
        return "<data type=\"current observations\">\n"
               "  <location>\n    <point latitude=\"" +
               latitude + "\" longitude=\"" + longitude +
               "\"/>\n"
               "    <area-description>Test Airport, OH</area-description>\n"
               "    <height datum=\"mean sea level\" height-units=\"" +
               heightUnits +
               "\">902</height>\n  </location>\n"
               "  <moreWeatherInformation>http://example.test/obs.html</moreWeatherInformation>\n"
               "  <time-layout><layout-key>k-p1h-n1-1</layout-key>"
               "<start-valid-time "
               "period-name=\"current\">2016-02-27T12:53:00-05:00</start-valid-time></time-layout>\n"
               "  <parameters>\n"
               "    <temperature type=\"apparent\"" +
               tempUnits + "><value>" + temperature +
               "</value></temperature>\n"
               "    <temperature type=\"dew point\" units=\"" +
               temperatureUnits + "\"><value>" + dewPoint +
               "</value></temperature>\n"
               "    <humidity type=\"relative\"><value>55</value></humidity>\n"
               "    <weather><name>Weather</name><weather-conditions weather-summary=\"" +
               conditions +
               "\"/><weather-conditions><value><visibility units=\"statute miles\">10.00</visibility></value>"
               "</weather-conditions></weather>\n"
               "    <conditions-icon><name>Conditions Icon</name><icon-link>" +
               iconLink +
               "</icon-link></conditions-icon>\n"
               "    <direction type=\"wind\" units=\"degrees true\"><value>" +
               degrees +
               "</value></direction>\n"
               "    <wind-speed type=\"gust\" units=\"knots\"><value>" +
               gust +
               "</value></wind-speed>\n"
               "    <wind-speed type=\"sustained\" units=\"" +
               sustainedUnits + "\"><value>" + sustained +
               "</value></wind-speed>\n"
               "    <pressure type=\"barometer\" units=\"" +
               pressureUnits + "\"><value>" + pressure +
               "</value></pressure>\n"
               "  </parameters>\n</data>\n";
    }
};
