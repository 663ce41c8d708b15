#pragma once
// The cells every table export of the contacts writes: one row per contact
// in text columns (and the birthday as a date) that every file format
// shares. The columns are defined once here, so the CSV import can match
// its titles against the same names and labels.
//
// Twenty columns are always written. A value the phone keeps at the home
// or business place, the parts of a postal address, the name's prefix and
// suffix, nicknames and DTMF strings go to columns of their own that a
// table shows only when an exported contact fills them:
// a file read back, or by another program, keeps where every value was,
// and a book without such values keeps its twenty columns.

#include "contacts/model/FieldKinds.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class TSymbianPhoneNumber;
class TSymbianPhonebookEntry;

struct TPhonebookExportColumn
{
    const char *Name;
    // Empty: the column shows its name.
    const char *Label;
    // The column holds dates; the others hold texts.
    bool Date;
    // Characters a text keeps; a longer one is cut.
    int Size;
    // The field kind whose values the column holds (0 for the caller
    // groups), and their place (FieldLocation): general, home or business.
    TFieldKind Kind = FieldKind::Unknown;
    int Location = FieldLocation::General;
    // Written only when an exported contact has a value in it.
    bool Optional = false;
};

// A value's stamp for TDesktopCopy::TableValues: its text as values are
// told apart (a number by what is dialled, any other text without case and
// extra blanks), digested.
QByteArray TableValueStamp(const QString &value);
// The values a table export gives other programs: every text of the
// contact but its names.
bool IsTableValue(const TSymbianPhoneNumber &field);
// The contact gave its values to a table export: their stamps join those
// it gave before (bookkeeping, no edit; the book is to be saved). True
// when a stamp was new.
bool RecordTableExport(TSymbianPhonebookEntry &entry);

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

// True when a phone number may hold `delimiter` (blanks, the numbers
// delimiter's default, or dial characters alone): a list cell joined by it
// could not be told apart from one number written in groups
// ("+1 555 1234").
bool NumberMayHold(const QString &delimiter);

// The value of every field of `kind`, in any location and in the
// contact's field order, each followed by the numbers delimiter. For the
// one-line text formats (`text`) each line break (CR LF, CR or LF) becomes
// the enter replacement, so a value never breaks a record.
QString NumbersOfKind(const TSymbianPhonebookEntry &entry, TFieldKind kind,
                      const TPhonebookExportDelimiters &delimiters, bool text);

// The contact's cells in the columns' order: texts, and the birthday as a
// QDate. A cell without a value is null: the birthday of a contact without
// one, and the caller groups when no `groupNames` (the contact's groups as
// one text) is given. A list column holds the values of its kind at its
// place: notes, addresses and address parts (texts that may hold blanks)
// with the address delimiter between them; numbers each followed by the
// numbers delimiter, or, when a number may hold that one (a blank, as by
// default), with the address delimiter between them and after a lone value
// that holds the numbers delimiter, so the CSV import splits them where
// they were joined.
QList<QVariant> PhonebookExportCells(const TSymbianPhonebookEntry &entry, const TPhonebookExportDelimiters &delimiters,
                                     bool text, const std::optional<QString> &groupNames);
