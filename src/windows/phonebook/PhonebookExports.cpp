#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookGrid.h"
#include "windows/phonebook/PhonebookTableExport.h"

TPhonebookTableExport &TPhonebookForm::TableExport()
{
    if (!tableExport_) {
        const TShellServices &services = host_.Services();
        tableExport_ = std::make_unique<TPhonebookTableExport>(
            *this, services.BaseUrl ? services.BaseUrl() : DefaultBaseUrl());
        tableExport_->GroupNames = [this](const TSymbianPhonebookEntry *entry) { return CallerGroupNames(entry); };
    }
    return *tableExport_;
}

void TPhonebookForm::ExportTableItemClick(TTableExportKind kind)
{
    TableExport().ExportButtonClick(kind);
    ExportCount = tableExport_->ExportCount;
    if (PBGrid->isVisible() && PBGrid->isEnabled())
        PBGrid->setFocus();
}
