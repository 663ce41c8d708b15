#pragma once
// The profiles' step of "Read all data", with the profiles' progress texts.
// The program registers it at start; tests do too. Registering again changes
// nothing.

#include "services/profiles/SymbianProfileTypes.h"

struct TPhoneCallbacks;

void RegisterProfilesReadSteps();

// The entry callbacks in the shapes the profiles' reads take (start and end
// carry their value as a number).
TProfileCallbacks ProfileReadCallbacks(const TPhoneCallbacks &entry);
