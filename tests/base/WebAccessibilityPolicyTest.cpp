// When the browser engine is told to build its accessibility tree, and how its switches are set.
#include "base/WebAccessibilityPolicy.h"

#include <gtest/gtest.h>

namespace {

using Policy = WebAccessibilityPolicy;
using Verdict = WebAccessibilityPolicy::Verdict;

// One report in a sequence: the desktop's accessibility status, whether the engine had already
// started when it came, and the verdict the policy must return for it.
struct Step
{
    const char* what;
    Policy::Status status;
    // Per the cases, this decides between TurnOn and TurnOnAtRestart: a screen reader that appears
    // after pages were shown can only take effect at the next start.
    bool engineStarted;
    Verdict verdict;
};

// A sequence's steps go in order to one policy, because a verdict depends on what came before: in
// the last case, the second start gives Unchanged only because the first step already turned the
// switches on.
struct Sequence
{
    const char* name;
    std::vector<Step> steps;
};

TEST(WebAccessibilityPolicy, SwitchesFollowTheDesktopOnceAndStayOn)
{
    const Sequence sequences[] = {
        {.name = "no assistive technology: the engine never pays for its tree",
         .steps = {{"start", {}, false, Verdict::Unchanged},
                   {"bus reports nothing new", {}, true, Verdict::Unchanged}}},
        {.name = "a screen reader before the start",
         .steps =
             {{"start", {.screenReaderEnabled = true}, false, Verdict::TurnOn},
              {"second report", {.isEnabled = true, .screenReaderEnabled = true}, true, Verdict::Unchanged}}},
        {.name = "a magnifier sets IsEnabled alone",
         .steps = {{"start", {.isEnabled = true}, false, Verdict::TurnOn}}},
        {.name = "a screen reader starts before any page was shown",
         .steps = {{"start", {}, false, Verdict::Unchanged},
                   {"Orca starts", {.screenReaderEnabled = true}, false, Verdict::TurnOn}}},
        {.name = "a screen reader starts while pages are shown",
         .steps = {{"start", {}, true, Verdict::Unchanged},
                   {"Orca starts", {.screenReaderEnabled = true}, true, Verdict::TurnOnAtRestart}}},
        {.name = "a screen reader that restarts keeps the pages readable",
         .steps = {{"start", {.screenReaderEnabled = true}, false, Verdict::TurnOn},
                   {"Orca ends", {}, true, Verdict::Unchanged},
                   {"Orca starts again", {.screenReaderEnabled = true}, true, Verdict::Unchanged}}},
    };
    // Each sequence gets a fresh policy, so state from one sequence never changes the verdicts of
    // the next.
    for (const Sequence& sequence : sequences) {
        Policy policy;
        for (const Step& step : sequence.steps) {
            // The message names the sequence and the step, so a failure shows which report in
            // which sequence broke.
            EXPECT_EQ(policy.statusChanged(step.status, step.engineStarted), step.verdict)
                << sequence.name << ", at " << step.what;
        }
    }
}

// The cases show the rule: the renderer flag is appended after the user's flags, separated by one
// blank, unless a switch of exactly that name is already there, with or without a value; blanks
// around the user's flags are dropped.
TEST(WebAccessibilityPolicy, RendererFlagJoinsTheUsersFlagsOnce)
{
    const struct
    {
        const char* name;
        QByteArray flags;
        QByteArray expected;
    } cases[] = {
        {.name = "none", .flags = "", .expected = "--force-renderer-accessibility"},
        {.name = "ours for software rendering",
         .flags = "--disable-gpu",
         .expected = "--disable-gpu --force-renderer-accessibility"},
        {.name = "already there",
         .flags = "--force-renderer-accessibility --disable-gpu",
         .expected = "--force-renderer-accessibility --disable-gpu"},
        {.name = "the user's mode of it",
         .flags = "--force-renderer-accessibility=basic",
         .expected = "--force-renderer-accessibility=basic"},
        {.name = "a longer switch that only begins alike",
         .flags = "--force-renderer-accessibility-x",
         .expected = "--force-renderer-accessibility-x --force-renderer-accessibility"},
        {.name = "blanks around",
         .flags = "  --disable-gpu  ",
         .expected = "--disable-gpu --force-renderer-accessibility"},
    };
    for (const auto& c : cases) {
        // For "--force-renderer-accessibility-x" the name only begins alike, so it does not count
        // and the flag is appended after it.
        const Policy::EngineSwitches on = Policy::SwitchesOn({.chromiumFlags = c.flags});
        EXPECT_EQ(on.chromiumFlags, c.expected) << c.name;
        // Turning on also sets the desktop bridge switch, and SwitchesAreOn must accept what
        // SwitchesOn returns in every case.
        EXPECT_TRUE(on.linuxAccessibility) << c.name;
        EXPECT_TRUE(Policy::SwitchesAreOn(on)) << c.name;
    }
    // SwitchesAreOn needs both switches: the renderer flag with linuxAccessibility false is
    // reported as off.
    EXPECT_FALSE(Policy::SwitchesAreOn(
        {.linuxAccessibility = false, .chromiumFlags = "--force-renderer-accessibility"}))
        << "the renderer flag alone leaves the engine deaf to the desktop's bridge";
}

} // namespace
