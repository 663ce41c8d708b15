#pragma once
// TSymbianPhonebookEntry: one contact, its phone id and storage, the caller
// groups it is in and its fields.

#include "contacts/PhoneNumberList.h"

#include <functional>

class TSymbianPhonebook;

class TSymbianPhonebookEntry
{
public:
    TSymbianPhonebookEntry();
    virtual ~TSymbianPhonebookEntry();
    TSymbianPhonebookEntry(const TSymbianPhonebookEntry &) = delete;
    TSymbianPhonebookEntry &operator=(const TSymbianPhonebookEntry &) = delete;

    // The container (not owned); set when the container adds the contact.
    TSymbianPhonebook *Phonebook() const { return Container; }
    void SetPhonebook(TSymbianPhonebook *phonebook) { Container = phonebook; }

    TSymbianPhoneNumberList &Fields() { return FieldList; }
    const TSymbianPhoneNumberList &Fields() const { return FieldList; }

    // The contact differs from the phone's copy.
    bool Changed = false;

    // Changed := true, caches stale, OnChange.
    void NotifyChanged();
    std::function<void(TSymbianPhonebookEntry *entry)> OnChange;

private:
    TSymbianPhonebook *Container = nullptr;
    TSymbianPhoneNumberList FieldList{this};
};
