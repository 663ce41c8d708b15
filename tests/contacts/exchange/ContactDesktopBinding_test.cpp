// A contact's bookkeeping with its desktop card across a full read of the
// phone: the phone's contacts read against the simulated agent, exported
// into a folder of vCard files, the cards changed there by another program,
// the phone read whole again and the contacts exported once more. The cards
// are read back with an independent reader (python3-vobject).

#include "n7650pbkReadRig.h"

#include "contacts/files/CSVContactImport.h"
#include "contacts/exchange/ImportOptions.h"
#include "contacts/files/PhonebookExportCells.h"
#include "contacts/exchange/DesktopContactExchange.h"
#include "platform/Registry.h"
#include "support/PythonModule.h"
#include "support/TestFiles.h"
#include "support/VobjectCard.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString BindingStoreKey = QStringLiteral("Software\\Zandrel\\Desktop");

class ContactDesktopBindingTest : public PhonebookRig
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Zandrel::Registry registry;
        ASSERT_TRUE(registry.OpenKey(BindingStoreKey, true));
        registry.WriteString(QStringLiteral("ContactsFolder"), Dir.filePath(QStringLiteral("contacts")));
        ASSERT_TRUE(QDir().mkpath(Folder()));
        book.ImportOptions = &Options;
        ASSERT_NO_FATAL_FAILURE(Begin());
    }
    void TearDown() override
    {
        Zandrel::Registry registry;
        registry.DeleteKey(BindingStoreKey);
    }

    QString Folder() const { return Dir.filePath(QStringLiteral("contacts/default")); }
    QStringList Cards() const { return QDir(Folder()).entryList({QStringLiteral("*.vcf")}, QDir::Files); }

    // The card whose file holds `text`; empty when none does.
    QString CardHolding(const QByteArray &text) const
    {
        for (const QString &name : Cards()) {
            QFile file(QDir(Folder()).filePath(name));
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                return file.fileName();
        }
        return QString();
    }
    qint32 ExportEveryone(QStringList *problems)
    {
        QList<TSymbianPhonebookEntry *> all;
        for (int i = 0; i < book.Count(); ++i)
            all << book.GetEntry(i);
        return ExportToOutlook(book, all, exDefaultFolder, {}, {}, problems);
    }
    QStringList FirstNames() const
    {
        QStringList names;
        for (int i = 0; i < book.Count(); ++i)
            names << book.GetEntry(i)->GetFirstName();
        names.sort();
        return names;
    }

    QTemporaryDir Dir;
    TImportOptions Options;
};

// The cards another program changed (an e-mail address, a family name) stay
// as that program left them after a full read, each contact keeps its one
// card, and an import brings the changes into the same contacts; the phone
// is never written.
TEST_F(ContactDesktopBindingTest, AFullReadKeepsEachContactBoundToItsCard)
{
    const QString python3 = PythonWithModule(QStringLiteral("vobject"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-vobject is not installed";
    const PhoneDescription phoneBefore = sim->WithPhone([](PhoneDescription &p) { return p; });

    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    QStringList problems;
    ASSERT_EQ(ExportEveryone(&problems), 4);
    ASSERT_EQ(Cards().size(), 4);
    const QString anna = CardHolding("anna@example.org");
    const QString petr = CardHolding("+74951234567");
    ASSERT_FALSE(anna.isEmpty());
    ASSERT_FALSE(petr.isEmpty());
    ReplaceInFile(anna, "anna@example.org", "anna@work.example");
    ReplaceInFile(petr, "N:\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2;", "N:Iwanow;");

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(book.ReadFromPhone(0, false), 0);
        problems.clear();
        EXPECT_EQ(ExportEveryone(&problems), 0);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Cards().size(), 4);

        QString error;
        const QJsonObject annaCard = ReadWithVobject(python3, anna, &error);
        ASSERT_FALSE(annaCard.isEmpty()) << error.toStdString();
        EXPECT_EQ(VobjectValues(annaCard, "EMAIL"), QJsonArray({QStringLiteral("anna@work.example")}));
        const QJsonObject petrCard = ReadWithVobject(python3, petr, &error);
        ASSERT_FALSE(petrCard.isEmpty()) << error.toStdString();
        EXPECT_EQ(VobjectValues(petrCard, "N").at(0).toArray().at(0).toString(), QStringLiteral("Iwanow"));
    }

    // The import takes what changed there into the contacts it came from.
    problems.clear();
    EXPECT_EQ(ImportFromOutlook(book, exDefaultFolder, {}, &problems), 4);
    EXPECT_EQ(book.Count(), 4);
    EXPECT_EQ(FirstNames(), QStringList({QStringLiteral("Anna"), QStringLiteral("Gone"), QStringLiteral("Пётр"),
                                         QStringLiteral("山田 花子")}));
    TSymbianPhonebookEntry *annaHere = book.FindEntry(0, 11);
    ASSERT_NE(annaHere, nullptr);
    QStringList mails;
    GetFieldValuesOfKind(annaHere, FieldKind::Email, &mails);
    EXPECT_EQ(mails, QStringList({QStringLiteral("anna@work.example")}));
    EXPECT_TRUE(annaHere->Changed);

    // Nothing of this reached the phone.
    const PhoneDescription phoneAfter = sim->WithPhone([](PhoneDescription &p) { return p; });
    ASSERT_EQ(phoneAfter.contacts.entries.size(), phoneBefore.contacts.entries.size());
    for (qsizetype i = 0; i < phoneBefore.contacts.entries.size(); ++i) {
        const SimContact &was = phoneBefore.contacts.entries.at(i);
        const SimContact &now = phoneAfter.contacts.entries.at(i);
        EXPECT_EQ(now.id, was.id);
        EXPECT_EQ(now.modified, was.modified);
        ASSERT_EQ(now.fields.size(), was.fields.size());
        for (qsizetype f = 0; f < was.fields.size(); ++f)
            EXPECT_EQ(now.fields.at(f).value, was.fields.at(f).value);
    }
}

