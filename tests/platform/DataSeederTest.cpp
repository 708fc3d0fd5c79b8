/*
 * Tests seeding the user's data folder from an installed copy. Seed copies only files that are
 * absent from the target and returns how many it copied, or -1 when the source folder is missing.
 * AppStartup::PrepareDataFolder does the same from InstalledDataFolder and also makes the Temp and
 * skins folders.
 */
#include "platform/DataSeeder.h"
#include "app/AppStartup.h"
#include "base/AppGlobals.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

TEST(DataSeeder, CopiesMissingFilesAndNeverOverwritesTheUsers)
{
    QTemporaryDir source;
    const QString src = source.path() + '/';
    QDir().mkpath(src + "Html/images");
    auto put = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put(src + "Html/template.html", "installed");
    put(src + "Html/images/404.gif", "gif");
    put(src + "README.txt", "notes");

    TestDataFolder data;
    data.writeFile("Html/template.html", "edited by the user");
    // Only 404.gif is copied. The user's edited template is kept, and README.txt at the top of the
    // source is not copied either.
    EXPECT_EQ(DataSeeder::Seed(src, data.path()), 1);
    EXPECT_EQ(data.readFile("Html/template.html"), "edited by the user");
    EXPECT_EQ(data.readFile("Html/images/404.gif"), "gif");
    EXPECT_FALSE(QFile::exists(data.path() + "README.txt"));

    // A newer installation adds files; the second run copies only those.
    put(src + "Html/new.html", "new");
    EXPECT_EQ(DataSeeder::Seed(src, data.path()), 1);
    // A third run finds nothing missing and copies nothing.
    EXPECT_EQ(DataSeeder::Seed(src, data.path()), 0);
    EXPECT_EQ(DataSeeder::Seed(src + "missing", data.path()), -1);
}

TEST(DataSeeder, StartUpPreparesTheDataFolderFromTheInstalledData)
{
    TestDataFolder data;
    const QString installed = DataSeeder::InstalledDataFolder();
    ASSERT_FALSE(installed.isEmpty());
    QElapsedTimer clock;
    clock.start();
    const int copied = AppStartup::PrepareDataFolder();
    const qint64 ms = clock.elapsed();
    EXPECT_GT(copied, 0);
    EXPECT_TRUE(QDir(data.path() + "Temp").exists());
    EXPECT_TRUE(QDir(data.path() + "skins").exists());
    EXPECT_TRUE(QFile::exists(data.path() + "Html/images/404.gif"));
    // Once the folder has been prepared, a repeat start-up copies nothing.
    EXPECT_EQ(AppStartup::PrepareDataFolder(), 0);
    std::printf("seeded %d files in %lld ms\n", copied, static_cast<long long>(ms));
}
