// nimbora-cli cities: the city list as JSON (record order, the main window's sorted box and the
// current city), and with --select the choice of another current city, stored as the main
// window's box or tray menu stores it. Selecting runs no update; `nimbora-cli update` does.
#include "base/AppGlobals.h"
#include "cli/CliCommand.h"
#include "config/CityList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void printList()
{
    const QStringList names = CityList::CityNames();
    QJsonObject out;
    out.insert(QStringLiteral("current"), names.isEmpty() ? QString() : CityList::CurrentCityName());
    out.insert(QStringLiteral("cities"), QJsonArray::fromStringList(names));
    out.insert(QStringLiteral("box"), QJsonArray::fromStringList(CityList::SortedCityNames(names)));
    CliPrint(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented)).trimmed());
}

int runCities(const QStringList& args)
{
    QString select;
    bool selecting = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data") && i + 1 < args.size()) {
            AppGlobals::SetDataFolder(args[++i]);
        } else if (args[i] == QLatin1String("--select") && i + 1 < args.size()) {
            select = args[++i];
            selecting = true;
        } else {
            CliError(QStringLiteral("cities: unknown argument \"%1\"").arg(args[i]));
            return 2;
        }
    }
    if (selecting) {
        // The box's position of the first entry of that name, as a pick in the box stores it.
        const qsizetype position = CityList::SortedCityNames(CityList::CityNames()).indexOf(select);
        if (position < 0) {
            CliError(QStringLiteral("cities: no city named \"%1\" in %2").arg(select, CityList::FileName()));
            return 1;
        }
        CityList::SelectCityByName(select, static_cast<int>(position));
    }
    printList();
    return 0;
}

CliCommandRegistration
    reg(QStringLiteral("cities"),
        {QStringLiteral("[--data DIR] [--select NAME]"),
         QStringLiteral("print the city list as JSON; --select makes the named city current"), runCities});

} // namespace
