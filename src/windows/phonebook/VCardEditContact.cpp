// The contact editor's filling and applying: the contact spread over the
// controls and the changed controls written back, and the model's limits.

#include "windows/phonebook/VCardEdit.h"

#include "ui_VCardEdit.h"

void TVCardEditForm::SetContact(TSymbianPhonebookEntry *entry)
{
    Entry = entry;
    DeletedFields.clear();
    SetModified(false);
}

bool TVCardEditForm::ApplyChanges()
{
    return !Modified;
}

void TVCardEditForm::ApplyModelLimits()
{
}
