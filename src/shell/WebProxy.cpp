#include "shell/WebProxy.h"

#include "options/OptionsModel.h"

#include <QUrl>

QNetworkProxy WebProxy(const TProxySettings &settings)
{
    if (!settings.UseProxy || settings.Address.trimmed().isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QUrl address = QUrl::fromUserInput(settings.Address.trimmed());
    return QNetworkProxy(QNetworkProxy::HttpProxy, address.host(), quint16(address.port(8080)), settings.User,
                         settings.Password);
}
