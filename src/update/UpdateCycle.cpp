#include "update/UpdateCycle.h"

#include "alerts/AlertProcessor.h"
#include "base/AppGlobals.h"
#include "base/ErrorLog.h"
#include "base/StatusLine.h"
#include "config/AppSettings.h"
#include "config/CityList.h"
#include "config/CityListModel.h"
#include "config/Options.h"
#include "config/ServiceAddresses.h"
#include "config/Settings.h"
#include "pages/CurrentPages.h"
#include "pages/ForecastPage.h"
#include "pages/HtmlText.h"
#include "pages/Meteogram.h"
#include "pages/UpdateFiles.h"
#include "update/CurrentAlertBanner.h"
#include "update/RefreshTriggers.h"
#include "update/UpdateWindow.h"
#include "update/WeatherSession.h"
#include "update/WeatherSnapshot.h"
#include "weather/DwmlReader.h"
#include "weather/ForecastApiSource.h"
#include "weather/GeoPoint.h"
#include "weather/Http.h"
#include "weather/HttpGetClient.h"
#include "weather/NetworkState.h"
#include "weather/NOAAWeather.h"
#include "weather/Staleness.h"
#include "weather/SunLookup.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <stdexcept>

QString ForecastUrl;
QString LastCityName;

namespace {

const QString kUpdateCaption = QStringLiteral("Update Weather");
const QString kDownloadingCaption = QStringLiteral("Weather Downloading..");

// Raised inside steps 9 to 13: the update ends with the reading error.
struct ReadingError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The encoding the document's XML declaration names (the service declares ISO-8859-1).
bool declaresLatin1(const QString& document)
{
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = decl.match(document.left(200));
    return m.hasMatch() && HtmlText::IsLatin1Charset(m.captured(1).toLower());
}

// The system's time text, without a time-zone name.
QString systemTimeText(const QTime& time)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return QLocale::system().toString(time, format.trimmed());
}

} // namespace

UpdateCycle::UpdateCycle() = default;

UpdateCycle& UpdateCycle::Instance()
{
    static UpdateCycle cycle;
    return cycle;
}

void UpdateCycle::installDefaults()
{
    m_hooks.processAlert = [](const QByteArray& text, TNOAAWeather& weather, const QString& city) {
        ProcessAlertText(text, weather, city);
    };
    m_hooks.clearAlertForCityChange = [](TNOAAWeather& weather) {
        AlertProcessor::Instance().cityChanged(weather);
    };
    m_hooks.fetchMeteogram = [](const QString& url) { Meteogram::FetchMeteogram(url); };
    WeatherSession& session = WeatherSession::Instance();
    connect(&session, &WeatherSession::refreshDue, this, &UpdateCycle::refreshTimerTick,
            Qt::UniqueConnection);
    connect(&CityListModel::Instance(), &CityListModel::currentCityChosen, &session,
            &WeatherSession::cityChosen, Qt::UniqueConnection);
}

int UpdateCycle::RefreshIntervalMs(int frequency)
{
    return RefreshMinutes(frequency) * 60000;
}

bool UpdateCycle::saveWeatherDocument(const QString& text)
{
    // Stored as text lines with CR LF ends, in the encoding the document declares so the reader
    // decodes it as written (characters the encoding lacks become character references).
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    if (!lines.endsWith(u'\n'))
        lines += u'\n';
    lines.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QString path = UpdateFiles::WeatherDocument();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return HtmlText::ReplaceFile(path, declaresLatin1(lines)
                                           ? HtmlText::EncodePage(lines, QStringLiteral("iso-8859-1"))
                                           : lines.toUtf8());
}

void UpdateCycle::logFailure(const QString& city)
{
    LogLine(QStringLiteral("DOWNLOAD ERROR"));
    LogLine(QStringLiteral("Client Build: ") + VersionText());
    LogLine(StatusLine::Last());
    LogLine(QStringLiteral("Current City: ") + city);
    LogLine(QStringLiteral("Weather Url: ") + ForecastUrl);
}

