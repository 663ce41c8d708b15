#pragma once
// A service on the real serial link against the simulated agent over a
// pseudo-terminal, greeted by the system service as the phone session does
// before it hands the link on: the simulator with its phone, a COM link to
// it, the system service attached with its keep-alive stopped (so that the
// simulator sees only the test's requests), and the tear-down that takes
// them apart in order. For the services that also need the system service
// (file fetches, the model, attachments); SimServiceRig.h is the rig of
// those that need only the link.
//
// A rig's Begin calls StartSession, hands the link to its service, then
// calls SettleSession.

#include "link/phone/n7650sys.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <memory>

class SimSessionRig : public ::testing::Test
{
protected:
    // The service's part of a hang-up: the system service lets go of the
    // link first, then this.
    virtual void OnLinkLost() {}

    void StartSession(PhoneDescription phone)
    {
        sim = std::make_unique<PhoneSim>(std::move(phone));
        ASSERT_NO_FATAL_FAILURE(OpenSession());
    }

    // The line back after a hang-up, as when the phone returns: the same
    // phone and services on a new link.
    void ReopenSession()
    {
        CloseLink();
        ASSERT_NO_FATAL_FAILURE(OpenSession());
    }

    // Once the service holds the link: the greeting's requests answered and
    // forgotten.
    void SettleSession()
    {
        ASSERT_TRUE(sim->WaitForIdle(3000));
        sim->ClearRequests();
    }

    void TearDown() override
    {
        sys.StopKeepAlive();
        sys.OnDisconnect = nullptr;
        CloseLink();
        if (sim)
            sim->Stop();
    }

    // The requests the simulator has seen, in their order.
    QList<TAgentRequest> RequestKeys() const
    {
        QList<TAgentRequest> keys;
        for (const SimFrame &f : sim->Requests())
            keys.append(f.Request());
        return keys;
    }
    qsizetype CountOf(TAgentRequest request) const { return RequestKeys().count(request); }
    // The requests of one kind, in their order.
    QList<SimFrame> RequestsOf(TAgentRequest request) const
    {
        QList<SimFrame> frames;
        for (const SimFrame &f : sim->Requests())
            if (f.Request() == request)
                frames.append(f);
        return frames;
    }
    QList<QByteArray> PayloadsOf(TAgentRequest request) const
    {
        QList<QByteArray> payloads;
        for (const SimFrame &f : RequestsOf(request))
            payloads.append(f.payload);
        return payloads;
    }

    std::unique_ptr<PhoneSim> sim;
    std::unique_ptr<TComReader> link;
    T7650System sys;

private:
    void OpenSession()
    {
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        sys.OnDisconnect = [this](T7650System *sender) {
            sender->Attach(nullptr);
            OnLinkLost();
        };
        sys.Attach(link.get());
        sys.StopKeepAlive();
        ASSERT_FALSE(sys.AgentFolder.isEmpty());
    }

    void CloseLink()
    {
        if (!link)
            return;
        link->OnDisconnect = nullptr;
        link->Close();
    }
};
