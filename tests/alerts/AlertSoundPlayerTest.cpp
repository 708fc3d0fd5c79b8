/*
 * Checks AlertSoundPlayer against the machine's real audio. A missing file never starts, and
 * neither does any file when no output device exists. With an output, a looping play outlasts the
 * clip until stop, and a single play ends by itself. Tests skip themselves according to
 * HasAudioOutput. Also checks that the bundled alert icon decodes.
 */
#include "AlertTestSupport.h"

#include "alerts/AlertSoundPlayer.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QImage>

namespace {

const QString Wav = QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/Sounds/RedAlert.wav");

// Waits by polling elapsed time through WaitUntil, with a deadline one second past the pause.
void Pause(int ms)
{
    QElapsedTimer timer;
    timer.start();
    WaitUntil([&] { return timer.elapsed() >= ms; }, ms + 1000);
}

} // namespace

TEST(AlertSoundPlayerTest, WithoutAudioOutputNothingStarts)
{
    AlertSoundPlayer player;
    // A file that does not exist must fail whether or not audio exists, so this check runs before
    // the skip.
    EXPECT_FALSE(player.play(QStringLiteral("/nonexistent/RedAlert.wav"), true));
    EXPECT_FALSE(player.isPlaying());
    if (AlertSoundPlayer::HasAudioOutput())
        GTEST_SKIP() << "an audio output exists here";
    EXPECT_FALSE(player.play(Wav, true));
    EXPECT_FALSE(player.isPlaying());
}

TEST(AlertSoundPlayerTest, LoopRunsUntilStoppedSinglePlayEnds)
{
    if (!AlertSoundPlayer::HasAudioOutput())
        GTEST_SKIP() << "no audio output (run under scripts/test-session.sh)";
    AlertSoundPlayer player;
    ASSERT_TRUE(player.play(Wav, true));
    ASSERT_TRUE(WaitUntil([&] { return player.isPlaying(); }, 5000));
    Pause(2800); // longer than the clip (1.8 s)
    EXPECT_TRUE(player.isPlaying());
    player.stop();
    EXPECT_FALSE(player.isPlaying());

    ASSERT_TRUE(player.play(Wav, false));
    ASSERT_TRUE(WaitUntil([&] { return player.isPlaying(); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return !player.isPlaying(); }, 5000));
}

TEST(AlertAssetsTest, AlertIconLoads)
{
    EXPECT_FALSE(QImage(QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/Html/images/WEATHERALERT.ICO")).isNull());
}