// Another program's edit of the card of `name` (its family name) in `path`,
// a card file or a book of cards: one value added, one taken out, and the
// cards saved again in that program's own order of properties.
const char *const OtherProgramsEdit = R"(
import sys, vobject
path, family, add_tel, add_email, remove = sys.argv[1:6]
text = open(path, encoding='utf-8', newline='').read()
cards = list(vobject.readComponents(text))
for card in cards:
    if card.n.value.family != family:
        continue
    if add_tel:
        tel = card.add('tel')
        tel.value = add_tel
        tel.type_param = 'CELL'
    if add_email:
        email = card.add('email')
        email.value = add_email
        email.type_param = 'INTERNET'
    for name in ('tel', 'email'):
        for line in list(card.contents.get(name, [])):
            if line.value == remove:
                card.remove(line)
    # Another order: the program's own, numbers and addresses reversed.
    for name in ('tel', 'email'):
        if name in card.contents:
            card.contents[name].reverse()
with open(path, 'w', encoding='utf-8', newline='') as out:
    for card in cards:
        out.write(card.serialize())
)";

// One desktop store of contacts: the contact folder or an address book file.
struct TDesktopSide
{
    const char *Name;
    std::function<qint32(T7650Phonebook &, QStringList *)> Export;
    std::function<qint32(T7650Phonebook &, QStringList *)> Import;
    // The file Anna's card is in, and Lena's.
    std::function<QString()> AnnasFile;
    std::function<QString()> LenasFile;
};

class ContactRoundsTest : public ContactDesktopBindingTest
{
protected:
    TDesktopSide FolderSide() const
    {
        return {"contact folder",
                [](T7650Phonebook &phonebook, QStringList *problems) {
                    QList<TSymbianPhonebookEntry *> all;
                    for (int i = 0; i < phonebook.Count(); ++i)
                        all << phonebook.GetEntry(i);
                    return ExportToOutlook(phonebook, all, exDefaultFolder, {}, {}, problems);
                },
                [](T7650Phonebook &phonebook, QStringList *problems) {
                    return ImportFromOutlook(phonebook, exDefaultFolder, {}, problems);
                },
                [this] { return AnnasCard(); }, [this] { return LenasCard(); }};
    }
    QString AnnasCard() const { return CardHolding("N:Example;Anna"); }
    QString LenasCard() const { return CardHolding("N:Rund;Lena"); }

    // Lena's values as the phone's store holds them: every text of her
    // contact but her names.
    QStringList LenaOnThePhone() const
    {
        return sim->WithPhone([](PhoneDescription &p) {
            QStringList values;
            for (const SimContact &c : p.contacts.entries) {
                bool lena = false;
                QStringList texts;
                for (const SimContactField &f : c.fields) {
                    const QString text = UCS2ToWideStr(f.value);
                    if (text == QLatin1String("Rund"))
                        lena = true;
                    else if (f.kind == SimValueText && !text.trimmed().isEmpty() && text != QLatin1String("Lena"))
                        texts << text;
                }
                if (lena)
                    values = texts;
            }
            values.sort();
            return values;
        });
    }
    static QStringList ValuesOf(const TSymbianPhonebookEntry *entry)
    {
        QStringList values;
        for (int i = 0; entry && i < entry->Fields().Count(); ++i) {
            const TSymbianPhoneNumber *field = entry->Fields().GetField(i);
            if (field->GetKind() != FieldKind::FirstName && field->GetKind() != FieldKind::LastName
                && !field->ValueText().isEmpty())
                values << field->ValueText();
        }
        values.sort();
        return values;
    }
    TSymbianPhonebookEntry *Lena(const T7650Phonebook &phonebook) const
    {
        for (int i = 0; i < phonebook.Count(); ++i) {
            if (phonebook.GetEntry(i)->GetLastName() == QLatin1String("Rund"))
                return phonebook.GetEntry(i);
        }
        return nullptr;
    }

