// The program follows the desktop's accessibility status through the real launcher: read at
// start, a launcher that comes later, and a screen reader that starts and ends while it runs.
#include "platform/AssistiveTechWatch.h"
#include "AccessibilityDesktop.h"

#include "support/Wait.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Skips rather than fails where no accessibility bus can be started. Status is checked both by
// polling read() and through statusChanged.
TEST(AssistiveTechWatch, FollowsTheLauncherAndTheScreenReaderFlag)
{
    AccessibilityDesktop desktop;
    const QString why = desktop.startBus();
    if (!why.isEmpty())
        GTEST_SKIP() << "no accessibility bus: " << why.toStdString();

    // The watch gets its own named connection. isWatching is asserted first so that the later
    // waits cannot time out for lack of a subscription.
    AssistiveTechWatch watch(desktop.connect(QStringLiteral("program")));
    ASSERT_TRUE(watch.isWatching());
    // Stays empty until statusChanged fires.
    std::optional<WebAccessibilityPolicy::Status> reported;
    QObject::connect(&watch, &AssistiveTechWatch::statusChanged,
                     [&](const WebAccessibilityPolicy::Status& status) { reported = status; });
    EXPECT_FALSE(WebAccessibilityPolicy::AssistiveTechnologyActive(watch.read())) << "no launcher yet";

    ASSERT_EQ(desktop.startLauncher(), QString());
    ASSERT_TRUE(WaitUntil([&] { return reported.has_value(); }, 5000))
        << "the launcher's arrival was not read";
    // The launcher's arrival alone is reported, but it must not count as assistive technology
    // being active.
    EXPECT_FALSE(WebAccessibilityPolicy::AssistiveTechnologyActive(*reported));

    const struct
    {
        const char* what;
        const char* flag;
        bool on;
        bool screenReader;
    } steps[] = {
        {.what = "Orca starts", .flag = "ScreenReaderEnabled", .on = true, .screenReader = true},
        {.what = "Orca ends", .flag = "ScreenReaderEnabled", .on = false, .screenReader = false},
    };
    for (const auto& step : steps) {
        // Cleared so that the wait below sees only the signal raised by this step's flag change.
        reported.reset();
        ASSERT_TRUE(desktop.setFlag(QString::fromLatin1(step.flag), step.on)) << step.what;
        // Waits up to 5000 ms for a report matching the step, then checks that read() agrees with
        // the signal.
        ASSERT_TRUE(
            WaitUntil([&] { return reported && reported->screenReaderEnabled == step.screenReader; }, 5000))
            << step.what << ": not reported";
        EXPECT_EQ(watch.read().screenReaderEnabled, step.screenReader) << step.what;
    }
}

} // namespace