// Steps 9 to 13 of the update: read the saved document, write the pages, pass the hazard on.
// Returns false when the document could not be loaded; a reading error throws.
bool UpdateCycle::readAndWritePages(const QString& city, bool metric, const KeptWeather& kept)
{
    TNOAAWeather& record = WeatherRecord();
    const DwmlReadResult result =
        ReadWeatherDocument(UpdateFiles::WeatherDocument(), record, {metric, city, kept});
    if (!result.loaded)
        return false;
    if (result.refusedInput)
        LogLine(QStringLiteral("Forecast document refused: ") + result.errorMessage);
    if (result.readingError)
        throw ReadingError(result.errorMessage.toStdString());
    writePages(city, result.periods, [&result]() -> QByteArray {
        return result.hazardLink.isEmpty() ? QByteArray()
                                           : HttpGetBytes(result.hazardLink, ReplyLimits::HazardPage);
    });
    return true;
}

// Steps 10 to 13 for a record already filled: the forecast page, the hazard text handed to the
// alert check, the conditions and no-alerts pages, the alert browser and the sound.
void UpdateCycle::writePages(const QString& city, const ForecastPeriods& periods,
                             const std::function<QByteArray()>& hazardText)
{
    TNOAAWeather& record = WeatherRecord();
    ForecastPageInput page;
    page.cityName = record.CityName;
    page.observedAt = record.ObservedAt;
    page.moreInfoUrl = record.MoreInfoUrl;
    page.weatherPack = AppSettings::WeatherPack();
    page.weatherPackExt = AppSettings::WeatherPackExt();
    page.colours = SkinColours();
    page.serviceDomain = QUrl(ServiceAddresses::Forecast()).host();
    if (!ForecastPage::Write(UpdateFiles::ForecastPage(), periods, page))
        throw ReadingError("the forecast page could not be saved");

    const QByteArray hazard = hazardText();
    if (!hazard.isEmpty()) {
        if (m_hooks.processAlert)
            m_hooks.processAlert(hazard, record, city);
        WeatherSession::Instance().reportHazardText(record);
    }

    const TemplateValues values = CurrentTemplateValues(CurrentAlertBanner());
    FillTemplate(UpdateFiles::ConditionsTemplate(), UpdateFiles::ConditionsPage(), values);
    FillTemplate(UpdateFiles::NoAlertsTemplate(), UpdateFiles::NoAlertsPage(), values);
    if (m_window)
        m_window->setLoadingProgress(100, QStringLiteral("Finished Forecast Data"));

    const QString alertFile = CurrentAlertBanner().alertFilePath;
    if (m_window)
        m_window->showInAlertBrowser(
            !alertFile.isEmpty() && Options.AlertPower ? alertFile : UpdateFiles::NoAlertsPage());
    if (PlaySounds && m_window)
        m_window->playSound(NewWeatherSound);
}

// The record's fields that do not come from the forecast: city, time of the update and units.
void UpdateCycle::prepareRecord(const QString& city, bool metric)
{
    TNOAAWeather& record = WeatherRecord();
    record.CityName = city;
    LastCityName = city;
    const QDateTime now = QDateTime::currentDateTime();
    record.DownloadedAt =
        metric ? now.toString(QStringLiteral("yyyy-MM-dd  HH:mm")) : systemTimeText(now.time());
    SetWeatherUnits(record, metric);
    // The record is new from here on (a failed update empties it again); its age counts from now.
    Staleness::NoteRecordFilled(now, RefreshIntervalMs(AppSettings::RefreshFrequency()));
}

// Step 2, once per update: the sun times with the city's zone as far as it is known (the offset
// of the forecast document, else the cached API point's zone, else the machine's).
void UpdateCycle::lookUpSunTimes(const std::optional<GeoPoint>& place, std::optional<int> documentOffset)
{
    if (!m_sunPending)
        return;
    m_sunPending = false;
    SunLookup::SunPlace where{CurrentCity.SunCity, CurrentCity.City, CurrentCity.CityCode,
                              QTimeZone::systemTimeZone(), documentOffset};
    const std::optional<QTimeZone> cached = place ? ForecastApiSource::CachedZone(*place) : std::nullopt;
    if (cached)
        where.zone = *cached;
    SunLookup::LookUp(WeatherRecord(), where);
}

