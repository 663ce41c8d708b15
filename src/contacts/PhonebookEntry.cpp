/*
 * Marks a contact changed before calling its optional listener, which therefore finds the flag
 * set.
 */
#include "contacts/PhonebookEntry.h"

TSymbianPhonebookEntry::TSymbianPhonebookEntry() = default;

TSymbianPhonebookEntry::~TSymbianPhonebookEntry() = default;

void TSymbianPhonebookEntry::NotifyChanged()
{
    Changed = true;
    if (OnChange)
        OnChange(this);
}
