// The keyring layer on a desktop without a keyring: it says so, stores
// nothing in its place and does not keep the caller waiting.

#include "platform/SecretStore.h"

#include "platform/KeyringModule.h"
#include "platform/ProgramModule.h"

#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace Zandrel;

TEST(SecretStore, WithoutADesktopBusTheKeyringIsUnavailable)
{
    // No session bus to reach a keyring through.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zandrel-test-bus", 1);
    // Finding no bus takes a few ms. A request that waited out its time-out
    // would answer Failed instead; the time-out is shorter than a desktop
    // bus's own wait for an answer, so waiting on the bus is caught too.
    KeyringSecretStore store(QStringLiteral("Zandrel test"), 20000);
    QString secret = QStringLiteral("untouched");
    EXPECT_EQ(store.Write(QStringLiteral("k"), QStringLiteral("v")), SecretStatus::Unavailable);
    EXPECT_EQ(store.Read(QStringLiteral("k"), secret), SecretStatus::Unavailable);
    EXPECT_EQ(secret, QStringLiteral("untouched"));
}

namespace {

bool KeychainLibraryLoaded()
{
    void *handle = dlopen("libqt6keychain.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

// The keyring's requests go through the keyring module, which brings
// QtKeychain along; the program itself does not link it.
TEST(SecretStore, KeyringRequestsGoThroughTheModuleWithQtKeychain)
{
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zandrel-test-bus", 1);
    KeyringSecretStore store(QStringLiteral("Zandrel module test"), 60000);
    QString secret;
    store.Read(QStringLiteral("k"), secret);
    EXPECT_TRUE(KeychainLibraryLoaded());
}

// The program finds it by this name and takes it as one of its own.
TEST(SecretStore, TheKeyringModuleLoadsByTheNameTheProgramLooksFor)
{
    const TProgramModule module(QStringLiteral("zandrel_keyring"), {KeyringRequestSymbol});
    ASSERT_TRUE(module.Loaded()) << module.Error().toStdString();
    EXPECT_NE(module.Function<KeyringRequestFunction>(KeyringRequestSymbol), nullptr);
}
