#pragma once
// The phonebook's CSV import over an arbitrary file. The first byte chooses
// what the window would: bits 0-1 the column delimiter (3 is "Other", which
// splits nothing), bits 2-3 the text delimiter the window starts with, bit 4
// whether the first line holds titles, bits 5-7 the numbers' and notes'
// delimiters of the options; the rest is the file.
// The file is read as the window reads it and split as its preview splits
// it, then its rows are made into contacts as the import makes them.
// Every record of the preview is a stretch of the file between line breaks,
// in order, the whole file told; the preview refuses a split exactly when a
// quoted cell runs to the end; the rows it calls longer are those the import
// cuts; and no contact holds more fields than one may.

#include "FuzzInput.h"
#include "contacts/files/CSVContactImport.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "windows/phonebook/dialogs/CSVImportColumns.h"

#include <memory>

namespace CsvImportFuzz {

// The length of the line break at `at` (CR LF, CR or LF), 0 when none.
inline qsizetype CsvLineBreakAt(const QString &text, qsizetype at)
{
    if (at >= text.size())
        return 0;
    if (text.at(at) == u'\r')
        return at + 1 < text.size() && text.at(at + 1) == u'\n' ? 2 : 1;
    return text.at(at) == u'\n' ? 1 : 0;
}

inline void CheckPreviewRowsAreFileRows(const QString &text, const TCSVTable &table)
{
    qsizetype at = 0;
    for (int record = 0; record < table.Count(); ++record) {
        const QStringView row = table.Record(record);
        ZANDREL_FUZZ_CHECK(QStringView(text).sliced(at).startsWith(row));
        at += row.size();
        if (table.Quote().isNull())
            ZANDREL_FUZZ_CHECK(!row.contains(u'\r') && !row.contains(u'\n'));
        const qsizetype lineBreak = CsvLineBreakAt(text, at);
        // Only the last record may end without a line break, at the end.
        ZANDREL_FUZZ_CHECK(lineBreak > 0 || (record + 1 == table.Count() && at == text.size()));
        at += lineBreak;
    }
    ZANDREL_FUZZ_CHECK(at == text.size());
}

// The field kind of each column: the title's, else one of the menu's by the
// column's place, so every rule of a kind gets cells.
inline QList<int> CsvColumnKinds(const TCSVTable &table, bool titles)
{
    const QList<TCSVFieldChoice> &choices = CSVFieldChoices();
    const QStringList firstCells = table.Count() > 0 ? table.Cells(0) : QStringList();
    QList<int> kinds;
    for (int column = 0; column < firstCells.size(); ++column) {
        const TFieldKind titled = titles ? CSVKindOfTitle(firstCells.at(column)) : 0;
        kinds.append(titled ? titled : choices.at(column % choices.size()).Kind);
    }
    return kinds;
}

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    const QChar column = CSVColumnDelimiter(choice & 3);
    QChar quote = CSVTextDelimiter((choice >> 2) & 3);
    const bool titles = choice & 0x10;

    const TCSVFileText read = ReadCSVFile(
        FuzzInput::ScratchFile(QStringLiteral("import.csv"), FuzzInput::Bytes(data + 1, size - 1)), quote, titles);
    if (!read.Error.isEmpty())
        return 0;
    const QStringList lines = CSVPhysicalLines(read.Text);
    ZANDREL_FUZZ_CHECK(read.FirstLines == lines.mid(0, 2));
    // A line read as Windows-1252 is a line of the file.
    ZANDREL_FUZZ_CHECK(read.AnsiLines.Count <= lines.size() && read.AnsiLines.First <= lines.size());
    ZANDREL_FUZZ_CHECK((read.AnsiLines.First == 0) == (read.AnsiLines.Count == 0));
    if (!read.FirstLines.isEmpty()) {
        const int dataLine = titles ? 1 : 0;
        const TCSVDetectedDelimiters found = DetectCSVDelimiters(
            read.FirstLines.first(), dataLine < read.FirstLines.size() ? &read.FirstLines[dataLine] : nullptr);
        if (found.Found())
            quote = CSVTextDelimiter(found.Text);
    }

    const int first = titles ? 1 : 0;
    const TCSVPreviewTable preview = SplitCSVPreview(read.Text, column, quote, first);
    ZANDREL_FUZZ_CHECK(preview.Split == !CSVEndsInsideQuote(read.Text, quote));
    if (!preview.Split) {
        ZANDREL_FUZZ_CHECK(preview.Table.Count() == 0);
        return 0;
    }
    const TCSVTable &table = preview.Table;
    CheckPreviewRowsAreFileRows(read.Text, table);
    if (quote.isNull())
        ZANDREL_FUZZ_CHECK(table.Count() == lines.size());

    TCSVImportRules rules;
    rules.Numbers = (choice & 0x20) ? QStringLiteral(",") : QStringLiteral(" ");
    rules.Notes = (choice & 0x40) ? QString() : QStringLiteral("&&");
    rules.EnterReplacement = (choice & 0x80) ? QStringLiteral(" ") : QStringLiteral("_#13_");
    rules.Locale = QLocale::c();
    const QList<int> kinds = CsvColumnKinds(table, titles);
    TSymbianPhonebook book;
    // The rows a run makes contacts of: enough for every rule, few enough
    // for many runs a second.
    const int rows = qMin(table.Count(), first + 64);
    for (int record = first; record < rows; ++record) {
        const QStringList cells = table.Cells(record);
        ZANDREL_FUZZ_CHECK(preview.Longer.contains(record) == (cells.size() > preview.FirstCells.size()));
        bool cut = false;
        std::unique_ptr<TSymbianPhonebookEntry> contact = CSVContactOfRow(cells, kinds, &book, rules, &cut);
        ZANDREL_FUZZ_CHECK(contact->Fields().Count() <= CSVMaxFieldsPerContact);
        ZANDREL_FUZZ_CHECK(!cut || contact->Fields().Count() == CSVMaxFieldsPerContact);
    }
    return 0;
}

} // namespace CsvImportFuzz