// The weather service's JSON API in place of the forecast document. True when it filled the
// record and the pages; false leaves the record as it was (the reason is logged). A reading error
// while the pages are written throws, as with the document.
bool UpdateCycle::updateFromApi(const GeoPoint& place, const QString& city, bool metric,
                                const KeptWeather& kept, const QString& reason)
{
    StatusLine::Show(QStringLiteral("Weather Downloading (weather service API).."));
    TNOAAWeather& record = WeatherRecord();
    const TNOAAWeather before = record;
    const QString previousLastCity = LastCityName;
    prepareRecord(city, metric);
    const ForecastApiSource::Result api = ForecastApiSource::Fetch(place, record, {metric, city, kept});
    for (const QString& note : api.notes)
        LogLine(note);
    if (!api.succeeded) {
        record = before;
        LastCityName = previousLastCity;
        LogLine(QStringLiteral("FORECAST SOURCE: weather service API failed (%1)").arg(api.error));
        return false;
    }
    LogLine(QStringLiteral("FORECAST SOURCE: weather service API (%1)").arg(reason));
    // The point the API just answered names the city's zone.
    lookUpSunTimes(place, std::nullopt);
    StatusLine::Show(QStringLiteral("Finished Download Forecast Data (weather service API)"));
    writePages(city, api.periods, [&api] { return api.hazardPage; });
    return true;
}

void UpdateCycle::runWeatherUpdate()
{
    // Downloads keep the event loop running, so a timer, a click or a city change can ask for
    // an update while one runs; one at a time, the later request is dropped.
    if (m_running)
        return;
    m_running = true;
    WeatherSession& session = WeatherSession::Instance();
    session.beginUpdate();
    runWeatherUpdateSteps();
    m_running = false;
    // The condition icon, the tray and everything else that follows the written pages.
    session.finishUpdate(m_outcome == Outcome::Succeeded);
}

