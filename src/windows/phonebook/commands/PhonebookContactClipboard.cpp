#include "windows/phonebook/commands/PhonebookContactClipboard.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/model/FieldKinds.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/phone/Phone.h"
#include "shell/ShellHost.h"
#include "shell/ZDLSClipboards.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/commands/CallerGroupsByName.h"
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
#include <optional>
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

// A pasted contact's caller groups are ids of the phone it was copied from.
// On that phone they stay; on another each becomes the group of the same
// name there, and a name this phone has not is left out and named in
// `leftOut`. A clipboard that does not say where its contacts came from
// (written by an older copy of the program) leaves every group out:
// `unnamed` tells that some were.
class TPastedGroups
{
public:
    TPastedGroups(const std::optional<TClipboardContactsOrigin> &origin, IPhone *phone,
                  const TSymbianCallerGroupList *groups)
        : origin_(origin), groups_(groups)
    {
        samePhone_ = origin_ && phone && !origin_->IMEI.isEmpty() && origin_->IMEI == phone->GetIMEI();
    }

    void Take(TSymbianPhonebookEntry &contact)
    {
        if (samePhone_ || contact.Groups.Count() == 0)
            return;
        if (!origin_) {
            contact.Groups.Clear();
            unnamed_ = true;
            return;
        }
        TakeGroupsByName(
            contact, [this](qint32 id) { return origin_->GroupNames.value(id); }, groups_, leftOut_);
    }

    // What the user must hear of the groups, empty when every one was kept.
    QString Told() const
    {
        QStringList told;
        if (!leftOut_.isEmpty())
            told << PhonebookTexts::tr("This phone has no caller group named %1: the pasted contacts were left out "
                                       "of it. Make the group here and put them in it if you want.")
                        .arg(leftOut_.join(QStringLiteral(", ")));
        if (unnamed_)
            told << PhonebookTexts::tr("The clipboard does not say which caller groups the contacts were in: the "
                                       "pasted contacts were left out of their groups.");
        return told.join(QLatin1Char('\n'));
    }

private:
    const std::optional<TClipboardContactsOrigin> &origin_;
    const TSymbianCallerGroupList *groups_;
    bool samePhone_ = false;
    bool unnamed_ = false;
    QStringList leftOut_;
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
    // Where they came from travels with them, for a paste onto another phone.
    TClipboardContactsOrigin origin;
    if (IPhone *phone = context_.ShownPhone())
        origin.IMEI = phone->GetIMEI();
    if (const TSymbianCallerGroupList *groups =
            context_.ShownContacts() ? context_.ShownContacts()->Contacts().CallerGroups() : nullptr) {
        for (int i = 0; i < groups->Count(); ++i)
            origin.GroupNames.insert(groups->GetGroup(i)->ID(), groups->GetGroup(i)->Name());
    }
    if (!ZDLSClipboards().CopyContacts(contacts, origin))
        context_.Shell().ShowMessageBox(QMessageBox::Critical,
                                        PhonebookTexts::tr("Cannot copy contacts to clipboard!"), QMessageBox::Ok);
}

void TPhonebookContactClipboard::PasteContactItemClick()
{
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> pasted;
    std::optional<TClipboardContactsOrigin> origin;
    if (!ZDLSClipboards().PasteContacts(&pasted, &origin) || !context_.ShownContacts())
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
    TPastedGroups groups(origin, context_.ShownPhone(), book->CallerGroups());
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
        } else {
            groups.Take(*contact);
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
    const QString told = groups.Told();
    if (!told.isEmpty() && window)
        context_.Shell().ShowMessageBox(QMessageBox::Information, told, QMessageBox::Ok);
}
