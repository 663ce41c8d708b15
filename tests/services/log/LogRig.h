#pragma once
// The event log on the real serial link against the simulated agent over a
// pseudo-terminal.

#include "services/log/n7650log.h"
#include "support/SimServiceRig.h"

#include <QString>
#include <QStringList>


class LogRig : public SimServiceRig<T7650Log>
{
protected:
    void SetPhoneEvents(const QList<SimLogEvent> &events)
    {
        sim->WithPhone([&](PhoneDescription &p) { p.logs.events = events; });
    }

    // The ids and marks of the list, "11 12- 13" (a dash: not on the phone).
    QString Summary() const
    {
        QStringList parts;
        for (int i = 0; i < log.GetCount(); ++i)
            parts << QString::number(log.GetEvent(i)->EventId) + (log.GetEvent(i)->NotOnPhone ? "-" : "");
        return parts.join(QLatin1Char(' '));
    }

    T7650Log &log = service;
};
