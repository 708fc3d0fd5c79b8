// The addresses of the program's own pages: which files they name, and that no spelling of an
// address reaches a file outside the data folder's Html and Temp folders.
#include "base/PageAddress.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Files below the Html and Temp folders get the program's own address. That address uses host
// "data" and the path relative to the data folder, percent-encoded, so a blank becomes %20 and a
// hash %23. Any other file, the folder itself or a path that climbs out of it keeps a file:
// address.
TEST(PageAddress, FilesOfThePageFoldersGetOurAddressOthersKeepTheirs)
{
    TestDataFolder data;
    const struct
    {
        const char* name;
        QString file;
        const char* address; // "" when the file keeps its file: address
    } cases[] = {
        {.name = "generated page",
         .file = data.path() + "Html/forecast.html",
         .address = "nimbora://data/Html/forecast.html"},
        {.name = "picture below the pages",
         .file = data.path() + "Html/images/conditions/noaa/sct.png",
         .address = "nimbora://data/Html/images/conditions/noaa/sct.png"},
        {.name = "alert text",
         .file = data.path() + "Temp/alert.txt",
         .address = "nimbora://data/Temp/alert.txt"},
        {.name = "name with a space and a hash",
         .file = data.path() + "Temp/my pic#1.gif",
         .address = "nimbora://data/Temp/my%20pic%231.gif"},
        {.name = "settings beside the folders", .file = data.path() + "settings.ini", .address = ""},
        {.name = "the folder itself", .file = data.path() + "Html", .address = ""},
        {.name = "climbing out", .file = data.path() + "Html/../settings.ini", .address = ""},
        {.name = "other folder", .file = "/etc/hostname", .address = ""},
    };
    // A case with an address must also lead back through FileFor to the cleaned path. The others
    // must equal QUrl::fromLocalFile of the same text.
    for (const auto& c : cases) {
        const QUrl url = PageAddress::ForFile(c.file);
        if (*c.address) {
            EXPECT_EQ(QString::fromUtf8(url.toEncoded()), QString::fromLatin1(c.address)) << c.name;
            EXPECT_EQ(PageAddress::FileFor(url), QDir::cleanPath(c.file)) << c.name;
        } else {
            EXPECT_EQ(url, QUrl::fromLocalFile(c.file)) << c.name;
        }
    }
    // ForFileOrAbout passes an about: address through unchanged.
    EXPECT_EQ(PageAddress::ForFileOrAbout("about:blank"), QUrl("about:blank"));
}

TEST(PageAddress, NoSpellingOfAnAddressLeavesThePageFolders)
{
    TestDataFolder data;
    // The settings file is what the refused addresses below aim at.
    data.writeFile("settings.ini", "[Email]\r\nPassword=secret\r\n");
    data.writeFile("Html/conditions.html", "<p>");
    data.writeFile("Temp/alert.txt", "alert");
    QTemporaryDir outside;
    // Three symbolic links: one to a folder outside the data folder, one from Temp to the settings
    // file, and one that stays within Html. Only the last may be followed.
    ASSERT_TRUE(QFile::link(outside.path(), data.path() + "Html/elsewhere"));
    ASSERT_TRUE(QFile::link(data.path() + "settings.ini", data.path() + "Temp/settings-link.txt"));
    ASSERT_TRUE(QFile::link(data.path() + "Html/conditions.html", data.path() + "Html/inside-link.html"));
    // Refused addresses cover several forms: dot segments, plain and encoded; encoded slash and
    // backslash; empty segments and a bare folder; and a folder name in another case. Also refused
    // are links leading out, and any host, port, user or scheme other than the program's own. A
    // query and fragment are ignored.
    const struct
    {
        const char* name;
        const char* address;
        const char* file; // below the data folder; "" when refused
    } cases[] = {
        {.name = "page", .address = "nimbora://data/Html/conditions.html", .file = "Html/conditions.html"},
        {.name = "page not written yet",
         .address = "nimbora://data/Html/forecast.html",
         .file = "Html/forecast.html"},
        {.name = "query and fragment",
         .address = "nimbora://data/Temp/alert.txt?v=3#x",
         .file = "Temp/alert.txt"},
        {.name = "link that stays inside",
         .address = "nimbora://data/Html/inside-link.html",
         .file = "Html/inside-link.html"},
        {.name = "settings", .address = "nimbora://data/settings.ini", .file = ""},
        {.name = "dots", .address = "nimbora://data/Html/../settings.ini", .file = ""},
        {.name = "encoded dots", .address = "nimbora://data/Html/%2e%2e/settings.ini", .file = ""},
        {.name = "encoded slash", .address = "nimbora://data/Html/..%2fsettings.ini", .file = ""},
        {.name = "backslash", .address = "nimbora://data/Html/..%5csettings.ini", .file = ""},
        {.name = "single dot", .address = "nimbora://data/Html/./conditions.html", .file = ""},
        {.name = "empty segment", .address = "nimbora://data/Html//conditions.html", .file = ""},
        {.name = "folder alone", .address = "nimbora://data/Html/", .file = ""},
        {.name = "folder in other case", .address = "nimbora://data/html/conditions.html", .file = ""},
        {.name = "link to a folder outside", .address = "nimbora://data/Html/elsewhere/x.html", .file = ""},
        {.name = "link to the settings", .address = "nimbora://data/Temp/settings-link.txt", .file = ""},
        {.name = "other host", .address = "nimbora://other/Html/conditions.html", .file = ""},
        {.name = "port", .address = "nimbora://data:81/Html/conditions.html", .file = ""},
        {.name = "user", .address = "nimbora://u@data/Html/conditions.html", .file = ""},
        {.name = "file address", .address = "file:///etc/hostname", .file = ""},
        {.name = "web address", .address = "https://data/Html/conditions.html", .file = ""},
    };
    for (const auto& c : cases) {
        // An accepted address yields the full path even for a file not yet written, so acceptance
        // does not need the file to exist. A refused one yields an empty string.
        const QString expected = *c.file ? data.path() + QLatin1String(c.file) : QString();
        EXPECT_EQ(PageAddress::FileFor(QUrl(QString::fromLatin1(c.address))), expected) << c.name;
    }
}
