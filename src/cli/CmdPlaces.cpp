// nimbora-cli places: the installed places table's suggestions for a text, as JSON.
#include "cli/CliCommand.h"
#include "locations/PlacesTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The five fields are copied as they are, with latitude and longitude kept as JSON numbers.
QJsonObject placeObject(const Place& p)
{
    return QJsonObject{
        {QStringLiteral("name"), p.name},
        {QStringLiteral("state"), p.state},
        {QStringLiteral("zip"), p.zip},
        {QStringLiteral("latitude"), p.latitude},
        {QStringLiteral("longitude"), p.longitude},
    };
}

int runPlaces(const QStringList& args)
{
    QString text;
    QString tableFile;
    // Ten suggestions are given unless --limit is used. --limit is clamped to 1..1000, so a
    // non-number, which toInt turns into 0, becomes 1 and 5000 becomes 1000.
    int limit = 10;
    bool haveText = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--limit") && hasValue)
            limit = qBound(1, args.at(++i).toInt(), 1000);
        else if (a == QLatin1String("--table") && hasValue)
            tableFile = args.at(++i);
        else if (!haveText && !a.startsWith(QLatin1String("--"))) {
            text = a;
            haveText = true;
        } else {
            // The argument is cut to 200 characters in the message.
            CliError(QStringLiteral("places: unexpected argument \"%1\"").arg(a.left(200)));
            return 2;
        }
    }
    if (!haveText) {
        CliError(QStringLiteral("places: the search text is missing"));
        return 2;
    }
    PlacesTable own;
    // A --table file is loaded into a local table. If that load fails, the command exits 3 with
    // the table's error, the same code as a missing installed table.
    if (!tableFile.isEmpty() && !own.load(tableFile)) {
        CliError(QStringLiteral("places: ") + own.error());
        return 3;
    }
    // The reference binds either to the local table, which lives until the function returns, or to
    // the installed one.
    const PlacesTable& table = tableFile.isEmpty() ? PlacesTable::Installed() : own;
    if (!table.isLoaded()) {
        CliError(QStringLiteral("places: no places table (see error.log)"));
        return 3;
    }
    QJsonArray out;
    for (const Place& p : table.suggest(text, limit))
        out.append(placeObject(p));
    // The output is one compact line. An empty result still prints [] and exits 1.
    CliPrint(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact)));
    return out.isEmpty() ? 1 : 0;
}

CliCommandRegistration reg(
    QStringLiteral("places"),
    {QStringLiteral("\"TEXT\" [--limit N] [--table FILE]"),
     QStringLiteral("the installed places table's suggestions for a town (\"Fres\", \"Fresno, CA\") or ZIP "
                    "(\"937\") as a JSON array (name, state, zip, latitude, longitude), best first; exit 1 "
                    "when none matches, 3 without a table. --table reads another table file"),
     runPlaces});

} // namespace
