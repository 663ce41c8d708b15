// The contacts window's side of its command groups (commands/): the
// narrower contexts it gives them (IPhonebookCellContext: the grid's focused
// cell and selection, its painting and the panels beside it;
// IPhonebookFileContext), the window's interfaces that hand a command over
// to its group, and the menus it hooks up to them.

#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "windows/phonebook/PhonebookActionRules.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/PhonebookGrid.h"
#include "windows/phonebook/PhonebookGridModel.h"

#include "windows/phonebook/commands/PhonebookExchange.h"

#include <QAction>
#include <QByteArray>
#include <QHash>
#include <QItemSelection>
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

// ---- IPhonebookCellContext --------------------------------------------------------------

QModelIndex TPhonebookForm::FocusedCell() const
{
    return ui_->PBGrid->currentIndex();
}

TSymbianPhoneNumber *TPhonebookForm::FocusedField() const
{
    return ui_->PBGrid->FocusedField();
}

void TPhonebookForm::SetFocusedField(TSymbianPhoneNumber *field)
{
    ui_->PBGrid->SetFocusedField(field);
}

int TPhonebookForm::FocusedLine() const
{
    return ui_->PBGrid->FocusedLine();
}

void TPhonebookForm::SetFocusedLine(int line)
{
    ui_->PBGrid->SetFocusedLine(line);
}

void TPhonebookForm::FocusedCellChanged()
{
    ui_->PBGrid->FocusChanged();
}

bool TPhonebookForm::CellEditing() const
{
    return ui_->PBGrid->IsEditing();
}

int TPhonebookForm::SelectedRowCount() const
{
    return ui_->PBGrid->SelectedRowCount();
}

void TPhonebookForm::EditCell(const QModelIndex &cell)
{
    ui_->PBGrid->edit(cell);
}

QWidget *TPhonebookForm::CellEditor() const
{
    return ui_->PBGrid->indexWidget(ui_->PBGrid->currentIndex());
}

bool TPhonebookForm::HasSelection() const
{
    return ui_->PBGrid->selectionModel()->hasSelection();
}

void TPhonebookForm::SelectAllRows()
{
    ui_->PBGrid->selectAll();
}

void TPhonebookForm::UnselectVisibleRows(const QList<int> &rows)
{
    QItemSelection leaving;
    for (const int visible : rows)
        leaving.select(model_->index(visible, 0), model_->index(visible, 0));
    ui_->PBGrid->selectionModel()->select(leaving, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void TPhonebookForm::SetGridPainting(bool on)
{
    ui_->PBGrid->setUpdatesEnabled(on);
}

void TPhonebookForm::ClearBirthdays()
{
    ui_->BirthdayPanel->Clear();
}

void TPhonebookForm::SetBirthdaysPainting(bool on)
{
    ui_->BirthdayPanel->List()->setUpdatesEnabled(on);
}

void TPhonebookForm::RefreshBirthdayList()
{
    RefreshBirthdays();
}

void TPhonebookForm::RebuildBookmarkTabs()
{
    BuildBookmarkTabs();
}

bool TPhonebookForm::CommandEnabled(const char *name) const
{
    const QAction *action = Actions().Action(name);
    return action && action->isEnabled();
}

// ---- IPhonebookFileContext --------------------------------------------------------------

bool TPhonebookForm::IsCurrentPhonebookWindow() const
{
    return PhonebookForm == this;
}

void TPhonebookForm::RebuildRows()
{
    RebuildGrid();
}

void TPhonebookForm::RebuildGroupMenu()
{
    RebuildCallerGroupMenu();
}

void TPhonebookForm::FocusGridWhereShown()
{
    // The grid may be hidden or disabled; the focus then stays where it is.
    if (ui_->PBGrid->isVisible() && ui_->PBGrid->isEnabled())
        ui_->PBGrid->setFocus();
}

QString TPhonebookForm::CommandCaption(const char *name) const
{
    const QAction *action = Actions().Action(name);
    return action ? action->text() : QString();
}
