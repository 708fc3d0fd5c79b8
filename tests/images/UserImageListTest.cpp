// "My Images" in myimages.ini: the first use, adding, deleting with renumbering, repeated names
// and damaged files, always on real files in a temporary data folder.
#include "images/UserImageList.h"
#include "config/IniFile.h"
#include "config/ServiceAddresses.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

namespace {

// Reads the names back from disk in section order, Image0 up to Total, so the tests check what was
// saved and not only the in-memory list. A section absent below Total reads as "<missing>", so a
// gap in the numbering fails the comparison instead of shortening the list. A missing file or key
// gives Total 0 and an empty list.
QStringList sectionNames(const QString& path)
{
    IniFile ini(path);
    QStringList names;
    const int total = ini.readInteger("Images", "Total", 0);
    for (int n = 0; n < total; ++n)
        names << ini.readString(QStringLiteral("Image%1").arg(n), "Name", "<missing>");
    return names;
}

// n entries named "E0".."E<n-1>" with addresses "http://h/e<k>.gif".
QByteArray entriesFile(int n)
{
    // LastImageIdx is written as 3 so that a removal can be seen to reset it. For n = 2 the text
    // holds Total=2 and sections Image0 and Image1, named E0 and E1, each with Animate=0.
    QByteArray text = "[Images]\nTotal=" + QByteArray::number(n) + "\nLastImageIdx=3\n";
    for (int k = 0; k < n; ++k)
        text += "[Image" + QByteArray::number(k) + "]\nName=E" + QByteArray::number(k) + "\nUrl=http://h/e" +
                QByteArray::number(k) + ".gif\nAnimate=0\n";
    return text;
}

} // namespace

TEST(UserImageListTest, FirstUseWritesTheSixDefaultsListedAlphabetically)
{
    TestDataFolder data;
    // The address is set before load() because the defaults are built from it. The animated loop's
    // address is checked below to start with this base.
    ServiceAddresses::SetAddress(QStringLiteral("SatelliteImages"), QStringLiteral("http://127.0.0.1:7"));
    UserImageList list;
    ASSERT_TRUE(list.load());
    // The file keeps the defaults in the order they were written. Only sortedNames() sorts, which
    // puts Infrared-NWS first and Water Vapor-NWS last.
    EXPECT_EQ(
        sectionNames(list.path()),
        (QStringList{"Water Vapor-NWS", "Infrared-NWS", "Pressure Fronts-NWS", "NW Nat.Sat-NWS Animated",
                     "NE Nat.Sat-NWS Animated", "USA Surface - Weather Prediction Center"}));
    EXPECT_EQ(list.sortedNames().first(), "Infrared-NWS");
    EXPECT_EQ(list.sortedNames().last(), "Water Vapor-NWS");
    const UserImage loop = list.find("NE Nat.Sat-NWS Animated");
    EXPECT_TRUE(loop.animate);
    EXPECT_TRUE(loop.url.startsWith("http://127.0.0.1:7/")) << loop.url.toStdString();
    EXPECT_TRUE(list.problems().isEmpty());

    // A second load leaves an existing list alone.
    ASSERT_TRUE(list.remove("Infrared-NWS"));
    // The file now holds five entries, so load() reads them and does not write the defaults again.
    ASSERT_TRUE(list.load());
    EXPECT_EQ(list.entries().size(), 5);
}

