#pragma once
// The profiles' step of "Read all data", with the profiles' progress texts.
// The program registers it at start; tests do too. Registering again changes
// nothing.

void RegisterProfilesReadSteps();
