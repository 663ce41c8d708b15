#include "windows/phonebook/commands/PhonebookContactClipboard.h"

#include "contacts/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/FieldKinds.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "link/phone/Phone.h"
#include "shell/ShellHost.h"
#include "shell/ZDLSClipboards.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/PhonebookFailures.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/PhonebookTr.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// A long paste keeps the window alive without paying for an event-loop
// pass per contact.
class TEventPump
{
public:
    TEventPump() { clock_.start(); }
    void Pump()
    {
        if (clock_.elapsed() < 20)
            return;
        QCoreApplication::processEvents();
        clock_.restart();
    }

private:
    QElapsedTimer clock_;
};

} // namespace

TPhonebookContactClipboard::TPhonebookContactClipboard(IPhonebookContext &context) : context_(context)
{
}

void TPhonebookContactClipboard::CopyContactItemClick()
{
    const QList<int> selected = context_.SelectedRowIndexes();
    if (selected.isEmpty())
        return;
    QList<const TSymbianPhonebookEntry *> contacts;
    contacts.reserve(selected.size());
    for (const int visible : selected) {
        const TPhonebookRow *row = context_.GridRows().RowAt(visible);
        contacts << (row ? row->Entry : nullptr);
    }
    if (!ZDLSClipboards().CopyContacts(contacts))
        context_.Shell().ShowMessageBox(QMessageBox::Critical,
                                        PhonebookTexts::tr("Cannot copy contacts to clipboard!"), QMessageBox::Ok);
}

void TPhonebookContactClipboard::PasteContactItemClick()
{
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> pasted;
    if (!ZDLSClipboards().PasteContacts(&pasted) || !context_.ShownContacts())
        return;
    const int maxFirstName = TSymbianPhoneNumber::MaxLengthOf(FieldKind::FirstName, context_.ShownModelNumber());

    // The window may go during any pass of the event loop: the paste stops
    // there, touching nothing more.
    const QPointer<QWidget> window(context_.DialogParent());
    const TShellRef shell(context_.Shell());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    shell->BeginBusy(true);
    const auto unlock = qScopeGuard([shell] {
        QApplication::restoreOverrideCursor();
        if (shell)
            shell->EndBusy();
    });
    QCoreApplication::processEvents();
    if (!window || !context_.ShownContacts())
        return;

    TPhonebookGridModel &model = context_.GridRows();
    if (pasted.size() > 1)
        context_.ClearSelection();
    const TSymbianCallerGroup *shownGroup = context_.ShownCallerGroup();
    const int group = shownGroup ? shownGroup->ID() : -1;
    TSymbianPhonebook *book = &context_.ShownContacts()->Contacts();
    TPhonebookRow *lastRow = nullptr;
    TEventPump pump;
    for (std::unique_ptr<TSymbianPhonebookEntry> &contact : pasted) {
        if (!contact)
            continue;
        // MaxLengthOf gives 0 for a model without a limit of its own: there
        // the renaming goes on until the name is unique.
        bool duplicate = false;
        while (book->FindSameContact(contact.get())) {
            const QString first = contact->GetFirstName();
            if (maxFirstName > 0 && first.size() >= maxFirstName) {
                duplicate = true;
                break;
            }
            contact->SetFirstName(PhonebookTexts::tr("Copy of ") + first);
        }
        if (duplicate)
            continue;
        if (group >= 0) {
            contact->Groups.Clear();
            contact->Groups.Add(group);
        }
        contact->SetStorage(1);
        contact->PreviousStorage = 3;
        TSymbianPhonebookEntry *added = book->AddForeignEntry(std::move(contact));
        if (!added)
            continue;
        TPhonebookRow *row = model.AddEntryRow(added);
        model.UpdateRowHeight(row);
        lastRow = row;
        pump.Pump();
        if (!window)
            return;
    }

    try {
        context_.ClearSelection();
        model.Resort();
        if (lastRow)
            context_.FocusGridRow(lastRow);
    } catch (...) {
        LogFailure("PasteContactItemClick");
    }
    context_.UpdateCommands();
    context_.FocusGridControl();
    context_.RepaintSpeedDials();
    if (IPhone *phone = context_.ShownPhone())
        phone->UpdatePhoneTree(TTreeChange::Nothing());
}
