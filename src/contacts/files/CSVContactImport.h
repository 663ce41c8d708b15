#pragma once
// The reading of a CSV file for the contact import: the file's text, its
// records and cells under the chosen delimiters, the delimiters a file
// suggests, the field kind a title of the program's own contact table
// export stands for, and a row's cells made into a contact by the rule of
// each column's field kind. The import window stays with the phonebook
// window.

#include "contacts/model/FieldKinds.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

class TFieldLabelList;
class TSymbianPhonebook;
class TSymbianPhonebookEntry;

// The lines of a file without a byte-order mark that were not valid UTF-8
// and were read as Windows-1252: how many, and the first one's 1-based
// number (0 when none).
struct TCSVAnsiLines
{
    int Count = 0;
    int First = 0;
};

// The file's bytes as text: UTF-8 behind a byte-order mark (dropped),
// UTF-16 behind its mark; without a mark each line is UTF-8 when it is
// valid UTF-8, else Windows-1252 (the form the program's own exports and
// older files have), so one stray byte changes no other line; `ansiLines`
// tells which lines were read so. False with a reason for bytes that are no
// text (NUL bytes).
bool DecodeCSVText(const QByteArray &bytes, QString &text, QString &error, TCSVAnsiLines *ansiLines = nullptr);

// The first `count` physical lines of a text at most (as CSVPhysicalLines).
QStringList CSVFirstLines(const QString &text, int count);

// Whether the text ends inside a cell quoted with `quote`.
bool CSVEndsInsideQuote(QStringView text, QChar quote);

// A CSV file as the import window takes it: the text, its first two lines
// (what the delimiters are found from), the lines read as Windows-1252, and
// the reason it cannot be imported (empty when it can).
struct TCSVFileText
{
    QString Text;
    QStringList FirstLines;
    TCSVAnsiLines AnsiLines;
    QString Error;
};

// Reads and decodes the file at `fileName`. `quote` is the text delimiter
// the window uses unless the first lines suggest another (read with
// `titles` saying whether the first line holds titles); a file that ends
// inside a cell quoted with it cannot be imported. The bytes are let go as
// soon as they are text, so a big file is held twice only while decoded.
TCSVFileText ReadCSVFile(const QString &fileName, QChar quote, bool titles);

// The column delimiters by the combo's index ("Other" has none here), and
// the text delimiters; a null character is "None".
QChar CSVColumnDelimiter(int index);
QChar CSVTextDelimiter(int index);
constexpr int CSVOtherColumnIndex = 3;

// The combo choices the file's first lines suggest: the column delimiter
// the first line shows most (-1 when it shows none), and the quote the data
// line shows most (-1 when it quotes nothing: the current choice stays).
struct TCSVDetectedDelimiters
{
    int Column = -1;
    int Text = -1;
    bool Found() const { return Column >= 0; }
};
// `firstLine` is the file's first line and `dataLine` its first line of
// data (the second when the first holds titles); a candidate wins only
// with a count strictly higher than every one of its kind before it.
TCSVDetectedDelimiters DetectCSVDelimiters(const QString &firstLine, const QString *dataLine);

// The physical lines of a text (CR LF, LF or CR end a line; a last line
// without an end counts, an end at the very end opens no line).
QStringList CSVPhysicalLines(const QString &text);

// The delimited text split into records and cells. With a text delimiter,
// a record is read as RFC 4180 has it: a delimiter or line break inside a
// quoted cell belongs to the cell and a doubled quote is one quote. Without
// one a record is a line and a cell what lies between two delimiters.
class TCSVTable
{
public:
    // False, and no records, when the text ends inside a quoted cell (a
    // cut-off file): reading it on would fold the rest into one cell.
    bool Split(const QString &text, QChar column, QChar quote);

    int Count() const { return int(records_.size()); }
    // A record's text: a view into the text split, which the table keeps.
    QStringView Record(int index) const;
    // The cells of a record; a cell past the last is empty.
    QStringList Cells(int index) const;
    QString Cell(int index, int column) const;
    // The column count the first record gives (0 without records).
    int ColumnCount() const;
    // The 0-based record the text ends inside a quote at; -1 when whole.
    int UnclosedRecord() const { return unclosed_; }

    QChar Column() const { return column_; }
    QChar Quote() const { return quote_; }

private:
    struct TRecordSpan
    {
        qsizetype Start;
        qsizetype Length;
    };
    // The records as places in the text, not copies of it: a big file is
    // held once.
    QString text_;
    QList<TRecordSpan> records_;
    QChar column_;
    QChar quote_;
    int unclosed_ = -1;
};

// The records from `first` on that hold more than `columns` cells: the
// import passes their last cells over, which the window tells.
QList<int> CSVRecordsLongerThan(const TCSVTable &table, int first, int columns);

