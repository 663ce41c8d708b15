#pragma once
// The event log on the real serial link against the simulated agent over a
// pseudo-terminal.

#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/log/n7650log.h"

#include <QList>

#include <gtest/gtest.h>

#include <memory>

class LogRig : public ::testing::Test
{
protected:
    void Begin(PhoneDescription phone)
    {
        sim = std::make_unique<PhoneSim>(std::move(phone));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        log.SetTransport(link.get());
    }

    void TearDown() override
    {
        log.SetTransport(nullptr);
        if (link)
            link->Close();
        if (sim)
            sim->Stop();
    }

    QList<TAgentRequest> RequestKeys() const
    {
        QList<TAgentRequest> keys;
        for (const SimFrame &f : sim->Requests())
            keys.append(f.Request());
        return keys;
    }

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

    std::unique_ptr<PhoneSim> sim;
    std::unique_ptr<TComReader> link;
    T7650Log log;
};
