/*
 * Describes the reading of the contacts as one step of a full read and registers it. The step's
 * functions look the phonebook up from the phone at each call, so none holds a pointer to it.
 */
#include "contacts/ContactsReadStep.h"

#include "contacts/ContactsProgressTexts.h"
#include "contacts/phone/n7650pbk.h"
#include "link/phone/Phone.h"
#include "link/phone/ReadAllSteps.h"

#include <QtGlobal>

void RegisterContactsReadSteps()
{
    TReadAllStep step;
    step.Step = rasContacts;
    step.ErrorContext = "TMainForm";
    step.ErrorPrefix = QT_TRANSLATE_NOOP("TMainForm", "Error reading phonebook: ");
    step.Applies = [](IPhone *phone) { return phone->Service<T7650Phonebook>() != nullptr; };
    step.Read = [](IReadAllProgress &progress, IPhone *phone) {
        T7650Phonebook *book = phone->Service<T7650Phonebook>();
        if (!book)
            return;
        // `smart` is false: contacts the phone has not changed are read again too.
        book->ReadFromPhone(pbPhoneMemory, false, progress.EntryCallbacks(PhonebookEntryTexts()));
    };
    step.Cache = [](IPhone *phone) { return phone->Service(TPhoneServiceRole::Contacts); };
    RegisterReadAllStep(std::move(step));
}
