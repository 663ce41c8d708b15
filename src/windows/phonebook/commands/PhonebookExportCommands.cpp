// The contacts window's table exports and desktop exchange: the command
// groups made at first use, lent what they need of the window.

#include "windows/phonebook/commands/PhonebookExportCommands.h"

#include "contacts/ContactsService.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/dialogs/PBImportCSV.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/PhonebookProgress.h"
#include "windows/phonebook/commands/CallerGroupCommands.h"
#include "windows/phonebook/commands/PhonebookExchange.h"
#include "windows/phonebook/commands/PhonebookFileCommands.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"

#include <QPointer>
#include <QWidget>

// Serves the menu items for table files, desktop exchange and CSV import. Two accessors build
// their command group on the first call, fill in its callbacks and return the same object
// afterwards. Those callbacks capture this object, so neither group may outlive it, which the
// unique_ptr members ensure. The exchange asks the table export for its contacts, while row
// rebuilding and grid focus go back through files_.
TPhonebookExportCommands::TPhonebookExportCommands(IPhonebookContext &context, IPhonebookFileContext &files,
                                                   TPhonebookProgress &progress)
    : context_(context), files_(files), progress_(progress)
{
}

// Defaulted here, where both groups are complete types; the header only declares them, and
// unique_ptr needs the full type to delete one.
TPhonebookExportCommands::~TPhonebookExportCommands() = default;

TPhonebookTableExport &TPhonebookExportCommands::TableExport()
{
    if (!tableExport_) {
        const TShellServices &services = context_.Shell().Services();
        // The base URL is asked for once, when the group is made; a shell that lends no BaseUrl
        // gets DefaultBaseUrl().
        tableExport_ = std::make_unique<TPhonebookTableExport>(
            context_, services.BaseUrl ? services.BaseUrl() : DefaultBaseUrl());
        tableExport_->GroupNames = [this](const TSymbianPhonebookEntry *entry) {
            return TCallerGroupCommands::GroupNames(context_, entry);
        };
    }
    return *tableExport_;
}

int TPhonebookExportCommands::ExportTableItemClick(TTableExportKind kind)
{
    TableExport().ExportButtonClick(kind);
    // The call above has made the group if need be, so the pointer is set by now.
    const int exported = tableExport_->ExportedCount;
    files_.FocusGridWhereShown();
    return exported;
}

TPhonebookExchange &TPhonebookExportCommands::Exchange()
{
    if (!exchange_) {
        exchange_ = std::make_unique<TPhonebookExchange>(context_);
        // Goes through TableExport() because tableExport_ is still null when no table export has
        // run yet.
        exchange_->ContactsToExport = [this] { return TableExport().ContactsToExport(); };
        exchange_->RebuildGrid = [this] { files_.RebuildRows(); };
        // abort stays a reference all the way, so a stop set by the progress code reaches the
        // caller's own variable.
        exchange_->ImportProgress = [this](int total, int position, bool &abort, int count) {
            progress_.ImportProgress(total, position, abort, count);
        };
        exchange_->ExportProgress = [this](int total, int position, bool &abort, int count) {
            progress_.ExportProgress(total, position, abort, count);
        };
        exchange_->UpdateProgress = [this](int total, int position, bool &abort, int count) {
            progress_.UpdateProgress(total, position, abort, count);
        };
    }
    return *exchange_;
}

void TPhonebookExportCommands::ImportCSVButtonClick()
{
    IContactsService *contacts = context_.ShownContacts();
    if (!contacts)
        return;
    context_.CancelCellEdit();
    // On the heap and guarded: the window may go while the dialog waits,
    // taking its child dialog (and this group) with it.
    const QPointer<QWidget> self(context_.DialogParent());
    const QPointer<TPBImportCSVForm> dialog = new TPBImportCSVForm(context_.Shell(), context_.DialogParent());
    dialog->Phonebook = &contacts->Contacts();
    dialog->RefreshPhonebook = [self, this] {
        if (self)
            files_.RebuildRows();
    };
    dialog->exec();
    // If the window took the dialog with it, the QPointer is null and the delete does nothing.
    delete dialog.data();
    if (!self)
        return;
    context_.UpdateCommands();
    files_.FocusGridWhereShown();
}