    // Lena, who has two values of every kind, a note and a caller group,
    // made here and written to the phone; `expected` gets her values.
    void WriteLena(QStringList &expected)
    {
        const struct
        {
            TFieldKind Kind;
            int Location;
            const char *Value;
        } fields[] = {
            {FieldKind::Telephone, 0, "+49301110001"}, {FieldKind::Telephone, 0, "+49301110002"},
            {FieldKind::Telephone, 1, "+49301120001"}, {FieldKind::Telephone, 1, "+49301120002"},
            {FieldKind::Telephone, 2, "+49891130001"}, {FieldKind::Telephone, 2, "+49891130002"},
            {FieldKind::Mobile, 0, "+491711140001"},   {FieldKind::Mobile, 0, "+491711140002"},
            {FieldKind::Fax, 2, "+49891150001"},       {FieldKind::Fax, 2, "+49891150002"},
            {FieldKind::Email, 0, "lena@example.org"}, {FieldKind::Email, 0, "lena.rund@work.example"},
            {FieldKind::Note, 0, "Ruft abends zurueck."},
        };
        auto lena = std::make_unique<TSymbianPhonebookEntry>();
        lena->Fields().AddNewField(0, QString(), QStringLiteral("Lena"), 0, FieldKind::FirstName, 0, false,
                                   TSymbianPhoneNumberList::Append);
        lena->Fields().AddNewField(0, QString(), QStringLiteral("Rund"), 0, FieldKind::LastName, 0, false,
                                   TSymbianPhoneNumberList::Append);
        for (const auto &field : fields) {
            lena->Fields().AddNewField(0, QString(), QLatin1String(field.Value), 0, field.Kind, field.Location, false,
                                       TSymbianPhoneNumberList::Append);
            expected << QLatin1String(field.Value);
        }
        lena->Groups.AddUnique(101);
        book.AddEntry(std::move(lena), false);
        ASSERT_EQ(book.WriteToPhone(true, 0, false), 1);
        expected.sort();
        ASSERT_EQ(LenaOnThePhone(), expected);
    }

