#include "skins/StoredSkins.h"

#include "support/CliRunner.h"
#include "support/TestDataFolder.h"

#include "SkinTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(CliSkins, ListsTheStoredSkinsWithNumberCaptionNameAndFile)
{
    TestDataFolder data;
    const CliRun run = RunCli({QStringLiteral("skins")}, CliEnvironment(data.path()));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), StoredSkins::Count);
    EXPECT_TRUE(lines[13].startsWith(QLatin1String("13\tPlex\tPlex Style-Plex\t")))
        << lines[13].toStdString();
    EXPECT_TRUE(lines[13].endsWith(QLatin1String("skins/plex.skn")));
    EXPECT_TRUE(lines[6].startsWith(QLatin1String("6\tNeos\tNeos\t")));
}

TEST(CliSkins, ChecksFilesAndPrintsTheirErrors)
{
    TestDataFolder data;
    const QString good = data.writeFile(QStringLiteral("good.skn"), SkinText(QStringLiteral("Good")));
    const QString pale =
        data.writeFile(QStringLiteral("pale.skn"),
                       SkinText(QStringLiteral("Pale"), QStringLiteral("#203040"),
                                QStringLiteral("QLabel { color: #999999; background: #aaaaaa; }")));
    const QString bad =
        data.writeFile(QStringLiteral("bad.skn"), SkinText(QStringLiteral("Bad"), QStringLiteral("#203040"),
                                                           QStringLiteral("QPushButton { color: ")));
    CliRun run = RunCli({QStringLiteral("skins"), good, pale}, CliEnvironment(data.path()));
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("ok: " + good.toUtf8() + ": \"Good\""));
    EXPECT_TRUE(
        run.out.contains("warning: " + pale.toUtf8() + ": style sheet: QLabel: #999999 on #aaaaaa is 1.2"))
        << run.out.toStdString();

    run = RunCli({QStringLiteral("skins"), good, bad}, CliEnvironment(data.path()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("error: " + bad.toUtf8() + ": Qt cannot read the skin's style sheet"))
        << run.out.toStdString();
}

} // namespace
