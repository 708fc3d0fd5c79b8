// Weather export: a "Plugins" menu entry that copies the current conditions to the clipboard,
// and on every weather notice the whole record as JSON in $XDG_RUNTIME_DIR/nimbora/weather.json.
// Written against include/nimbora/plugin.h alone; Qt is used for the clipboard and the JSON.
#include "nimbora/plugin.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Set by init and cleared again when the menu entry is refused or at shutdown, so every use checks
// it first.
const nimbora_host* g_host = nullptr;

// Drops the text when no host is set, which happens before init and after shutdown.
void log(const QString& text)
{
    if (g_host)
        g_host->log_line(g_host->host_context, text.toUtf8().constData());
}

// The slot must be in 0..44; the header promises a non-null pointer for every slot, so an empty
// slot gives an empty string.
QString slotText(const nimbora_weather& weather, int slot)
{
    return QString::fromUtf8(weather.text[slot]);
}

// "Tulsa, OK: 72 F, Partly Cloudy; humidity 40%; wind S 10 Mph"
QString conditionsText(const nimbora_weather& w)
{
    // City, temperature, unit and conditions always appear, even when empty; the humidity and wind
    // parts are added only when their slot has text.
    QString text = QStringLiteral("%1: %2 %3, %4")
                       .arg(slotText(w, NIMBORA_SLOT_CITY_NAME), slotText(w, NIMBORA_SLOT_TEMPERATURE),
                            slotText(w, NIMBORA_SLOT_TEMP_UNIT), slotText(w, NIMBORA_SLOT_CONDITIONS));
    if (!slotText(w, NIMBORA_SLOT_HUMIDITY).isEmpty())
        text += QStringLiteral("; humidity %1%").arg(slotText(w, NIMBORA_SLOT_HUMIDITY));
    if (!slotText(w, NIMBORA_SLOT_WIND_SPEED).isEmpty())
        text += QStringLiteral("; wind %1 %2 %3")
                    .arg(slotText(w, NIMBORA_SLOT_WIND_DIRECTION), slotText(w, NIMBORA_SLOT_WIND_SPEED),
                         slotText(w, NIMBORA_SLOT_SPEED_UNIT));
    return text;
}

void copyConditions(void*)
{
    const nimbora_weather* weather = g_host ? g_host->current_weather(g_host->host_context) : nullptr;
    // An empty city name (first byte NUL) is taken to mean that no weather has been read yet.
    if (!weather || !*weather->text[NIMBORA_SLOT_CITY_NAME]) {
        log(QStringLiteral("no weather to copy yet"));
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->setText(conditionsText(*weather));
    // show_status may be null in an older program; g_host is known to be set here because weather
    // was only fetched through it.
    if (g_host->show_status)
        g_host->show_status(g_host->host_context, "Current conditions copied to the clipboard.");
}

QByteArray weatherJson(const nimbora_weather& weather)
{
    QJsonObject values;
    // nimbora_weather_slot_name never returns NULL for 0..44, so all 45 slots, reserved ones
    // included, become keys.
    for (int i = 0; i < NIMBORA_WEATHER_SLOT_COUNT; ++i)
        values.insert(QLatin1String(nimbora_weather_slot_name(i)), slotText(weather, i));
    QJsonObject root;
    root.insert(QStringLiteral("alertActive"), weather.alert_active != 0);
    root.insert(QStringLiteral("weather"), values);
    return QJsonDocument(root).toJson();
}

// The runtime folder is private to the user; our sub-folder is kept that way too.
bool writeWeather(const nimbora_weather& weather)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        log(QStringLiteral("XDG_RUNTIME_DIR is not set; the weather is not written"));
        return false;
    }
    // With XDG_RUNTIME_DIR=/run/user/1000 this gives /run/user/1000/nimbora; the owner-only
    // permissions are set again on every write.
    const QString folder = QFile::decodeName(runtime) + QStringLiteral("/nimbora");
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        log(QStringLiteral("cannot make %1").arg(folder));
        return false;
    }
    // QSaveFile writes a temporary file and renames it on commit, so a reader never sees a
    // half-written file and a failure leaves the old one.
    QSaveFile file(folder + QStringLiteral("/weather.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(weatherJson(weather)) < 0 || !file.commit()) {
        log(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

void onMessage(const nimbora_message_handler*, const char* message, int* handled,
               const nimbora_weather* weather)
{
    // The message is marked handled only after a successful write.
    if (weather && qstrcmp(message, "WEATHER-IS-HERE") == 0 && writeWeather(*weather))
        *handled = 1;
}

int init(void*, const nimbora_host* host)
{
    g_host = host;
    // On refusal the host is forgotten and FAILED returned; shutdown will not be called, and init
    // took nothing else to free.
    if (host->add_menu_action(host->host_context, "Copy Current Conditions", 0, 1, &copyConditions,
                              nullptr) != 0) {
        g_host = nullptr;
        return NIMBORA_PLUGIN_FAILED;
    }
    return NIMBORA_PLUGIN_OK;
}

void shutdown(void*)
{
    g_host = nullptr;
}

// Values follow the struct's member order: no context, active, an enabled message handler, no
// handler collections, and a NULL can_unload that lets the program unload at any time.
nimbora_plugin g_plugin = {
    NIMBORA_PLUGIN_ABI_VERSION,
    NIMBORA_PLUGIN_NORMAL,
    "Weather Export",
    "1.0",
    nullptr,
    1,
    &init,
    {&onMessage, nullptr, 1},
    nullptr,
    0,
    nullptr,
    0,
    nullptr,
    &shutdown,
};

} // namespace

extern "C" NIMBORA_PLUGIN_EXPORT const nimbora_plugin* nimbora_plugin_query(void)
{
    return &g_plugin;
}
