// libFuzzer target: a downloaded hazard page through the whole alert check, the way an update
// hands it over, twice, with one of the user's acknowledgements in between. Everything real but
// the sound player and the mail sender, which are doubles: the alert files in a data folder of
// its own, the suppression list, the state that remembers what the user has seen, the balloon
// and notice texts, and the alert mail as it would go out (HTML and plain, built and encoded).
//
// The input: two bytes at its end choose the settings and the acknowledgement; the rest is the
// page, then, each after a NUL byte when there is one, the suppression list, the city's name,
// the forecast's hazard headline and a second page (else the first page comes again).
#include "alerts/AlertProcessor.h"
#include "alerts/AlertSuppression.h"
#include "alerts/AlertText.h"
#include "alerts/AlertView.h"
#include "alerts/EmailAlert.h"
#include "alerts/IAlertSound.h"
#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "config/Options.h"
#include "FuzzSupport.h"
#include "weather/NOAAWeather.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

const QString SoundFile = QStringLiteral("/sounds/severe.wav");
const QString WeatherPack = QStringLiteral("noaa");
constexpr qsizetype MaxCityLength = 200;
constexpr qsizetype MaxMailLineLength = 998;

QString dataFolder()
{
    static const QString folder = FuzzScratchFolder("alert-processor");
    return folder;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

// The icons the alert check may show: one condition picture of the pack, the stand-in and the
// alert icon (empty files: the view below loads nothing).
void installIcons()
{
    const QString icons =
        DataPaths::ImagesFolder() + QStringLiteral("conditions/") + WeatherPack + QStringLiteral("/icons/");
    require(QDir().mkpath(icons));
    writeFile(icons + QStringLiteral("skc.ico"), {});
    writeFile(DataPaths::ImagesFolder() + QStringLiteral("na.ico"), {});
    writeFile(DataPaths::ImagesFolder() + QStringLiteral("WEATHERALERT.ICO"), {});
}

enum class Acknowledgement
{
    None,
    BalloonClicked,
    BalloonTimedOut,
    AlertLinkClicked,
    AlertsPageOpened,
    CityChanged,
};

struct Case
{
    bool alertPower = true;
    bool showBalloon = true;
    bool playSounds = false;
    bool severeOverride = false;
    bool repeatSevere = false;
    bool alertMail = false;
    bool showConditionsIcon = true;
    bool useDefaultSubject = true;
    bool hasList = false;
    QString iconName;
    Acknowledgement acknowledgement = Acknowledgement::None;
    QByteArray page;
    QByteArray list;
    QString city;
    QString headline;
    QByteArray secondPage;
    bool samePageTwice = true;
};

Case readCase(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto flags = input.ConsumeIntegral<uint16_t>();
    auto bit = [flags](int n) { return (flags >> n & 1) != 0; };
    Case c;
    c.alertPower = !bit(0);
    c.showBalloon = !bit(1);
    c.playSounds = bit(2);
    c.severeOverride = bit(3);
    c.repeatSevere = bit(4);
    c.alertMail = !bit(5);
    c.showConditionsIcon = !bit(6);
    c.useDefaultSubject = !bit(7);
    static const std::array<const char*, 4> icons{"skc", "na", "tsra", ""};
    c.iconName = QString::fromLatin1(icons[(flags >> 8) & 3]);
    c.acknowledgement = static_cast<Acknowledgement>(((flags >> 10) & 7) % 6);

    const std::vector<uint8_t> rest = input.ConsumeRemainingBytes<uint8_t>();
    const QByteArray bytes(reinterpret_cast<const char*>(rest.data()), static_cast<qsizetype>(rest.size()));
    const QList<QByteArray> parts = bytes.split('\0');
    c.page = parts.value(0);
    c.hasList = parts.size() > 1;
    c.list = parts.value(1);
    c.city = AlertText::Decode(parts.value(2, QByteArrayLiteral("Phoenix, AZ"))).left(MaxCityLength);
    c.headline = AlertText::Decode(parts.value(3));
    c.samePageTwice = parts.size() < 5;
    c.secondPage = c.samePageTwice ? c.page : parts.mid(4).join('\0');
    return c;
}

// The settings the alert check reads: the loaded options and settings.ini.
void applySettings(const Case& c)
{
    Options.AlertPower = c.alertPower;
    Options.ShowConditionsIcon = c.showConditionsIcon;
    ::ShowBalloon = c.showBalloon;
    ::PlaySounds = c.playSounds;
    ::SevereWeatherSound = SoundFile;
    auto flag = [](bool on) { return on ? QByteArrayLiteral("1") : QByteArrayLiteral("0"); };
    writeFile(DataPaths::Settings(), "[General]\r\nWeatherPack=" + WeatherPack.toUtf8() +
                                         "\r\n[Alerts]\r\nAlertMail=" + flag(c.alertMail) +
                                         "\r\n[Sounds]\r\nSevereOverride=" + flag(c.severeOverride) +
                                         "\r\nRepeatSevere=" + flag(c.repeatSevere) + "\r\n");
    if (c.hasList)
        writeFile(NoAlertsList::FilePath(), c.list);
    else
        QFile::remove(NoAlertsList::FilePath());
}

// Checks what the alert check asks of the windows as it asks it.
class CheckingView : public IAlertView
{
public:
    void showAlertBalloon(const QString&, const QString&, int) override { ++balloons; }
    void hideAlertBalloon() override {}
    void showAlertNotice(const AlertNotice& notice) override
    {
        // What the tray and the notification service accept.
        require(!notice.balloonTitle.isEmpty() && notice.balloonTitle.size() <= 63);
        require(notice.balloonText.size() <= 255);
        // The notice's body has the balloon's lines, on line feeds.
        require(!notice.summary.isEmpty() && !notice.body.contains(u'\r'));
        require(notice.timeoutMs > 0);
        ++balloons;
    }
    void setAlertsTabHighlighted(bool highlighted) override { tabHighlighted = highlighted; }
    bool showConditionsIcon(const QString& iconFile, const QString& hint) override
    {
        // Only the installed pictures, whatever the forecast named.
        require(iconFile.isEmpty() || (iconFile.startsWith(DataPaths::ImagesFolder()) &&
                                       QFile::exists(iconFile) && !iconFile.contains(QLatin1String(".."))));
        require(hint == QLatin1String("Alert Active") || hint == conditions);
        return true;
    }
    void hideConditionsIcon() override {}
    void switchToAlertsPage() override {}
    void showInAlertBrowser(const QString& fileOrUrl) override
    {
        require(fileOrUrl == DataPaths::AlertText() || fileOrUrl == QLatin1String("about:blank") ||
                fileOrUrl.isEmpty());
    }
    void bringMainWindowToFront() override {}
    void refreshConditionsPage() override {}

    QString conditions;
    int balloons = 0;
    bool tabHighlighted = false;
};

class RecordingSound : public IAlertSound
{
public:
    bool play(const QString& file, bool loop) override
    {
        require(file == SoundFile);
        looping = loop;
        playing = true;
        return true;
    }
    void stop() override { playing = false; }
    bool isPlaying() const override { return playing; }

    bool looping = false;
    bool playing = false;
};

// Quoted-printable back to bytes (soft line breaks joined).
QByteArray decodeQuotedPrintable(const QByteArray& text)
{
    QByteArray joined = text;
    joined.replace("=\r\n", "");
    QByteArray out;
    for (qsizetype i = 0; i < joined.size(); ++i) {
        if (joined[i] == '=') {
            const QByteArray byte = QByteArray::fromHex(joined.mid(i + 1, 2));
            require(byte.size() == 1);
            out += byte;
            i += 2;
        } else {
            out += joined[i];
        }
    }
    return out;
}

// The markup of an HTML body without its line breaks: what is left is ours, whatever the text.
qsizetype tagsBesideLineBreaks(QString body)
{
    return body.remove(QLatin1String("<br>")).count(u'<');
}

// The mail as the sender would get it: the headers are ours alone, no line is too long for a
// server or ends the message early, and the text decodes to the body built.
void checkMail(const QString& alertText, const QString& city, bool html, bool defaultSubject)
{
    EmailSettings settings;
    settings.FromAddress = QStringLiteral("alerts@example.org");
    settings.ToAddress = QStringLiteral("duty@example.org; night@example.org");
    settings.UseHtml = html;
    settings.UseDefSubject = defaultSubject;
    settings.EmailSubject = QStringLiteral("Alert for my place");
    settings.EmailSubjectStored = true;
    const TMailMessage message = AlertMailMessage(false, settings, alertText, city);
    QString error;
    const QByteArray mime = message.buildMessage(&error);
    require(!mime.isEmpty() && error.isEmpty());

    const qsizetype headEnd = mime.indexOf("\r\n\r\n");
    require(headEnd > 0);
    static const QList<QByteArray> ourHeaders{"Date",
                                              "From",
                                              "To",
                                              "Subject",
                                              "Message-ID",
                                              "X-Priority",
                                              "X-MSMail-Priority",
                                              "Importance",
                                              "MIME-Version",
                                              "X-Mailer",
                                              "Content-Type",
                                              "Content-Transfer-Encoding"};
    QList<QByteArray> seen;
    for (const QByteArray& line : mime.left(headEnd).append('\r').split('\n')) {
        require(line.endsWith('\r') && line.size() <= MaxMailLineLength + 1);
        if (line.startsWith(' '))
            continue;
        const QByteArray name = line.left(line.indexOf(':'));
        require(ourHeaders.contains(name) && !seen.contains(name));
        seen << name;
    }

    const QByteArray encoded = mime.mid(headEnd + 4);
    for (const QByteArray& line : encoded.split('\n'))
        require(line.size() <= 77 && !line.startsWith('.'));
    QString expected = message.destination().body;
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    expected.replace(u'\n', QLatin1String("\r\n"));
    require(decodeQuotedPrintable(encoded) == expected.toUtf8());

    if (html) {
        const QString plainBody =
            AlertMailMessage(false, settings, QStringLiteral("x"), QStringLiteral("x")).destination().body;
        require(tagsBesideLineBreaks(message.destination().body) == tagsBesideLineBreaks(plainBody));
    } else {
        require(message.destination().body.contains(alertText));
    }
}

// Builds the mail both ways for every alert the check sends.
class BuildingMailer : public IAlertMailer
{
public:
    void sendAlertMail(const QString& alertText, const QString& cityName) override
    {
        checkMail(alertText, cityName, true, useDefaultSubject);
        checkMail(alertText, cityName, false, useDefaultSubject);
        ++sent;
    }
    bool useDefaultSubject = true;
    int sent = 0;
};

struct Doubles
{
    CheckingView view;
    RecordingSound sound;
    BuildingMailer mailer;
};

// The files and notifications of one processed page agree with the state it left.
void checkProcessed(const Case& c, const QByteArray& page, const AlertProcessor& alerts,
                    const TNOAAWeather& weather, const Doubles& doubles, int balloonsBefore, int mailsBefore)
{
    require(readFile(DataPaths::TempFolder() + QStringLiteral("alert_tmp.txt")) == page);
    const QByteArray alertFile = readFile(DataPaths::AlertText());
    const bool inForce = !alerts.AlertFilePath.isEmpty();
    if (inForce) {
        require(alerts.AlertFilePath == DataPaths::AlertText() && alertFile == alerts.AlertText.toUtf8());
        require(AlertText::SplitLines(alerts.AlertText).size() >= 5);
        require(alerts.alertPageFile() == (c.alertPower ? alerts.AlertFilePath : DataPaths::NoAlertsPage()));
        const bool listed =
            c.hasList &&
            !NoAlertsList::FirstMatch(AlertText::SplitLines(AlertText::Decode(c.list)), alerts.AlertText)
                 .isEmpty();
        require(alerts.lastSuppressed() == (!c.alertPower || listed));
    } else {
        require(alerts.AlertText.isEmpty() && !weather.AlertActive);
        require(alertFile == "Nothing here\r\n" || alertFile == page);
        require(alerts.alertPageFile() == DataPaths::NoAlertsPage());
    }

    const AlertNotifications& told = alerts.lastNotifications();
    const bool mayTell = inForce && weather.AlertActive && !alerts.lastSuppressed();
    require(!told.balloon || (mayTell && alerts.AlertUnseen && c.showBalloon));
    require((doubles.view.balloons - balloonsBefore) == (told.balloon ? 1 : 0));
    require(!told.sound || (mayTell && (c.playSounds || c.severeOverride)));
    require(!told.sound || (doubles.sound.playing && doubles.sound.looping == c.repeatSevere));
    require(!told.email || (inForce && !alerts.lastSuppressed() && c.alertMail));
    require(doubles.mailer.sent - mailsBefore == (told.email ? 1 : 0));
    require(!told.alertIcon || (mayTell && c.showConditionsIcon));
    require(alerts.alertIconShown() == told.alertIcon);
}

// The user's answer to the alert, and what it must have ended.
void acknowledge(const Case& c, AlertProcessor& alerts, TNOAAWeather& weather, const Doubles& doubles)
{
    const bool inForce = !alerts.AlertFilePath.isEmpty();
    switch (c.acknowledgement) {
    case Acknowledgement::None:
        return;
    case Acknowledgement::BalloonClicked:
        alerts.balloonClicked();
        break;
    case Acknowledgement::BalloonTimedOut:
        alerts.balloonTimedOut();
        require(!doubles.sound.playing);
        return;
    case Acknowledgement::AlertLinkClicked:
        alerts.alertLinkClicked();
        break;
    case Acknowledgement::AlertsPageOpened:
        alerts.alertsPageOpened();
        break;
    case Acknowledgement::CityChanged:
        alerts.cityChanged(weather);
        require(alerts.AlertFilePath.isEmpty() && alerts.AlertText.isEmpty() &&
                alerts.PreviousAlertText.isEmpty());
        require(!inForce || !doubles.sound.playing);
        return;
    }
    // The tab highlight goes after a moment (no wait here).
    QCoreApplication::processEvents();
    if (inForce)
        require(!alerts.AlertUnseen && !doubles.sound.playing && !doubles.view.tabHighlighted);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The balloon's acknowledgement uses a timer.
    static QCoreApplication application(*argc, *argv);
    AppGlobals::SetDataFolder(dataFolder());
    installIcons();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Case c = readCase(data, size);
    applySettings(c);

    Doubles doubles;
    doubles.view.conditions = QStringLiteral("Fair");
    doubles.mailer.useDefaultSubject = c.useDefaultSubject;
    AlertProcessor alerts;
    alerts.setView(&doubles.view);
    alerts.setSound(&doubles.sound);
    alerts.setMailer(&doubles.mailer);
    alerts.setAcknowledgeDelay(0);

    TNOAAWeather weather;
    weather.AlertHeadline = c.headline;
    weather.IconName = c.iconName;
    weather.Conditions = doubles.view.conditions;

    alerts.processAlertText(c.page, weather, c.city);
    checkProcessed(c, c.page, alerts, weather, doubles, 0, 0);
    const bool firstInForce = !alerts.AlertFilePath.isEmpty();
    const QString keyLine = firstInForce ? AlertText::SplitLines(alerts.AlertText).at(3) : QString();

    acknowledge(c, alerts, weather, doubles);

    // The next update brings the page again, or another one.
    const int balloons = doubles.view.balloons;
    const int mails = doubles.mailer.sent;
    alerts.processAlertText(c.secondPage, weather, c.city);
    checkProcessed(c, c.secondPage, alerts, weather, doubles, balloons, mails);

    // An alert already mailed is not mailed again; one the user has seen is not told again.
    const bool cleared = c.acknowledgement == Acknowledgement::CityChanged;
    if (c.samePageTwice && firstInForce && !keyLine.isEmpty() && !cleared) {
        require(!alerts.lastNotifications().email);
        const bool seen = c.acknowledgement == Acknowledgement::BalloonClicked ||
                          c.acknowledgement == Acknowledgement::AlertLinkClicked ||
                          c.acknowledgement == Acknowledgement::AlertsPageOpened;
        if (seen)
            require(!weather.AlertActive && !alerts.lastNotifications().balloon &&
                    !alerts.lastNotifications().sound && !alerts.alertIconShown());
    }
    return 0;
}
