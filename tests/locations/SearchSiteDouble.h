#pragma once

#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"

#include <QString>
#include <QStringList>

// The weather service's site as the location search meets it, on loopback: a home page made
// from a real forecast page (its search form "getForecast" with "inputstring" and "btnSearch"
// posting to /zipcity.php), the search answer as a redirect, and the forecast pages the
// redirect leads to. The data folder's settings point the forecast service at it.
class SearchSiteDouble
{
public:
    SearchSiteDouble();

    // Where /zipcity.php sends the browser ("/MapClick.php?...").
    void setAnswer(const QString& pathAndQuery) { m_answer = pathAndQuery; }
    // The home page without any form.
    void removeForm();
    // The search texts the site received, decoded.
    QStringList searches() const { return m_searches; }
    QString baseUrl() const { return server.baseUrl(); }

    TestDataFolder data;
    LoopbackHttpServer server;

private:
    QString m_answer;
    QStringList m_searches;
};

// The Seattle answer of the site, with the fragment its pages carried.
inline const char* const kSeattleAnswer =
    "/MapClick.php?lat=47.6&lon=-122.3&site=SEW&searchresult=Seattle%2C+WA#.abc";
// Today's answer to a city name: coordinates in textField1/textField2, the office in "site"; the
// page served for it names no office.
inline const char* const kFresnoCityNameAnswer =
    "/MapClick.php?CityName=Fresno&state=CA&site=HNX&textField1=36.7477&textField2=-119.772";
// A station page answer without a search result in the address.
inline const char* const kDallasAnswer = "/MapClick.php?lat=32.8&lon=-96.8";
