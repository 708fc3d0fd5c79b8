// One running copy per user and data folder, with real processes: the GUI program runs
// offscreen on a fresh data folder, and second copies are started beside it.
#include "platform/SingleInstance.h"
#include "app/CommandSwitches.h"
#include "support/CliRunner.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test gets its own temporary APPDATA, so its data folder and the server path derived from it
// differ from every other test's. m_first is the copy under test, and TearDown kills it if a test
// left it running.
class SingleInstanceProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_appData.isValid());
        m_dataFolder = m_appData.path() + QStringLiteral("/Nimbora/");
        // Temp must exist before write() is used on Temp/updating.txt, because write() asserts
        // that the file opens.
        QDir().mkpath(m_dataFolder + "Temp");
        // A known city and no download at start keep the first copy quiet and quick.
        write("settings.ini", "[General]\r\nDelayOnStart=1\r\nDisableLoadScreen=1\r\n");
        // The city code URL points at the local machine, so a forecast request from the running
        // copy never leaves the test machine.
        write("weatherdata.ini",
              "[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Testville\r\n"
              "CityCode=http://127.0.0.1:9/MapClick.php?lat=39.7&lon=-104.9\r\n");
        m_env = QProcessEnvironment::systemEnvironment();
        // The program is expected to put its data folder under APPDATA, at the same place as
        // m_dataFolder. That is what makes serverPath() here match the running copy's server.
        m_env.insert("APPDATA", m_appData.path());
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
    }

    void TearDown() override
    {
        if (m_first.state() != QProcess::NotRunning) {
            m_first.kill();
            m_first.waitForFinished(5000);
        }
    }

    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(m_dataFolder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Builds a SingleInstance only to ask for the server path. It is never asked to become
    // primary.
    QString serverPath() const { return SingleInstance(m_dataFolder).serverPath(); }

    // Starts the first copy and waits until it answers second copies (a socket left by a killed
    // copy refuses connections, so it does not count).
    void startFirst()
    {
        m_first.setProcessEnvironment(m_env);
        // The copy's stderr appears in the test output; its stdout stays inside the QProcess.
        m_first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_first.start(NimboraProgramPath(), {});
        ASSERT_TRUE(m_first.waitForStarted(10000));
        QElapsedTimer clock;
        clock.start();
        bool listening = false;
        // Polls about every 250 ms (a 200 ms connect wait plus a 50 ms pause) for up to 30 s. It
        // stops early if the first copy exits, so a crash fails at once instead of after the full
        // 30 s.
        while (!listening && clock.elapsed() < 30000 && m_first.state() == QProcess::Running) {
            QLocalSocket probe;
            probe.connectToServer(serverPath());
            listening = probe.waitForConnected(200);
            if (!listening)
                QThread::msleep(50);
        }
        ASSERT_TRUE(listening) << "first copy never started listening";
    }

    struct Outcome
    {
        int exitCode = -1;
        qint64 ms = 0;
    };

    // The clock starts before start(), so ms includes process startup. A crash or kill reports
    // exitCode -1, so it can never pass as a clean 0.
    Outcome runSecond(const QStringList& arguments, int timeoutMs = 30000)
    {
        QProcess second;
        second.setProcessEnvironment(m_env);
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        second.start(NimboraProgramPath(), arguments);
        EXPECT_TRUE(second.waitForFinished(timeoutMs));
        return {second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1, clock.elapsed()};
    }

    bool firstStillRunning(int graceMs = 700)
    {
        // waitForFinished returning true means the copy ended within graceMs, so this is true only
        // if it did not end and is still running.
        return !m_first.waitForFinished(graceMs) && m_first.state() == QProcess::Running;
    }

    void endFirst()
    {
        // Ends the first copy through a second copy's /exit message rather than a kill, and then
        // expects it to finish.
        runSecond({"/exit"});
        EXPECT_TRUE(m_first.waitForFinished(15000));
    }

    QTemporaryDir m_appData;
    QString m_dataFolder;
    QProcessEnvironment m_env;
    QProcess m_first;
};

} // namespace

TEST_F(SingleInstanceProcess, ExitInCapitalsEndsTheRunningCopy)
{
    startFirst();
    // Capital letters: the switch must be recognised regardless of case.
    const Outcome second = runSecond({"/EXIT"});
    EXPECT_EQ(second.exitCode, 0);
    // The 8 s bound means the second copy handed over and ended. It did not sit through the retry
    // loop, which GivesUpAfterElevenTries shows takes at least 10.5 s.
    EXPECT_LT(second.ms, 8000);
    ASSERT_TRUE(m_first.waitForFinished(15000));
    EXPECT_EQ(m_first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_first.exitCode(), 0);
    // The data folder was prepared on the way.
    EXPECT_TRUE(QDir(m_dataFolder + "skins").exists());
    EXPECT_TRUE(QFile::exists(m_dataFolder + "error.log"));
    EXPECT_TRUE(QFile::exists(m_dataFolder + "Html/images/404.gif"));
    // The main window ended the regular way: its place was saved.
    QFile settings(m_dataFolder + "settings.ini");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("[Window]"));
}

