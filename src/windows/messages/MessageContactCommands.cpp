/*
 * Puts the focused message's sender number into the phonebook, either in a new contact that the
 * user edits first or as a further field of an existing contact. Both ways build the field with
 * AddLabelledField and finish by refreshing the contacts in the phone tree. Without a phone or its
 * contacts service they change nothing.
 */
#include "windows/messages/MessageContactCommands.h"

#include "contacts/ContactsService.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/Guarded.h"
#include "link/phone/Phone.h"
#include "services/messages/phone/n7650msg.h"
#include "windows/messages/MessageOpenContext.h"
#include "windows/phonebook/dialogs/UpdateSelect.h"
#include "windows/phonebook/editor/ContactEditorDialog.h"

#include <QDialog>

#include <memory>

namespace {

IContactsService *ContactsOf(IPhone *phone)
{
    return phone ? phone->Service<IContactsService>() : nullptr;
}

// The label is looked up for the pair of kind and location, so both must be the ones set on the
// field. The contact takes ownership, and the field goes after those it already has.
void AddLabelledField(TSymbianPhonebookEntry &contact, const IContactsService &contacts, TFieldKind kind,
                      int location, const QString &value)
{
    auto field = std::make_unique<TSymbianPhoneNumber>();
    field->SetLocation(location);
    field->SetKind(kind);
    field->SetFieldLabel(contacts.FieldLabelList().GetFieldLabel(kind, location));
    field->SetValueText(value);
    contact.Fields().AddField(std::move(field), TSymbianPhoneNumberList::Append);
}

} // namespace

QString TMessageContactCommands::SenderNumber() const
{
    const TMessageData *focused = context_.FocusedMessage();
    return focused ? focused->Message.From : QString();
}

void TMessageContactCommands::NewContactItemClick(TFieldKind kind, int location)
{
    // Checked here because SenderNumber gives an empty text without a message, and the editor
    // would open with an empty number.
    if (!context_.FocusedMessage())
        return;
    NewContactWithNumber(kind, location, SenderNumber());
}

void TMessageContactCommands::NewContactWithNumber(TFieldKind kind, int location, const QString &number)
{
    IPhone *phone = context_.ShownPhone();
    IContactsService *contacts = ContactsOf(phone);
    if (!contacts)
        return;
    // Owned here until the editor is accepted; on cancel it is simply dropped and the phonebook
    // stays untouched.
    auto contact = std::make_unique<TSymbianPhonebookEntry>();
    contact->SetStorage(0);
    AddLabelledField(*contact, *contacts, kind, location, number);
    AddLabelledField(*contact, *contacts, FieldKind::FirstName, FieldLocation::General, tr("New contact"));

    // No owner: the editor is the phonebook's, and it must not close with
    // the messages window while it is shown.
    const bool accepted = ExecuteContactEditor(context_.Shell(), phone, contacts, contact.get());
    if (!accepted)
        return;
    // The phonebook owns the entry from here on, so only the returned pointer may be used, and it
    // can be null.
    TSymbianPhonebookEntry *added = contacts->Contacts().AddEntry(std::move(contact), false);
    if (added)
        added->SetID(0);
    phone->UpdatePhoneTree(TTreeChange::Of(contacts));
}

// Turns the picker's row into a field: three kinds with three locations each. Row 7 gives kind 7 /
// 3 = 2, fax, and location 7 % 3 = 1; rows outside 0 to 8 are pulled to the nearest end.
void TMessageContactCommands::DetailKindOf(int detail, TFieldKind &kind, int &location)
{
    static const TFieldKind kinds[] = {FieldKind::Telephone, FieldKind::Mobile, FieldKind::Fax};
    const int row = qBound(0, detail, 8);
    kind = kinds[row / 3];
    location = row % 3;
}

void TMessageContactCommands::UpdateExistingContactItemClick()
{
    try {
        if (!context_.FocusedMessage())
            return;
        // Read before the picker runs, so a change of the focused message meanwhile does not
        // change the number.
        const QString number = SenderNumber();
        TSymbianPhonebookEntry *picked = nullptr;
        int detail = -1;
        {
            TUpdateSelectForm picker(context_.Shell(), context_.Window());
            if (picker.exec() != QDialog::Accepted)
                return;
            picked = picker.SelectedEntry;
            detail = picker.DetailIndex();
        }
        // An accepted picker may still lack a contact or a detail; DetailKindOf would turn -1 into
        // the first row.
        if (!picked || detail < 0)
            return;
        TFieldKind kind = FieldKind::Telephone;
        int location = FieldLocation::General;
        DetailKindOf(detail, kind, location);
        AddNumberToContact(kind, location, *picked, number);
    } catch (...) {
        // The command's failures are not the user's concern: nothing changed.
        TraceCaughtException("MessagesForm.UpdateExistingContactItemClick");
    }
}

void TMessageContactCommands::AddNumberToContact(TFieldKind kind, int location, TSymbianPhonebookEntry &contact,
                                                 const QString &number)
{
    IPhone *phone = context_.ShownPhone();
    IContactsService *contacts = ContactsOf(phone);
    if (!contacts)
        return;
    AddLabelledField(contact, *contacts, kind, location, number);
    // Announced only once the field is in place, so that listeners find the new number.
    contact.NotifyChanged();
    phone->UpdatePhoneTree(TTreeChange::Of(contacts));
}
