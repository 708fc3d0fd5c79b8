// The places table: lookups on a small table, broken files, and the installed table itself.
#include "PlacesFixture.h"

#include "locations/PlacesTable.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// ZIP entries get their ZIP and one blank in front, as in "93721 Fresno, CA". Place entries give
// the label alone.
QStringList described(const QList<Place>& places)
{
    QStringList out;
    for (const Place& p : places)
        out << (p.isZipEntry ? p.zip + QStringLiteral(" ") : QString()) + p.label();
    return out;
}

class PlacesTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed load stops the test and prints the loader's reason.
        ASSERT_TRUE(table.load(WriteSmallPlacesTable(dir.path()))) << table.error().toStdString();
    }

    QTemporaryDir dir;
    PlacesTable table;
};

TEST_F(PlacesTableTest, SuggestionsForTypedTexts)
{
    struct Case
    {
        const char* name;
        QString text;
        QStringList expected;
    };
    // "Springfield" traces the size figures 166810 > 154341 > 116565 > 62256. " 93721-1234 " is
    // trimmed and loses the +4 part before the ZIP lookup. Empty, blank, control-character and
    // overlong texts yield an empty list rather than an error.
    const Case cases[] = {
        {.name = "prefix, exact name first, then by size",
         .text = QStringLiteral("Fres"),
         .expected = {QStringLiteral("Fresno, CA"), QStringLiteral("Fresno, TX"),
                      QStringLiteral("Fresno Heights, CA")}},
        {.name = "city with state",
         .text = QStringLiteral("fresno, tx"),
         .expected = {QStringLiteral("Fresno, TX")}},
        {.name = "state without a comma",
         .text = QStringLiteral("Fresno TX"),
         .expected = {QStringLiteral("Fresno, TX")}},
        {.name = "partly typed state",
         .text = QStringLiteral("Fresno, C"),
         .expected = {QStringLiteral("Fresno, CA"), QStringLiteral("Fresno Heights, CA")}},
        {.name = "ambiguous name, larger places first",
         .text = QStringLiteral("Springfield"),
         .expected = {QStringLiteral("Springfield, MO"), QStringLiteral("Springfield, MA"),
                      QStringLiteral("Springfield, IL"), QStringLiteral("Springfield, OR")}},
        {.name = "ambiguous name narrowed by state",
         .text = QStringLiteral("Springfield, IL"),
         .expected = {QStringLiteral("Springfield, IL")}},
        {.name = "ZIP prefix in ZIP order",
         .text = QStringLiteral("937"),
         .expected = {QStringLiteral("93701 Fresno, CA"), QStringLiteral("93721 Fresno, CA"),
                      QStringLiteral("93722 Old Fig Garden, CA")}},
        {.name = "whole ZIP",
         .text = QStringLiteral("98311"),
         .expected = {QStringLiteral("98311 Silverdale, WA")}},
        {.name = "ZIP+4",
         .text = QStringLiteral(" 93721-1234 "),
         .expected = {QStringLiteral("93721 Fresno, CA")}},
        {.name = "ZIP with a leading zero",
         .text = QStringLiteral("006"),
         .expected = {QStringLiteral("00601 Adjuntas, PR")}},
        {.name = "accents ignored",
         .text = QStringLiteral("canon c"),
         .expected = {QStringLiteral("Cañon City, CO")}},
        {.name = "dots ignored",
         .text = QStringLiteral("st louis"),
         .expected = {QStringLiteral("St. Louis, MO")}},
        {.name = "extra blanks",
         .text = QStringLiteral("  st.   louis ,  mo "),
         .expected = {QStringLiteral("St. Louis, MO")}},
        {.name = "unknown text", .text = QStringLiteral("Atlantis"), .expected = {}},
        {.name = "unknown ZIP", .text = QStringLiteral("12345"), .expected = {}},
        {.name = "six digits", .text = QStringLiteral("937211"), .expected = {}},
        {.name = "state that is no state", .text = QStringLiteral("Fresno, California"), .expected = {}},
        {.name = "empty", .text = QString(), .expected = {}},
        {.name = "blanks", .text = QStringLiteral("   "), .expected = {}},
        {.name = "control character", .text = QStringLiteral("Fres\x01no"), .expected = {}},
        {.name = "line break", .text = QStringLiteral("Fresno\n"), .expected = {}},
        {.name = "10 000 characters",
         .text = QStringLiteral("Fresno") + QString(10000, u'a'),
         .expected = {}},
    };
    // The limit of 10 exceeds every expected list, so no case is cut short.
    for (const Case& c : cases)
        EXPECT_EQ(described(table.suggest(c.text, 10)), c.expected) << c.name;
}

