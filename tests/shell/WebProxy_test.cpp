// The proxy the program's web requests take from the connection options.

#include "options/OptionsModel.h"
#include "shell/WebProxy.h"

#include <gtest/gtest.h>

namespace {

struct ProxyCase
{
    const char *name;
    TProxySettings settings;
    QNetworkProxy::ProxyType type;
    const char *host;
    quint16 port;
};

TEST(WebProxy, FollowsTheOptionsAndNeverFallsBackToTheSystem)
{
    const ProxyCase cases[] = {
        {"off", {false, QStringLiteral("proxy.lan:3128"), {}, {}}, QNetworkProxy::NoProxy, "", 0},
        {"on without address", {true, QStringLiteral("  "), {}, {}}, QNetworkProxy::NoProxy, "", 0},
        {"host and port", {true, QStringLiteral("proxy.lan:3128"), QStringLiteral("ann"), QStringLiteral("pw")},
         QNetworkProxy::HttpProxy, "proxy.lan", 3128},
        {"host only", {true, QStringLiteral("10.0.0.1"), {}, {}}, QNetworkProxy::HttpProxy, "10.0.0.1", 8080},
    };
    for (const ProxyCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QNetworkProxy proxy = WebProxy(c.settings);
        EXPECT_EQ(proxy.type(), c.type);
        if (c.type == QNetworkProxy::HttpProxy) {
            EXPECT_EQ(proxy.hostName(), QLatin1String(c.host));
            EXPECT_EQ(proxy.port(), c.port);
            EXPECT_EQ(proxy.user(), c.settings.User);
            EXPECT_EQ(proxy.password(), c.settings.Password);
        }
    }
}

} // namespace
