#include "contacts/files/PhonebookExportCells.h"

#include "contacts/model/PhoneNumber.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/DateTimeValue.h"
#include "options/OptionsModel.h"

#include <QCryptographicHash>

#include <algorithm>
#include <array>
#include <list>
#include <tuple>
#include <vector>

namespace {

// The one-line formats keep a record on one line: each line break, a CR LF
// pair or a CR or LF alone (a note read from the phone ends its lines with
// LF), becomes the enter replacement, which the CSV import turns back.
QString OneLine(QString value, const TPhonebookExportDelimiters &delimiters)
{
    // Most values are one line already: they are handed on as they are.
    if (!value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')))
        return value;
    value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    value.replace(QLatin1Char('\n'), delimiters.EnterReplacement);
    return value;
}

// What a column of lists or notes holds: any note a phone keeps, and more
// numbers than a contact card has. The text exports give these columns
// their own narrow widths, so the size is only what a cell keeps.
constexpr int LongColumn = 8192;

// The column of the caller groups' names: no field kind.
constexpr TFieldKind GroupsColumn = FieldKind::Unknown;

// Texts that may hold blanks, which the numbers delimiter (a blank by
// default) would cut apart again: their values are joined by the address
// delimiter.
bool IsTextKind(TFieldKind kind)
{
    return kind == FieldKind::Note || kind == FieldKind::OneLineAddress || kind == FieldKind::Nickname
           || (kind >= FieldKind::PostOfficeBox && kind <= FieldKind::Country);
}

// A located column: the base column's name and label with the place's.
struct TPlaceNames
{
    int Location;
    const char *NamePrefix;
    const char *LabelSuffix;
};
constexpr TPlaceNames Home{FieldLocation::Home, "Home", " (home)"};
constexpr TPlaceNames Business{FieldLocation::Business, "Work", " (business)"};

QList<TPhonebookExportColumn> MakeColumns()
{
    QList<TPhonebookExportColumn> columns = {
        {"FirstName", "First name", false, 50, FieldKind::FirstName},
        {"MiddleName", "", false, 50, FieldKind::MiddleName},
        {"LastName", "", false, 50, FieldKind::LastName},
        {"CG_Name", "Caller group name", false, 250, GroupsColumn},
        {"General", "General phones", false, LongColumn, FieldKind::Telephone},
        {"Mobile", "Mobile phones", false, 250, FieldKind::Mobile},
        {"Fax", "Fax phones", false, LongColumn, FieldKind::Fax},
        {"Birthday", "", true, 0, FieldKind::Birthday},
        {"Address", "", false, LongColumn, FieldKind::OneLineAddress},
        {"EMail", "E-mail addresses", false, LongColumn, FieldKind::Email},
        {"WWW", "", false, 250, FieldKind::WebAddress},
        {"Note", "Notes", false, LongColumn, FieldKind::Note},
        {"Company", "", false, 50, FieldKind::Company},
        {"JobTitle", "", false, 50, FieldKind::JobTitle},
        {"InternetPhone", "Internet phones", false, 50, FieldKind::InternetTelephone},
        {"ShareView", "Share view", false, 50, FieldKind::ShareView},
        {"SIP", "", false, 50, FieldKind::Sip},
        {"VideoCall", "Video calls", false, 50, FieldKind::VideoCall},
        {"PTT", "PTT addresses", false, 50, FieldKind::PushToTalk},
        {"Pager", "", false, 50, FieldKind::Pager},
    };
    // The names stay apart in their first ten characters, which is all a
    // dBASE file keeps of a column's name.
    static const std::array<std::pair<const char *, TFieldKind>, 13> lists{{
        {"General", FieldKind::Telephone},  {"Mobile", FieldKind::Mobile},
        {"Fax", FieldKind::Fax},            {"EMail", FieldKind::Email},
        {"WWW", FieldKind::WebAddress},     {"Note", FieldKind::Note},
        {"Address", FieldKind::OneLineAddress}, {"InternetPhone", FieldKind::InternetTelephone},
        {"ShareView", FieldKind::ShareView}, {"SIP", FieldKind::Sip},
        {"VideoCall", FieldKind::VideoCall}, {"PTT", FieldKind::PushToTalk},
        {"Pager", FieldKind::Pager},
    }};
    // Names and labels are kept as long as the program runs.
    static std::list<QByteArray> texts;
    const auto keep = [](const QByteArray &text) { return texts.emplace_back(text).constData(); };
    const QList<TPhonebookExportColumn> base = columns;
    for (const TPlaceNames &place : {Home, Business}) {
        for (const auto &[name, kind] : lists) {
            for (const TPhonebookExportColumn &column : base) {
                if (qstrcmp(column.Name, name) != 0)
                    continue;
                const char *label = *column.Label ? column.Label : column.Name;
                columns.append({keep(QByteArray(place.NamePrefix) + name), keep(QByteArray(label) + place.LabelSuffix),
                                false, column.Size, kind, place.Location, true});
            }
        }
    }
    // Web calls have a column of their own, so they come back as web calls.
    columns.append({"WebCall", "Web calls", false, 50, FieldKind::WebCall, FieldLocation::General, true});
    for (const TPlaceNames &place : {Home, Business}) {
        columns.append({keep(QByteArray(place.NamePrefix) + "WebCall"),
                        keep(QByteArray("Web calls") + place.LabelSuffix), false, 50, FieldKind::WebCall,
                        place.Location, true});
    }
    static const std::array<std::tuple<const char *, const char *, TFieldKind>, 7> parts{{
        {"POBox", "PO box", FieldKind::PostOfficeBox},
        {"ExtAddress", "Extension", FieldKind::AddressExtension},
        {"Street", "Street", FieldKind::Street},
        {"PostalCode", "Postal code", FieldKind::PostalCode},
        {"City", "City", FieldKind::City},
        {"Region", "Region", FieldKind::Region},
        {"Country", "Country", FieldKind::Country},
    }};
    for (const TPlaceNames &place : {TPlaceNames{FieldLocation::General, "", ""}, Home, Business}) {
        for (const auto &[name, label, kind] : parts) {
            columns.append({keep(QByteArray(place.NamePrefix) + name), keep(QByteArray(label) + place.LabelSuffix),
                            false, 250, kind, place.Location, true});
        }
    }
    // The rest of the name and the strings dialled after a call is taken:
    // without them a contact would come back from its own file poorer.
    columns.append({"Prefix", "", false, 50, FieldKind::NamePrefix, FieldLocation::General, true});
    columns.append({"Suffix", "", false, 50, FieldKind::NameSuffix, FieldLocation::General, true});
    columns.append({"Nickname", "Nicknames", false, 250, FieldKind::Nickname, FieldLocation::General, true});
    columns.append({"DTMF", "DTMF strings", false, 250, FieldKind::Dtmf, FieldLocation::General, true});
    return columns;
}

// A field of the contact with its kind and place, read once for all the
// columns: asking each of seventy columns of every field's kind made the
// export of a large book take most of its time there.
struct TPlacedField
{
    TFieldKind Kind;
    int Location;
    const TSymbianPhoneNumber *Field;
};

std::vector<TPlacedField> PlacedFields(const TSymbianPhonebookEntry &entry)
{
    std::vector<TPlacedField> placed;
    const TSymbianPhoneNumberList &fields = entry.Fields();
    placed.reserve(size_t(std::max(fields.Count(), 0)));
    for (int i = 0; i < fields.Count(); ++i) {
        if (const TSymbianPhoneNumber *field = fields.GetField(i))
            placed.push_back({field->GetKind(), field->GetLocation(), field});
    }
    return placed;
}

// The values of `kind` at `location`, in the contact's field order, joined
// as the column's kind is joined. `numbersParted`: the numbers delimiter
// is one a number may hold and the address delimiter is not.
QString ValuesAt(const std::vector<TPlacedField> &fields, TFieldKind kind, int location,
                 const TPhonebookExportDelimiters &delimiters, bool text, bool numbersParted)
{
    // A number written in groups holds blanks, so the numbers are parted
    // as the texts are when the numbers delimiter is one a number may hold.
    const bool texts = IsTextKind(kind) || numbersParted;
    QString values;
    bool first = true;
    for (const TPlacedField &placed : fields) {
        if (placed.Kind != kind || placed.Location != location)
            continue;
        const QString value = placed.Field->GetValueText();
        if (texts) {
            // An empty part (the editor's placeholder of an address) is no
            // value: it would only leave a stray delimiter.
            if (value.isEmpty())
                continue;
            if (!first)
                values += delimiters.Address;
            values += value;
        } else {
            values += value + delimiters.Numbers;
        }
        first = false;
    }
    // A lone number in groups is marked as parted, so the import does not
    // take its blanks for the numbers delimiter.
    if (texts && !IsTextKind(kind) && values.contains(delimiters.Numbers) && !values.contains(delimiters.Address))
        values += delimiters.Address;
    return text ? OneLine(values, delimiters) : values;
}

} // namespace

bool NumberMayHold(const QString &delimiter)
{
    static const QString dialled = QStringLiteral("+*#pPwW-()./");
    return !delimiter.isEmpty() && std::all_of(delimiter.cbegin(), delimiter.cend(), [](QChar c) {
        return c.isSpace() || c.isDigit() || dialled.contains(c);
    });
}

const QList<TPhonebookExportColumn> &PhonebookExportColumns()
{
    static const QList<TPhonebookExportColumn> columns = MakeColumns();
    return columns;
}

TPhonebookExportDelimiters TPhonebookExportDelimiters::Current()
{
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
        if (field && field->GetKind() == kind)
            values += field->GetValueText() + delimiters.Numbers;
    }
    return text ? OneLine(values, delimiters) : values;
}

