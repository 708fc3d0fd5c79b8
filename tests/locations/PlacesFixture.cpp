/*
 * Builds the small places table that the location tests load, and writes files for tests of broken
 * tables. The table is tab-separated text with a header line, then P rows for places and Z rows
 * for ZIP codes. PackPlacesText compresses it with qCompress at level 9, and WriteFile puts the
 * bytes into a folder the caller owns. WriteSmallPlacesTable chains the two steps and returns the
 * path that PlacesTable::load expects.
 */
#include "PlacesFixture.h"

#include <QFile>

namespace {

// P rows hold name, state, an optional ZIP (Fresno Heights has none), latitude, longitude and a
// size figure. The suggestion tests rank same-name places by that figure, so the four Springfields
// come out MO, MA, IL, OR (166810, 154341, 116565, 62256). Z rows hold ZIP, name, state, latitude
// and longitude.
const char* const kSmallTable = "NIMBORA-PLACES\t1\n"
                                "P\tCañon City\tCO\t81212\t38.4410\t-105.2424\t16400\n"
                                "P\tFresno\tCA\t93701\t36.7477\t-119.7724\t520052\n"
                                "P\tFresno\tTX\t77545\t29.5389\t-95.4474\t19069\n"
                                "P\tFresno Heights\tCA\t\t36.7600\t-119.8000\t1200\n"
                                "P\tSeattle\tWA\t98104\t47.6062\t-122.3321\t737015\n"
                                "P\tSpringfield\tIL\t62701\t39.8017\t-89.6437\t116565\n"
                                "P\tSpringfield\tMA\t01144\t42.1015\t-72.5898\t154341\n"
                                "P\tSpringfield\tMO\t65801\t37.2153\t-93.2982\t166810\n"
                                "P\tSpringfield\tOR\t97477\t44.0462\t-123.0220\t62256\n"
                                "P\tSt. Louis\tMO\t63101\t38.6273\t-90.1979\t301578\n"
                                "Z\t00601\tAdjuntas\tPR\t18.1806\t-66.7500\n"
                                "Z\t93701\tFresno\tCA\t36.7487\t-119.7871\n"
                                "Z\t93721\tFresno\tCA\t36.7328\t-119.7838\n"
                                "Z\t93722\tOld Fig Garden\tCA\t36.7997\t-119.8776\n"
                                "Z\t98311\tSilverdale\tWA\t47.6271\t-122.6373\n";

} // namespace

QByteArray PackPlacesText(const QByteArray& text)
{
    // qCompress puts the 4-byte big-endian length of the uncompressed text in front of the zlib
    // data, and the loader is tested against exactly that layout.
    return qCompress(text, 9);
}

QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + u'/' + name;
    // If the file cannot be opened, the path is still returned, so the failure shows up later as a
    // load error rather than here.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

QString WriteSmallPlacesTable(const QString& folder)
{
    return WriteFile(folder, QStringLiteral("small-places.dat"), PackPlacesText(QByteArray(kSmallTable)));
}
