#pragma once
// The profile list on the real serial link against the simulated agent over
// a pseudo-terminal.

#include "services/profiles/SymbianProfileTypes.h"
#include "support/SimServiceRig.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <thread>
#include <utility>

class ProfilesRig : public SimServiceRig<TNokiaProfiles>
{
protected:
    SimProfile PhoneProfile(int index) const
    {
        return sim->WithPhone([index](PhoneDescription &p) { return p.profiles.profiles[index]; });
    }

    // The phone back on a new line after a hang-up; the list keeps what it
    // holds.
    void Reconnect()
    {
        for (int i = 0; i < 500 && !sim->HungUp(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(sim->HungUp());
        service.SetTransport(nullptr);
        link->Close();
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        service.SetTransport(link.get());
    }

    // The list as a new phone's: built-in names, nothing read or changed.
    void ForgetProfiles()
    {
        TNokiaProfiles fresh;
        std::swap(profiles.Profiles, fresh.Profiles);
        profiles.LastSkipped.clear();
    }

    TNokiaProfiles &profiles = service;
};
