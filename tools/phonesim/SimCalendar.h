#pragma once
// The simulated agent's calendar requests (group 4), both generations: the
// older one that names entries by numeric IDs (4/1 to 4/47) and the newer
// one of Symbian 9 phones that names them by UIDs (4/83 to 4/323), answered
// from the phone description's calendar (SimCalendarBook). The layouts are
// in README.md.

class PhoneSim;

void InstallCalendarHandlers(PhoneSim &sim);