    // Rounds over Lena, who has two values of every kind, a note and a
    // caller group that maps to a category: a full read, an export, another
    // program's edit of her card (a value added, one taken out, the card
    // saved again in its own order), an import, a full read before the
    // write, the write, an export. After each round the phone's store, the
    // cache saved and loaded, and her card as an independent reader sees it
    // hold every value that no one deleted, and none that was.
    void RunRichRounds(const TDesktopSide &side, bool categories)
    {
        const QString python3 = PythonWithModule(QStringLiteral("vobject"));
        if (python3.isEmpty())
            GTEST_SKIP() << "python3-vobject is not installed";
        const int family = Options.OutlookMapping.AddGroup(QStringLiteral("Family"));
        ASSERT_GE(family, 0);
        Options.OutlookMapping.SetCategories(family, QStringLiteral("Family"));
        ASSERT_EQ(book.ReadFromPhone(0, false), 0);
        QStringList expected;
        ASSERT_NO_FATAL_FAILURE(WriteLena(expected));

        const struct
        {
            const char *AddTel;
            const char *AddEmail;
            const char *Remove;
        } edits[] = {
            {"+491711160001", "", "+49891130002"},
            {"", "lena.neu@example.org", "lena@example.org"},
            {"+491711160003", "", "+491711140001"},
        };
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(::testing::Message() << side.Name << ", round " << round);
            const auto &edit = edits[round - 1];
            QStringList problems;
            ASSERT_EQ(book.ReadFromPhone(0, false), 0);
            side.Export(book, &problems);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

            const QString card = side.LenasFile();
            ASSERT_FALSE(card.isEmpty());
            QByteArray out;
            QString error;
            ASSERT_TRUE(RunPythonScript(python3, OtherProgramsEdit,
                                        {card, QStringLiteral("Rund"), QLatin1String(edit.AddTel),
                                         QLatin1String(edit.AddEmail), QLatin1String(edit.Remove)},
                                        &out, &error))
                << error.toStdString();
            for (const char *added : {edit.AddTel, edit.AddEmail}) {
                if (*added)
                    expected << QLatin1String(added);
            }
            ASSERT_TRUE(expected.removeOne(QLatin1String(edit.Remove)));
            expected.sort();

            side.Import(book, &problems);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
            ASSERT_EQ(book.ReadFromPhone(0, false), 0);
            EXPECT_EQ(ValuesOf(Lena(book)), expected) << "a read before the write";
            // Lena alone was changed there: one contact written.
            EXPECT_EQ(book.WriteToPhone(true, 0, false), 1);
            side.Export(book, &problems);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

            // The phone's store.
            EXPECT_EQ(LenaOnThePhone(), expected);
            // The cache, saved and loaded.
            QTemporaryDir cacheDir;
            QString why;
            ASSERT_TRUE(book.SaveToDisk(cacheDir.path(), true, &why)) << why.toStdString();
            T7650Phonebook cache;
            cache.LoadFromDisk(cacheDir.path());
            EXPECT_EQ(ValuesOf(Lena(cache)), expected);
            if (const TSymbianPhonebookEntry *cached = Lena(cache)) {
                EXPECT_TRUE(cached->Groups.Values().contains(101));
            }
            // The card, as an independent reader sees it.
            const QString file = side.LenasFile();
            QStringList onCard;
            const QString family = QStringLiteral("Rund");
            const char *reader = R"(
import json, sys, vobject
text = open(sys.argv[1], encoding='utf-8', newline='').read()
for card in vobject.readComponents(text, validate=True):
    if card.n.value.family != sys.argv[2]:
        continue
    values = [line.value for name in ('tel', 'email', 'note') for line in card.contents.get(name, [])]
    categories = [c for line in card.contents.get('categories', []) for c in line.value]
    json.dump({'values': values, 'categories': categories}, sys.stdout)
)";
            ASSERT_TRUE(RunPythonScript(python3, reader, {file, family}, &out, &error)) << error.toStdString();
            const QJsonObject read = QJsonDocument::fromJson(out).object();
            for (const QJsonValue &value : read.value(QStringLiteral("values")).toArray())
                onCard << value.toString();
            onCard.sort();
            EXPECT_EQ(onCard, expected);
            if (categories) {
                EXPECT_EQ(read.value(QStringLiteral("categories")).toArray(), QJsonArray({QStringLiteral("Family")}));
            }
        }
    }
    // The contacts as the table export writes them for another program: a
    // title row, then one row per contact, ";" between quoted cells; the
    // contacts learn what they gave the file.
    void ExportCSV(const QString &path)
    {
        const auto quoted = [](QString cell) {
            return QLatin1Char('"') + cell.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        };
        QStringList titles;
        for (const TPhonebookExportColumn &column : PhonebookExportColumns())
            titles << quoted(QLatin1String(*column.Label ? column.Label : column.Name));
        QStringList lines{titles.join(u';')};
        for (int i = 0; i < book.Count(); ++i) {
            TSymbianPhonebookEntry *entry = book.GetEntry(i);
            RecordTableExport(*entry);
            QStringList cells;
            for (const QVariant &cell : PhonebookExportCells(*entry, {}, true, std::nullopt))
                cells << quoted(cell.toString());
            lines << cells.join(u';');
        }
        WriteFile(path, (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8());
    }
    // The CSV import as its window makes it: delimiters from the file's
    // first lines, columns by their titles, every row into the book.
    void ImportCSV(const QString &path, int *dropped)
    {
        const TCSVFileText file = ReadCSVFile(path, u'"', true);
        ASSERT_TRUE(file.Error.isEmpty()) << file.Error.toStdString();
        ASSERT_EQ(file.FirstLines.size(), 2);
        const QString data = file.FirstLines.at(1);
        const TCSVDetectedDelimiters found = DetectCSVDelimiters(file.FirstLines.at(0), &data);
        ASSERT_TRUE(found.Found());
        TCSVTable table;
        ASSERT_TRUE(table.Split(file.Text, CSVColumnDelimiter(found.Column),
                                found.Text >= 0 ? CSVTextDelimiter(found.Text) : QChar(u'"')));
        QList<int> kinds;
        for (const QString &title : table.Cells(0))
            kinds << CSVKindOfTitle(title);
        for (int row = 1; row < table.Count(); ++row) {
            auto entry = CSVContactOfRow(table.Cells(row), kinds, &book, TCSVImportRules());
            *dropped += DropValuesDeletedSinceExport(book, *entry);
            book.AddEntry(std::move(entry), false);
        }
    }

    // Rounds over Lena through another program's CSV: a full read, the
    // table export, the handset's delete of one of her values, another
    // program's edit of the file (a number added, a value taken out, the
    // columns in its own order, "," between them), the import, a full read
    // before the write, the write. A value the file lacks is no deletion,
    // what the file added reaches the phone, and what the handset deleted
    // the file does not bring back. At the end, Lena deleted here stays
    // deleted at the import of the same file.
    void RunCSVRounds()
    {
        const QString python3 = PythonWithModule(QStringLiteral("csv"));
        if (python3.isEmpty())
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_EQ(book.ReadFromPhone(0, false), 0);
        QStringList expected;
        ASSERT_NO_FATAL_FAILURE(WriteLena(expected));
        const char *edit = R"(
import csv, sys
path, add_tel, remove = sys.argv[1:4]
with open(path, encoding='utf-8-sig', newline='') as f:
    rows = list(csv.reader(f, delimiter=';'))
titles = rows[0]
for row in rows[1:]:
    if row[titles.index('LastName')] != 'Rund':
        continue
    for i, cell in enumerate(row):
        values = [v for v in cell.split('&&') if v and v != remove]
        if titles[i] == 'Mobile phones':
            values.append(add_tel)
        row[i] = '&&'.join(values)
rows = [list(reversed(row)) for row in rows]
with open(path, 'w', encoding='utf-8', newline='') as f:
    csv.writer(f, delimiter=',', quoting=csv.QUOTE_ALL).writerows(rows)
)";
        const struct
        {
            const char *AddTel;
            const char *Remove;
            const char *DeletedOnPhone;
        } edits[] = {
            {"+491711160001", "+49891130002", "lena.rund@work.example"},
            {"+491711160003", "lena@example.org", "+49301120002"},
            {"+491711160005", "+491711140001", "+491711160001"},
        };
        const QString file = Dir.filePath(QStringLiteral("contacts.csv"));
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(::testing::Message() << "CSV, round " << round);
            const auto &change = edits[round - 1];
            ASSERT_EQ(book.ReadFromPhone(0, false), 0);
            ExportCSV(file);
            QByteArray out;
            QString error;
            ASSERT_TRUE(RunPythonScript(python3, edit,
                                        {file, QLatin1String(change.AddTel), QLatin1String(change.Remove)}, &out,
                                        &error))
                << error.toStdString();
            sim->WithPhone([&change](PhoneDescription &p) {
                for (SimContact &c : p.contacts.entries) {
                    const auto gone = [&change](const SimContactField &f) {
                        return UCS2ToWideStr(f.value) == QLatin1String(change.DeletedOnPhone);
                    };
                    if (std::any_of(c.fields.cbegin(), c.fields.cend(), gone)) {
                        c.fields.removeIf(gone);
                        c.modified = c.modified.addSecs(60);
                    }
                }
                return 0;
            });
            ASSERT_TRUE(expected.removeOne(QLatin1String(change.DeletedOnPhone)));
            expected << QLatin1String(change.AddTel);
            expected.sort();

            ASSERT_EQ(book.ReadFromPhone(0, false), 0);
            int dropped = 0;
            ASSERT_NO_FATAL_FAILURE(ImportCSV(file, &dropped));
            EXPECT_EQ(dropped, 1);
            ASSERT_EQ(book.ReadFromPhone(0, false), 0);
            EXPECT_EQ(ValuesOf(Lena(book)), expected) << "a read before the write";
            EXPECT_EQ(book.WriteToPhone(true, 0, false), 1);
            EXPECT_EQ(LenaOnThePhone(), expected);
            QTemporaryDir cacheDir;
            QString why;
            ASSERT_TRUE(book.SaveToDisk(cacheDir.path(), true, &why)) << why.toStdString();
            T7650Phonebook cache;
            cache.LoadFromDisk(cacheDir.path());
            EXPECT_EQ(ValuesOf(Lena(cache)), expected);
            ASSERT_NE(Lena(cache), nullptr);
            EXPECT_EQ(Lena(cache)->Desktop.TableValues, Lena(book)->Desktop.TableValues);
        }

        TSymbianPhonebookEntry *lena = Lena(book);
        ASSERT_NE(lena, nullptr);
        book.MarkDeleted(lena);
        int dropped = 0;
        ASSERT_NO_FATAL_FAILURE(ImportCSV(file, &dropped));
        EXPECT_TRUE(lena->Deleted);
    }
    TDesktopSide BookSide() const
    {
        const QString book = Dir.filePath(QStringLiteral("book.vcf"));
        return {"address book file",
                [book](T7650Phonebook &phonebook, QStringList *problems) {
                    QList<TSymbianPhonebookEntry *> all;
                    for (int i = 0; i < phonebook.Count(); ++i)
                        all << phonebook.GetEntry(i);
                    return ExportToWAB(phonebook, all, book, {}, {}, nullptr, problems);
                },
                [book](T7650Phonebook &phonebook, QStringList *problems) {
                    return ImportFromWAB(phonebook, book, {}, problems);
                },
                [book] { return book; }, [book] { return book; }};
    }

    // Rounds of: a full read, an export, another program's change of
    // Anna's e-mail address in her card, an import, a full read before the
    // write, the write, an export. After each: the card as an independent
    // reader sees it, the phone's store, and the cache saved and loaded.
    void RunRounds(const TDesktopSide &side)
    {
        const QString python3 = PythonWithModule(QStringLiteral("vobject"));
        if (python3.isEmpty())
            GTEST_SKIP() << "python3-vobject is not installed";
        QString mail = QStringLiteral("anna@example.org");
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(::testing::Message() << side.Name << ", round " << round);
            QStringList problems;
            ASSERT_EQ(book.ReadFromPhone(0, false), 0);
            side.Export(book, &problems);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

            const QString card = side.AnnasFile();
            ASSERT_FALSE(card.isEmpty());
            const QString next = QStringLiteral("anna.%1@example.org").arg(round);
            ReplaceInFile(card, mail.toUtf8(), next.toUtf8());
            mail = next;

            side.Import(book, &problems);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
            ASSERT_EQ(book.ReadFromPhone(0, false), 0);
            EXPECT_EQ(book.Count(), 4);
            // Anna alone was changed: one contact written.
            ASSERT_EQ(book.WriteToPhone(true, 0, false), 1);
            EXPECT_EQ(side.Export(book, &problems), 0);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

            // The card: the other program's address, once, and no card
            // more than there are contacts.
            const QByteArray bytes = ReadFile(card);
            EXPECT_EQ(bytes.count(mail.toUtf8()), 1) << bytes.constData();
            EXPECT_EQ(bytes.count("anna"), 1) << bytes.constData();
            if (side.AnnasFile() == card && card.endsWith(QLatin1String("book.vcf"))) {
                EXPECT_EQ(bytes.count("BEGIN:VCARD"), 4);
            } else {
                EXPECT_EQ(Cards().size(), 4);
                QString error;
                const QJsonObject read = ReadWithVobject(python3, card, &error);
                ASSERT_FALSE(read.isEmpty()) << error.toStdString();
                EXPECT_EQ(VobjectValues(read, "EMAIL"), QJsonArray({mail}));
            }
            // The phone's store: contact 11 holds the address, alone.
            const QStringList onPhone = sim->WithPhone([](PhoneDescription &p) {
                QStringList values;
                for (const SimContact &c : p.contacts.entries)
                    if (c.id == 11)
                        for (const SimContactField &f : c.fields)
                            if (f.label == QLatin1String("E-Mail"))
                                values << UCS2ToWideStr(f.value);
                return values;
            });
            EXPECT_EQ(onPhone, QStringList({mail}));
            EXPECT_EQ(sim->WithPhone([](PhoneDescription &p) { return p.contacts.entries.size(); }), 4);
            // The cache: the binding and the address survive a save and a load.
            QTemporaryDir cacheDir;
            QString why;
            ASSERT_TRUE(book.SaveToDisk(cacheDir.path(), true, &why)) << why.toStdString();
            T7650Phonebook cache;
            cache.LoadFromDisk(cacheDir.path());
            const TSymbianPhonebookEntry *anna = cache.FindEntry(0, 11);
            ASSERT_NE(anna, nullptr);
            EXPECT_FALSE(anna->Desktop.Uid.isEmpty());
            EXPECT_TRUE(anna->Desktop.Agreed());
            QStringList mails;
            GetFieldValuesOfKind(anna, FieldKind::Email, &mails);
            EXPECT_EQ(mails, QStringList({mail}));
        }
    }
};

