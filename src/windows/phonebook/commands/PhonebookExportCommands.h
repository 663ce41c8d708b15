#pragma once
// The contacts window's table exports and its exchange with the desktop's
// contacts, a command group over the window's contexts: the Export menu's
// table files, the Import and Export menus' desktop items and the CSV
// import window. The exports' table and writers, and the exchange, are
// made at their first use and lent what they need of the window.

#include <memory>

class IPhonebookContext;
class IPhonebookFileContext;
class TPhonebookExchange;
class TPhonebookProgress;
class TPhonebookTableExport;
enum class TTableExportKind;

class TPhonebookExportCommands
{
public:
    // `progress` writes the exchange's progress lines; it must outlive the
    // group.
    TPhonebookExportCommands(IPhonebookContext &context, IPhonebookFileContext &files, TPhonebookProgress &progress);
    ~TPhonebookExportCommands();

    // The export menu's file items: the file asked for, then written; the
    // number of contacts written.
    int ExportTableItemClick(TTableExportKind kind);
    // The exports' table and writers.
    TPhonebookTableExport &TableExport();
    // The exchange with the desktop's contacts (the Import menu, the Export
    // menu's address-book items).
    TPhonebookExchange &Exchange();
    // The Import menu's CSV item: the import window over the shown
    // contacts, for one use; it refreshes the grid itself.
    void ImportCSVButtonClick();

private:
    IPhonebookContext &context_;
    IPhonebookFileContext &files_;
    TPhonebookProgress &progress_;
    std::unique_ptr<TPhonebookTableExport> tableExport_;
    std::unique_ptr<TPhonebookExchange> exchange_;
};
