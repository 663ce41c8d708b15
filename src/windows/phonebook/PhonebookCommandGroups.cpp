// The contacts window's side of its command groups (commands/): the
// window's interfaces that hand a command over to its group, the groups it
// makes at their first use, what it lends them, and the menus it hooks up
// to the groups and their rules.

#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "windows/phonebook/PhonebookActionRules.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include "windows/phonebook/commands/PhonebookExchange.h"

#include <QAction>
#include <QByteArray>
#include <QHash>
#include <QMenu>

// ---- the command groups' ways in --------------------------------------------------------

void TPhonebookForm::DeleteSelectedContacts(bool force)
{
    deletes_.DeleteSelectedContacts(force);
}

void TPhonebookForm::DeleteButtonClick()
{
    deletes_.DeleteButtonClick();
}

// The context menu's contact actions, on what is focused when an item is
// chosen.
TContactActions &TPhonebookForm::ContactActions()
{
    if (!contactActions_)
        contactActions_ = std::make_unique<TContactActions>(host_);
    return *contactActions_;
}

TContactActionTarget TPhonebookForm::ContactActionTarget() const
{
    TContactActionTarget target;
    target.Phone = Phone;
    target.ModelNumber = ModelNumber;
    target.Field = ui_->PBGrid->FocusedField();
    const QModelIndex current = ui_->PBGrid->currentIndex();
    if (current.isValid()) {
        if (const TPhonebookRow *row =
                ui_->PBGrid->GridModel() ? ui_->PBGrid->GridModel()->RowAt(current.row()) : nullptr)
            target.Contact = row->Entry;
        target.ColumnTag = FocusedColumnTag(current.column());
    }
    return target;
}

void TPhonebookForm::ConnectClipboardCommands()
{
    QMenu *menu = Actions().Menu("PastePopupMenu");
    if (!menu)
        return;
    connect(menu, &QMenu::aboutToShow, this, [this] {
        if (!Phone || !Phonebook)
            return;
        // The context menu's rules: with contacts on the clipboard the
        // contact paste is offered, not the cell one.
        const TPhonebookCommandState state = CommandState();
        TActionStates all = UpdateActionsStates(state);
        all.Merge(UpdatePopupMenuStates(state));
        TActionStates paste;
        for (const char *name : {"PasteButton", "PasteMenu", "PasteContactItem", "PasteContactPopupItem",
                                 "PasteCellItem", "PasteCellPopupItem"}) {
            if (const TActionState *found = all.Find(QString::fromLatin1(name)))
                paste[QString::fromLatin1(name)] = *found;
        }
        ApplyActionStates(paste);
    });
}

void TPhonebookForm::ConnectFileCommands()
{
    QMenu *menu = Actions().Menu("LoadPopupMenu");
    if (!menu)
        return;
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const bool groups = files_.LoadsCallerGroups();
        Actions().FollowRules([groups](const TActionRow &row) {
            TActionTable::TRowRule rule;
            if (qstrcmp(row.Name, "LoadCallerGroupsItem") == 0)
                rule.Enabled = groups;
            return rule;
        });
    });
}

void TPhonebookForm::ApplyExchangeAvailability(const TDesktopExchangeAvailability &availability)
{
    // On this system the address book is the desktop's vCard store: its
    // items follow whether it opens, not the system's version.
    const bool addressBook = availability.AddressBook;
    const bool outlook = availability.OutlookVersion > 0;
    const bool outlookFolders = availability.OutlookVersion > 8;
    const QHash<QByteArray, bool> served{{"ImportWABItem", addressBook},
                                         {"ImportWABFileItem", addressBook},
                                         {"ExportWABDefaultItem", addressBook},
                                         {"ExportWABFileItem", addressBook},
                                         {"ImportOutlookDefaultItem", outlook},
                                         {"ImportOutlookSelectedItem", outlookFolders},
                                         {"ImportOutlookAnotherItem", outlookFolders},
                                         {"ExportOutlookDefaultItem", outlook},
                                         {"ExportOutlookAnotherItem", outlook},
                                         {"ImportLotusItem", availability.LotusNotes}};
    Actions().FollowRules([&served](const TActionRow &row) {
        TActionTable::TRowRule rule;
        if (const auto on = served.constFind(row.Name); on != served.cend())
            rule.Enabled = *on;
        return rule;
    });
    // The Import button opens its menu only while it offers something.
    Actions().FollowRules([this](const TActionRow &row) {
        return qstrcmp(row.Name, "ImportButton") == 0 ? PhonebookEmptyMenuRule(Actions(), row)
                                                      : TActionTable::TRowRule();
    });
}