QList<QVariant> PhonebookExportCells(const TSymbianPhonebookEntry &entry, const TPhonebookExportDelimiters &delimiters,
                                     bool text, const std::optional<QString> &groupNames)
{
    const QList<TPhonebookExportColumn> &columns = PhonebookExportColumns();
    const std::vector<TPlacedField> fields = PlacedFields(entry);
    const bool numbersParted = NumberMayHold(delimiters.Numbers) && !NumberMayHold(delimiters.Address);
    QList<QVariant> cells(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const TPhonebookExportColumn &column = columns.at(i);
        switch (column.Kind) {
        case GroupsColumn:
            if (groupNames)
                cells[i] = *groupNames;
            break;
        case FieldKind::FirstName:
            cells[i] = entry.GetFirstName();
            break;
        case FieldKind::MiddleName:
            cells[i] = entry.GetMiddleName();
            break;
        case FieldKind::NamePrefix:
            cells[i] = entry.GetPrefix();
            break;
        case FieldKind::NameSuffix:
            cells[i] = entry.GetSuffix();
            break;
        case FieldKind::LastName:
            cells[i] = entry.GetLastName();
            break;
        case FieldKind::Company:
            cells[i] = entry.GetCompany();
            break;
        case FieldKind::JobTitle:
            cells[i] = entry.GetJobTitle();
            break;
        case FieldKind::Birthday:
            if (const TDateTime birthday = entry.GetBirthday(); birthday != 0)
                cells[i] = DatePart(birthday);
            break;
        default:
            cells[i] = ValuesAt(fields, column.Kind, column.Location, delimiters, text, numbersParted);
            break;
        }
    }
    return cells;
}

