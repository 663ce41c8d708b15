#pragma once
// The profile list on the real serial link against the simulated agent over
// a pseudo-terminal.

#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/profiles/SymbianProfileTypes.h"

#include <QList>

#include <gtest/gtest.h>

#include <memory>

class ProfilesRig : public ::testing::Test
{
protected:
    void Begin(PhoneDescription phone)
    {
        sim = std::make_unique<PhoneSim>(std::move(phone));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        profiles.SetTransport(link.get());
    }

    void TearDown() override
    {
        profiles.SetTransport(nullptr);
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

    SimProfile PhoneProfile(int index) const
    {
        return sim->WithPhone([index](PhoneDescription &p) { return p.profiles.profiles[index]; });
    }

    std::unique_ptr<PhoneSim> sim;
    std::unique_ptr<TComReader> link;
    TNokiaProfiles profiles;
};
