// The list of the simulated services: one include and one line per service.

#include "SimServices.h"

#include "SimFiles.h"
#include "SimSystem.h"

void InstallStandardHandlers(PhoneSim &sim)
{
    InstallSystemHandlers(sim);
    InstallFileHandlers(sim);
}