class ContactDeletedHereTest : public ContactRoundsTest
{
protected:
    void DeletedOnThePhone(const TDesktopSide &side);
    void DeletedHereAfterAChangeOnBoth(const TDesktopSide &side);
    void RenamedUnderANewUid(const TDesktopSide &side);
    void MarkedDeletedHere(const TDesktopSide &side);
};

// A contact the user deleted here and did not write yet stays deleted at
// the next import of its unchanged card, told, and through the next read.
void ContactDeletedHereTest::MarkedDeletedHere(const TDesktopSide &side)
{
    QStringList problems;
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    ASSERT_EQ(side.Export(book, &problems), 4);
    TSymbianPhonebookEntry *anna = book.FindEntry(0, 11);
    ASSERT_NE(anna, nullptr);
    book.MarkDeleted(anna);
    problems.clear();
    side.Import(book, &problems);
    EXPECT_TRUE(anna->Deleted);
    EXPECT_EQ(problems.filter(QStringLiteral("was not imported again")).size(), 1)
        << problems.join(u'\n').toStdString();
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    anna = book.FindEntry(0, 11);
    ASSERT_NE(anna, nullptr);
    EXPECT_TRUE(anna->Deleted);
}

// A contact the phone deleted stays deleted: the next import leaves its
// unchanged card out and says so, the next write makes nothing, and the
// cache keeps that knowledge over a restart; once another program changes
// the card, the card comes in again, and is told.
void ContactDeletedHereTest::DeletedOnThePhone(const TDesktopSide &side)
{
    QStringList problems;
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    ASSERT_EQ(side.Export(book, &problems), 4);
    const TSymbianPhonebookEntry *bound = book.FindEntry(0, 11);
    ASSERT_NE(bound, nullptr);
    const QString uid = bound->Desktop.Uid;
    ASSERT_FALSE(uid.isEmpty());

    sim->WithPhone([](PhoneDescription &p) {
        p.contacts.entries.removeIf([](const SimContact &c) { return c.id == 11; });
        return 0;
    });
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    ASSERT_EQ(book.Count(), 3);

    // What the cache keeps over a restart.
    QTemporaryDir cacheDir;
    QString why;
    ASSERT_TRUE(book.SaveToDisk(cacheDir.path(), true, &why)) << why.toStdString();
    T7650Phonebook cache;
    cache.LoadFromDisk(cacheDir.path());
    EXPECT_EQ(cache.Count(), 3);
    EXPECT_NE(cache.DesktopTombstone(uid), nullptr);
    // A reader that knows no such record (any file but the phone's own
    // cache, as an older build reads it) passes it over as a removed one.
    TSymbianPhonebook asAnyFile;
    ASSERT_TRUE(asAnyFile.LoadFromFile(QDir(cacheDir.path()).filePath(TSymbianPhonebook::CacheFileName), false,
                                       book.KeyText()));
    EXPECT_EQ(asAnyFile.Count(), 3);
    EXPECT_TRUE(asAnyFile.DesktopTombstones().empty());

    problems.clear();
    EXPECT_EQ(side.Import(book, &problems), 3);
    EXPECT_EQ(book.Count(), 3);
    EXPECT_EQ(problems.filter(QStringLiteral("was not imported again")).size(), 1)
        << problems.join(u'\n').toStdString();
    EXPECT_EQ(book.WriteToPhone(true, 0, false), 0);
    EXPECT_EQ(sim->WithPhone([](PhoneDescription &p) { return p.contacts.entries.size(); }), 3);

    ReplaceInFile(side.AnnasFile(), "anna@example.org", "anna@new.example");
    problems.clear();
    side.Import(book, &problems);
    EXPECT_EQ(book.Count(), 4);
    EXPECT_EQ(problems.filter(QStringLiteral("was imported again")).size(), 1)
        << problems.join(u'\n').toStdString();
    EXPECT_EQ(book.DesktopTombstone(uid), nullptr);
}

