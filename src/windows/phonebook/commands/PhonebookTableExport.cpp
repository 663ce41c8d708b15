#include "windows/phonebook/commands/PhonebookTableExport.h"

#include "contacts/files/PhonebookExportCells.h"
#include "options/OptionsModel.h"
#include "shell/ShellHost.h"
#include "shell/TableExportStyle.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Zandrel;

namespace {

// The width, in characters, of the columns the sheet, the RTF table and
// the fixed-width text keep narrow.
QStringList NarrowColumns()
{
    return {QStringLiteral("General = 15"), QStringLiteral("Mobile = 15"), QStringLiteral("Home = 15"),
            QStringLiteral("Office = 15"), QStringLiteral("Fax = 15"), QStringLiteral("Address = 15"),
            QStringLiteral("EMail = 15"), QStringLiteral("Note = 15")};
}

// The cells' formats; the sheet and the RTF table group their numbers.
void SetFormats(TVFormats &formats, bool groupedNumbers)
{
    SetTableExportFormats(formats, QStringLiteral("dd.MM.yyyy"), groupedNumbers);
}

// The files read a line as a record: a value keeps no line break there.
bool OneLineValues(TTableFileKind kind)
{
    return kind == TTableFileKind::CSV || kind == TTableFileKind::TextTab || kind == TTableFileKind::TextFixed;
}

} // namespace

TPhonebookTableExport::TPhonebookTableExport(IPhonebookContext &context, const QString &baseUrl)
    : TWindowTableExport(context.Shell(),
                         {{"TPhonebookForm", QT_TRANSLATE_NOOP("TPhonebookForm", "Exporting entry %1 of %2"),
                           QT_TRANSLATE_NOOP("TPhonebookForm", "Export process was interrupted by user")},
                          QT_TRANSLATE_NOOP("TPhonebookForm", "Export to %1"),
                          QT_TRANSLATE_NOOP("TPhonebookForm", "Exporting contacts to %1 file..."),
                          QT_TRANSLATE_NOOP("TPhonebookForm", "%1 entries were exported successfully"),
                          QT_TRANSLATE_NOOP("TPhonebookForm", "Error exporting entries: "),
                          QT_TRANSLATE_NOOP("TPhonebookForm", "Cannot write to file")}),
      context_(context)
{
    // Tens of thousands of contacts: the progress is drawn a few times a
    // second, not for every row.
    ProgressIntervalMs = 20;
    for (const TPhonebookExportColumn &column : PhonebookExportColumns()) {
        TMemoryField &field = MemData.AddField(QLatin1String(column.Name),
                                               column.Date ? TFieldType::ftDate : TFieldType::ftString, column.Size);
        field.SetDisplayLabel(QLatin1String(column.Label));
        field.SetVisible(!column.Optional);
    }
    SetUpExporters(baseUrl);
}

void TPhonebookTableExport::SetUpExporters(const QString &baseUrl)
{
    const QStringList header = {Tr(QT_TRANSLATE_NOOP("TPhonebookForm", "This file was created by Zandrel II")),
                                baseUrl};

    ExcelExp.ExcelOptions().SetPageFooter(QStringLiteral("Page &P of &N"));
    ExcelExp.ExcelOptions().SetRowHeaderFontColor(TExcelColor::eclBlue);
    ExcelExp.SetColumnsWidth(NarrowColumns());
    ExcelExp.SetHeader(header);
    SetFormats(ExcelExp.Formats(), true);

    RTFExp.SetColumnsWidth(NarrowColumns());
    RTFExp.SetHeader(header);
    SetFormats(RTFExp.Formats(), true);

    ASCIIExp.TxtOptions().SetColumnsWidth(NarrowColumns());
    ASCIIExp.SetHeader(header);
    SetFormats(ASCIIExp.Formats(), false);

    // The file declares the encoding it is written in; Windows-1252 is the
    // program's one 8-bit code page, asked for here as the ANSI one.
    XMLExp.XMLOptions().SetVersion(QStringLiteral("1.0"));
    XMLExp.XMLOptions().SetEncoding(QStringLiteral("windows-1252"));
    SetFormats(XMLExp.Formats(), false);

    SetTableExportPage(HTMLExp, QStringLiteral("Phonebook - Zandrel"), baseUrl);
    HTMLExp.HTMLOptions().DefaultOptions = THTMLDefaultOption::doFontSize;
    SetFormats(HTMLExp.Formats(), false);

    ConnectWriters();
}

