#pragma once
// The proxy of the program's own web requests (the update check, the phone
// pictures), from the options' connection settings.

#include "shell/WebGet.h"

struct TProxySettings;

// An HTTP proxy at the settings' address ("host:port", 8080 when no port is
// given) with their user and password, or explicitly none when the proxy is
// off or has no address: the program never falls back to a system proxy the
// user did not choose.
TWebProxy WebProxy(const TProxySettings &settings);
