// nimbora-cli color-scheme on a private session bus with a stand-in settings portal: what the
// program reads of the desktop's preference, the skin it picks, and forgetting a chosen skin.
#include "config/IniFile.h"
#include "support/CliRunner.h"
#include "support/PrivateSessionBus.h"
#include "support/SettingsPortalDouble.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Starts a private session bus, skipping the test when it cannot start, and registers a
// SettingsPortalDouble on it. run() launches the color-scheme command with that bus as its session
// bus and parses its JSON output.
class CliColorScheme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!bus.start())
            GTEST_SKIP() << bus.why().toStdString();
        portal =
            std::make_unique<SettingsPortalDouble>(bus.connect(QStringLiteral("portal ") + bus.address()));
        ASSERT_TRUE(portal->registered());
    }
    QJsonObject run(const QStringList& args, int* exitCode)
    {
        // appData starts empty in each test, so settings are at their defaults unless a test
        // writes the file.
        QProcessEnvironment env = CliEnvironment(appData.path()); // the child's own data folder
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        const CliRun result = RunCli(QStringList{QStringLiteral("color-scheme")} + args, env);
        *exitCode = result.exitCode;
        return QJsonDocument::fromJson(result.out).object();
    }

    QString settingsFile() const { return appData.path() + QStringLiteral("/Nimbora/settings.ini"); }

    QTemporaryDir appData;
    PrivateSessionBus bus;
    std::unique_ptr<SettingsPortalDouble> portal;
};

TEST_F(CliColorScheme, PrintsThePreferenceAndTheSkinItPicks)
{
    struct Case
    {
        const char* name;
        // portal is the value the double answers with, or nullopt when the setting does not exist.
        // dark, source and skin are the JSON fields expected back.
        std::optional<QVariant> portal;
        bool dark;
        const char* source;
        int skin;
    };
    // A value of 1 gives dark from the portal and 2 gives light. A value of 0 or a missing setting
    // falls back to the palette, which is light offscreen, so those cases expect the same skin as
    // light.
    const Case cases[] = {
        {.name = "dark", .portal = QVariant(1u), .dark = true, .source = "portal", .skin = 17},
        {.name = "light", .portal = QVariant(2u), .dark = false, .source = "portal", .skin = 13},
        {.name = "no preference: the palette (light offscreen)",
         .portal = QVariant(0u),
         .dark = false,
         .source = "palette",
         .skin = 13},
        {.name = "no such setting", .portal = std::nullopt, .dark = false, .source = "palette", .skin = 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        portal->setValue(c.portal);
        int code = -1;
        const QJsonObject o = run({}, &code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(o[QStringLiteral("dark")].toBool(), c.dark);
        EXPECT_EQ(o[QStringLiteral("source")].toString(), QLatin1String(c.source));
        EXPECT_EQ(o[QStringLiteral("skin")].toInt(), c.skin);
        // The JSON portal field is null exactly when the double holds no value.
        EXPECT_EQ(o[QStringLiteral("portal")].isNull(), !c.portal);
        EXPECT_TRUE(o[QStringLiteral("followsDesktop")].toBool());
    }
}

// While LastSkin is stored, followsDesktop is false. --follow-desktop then removes only
// Skins/LastSkin and leaves the other keys as written.
TEST_F(CliColorScheme, FollowDesktopForgetsTheChosenSkinOnly)
{
    ASSERT_TRUE(QDir().mkpath(appData.path() + QStringLiteral("/Nimbora")));
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Skins]\r\nLastSkin=6\r\nEnabled=1\r\n[Sounds]\r\nPlay=0\r\n");
    file.close();
    portal->setValue(QVariant(1u));
    int code = -1;
    EXPECT_FALSE(run({}, &code)[QStringLiteral("followsDesktop")].toBool());
    EXPECT_EQ(code, 0);

    EXPECT_TRUE(run({QStringLiteral("--follow-desktop")}, &code)[QStringLiteral("followsDesktop")].toBool());
    EXPECT_EQ(code, 0);
    const IniFile ini(settingsFile());
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Skins"), QStringLiteral("LastSkin")));
    EXPECT_TRUE(ini.readBool(QStringLiteral("Skins"), QStringLiteral("Enabled"), false)) << "the rest stays";
    // Play was written as 0 and is read here with a default of true, so the check fails if the key
    // was lost.
    EXPECT_FALSE(ini.readBool(QStringLiteral("Sounds"), QStringLiteral("Play"), true));

    // --dark is not a switch of this command, so it exits with 2, the same code other commands
    // give for an unknown argument.
    run({QStringLiteral("--dark")}, &code);
    EXPECT_EQ(code, 2) << "an unknown switch";
}

} // namespace
