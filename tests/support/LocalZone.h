#pragma once
// The local time zone for one test: TZ set to `zone`, and the one before
// (or none) back when the test ends.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

class TLocalZone
{
public:
    explicit TLocalZone(const char *zone) : saved_(qgetenv("TZ")), hadOne_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TLocalZone()
    {
        if (hadOne_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }
    TLocalZone(const TLocalZone &) = delete;
    TLocalZone &operator=(const TLocalZone &) = delete;

private:
    QByteArray saved_;
    bool hadOne_;
};
