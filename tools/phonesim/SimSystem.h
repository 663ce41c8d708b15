#pragma once
// The simulated agent's group 1 system requests: probe, session, identity,
// drives, applications, clock, snapshot and dialling, and the agent's exit.

class PhoneSim;

void InstallSystemHandlers(PhoneSim &sim);