void UpdateCycle::runWeatherUpdateSteps()
{
    TNOAAWeather& record = WeatherRecord();
    WeatherSession& session = WeatherSession::Instance();
    const QString city = CurrentCity.City;
    const bool metric = Options.UseMetric;
    const std::optional<GeoPoint> place = GeoPoint::FromForecastUrl(CurrentCity.CityCode);

    // 1-2: a clean record, then the sun times. The form asks by name; the other sources need the
    // city's zone: known now when its API point is cached, else from the forecast document's
    // time stamps once it is here (the machine's zone may be another, and gives wrong times).
    session.setLastUpdateFailed(false);
    m_outcome = Outcome::Failed; // until the end of the steps says otherwise
    const KeptWeather kept = ResetWeatherRecord(record);
    m_sunPending = true;
    if (ServiceAddresses::SunTimesSource() == ServiceAddresses::SunSource::Form ||
        (place && ForecastApiSource::CachedZone(*place)))
        lookUpSunTimes(place, std::nullopt);

    // 3-4: the forecast document, unless the API is asked first.
    ForecastUrl = CurrentCity.CityCode + (metric ? QStringLiteral("&unit=1") : QStringLiteral("&unit=0")) +
                  QStringLiteral("&lg=english&FcstType=dwml");
    if (m_window)
        m_window->setUpdateButtonCaption(kDownloadingCaption);
    const bool apiFirst = ServiceAddresses::PreferForecastApi() && place;
    QString document;
    bool readingFailed = false;
    bool fromApi = false;
    bool offline = false;
    const auto reportReadingError = [&](const std::exception&) {
        session.setLastUpdateFailed(true);
        readingFailed = true;
        StatusLine::Show(QStringLiteral("Error: Exception reading weather XML file!"));
        if (m_window)
            m_window->showInAlertBrowser(UpdateFiles::NoAlertsPage());
        logFailure(city);
    };
    const auto tryApi = [&](const QString& reason) {
        try {
            fromApi = updateFromApi(*place, city, metric, kept, reason);
        } catch (const std::exception& error) {
            fromApi = true;
            reportReadingError(error);
        }
    };
    if (apiFirst)
        tryApi(QStringLiteral("[Services] ForecastSource=api"));
    bool unreachable = false;
    if (!fromApi) {
        StatusLine::Show(kDownloadingCaption);
        HttpGetClient client;
        document = client.get(ForecastUrl);
        unreachable = client.unreachable();
        StatusLine::Show(QStringLiteral("Weather downloaded.."));
        // The document is going away: anything but a forecast document tries the API instead.
        const bool isDocument = !document.isEmpty() && document.contains(QLatin1String("xml")) &&
                                document.contains(QLatin1String("<dwml"));
        if (isDocument)
            lookUpSunTimes(place, DocumentUtcOffsetMinutes(document.toUtf8()));
        if (!isDocument && place && !apiFirst)
            tryApi(document.isEmpty() ? QStringLiteral("the forecast document could not be downloaded")
                                      : QStringLiteral("the download is not a forecast document"));
    }

    // Neither source said where the city's clock stands: the machine's zone, as before.
    lookUpSunTimes(place, std::nullopt);

    if (fromApi) {
        // Steps 5-13 ran on the API's answers.
    } else if (document.isEmpty() && unreachable) {
        // No lookup, no route, no listener: the network is missing, not the report.
        session.setLastUpdateFailed(true);
        offline = true;
        NetworkState::Instance().noteUnreachable();
        // The offline spell's own note may have said it already.
        if (StatusLine::Last() != QLatin1String("Offline"))
            StatusLine::Show(QStringLiteral("Offline"));
    } else if (document.isEmpty() || !document.contains(QLatin1String("xml"))) {
        // 5: nothing usable came back.
        session.setLastUpdateFailed(true);
        StatusLine::Show(QStringLiteral("Error: Not Weather XML data!"));
    } else {
        // 6: keep the document.
        if (!saveWeatherDocument(document)) {
            StatusLine::Show(QStringLiteral("Error saving weather data file."));
            if (m_window)
                m_window->setUpdateButtonCaption(kUpdateCaption);
            return;
        }
        StatusLine::Show(QStringLiteral("Finished Download Forecast Data"));

        // 7-8: what the reader needs besides the document.
        prepareRecord(city, metric);

        // 9-13.
        try {
            if (!readAndWritePages(city, metric, kept))
                session.setLastUpdateFailed(true);
        } catch (const std::exception& error) {
            reportReadingError(error);
        }
    }

    if (!readingFailed) {
        // 14: the hourly graph.
        if (!record.Latitude.isEmpty() && !record.Longitude.isEmpty() && m_hooks.fetchMeteogram) {
            m_hooks.fetchMeteogram(ServiceAddresses::Forecast() + QStringLiteral("/MapClick.php?lat=") +
                                   record.Latitude + QStringLiteral("&lon=") + record.Longitude +
                                   QStringLiteral("&smap=1&unit=") + (metric ? u'1' : u'0') +
                                   QStringLiteral("&lg=en&FcstType=graphical"));
        }
        // 15: the page to show.
        if (session.lastUpdateFailed()) {
            if (m_window) {
                m_window->showInMainBrowser(offline ? UpdateFiles::OfflinePage() : UpdateFiles::ErrorPage());
                m_window->showInAlertBrowser(UpdateFiles::NoAlertsPage());
            }
            logFailure(city);
        } else {
            m_outcome = Outcome::Succeeded;
            StatusLine::Show(fromApi ? QStringLiteral("Weather update successful (weather service API)..")
                                     : QStringLiteral("Weather update successful.."));
            NetworkState::Instance().noteReached();
            if (m_triggers)
                m_triggers->weatherArrived();
            // For status bars and scripts (nimbora-cli status), which read no pages.
            if (!WeatherSnapshot::FromRecord(record, city, QDateTime::currentDateTimeUtc()).Save())
                LogLine(QStringLiteral("Could not write ") + WeatherSnapshot::Path());
            if (m_window)
                m_window->showInMainBrowser(UpdateFiles::ConditionsPage());
        }
    }
    // 16.
    if (m_window)
        m_window->setUpdateButtonCaption(kUpdateCaption);
}

void UpdateCycle::lockUpdateControls(bool locked)
{
    if (!m_window)
        return;
    m_window->lockUpdateControls(locked);
    if (locked)
        WeatherSession::Instance().stopRefreshTimer();
    else
        WeatherSession::Instance().startRefreshTimer();
}

void UpdateCycle::showLinkedImage()
{
    if (!m_window)
        return;
    if (!Options.CityRadar.isEmpty() && !Options.CityImageName.isEmpty()) {
        CurrentImageUrl = Options.CityRadar;
        m_window->setMapCaption(Options.CityImageName);
        m_window->showImage(Options.CityRadar);
    } else {
        m_window->setMapCaption(QString());
    }
}

