#pragma once
// The place where every simulated service installs its standard handlers.

class PhoneSim;

// Installs the handlers of all services; PhoneSim's constructor calls it.
void InstallStandardHandlers(PhoneSim &sim);
