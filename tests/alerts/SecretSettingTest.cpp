/*
 * Checks SecretSetting, which keeps the Email password in an ISecretStore and falls back to the
 * settings file when the store is unavailable. The fixture installs an in-memory MemoryStore
 * through SetStore before each test and removes it afterward. The tests show that a plain password
 * in the file moves into the store and leaves the file. Without a store, the password stays in the
 * file, and the data folder and the file become owner-only, with the folder closed before any file
 * that will hold the password is created. One test calls the system store and only bounds its
 * time.
 */
#include "alerts/SecretSetting.h"
#include "alerts/EmailAlert.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

class MemoryStore : public ISecretStore
{
public:
    // Unavailable comes before any lookup, and a missing key gives NotFound without touching
    // value.
    Status read(const QString& key, QString* value) override
    {
        if (!available)
            return Status::Unavailable;
        if (!values.contains(key))
            return Status::NotFound;
        *value = values.value(key);
        return Status::Ok;
    }
    Status write(const QString& key, const QString& value) override
    {
        if (!available)
            return Status::Unavailable;
        values[key] = value;
        return Status::Ok;
    }
    Status remove(const QString& key) override
    {
        if (!available)
            return Status::Unavailable;
        // Removing an absent key gives NotFound.
        return values.remove(key) ? Status::Ok : Status::NotFound;
    }
    // Setting available to false makes every call return Unavailable, which makes SecretSetting
    // fall back to the file.
    bool available = true;
    QMap<QString, QString> values;
};

class SecretSettingTest : public ::testing::Test
{
protected:
    // The destructor resets the store to nullptr, so SecretSetting never keeps a pointer to this
    // fixture's store once it is gone.
    SecretSettingTest() { SecretSetting::SetStore(&store); }
    ~SecretSettingTest() override { SecretSetting::SetStore(nullptr); }

    // Reads the raw value from the Email section of the settings file. "<missing>" tells an absent
    // key apart from an empty value.
    QString stored(const QString& key) const
    {
        return IniFile(Settings::FilePath())
            .readString(QStringLiteral("Email"), key, QStringLiteral("<missing>"));
    }

    TestDataFolder data;
    MemoryStore store;
};

// True only when no group or other bit is set and the owner can both read and write.
bool OwnerOnly(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions p = QFile::permissions(path);
    return !(p & others) && (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner);
}

} // namespace

TEST_F(SecretSettingTest, PlainPasswordMovesIntoTheKeychain)
{
    data.writeFile(QStringLiteral("settings.ini"),
                   "[Email]\r\nUserId=me@example.com\r\nPassword=hunter2\r\n");
    // Reading the settings moves the password: the store gets it under "Email/Password", the file
    // loses it, and UserId stays.
    EXPECT_EQ(EmailSettings::FromSettingsFile().Password, QStringLiteral("hunter2"));
    EXPECT_EQ(store.values.value(QStringLiteral("Email/Password")), QStringLiteral("hunter2"));
    EXPECT_EQ(stored(QStringLiteral("Password")), QStringLiteral("<missing>"));
    EXPECT_EQ(stored(QStringLiteral("UserId")), QStringLiteral("me@example.com"));
    // Later reads come from the keychain.
    EXPECT_EQ(SecretSetting::Read(QStringLiteral("Email"), QStringLiteral("Password")),
              QStringLiteral("hunter2"));

    // Write returns true when the store accepts the value, and the settings file stays without it.
    EXPECT_TRUE(
        SecretSetting::Write(QStringLiteral("Email"), QStringLiteral("Password"), QStringLiteral("new")));
    EXPECT_EQ(store.values.value(QStringLiteral("Email/Password")), QStringLiteral("new"));
    EXPECT_FALSE(data.readFile(QStringLiteral("settings.ini")).contains("new"));
    EXPECT_TRUE(SecretSetting::KeychainAvailable());
}

