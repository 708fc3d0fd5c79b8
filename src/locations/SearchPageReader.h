#pragma once

#include <QString>
#include <QStringList>

// What one completed page of the weather service's site tells the location search. Pure text
// work on the page's address and source, so it is tested without a browser.
struct SearchPageReading
{
    // The address holds "MapClick.php?"; nothing else is read otherwise.
    bool isForecastPage = false;
    // Copied as text from the address ("lat="/"lon=", else "textField1="/"textField2=" of the
    // site's answer to a city name); empty when missing, when no "&" follows a value or when
    // either is not a decimal number.
    QString latitude;
    QString longitude;
    // A place name was found (from "&searchresult=", "CityName=" + ", " + "state=", or the
    // current-conditions paragraph); markup and control characters are taken out of it.
    bool hasName = false;
    QString name;
    bool hasSite = false;
    QString site; // upper case, three or four letters
    bool hasZone = false;
    QString zone; // three or four letters or digits
    // Values the page offered that are not what they claim to be (an office code holding markup,
    // coordinates that are not numbers); they are not read. One text per value, for the log.
    QStringList refused;
    // Set when the name in the address is badly escaped; then no name, site or zone is read.
    QString error;
};

namespace SearchPageReader {

// Reads a completed page: `address` is the page's full address (fragment included), `source`
// the document's HTML.
SearchPageReading Read(const QString& address, const QString& source);

// URL-decodes a query value: "%" and two hexadecimal digits give one byte, "+" a blank, any
// other character stays. The bytes are read as UTF-8 when they form valid UTF-8, else each
// escaped byte is one Latin-1 character. A "%" without two hexadecimal digits after it sets
// `error` to "Invalid HEX digit in URL" and gives the empty text.
QString DecodeUrlText(const QString& text, QString* error = nullptr);

// The forecast page address for a place: <forecast base>/MapClick.php?lat=<lat>&lon=<lon>, the
// values percent-encoded.
QString ForecastAddress(const QString& forecastBase, const QString& latitude, const QString& longitude);

} // namespace SearchPageReader
