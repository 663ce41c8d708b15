// The fields the contact import gives a CSV file's columns: the titles of
// the program's own contact table export, and whole files imported as the
// import window imports them, pinned by golden files.

#include "contacts/files/CSVContactImport.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/files/PhonebookExportCells.h"
#include "link/core/DateTimeValue.h"
#include "support/Golden.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

#include <map>

TEST(CSVImportTitles, ExportTitlesGiveTheirKinds)
{
    EXPECT_EQ(CSVKindOfTitle(S("First name")), FieldKind::FirstName);
    EXPECT_EQ(CSVKindOfTitle(S("LastName")), FieldKind::LastName);
    EXPECT_EQ(CSVKindOfTitle(S("Mobile phones")), FieldKind::Mobile);
    // The export's own titles in another case or spelling still name their kind.
    EXPECT_EQ(CSVKindOfTitle(S("mobile phones")), FieldKind::Mobile);
    EXPECT_EQ(CSVKindOfTitle(S("E-Mail Addresses")), FieldKind::Email);
    EXPECT_EQ(CSVKindOfTitle(S("Caller group name")), CSVCallerGroupKind);
    // Every title the export writes: the kind of the fields it holds.
    const std::map<QByteArray, TFieldKind> kinds = {
        {"FirstName", FieldKind::FirstName}, {"MiddleName", FieldKind::MiddleName},
        {"LastName", FieldKind::LastName},   {"General", FieldKind::Telephone},
        {"Mobile", FieldKind::Mobile},       {"Fax", FieldKind::Fax},
        {"Birthday", FieldKind::Birthday},   {"Address", FieldKind::OneLineAddress},
        {"EMail", FieldKind::Email},         {"WWW", FieldKind::WebAddress},
        {"Note", FieldKind::Note},           {"Company", FieldKind::Company},
        {"JobTitle", FieldKind::JobTitle},   {"CG_Name", CSVCallerGroupKind},
        {"Pager", FieldKind::Pager},         {"InternetPhone", FieldKind::InternetTelephone},
        {"ShareView", FieldKind::ShareView}, {"SIP", FieldKind::Sip},
        {"VideoCall", FieldKind::VideoCall}, {"PTT", FieldKind::PushToTalk},
    };
    for (const TPhonebookExportColumn &column : PhonebookExportColumns()) {
        const QString title = QLatin1String(*column.Label ? column.Label : column.Name);
        if (column.Optional) {
            // A value at its place, or an address part: the kind at that place.
            EXPECT_EQ(CSVKindOfTitle(title), CSVColumnKind(column.Kind, column.Location)) << column.Name;
            continue;
        }
        const auto kind = kinds.find(QByteArray(column.Name));
        EXPECT_EQ(CSVKindOfTitle(title), kind == kinds.end() ? 0 : kind->second) << column.Name;
    }
    EXPECT_EQ(CSVKindOfTitle(S("Mobile phones (home)")), CSVColumnKind(FieldKind::Mobile, FieldLocation::Home));
    EXPECT_EQ(CSVKindOfTitle(S("City (business)")), CSVColumnKind(FieldKind::City, FieldLocation::Business));
    EXPECT_EQ(CSVKindOfTitle(S("Web calls")), FieldKind::WebCall);
}

