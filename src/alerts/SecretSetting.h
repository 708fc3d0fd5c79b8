#pragma once

#include <QString>

// Where secrets are kept: the system keychain (Secret Service, KWallet) through QtKeychain.
class ISecretStore
{
public:
    enum class Status
    {
        Ok,
        NotFound,
        Unavailable
    };
    virtual ~ISecretStore() = default;
    virtual Status read(const QString& key, QString* value) = 0;
    virtual Status write(const QString& key, const QString& value) = 0;
    virtual Status remove(const QString& key) = 0;
};

// Settings that are secrets (the SMTP password, the video login password). They live in the
// system keychain under "Section/Key". A plain-text value found in settings.ini is moved into
// the keychain and removed from the file on first read. Where no keychain service runs, the
// value stays in settings.ini and the data folder is made readable by its owner only (0700,
// settings.ini 0600); the settings dialog says so (FallbackNotice()).
namespace SecretSetting {

QString Read(const QString& section, const QString& key);
// Stores the value (an empty value removes it). True when it went to the keychain, false when
// it had to stay in settings.ini.
bool Write(const QString& section, const QString& key, const QString& value);
// Whether a keychain service answered (asked once per run, then remembered).
bool KeychainAvailable();
QString FallbackNotice();

// Replaces the keychain (tests); nullptr restores QtKeychain. Not owned.
void SetStore(ISecretStore* store);
// The QtKeychain store with the service name "Nimbora"; every call waits at most timeoutMs.
ISecretStore& SystemStore();

} // namespace SecretSetting