// A contact changed here and in its card is told at the import, with the
// advice to delete the one not wanted and exchange again: deleting the copy
// here (marked, as the window deletes a phone contact), the next import
// brings the card's, and the write sends it to the phone.
void ContactDeletedHereTest::DeletedHereAfterAChangeOnBoth(const TDesktopSide &side)
{
    QStringList problems;
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    ASSERT_EQ(side.Export(book, &problems), 4);
    TSymbianPhonebookEntry *anna = book.FindEntry(0, 11);
    ASSERT_NE(anna, nullptr);
    anna->SetJobTitle(QStringLiteral("Changed here"));
    ReplaceInFile(side.AnnasFile(), "anna@example.org", "anna@there.example");

    problems.clear();
    side.Import(book, &problems);
    ASSERT_EQ(problems.filter(QStringLiteral("delete the other and exchange again")).size(), 1)
        << problems.join(u'\n').toStdString();

    book.MarkDeleted(anna);
    problems.clear();
    side.Import(book, &problems);
    EXPECT_EQ(problems.filter(QStringLiteral("was imported again")).size(), 1) << problems.join(u'\n').toStdString();
    book.WriteToPhone(true, 0, false);
    const QStringList onPhone = sim->WithPhone([](PhoneDescription &p) {
        QStringList values;
        for (const SimContact &c : p.contacts.entries)
            for (const SimContactField &f : c.fields)
                if (f.label == QLatin1String("E-Mail"))
                    values << UCS2ToWideStr(f.value);
        return values;
    });
    EXPECT_TRUE(onPhone.contains(QStringLiteral("anna@there.example"))) << onPhone.join(u' ').toStdString();
    EXPECT_FALSE(onPhone.contains(QStringLiteral("anna@example.org"))) << onPhone.join(u' ').toStdString();
}

