#pragma once
// The simulated agent's group 1 system requests that identify the phone, and
// the agent's exit.

class PhoneSim;

// 1/1 probe, 1/7 IMEI, 1/247 memory-card identity, 6/131 probe step, 1/2303 exit.
void InstallSystemHandlers(PhoneSim &sim);
