#pragma once
// The contact editor opened from another window on a contact that window
// prepared and still owns (one not yet in the phonebook): shown modally
// without an owner, the contact marked modified so that OK takes it as it
// stands. Callers need not see the editor's own types.

class IContactsService;
class IPhone;
class IShellHost;
class TSymbianPhonebookEntry;

// True when the user ended the editor with OK; the editor's changes are
// then in `contact`.
bool ExecuteContactEditor(IShellHost &host, IPhone *phone, IContactsService *contacts,
                          TSymbianPhonebookEntry *contact);