// Another program gives Anna's card a new UID and a new name: what the card
// holds besides its names proves it hers, so she is renamed and no second
// contact comes in, and no export says her card was deleted. Changed in its
// numbers and addresses too, the card cannot be proven hers: it comes in as
// a contact of its own, and the user is told of both.
void ContactDeletedHereTest::RenamedUnderANewUid(const TDesktopSide &side)
{
    QStringList problems;
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    ASSERT_EQ(side.Export(book, &problems), 4);
    const QString file = side.AnnasFile();
    const QByteArray uid = book.FindEntry(0, 11)->Desktop.Uid.toUtf8();
    ASSERT_FALSE(uid.isEmpty());
    ASSERT_TRUE(ReadFile(file).contains(uid));
    ReplaceInFile(file, uid, "renamed-by-another-program");
    ReplaceInFile(file, "N:Example;Anna", "N:Sample;Annabel");

    problems.clear();
    side.Import(book, &problems);
    EXPECT_EQ(book.Count(), 4);
    const TSymbianPhonebookEntry *anna = book.FindEntry(0, 11);
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->GetFirstName(), QStringLiteral("Annabel"));
    EXPECT_EQ(anna->Desktop.Uid, QStringLiteral("renamed-by-another-program"));
    EXPECT_EQ(problems.filter(QStringLiteral("has a new UID")).size(), 1) << problems.join(u'\n').toStdString();
    problems.clear();
    side.Export(book, &problems);
    EXPECT_TRUE(problems.filter(QStringLiteral("was deleted")).isEmpty()) << problems.join(u'\n').toStdString();

    // Nothing left to prove it by.
    ReplaceInFile(file, "renamed-by-another-program", "renamed-again");
    ReplaceInFile(file, "N:Sample;Annabel", "N:Other;Bella");
    ReplaceInFile(file, "anna@example.org", "bella@example.org");
    problems.clear();
    side.Import(book, &problems);
    EXPECT_EQ(book.Count(), 5);
    EXPECT_EQ(problems.filter(QStringLiteral("came in as a contact of its own")).size(), 1)
        << problems.join(u'\n').toStdString();
}

