#pragma once
// The profile list on the real serial link against the simulated agent over
// a pseudo-terminal.

#include "services/profiles/SymbianProfileTypes.h"
#include "support/SimServiceRig.h"

#include <QString>
#include <QStringList>

class ProfilesRig : public SimServiceRig<TNokiaProfiles>
{
protected:
    SimProfile PhoneProfile(int index) const
    {
        return sim->WithPhone([index](PhoneDescription &p) { return p.profiles.profiles[index]; });
    }

    TNokiaProfiles &profiles = service;
};
