// The cells the contacts' table exports write: a contact's values in each
// column, joined by the delimiters, and one line each for the CSV and text
// files.

#include "PhonebookTestContacts.h"

#include "contacts/model/Phonebook.h"
#include "contacts/files/PhonebookExportCells.h"
#include "link/core/DateTimeValue.h"

#include <QDate>

#include <map>
#include <tuple>

#include <gtest/gtest.h>

// The one-line formats (CSV, text) put the enter replacement for each line
// break, of whichever form, so no two lines of a note are glued; the other
// formats keep the value as it is.
TEST(PhonebookExportValues, EachLineBreakOfAOneLineValueBecomesTheEnterReplacement)
{
    const struct {
        const char *note;
        const char *oneLine;
    } cases[] = {
        {"Met at the fair.\r\nCall after 6 pm.", "Met at the fair._#13_Call after 6 pm. "},
        {"Met at the fair.\nCall after 6 pm.", "Met at the fair._#13_Call after 6 pm. "},
        {"Met at the fair.\rCall after 6 pm.", "Met at the fair._#13_Call after 6 pm. "},
        {"a\n\nb\r\n\r\nc\n", "a_#13__#13_b_#13__#13_c_#13_ "},
        {"one line", "one line "},
    };
    const TPhonebookExportDelimiters delimiters;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.note);
        TSymbianPhonebookEntry entry;
        entry.Fields().AddNewField(-1, QString(), S(c.note), 0, FieldKind::Note, FieldLocation::General, false, 0);
        EXPECT_EQ(NumbersOfKind(entry, FieldKind::Note, delimiters, true), S(c.oneLine));
        EXPECT_EQ(NumbersOfKind(entry, FieldKind::Note, delimiters, false), S(c.note) + u' ');
    }
}

TEST(PhonebookExportCells, EachColumnHoldsItsValues)
{
    // The addresses are written in the format of the contact's phonebook.
    TSymbianPhonebook book;
    auto made = std::make_unique<TSymbianPhonebookEntry>();
    TSymbianPhonebookEntry *ann = made.get();
    book.AddEntry(std::move(made), true);
    ann->SetFirstName(S("Ann"));
    ann->SetLastName(S("Lee"));
    ann->SetCompany(S("Acme"));
    ann->SetJobTitle(S("Boss"));
    ann->SetBirthday(EncodeDateTime(QDate(1980, 2, 3), QTime(0, 0)));
    AddField(ann, FieldKind::Mobile, S("+111"));
    AddField(ann, FieldKind::Telephone, S("555"));
    AddField(ann, FieldKind::Mobile, S("+222"), FieldLocation::Home);
    AddField(ann, FieldKind::Note, S("a\r\nb"));
    AddField(ann, FieldKind::Street, S("G"));
    AddField(ann, FieldKind::WebCall, S("w31"));
    AddField(ann, FieldKind::VideoCall, S("v33"));
    TPhonebookExportDelimiters delimiters;
    delimiters.Numbers = S("; ");

    const QList<QVariant> cells = PhonebookExportCells(*ann, delimiters, true, S("Work, Friends"));

    const QList<TPhonebookExportColumn> &columns = PhonebookExportColumns();
    ASSERT_EQ(cells.size(), columns.size());
    const std::map<QByteArray, QVariant> expected = {
        {"FirstName", S("Ann")},
        {"MiddleName", QString()},
        {"LastName", S("Lee")},
        {"CG_Name", S("Work, Friends")},
        {"General", S("555; ")},
        {"Mobile", S("+111; ")},
        {"HomeMobile", S("+222; ")},
        {"WorkMobile", QString()},
        {"Fax", QString()},
        {"Birthday", QDate(1980, 2, 3)},
        // The address goes in its parts, each in its place's column.
        {"Address", QString()},
        {"Street", S("G")},
        {"HomeStreet", QString()},
        // Notes may hold blanks: the address delimiter parts them.
        {"Note", S("a_#13_b")},
        {"Company", S("Acme")},
        {"JobTitle", S("Boss")},
        {"VideoCall", S("v33; ")},
        {"WebCall", S("w31; ")},
        {"Pager", QString()},
    };
    for (int column = 0; column < columns.size(); ++column) {
        const auto value = expected.find(QByteArray(columns.at(column).Name));
        if (value != expected.end()) {
            EXPECT_EQ(cells.at(column), value->second) << columns.at(column).Name;
        }
        EXPECT_EQ(columns.at(column).Date, cells.at(column).typeId() == QMetaType::QDate) << columns.at(column).Name;
    }
}

// Twenty columns are always written; each further one names a kind at a
// place, and its name stays apart from every other one in the ten
// characters a dBASE file keeps.
TEST(PhonebookExportCells, FurtherColumnsNameTheirPlaceAndStayApart)
{
    const QList<TPhonebookExportColumn> &columns = PhonebookExportColumns();
    QStringList titles;
    QStringList shortNames;
    for (int column = 0; column < columns.size(); ++column) {
        const TPhonebookExportColumn &c = columns.at(column);
        EXPECT_EQ(c.Optional, column >= 20) << c.Name;
        titles << QLatin1String(*c.Label ? c.Label : c.Name);
        shortNames << QString::fromLatin1(c.Name).toUpper().left(10);
    }
    titles.removeDuplicates();
    shortNames.removeDuplicates();
    EXPECT_EQ(titles.size(), columns.size());
    EXPECT_EQ(shortNames.size(), columns.size());
    for (const auto &[title, kind, location] :
         {std::tuple{"Mobile phones (home)", FieldKind::Mobile, FieldLocation::Home},
          std::tuple{"General phones (business)", FieldKind::Telephone, FieldLocation::Business},
          std::tuple{"Street (business)", FieldKind::Street, FieldLocation::Business},
          std::tuple{"Postal code", FieldKind::PostalCode, FieldLocation::General},
          std::tuple{"Web calls", FieldKind::WebCall, FieldLocation::General}}) {
        const qsizetype column = titles.indexOf(QLatin1String(title));
        ASSERT_GE(column, 0) << title;
        EXPECT_EQ(columns.at(column).Kind, kind) << title;
        EXPECT_EQ(columns.at(column).Location, location) << title;
    }
}

// No birthday, and no caller groups asked for: those cells hold nothing,
// which a table tells from an empty text.
TEST(PhonebookExportCells, MissingValuesAreNullCells)
{
    TSymbianPhonebookEntry bob;
    bob.SetFirstName(S("Bob"));
    const QList<QVariant> cells = PhonebookExportCells(bob, {}, false, std::nullopt);
    const QList<TPhonebookExportColumn> &columns = PhonebookExportColumns();
    ASSERT_EQ(cells.size(), columns.size());
    QStringList nulls;
    for (int column = 0; column < columns.size(); ++column) {
        if (!cells.at(column).isValid())
            nulls << QLatin1String(columns.at(column).Name);
    }
    EXPECT_EQ(nulls, (QStringList{S("CG_Name"), S("Birthday")}));
    // Groups asked for but none: an empty text.
    const QList<QVariant> grouped = PhonebookExportCells(bob, {}, false, QString());
    for (int column = 0; column < columns.size(); ++column) {
        if (qstrcmp(columns.at(column).Name, "CG_Name") == 0) {
            EXPECT_EQ(grouped.at(column), QVariant(QString()));
        }
    }
}
