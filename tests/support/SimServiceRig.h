#pragma once
// A service on the real serial link against the simulated agent over a
// pseudo-terminal: the simulator with its phone, a COM link to it, and the
// service with that link as its transport for the test's length. For the
// services that need nothing of the phone session but the link.

#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"

#include <QList>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

template <class Service>
class SimServiceRig : public ::testing::Test
{
protected:
    void Begin(PhoneDescription phone)
    {
        sim = std::make_unique<PhoneSim>(std::move(phone));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        service.SetTransport(link.get());
    }

    void TearDown() override
    {
        service.SetTransport(nullptr);
        if (link)
            link->Close();
        if (sim)
            sim->Stop();
    }

    // The phone back on a new line after the simulator hung up; the service
    // keeps what it holds. The simulator drains its line before it hangs up
    // (up to two seconds for a far end that stopped reading): a minute is the
    // bound for a busy machine, not the wait.
    void Reconnect()
    {
        for (int i = 0; i < 6000 && !sim->HungUp(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(sim->HungUp());
        service.SetTransport(nullptr);
        link->Close();
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        service.SetTransport(link.get());
    }

    // The requests the simulator has seen, in their order.
    QList<TAgentRequest> RequestKeys() const
    {
        QList<TAgentRequest> keys;
        for (const SimFrame &f : sim->Requests())
            keys.append(f.Request());
        return keys;
    }

    std::unique_ptr<PhoneSim> sim;
    std::unique_ptr<TComReader> link;
    Service service;
};
