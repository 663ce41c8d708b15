#pragma once
// Registers the contacts service with the phone session: from then on every
// phone that is made (loaded from its cache folder, met for the first time,
// opened from an archive) owns a contacts service. The program calls this
// once at start, before the known phones are loaded; tests call it too.
// Registering again changes nothing.

class IPhone;
class T7650Phonebook;

void RegisterContactsService();

// The contacts service of the phone; null for a phone without one.
T7650Phonebook *PhoneContacts(const IPhone &phone);
