// nimbora-cli options [--data FOLDER]: loads the settings as the program does at start and
// prints the options record and the settings beside it as one JSON object.
#include "base/AppGlobals.h"
#include "cli/CliCommand.h"
#include "config/HeadlessOptionsView.h"
#include "config/Options.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

// Catches the refresh interval, which the load hands to the refresh timer.
struct IntervalView : HeadlessOptionsView
{
    int milliseconds = 0;
    void setRefreshInterval(int ms) override { milliseconds = ms; }
};

// Writes members in the order given (QJsonObject would sort them).
class OrderedJson
{
public:
    void add(const char* name, const QJsonValue& value)
    {
        QJsonArray holder{value};
        QByteArray text = QJsonDocument(holder).toJson(QJsonDocument::Compact);
        text = text.mid(1, text.size() - 2); // the value without the array brackets
        m_members << QStringLiteral("  \"%1\": %2").arg(QLatin1String(name), QString::fromUtf8(text));
    }
    void add(const char* name, bool value) { add(name, QJsonValue(value)); }
    void add(const char* name, int value) { add(name, QJsonValue(value)); }
    void add(const char* name, const QString& value) { add(name, QJsonValue(value)); }
    void addColour(const char* name, TColor value) { add(name, QJsonValue(Colors::ToText(value))); }
    void add(const char* name, const QStringList& lines)
    {
        add(name, QJsonValue(QJsonArray::fromStringList(lines)));
    }
    QString text() const
    {
        return QStringLiteral("{\n") + m_members.join(QStringLiteral(",\n")) + QStringLiteral("\n}");
    }

private:
    QStringList m_members;
};

int runOptions(const QStringList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data") && i + 1 < args.size()) {
            AppGlobals::SetDataFolder(args[++i]);
        } else {
            CliError(QStringLiteral("nimbora-cli options: unexpected argument \"%1\"").arg(args[i]));
            return 2;
        }
    }
    IntervalView view;
    LoadOptions(&view);
    const TOptions& o = Options;
    OrderedJson json;
#define FIELD(name) json.add(#name, o.name)
#define COLOUR(name) json.addColour(#name, o.name)
    FIELD(TTLeftSingleClick);
    FIELD(TTLeftDblClick);
    FIELD(CTLeftSingleClick);
    FIELD(CTLeftDblClick);
    FIELD(ShowConditionsIcon);
    FIELD(NoAnimation);
    FIELD(SkinsEnabled);
    FIELD(AutoUpdates);
    FIELD(AutoImages);
    FIELD(AutoWeather);
    FIELD(QuickViewOnTop);
    FIELD(MainDeskletOnTop);
    FIELD(AlertPower);
    FIELD(TrayHintUseAlpha);
    FIELD(NoSmart);
    FIELD(EnhTrayToolTip);
    FIELD(UseMetric);
    FIELD(HintBarometer);
    FIELD(HintCondition);
    FIELD(HintDewpoint);
    FIELD(HintFeelsLike);
    FIELD(HintHumidity);
    FIELD(HintLastObserved);
    FIELD(HintLastDownloaded);
    FIELD(HintLocation);
    FIELD(HintUVIndex);
    FIELD(HintSunrise);
    FIELD(HintSunset);
    FIELD(HintTemperature);
    FIELD(HintVisibility);
    FIELD(HintWind);
    FIELD(HintAbbDescription);
    FIELD(HintNoDescription);
    FIELD(HintNoUnits);
    FIELD(ForceSat);
    FIELD(UseMainDesklet);
    FIELD(MainUseAlpha);
    FIELD(LastSkin);
    FIELD(AutoUpdateDay);
    FIELD(CityRadar);
    FIELD(CityImageName);
    FIELD(DeskletIconFolder);
    FIELD(PopupIconFolder);
    FIELD(TrayHintAlphaValue);
    FIELD(MainDeskletAlphaValue);
    FIELD(LastRegionIdx);
    FIELD(LastMapIdx);
    COLOUR(SkinBackgroundColor);
    COLOUR(SkinTextColor);
    COLOUR(TrayHintBackgroundColor);
    COLOUR(TrayHintTextColor);
    COLOUR(DeskletBackgroundColor);
    COLOUR(DeskletTextColor);
    FIELD(EnhancedTrayLines);
#undef FIELD
#undef COLOUR
    json.add("PlaySounds", PlaySounds);
    json.add("SevereWeatherSound", SevereWeatherSound);
    json.add("NewWeatherSound", NewWeatherSound);
    json.add("DownloadSuccessSound", DownloadSuccessSound);
    json.add("ShowBalloon", ShowBalloon);
    json.add("ShowSymbol", ShowSymbol);
    json.add("NoSymbOver100", NoSymbOver100);
    json.add("Over100", Over100);
    json.add("ShowFeelsLike", ShowFeelsLike);
    json.add("DisableLoadScreen", DisableLoadScreen);
    json.add("DelayOnStart", DelayOnStart);
    json.add("CurrentImageUrl", CurrentImageUrl);
    json.add("RefreshMinutes", view.milliseconds / 60000);
    CliPrint(json.text());
    return 0;
}

CliCommandRegistration
    reg(QStringLiteral("options"),
        {QStringLiteral("[--data FOLDER]"),
         QStringLiteral("Load the settings of the data folder and print the options as JSON"), runOptions});

} // namespace
