// One person brought in through two import paths (the CSV import of the
// program's own table export, of an older one that has the address on one
// line, and the vCard import), or through one twice, is one contact that
// holds each value once.

#include "PhonebookTestContacts.h"

#include "contacts/files/CSVContactImport.h"
#include "contacts/files/ContactVCards.h"
#include "contacts/model/Phonebook.h"
#include "contacts/files/PhonebookExportCells.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QStringList ImportedFieldFacts(const TSymbianPhonebookEntry &entry)
{
    QStringList facts;
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        if (!field->GetValueText().isEmpty())
            facts << QStringLiteral("%1@%2 %3").arg(field->GetKind()).arg(field->GetLocation()).arg(field->GetValueText());
    }
    facts.sort();
    return facts;
}

// The contact as the CSV import reads its row of the table export.
void ImportExportedCSVRow(const TSymbianPhonebookEntry &source, TSymbianPhonebook &book)
{
    QStringList cells;
    QList<int> kinds;
    const QList<QVariant> values = PhonebookExportCells(source, {}, true, QString());
    const QList<TPhonebookExportColumn> &columns = PhonebookExportColumns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].Optional && values[i].toString().isEmpty())
            continue;
        kinds << CSVKindOfTitle(QLatin1String(*columns[i].Label ? columns[i].Label : columns[i].Name));
        cells << (values[i].typeId() == QMetaType::QDate ? values[i].toDate().toString(QStringLiteral("dd.MM.yyyy"))
                                                         : values[i].toString());
    }
    TCSVImportRules rules;
    rules.Locale = QLocale::c();
    book.AddEntry(CSVContactOfRow(cells, kinds, &book, rules), false);
}

// A row of an older export: the formatted addresses in the one address
// column, general, home and business in turn.
void ImportOlderExportedCSVRow(const TSymbianPhonebookEntry &source, TSymbianPhonebook &book)
{
    const QString address = QStringLiteral("&&%1&&").arg(source.GetAddress(FieldLocation::Home));
    TCSVImportRules rules;
    rules.Locale = QLocale::c();
    book.AddEntry(CSVContactOfRow({source.GetFirstName(), source.GetLastName(), S("+111 "), address,
                                   S("Call after six"), S("ann@example.org ")},
                                  {FieldKind::FirstName, FieldKind::LastName, FieldKind::Mobile,
                                   FieldKind::OneLineAddress, FieldKind::Note, FieldKind::Email},
                                  &book, rules),
                  false);
}

void ImportCardOf(const TSymbianPhonebookEntry &source, TSymbianPhonebook &book)
{
    ImportVCardBytes(GetVCardText(source).toUtf8(), book, 0);
}

} // namespace

TEST(ContactImportPaths, EachValueIsHeldOnce)
{
    TSymbianPhonebook source;
    auto made = std::make_unique<TSymbianPhonebookEntry>();
    TSymbianPhonebookEntry *ann = made.get();
    source.AddEntry(std::move(made), true);
    ann->SetFirstName(S("Ann"));
    ann->SetLastName(S("Lee"));
    AddField(ann, FieldKind::Mobile, S("+111"));
    AddField(ann, FieldKind::Note, S("Call after six"));
    AddField(ann, FieldKind::Street, S("1 Main St"), FieldLocation::Home);
    AddField(ann, FieldKind::City, S("Springfield"), FieldLocation::Home);
    AddField(ann, FieldKind::Email, S("ann@example.org"));
    const QStringList held = ImportedFieldFacts(*ann);

    using TPath = std::function<void(const TSymbianPhonebookEntry &, TSymbianPhonebook &)>;
    const struct
    {
        const char *Name;
        TPath First;
        TPath Second;
    } cases[] = {
        {"CSV, then vCard", ImportExportedCSVRow, ImportCardOf},
        {"vCard, then CSV", ImportCardOf, ImportExportedCSVRow},
        {"CSV twice", ImportExportedCSVRow, ImportExportedCSVRow},
        {"vCard twice", ImportCardOf, ImportCardOf},
        {"older CSV, then vCard", ImportOlderExportedCSVRow, ImportCardOf},
        {"vCard, then older CSV", ImportCardOf, ImportOlderExportedCSVRow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TSymbianPhonebook book;
        book.SetModelNumber(NokiaModel);
        c.First(*ann, book);
        const QStringList once = ImportedFieldFacts(*book.GetEntry(0));
        c.Second(*ann, book);
        ASSERT_EQ(book.Count(), 1);
        EXPECT_EQ(ImportedFieldFacts(*book.GetEntry(0)), once);
    }
    // The program's own files give every field back at its place.
    TSymbianPhonebook book;
    ImportExportedCSVRow(*ann, book);
    EXPECT_EQ(ImportedFieldFacts(*book.GetEntry(0)), held);
}
