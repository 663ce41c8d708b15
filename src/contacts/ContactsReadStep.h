#pragma once
// The contacts' step of "Read all data": the caller groups, the contacts and
// the speed dials of the phone's memory, with the phonebook's progress
// texts. The program registers it at start; tests do too. Registering again
// changes nothing.

void RegisterContactsReadSteps();
