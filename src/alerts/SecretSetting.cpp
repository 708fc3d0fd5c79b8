/*
 * Keeps secret settings in the system keychain through QtKeychain, with settings.ini restricted to
 * its owner as the fallback. Read and Write go through store(), which is either the store set by
 * SetStore or the one static QtKeychainStore. Read moves a plain value found in settings.ini into
 * the keychain. Write deletes the ini copy whenever the keychain took the value. After one failed
 * or timed-out keychain call, the QtKeychainStore answers Unavailable for the rest of the run.
 * KeychainAvailable asks once and remembers the answer until SetStore.
 */
#include "alerts/SecretSetting.h"

#include "base/AppGlobals.h"
#include "config/IniFile.h"
#include "config/Settings.h"

#include <memory>
#include <QEventLoop>
#include <QFile>
#include <qt6keychain/keychain.h>
#include <QTimer>

namespace {

constexpr int KeychainTimeoutMs = 5000;
const QString ServiceName = QStringLiteral("Nimbora");

// QtKeychain's jobs are asynchronous; each call here runs one to its end in a local event
// loop, bounded so that a stuck service cannot hang the program.
class QtKeychainStore : public ISecretStore
{
public:
    Status read(const QString& key, QString* value) override
    {
        // The flag is never cleared, so after one failure every call returns at once instead of
        // waiting up to 5 s again.
        if (m_unavailable)
            return Status::Unavailable;
        auto* job = new QKeychain::ReadPasswordJob(ServiceName);
        job->setKey(key);
        const Outcome o = run(job);
        if (o.finished && o.error == QKeychain::NoError) {
            *value = o.text;
            return Status::Ok;
        }
        if (o.finished && o.error == QKeychain::EntryNotFound)
            return Status::NotFound;
        // Any other error, or no answer before the timeout (finished still false), is treated as
        // no keychain.
        m_unavailable = true;
        return Status::Unavailable;
    }

    Status write(const QString& key, const QString& value) override
    {
        if (m_unavailable)
            return Status::Unavailable;
        auto* job = new QKeychain::WritePasswordJob(ServiceName);
        job->setKey(key);
        job->setTextData(value);
        const Outcome o = run(job);
        if (o.finished && o.error == QKeychain::NoError)
            return Status::Ok;
        m_unavailable = true;
        return Status::Unavailable;
    }

    Status remove(const QString& key) override
    {
        if (m_unavailable)
            return Status::Unavailable;
        auto* job = new QKeychain::DeletePasswordJob(ServiceName);
        job->setKey(key);
        const Outcome o = run(job);
        // Removing an entry that does not exist counts as NotFound, not as a failure, so Write
        // still treats clearing an absent password as handled by the keychain.
        if (o.finished && (o.error == QKeychain::NoError || o.error == QKeychain::EntryNotFound))
            return o.error == QKeychain::NoError ? Status::Ok : Status::NotFound;
        m_unavailable = true;
        return Status::Unavailable;
    }

    bool unavailable() const { return m_unavailable; }

private:
    struct Outcome
    {
        bool finished = false;
        QKeychain::Error error = QKeychain::OtherError;
        QString text;
    };

    static Outcome run(QKeychain::Job* job)
    {
        job->setAutoDelete(true);
        // QtKeychain's own insecure fallback is off, so settings.ini is the only place a secret
        // can fall back to.
        job->setInsecureFallback(false);
        auto outcome = std::make_shared<Outcome>();
        QEventLoop loop;
        // The loop is the connection's context, so an answer that arrives after run has returned
        // and the loop is gone no longer reaches the lambda. The same holds for the timer.
        QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job* done) {
            outcome->finished = true;
            outcome->error = done->error();
            if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                outcome->text = reader->textData();
            loop.quit();
        });
        QTimer::singleShot(KeychainTimeoutMs, &loop, &QEventLoop::quit);
        job->start();
        // A job may finish inside start(), and then there is no loop to run. While waiting, user
        // input is held back but timers still fire.
        if (!outcome->finished)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        return *outcome;
    }

    bool m_unavailable = false;
};

ISecretStore* g_store = nullptr;

ISecretStore& store()
{
    return g_store ? *g_store : SecretSetting::SystemStore();
}

QString keyName(const QString& section, const QString& key)
{
    // For example, section "S" and key "Password" give "S/Password".
    return section + u'/' + key;
}

// Without a keychain the secret stays in settings.ini: nobody but the owner may read it.
void restrictDataFolder()
{
    // The folder becomes 0700 and settings.ini becomes 0600.
    QFile::setPermissions(DataFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(Settings::FilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool g_keychainAnswered = false;
bool g_keychainAvailable = false;

} // namespace

namespace SecretSetting {

ISecretStore& SystemStore()
{
    static QtKeychainStore system;
    return system;
}

void SetStore(ISecretStore* s)
{
    g_store = s;
    // Resets the cached answer, so the next KeychainAvailable asks the new store.
    g_keychainAnswered = false;
}

QString Read(const QString& section, const QString& key)
{
    IniFile ini(Settings::FilePath());
    const QString plain = ini.readString(section, key, QString());
    // A non-empty plain value wins over the keychain. If the keychain takes it, it leaves the
    // file; otherwise it stays there under owner-only permissions. Either way that value is
    // returned.
    if (!plain.isEmpty()) {
        if (store().write(keyName(section, key), plain) == ISecretStore::Status::Ok) {
            ini.deleteKey(section, key);
            ini.updateFile();
        } else {
            restrictDataFolder();
        }
        return plain;
    }
    QString value;
    // NotFound and Unavailable both give an empty string.
    return store().read(keyName(section, key), &value) == ISecretStore::Status::Ok ? value : QString();
}

bool Write(const QString& section, const QString& key, const QString& value)
{
    IniFile ini(Settings::FilePath());
    const QString name = keyName(section, key);
    const ISecretStore::Status status = value.isEmpty() ? store().remove(name) : store().write(name, value);
    // Both Ok and NotFound mean a keychain answered, so any copy left in settings.ini is removed.
    if (status != ISecretStore::Status::Unavailable) {
        if (ini.valueExists(section, key)) {
            ini.deleteKey(section, key);
            ini.updateFile();
        }
        return true;
    }
    // Closed first, so that the password is never readable by others, not even for a moment.
    restrictDataFolder();
    if (value.isEmpty())
        ini.deleteKey(section, key);
    else
        ini.writeString(section, key, value);
    ini.updateFile();
    // Restricted again after updateFile, so the file as written ends at owner-only permissions.
    restrictDataFolder();
    return false;
}

bool KeychainAvailable()
{
    if (!g_keychainAnswered) {
        QString ignored;
        // Only Unavailable means no service: a missing probe entry still shows that a keychain
        // answered.
        g_keychainAvailable =
            store().read(QStringLiteral("Nimbora/probe"), &ignored) != ISecretStore::Status::Unavailable;
        g_keychainAnswered = true;
    }
    return g_keychainAvailable;
}

QString FallbackNotice()
{
    return QStringLiteral("No keychain service is running: the password is kept in settings.ini, "
                          "in a data folder only you can read.");
}

} // namespace SecretSetting
