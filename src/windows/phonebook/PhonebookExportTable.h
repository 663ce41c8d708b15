#pragma once
// The table the phonebook's file exports read: the contacts to export, one
// row each, in twenty text columns (and the birthday as a date) that every
// format shares. The columns are defined once here, so the CSV import can
// match its titles against the same names and labels.

#include "contacts/FieldKinds.h"
#include "exchange/tables/ExportDataset.h"

#include <QList>
#include <QString>

#include <functional>

namespace Zandrel {
class TMemoryData;
}
class TSymbianPhonebookEntry;

struct TPhonebookExportColumn
{
    const char *Name;
    // Empty: the column shows its name.
    const char *Label;
    Zandrel::TFieldType Type;
    // Characters a text keeps; a longer one is cut.
    int Size;
};

// The export table's columns, in their order.
const QList<TPhonebookExportColumn> &PhonebookExportColumns();

// The texts the values of a kind and the addresses are joined and cleaned
// with: the options "PhoneNumbersDelimiter", "PhoneNotesDelimiter" and
// "EnterReplacement" of the phonebook's options.
struct TPhonebookExportDelimiters
{
    QString Numbers = QStringLiteral(" ");
    QString Address = QStringLiteral("&&");
    QString EnterReplacement = QStringLiteral("_#13_");

    // The values the option model holds now.
    static TPhonebookExportDelimiters Current();
};

// The value of every field of `kind`, in any location and in the
// contact's field order, each followed by the numbers delimiter. For the
// one-line text formats (`text`) each line break (CR LF, CR or LF) becomes
// the enter replacement, so a value never breaks a record.
QString NumbersOfKind(const TSymbianPhonebookEntry &entry, TFieldKind kind,
                      const TPhonebookExportDelimiters &delimiters, bool text);

// The general, home and business addresses and the one-line addresses,
// each address followed by the address delimiter; one delimiter at the end
// is dropped.
QString ExportAddressOf(const TSymbianPhonebookEntry &entry, const TPhonebookExportDelimiters &delimiters,
                        bool text);

class TPhonebookExportTable
{
public:
    using TGroupNames = std::function<QString(const TSymbianPhonebookEntry *entry)>;

    // Gives `table` the export columns; it must have none yet.
    static void DefineFields(Zandrel::TMemoryData &table);

    // Empties `table` and appends a row per contact, in the list's order,
    // leaving the table open. `groupNames` gives a contact's caller groups
    // as one text; `afterRow`, when set, runs after each row.
    static void Fill(Zandrel::TMemoryData &table, const QList<const TSymbianPhonebookEntry *> &contacts,
                     const TPhonebookExportDelimiters &delimiters, bool text, const TGroupNames &groupNames,
                     const std::function<void()> &afterRow = {});
};
