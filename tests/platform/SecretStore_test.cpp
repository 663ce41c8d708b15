// The keyring layer on a desktop without a keyring: it says so, stores
// nothing in its place and does not keep the caller waiting.

#include "platform/SecretStore.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Zandrel;

TEST(SecretStore, WithoutADesktopBusTheKeyringIsUnavailable)
{
    // No session bus to reach a keyring through.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zandrel-test-bus", 1);
    // Waiting for the keyring would take a minute a call; finding no bus takes
    // a few ms.
    KeyringSecretStore store(QStringLiteral("Zandrel test"), 60000);
    QElapsedTimer clock;
    clock.start();
    QString secret = QStringLiteral("untouched");
    const SecretStatus write = store.Write(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_TRUE(write == SecretStatus::Unavailable || write == SecretStatus::Failed);
    EXPECT_NE(store.Read(QStringLiteral("k"), secret), SecretStatus::Ok);
    EXPECT_EQ(secret, QStringLiteral("untouched"));
    EXPECT_LT(clock.elapsed(), 3000);
}
