#pragma once
// Putting a logged number into the phonebook through the contact editor: a
// new contact named after the remote party, or a contact the user picks,
// gets one number row in the list the event's kind belongs to.

#include <QString>

class IShellHost;
class IContactsService;
class IPhone;
class QWidget;
class TLogEventRecord;
class TSymbianPhonebookEntry;
class TVCardEditForm;

struct TAddedContact
{
    // The contact the editor put the number into; null when cancelled.
    TSymbianPhonebookEntry *Contact = nullptr;
    QString Name;
};

class TCallsLogAddContact
{
public:
    TCallsLogAddContact(IShellHost &host, IPhone &phone, IContactsService &contacts)
        : host_(host), phone_(phone), contacts_(contacts)
    {}

    // Opens the editor on `contact` (null: a new one) with the event's
    // number in it and runs it modally.
    TAddedContact Run(const TLogEventRecord &event, TSymbianPhonebookEntry *contact);

    // Fills a made editor as Run does; public for the tests of its rows.
    void Prepare(TVCardEditForm &editor, const TLogEventRecord &event, TSymbianPhonebookEntry *contact);

private:
    IShellHost &host_;
    IPhone &phone_;
    IContactsService &contacts_;
};