// What the preview shows of a text under chosen delimiters: its records,
// the cells of the first (the columns), and the records from `first` on
// with more cells than that. Split is false when a quoted cell runs to the
// end of the text (the table tells where it opened).
struct TCSVPreviewTable
{
    TCSVTable Table;
    QStringList FirstCells;
    QList<int> Longer;
    bool Split = false;
};
TCSVPreviewTable SplitCSVPreview(const QString &text, QChar column, QChar quote, int first);

// The cells of one record with these delimiters (see TCSVTable).
QStringList CSVCells(QStringView record, QChar column, QChar quote);

// A column's kind that is no field kind: the names of the contact's caller
// groups, as the contact table export writes them (joined by ", ").
constexpr TFieldKind CSVCallerGroupKind = 127;

// What a column is imported as: a field kind (or CSVCallerGroupKind) in the
// low 8 bits, and the place (FieldLocation) its values go to above them;
// the column menu's choices are kinds at the general place.
constexpr int CSVColumnKind(TFieldKind kind, int location)
{
    return kind | location << 8;
}
constexpr TFieldKind CSVKindOfColumn(int columnKind)
{
    return TFieldKind(columnKind & 0xFF);
}
constexpr int CSVLocationOfColumn(int columnKind)
{
    return (columnKind >> 8) & 3;
}
// Marks the column kind of another program's title: its cell holds one
// value, blanks and all ("0171 2345678"), or several parted by " ::: " as a
// web mail's export writes them; never parted at the numbers delimiter,
// which only the program's own export writes between values.
constexpr int CSVOneValueCells = 1 << 10;
constexpr bool CSVCellHoldsOneValue(int columnKind)
{
    return (columnKind & CSVOneValueCells) != 0;
}
// A column's kind that is no field kind: the type of the value in the next
// column ("Phone 1 - Type" before "Phone 1 - Value": "Mobile", "Work Fax"),
// which gives that value its field kind and place.
constexpr TFieldKind CSVValueTypeKind = 126;

// The column kind (CSVColumnKind) a column's title stands for: a title of
// the program's own contact table export, or one the address books and
// office suites people export from write (CSVImportTitles.cpp; marked
// CSVOneValueCells); 0 ("Do not import") for any other title.
int CSVKindOfTitle(const QString &title);
// The titles of the columns `kinds` leaves out (kind 0), in file order, but
// for empty ones: what the user is told was not imported.
QStringList CSVTitlesLeftOut(const QStringList &titles, const QList<int> &kinds);

// What the rules by kind read from the options.
struct TCSVImportRules
{
    // "PhoneNumbersDelimiter": between the numbers of one cell.
    QString Numbers = QStringLiteral(" ");
    // "PhoneNotesDelimiter": between notes and between addresses.
    QString Notes = QStringLiteral("&&");
    // "EnterReplacement": a line break the export wrote as this text.
    QString EnterReplacement = QStringLiteral("_#13_");
    // The short date form tried after the export's own "dd.MM.yyyy".
    QLocale Locale;

    // The values the option model holds now, under the current locale.
    static TCSVImportRules Current();
};

// A birthday cell as a date: "dd.MM.yyyy" first, then the locale's short
// date, then an ISO date; invalid when none reads it.
QDate CSVBirthday(const QString &cell, const QLocale &locale);

// The fields one contact takes from a row at most: far more than a phone's
// contact card holds, so a row that reaches it is no contact (a cell of
// thousands of numbers) and the rest of it is dropped.
constexpr int CSVMaxFieldsPerContact = 255;

// One row's cells made into a contact of `book` (its field labels name the
// fields): each column's cell, trimmed, by the rule of the column's kind,
// at the column's place; an address column at the general place fills the
// general, home and business addresses in turn unless the file has columns
// of addresses at their places or of address parts (then it is the
// general place's);
// a caller-group cell puts the contact in each of the book's groups it
// names; empty cells and columns of kind 0 are passed over; fields past
// CSVMaxFieldsPerContact are dropped and `cut`, when given, set. The
// contact is not added to the book.
std::unique_ptr<TSymbianPhonebookEntry> CSVContactOfRow(const QStringList &cells, const QList<int> &kinds,
                                                        TSymbianPhonebook *book, const TCSVImportRules &rules,
                                                        bool *cut = nullptr);

// A row's contact before it joins `book`: a value it holds that the same
// contact there gave a table export (TDesktopCopy::TableValues) and holds
// no longer was deleted since, here or on the phone; the file only still
// holds what it was given, so the value is dropped from the row rather
// than made again. A value the row lacks deletes nothing, and one new to
// the export comes in. Returns how many values were dropped.
int DropValuesDeletedSinceExport(TSymbianPhonebook &book, TSymbianPhonebookEntry &row);
