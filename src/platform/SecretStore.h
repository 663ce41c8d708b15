#pragma once
// Secrets the program must keep between runs without writing them to its
// settings files: the desktop keyring (Secret Service or KWallet, reached
// through QtKeychain in a module loaded with the first request) behind a
// small synchronous interface, and an in-process stand-in. Nothing here ever falls back to storing a secret in
// plain text: without a keyring a secret lives for the session only.

#include <QHash>
#include <QString>

namespace Zandrel {

enum class SecretStatus {
    Ok,
    NotFound, // the keyring works but holds no such entry
    Unavailable, // no keyring on this desktop
    Failed, // the keyring refused or did not answer in time
};

class SecretStore
{
public:
    virtual ~SecretStore();
    // `secret` is set only with Ok.
    virtual SecretStatus Read(const QString &key, QString &secret) = 0;
    // An empty secret removes the entry.
    virtual SecretStatus Write(const QString &key, const QString &secret) = 0;
    // NotFound counts as done.
    virtual SecretStatus Remove(const QString &key) = 0;
};

// What the keyring module is asked (platform/KeyringModule.h).
enum class KeyringOperation : int;

// The desktop keyring, entries kept under one service name. Each call waits
// for the keyring while serving the Qt event queue, up to `timeoutMs`. Once
// the keyring has turned out to be absent, later calls answer Unavailable at
// once; so do all calls when the keyring module cannot be loaded.
class KeyringSecretStore : public SecretStore
{
public:
    explicit KeyringSecretStore(QString service, int timeoutMs = 10000);

    SecretStatus Read(const QString &key, QString &secret) override;
    SecretStatus Write(const QString &key, const QString &secret) override;
    SecretStatus Remove(const QString &key) override;

private:
    SecretStatus Request(KeyringOperation operation, const QString &key, QString &secret);

    QString service_;
    int timeoutMs_;
    bool absent_ = false;
};

// A keyring held in memory, for tests; `SetAvailable(false)` makes it act as
// a desktop without one.
class MemorySecretStore : public SecretStore
{
public:
    SecretStatus Read(const QString &key, QString &secret) override;
    SecretStatus Write(const QString &key, const QString &secret) override;
    SecretStatus Remove(const QString &key) override;

    void SetAvailable(bool available) { available_ = available; }
    const QHash<QString, QString> &Entries() const { return entries_; }

private:
    QHash<QString, QString> entries_;
    bool available_ = true;
};

// The program's keyring: entries under the program's service name.
SecretStore &DesktopKeyring();

} // namespace Zandrel
