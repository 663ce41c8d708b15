// The proxy the program's web requests take from the connection options.

#include "options/OptionsModel.h"
#include "shell/WebProxy.h"

#include <gtest/gtest.h>

namespace {

struct ProxyCase
{
    const char *name;
    TProxySettings settings;
    bool use;
    const char *host;
    quint16 port;
};

TEST(WebProxy, FollowsTheOptionsAndNeverFallsBackToTheSystem)
{
    const ProxyCase cases[] = {
        {"off", {false, QStringLiteral("proxy.lan:3128"), {}, {}}, false, "", 0},
        {"on without address", {true, QStringLiteral("  "), {}, {}}, false, "", 0},
        {"host and port", {true, QStringLiteral("proxy.lan:3128"), QStringLiteral("ann"), QStringLiteral("pw")},
         true, "proxy.lan", 3128},
        {"host only", {true, QStringLiteral("10.0.0.1"), {}, {}}, true, "10.0.0.1", 8080},
    };
    for (const ProxyCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TWebProxy proxy = WebProxy(c.settings);
        EXPECT_EQ(proxy.Use, c.use);
        // Host, port and credentials are compared only for a proxy in use; `host` and `port` in
        // the first two cases are just fillers.
        if (c.use) {
            EXPECT_EQ(proxy.Host, QLatin1String(c.host));
            EXPECT_EQ(proxy.Port, c.port);
            EXPECT_EQ(proxy.User, c.settings.User);
            EXPECT_EQ(proxy.Password, c.settings.Password);
        }
    }
}

} // namespace
