/*
 * Builds a contact editor for the length of one call, hands it the phone, contacts service and
 * contact before filling its combos, and blocks until it closes.
 */
#include "windows/phonebook/editor/ContactEditorDialog.h"

#include "windows/phonebook/editor/VCardEdit.h"

bool ExecuteContactEditor(IShellHost &host, IPhone *phone, IContactsService *contacts,
                          TSymbianPhonebookEntry *contact)
{
    TVCardEditForm editor(host);
    editor.Phone = phone;
    editor.Phonebook = contacts;
    editor.SetContact(contact);
    editor.SetModified(true);
    editor.FillRingtoneCombo();
    editor.FillPictureCombo();
    return editor.exec() == QDialog::Accepted;
}
