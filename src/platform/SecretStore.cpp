// The keyring layer over the keyring module and its in-memory stand-in.

#include "platform/SecretStore.h"

#include "platform/KeyringModule.h"
#include "platform/ProgramModule.h"

namespace Zandrel {

// Reads, writes and removes secrets by key, either in the desktop keyring or in a hash held in
// memory. The three keyring calls all go through Request, which looks up the module's function and
// hands it the operation; without that function they answer Unavailable. Both stores treat an
// empty secret as a removal and a missing entry as already removed, so a caller sees the same
// rules with either.
SecretStore::~SecretStore() = default;

namespace {

// Null when the module could not be loaded: secrets are then kept for this
// session only.
KeyringRequestFunction KeyringModuleRequest()
{
    // Built once, at the first request, and kept afterwards, so the function is not left without
    // its module between requests.
    static const TProgramModule module(QStringLiteral("zandrel_keyring"), {KeyringRequestSymbol});
    return module.Function<KeyringRequestFunction>(KeyringRequestSymbol);
}

} // namespace

KeyringSecretStore::KeyringSecretStore(QString service, int timeoutMs)
    : service_(std::move(service)), timeoutMs_(timeoutMs)
{
}

SecretStatus KeyringSecretStore::Request(KeyringOperation operation, const QString &key, QString &secret)
{
    if (absent_)
        return SecretStatus::Unavailable;
    const KeyringRequestFunction request = KeyringModuleRequest();
    if (!request) {
        absent_ = true;
        return SecretStatus::Unavailable;
    }
    return request(operation, service_, key, secret, timeoutMs_, absent_);
}

SecretStatus KeyringSecretStore::Read(const QString &key, QString &secret)
{
    // The result lands in a local first, so a failed request leaves the caller's text as it was.
    QString read;
    const SecretStatus status = Request(KeyringOperation::Read, key, read);
    if (status == SecretStatus::Ok)
        secret = read;
    return status;
}

SecretStatus KeyringSecretStore::Write(const QString &key, const QString &secret)
{
    if (secret.isEmpty())
        return Remove(key);
    // Request takes the text by non-const reference, so it gets a copy.
    QString written = secret;
    return Request(KeyringOperation::Write, key, written);
}

SecretStatus KeyringSecretStore::Remove(const QString &key)
{
    QString unused;
    const SecretStatus status = Request(KeyringOperation::Remove, key, unused);
    return status == SecretStatus::NotFound ? SecretStatus::Ok : status;
}

SecretStatus MemorySecretStore::Read(const QString &key, QString &secret)
{
    if (!available_)
        return SecretStatus::Unavailable;
    const auto found = entries_.constFind(key);
    if (found == entries_.cend())
        return SecretStatus::NotFound;
    secret = *found;
    return SecretStatus::Ok;
}

SecretStatus MemorySecretStore::Write(const QString &key, const QString &secret)
{
    if (!available_)
        return SecretStatus::Unavailable;
    // A Read after an empty write thus answers NotFound, not Ok with an empty text.
    if (secret.isEmpty())
        entries_.remove(key);
    else
        entries_.insert(key, secret);
    return SecretStatus::Ok;
}

SecretStatus MemorySecretStore::Remove(const QString &key)
{
    if (!available_)
        return SecretStatus::Unavailable;
    entries_.remove(key);
    return SecretStatus::Ok;
}

SecretStore &DesktopKeyring()
{
    static KeyringSecretStore store(QStringLiteral("Zandrel II for Symbian phones"));
    return store;
}

} // namespace Zandrel