// The titles other programs write: an office suite's mail program, an
// address book, a web mail's export and the German forms; case, blanks and
// punctuation aside. A title that names no field stays left out, and is
// named as such.
TEST(CSVImportTitles, OtherProgramsTitlesGiveTheirKinds)
{
    const struct
    {
        const char *title;
        int kind;
    } rows[] = {
        {"First Name", FieldKind::FirstName},
        {"first name", FieldKind::FirstName},
        {"Given Name", FieldKind::FirstName},
        {"Last Name", FieldKind::LastName},
        {"Family Name", FieldKind::LastName},
        {"Mobile Phone", FieldKind::Mobile},
        {"MOBILE  PHONE", FieldKind::Mobile},
        {"Mobile Number", FieldKind::Mobile},
        {"E-mail Address", FieldKind::Email},
        {"Email Address", FieldKind::Email},
        {"E-mail 2 Address", FieldKind::Email},
        {"Primary Email", FieldKind::Email},
        {"Home Phone", CSVColumnKind(FieldKind::Telephone, FieldLocation::Home)},
        {"Business Phone", CSVColumnKind(FieldKind::Telephone, FieldLocation::Business)},
        {"Work Phone", CSVColumnKind(FieldKind::Telephone, FieldLocation::Business)},
        {"Business Fax", CSVColumnKind(FieldKind::Fax, FieldLocation::Business)},
        {"Business Country/Region", CSVColumnKind(FieldKind::Country, FieldLocation::Business)},
        {"Home ZipCode", CSVColumnKind(FieldKind::PostalCode, FieldLocation::Home)},
        {"Title", FieldKind::NamePrefix},
        {"Job Title", FieldKind::JobTitle},
        {"Web Page", FieldKind::WebAddress},
        {"Vorname", FieldKind::FirstName},
        {"E-Mail-Adresse", FieldKind::Email},
        {"Telefon geschäftlich", CSVColumnKind(FieldKind::Telephone, FieldLocation::Business)},
        {"Phone 1 - Value", FieldKind::Telephone},
        {"Phone 2 - Type", CSVValueTypeKind},
        {"Categories", 0},
        {"Sensitivity", 0},
        {"", 0},
        {" - ", 0},
    };
    // Each such column of numbers or addresses holds one value a cell: no
    // number is cut at its blanks. The export's own titles keep their lists
    // of values.
    for (const auto &row : rows) {
        const int kind = CSVKindOfTitle(QString::fromUtf8(row.title));
        EXPECT_EQ(kind & ~CSVOneValueCells, row.kind) << row.title;
        const TFieldKind field = CSVKindOfColumn(row.kind);
        if (field == FieldKind::Mobile || field == FieldKind::Telephone || field == FieldKind::Fax
            || field == FieldKind::Email) {
            EXPECT_TRUE(CSVCellHoldsOneValue(kind)) << row.title;
        }
    }
    EXPECT_FALSE(CSVCellHoldsOneValue(CSVKindOfTitle(S("Mobile phones"))));

    const QStringList titles = {S("First Name"), S("Categories"), S(""), S("Sensitivity")};
    QList<int> kinds;
    for (const QString &title : titles)
        kinds << CSVKindOfTitle(title);
    EXPECT_EQ(CSVTitlesLeftOut(titles, kinds), QStringList({S("Categories"), S("Sensitivity")}));
}

namespace {

// What the import makes of a file, as the window reads it with the first
// row as titles: the delimiters found, each column's kind and every
// contact's fields, a line each.
QByteArray ImportedContactsText(const QString &path)
{
    QString text;
    QString error;
    if (!DecodeCSVText(ReadTestFile(path), text, error))
        return "refused: " + error.toUtf8() + '\n';
    const QStringList lines = CSVPhysicalLines(text);
    const TCSVDetectedDelimiters found =
        lines.isEmpty() ? TCSVDetectedDelimiters{} : DetectCSVDelimiters(lines[0], lines.size() > 1 ? &lines[1] : nullptr);
    TCSVTable table;
    if (!table.Split(text, CSVColumnDelimiter(qMax(found.Column, 0)), CSVTextDelimiter(qMax(found.Text, 0))))
        return "refused: the file ends inside a quoted cell\n";
    QByteArray out = QStringLiteral("delimiters %1 %2\nkinds").arg(found.Column).arg(found.Text).toUtf8();
    QList<int> kinds;
    for (const QString &title : table.Cells(0)) {
        kinds.append(CSVKindOfTitle(title));
        out += ' ' + QByteArray::number(kinds.last());
    }
    out += '\n';
    if (const QStringList left = CSVTitlesLeftOut(table.Cells(0), kinds); !left.isEmpty())
        out += "left out " + left.join(QLatin1String(", ")).toUtf8() + '\n';
    TSymbianPhonebook book;
    TCSVImportRules rules;
    rules.Locale = QLocale::c();
    for (int record = 1; record < table.Count(); ++record) {
        const auto entry = CSVContactOfRow(table.Cells(record), kinds, &book, rules);
        out += "contact";
        if (const TDateTime birthday = entry->GetBirthday(); birthday != 0)
            out += " born " + DatePart(birthday).toString(Qt::ISODate).toUtf8();
        out += '\n';
        const TSymbianPhoneNumberList &fields = entry->Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            const TSymbianPhoneNumber *field = fields.GetField(i);
            if (field->GetKind() == FieldKind::Birthday)
                continue;
            QString value = field->GetValueText();
            value.replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n"));
            out += QStringLiteral("  %1@%2 %3\n").arg(field->GetKind()).arg(field->GetLocation()).arg(value).toUtf8();
        }
    }
    return out;
}

} // namespace

class CSVImportGolden : public GoldenTest
{
};

TEST_P(CSVImportGolden, ContactsOfTheFile)
{
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), ImportedContactsText(GetParam().input), GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(CSVImportGolden, "contacts/csvimport", "*.csv", "*.txt");