TEST_F(SingleInstanceProcess, ArgumentThatOnlyStartsWithExitIsIgnored)
{
    startFirst();
    // The second copy still ends with 0. But /exit2 must not be taken for /exit, so the first copy
    // keeps running.
    EXPECT_EQ(runSecond({"/exit2"}).exitCode, 0);
    EXPECT_TRUE(firstStillRunning());
    endFirst();
}

TEST_F(SingleInstanceProcess, TwoArgumentsAreHandledInOrder)
{
    startFirst();
    // The file is written after the first copy is already running. Its absence afterwards
    // therefore comes from the forwarded /DeleteFile, and the copy ending shows /exit was handled
    // as well.
    write("Temp/updating.txt", "x");
    EXPECT_EQ(runSecond({"/DeleteFile", "/exit"}).exitCode, 0);
    ASSERT_TRUE(m_first.waitForFinished(15000));
    EXPECT_FALSE(QFile::exists(m_dataFolder + "Temp/updating.txt"));
}

TEST_F(SingleInstanceProcess, SecondCopyWithoutArgumentsEndsAtOnceAndSendsNothing)
{
    startFirst();
    // With no switches there is nothing to pass on, so the second copy must end quickly and leave
    // the first copy running.
    const Outcome second = runSecond({});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_LT(second.ms, 8000);
    EXPECT_TRUE(firstStillRunning());
    endFirst();
}

TEST_F(SingleInstanceProcess, FreshStartWithExitEndsAtOnce)
{
    write("Temp/updating.txt", "x");
    // No first copy is running here, so this copy carries out both switches itself and ends.
    const Outcome only = runSecond({"/deletefile", "/exit"});
    EXPECT_EQ(only.exitCode, 0);
    EXPECT_FALSE(QFile::exists(m_dataFolder + "Temp/updating.txt"));
    // After that copy ends, no socket file is left at the server path.
    EXPECT_FALSE(QFile::exists(serverPath()));
}

TEST_F(SingleInstanceProcess, KilledFirstCopyDoesNotBlockTheNextStart)
{
    startFirst();
    // The kill leaves the old copy no chance to clean up. startFirst counts only a server that
    // accepts connections, so the second start shows the leftover neither blocks becoming primary
    // nor passes for a live copy.
    m_first.kill();
    ASSERT_TRUE(m_first.waitForFinished(5000));
    startFirst();
    endFirst();
}

TEST_F(SingleInstanceProcess, OtherUsersCannotSend)
{
    // Switching to another uid and gid needs root, so without it the test is skipped.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    startFirst();
    const QString path = serverPath();
    // The child becomes uid and gid 65534 and talks to the socket directly. Its exit code reports
    // the outcome: 0 if it could not connect or got no answer, 1 if it was answered, 3 if it could
    // not change user.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        // Straight at the socket, as another user's program would.
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(2000)) {
            socket.write(SingleInstance::encodeMessage({"/exit"}));
            socket.waitForBytesWritten(2000);
            const bool answered = socket.waitForReadyRead(2000);
            // _exit rather than exit, so the forked child does not run the parent's gtest and Qt
            // teardown or flush copied buffers a second time.
            _exit(answered ? 1 : 0);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another user's message was answered";
    // The first copy must still be running, which shows the other user's /exit was not acted on.
    EXPECT_TRUE(firstStillRunning());
    endFirst();
}

// No running window answers (the lock is held but nobody listens): the second copy tries 11
// times a second apart and ends.
TEST_F(SingleInstanceProcess, GivesUpAfterElevenTries)
{
    // The test process itself holds the lock without ever listening, so the started copy finds the
    // lock taken and nobody to answer.
    SingleInstance holder(m_dataFolder);
    ASSERT_TRUE(holder.tryBecomePrimary());
    const Outcome second = runSecond({"/exit"}, 40000);
    EXPECT_EQ(second.exitCode, 0);
    // 11 tries a second apart leave 10 one-second waits, so at least 10 s; 10.5 s allows for
    // startup on top. The 25 s bound fails a loop that tries far more often or for far longer.
    EXPECT_GE(second.ms, 10500);
    EXPECT_LT(second.ms, 25000);
}

TEST(SingleInstanceMessage, EncodingMatchesTheHandOver)
{
    int count = 0;
    QString text;
    QByteArray one = SingleInstance::encodeMessage({"/exit"});
    ASSERT_TRUE(SingleInstance::decodeMessage(one, &count, &text));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(text, "/exit");
    // Bytes 4 to 7 hold the text length little-endian, for example 6 for "/exit" (5 characters
    // plus the NUL).
    EXPECT_EQ(one.mid(4, 4), QByteArray("\x06\0\0\0", 4)); // length of the text plus its NUL

    QByteArray two = SingleInstance::encodeMessage({"/deletefile", "/afterupdate"});
    ASSERT_TRUE(SingleInstance::decodeMessage(two, &count, &text));
    EXPECT_EQ(count, 2);
    // Several switches are sent as one text, each followed by CRLF. SplitReceived uses the count:
    // with count 1 the whole text, spaces and CRLF included, is a single switch.
    EXPECT_EQ(text, "/deletefile\r\n/afterupdate\r\n");
    EXPECT_EQ(CommandSwitches::SplitReceived(count, text), QStringList({"/deletefile", "/afterupdate"}));
    EXPECT_EQ(CommandSwitches::SplitReceived(1, "a b\r\nc"), QStringList({"a b\r\nc"}));

    // Refused inputs: a message one byte short, 3 bytes that cannot even hold the header, and a
    // length whose top byte is set to 0x7f, which makes it 0x7f000006.
    EXPECT_FALSE(SingleInstance::decodeMessage(two.left(two.size() - 1), &count, &text));
    EXPECT_FALSE(SingleInstance::decodeMessage(QByteArray(3, 'x'), &count, &text));
    QByteArray huge = one;
    huge[7] = '\x7f';
    EXPECT_FALSE(SingleInstance::decodeMessage(huge, &count, &text));
}