TEST_F(PlacesTableTest, LimitAndEntryValues)
{
    // "S" matches Seattle, four Springfields and St. Louis, so limit 2 truncates to 2 and limit 0
    // yields nothing.
    EXPECT_EQ(table.suggest(QStringLiteral("S"), 2).size(), 2);
    EXPECT_TRUE(table.suggest(QStringLiteral("S"), 0).isEmpty());
    const QList<Place> fresno = table.suggest(QStringLiteral("Fresno, CA"), 1);
    ASSERT_EQ(fresno.size(), 1);
    // The exact place match carries the ZIP and coordinates of its P row. isZipEntry is false,
    // which tells it apart from the Z row for 93701.
    EXPECT_EQ(fresno[0].zip, QStringLiteral("93701"));
    EXPECT_DOUBLE_EQ(fresno[0].latitude, 36.7477);
    EXPECT_DOUBLE_EQ(fresno[0].longitude, -119.7724);
    EXPECT_FALSE(fresno[0].isZipEntry);
    // These are the counts of P rows (10) and Z rows (5) in the small table.
    EXPECT_EQ(table.placeCount(), 10);
    EXPECT_EQ(table.zipCount(), 5);
}

TEST(PlacesTableFile, BrokenFilesAreRefusedWithTheReason)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        QString path;
        const char* reason;
    };
    const QByteArray header = "NIMBORA-PLACES\t1\n";
    const Case cases[] = {
        {.name = "missing", .path = dir.path() + QStringLiteral("/none.dat"), .reason = "cannot open"},
        {.name = "not compressed",
         .path = WriteFile(dir.path(), QStringLiteral("plain.dat"), header + "P\tFresno\tCA\t\t1\t2\t3\n"),
         .reason = "not a compressed places table"},
        {.name = "truncated",
         .path = WriteFile(dir.path(), QStringLiteral("cut.dat"),
                           PackPlacesText(header + QByteArray(2000, 'x')).left(40)),
         .reason = "not a compressed places table"},
        {.name = "size claim of 4 GB",
         .path =
             WriteFile(dir.path(), QStringLiteral("claim.dat"), QByteArray("\xff\xff\xff\xff", 4) + "xxxx"),
         .reason = "not a compressed places table"},
        {.name = "other header",
         .path = WriteFile(dir.path(), QStringLiteral("header.dat"),
                           PackPlacesText("PLACES 2\nP\tA\tCA\t\t1\t2\t3\n")),
         .reason = "first line"},
        {.name = "latitude out of range",
         .path = WriteFile(dir.path(), QStringLiteral("lat.dat"),
                           PackPlacesText(header + "P\tA\tCA\t\t1\t2\t3\nP\tB\tCA\t\t95\t2\t3\n")),
         .reason = "line 3 is not a place"},
        {.name = "bad ZIP",
         .path = WriteFile(dir.path(), QStringLiteral("zip.dat"),
                           PackPlacesText(header + "Z\t9372\tA\tCA\t1\t2\n")),
         .reason = "line 2 is not a place"},
        {.name = "no place",
         .path = WriteFile(dir.path(), QStringLiteral("empty.dat"), PackPlacesText(header)),
         .reason = "no place"},
    };
    // A fresh table per case keeps one failure from carrying into the next. A refused file leaves
    // the table unloaded and answering nothing.
    for (const Case& c : cases) {
        PlacesTable table;
        EXPECT_FALSE(table.load(c.path)) << c.name;
        EXPECT_TRUE(table.error().contains(QLatin1String(c.reason)))
            << c.name << ": " << table.error().toStdString();
        EXPECT_FALSE(table.isLoaded()) << c.name;
        EXPECT_TRUE(table.suggest(QStringLiteral("A"), 5).isEmpty()) << c.name;
    }
}

// The table installed with the program: read whole, and answering the everyday searches.
TEST(InstalledPlacesTable, AnswersEverydaySearches)
{
    PlacesTable table;
    ASSERT_TRUE(
        table.load(QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/") + QLatin1String(PlacesTable::kRelativePath)))
        << table.error().toStdString();
    // Only lower bounds are checked, so the test holds for any table at least this large.
    EXPECT_GT(table.placeCount(), 15000);
    EXPECT_GT(table.zipCount(), 30000);
    EXPECT_EQ(described(table.suggest(QStringLiteral("Fresno"), 1)),
              QStringList{QStringLiteral("Fresno, CA")});
    EXPECT_EQ(described(table.suggest(QStringLiteral("93721"), 1)),
              QStringList{QStringLiteral("93721 Fresno, CA")});
    EXPECT_EQ(described(table.suggest(QStringLiteral("Springfield"), 1)),
              QStringList{QStringLiteral("Springfield, MO")});
    EXPECT_EQ(described(table.suggest(QStringLiteral("Seattle, WA"), 1)),
              QStringList{QStringLiteral("Seattle, WA")});
    // "San" has at least 8 matches, so the limit alone decides the size.
    EXPECT_EQ(table.suggest(QStringLiteral("San"), 8).size(), 8);
}

} // namespace