void UpdateCycle::manualUpdate()
{
    if (m_window && !m_window->updateButtonEnabled())
        return;
    if (m_window)
        m_window->setConnectionPanel(IsOnline());
    lockUpdateControls(true);
    if (m_window)
        m_window->setUpdateButtonCaption(kDownloadingCaption);
    CityList::LoadCityList();
    runWeatherUpdate();
    showLinkedImage();
    lockUpdateControls(false);
    if (m_window)
        m_window->setUpdateButtonCaption(kUpdateCaption);
}

void UpdateCycle::updateButtonClick()
{
    if (m_window) {
        m_window->setUpdateButtonCaption(kDownloadingCaption);
        if (!DisableLoadScreen)
            m_window->showLoadingWindow();
    }
    manualUpdate();
    if (m_window)
        m_window->closeLoadingWindow();
    clickActivePageButton();
    if (m_window)
        m_window->setUpdateButtonCaption(kUpdateCaption);
}

void UpdateCycle::refreshTimerTick()
{
    // Offline, every download would fail: the tick says "Offline" instead of a failure.
    if (m_triggers && !m_triggers->mayRefresh())
        return;
    lockUpdateControls(true);
    if (Options.AutoWeather) {
        CityList::LoadCityList();
        runWeatherUpdate();
    }
    if (Options.AutoImages)
        WeatherSession::Instance().reportImageRefreshDue();
    WeatherSession::Instance().reportWallpaperRefreshDue();
    lockUpdateControls(false);
}

RefreshTriggers& UpdateCycle::watchFreshness()
{
    if (!m_triggers) {
        // The weather part of a refresh tick, run early: after a resume or a reconnect.
        m_triggers = new RefreshTriggers(
            IsOnline,
            [this] {
                if (!Options.AutoWeather || m_running)
                    return;
                lockUpdateControls(true);
                CityList::LoadCityList();
                runWeatherUpdate();
                lockUpdateControls(false);
            },
            this);
        connect(&NetworkState::Instance(), &NetworkState::onlineChanged, m_triggers,
                &RefreshTriggers::onlineChanged);
        // The host of the last forecast request tells whether the network is back.
        m_triggers->setProbe([] {
            NetworkState::Instance().probe(
                QUrl(ForecastUrl.isEmpty() ? ServiceAddresses::Forecast() : ForecastUrl));
        });
    }
    return *m_triggers;
}

void UpdateCycle::changeCity(const QString& cityName, int boxPosition)
{
    if (!CurrentAlertBanner().alertFilePath.isEmpty() && m_hooks.clearAlertForCityChange)
        m_hooks.clearAlertForCityChange(WeatherRecord());
    if (m_running)
        return; // the box is locked while an update runs; a change arriving anyway waits for none
    if (m_window) {
        m_window->setBusyCursor(true);
        // The city box too: a second change must not start inside this one.
        lockUpdateControls(true);
        m_window->showInAlertBrowser(QStringLiteral("about:blank"));
    }
    // Stores the choice and, with at least one city in the list, reloads it; the city list then
    // reports the chosen city, which the session answers with an update.
    CityList::SelectCityByName(cityName, boxPosition);
    lockUpdateControls(false);
    showLinkedImage();
    if (m_window)
        m_window->setBusyCursor(false);
    clickActivePageButton();
}

void UpdateCycle::clickActivePageButton()
{
    if (!m_window)
        return;
    // Pages 1-5 have their own button with the same tag; every other page reloads the
    // current conditions.
    const int page = m_window->activePageIndex();
    m_window->clickPageButton(page >= 1 && page <= 5 ? page : 0);
}

void RunWeatherUpdate()
{
    UpdateCycle::Instance().runWeatherUpdate();
}

void ManualUpdate()
{
    UpdateCycle::Instance().manualUpdate();
}

void ClickActivePageButton()
{
    UpdateCycle::Instance().clickActivePageButton();
}

void LockUpdateControls(bool locked)
{
    UpdateCycle::Instance().lockUpdateControls(locked);
}

void ChangeCity(const QString& cityName, int boxPosition)
{
    UpdateCycle::Instance().changeCity(cityName, boxPosition);
}
