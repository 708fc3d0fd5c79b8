// The desktop's light or dark preference read from a settings portal on a private bus: what the
// portal answers, how portals of different ages answer, and the changes it announces.
#include "platform/ColorSchemePortal.h"
#include "support/PrivateSessionBus.h"
#include "support/SettingsPortalDouble.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QDBusMessage>
#include <QList>

namespace {

class ColorSchemePortalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!bus.start())
            GTEST_SKIP() << bus.why().toStdString();
    }
    // A connection of its own: a name used by an earlier test would hand back that test's
    // connection to a bus that is gone.
    QDBusConnection client(const char* name) const
    {
        return bus.connect(QLatin1String(name) + u' ' + bus.address());
    }

    PrivateSessionBus bus;
};

TEST_F(ColorSchemePortalTest, ReadsWhatThePortalAnswersAndNothingElse)
{
    struct Case
    {
        const char* name;
        std::optional<QVariant> value; // empty: the portal has no such setting
        bool knowsReadOne;
        std::optional<unsigned> read;
    };
    const Case cases[] = {
        {.name = "dark", .value = QVariant(1u), .knowsReadOne = true, .read = 1u},
        {.name = "light", .value = QVariant(2u), .knowsReadOne = true, .read = 2u},
        {.name = "no preference", .value = QVariant(0u), .knowsReadOne = true, .read = 0u},
        {.name = "a portal before ReadOne: Read wraps the value twice",
         .value = QVariant(1u),
         .knowsReadOne = false,
         .read = 1u},
        {.name = "an old portal without the setting",
         .value = std::nullopt,
         .knowsReadOne = false,
         .read = std::nullopt},
        {.name = "no such setting", .value = std::nullopt, .knowsReadOne = true, .read = std::nullopt},
        {.name = "a text instead of a number",
         .value = QVariant(QStringLiteral("dark")),
         .knowsReadOne = true,
         .read = std::nullopt},
        {.name = "a signed number", .value = QVariant(1), .knowsReadOne = true, .read = 1u},
        {.name = "a negative number", .value = QVariant(-1), .knowsReadOne = true, .read = std::nullopt},
    };
    SettingsPortalDouble portal(client("portal"));
    ASSERT_TRUE(portal.registered());
    const ColorSchemePortal reader(client("nimbora"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        portal.setValue(c.value);
        portal.setKnowsReadOne(c.knowsReadOne);
        EXPECT_EQ(reader.read(), c.read);
    }
}

TEST_F(ColorSchemePortalTest, WithoutAPortalOrABusNothingIsRead)
{
    const ColorSchemePortal reader(client("nimbora"));
    EXPECT_TRUE(reader.isWatching()) << "a portal that starts later is still heard";
    EXPECT_EQ(reader.read(), std::nullopt);

    const ColorSchemePortal noBus(QDBusConnection(QStringLiteral("never connected")));
    EXPECT_FALSE(noBus.isWatching());
    EXPECT_EQ(noBus.read(), std::nullopt);
}

TEST_F(ColorSchemePortalTest, FollowsTheAnnouncedChangesOfColorSchemeOnly)
{
    SettingsPortalDouble portal(client("portal"));
    ASSERT_TRUE(portal.registered());
    ColorSchemePortal reader(client("nimbora"));
    portal.setValue(QVariant(2u));
    EXPECT_EQ(reader.read(), 2u) << "the program reads first, then follows";
    QList<unsigned> changes;
    QObject::connect(&reader, &ColorSchemePortal::schemeChanged, [&](unsigned scheme) { changes << scheme; });

    portal.change(QVariant(1u));
    ASSERT_TRUE(WaitUntil([&] { return changes.size() == 1; }));
    EXPECT_EQ(changes.takeFirst(), 1u);

    // Other settings, and a value that is no number, say nothing about the colour scheme.
    portal.change(QVariant(2u), QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"));
    portal.change(QVariant(2u), QStringLiteral("org.gnome.desktop.interface"),
                  QStringLiteral("color-scheme"));
    portal.change(QVariant(QStringLiteral("prefer-light")));
    // Any program on the bus can send a signal of that form; only the portal's counts.
    QDBusMessage forged = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    forged << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(QVariant(1u)));
    ASSERT_TRUE(client("intruder").send(forged));
    portal.change(QVariant(2u));
    ASSERT_TRUE(WaitUntil([&] { return !changes.isEmpty(); }));
    Pump(100); // anything sent before the last change has arrived by now
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.takeFirst(), 2u);
}

} // namespace
