// The list of the simulated services: one include and one line per service.

#include "phonesim/SimServices.h"

#include "phonesim/SimCalendar.h"
#include "phonesim/SimContacts.h"
#include "phonesim/SimFiles.h"
#include "phonesim/SimLog.h"
#include "phonesim/SimProfiles.h"
#include "phonesim/SimMessages.h"
#include "phonesim/SimSystem.h"

void InstallStandardHandlers(PhoneSim &sim)
{
    InstallSystemHandlers(sim);
    InstallFileHandlers(sim);
    InstallContactsHandlers(sim);
    InstallCalendarHandlers(sim);
    InstallProfilesHandlers(sim);
    InstallLogHandlers(sim);
    InstallMessagesHandlers(sim);
}
