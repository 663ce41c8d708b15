#pragma once
// The phonebook's table exports: the contacts shown (or the selected ones)
// copied into the export table, a row of the contacts' export cells each
// (contacts/files/PhonebookExportCells.h), and written by one of the table
// writers as Excel, CSV, tab-separated or fixed-width text, SYLK, DIF,
// HTML, RTF, XML or dBASE, with progress and Stop in the shared progress
// window and the outcome in a box. A command group over IPhonebookContext.

#include "shell/WindowTableExport.h"

#include <QList>
#include <QString>

#include <functional>

class IPhonebookContext;
class TSymbianPhonebookEntry;

// The file kinds of the Export menu's items: those of every window's
// table exports, under the name the contacts window gives them.
enum class TTableExportKind {
    CSV = int(TTableFileKind::CSV),
    Excel = int(TTableFileKind::Excel),
    TextTab = int(TTableFileKind::TextTab),
    TextFixed = int(TTableFileKind::TextFixed),
    HTML = int(TTableFileKind::HTML),
    SYLK = int(TTableFileKind::SYLK),
    RTF = int(TTableFileKind::RTF),
    DIF = int(TTableFileKind::DIF),
    XML = int(TTableFileKind::XML),
    DBF = int(TTableFileKind::DBF),
};

class TPhonebookTableExport : public TWindowTableExport
{
public:
    // `baseUrl` is the product's web address the header lines name.
    TPhonebookTableExport(IPhonebookContext &context, const QString &baseUrl);

    // The selected rows' contacts once two or more rows are selected,
    // else every shown row's; in grid order.
    QList<TSymbianPhonebookEntry *> ContactsToExport() const;
    // The export table made anew from ContactsToExport; the CSV and text
    // files take `oneLineValues`.
    void FillExportTable(bool oneLineValues);

    // Asks for the file ("Export to ..."), then ExportToFile. Nothing for
    // Cancel.
    void ExportButtonClick(TTableExportKind kind);

    // The separator of the CSV files: the option's first character, ";"
    // when it is empty.
    static QChar CSVSeparator(const QString &option);

    // A contact's caller groups as one text.
    std::function<QString(const TSymbianPhonebookEntry *entry)> GroupNames;

private:
    void SetUpExporters(const QString &baseUrl);
    bool HasRows() const override;
    void FillTable(TTableFileKind kind) override;
    void Finished() override;
    const char *DialogKindName(const TTableExportMenuCommand &command) const override;

    IPhonebookContext &context_;
};
