/*
 * Turns the stored proxy settings into a TWebProxy, with QUrl splitting a typed address into host
 * and port.
 */
#include "shell/WebProxy.h"

#include "options/OptionsModel.h"

#include <QUrl>

TWebProxy WebProxy(const TProxySettings &settings)
{
    if (!settings.UseProxy || settings.Address.trimmed().isEmpty())
        return {};
    // "proxy.lan:3128" gives host proxy.lan and port 3128.
    const QUrl address = QUrl::fromUserInput(settings.Address.trimmed());
    return {true, address.host(), quint16(address.port(8080)), settings.User, settings.Password};
}
