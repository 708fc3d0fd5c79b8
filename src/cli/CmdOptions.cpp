// nimbora-cli options [--data FOLDER] [--keys]: loads the settings as the program does at start
// and prints the options record and the settings beside it as one JSON object; --keys prints the
// table of settings keys instead.
#include "base/AppGlobals.h"
#include "cli/CliCommand.h"
#include "config/HeadlessOptionsView.h"
#include "config/OptionFields.h"
#include "config/Options.h"
#include "config/SettingsTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    // Colours as the file stores them ("FF000005").
    void add(const char* name, TColor value) { add(name, QJsonValue(Colors::ToText(value))); }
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

// A default as the file would store it, so a script can compare it with what it reads.
QJsonValue StoredForm(const SettingDescriptor& d, const QVariant& value)
{
    switch (d.type) {
    case SettingDescriptor::Bool:
        return value.toBool();
    case SettingDescriptor::Int:
        return value.toInt();
    case SettingDescriptor::Color:
        return Colors::ToText(value.toUInt());
    case SettingDescriptor::Text:
        break;
    }
    return value.toString();
}

// Every key of the settings table: where it is stored, its type, its defaults and whether the
// settings dialog edits it.
QString KeyTable()
{
    QJsonArray keys;
    for (const SettingDescriptor& d : SettingsTable::All()) {
        keys.append(QJsonObject{
            {QStringLiteral("section"), QLatin1String(d.section)},
            {QStringLiteral("key"), QLatin1String(d.name)},
            {QStringLiteral("type"), SettingsTable::TypeName(d.type)},
            {QStringLiteral("default"), StoredForm(d, SettingsTable::Default(d.key))},
            {QStringLiteral("dialogDefault"), StoredForm(d, SettingsTable::DialogDefault(d.key))},
            {QStringLiteral("inDialog"), d.inDialog},
        });
    }
    return QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Indented)).trimmed();
}

int runOptions(const QStringList& args)
{
    bool keys = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data") && i + 1 < args.size()) {
            AppGlobals::SetDataFolder(args[++i]);
        } else if (args[i] == QLatin1String("--keys")) {
            keys = true;
        } else {
            CliError(QStringLiteral("nimbora-cli options: unexpected argument \"%1\"").arg(args[i]));
            return 2;
        }
    }
    if (keys) {
        CliPrint(KeyTable());
        return 0;
    }
    IntervalView view;
    LoadOptions(&view);
    OrderedJson json;
    for (const OptionField& f : OptionFields())
        std::visit([&](auto member) { json.add(f.name, Options.*member); }, f.member);
    for (const SettingGlobal& g : LoadedSettingGlobals())
        std::visit([&](auto target) { json.add(g.name, *target); }, g.target);
    json.add("CurrentImageUrl", CurrentImageUrl);
    json.add("RefreshMinutes", view.milliseconds / 60000);
    CliPrint(json.text());
    return 0;
}

CliCommandRegistration
    reg(QStringLiteral("options"),
        {QStringLiteral("[--data FOLDER] [--keys]"),
         QStringLiteral("Load the settings of the data folder and print the options as JSON; --keys prints "
                        "the table of settings keys with their types and defaults"),
         runOptions});

} // namespace
