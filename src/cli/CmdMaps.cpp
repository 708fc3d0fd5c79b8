/*
 * Lists the image catalogue as a JSON array of regions, each holding its maps' names and
 * addresses, in the order regionNames and maps return them. With no argument it reads maps.xml
 * from the data folder, and falls back to the installed copy when that file does not exist.
 */
#include "base/AppGlobals.h"
#include "cli/CliCommand.h"
#include "images/ImageCatalogue.h"
#include "platform/DataSeeder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

static CliCommandRegistration reg(
    QStringLiteral("maps"),
    {QStringLiteral("[FILE]"),
     QStringLiteral("Lists the image catalogue's regions and maps (addresses with the [Services] hosts "
                    "filled in) as JSON. FILE defaults to the data folder's maps.xml, else the installed "
                    "one. Skipped maps are reported on stderr. Exit 1 when the catalogue cannot be read."),
     [](const QStringList& args) {
         if (args.size() > 1) {
             CliError(QStringLiteral("usage: nimbora-cli maps [FILE]"));
             return 2;
         }
         QString path = args.value(0);
         if (path.isEmpty()) {
             // DataFolder() is joined without a slash, unlike the installed folder on the fallback
             // line.
             path = DataFolder() + QStringLiteral("maps.xml");
             if (!QFile::exists(path))
                 path = DataSeeder::InstalledDataFolder() + QStringLiteral("/maps.xml");
         }
         ImageCatalogue catalogue;
         const bool loaded = catalogue.load(path);
         // Warnings reach stderr before the load result is checked, so they appear even when the
         // load fails.
         for (const QString& warning : catalogue.warnings())
             CliError(QStringLiteral("warning: ") + warning);
         // A failed load prints errorString on stderr and exits 1, with nothing on stdout.
         if (!loaded) {
             CliError(catalogue.errorString());
             return 1;
         }
         QJsonArray regions;
         for (const QString& region : catalogue.regionNames()) {
             QJsonArray maps;
             for (const CatalogueMap& map : catalogue.maps(region))
                 maps.append(
                     QJsonObject{{QStringLiteral("name"), map.name}, {QStringLiteral("url"), map.url}});
             regions.append(QJsonObject{{QStringLiteral("region"), region}, {QStringLiteral("maps"), maps}});
         }
         CliPrint(QString::fromUtf8(QJsonDocument(regions).toJson(QJsonDocument::Indented)).trimmed());
         return 0;
     }});
