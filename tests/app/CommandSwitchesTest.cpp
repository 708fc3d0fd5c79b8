/*
 * Tests how command-line switches are recognised and acted on. Handle accepts only a whole
 * argument that matches a known switch, ignoring case. HandleReceived splits received text into
 * the given number of arguments and runs the switches among them. JoinForSending and SplitReceived
 * must undo each other exactly. AfterUpdate and ExitRequested are shared globals, so the first
 * test resets them before and after it runs.
 */
#include "app/CommandSwitches.h"
#include "app/StartupFlags.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QFile>

TEST(CommandSwitches, WholeArgumentIgnoringCase)
{
    TestDataFolder data;
    int exits = 0;
    // Replaces the exit action with a counter, so the test can see how often an exit switch fires
    // it.
    CommandSwitches::SetExitHandler([&] { ++exits; });
    AfterUpdate = false;
    ExitRequested = false;

    const struct
    {
        const char* argument;
        bool isSwitch;
    } cases[] = {{"/exit2", false},      {"exit", false},       {"/exi", false},       {" /exit", false},
                 {"/AfterUpdate", true}, {"/deletefile", true}, {"/DELETEFILE", true}, {"", false},
                 {"--version", false}};
    // A longer word, a missing slash, a prefix, a leading blank, an empty argument and an unknown
    // option are all rejected. Only exact switch names are accepted, in any case.
    for (const auto& c : cases)
        EXPECT_EQ(CommandSwitches::Handle(c.argument), c.isSwitch) << c.argument;
    EXPECT_TRUE(AfterUpdate);
    EXPECT_FALSE(ExitRequested);
    EXPECT_EQ(exits, 0);

    data.writeFile("Temp/updating.txt", "marker");
    // With a count of two, the text splits at its CRLF into two switches, and both take effect.
    CommandSwitches::HandleReceived(2, "/deletefile\r\n/EXIT\r\n");
    EXPECT_FALSE(QFile::exists(data.path() + "Temp/updating.txt"));
    EXPECT_TRUE(ExitRequested);
    EXPECT_EQ(exits, 1);

    // One argument is taken as it is, line breaks included: not a switch.
    ExitRequested = false;
    EXPECT_EQ(CommandSwitches::HandleReceived(1, "/exit\r\n"), QStringList({"/exit\r\n"}));
    EXPECT_FALSE(ExitRequested);

    // Restores the exit handler and the global flags to their defaults so later tests are
    // unaffected.
    CommandSwitches::SetExitHandler(nullptr);
    AfterUpdate = false;
    ExitRequested = false;
}

TEST(CommandSwitches, JoinForSendingRoundTrips)
{
    // The last list holds an argument with a blank and an empty one, which the join must keep as
    // separate arguments.
    const QList<QStringList> lists{{"/exit"}, {"/deletefile", "/afterupdate"}, {"a b", "", "c"}};
    for (const QStringList& args : lists)
        EXPECT_EQ(CommandSwitches::SplitReceived(args.size(), CommandSwitches::JoinForSending(args)), args);
}