QChar TPhonebookTableExport::CSVSeparator(const QString &option)
{
    return option.isEmpty() ? QLatin1Char(';') : option.at(0);
}

QList<TSymbianPhonebookEntry *> TPhonebookTableExport::ContactsToExport() const
{
    const TPhonebookGridModel &rows = context_.GridRows();
    QList<int> indexes = context_.SelectedRowIndexes();
    if (indexes.size() < 2) {
        indexes.clear();
        for (int row = 0; row < rows.rowCount(); ++row)
            indexes << row;
    }
    std::sort(indexes.begin(), indexes.end());
    QList<TSymbianPhonebookEntry *> contacts;
    for (int index : indexes) {
        if (const TPhonebookRow *row = rows.RowAt(index); row && row->Entry)
            contacts << row->Entry;
    }
    return contacts;
}

void TPhonebookTableExport::FillExportTable(bool oneLineValues)
{
    const QList<TSymbianPhonebookEntry *> contacts = ContactsToExport();
    const TPhonebookExportDelimiters delimiters = TPhonebookExportDelimiters::Current();
    QElapsedTimer clock;
    clock.start();
    MemData.Close();
    MemData.EmptyTable();
    MemData.Open();
    MemData.Reserve(int(contacts.size()));
    // A column of values at a place, or of address parts, is written only
    // when a contact fills it: the files keep where each value is, and a
    // book without such values keeps its twenty columns.
    const QList<TPhonebookExportColumn> &columns = PhonebookExportColumns();
    std::vector<bool> filled(size_t(columns.size()), false);
    for (TSymbianPhonebookEntry *entry : contacts) {
        // What the file is given: a CSV of it read back later brings no
        // value deleted since (DropValuesDeletedSinceExport).
        RecordTableExport(*entry);
        const std::optional<QString> groups = GroupNames ? std::optional(GroupNames(entry)) : std::nullopt;
        QList<QVariant> cells = PhonebookExportCells(*entry, delimiters, oneLineValues, groups);
        for (qsizetype column = 0; column < cells.size() && size_t(column) < filled.size(); ++column) {
            if (!filled[size_t(column)] && !cells.at(column).toString().isEmpty())
                filled[size_t(column)] = true;
        }
        // The row is converted and taken whole: a table of ten thousand
        // rows is made without a second list and a search per cell.
        MemData.AppendRow(MemData.ConvertedRow(std::move(cells)));
        // A long table is made with the event loop served in between.
        if (clock.elapsed() >= ProgressIntervalMs) {
            if (ProcessMessages)
                ProcessMessages();
            clock.start();
        }
    }
    for (int column = 0; column < columns.size(); ++column)
        MemData.FieldAt(column).SetVisible(!columns.at(column).Optional || filled[size_t(column)]);
    MemData.First();
}

bool TPhonebookTableExport::HasRows() const
{
    return context_.GridRows().rowCount() > 0;
}

void TPhonebookTableExport::FillTable(TTableFileKind kind)
{
    // The separator is the option's as the export starts.
    ASCIIExp.SetCSVComma(CSVSeparator(OptionsModel().Phonebook.CSVDelimiter));
    FillExportTable(OneLineValues(kind));
}

void TPhonebookTableExport::Finished()
{
    context_.UpdateCommands();
}

const char *TPhonebookTableExport::DialogKindName(const TTableExportMenuCommand &command) const
{
    // The contacts window's dialog names the sheet as the progress does.
    return command.ProgressName;
}

void TPhonebookTableExport::ExportButtonClick(TTableExportKind kind)
{
    AskForFileAndExport(TTableFileKind(int(kind)), context_.DialogParent(), QString());
}
