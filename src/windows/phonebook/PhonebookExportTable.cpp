/*
 * Turns phonebook contacts into rows of an in-memory table that the file exports read.
 * DefineFields must run first, as it creates the fields in the order of the column list, and Fill
 * then writes each cell by its position in that order. Fields of one kind are joined into one text
 * by NumbersOfKind, and ExportAddressOf builds the address cell on top of it. The delimiters come
 * in as a parameter, so the same values serve a whole run.
 */
#include "windows/phonebook/PhonebookExportTable.h"

#include "contacts/PhoneNumber.h"
#include "contacts/PhonebookEntry.h"
#include "exchange/tables/MemoryData.h"
#include "link/core/DateTimeValue.h"
#include "options/OptionsModel.h"

using Zandrel::TFieldType;
using Zandrel::TMemoryData;

namespace {

// Column positions in PhonebookExportColumns().
enum : int {
    // The order must match the list in PhonebookExportColumns() item by item, since Fill addresses
    // cells by these numbers. A column added or moved in one place but not the other shifts values
    // into the wrong cells.
    ColFirstName, ColMiddleName, ColLastName, ColGroups, ColGeneral, ColMobile, ColFax, ColBirthday, ColAddress,
    ColEmail, ColWeb, ColNote, ColCompany, ColJobTitle, ColInternetPhone, ColShareView, ColSip, ColVideoCall,
    ColPushToTalk, ColPager,
};

// The one-line formats keep a record on one line: each line break, a CR LF
// pair or a CR or LF alone (a note read from the phone ends its lines with
// LF), becomes the enter replacement, which the CSV import turns back.
QString OneLine(QString value, const TPhonebookExportDelimiters &delimiters)
{
    // The pair is reduced first so that it counts as one break: "a\r\nb" becomes "a\nb" and then,
    // with the default replacement, "a_#13_b". Replacing CR and LF separately would give two
    // replacements.
    value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    value.replace(QLatin1Char('\n'), delimiters.EnterReplacement);
    return value;
}

} // namespace

const QList<TPhonebookExportColumn> &PhonebookExportColumns()
{
    using T = TFieldType;
    static const QList<TPhonebookExportColumn> columns = {
        {"FirstName", "First name", T::ftString, 50},
        {"MiddleName", "", T::ftString, 50},
        {"LastName", "", T::ftString, 50},
        {"CG_Name", "Caller group name", T::ftString, 250},
        {"General", "General phones", T::ftString, 250},
        {"Mobile", "Mobile phones", T::ftString, 250},
        {"Fax", "Fax phones", T::ftString, 250},
        {"Birthday", "", T::ftDate, 0},
        {"Address", "", T::ftString, 250},
        {"EMail", "E-mail addresses", T::ftString, 250},
        {"WWW", "", T::ftString, 250},
        {"Note", "Notes", T::ftString, 250},
        {"Company", "", T::ftString, 50},
        {"JobTitle", "", T::ftString, 50},
        {"InternetPhone", "Internet phones", T::ftString, 50},
        {"ShareView", "Share view", T::ftString, 50},
        {"SIP", "", T::ftString, 50},
        {"VideoCall", "Video calls", T::ftString, 50},
        {"PTT", "PTT addresses", T::ftString, 50},
        {"Pager", "", T::ftString, 50},
    };
    return columns;
}

TPhonebookExportDelimiters TPhonebookExportDelimiters::Current()
{
    // The texts are copied in the order the struct declares its members: numbers, address, enter
    // replacement.
    const TPhonebookPage &page = OptionsModel().Phonebook;
    return {page.PhoneNumbersDelimiter, page.PhoneNotesDelimiter, page.EnterReplacement};
}