TEST_F(SecretSettingTest, WithoutKeychainTheFileStaysButOnlyTheOwnerCanRead)
{
    store.available = false;
    data.writeFile(QStringLiteral("settings.ini"), "[Email]\r\nPassword=hunter2\r\n");
    // The folder is first opened to others, so the checks below show that Read closed it again.
    QFile::setPermissions(data.path(),
                          QFile::permissions(data.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther);
    EXPECT_EQ(SecretSetting::Read(QStringLiteral("Email"), QStringLiteral("Password")),
              QStringLiteral("hunter2"));
    EXPECT_EQ(stored(QStringLiteral("Password")), QStringLiteral("hunter2"));
    EXPECT_TRUE(OwnerOnly(data.path()));
    EXPECT_TRUE(OwnerOnly(Settings::FilePath()));

    // Without a store, Write returns false, but the value is still written to the file.
    EXPECT_FALSE(
        SecretSetting::Write(QStringLiteral("Email"), QStringLiteral("Password"), QStringLiteral("changed")));
    EXPECT_EQ(stored(QStringLiteral("Password")), QStringLiteral("changed"));
    // A rewritten settings file keeps its owner-only mode.
    EXPECT_TRUE(OwnerOnly(Settings::FilePath()));
    EXPECT_FALSE(SecretSetting::KeychainAvailable());
}

TEST(SystemKeychainTest, AnswersWithinItsBound)
{
    // Either a keychain service runs here and keeps the value, or it is reported missing
    // quickly; it never hangs.
    ISecretStore& system = SecretSetting::SystemStore();
    QElapsedTimer timer;
    timer.start();
    const auto written = system.write(QStringLiteral("Test/Probe"), QStringLiteral("value"));
    if (written == ISecretStore::Status::Ok) {
        QString value;
        EXPECT_EQ(system.read(QStringLiteral("Test/Probe"), &value), ISecretStore::Status::Ok);
        EXPECT_EQ(value, QStringLiteral("value"));
        system.remove(QStringLiteral("Test/Probe"));
    } else {
        EXPECT_EQ(written, ISecretStore::Status::Unavailable);
    }
    // The whole write, read and remove must finish within 12 seconds, whichever way the store
    // answers.
    EXPECT_LT(timer.elapsed(), 12000);
}

TEST_F(SecretSettingTest, WithoutKeychainTheFolderIsClosedBeforeThePasswordIsWritten)
{
    // The kernel's change events of the data folder, in the order they happened: the folder's
    // mode must change before any file that will hold the password appears.
    store.available = false;
    // The folder starts readable by others, so closing it is a mode change the watch records.
    ASSERT_TRUE(QFile::setPermissions(data.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                       QFileDevice::ExeOther));
    // Non-blocking, so the read loop below stops once the queued events are drained: read then
    // returns -1 instead of waiting.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // IN_ATTRIB records mode changes and IN_CREATE records new files in the folder.
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(data.path()).constData(), IN_ATTRIB | IN_CREATE), 0);

    EXPECT_FALSE(
        SecretSetting::Write(QStringLiteral("Email"), QStringLiteral("Password"), QStringLiteral("hunter2")));

    QStringList events;
    alignas(inotify_event) char buffer[8192];
    // Each event is a header followed by len bytes of name. len is 0 for an event on the folder
    // itself, which is recorded as "<folder>".
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(at);
            const QString name = e->len ? QString::fromLocal8Bit(e->name) : QStringLiteral("<folder>");
            events << ((e->mask & IN_CREATE) ? QStringLiteral("create ") : QStringLiteral("attrib ")) + name;
            at += sizeof(inotify_event) + e->len;
        }
    }
    ::close(watch);
    // The first mode change of the folder must come before the first file creation.
    const qsizetype closed = events.indexOf(QStringLiteral("attrib <folder>"));
    qsizetype firstFile = -1;
    for (qsizetype i = 0; i < events.size() && firstFile < 0; ++i)
        if (events.at(i).startsWith(QLatin1String("create ")))
            firstFile = i;
    ASSERT_GE(closed, 0) << events.join(u'|').toStdString();
    ASSERT_GE(firstFile, 0) << events.join(u'|').toStdString();
    EXPECT_LT(closed, firstFile) << events.join(u'|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("Password")), QStringLiteral("hunter2"));
    EXPECT_TRUE(OwnerOnly(data.path()));
    EXPECT_TRUE(OwnerOnly(Settings::FilePath()));
}
