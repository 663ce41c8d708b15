/*
 * Opens the contact editor with a logged number already entered as one row, and hands back the
 * contact the editor ends with. Run makes the editor and Prepare fills it, with the event's kind
 * choosing the number list. A null contact means a new one, which also gets the remote party as
 * its first name.
 */
#include "windows/calllog/CallsLogAddContact.h"

#include "contacts/ContactsService.h"
#include "contacts/model/FieldKinds.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/phone/Phone.h"
#include "services/log/n7650log.h"
#include "windows/calllog/CallLogFilter.h"
#include "windows/phonebook/editor/ContactNumberList.h"
#include "windows/phonebook/editor/VCardEdit.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {

struct TTargetList
{
    const char *Name;
    TFieldKind Kind;
};

// Data calls go with the telephones, faxes with the faxes, everything else
// (calls, messages) is taken for a mobile.
TTargetList TargetListOf(quint8 eventKind)
{
    switch (eventKind) {
    case lkCSD:
        return {"GenPhonesTree", FieldKind::Telephone};
    case lkFax:
        return {"GenFaxesTree", FieldKind::Fax};
    default:
        return {"GenMobilePhonesTree", FieldKind::Mobile};
    }
}

} // namespace

void TCallsLogAddContact::Prepare(TVCardEditForm &editor, const TLogEventRecord &event,
                                  TSymbianPhonebookEntry *contact)
{
    editor.Phone = &phone_;
    editor.Phonebook = &contacts_;
    editor.SetContact(contact);

    const TTargetList target = TargetListOf(event.EventType);
    TNumberData row;
    row.Location = FieldLocation::General;
    row.Label = contacts_.FieldLabelList().GetFieldLabel(target.Kind, FieldLocation::General);
    row.Value = event.Number;
    // Only a new contact gets defaults: an lkSMS event sets DefaultSMS, any other kind
    // DefaultCall. An existing contact's row claims neither.
    if (!contact) {
        row.DefaultSMS = event.EventType == lkSMS;
        row.DefaultCall = !row.DefaultSMS;
    }
    auto *list = editor.findChild<TContactNumberList *>(QString::fromLatin1(target.Name));
    if (list) {
        list->AddRow(row);
        if (auto *pages = editor.findChild<QTabWidget *>(QStringLiteral("ContactPageControl"))) {
            // The list may sit several widgets deep in its tab page, so climb the parents until
            // one is a page; indexOf gives -1 for the others.
            for (QWidget *page = list->parentWidget(); page; page = page->parentWidget()) {
                if (pages->indexOf(page) >= 0) {
                    pages->setCurrentWidget(page);
                    break;
                }
            }
        }
    }
    if (!contact) {
        if (auto *firstName = editor.findChild<QLineEdit *>(QStringLiteral("FirstNameEdit"))) {
            firstName->setText(event.Party);
            // QLineEdit::setText clears the modified flag, so it has to be set afterwards.
            firstName->setModified(true);
        }
    }
    editor.SetModified(true);
    editor.FillRingtoneCombo();
    editor.FillPictureCombo();
}

TAddedContact TCallsLogAddContact::Run(const TLogEventRecord &event, TSymbianPhonebookEntry *contact)
{
    TVCardEditForm editor(host_);
    Prepare(editor, event, contact);
    // Accepted without an Entry counts as cancelled: the caller gets a null Contact.
    if (editor.exec() != QDialog::Accepted || !editor.Entry)
        return {};
    phone_.UpdatePhoneTree(TTreeChange::Nothing());
    return {editor.Entry, editor.Entry->GetDisplayName()};
}
