// The window's side of the table exports and of the exchange with the
// desktop's contacts: the command groups made at first use, lent what
// they need of the window.

#include "contacts/ContactsService.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"
#include "windows/phonebook/commands/CallerGroupCommands.h"
#include "windows/phonebook/PBImportCSV.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/commands/PhonebookExchange.h"
#include "windows/phonebook/PhonebookGrid.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"

#include <QByteArray>
#include <QHash>

// Made on the first call and kept, so the base address is asked of the shell once; when the shell
// supplies no BaseUrl function, DefaultBaseUrl() is used instead.
TPhonebookTableExport &TPhonebookForm::TableExport()
{
    if (!tableExport_) {
        const TShellServices &services = host_.Services();
        tableExport_ = std::make_unique<TPhonebookTableExport>(
            *this, services.BaseUrl ? services.BaseUrl() : DefaultBaseUrl());
        tableExport_->GroupNames = [this](const TSymbianPhonebookEntry *entry) { return TCallerGroupCommands::GroupNames(*this, entry); };
    }
    return *tableExport_;
}

// The call through TableExport() has to come first: it fills tableExport_, which the next line
// reads directly to copy the count into the window.
void TPhonebookForm::ExportTableItemClick(TTableExportKind kind)
{
    TableExport().ExportButtonClick(kind);
    ExportCount = tableExport_->ExportedCount;
    if (ui_->PBGrid->isVisible() && ui_->PBGrid->isEnabled())
        ui_->PBGrid->setFocus();
}

// The callbacks are set once, together with the object, and hold a bare pointer to the window, so
// the exchange must not outlive it.
TPhonebookExchange &TPhonebookForm::Exchange()
{
    if (!exchange_) {
        exchange_ = std::make_unique<TPhonebookExchange>(*this);
        // TableExport() runs when the exchange asks for contacts, not here, so the table export is
        // not built just because the exchange is.
        exchange_->ContactsToExport = [this] { return TableExport().ContactsToExport(); };
        exchange_->RebuildGrid = [this] { RebuildGrid(); };
        // The abort flag travels by reference, so a stop set in Progress reaches the exchange's
        // own variable; the two callbacks below pass it the same way.
        exchange_->ImportProgress = [this](int total, int position, bool &abort, int count) {
            Progress.ImportProgress(total, position, abort, count);
        };
        exchange_->ExportProgress = [this](int total, int position, bool &abort, int count) {
            Progress.ExportProgress(total, position, abort, count);
        };
        exchange_->UpdateProgress = [this](int total, int position, bool &abort, int count) {
            Progress.UpdateProgress(total, position, abort, count);
        };
    }
    return *exchange_;
}

void TPhonebookForm::ApplyExchangeAvailability(const TDesktopExchangeAvailability &availability)
{
    // On this system the address book is the desktop's vCard store: its
    // items follow whether it opens, not the system's version.
    const bool addressBook = availability.AddressBook;
    // Version 0 turns all five Outlook items off; 8 turns on the default import and both exports;
    // 9 adds the imports from selected and other folders.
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
    // Rows not named in the table get an untouched rule. The table is a local captured by
    // reference, so the rule must not be kept beyond this call.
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

void TPhonebookForm::ImportCSVButtonClick()
{
    if (!Phonebook)
        return;
    // An open cell edit is dropped, not saved, before the import can change the contacts under it.
    if (ui_->PBGrid->IsEditing())
        ui_->PBGrid->CancelEdit();
    // On the heap and guarded: the window may go while the dialog waits,
    // taking its child dialog with it.
    const QPointer<TPhonebookForm> self(this);
    const QPointer<TPBImportCSVForm> dialog = new TPBImportCSVForm(host_, this);
    // The dialog borrows the window's own contacts rather than owning them, so they have to last
    // as long as it does.
    dialog->Phonebook = &Phonebook->Contacts();
    dialog->RefreshPhonebook = [self] {
        if (self)
            self->RebuildGrid();
    };
    dialog->exec();
    // If the window went and took the dialog along, the guarded pointer is null and the delete
    // does nothing; otherwise the dialog is freed here.
    delete dialog.data();
    // Once the window is gone no member may be touched, so this test stands before UpdateActions
    // and the grid.
    if (!self)
        return;
    UpdateActions();
    if (ui_->PBGrid->isVisible() && ui_->PBGrid->isEnabled())
        ui_->PBGrid->setFocus();
}