TEST_F(ContactDeletedHereTest, AFolderCardRenamedUnderANewUidIsNotDoubled)
{
    RenamedUnderANewUid(FolderSide());
}

TEST_F(ContactDeletedHereTest, AnAddressBookCardRenamedUnderANewUidIsNotDoubled)
{
    RenamedUnderANewUid(BookSide());
}

TEST_F(ContactDeletedHereTest, AContactDeletedHereStaysDeletedAtTheImportOfItsUnchangedFolderCard)
{
    MarkedDeletedHere(FolderSide());
}

TEST_F(ContactDeletedHereTest, AContactDeletedHereStaysDeletedAtTheImportOfItsUnchangedAddressBookCard)
{
    MarkedDeletedHere(BookSide());
}

TEST_F(ContactDeletedHereTest, AContactDeletedOnThePhoneComesBackOnlyWhenItsFolderCardChanged)
{
    DeletedOnThePhone(FolderSide());
}

TEST_F(ContactDeletedHereTest, AContactDeletedOnThePhoneComesBackOnlyWhenItsAddressBookCardChanged)
{
    DeletedOnThePhone(BookSide());
}

TEST_F(ContactDeletedHereTest, DeletingTheCopyHereAfterAChangeOnBothBringsTheFolderCardIn)
{
    DeletedHereAfterAChangeOnBoth(FolderSide());
}

TEST_F(ContactDeletedHereTest, DeletingTheCopyHereAfterAChangeOnBothBringsTheAddressBookCardIn)
{
    DeletedHereAfterAChangeOnBoth(BookSide());
}

TEST_F(ContactRoundsTest, RoundsThroughTheContactFolderAndThePhoneKeepEveryCopyInStep)
{
    RunRounds(FolderSide());
}

TEST_F(ContactRoundsTest, RoundsThroughAnAddressBookFileAndThePhoneKeepEveryCopyInStep)
{
    RunRounds(BookSide());
}

TEST_F(ContactRoundsTest, EveryValueRoundsThroughAnotherProgramsCSVAndNoDeletionIsUndone)
{
    RunCSVRounds();
}

TEST_F(ContactRoundsTest, EveryValueOfEveryKindRoundsThroughTheContactFolderWhole)
{
    RunRichRounds(FolderSide(), true);
}

TEST_F(ContactRoundsTest, EveryValueOfEveryKindRoundsThroughAnAddressBookFileWhole)
{
    RunRichRounds(BookSide(), false);
}

} // namespace