namespace {

// Sets or removes an environment variable for one test.
class EnvOverride
{
public:
    // Records whether the variable existed and its old value, so the destructor can restore either
    // the value or its absence. Passing set=false removes the variable for the scope.
    EnvOverride(const char* name, const QByteArray& value, bool set = true)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvOverride()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// lstat reads a link's own mode, not its target's. The result is masked to the permission, setuid,
// setgid and sticky bits, and is 0 when the path cannot be read.
mode_t modeOf(const QString& path)
{
    struct stat st
    {
    };
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

TEST(SingleInstanceFolder, WithoutARuntimeFolderPlantedFilesNeitherBlockNorGetChanged)
{
    // Without XDG_RUNTIME_DIR the lock lives in the data folder; whatever another local user put
    // in the shared temp folder, or into the data folder's place of the lock folder, is not used.
    const struct
    {
        const char* name;
        const char* plantInTemp; // "folder of another user", "link", or ""
        bool linkInDataFolder;   // Temp/run is a link to a folder others can read
        bool becomesPrimary;
    } cases[] = {
        {"folder of another user in the temp folder", "folder", false, true},
        {"link in the temp folder", "link", false, true},
        {"link in the data folder's place", "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh folders for each case, so one case's planted entries or lock cannot affect the
        // next.
        QTemporaryDir temp, appData, elsewhere;
        ASSERT_TRUE(temp.isValid() && appData.isValid() && elsewhere.isValid());
        // elsewhere gets a known 0755, so any mode change later shows that a link into it was
        // followed.
        ASSERT_EQ(chmod(QFile::encodeName(elsewhere.path()).constData(), 0755), 0);
        const EnvOverride noRuntime("XDG_RUNTIME_DIR", QByteArray(), false);
        const EnvOverride tmp("TMPDIR", QFile::encodeName(temp.path()));
        // The planted name is the per-user one, ending in the effective uid, for example -1000 for
        // uid 1000.
        const QString planted = temp.path() + QStringLiteral("/nimbora-%1").arg(geteuid());
        if (QLatin1String(c.plantInTemp) == QLatin1String("folder")) {
            ASSERT_TRUE(QDir().mkdir(planted));
            ASSERT_EQ(chmod(QFile::encodeName(planted).constData(), 0755), 0);
            // Only root can give the planted folder another owner; otherwise it stays the test
            // user's, with mode 0755.
            if (geteuid() == 0) {
                ASSERT_EQ(chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
            }
        } else if (QLatin1String(c.plantInTemp) == QLatin1String("link")) {
            ASSERT_TRUE(QFile::link(elsewhere.path(), planted));
        }
        const QString dataFolder = appData.path() + QStringLiteral("/Nimbora/");
        QDir().mkpath(dataFolder + QStringLiteral("Temp"));
        if (c.linkInDataFolder) {
            ASSERT_TRUE(QFile::link(elsewhere.path(), dataFolder + QStringLiteral("Temp/run")));
        }

        SingleInstance first(dataFolder);
        EXPECT_EQ(first.tryBecomePrimary(), c.becomesPrimary) << first.error().toStdString();
        EXPECT_EQ(modeOf(elsewhere.path()), mode_t(0755)) << "a link was followed";
        if (c.becomesPrimary) {
            // The lock must sit in the data folder's own Temp/run, and that folder must be private
            // to the user (0700).
            EXPECT_TRUE(first.lockPath().startsWith(dataFolder + QStringLiteral("Temp/run/")));
            EXPECT_EQ(modeOf(dataFolder + QStringLiteral("Temp/run")), mode_t(0700));
            SingleInstance second(dataFolder);
            // A second instance on the same folder is refused with an empty error, because being
            // second is not treated as an error.
            EXPECT_FALSE(second.tryBecomePrimary()) << "one copy per data folder";
            EXPECT_TRUE(second.error().isEmpty());
        } else {
            // With a link at Temp/run there is no runtime folder at all, and the error names that.
            EXPECT_TRUE(SingleInstance::runtimeFolder(dataFolder).isEmpty());
            EXPECT_EQ(first.error(), QStringLiteral("no private runtime folder"));
        }
        // Nothing may have been created inside the link target in any case.
        EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
}