QByteArray TableValueStamp(const QString &value)
{
    // A number is the same number however another program groups it.
    const QString simple = value.simplified();
    const bool number = std::any_of(simple.cbegin(), simple.cend(), [](QChar c) { return c.isDigit(); })
                        && std::all_of(simple.cbegin(), simple.cend(), [](QChar c) {
                               return c.isDigit() || QStringView(u"+*#pPwW -()./").contains(c);
                           });
    QString compared;
    if (number) {
        for (const QChar c : simple) {
            if (c.isDigit() || c == u'+' || c == u'*' || c == u'#')
                compared += c;
            else if (c.isLetter())
                compared += c.toLower();
        }
    } else {
        compared = simple.toCaseFolded();
    }
    return QCryptographicHash::hash(compared.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
}

bool IsTableValue(const TSymbianPhoneNumber &field)
{
    const TFieldKind kind = field.GetKind();
    return field.ValueType() == TSymbianPhoneNumber::TextValue && !field.ValueText().trimmed().isEmpty()
           && kind != FieldKind::FirstName && kind != FieldKind::LastName && kind != FieldKind::MiddleName;
}

bool RecordTableExport(TSymbianPhonebookEntry &entry)
{
    bool added = false;
    QByteArrayList &stamps = entry.Desktop.TableValues;
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber &field = *fields.GetField(i);
        if (!IsTableValue(field))
            continue;
        const QByteArray stamp = TableValueStamp(field.ValueText());
        if (!stamps.contains(stamp)) {
            stamps.append(stamp);
            added = true;
        }
    }
    if (added && entry.Phonebook())
        entry.Phonebook()->SetSaved(false);
    return added;
}
