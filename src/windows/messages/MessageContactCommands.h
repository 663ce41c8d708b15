#pragma once
// "Add to Contacts" of the message list: the focused message's sender
// becomes a number of a new contact, edited in the contact editor before it
// is added, or a new number of a contact the user picks. Both change only
// the phone's contacts on the computer; the next write of the contacts
// takes them to the phone.

#include "contacts/model/FieldKinds.h"

#include <QCoreApplication>
#include <QString>

class IMessageOpenContext;
class TSymbianPhonebookEntry;
class QWidget;

class TMessageContactCommands
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
public:
    explicit TMessageContactCommands(IMessageOpenContext &context) : context_(context) {}

    // The "new" items: nothing without a focused message.
    void NewContactItemClick(TFieldKind kind, int location);
    // A new contact with the number and the first name "New contact" in the
    // contact editor, modal and without an owner; added on OK.
    void NewContactWithNumber(TFieldKind kind, int location, const QString &number);
    // "Update existing": the contact picker, then the picked contact gets
    // the sender as the chosen kind of number.
    void UpdateExistingContactItemClick();
    // A new field of the kind at the location, labelled as the phone labels
    // it; the phone tree's contact counts follow.
    void AddNumberToContact(TFieldKind kind, int location, TSymbianPhonebookEntry &contact, const QString &number);

    // The picker's "Update detail:" row as a field kind and a location.
    static void DetailKindOf(int detail, TFieldKind &kind, int &location);

private:
    QString SenderNumber() const;

    IMessageOpenContext &context_;
};