TEST(UserImageListTest, AddAndDeleteKeepTheSectionsNumberedWithoutGaps)
{
    struct Case
    {
        const char* name;
        int entries;
        const char* add; // name to add (nullptr: none)
        const char* addUrl;
        bool added;
        const char* remove; // name to delete (nullptr: none)
        bool removed;
        QStringList expected; // section names Image0.. afterwards
    };
    // Members a case leaves out are zero-initialised. A case without .add has a null name and
    // skips the add step, and .added and .removed default to false. A one-letter name is refused,
    // and so is an address of one letter padded with spaces; either way the file stays as written.
    const Case cases[] = {
        {.name = "add to six",
         .entries = 6,
         .add = "Mine",
         .addUrl = "http://h/m.gif",
         .added = true,
         .expected = {"E0", "E1", "E2", "E3", "E4", "E5", "Mine"}},
        {.name = "name too short",
         .entries = 2,
         .add = "M",
         .addUrl = "http://h/m.gif",
         .added = false,
         .expected = {"E0", "E1"}},
        {.name = "address too short",
         .entries = 2,
         .add = "Mine",
         .addUrl = " x ",
         .added = false,
         .expected = {"E0", "E1"}},
        {.name = "delete the middle",
         .entries = 6,
         .remove = "E2",
         .removed = true,
         .expected = {"E0", "E1", "E3", "E4", "E5"}},
        {.name = "delete the last", .entries = 3, .remove = "E2", .removed = true, .expected = {"E0", "E1"}},
        {.name = "delete unknown",
         .entries = 3,
         .remove = "Nope",
         .removed = false,
         .expected = {"E0", "E1", "E2"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own data folder, so no file carries over from the case before.
        TestDataFolder data;
        // The file is written before load() so that load() reads these entries instead of writing
        // the defaults.
        data.writeFile("myimages.ini", entriesFile(c.entries));
        UserImageList list;
        ASSERT_TRUE(list.load()) << c.name;
        if (c.add) {
            EXPECT_EQ(list.add(c.add, c.addUrl, true), c.added) << c.name;
        }
        if (c.remove) {
            EXPECT_EQ(list.remove(c.remove), c.removed) << c.name;
        }
        EXPECT_EQ(sectionNames(list.path()), c.expected) << c.name;
        // Every entry keeps its own address through the renumbering.
        for (const UserImage& entry : list.entries())
            if (entry.name.startsWith('E')) {
                // Name and address carry the same number, so an entry whose name moved to a new
                // section without its address fails here. In "delete the middle", E3 to E5 move
                // down to Image2 to Image4 and must keep e3 to e5 in their addresses.
                EXPECT_EQ(entry.url, "http://h/e" + entry.name.mid(1) + ".gif") << c.name;
            }
        if (c.removed) {
            // The default of -1 tells a missing key apart from the 0 expected after a removal.
            EXPECT_EQ(IniFile(list.path()).readInteger("Images", "LastImageIdx", -1), 0) << c.name;
        }
    }
}

// The same name sits in Image0 and Image2. sortedNames() keeps both, find() returns the higher
// section's address, and remove() deletes Image2. The next find() then falls back to Image0, and
// the file holds Image0 and Image1 with no gap.
TEST(UserImageListTest, RepeatedNamesActOnTheHigherSection)
{
    TestDataFolder data;
    data.writeFile("myimages.ini", "[Images]\nTotal=3\n[Image0]\nName=Radar\nUrl=http://h/first.gif\n"
                                   "[Image1]\nName=Other\nUrl=http://h/o.gif\n"
                                   "[Image2]\nName=Radar\nUrl=http://h/second.gif\n");
    UserImageList list;
    ASSERT_TRUE(list.load());
    EXPECT_EQ(list.sortedNames(), (QStringList{"Other", "Radar", "Radar"}));
    EXPECT_EQ(list.find("Radar").url, "http://h/second.gif");
    ASSERT_TRUE(list.remove("Radar"));
    EXPECT_EQ(list.find("Radar").url, "http://h/first.gif");
    EXPECT_EQ(sectionNames(list.path()), (QStringList{"Radar", "Other"}));
}

TEST(UserImageListTest, DamagedFilesAreReportedAndNothingIsLost)
{
    TestDataFolder data;
    // Total claims four sections, but only two are present and one has an empty Url. A user
    // comment sits between the sections.
    const QByteArray damaged = "[Images]\nTotal=4\n; a comment the user wrote\n[Image0]\nName=Good\n"
                               "Url=http://h/g.gif\n[Image1]\nName=Empty\nUrl=\n";
    data.writeFile("myimages.ini", damaged);
    UserImageList list;
    // load() still succeeds and lists the two entries that exist. Each absent section and the
    // empty address are reported as problems instead of failing the load.
    ASSERT_TRUE(list.load());
    EXPECT_EQ(list.sortedNames(), (QStringList{"Empty", "Good"}));
    const QString problems = list.problems().join('\n');
    EXPECT_TRUE(problems.contains("[Image2] is missing")) << problems.toStdString();
    EXPECT_TRUE(problems.contains("[Image3] is missing")) << problems.toStdString();
    EXPECT_TRUE(problems.contains("\"Empty\" has no address")) << problems.toStdString();
    EXPECT_EQ(data.readFile("myimages.ini"), damaged); // reading never rewrites

    // An entry without an address can still be removed.
    ASSERT_TRUE(list.remove("Empty"));
    EXPECT_EQ(list.sortedNames(), (QStringList{"Good"}));
    // When remove() writes the file, it keeps lines it does not manage, such as the user's
    // comment.
    EXPECT_TRUE(data.readFile("myimages.ini").contains("; a comment the user wrote"));
}

// A damaged Total: a huge one froze the page in a loop over sections that do not exist, and one
// at the top of the integer range overflowed on the next add (seen while fuzzing myimages.ini).
TEST(UserImageListTest, ADamagedTotalIsBounded)
{
    struct Case
    {
        const char* name;
        const char* total;
        int listed;
        bool addWorks;
    };
    // The two large Totals still list only Image0 and refuse any add. The negative one lists
    // nothing yet accepts an add. In every case at most 11 problems may be reported, however many
    // sections Total claims.
    const Case cases[] = {
        {.name = "huge", .total = "2000000000", .listed = 1, .addWorks = false},
        {.name = "top of the range", .total = "2147483647", .listed = 1, .addWorks = false},
        {.name = "negative", .total = "-5", .listed = 0, .addWorks = true},
    };
    for (const Case& c : cases) {
        TestDataFolder data;
        data.writeFile("myimages.ini", QByteArray("[Images]\nTotal=") + c.total +
                                           "\n[Image0]\nName=Good\nUrl=http://h/g.gif\n");
        UserImageList list;
        ASSERT_TRUE(list.load()) << c.name;
        EXPECT_EQ(list.entries().size(), c.listed) << c.name;
        EXPECT_LE(list.problems().size(), 11) << c.name;
        EXPECT_EQ(list.add("Added", "http://h/a.gif", false), c.addWorks) << c.name;
        if (c.addWorks) { // after the entry the file holds, which stays
            // A Total of -5, read as no entries, must not make add() reuse section 0.
            EXPECT_TRUE(list.find("Added").section > 0 && list.find("Good").section == 0) << c.name;
        }
    }
}