QString NumbersOfKind(const TSymbianPhonebookEntry &entry, TFieldKind kind,
                      const TPhonebookExportDelimiters &delimiters, bool text)
{
    QString values;
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        // The delimiter also follows the last value: "111" and "222" with a space give "111 222 ".
        // A contact without fields of this kind gives an empty text.
        if (field && field->GetKind() == kind)
            values += field->GetValueText() + delimiters.Numbers;
    }
    // The cleaning runs over the joined text, so a line break inside the numbers delimiter is
    // replaced too.
    return text ? OneLine(values, delimiters) : values;
}

QString ExportAddressOf(const TSymbianPhonebookEntry &entry, const TPhonebookExportDelimiters &delimiters,
                        bool text)
{
    // Each location keeps its place even when its address is empty. With only a home address "H",
    // no one-line address and the default delimiter, the text grows to "&&H&&&&" and is cut to
    // "&&H&&".
    QString address;
    for (int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business})
        address += entry.GetAddress(location) + delimiters.Address;
    address += NumbersOfKind(entry, FieldKind::OneLineAddress, delimiters, text);
    if (!delimiters.Address.isEmpty() && address.endsWith(delimiters.Address))
        address.chop(delimiters.Address.size());
    return address;
}

void TPhonebookExportTable::DefineFields(TMemoryData &table)
{
    for (const TPhonebookExportColumn &column : PhonebookExportColumns()) {
        Zandrel::TMemoryField &field = table.AddField(QLatin1String(column.Name), column.Type, column.Size);
        field.SetDisplayLabel(QLatin1String(column.Label));
    }
}

void TPhonebookExportTable::Fill(TMemoryData &table, const QList<const TSymbianPhonebookEntry *> &contacts,
                                 const TPhonebookExportDelimiters &delimiters, bool text,
                                 const TGroupNames &groupNames, const std::function<void()> &afterRow)
{
    table.Close();
    table.EmptyTable();
    table.Open();
    for (const TSymbianPhonebookEntry *entry : contacts) {
        // A null entry gets no row and no afterRow call, so row numbers can fall behind list
        // positions.
        if (!entry)
            continue;
        const auto kind = [&](TFieldKind fieldKind) { return NumbersOfKind(*entry, fieldKind, delimiters, text); };
        table.Append();
        table.SetValue(ColFirstName, entry->GetFirstName());
        table.SetValue(ColMiddleName, entry->GetMiddleName());
        table.SetValue(ColLastName, entry->GetLastName());
        // An empty std::function throws when called, so without groupNames the cell is left unset.
        if (groupNames)
            table.SetValue(ColGroups, groupNames(entry));
        table.SetValue(ColGeneral, kind(FieldKind::Telephone));
        table.SetValue(ColMobile, kind(FieldKind::Mobile));
        table.SetValue(ColFax, kind(FieldKind::Fax));
        // A birthday of 0 means none is set, and the date cell is not written. Otherwise the time
        // of day is dropped.
        if (const TDateTime birthday = entry->GetBirthday(); birthday != 0)
            table.SetValue(ColBirthday, DatePart(birthday));
        table.SetValue(ColAddress, ExportAddressOf(*entry, delimiters, text));
        table.SetValue(ColEmail, kind(FieldKind::Email));
        table.SetValue(ColWeb, kind(FieldKind::WebAddress));
        table.SetValue(ColNote, kind(FieldKind::Note));
        table.SetValue(ColCompany, entry->GetCompany());
        table.SetValue(ColJobTitle, entry->GetJobTitle());
        table.SetValue(ColInternetPhone, kind(FieldKind::InternetTelephone));
        table.SetValue(ColShareView, kind(FieldKind::ShareView));
        table.SetValue(ColSip, kind(FieldKind::Sip));
        // Video and web calls share a column. The delimiter after each value keeps the two lists
        // apart when they are joined.
        table.SetValue(ColVideoCall, kind(FieldKind::VideoCall) + kind(FieldKind::WebCall));
        table.SetValue(ColPushToTalk, kind(FieldKind::PushToTalk));
        table.SetValue(ColPager, kind(FieldKind::Pager));
        // Runs once the row's values are all set, so the callback can count on a filled row.
        if (afterRow)
            afterRow();
    }
    table.First();
}
