#pragma once
// The profile list on the real serial link against the simulated agent over
// a pseudo-terminal.

#include "services/profiles/SymbianProfileTypes.h"
#include "support/SimServiceRig.h"

#include <QString>
#include <QStringList>

#include <utility>

class ProfilesRig : public SimServiceRig<TNokiaProfiles>
{
protected:
    SimProfile PhoneProfile(int index) const
    {
        return sim->WithPhone([index](PhoneDescription &p) { return p.profiles.profiles[index]; });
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
