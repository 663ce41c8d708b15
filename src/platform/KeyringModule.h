#pragma once
// What the keyring module (keyring/) offers KeyringSecretStore: one request
// to the desktop keyring through QtKeychain. The module is loaded with the
// first request, so that a start that reads no secret does not load
// QtKeychain and the desktop-bus libraries it brings.

#include "platform/SecretStore.h"

#include <QString>

namespace Zandrel {

enum class KeyringOperation : int { Read, Write, Remove };

// Runs one request, waiting for the keyring while serving the Qt event
// queue, up to `timeoutMs`. Read sets `secret` only with Ok; Write stores a
// non-empty `secret`. Sets `absent` when the keyring turned out to be absent.
using KeyringRequestFunction = SecretStatus (*)(KeyringOperation operation, const QString &service,
                                                const QString &key, QString &secret, int timeoutMs, bool &absent);
inline constexpr char KeyringRequestSymbol[] = "ZandrelKeyringRequest";

} // namespace Zandrel
