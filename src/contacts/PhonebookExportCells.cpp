/*
 * Turns one contact into a row of export cells and describes the columns those cells belong to.
 * The row and the column table are tied only by position, through the Col constants. The caller
 * passes in the delimiters, usually read from the options by Current(), and a text flag that makes
 * NumbersOfKind fold line breaks. Lists of numbers are gathered field by field, and the address
 * cell is joined from three fixed locations plus the one-line addresses.
 */
#include "contacts/PhonebookExportCells.h"

#include "contacts/PhoneNumber.h"
#include "contacts/PhonebookEntry.h"
#include "link/core/DateTimeValue.h"
#include "options/OptionsModel.h"

namespace {

// Column positions in PhonebookExportColumns().
enum : int {
    // The order must match the table in PhonebookExportColumns() entry for entry: ColBirthday is
    // 7, and the eighth entry there is Birthday. A column added in one place only would shift the
    // cells after it under wrong headings. ColCount stays last, since it sizes the row.
    ColFirstName, ColMiddleName, ColLastName, ColGroups, ColGeneral, ColMobile, ColFax, ColBirthday, ColAddress,
    ColEmail, ColWeb, ColNote, ColCompany, ColJobTitle, ColInternetPhone, ColShareView, ColSip, ColVideoCall,
    ColPushToTalk, ColPager, ColCount,
};

// The one-line formats keep a record on one line: each line break, a CR LF
// pair or a CR or LF alone (a note read from the phone ends its lines with
// LF), becomes the enter replacement, which the CSV import turns back.
QString OneLine(QString value, const TPhonebookExportDelimiters &delimiters)
{
    // Pairs go first: "a\r\nb" becomes "a\nb" and yields one replacement, where handling CR and LF
    // singly would yield two.
    value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    value.replace(QLatin1Char('\n'), delimiters.EnterReplacement);
    return value;
}

} // namespace

namespace {

// What a column of lists or notes holds: any note a phone keeps, and more
// numbers than a contact card has. The text exports give these columns
// their own narrow widths, so the size is only what a cell keeps.
constexpr int LongColumn = 8192;

} // namespace

const QList<TPhonebookExportColumn> &PhonebookExportColumns()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QList<TPhonebookExportColumn> columns = {
        {"FirstName", "First name", false, 50},
        {"MiddleName", "", false, 50},
        {"LastName", "", false, 50},
        {"CG_Name", "Caller group name", false, 250},
        {"General", "General phones", false, LongColumn},
        {"Mobile", "Mobile phones", false, 250},
        {"Fax", "Fax phones", false, LongColumn},
        {"Birthday", "", true, 0},
        {"Address", "", false, LongColumn},
        {"EMail", "E-mail addresses", false, LongColumn},
        {"WWW", "", false, 250},
        {"Note", "Notes", false, LongColumn},
        {"Company", "", false, 50},
        {"JobTitle", "", false, 50},
        {"InternetPhone", "Internet phones", false, 50},
        {"ShareView", "Share view", false, 50},
        {"SIP", "", false, 50},
        {"VideoCall", "Video calls", false, 50},
        {"PTT", "PTT addresses", false, 50},
        {"Pager", "", false, 50},
    };
    return columns;
}

TPhonebookExportDelimiters TPhonebookExportDelimiters::Current()
{
    const TPhonebookPage &page = OptionsModel().Phonebook;
    return {page.PhoneNumbersDelimiter, page.PhoneNotesDelimiter, page.EnterReplacement};
}

// Each value is followed by the delimiter, the last one too: "1" and "2" with ";" give "1;2;". A
// contact without fields of this kind gives an empty string.
QString NumbersOfKind(const TSymbianPhonebookEntry &entry, TFieldKind kind,
                      const TPhonebookExportDelimiters &delimiters, bool text)
{
    QString values;
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        if (field && field->GetKind() == kind)
            values += field->GetValueText() + delimiters.Numbers;
    }
    // Folding the joined string also replaces a line break inside the delimiter itself.
    return text ? OneLine(values, delimiters) : values;
}

QString ExportAddressOf(const TSymbianPhonebookEntry &entry, const TPhonebookExportDelimiters &delimiters,
                        bool text)
{
    QString address;
    // An empty location still adds its delimiter, so the position tells which address it is. With
    // "|" and only a home address X this gives "|X||".
    for (int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business})
        address += entry.GetAddress(location) + delimiters.Address;
    address += NumbersOfKind(entry, FieldKind::OneLineAddress, delimiters, text);
    // Removes one trailing delimiter only, so "|X||" ends as "|X|" and the places of empty
    // addresses before it remain.
    if (!delimiters.Address.isEmpty() && address.endsWith(delimiters.Address))
        address.chop(delimiters.Address.size());
    return address;
}

QList<QVariant> PhonebookExportCells(const TSymbianPhonebookEntry &entry, const TPhonebookExportDelimiters &delimiters,
                                     bool text, const std::optional<QString> &groupNames)
{
    const auto kind = [&](TFieldKind fieldKind) { return NumbersOfKind(entry, fieldKind, delimiters, text); };
    // Every cell starts as an invalid QVariant, and one that is not filled below stays so, which
    // differs from an empty string.
    QList<QVariant> cells(ColCount);
    cells[ColFirstName] = entry.GetFirstName();
    cells[ColMiddleName] = entry.GetMiddleName();
    cells[ColLastName] = entry.GetLastName();
    // Without group names from the caller the cell stays unset.
    if (groupNames)
        cells[ColGroups] = *groupNames;
    cells[ColGeneral] = kind(FieldKind::Telephone);
    cells[ColMobile] = kind(FieldKind::Mobile);
    cells[ColFax] = kind(FieldKind::Fax);
    // A birthday of 0 means none is recorded; the cell is left unset instead of showing a date
    // made from zero.
    if (const TDateTime birthday = entry.GetBirthday(); birthday != 0)
        cells[ColBirthday] = DatePart(birthday);
    cells[ColAddress] = ExportAddressOf(entry, delimiters, text);
    cells[ColEmail] = kind(FieldKind::Email);
    cells[ColWeb] = kind(FieldKind::WebAddress);
    cells[ColNote] = kind(FieldKind::Note);
    cells[ColCompany] = entry.GetCompany();
    cells[ColJobTitle] = entry.GetJobTitle();
    cells[ColInternetPhone] = kind(FieldKind::InternetTelephone);
    cells[ColShareView] = kind(FieldKind::ShareView);
    cells[ColSip] = kind(FieldKind::Sip);
    // Both kinds share one column. Plain concatenation works because each list ends with its
    // delimiter: "1;" and "2;" give "1;2;".
    cells[ColVideoCall] = kind(FieldKind::VideoCall) + kind(FieldKind::WebCall);
    cells[ColPushToTalk] = kind(FieldKind::PushToTalk);
    cells[ColPager] = kind(FieldKind::Pager);
    return cells;
}
