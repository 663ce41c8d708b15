// The field kinds of a CSV file's column titles: the titles of the
// program's own contact table export first, exactly as it writes them; then
// any title compared by its letters and digits alone (case, blanks and
// punctuation aside), against the export's titles and the titles address
// books, mail programs and office suites write.

#include "contacts/files/CSVContactImport.h"

#include "contacts/files/PhonebookExportCells.h"

#include <QHash>

namespace {

// A title by its letters and digits, case folded: "E-mail Address",
// "e-mail address" and "Email address" are one title.
QString TitleKey(const QString &title)
{
    QString key;
    key.reserve(title.size());
    for (const QChar c : title) {
        if (c.isLetterOrNumber())
            key += c.toCaseFolded();
    }
    return key;
}

constexpr int General = FieldLocation::General;
constexpr int HomePlace = FieldLocation::Home;
constexpr int BusinessPlace = FieldLocation::Business;

struct TTitle
{
    const char *Title;
    TFieldKind Kind;
    int Location;
};

// Titles other programs write, as they write them (the comparison folds
// case and drops blanks and punctuation). A title that names its place
// (home, business) takes it; "Title" is a name's prefix, as the mail
// programs' exports have it.
constexpr TTitle kOtherTitles[] = {
    // names
    {"First Name", FieldKind::FirstName, General},
    {"Given Name", FieldKind::FirstName, General},
    {"Forename", FieldKind::FirstName, General},
    {"Vorname", FieldKind::FirstName, General},
    {"Last Name", FieldKind::LastName, General},
    {"Surname", FieldKind::LastName, General},
    {"Family Name", FieldKind::LastName, General},
    {"Nachname", FieldKind::LastName, General},
    {"Middle Name", FieldKind::MiddleName, General},
    {"Additional Name", FieldKind::MiddleName, General},
    {"Weitere Vornamen", FieldKind::MiddleName, General},
    {"Title", FieldKind::NamePrefix, General},
    {"Name Prefix", FieldKind::NamePrefix, General},
    {"Anrede", FieldKind::NamePrefix, General},
    {"Name Suffix", FieldKind::NameSuffix, General},
    {"Nick Name", FieldKind::Nickname, General},
    {"Spitzname", FieldKind::Nickname, General},
    // work
    {"Company Name", FieldKind::Company, General},
    {"Organization", FieldKind::Company, General},
    {"Organisation", FieldKind::Company, General},
    {"Organization 1 - Name", FieldKind::Company, General},
    {"Firma", FieldKind::Company, General},
    {"Job Title", FieldKind::JobTitle, General},
    {"Organization 1 - Title", FieldKind::JobTitle, General},
    {"Position", FieldKind::JobTitle, General},
    {"Department", FieldKind::Department, General},
    {"Organization 1 - Department", FieldKind::Department, General},
    {"Abteilung", FieldKind::Department, General},
    // numbers
    {"Mobile Phone", FieldKind::Mobile, General},
    {"Mobile", FieldKind::Mobile, General},
    {"Mobile Number", FieldKind::Mobile, General},
    {"Cell Phone", FieldKind::Mobile, General},
    {"Cellular Phone", FieldKind::Mobile, General},
    {"Mobiltelefon", FieldKind::Mobile, General},
    {"Handy", FieldKind::Mobile, General},
    {"Phone", FieldKind::Telephone, General},
    {"Telephone", FieldKind::Telephone, General},
    {"Phone Number", FieldKind::Telephone, General},
    {"Primary Phone", FieldKind::Telephone, General},
    {"Other Phone", FieldKind::Telephone, General},
    {"Telefon", FieldKind::Telephone, General},
    {"Home Phone", FieldKind::Telephone, HomePlace},
    {"Home Phone 2", FieldKind::Telephone, HomePlace},
    {"Telefon privat", FieldKind::Telephone, HomePlace},
    {"Business Phone", FieldKind::Telephone, BusinessPlace},
    {"Business Phone 2", FieldKind::Telephone, BusinessPlace},
    {"Work Phone", FieldKind::Telephone, BusinessPlace},
    {"Company Main Phone", FieldKind::Telephone, BusinessPlace},
    {"Telefon geschäftlich", FieldKind::Telephone, BusinessPlace},
    {"Fax Number", FieldKind::Fax, General},
    {"Other Fax", FieldKind::Fax, General},
    {"Home Fax", FieldKind::Fax, HomePlace},
    {"Fax privat", FieldKind::Fax, HomePlace},
    {"Business Fax", FieldKind::Fax, BusinessPlace},
    {"Work Fax", FieldKind::Fax, BusinessPlace},
    {"Fax geschäftlich", FieldKind::Fax, BusinessPlace},
    {"Pager Number", FieldKind::Pager, General},
    {"Car Phone", FieldKind::CarTelephone, General},
    {"Autotelefon", FieldKind::CarTelephone, General},
    {"Assistant's Phone", FieldKind::AssistantTelephone, General},
    // addresses and notes
    {"E-mail", FieldKind::Email, General},
    {"E-mail Address", FieldKind::Email, General},
    {"E-mail 2 Address", FieldKind::Email, General},
    {"E-mail 3 Address", FieldKind::Email, General},
    {"E-mail 1 - Value", FieldKind::Email, General},
    {"E-mail 2 - Value", FieldKind::Email, General},
    {"Primary Email", FieldKind::Email, General},
    {"Secondary Email", FieldKind::Email, General},
    {"E-Mail-Adresse", FieldKind::Email, General},
    {"E-Mail 2: Adresse", FieldKind::Email, General},
    {"Web Page", FieldKind::WebAddress, General},
    {"Web Page 1", FieldKind::WebAddress, General},
    {"Web Page 2", FieldKind::WebAddress, General},
    {"Website", FieldKind::WebAddress, General},
    {"Website 1 - Value", FieldKind::WebAddress, General},
    {"Homepage", FieldKind::WebAddress, General},
    {"URL", FieldKind::WebAddress, General},
    {"Webseite", FieldKind::WebAddress, General},
    {"Note", FieldKind::Note, General},
    {"Comments", FieldKind::Note, General},
    {"Notizen", FieldKind::Note, General},
    {"Birth Date", FieldKind::Birthday, General},
    {"Date of Birth", FieldKind::Birthday, General},
    {"Geburtstag", FieldKind::Birthday, General},
    {"Anniversary", FieldKind::Anniversary, General},
    {"Jahrestag", FieldKind::Anniversary, General},
    {"Spouse", FieldKind::Spouse, General},
    {"Partner", FieldKind::Spouse, General},
    {"Children", FieldKind::Children, General},
    {"Kinder", FieldKind::Children, General},
    {"Assistant's Name", FieldKind::Assistant, General},
    // postal addresses by their parts
    {"Home Street", FieldKind::Street, HomePlace},
    {"Home Address", FieldKind::Street, HomePlace},
    {"Home City", FieldKind::City, HomePlace},
    {"Home State", FieldKind::Region, HomePlace},
    {"Home Postal Code", FieldKind::PostalCode, HomePlace},
    {"Home ZipCode", FieldKind::PostalCode, HomePlace},
    {"Home Country/Region", FieldKind::Country, HomePlace},
    {"Home Country", FieldKind::Country, HomePlace},
    {"Home PO Box", FieldKind::PostOfficeBox, HomePlace},
    {"Straße privat", FieldKind::Street, HomePlace},
    {"Ort privat", FieldKind::City, HomePlace},
    {"Postleitzahl privat", FieldKind::PostalCode, HomePlace},
    {"Land privat", FieldKind::Country, HomePlace},
    {"Business Street", FieldKind::Street, BusinessPlace},
    {"Work Address", FieldKind::Street, BusinessPlace},
    {"Business City", FieldKind::City, BusinessPlace},
    {"Work City", FieldKind::City, BusinessPlace},
    {"Business State", FieldKind::Region, BusinessPlace},
    {"Work State", FieldKind::Region, BusinessPlace},
    {"Business Postal Code", FieldKind::PostalCode, BusinessPlace},
    {"Work ZipCode", FieldKind::PostalCode, BusinessPlace},
    {"Business Country/Region", FieldKind::Country, BusinessPlace},
    {"Business Country", FieldKind::Country, BusinessPlace},
    {"Work Country", FieldKind::Country, BusinessPlace},
    {"Business PO Box", FieldKind::PostOfficeBox, BusinessPlace},
    {"Straße geschäftlich", FieldKind::Street, BusinessPlace},
    {"Ort geschäftlich", FieldKind::City, BusinessPlace},
    {"Postleitzahl geschäftlich", FieldKind::PostalCode, BusinessPlace},
    {"Land geschäftlich", FieldKind::Country, BusinessPlace},
    {"Other Street", FieldKind::Street, General},
    {"Other City", FieldKind::City, General},
    {"Other State", FieldKind::Region, General},
    {"Other Postal Code", FieldKind::PostalCode, General},
    {"Other Country/Region", FieldKind::Country, General},
    {"State", FieldKind::Region, General},
    {"ZIP", FieldKind::PostalCode, General},
    {"Zip Code", FieldKind::PostalCode, General},
    // a web mail's numbers and addresses, each value after the column of
    // its type
    {"E-mail 1 - Type", CSVValueTypeKind, General},
    {"E-mail 2 - Type", CSVValueTypeKind, General},
    {"E-mail 3 - Type", CSVValueTypeKind, General},
    {"Phone 1 - Type", CSVValueTypeKind, General},
    {"Phone 1 - Value", FieldKind::Telephone, General},
    {"Phone 2 - Type", CSVValueTypeKind, General},
    {"Phone 2 - Value", FieldKind::Telephone, General},
    {"Phone 3 - Type", CSVValueTypeKind, General},
    {"Phone 3 - Value", FieldKind::Telephone, General},
    {"Phone 4 - Type", CSVValueTypeKind, General},
    {"Phone 4 - Value", FieldKind::Telephone, General},
    {"Phone 5 - Type", CSVValueTypeKind, General},
    {"Phone 5 - Value", FieldKind::Telephone, General},
    {"E-mail 3 - Value", FieldKind::Email, General},
    {"Website 2 - Value", FieldKind::WebAddress, General},
};

// The column kind a title of the program's own export stands for; no value
// for another title.
int OwnColumnKind(const TPhonebookExportColumn &column)
{
    if (column.Kind == FieldKind::Unknown)
        return CSVCallerGroupKind;
    return CSVColumnKind(column.Kind, column.Location);
}

const char *OwnTitle(const TPhonebookExportColumn &column)
{
    return column.Label && *column.Label ? column.Label : column.Name;
}

// Every title by its key: the export's own first, so that no other
// program's title takes one of the program's own.
const QHash<QString, int> &KindsByKey()
{
    static const QHash<QString, int> kinds = [] {
        QHash<QString, int> byKey;
        for (const TPhonebookExportColumn &column : PhonebookExportColumns()) {
            byKey.insert(TitleKey(QLatin1String(column.Name)), OwnColumnKind(column));
            byKey.insert(TitleKey(QLatin1String(OwnTitle(column))), OwnColumnKind(column));
        }
        for (const TTitle &title : kOtherTitles) {
            const QString key = TitleKey(QString::fromUtf8(title.Title));
            if (!byKey.contains(key))
                byKey.insert(key, CSVColumnKind(title.Kind, title.Location) | CSVOneValueCells);
        }
        return byKey;
    }();
    return kinds;
}

} // namespace

int CSVKindOfTitle(const QString &title)
{
    // The export's columns name their kinds and places; every title the
    // export writes comes back exactly, so the program's own file imports
    // whole.
    for (const TPhonebookExportColumn &column : PhonebookExportColumns()) {
        if (title == QLatin1String(OwnTitle(column)))
            return OwnColumnKind(column);
    }
    const QString key = TitleKey(title);
    return key.isEmpty() ? 0 : KindsByKey().value(key, 0);
}

QStringList CSVTitlesLeftOut(const QStringList &titles, const QList<int> &kinds)
{
    QStringList left;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QString title = titles.at(i).trimmed();
        if (!title.isEmpty() && (i >= kinds.size() || kinds.at(i) == 0))
            left << title;
    }
    return left;
}
