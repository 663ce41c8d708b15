// The exchange end to end over the desktop's contact store on a temporary
// folder of vCard files (tests/data/contacts/desktop): what an import makes
// of real cards, what an export leaves in them, and an address-book file that
// a cancelled export must not touch.

#include "contacts/exchange/DesktopContactExchange.h"

#include "contacts/exchange/ImportOptions.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/DateTimeValue.h"
#include "link/media/Bitmap.h"
#include "platform/DesktopContacts.h"
#include "platform/Registry.h"
#include "support/Golden.h"
#include "support/VobjectCard.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Zandrel;

namespace {

const QString StoreKey = QStringLiteral("Software\\Zandrel\\Desktop");

// Chooses one folder by name and selects nothing.
class FixedChooser : public IDesktopFolderChooser
{
public:
    explicit FixedChooser(QString folder) : Folder(std::move(folder)) {}
    QString ChooseFolder(const QStringList &folders) override { return folders.contains(Folder) ? Folder : QString(); }
    bool Selection(QString &, QStringList &) override { return false; }
    QString Folder;
};

class ContactExchangeStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Registry registry;
        ASSERT_TRUE(registry.OpenKey(StoreKey, true));
        registry.WriteString(QStringLiteral("ContactsFolder"), Root());
        Phonebook.ImportOptions = &Options;
    }
    void TearDown() override
    {
        SetDesktopFolderChooser(nullptr);
        Registry registry;
        registry.DeleteKey(StoreKey);
    }

    QString Root() const { return Dir.filePath(QStringLiteral("contacts")); }
    QString Folder(const QString &name) const { return Root() + QLatin1Char('/') + name; }

    // The fixture cards in the default folder; `only` names some of them.
    void CopyFixtureFolder(const QString &fixture = QStringLiteral("folder"), const QStringList &only = {})
    {
        ASSERT_TRUE(QDir().mkpath(Folder(QStringLiteral("default"))));
        const QDir fixtures(TestDataPath(QStringLiteral("contacts/desktop/") + fixture));
        for (const QString &name : fixtures.entryList(QDir::Files)) {
            if (only.isEmpty() || only.contains(name)) {
                ASSERT_TRUE(QFile::copy(fixtures.filePath(name), Folder(QStringLiteral("default/")) + name));
            }
        }
    }
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    TSymbianPhonebookEntry *Imported(const QString &firstName) const
    {
        for (int i = 0; i < Phonebook.Count(); ++i) {
            if (Phonebook.GetEntry(i)->GetFirstName() == firstName)
                return Phonebook.GetEntry(i);
        }
        return nullptr;
    }
    static QStringList Values(const TSymbianPhonebookEntry *entry, TFieldKind kind, int location)
    {
        QStringList values;
        for (const TSymbianPhoneNumber *field : entry->Fields().ListKind(kind, location))
            values << field->ValueText();
        return values;
    }
    TSymbianPhonebookEntry *Contact()
    {
        Own.push_back(std::make_unique<TSymbianPhonebookEntry>());
        return Own.back().get();
    }
    static void Add(TSymbianPhonebookEntry *entry, TFieldKind kind, int location, const QString &value)
    {
        entry->Fields().AddNewField(0, QString(), value, 0, kind, location, false, TSymbianPhoneNumberList::Append);
    }

    QTemporaryDir Dir;
    T7650Phonebook Phonebook;
    TImportOptions Options;
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> Own;
};

TEST_F(ContactExchangeStoreTest, ImportsTheCardsOfTheDefaultFolder)
{
    CopyFixtureFolder();
    // A photo card, its JPEG made by the picture codec the contacts use.
    TBitmap picture;
    ASSERT_TRUE(LoadBitmapFromData(
        QByteArray::fromHex("424d46000000000000003600000028000000020000000200000001001800000000001000000013"
                            "0b0000130b00000000000000000000ff000000ff00000000ff00ffffff0000"),
        &picture));
    Write(Folder(QStringLiteral("default/e-photo.vcf")),
          "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:e-photo\r\nN:Pic;Pia;;;\r\nFN:Pia Pic\r\nPHOTO;ENCODING=b;TYPE=JPEG:" +
              SaveBitmapToData(&picture, 90).toBase64() + "\r\nEND:VCARD\r\n");
    Options.OldP = QStringLiteral("00");
    Options.NewP = QStringLiteral("+");
    Options.OutlookMapping.SetUnwanted(QStringLiteral("Spam"));
    Phonebook.CallerGroupList().NewGroup(4, QStringLiteral("Home people"), true);
    Options.OutlookMapping.SetCategories(Options.OutlookMapping.AddGroup(QStringLiteral("Home people")),
                                         QStringLiteral("Family"));

    QStringList progress;
    const qint32 added = ImportFromOutlookDefaultFolder(Phonebook, [&](qint32 total, qint32 index, qint32 count, bool &) {
        progress << QStringLiteral("%1/%2/%3").arg(total).arg(index).arg(count);
    });
    // The group card and the unwanted one are passed over, and named.
    EXPECT_EQ(added, 3);
    EXPECT_EQ(progress, QStringList({"5/1/0", "5/2/1", "5/3/2", "5/4/2", "5/5/2"}));
    ASSERT_EQ(Phonebook.Count(), 3);

    const TSymbianPhonebookEntry *ann = Imported(QStringLiteral("Ann"));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->GetLastName(), QStringLiteral("Lee"));
    EXPECT_EQ(ann->GetMiddleName(), QStringLiteral("Q"));
    EXPECT_EQ(ann->GetPrefix(), QStringLiteral("Dr"));
    EXPECT_EQ(ann->GetSuffix(), QStringLiteral("Jr"));
    EXPECT_EQ(ann->GetNickname(), QStringLiteral("Annie"));
    EXPECT_EQ(ann->GetCompany(), QStringLiteral("Acme"));
    EXPECT_EQ(ann->GetJobTitle(), QStringLiteral("Boss"));
    EXPECT_EQ(Values(ann, FieldKind::Mobile, 0), QStringList({"0170 111"}));
    EXPECT_EQ(Values(ann, FieldKind::Telephone, 1), QStringList({"030 111"}));
    EXPECT_EQ(Values(ann, FieldKind::Telephone, 2), QStringList({"030 222"}));
    EXPECT_EQ(Values(ann, FieldKind::Fax, 2), QStringList({"030 333"}));
    EXPECT_EQ(Values(ann, FieldKind::Email, 0), QStringList({"ann@example.org"}));
    EXPECT_EQ(Values(ann, FieldKind::WebAddress, 0), QStringList({"http://example.org/ann"}));
    EXPECT_EQ(Values(ann, FieldKind::Note, 0), QStringList({"line one\nline two"}));
    EXPECT_EQ(Values(ann, FieldKind::Street, 1), QStringList({"High St 1"}));
    EXPECT_EQ(Values(ann, FieldKind::City, 1), QStringList({"Town"}));
    EXPECT_EQ(Values(ann, FieldKind::PostalCode, 1), QStringList({"12345"}));
    EXPECT_EQ(Values(ann, FieldKind::Country, 1), QStringList({"Land"}));
    EXPECT_EQ(DatePart(ann->GetBirthday()), QDate(1980, 2, 29));
    EXPECT_EQ(ann->Groups.Values(), QList<qint32>({4}));

    const TSymbianPhonebookEntry *bo = Imported(QStringLiteral("Bo"));
    ASSERT_NE(bo, nullptr);
    ASSERT_EQ(bo->Fields().Count(), 2);
    EXPECT_EQ(Values(bo, FieldKind::Mobile, 0), QStringList({"+441234567"}));

    const TSymbianPhonebookEntry *pia = Imported(QStringLiteral("Pia"));
    ASSERT_NE(pia, nullptr);
    ASSERT_NE(pia->GetPicture(), nullptr);
    EXPECT_EQ(pia->GetPicture()->width(), 2);
}

TEST_F(ContactExchangeStoreTest, ExportUpdatesACardAndKeepsWhatItDoesNotKnow)
{
    CopyFixtureFolder();
    const QString annFile = Folder(QStringLiteral("default/a-full.vcf"));
    TSymbianPhonebookEntry *ann = Contact();
    Add(ann, FieldKind::FirstName, 0, QStringLiteral("Ann"));
    Add(ann, FieldKind::LastName, 0, QStringLiteral("Lee"));
    Add(ann, FieldKind::Mobile, 0, QStringLiteral("+49 170 999"));
    TSymbianPhonebookEntry *cid = Contact();
    Add(cid, FieldKind::FirstName, 0, QStringLiteral("Cid"));
    Add(cid, FieldKind::Note, 0, QStringLiteral("two\nlines"));
    QList<TSymbianPhonebookEntry *> list{ann, cid};

    EXPECT_EQ(ExportToOutlookDefaultFolder(Phonebook, list, {}, {}), 2);
    EXPECT_EQ(list, QList<TSymbianPhonebookEntry *>({cid}));
    const QByteArray card = Read(annFile);
    EXPECT_TRUE(card.contains("X-SOCIAL-PROFILE;TYPE=fediverse:@ann@example.social")) << card.constData();
    EXPECT_TRUE(card.contains("+49 170 999")) << card.constData();
    EXPECT_FALSE(card.contains("0170 111")) << card.constData();
    EXPECT_TRUE(card.contains("ORG:Acme;Sales")) << card.constData();
    // The other cards are as they were; Cid has a card of his own.
    EXPECT_EQ(Read(Folder(QStringLiteral("default/b-mobile.vcf"))),
              Read(TestDataPath(QStringLiteral("contacts/desktop/folder/b-mobile.vcf"))));
    const QStringList files = QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 5);

    // Read back through the store: the new item holds Cid's note (a card
    // keeps line breaks as bare line feeds).
    const std::unique_ptr<IDesktopContactStore> store = OpenDesktopContactStore();
    ASSERT_NE(store, nullptr);
    IDesktopContactFolder *folder = store->DefaultFolder();
    ASSERT_NE(folder, nullptr);
    QStringList bodies;
    for (int i = 1; i <= folder->Count(); ++i) {
        if (folder->Item(i)->Text(QStringLiteral("FirstName")) == QStringLiteral("Cid"))
            bodies << folder->Item(i)->Text(QStringLiteral("Body"));
    }
    EXPECT_EQ(bodies, QStringList({"two\nlines"}));
}

TEST_F(ContactExchangeStoreTest, ExportToAPickedFolderPutsNewCardsThere)
{
    ASSERT_TRUE(QDir().mkpath(Folder(QStringLiteral("work"))));
    FixedChooser chooser(QStringLiteral("work"));
    SetDesktopFolderChooser(&chooser);
    TSymbianPhonebookEntry *dan = Contact();
    Add(dan, FieldKind::FirstName, 0, QStringLiteral("Dan"));
    QList<TSymbianPhonebookEntry *> list{dan};

    EXPECT_EQ(ExportToOutlookPickedFolder(Phonebook, list, {}, {}), 1);
    EXPECT_EQ(QDir(Folder(QStringLiteral("work"))).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files).isEmpty());

    chooser.Folder.clear();
    EXPECT_EQ(ExportToOutlookPickedFolder(Phonebook, list, {}, {}), exNoFolder);
}

TEST_F(ContactExchangeStoreTest, AddressBookFileImportAndExport)
{
    const QString book = Dir.filePath(QStringLiteral("book.vcf"));
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("contacts/desktop/book.vcf")), book));
    QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = Read(book);

    EXPECT_EQ(ImportFromWAB(Phonebook, book, {}), 3);
    ASSERT_EQ(Phonebook.Count(), 3);
    const TSymbianPhonebookEntry *ann = Imported(QStringLiteral("Ann"));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(Values(ann, FieldKind::Email, 0), QStringList({"ann@example.org"}));
    EXPECT_EQ(Values(ann, FieldKind::Note, 0), QStringList({"first\nsecond"}));
    const TSymbianPhonebookEntry *boris = Imported(QString::fromUtf8("Борис"));
    ASSERT_NE(boris, nullptr);
    EXPECT_EQ(boris->GetLastName(), QString::fromUtf8("Петров"));
    EXPECT_EQ(Values(boris, FieldKind::Telephone, 1), QStringList({"+7 495 1"}));

    // The imported Ann, her mobile changed, goes back to her card (which she
    // is bound to by its UID).
    TSymbianPhonebookEntry *annOut = Imported(QStringLiteral("Ann"));
    annOut->Fields().FindKind(FieldKind::Mobile, 0)->SetValueText(QStringLiteral("0170 222"));
    TSymbianPhonebookEntry *eve = Contact();
    Add(eve, FieldKind::FirstName, 0, QString::fromUtf8("Ева"));
    QList<TSymbianPhonebookEntry *> list{annOut, eve};

    // A cancel in either pass leaves the file byte for byte.
    const auto cancel = [](qint32, qint32, qint32, bool &stop) { stop = true; };
    EXPECT_EQ(ExportToWAB(Phonebook, list, book, cancel, {}), exNoStore);
    EXPECT_EQ(ExportToWAB(Phonebook, list, book, {}, cancel), exNoStore);
    EXPECT_EQ(Read(book), before);
    EXPECT_EQ(list.size(), 2);

    EXPECT_EQ(ExportToWAB(Phonebook, list, book, {}, {}), 2);
    EXPECT_EQ(list, QList<TSymbianPhonebookEntry *>({eve}));
    const std::unique_ptr<IDesktopAddressBook> reopened = OpenDesktopAddressBook(book);
    ASSERT_TRUE(reopened->Active());
    ASSERT_EQ(reopened->Count(), 4);
    EXPECT_EQ(reopened->Record(0)->Text(QStringLiteral("MobileTelephoneNumber")), QStringLiteral("0170 222"));
    EXPECT_EQ(reopened->Record(0)->Lines(QStringLiteral("EmailAddresses")), QStringList({"ann@example.org"}));
    EXPECT_EQ(reopened->Record(3)->Text(QStringLiteral("GivenName")), QString::fromUtf8("Ева"));
    EXPECT_EQ(reopened->Record(3)->Text(QStringLiteral("DisplayName")), QString::fromUtf8("Ева"));

    EXPECT_EQ(ImportFromWAB(Phonebook, Dir.filePath(QStringLiteral("missing.vcf")), {}), exNoStore);
}

// A card another address book wrote, with three web addresses, a nickname
// and a note of several lines, comes over whole.
TEST_F(ContactExchangeStoreTest, ImportKeepsEveryWebAddressTheNicknameAndTheLinesOfANote)
{
    CopyFixtureFolder(QStringLiteral("elsewhere"), {QStringLiteral("eva-address-book.vcf")});
    EXPECT_EQ(ImportFromOutlookDefaultFolder(Phonebook, {}), 1);
    const TSymbianPhonebookEntry *eva = Imported(QStringLiteral("Eva"));
    ASSERT_NE(eva, nullptr);
    EXPECT_EQ(eva->GetNickname(), QStringLiteral("Evi"));
    EXPECT_EQ(Values(eva, FieldKind::WebAddress, 0),
              QStringList({"http://eva.example", "https://work.example/eva", "https://blog.example/eva"}));
    EXPECT_EQ(Values(eva, FieldKind::Note, 0), QStringList({"Met at the fair, 2019\nCall after 6\n\nBring tea."}));
}

// A card file that gives no card (an export cut off before its first card)
// is told with the import's count, not passed over in silence.
TEST_F(ContactExchangeStoreTest, ACardFileWithoutACardIsTold)
{
    CopyFixtureFolder(QStringLiteral("elsewhere"));
    QStringList problems;
    EXPECT_EQ(ImportFromOutlook(Phonebook, exDefaultFolder, {}, &problems), 1);
    EXPECT_EQ(problems, QStringList({QStringLiteral("No vCard was found in ")
                                     + QDir::toNativeSeparators(Folder(QStringLiteral("default/failed-export.vcf")))}));

    // The current address book, the same folder, tells it too.
    QStringList bookProblems;
    T7650Phonebook other;
    other.ImportOptions = &Options;
    EXPECT_EQ(ImportFromWAB(other, QString(), {}, &bookProblems), 1);
    EXPECT_EQ(bookProblems, problems);
}

// The program's card read by an independent reader, then imported again:
// every web address, the nickname and the note's lines, field for field.
TEST_F(ContactExchangeStoreTest, TheExportedCardReadsWholeElsewhereAndImportsFieldEqual)
{
    const QString python3 = PythonWithModule(QStringLiteral("vobject"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-vobject is not installed";
    TSymbianPhonebookEntry *eva = Contact();
    Add(eva, FieldKind::FirstName, 0, QStringLiteral("Eva"));
    Add(eva, FieldKind::LastName, 0, QStringLiteral("Ek, Jr"));
    Add(eva, FieldKind::Nickname, 0, QStringLiteral("Evi"));
    Add(eva, FieldKind::Mobile, 0, QStringLiteral("+46 70 123"));
    Add(eva, FieldKind::Note, 0, QStringLiteral("Met at the fair, 2019; likes tea.\nCall after 6"));
    Add(eva, FieldKind::WebAddress, 0, QStringLiteral("https://example.com/a,b;c"));
    Add(eva, FieldKind::WebAddress, 0, QStringLiteral("https://work.example/eva"));
    Add(eva, FieldKind::WebAddress, 0, QStringLiteral("https://blog.example/eva"));
    QList<TSymbianPhonebookEntry *> list{eva};
    ASSERT_EQ(ExportToOutlookDefaultFolder(Phonebook, list, {}, {}), 1);

    const QStringList files = QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QString error;
    const QJsonObject card =
        ReadWithVobject(python3, Folder(QStringLiteral("default/")) + files.first(), &error);
    ASSERT_FALSE(card.isEmpty()) << error.toStdString();
    const auto json = [](const char *text) { return QJsonDocument::fromJson(QByteArray(text)).array(); };
    EXPECT_EQ(VobjectValues(card, "URL"),
              json(R"(["https://example.com/a,b;c", "https://work.example/eva", "https://blog.example/eva"])"));
    EXPECT_EQ(VobjectValues(card, "NICKNAME"), json(R"(["Evi"])"));
    EXPECT_EQ(VobjectValues(card, "NOTE"), json(R"(["Met at the fair, 2019; likes tea.\nCall after 6"])"));
    EXPECT_EQ(VobjectValues(card, "N"), json(R"([["Ek, Jr", "Eva", "", "", ""]])"));

    ASSERT_EQ(ImportFromOutlookDefaultFolder(Phonebook, {}), 1);
    const auto fields = [](const TSymbianPhonebookEntry *entry) {
        QStringList all;
        for (int i = 0; i < entry->Fields().Count(); ++i) {
            const TSymbianPhoneNumber *field = entry->Fields().GetField(i);
            all << QStringLiteral("%1/%2 %3").arg(field->GetKind()).arg(field->GetLocation()).arg(field->ValueText());
        }
        all.sort();
        return all.join(QLatin1Char('|')).toStdString();
    };
    ASSERT_EQ(Phonebook.Count(), 1);
    // The note comes back as the phone wrote it: line feeds, as the card
    // carries its lines.
    EXPECT_EQ(fields(Phonebook.GetEntry(0)), fields(eva));
}

// ---- cards of other programs: found by their UID, merged property by
// property ----

// A card file's bytes with the revision the write stamps made one word.
QByteArray Revised(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes)
        .replace(QRegularExpression(QStringLiteral("REV:[^\r\n]*")), QStringLiteral("REV:(written)"))
        .toUtf8();
}

QString Merge(const QString &name)
{
    return TestDataPath(QStringLiteral("contacts/desktop/merge/") + name);
}

TSymbianPhonebookEntry *WithEmail(const T7650Phonebook &phonebook, const QString &address)
{
    for (int i = 0; i < phonebook.Count(); ++i) {
        const TSymbianPhoneNumber *email = phonebook.GetEntry(i)->Fields().FindKind(FieldKind::Email, 0);
        if (email && email->ValueText() == address)
            return phonebook.GetEntry(i);
    }
    return nullptr;
}

QList<TSymbianPhonebookEntry *> Everyone(const T7650Phonebook &phonebook)
{
    QList<TSymbianPhonebookEntry *> all;
    for (int i = 0; i < phonebook.Count(); ++i)
        all << phonebook.GetEntry(i);
    return all;
}

// Two people of one name: neither's number, address or note reaches the
// other's card, whether the phone's contacts were never bound to a card or
// came from these very cards.
TEST_F(ContactExchangeStoreTest, NamesakesNeverShareACard)
{
    CopyFixtureFolder(QStringLiteral("merge/namesakes"));
    const QString paris = Folder(QStringLiteral("default/jean-dupont-paris.vcf"));
    const QString lyon = Folder(QStringLiteral("default/jean-dupont-lyon.vcf"));

    // Contacts bound to no card: two cards and two contacts share the name,
    // so none of them is taken for another; the user is told.
    TSymbianPhonebookEntry *first = Contact();
    Add(first, FieldKind::FirstName, 0, QStringLiteral("Jean"));
    Add(first, FieldKind::LastName, 0, QStringLiteral("Dupont"));
    Add(first, FieldKind::Telephone, 0, QStringLiteral("+33 1 99 99 99 99"));
    TSymbianPhonebookEntry *second = Contact();
    Add(second, FieldKind::FirstName, 0, QStringLiteral("Jean"));
    Add(second, FieldKind::LastName, 0, QStringLiteral("Dupont"));
    Add(second, FieldKind::Note, 0, QStringLiteral("Nouveau"));
    first->Changed = false;
    QList<TSymbianPhonebookEntry *> list{first, second};
    QStringList problems;
    EXPECT_EQ(ExportToOutlook(Phonebook, list, exDefaultFolder, {}, {}, &problems), 2);
    EXPECT_EQ(Read(paris), Read(Merge(QStringLiteral("namesakes/jean-dupont-paris.vcf"))));
    EXPECT_EQ(Read(lyon), Read(Merge(QStringLiteral("namesakes/jean-dupont-lyon.vcf"))));
    EXPECT_EQ(QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files).size(), 4);
    ASSERT_EQ(problems.size(), 2) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.first().contains(QStringLiteral("Jean Dupont"))) << problems.first().toStdString();
    // Each contact knows its new card from now on: a second export finds
    // them there and has nothing to write.
    EXPECT_FALSE(first->Desktop.Uid.isEmpty());
    EXPECT_FALSE(second->Desktop.Uid.isEmpty());
    EXPECT_NE(first->Desktop.Uid, second->Desktop.Uid);
    // Knowing its card is no edit of the contact.
    EXPECT_FALSE(first->Changed);
    list = {first, second};
    problems.clear();
    EXPECT_EQ(ExportToOutlook(Phonebook, list, exDefaultFolder, {}, {}, &problems), 0);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files).size(), 4);
    for (const QString &name : QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files))
        QFile::remove(Folder(QStringLiteral("default/")) + name);

    // Imported from the two cards, the two stay two contacts, each bound to
    // its card: a change of the Paris one reaches the Paris card alone.
    CopyFixtureFolder(QStringLiteral("merge/namesakes"));
    ASSERT_EQ(ImportFromOutlookDefaultFolder(Phonebook, {}), 2);
    ASSERT_EQ(Phonebook.Count(), 2);
    TSymbianPhonebookEntry *fromParis = WithEmail(Phonebook, QStringLiteral("jean.paris@example.fr"));
    ASSERT_NE(fromParis, nullptr);
    EXPECT_EQ(fromParis->Desktop.Uid, QStringLiteral("5E1B7A34-0C6F-4D1B-9F0A-PARIS0000001"));
    fromParis->Fields().FindKind(FieldKind::Note, 0)->SetValueText(QString::fromUtf8("Voisin, 4e étage"));
    list = Everyone(Phonebook);
    EXPECT_EQ(ExportToOutlookDefaultFolder(Phonebook, list, {}, {}), 1);
    EXPECT_EQ(Revised(Read(paris)), Read(Merge(QStringLiteral("jean-dupont-paris.vcf.after"))));
    EXPECT_EQ(Read(lyon), Read(Merge(QStringLiteral("namesakes/jean-dupont-lyon.vcf"))));
    EXPECT_EQ(QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files).size(), 2);
}

// An address-book file written twice with the same two namesakes: the
// second export finds each card by its UID and leaves the file as it was.
TEST_F(ContactExchangeStoreTest, NamesakesInAnAddressBookFileKeepTheirOwnAddresses)
{
    const QString book = Dir.filePath(QStringLiteral("namesakes.vcf"));
    TSymbianPhonebookEntry *paris = Contact();
    Add(paris, FieldKind::FirstName, 0, QStringLiteral("Jean"));
    Add(paris, FieldKind::LastName, 0, QStringLiteral("Dupont"));
    Add(paris, FieldKind::Email, 0, QStringLiteral("jean.paris@example.fr"));
    TSymbianPhonebookEntry *lyon = Contact();
    Add(lyon, FieldKind::FirstName, 0, QStringLiteral("Jean"));
    Add(lyon, FieldKind::LastName, 0, QStringLiteral("Dupont"));
    Add(lyon, FieldKind::Email, 0, QStringLiteral("jean.lyon@example.fr"));

    QList<TSymbianPhonebookEntry *> list{paris, lyon};
    ASSERT_EQ(ExportToWAB(Phonebook, list, book, {}, {}), 2);
    const QByteArray once = Read(book);
    EXPECT_EQ(once.count("EMAIL"), 2) << once.constData();
    list = {paris, lyon};
    EXPECT_EQ(ExportToWAB(Phonebook, list, book, {}, {}), 0);
    EXPECT_EQ(Read(book), once);

    const std::unique_ptr<IDesktopAddressBook> reopened = OpenDesktopAddressBook(book);
    ASSERT_EQ(reopened->Count(), 2);
    EXPECT_EQ(reopened->Record(0)->Lines(QStringLiteral("EmailAddresses")), QStringList({"jean.paris@example.fr"}));
    EXPECT_EQ(reopened->Record(1)->Lines(QStringLiteral("EmailAddresses")), QStringList({"jean.lyon@example.fr"}));
}

// A card of the desktop's address book, imported, renamed on the phone and
// written back, through the contact folder and through an address-book
// file: the name changes and nothing else: not the grouped and the untyped
// number, the two-line street, the photo's bytes nor the folding.
TEST_F(ContactExchangeStoreTest, AWriteChangesOnlyWhatTheContactChanged)
{
    const QByteArray expected = Read(Merge(QStringLiteral("claire-martin.vcf.after")));
    const auto rename = [this] {
        ASSERT_EQ(Phonebook.Count(), 1);
        Phonebook.GetEntry(0)->SetLastName(QStringLiteral("Martin-Durand"));
    };

    CopyFixtureFolder(QStringLiteral("merge"), {QStringLiteral("claire-martin.vcf")});
    ASSERT_EQ(ImportFromOutlookDefaultFolder(Phonebook, {}), 1);
    rename();
    QList<TSymbianPhonebookEntry *> list = Everyone(Phonebook);
    EXPECT_EQ(ExportToOutlookDefaultFolder(Phonebook, list, {}, {}), 1);
    EXPECT_EQ(QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files), QStringList({"claire-martin.vcf"}));
    EXPECT_EQ(Revised(Read(Folder(QStringLiteral("default/claire-martin.vcf")))), expected);

    const QString book = Dir.filePath(QStringLiteral("book.vcf"));
    ASSERT_TRUE(QFile::copy(Merge(QStringLiteral("claire-martin.vcf")), book));
    QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
    T7650Phonebook other;
    other.ImportOptions = &Options;
    ASSERT_EQ(ImportFromWAB(other, book, {}), 1);
    ASSERT_EQ(other.Count(), 1);
    other.GetEntry(0)->SetLastName(QStringLiteral("Martin-Durand"));
    list = Everyone(other);
    EXPECT_EQ(ExportToWAB(other, list, book, {}, {}), 1);
    EXPECT_EQ(Revised(Read(book)), expected);
}

// Cards that give a name only as FN, a birthday without a year and a
// number with an extension come in whole, in both shapes; written back
// unchanged, every card stays byte for byte.
TEST_F(ContactExchangeStoreTest, IncomingShapesArriveWholeAndGoBackUnchanged)
{
    struct TRow
    {
        const char *File;
        const char *First;
        const char *Last;
        QDate Birthday;
        TFieldKind NumberKind;
        int Location;
        const char *Number;
    };
    const TRow rows[] = {
        {"birthday-basic.vcf", "Ada", "Byron", QDate(1604, 12, 10), FieldKind::Mobile, 0, ""},
        {"birthday-extended.vcf", "Ida", "Lovelace", QDate(1604, 4, 15), FieldKind::Mobile, 0, ""},
        {"fn-only.vcf", "Hélène", "Roux", QDate(), FieldKind::Mobile, 0, "06 11 22 33 44"},
        {"tel-extension.vcf", "Omar", "Sy", QDate(), FieldKind::Telephone, 2, "+33-1-23-45-67-89p123"},
    };
    const auto check = [&](const T7650Phonebook &phonebook, const char *shape) {
        ASSERT_EQ(phonebook.Count(), int(std::size(rows))) << shape;
        for (const TRow &row : rows) {
            SCOPED_TRACE(std::string(shape) + " " + row.File);
            const TSymbianPhonebookEntry *entry = nullptr;
            for (int i = 0; i < phonebook.Count(); ++i) {
                if (phonebook.GetEntry(i)->GetFirstName() == QString::fromUtf8(row.First))
                    entry = phonebook.GetEntry(i);
            }
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->GetLastName(), QString::fromUtf8(row.Last));
            EXPECT_EQ(entry->GetBirthday() == 0 ? QDate() : DatePart(entry->GetBirthday()), row.Birthday);
            EXPECT_EQ(Values(entry, row.NumberKind, row.Location).join(QLatin1Char('|')), QString::fromUtf8(row.Number));
        }
    };

    CopyFixtureFolder(QStringLiteral("merge/incoming"));
    ASSERT_EQ(ImportFromOutlookDefaultFolder(Phonebook, {}), 4);
    check(Phonebook, "folder");
    QList<TSymbianPhonebookEntry *> list = Everyone(Phonebook);
    EXPECT_EQ(ExportToOutlookDefaultFolder(Phonebook, list, {}, {}), 0);
    for (const TRow &row : rows) {
        EXPECT_EQ(Read(Folder(QStringLiteral("default/")) + QLatin1String(row.File)),
                  Read(Merge(QStringLiteral("incoming/")) + QLatin1String(row.File)))
            << row.File;
    }

    const QString book = Dir.filePath(QStringLiteral("book.vcf"));
    QByteArray cards;
    for (const TRow &row : rows)
        cards += Read(Merge(QStringLiteral("incoming/")) + QLatin1String(row.File));
    Write(book, cards);
    T7650Phonebook other;
    other.ImportOptions = &Options;
    ASSERT_EQ(ImportFromWAB(other, book, {}), 4);
    check(other, "address book");
    list = Everyone(other);
    EXPECT_EQ(ExportToWAB(other, list, book, {}, {}), 0);
    EXPECT_EQ(Read(book), cards);
}

} // namespace

namespace {

// ---- a change made in the user's own card since the last exchange ----

// The card bound to a contact changed here, in the desktop, on both sides or
// on neither since the import: the export writes the contact's name only
// when the contact alone changed; a change made in the card stays as the
// user left it, and a change on both sides writes nothing and is told.
class DesktopSideTest : public ContactExchangeStoreTest
{
protected:
    struct TRow
    {
        bool EntryChanged;
        bool CardChanged;
    };
    static constexpr TRow Rows[] = {{false, false}, {true, false}, {false, true}, {true, true}};

    // The card's own bytes with the user's rename made in a text editor.
    static QByteArray EditedByUser(QByteArray bytes)
    {
        bytes.replace("N:Martin;Claire;;;", "N:Martin-Roux;Claire;;;");
        return bytes;
    }
    static void Check(const TRow &row, const QByteArray &edited, const QByteArray &after, qint32 exported,
                      const QStringList &problems)
    {
        if (row.EntryChanged && !row.CardChanged) {
            EXPECT_EQ(exported, 1);
            EXPECT_TRUE(after.contains("\nN:Martin-Durand;Claire;;;")) << after.constData();
        } else {
            EXPECT_EQ(exported, 0);
            EXPECT_EQ(after, edited);
        }
        if (row.EntryChanged && row.CardChanged) {
            ASSERT_EQ(problems.size(), 1) << problems.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(problems.first().contains(QStringLiteral("Claire Martin"))) << problems.first().toStdString();
            EXPECT_TRUE(problems.first().contains(QStringLiteral("neither was written over")))
                << problems.first().toStdString();
            // And what settles it.
            EXPECT_TRUE(problems.first().contains(QStringLiteral("to keep one, delete the other and exchange again")))
                << problems.first().toStdString();
        } else {
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        }
    }

    // Claire's card in each of the two stores, and how each is imported
    // from and exported to.
    struct TStore
    {
        const char *name;
        QString file;
        std::function<qint32(T7650Phonebook &, QStringList *)> import;
        std::function<qint32(T7650Phonebook &, QStringList *)> exportAll;
    };
    QString ClairesCard() const { return Folder(QStringLiteral("default/claire-martin.vcf")); }
    // The first card file of the default folder; empty when there is none.
    QString FirstCardFile() const
    {
        const QStringList files = QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files);
        return files.isEmpty() ? QString() : Folder(QStringLiteral("default/")) + files.first();
    }
    QString Book() const { return Dir.filePath(QStringLiteral("book.vcf")); }
    std::vector<TStore> Stores() const
    {
        const QString book = Book();
        return {
            {"contact folder", ClairesCard(),
             [](T7650Phonebook &phonebook, QStringList *problems) {
                 return ImportFromOutlook(phonebook, exDefaultFolder, {}, problems);
             },
             [](T7650Phonebook &phonebook, QStringList *problems) {
                 QList<TSymbianPhonebookEntry *> list = Everyone(phonebook);
                 return ExportToOutlook(phonebook, list, exDefaultFolder, {}, {}, problems);
             }},
            {"address book file", book,
             [book](T7650Phonebook &phonebook, QStringList *problems) {
                 return ImportFromWAB(phonebook, book, {}, problems);
             },
             [book](T7650Phonebook &phonebook, QStringList *problems) {
                 QList<TSymbianPhonebookEntry *> list = Everyone(phonebook);
                 return ExportToWAB(phonebook, list, book, {}, {}, nullptr, problems);
             }},
        };
    }
    // Claire's card freshly in both stores, and imported from `store`.
    void ClaireImported(const TStore &store, T7650Phonebook &phonebook)
    {
        phonebook.ImportOptions = &Options;
        QFile::remove(ClairesCard());
        CopyFixtureFolder(QStringLiteral("merge"), {QStringLiteral("claire-martin.vcf")});
        Write(Book(), Read(Merge(QStringLiteral("claire-martin.vcf"))));
        ASSERT_EQ(store.import(phonebook, nullptr), 1);
        ASSERT_EQ(phonebook.Count(), 1);
        phonebook.GetEntry(0)->Changed = false;
    }
};

TEST_F(DesktopSideTest, AContactFolderCardChangedThereKeepsTheUsersChange)
{
    const QString card = Folder(QStringLiteral("default/claire-martin.vcf"));
    for (const TRow &row : Rows) {
        SCOPED_TRACE(::testing::Message() << "entry changed " << row.EntryChanged << ", card changed "
                                          << row.CardChanged);
        T7650Phonebook phonebook;
        phonebook.ImportOptions = &Options;
        QFile::remove(card);
        CopyFixtureFolder(QStringLiteral("merge"), {QStringLiteral("claire-martin.vcf")});
        ASSERT_EQ(ImportFromOutlookDefaultFolder(phonebook, {}), 1);
        ASSERT_EQ(phonebook.Count(), 1);
        if (row.EntryChanged)
            phonebook.GetEntry(0)->SetLastName(QStringLiteral("Martin-Durand"));
        QByteArray edited = Read(card);
        if (row.CardChanged) {
            edited = EditedByUser(edited);
            Write(card, edited);
        }
        QList<TSymbianPhonebookEntry *> list = Everyone(phonebook);
        QStringList problems;
        const qint32 exported = ExportToOutlook(phonebook, list, exDefaultFolder, {}, {}, &problems);
        EXPECT_TRUE(list.isEmpty());
        EXPECT_EQ(QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files), QStringList({"claire-martin.vcf"}));
        Check(row, edited, Read(card), exported, problems);
    }
}

TEST_F(DesktopSideTest, AnAddressBookFileCardChangedThereKeepsTheUsersChange)
{
    const QString book = Dir.filePath(QStringLiteral("book.vcf"));
    for (const TRow &row : Rows) {
        SCOPED_TRACE(::testing::Message() << "entry changed " << row.EntryChanged << ", card changed "
                                          << row.CardChanged);
        T7650Phonebook phonebook;
        phonebook.ImportOptions = &Options;
        Write(book, Read(Merge(QStringLiteral("claire-martin.vcf"))));
        ASSERT_EQ(ImportFromWAB(phonebook, book, {}), 1);
        ASSERT_EQ(phonebook.Count(), 1);
        if (row.EntryChanged)
            phonebook.GetEntry(0)->SetLastName(QStringLiteral("Martin-Durand"));
        QByteArray edited = Read(book);
        if (row.CardChanged) {
            edited = EditedByUser(edited);
            Write(book, edited);
        }
        QList<TSymbianPhonebookEntry *> list = Everyone(phonebook);
        QStringList problems;
        const qint32 exported = ExportToWAB(phonebook, list, book, {}, {}, nullptr, &problems);
        EXPECT_TRUE(list.isEmpty());
        Check(row, edited, Read(book), exported, problems);
    }
}

// The import meets the card with the contact it came in as by the same
// rule: a card nobody changed there brings nothing over the contact's
// rename here (it came in as a second contact by its old name), a rename
// made in the card comes into the same contact, and a change on both
// sides leaves both and is told. For the contact folder and the address
// book file alike.
TEST_F(DesktopSideTest, AnImportAgainTakesOnlyWhatChangedInTheCard)
{
    const QString card = ClairesCard();
    const QString book = Book();
    for (const TStore &store : Stores()) {
        for (const TRow &row : Rows) {
            SCOPED_TRACE(::testing::Message() << store.name << ", entry changed " << row.EntryChanged
                                              << ", card changed " << row.CardChanged);
            T7650Phonebook phonebook;
            phonebook.ImportOptions = &Options;
            QFile::remove(card);
            CopyFixtureFolder(QStringLiteral("merge"), {QStringLiteral("claire-martin.vcf")});
            Write(book, Read(Merge(QStringLiteral("claire-martin.vcf"))));
            ASSERT_EQ(store.import(phonebook, nullptr), 1);
            ASSERT_EQ(phonebook.Count(), 1);
            TSymbianPhonebookEntry *contact = phonebook.GetEntry(0);
            contact->Changed = false;
            if (row.EntryChanged)
                contact->SetLastName(QStringLiteral("Martin-Durand"));
            if (row.CardChanged)
                Write(store.file, EditedByUser(Read(store.file)));
            const QByteArray before = Read(store.file);

            QStringList problems;
            store.import(phonebook, &problems);
            ASSERT_EQ(phonebook.Count(), 1) << "the card came in as a second contact";
            EXPECT_EQ(phonebook.GetEntry(0), contact);
            const QString expected = row.EntryChanged ? QStringLiteral("Martin-Durand")
                                     : row.CardChanged ? QStringLiteral("Martin-Roux")
                                                       : QStringLiteral("Martin");
            EXPECT_EQ(contact->GetLastName(), expected);
            EXPECT_EQ(contact->Changed, row.EntryChanged || row.CardChanged);
            if (row.EntryChanged && row.CardChanged) {
                ASSERT_EQ(problems.size(), 1) << problems.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(problems.first().contains(QStringLiteral("neither was written over")))
                    << problems.first().toStdString();
            } else {
                EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
            }
            EXPECT_EQ(Read(store.file), before) << "an import never writes the user's file";
        }
    }
}

} // namespace

namespace {

// Another program gave the card a new UID (a copy made again, a sync that
// renumbers): the card comes back into the contact it came in as, found by
// its name and content as the only one that lost its card, and the user is
// told. Nothing is added, and the next export makes no second card. For the
// contact folder and the address book file alike, with the card's note
// changed there too or not.
TEST_F(DesktopSideTest, ACardWithANewUidComesBackIntoItsContact)
{
    for (const TStore &store : Stores()) {
        for (const bool noteChanged : {false, true}) {
            SCOPED_TRACE(::testing::Message() << store.name << ", note changed " << noteChanged);
            T7650Phonebook phonebook;
            ASSERT_NO_FATAL_FAILURE(ClaireImported(store, phonebook));

            QByteArray bytes = Read(store.file);
            ASSERT_TRUE(bytes.contains("CLAIRE000001")) << bytes.constData();
            bytes.replace("CLAIRE000001", "CLAIRE000002");
            if (noteChanged)
                bytes.replace("jamais le dimanche.", "jamais le lundi.");
            Write(store.file, bytes);

            QStringList problems;
            store.import(phonebook, &problems);
            ASSERT_EQ(phonebook.Count(), 1);
            TSymbianPhonebookEntry *claire = phonebook.GetEntry(0);
            EXPECT_EQ(claire->Desktop.Uid, QStringLiteral("0B7A3E0C-7C1D-4B9B-8D2A-CLAIRE000002"));
            QStringList notes;
            GetFieldValuesOfKind(claire, FieldKind::Note, &notes);
            ASSERT_EQ(notes.size(), 1);
            EXPECT_EQ(notes.first().contains(QStringLiteral("lundi")), noteChanged) << notes.first().toStdString();
            ASSERT_EQ(problems.size(), 1) << problems.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(problems.first().contains(QStringLiteral("Claire Martin")));
            EXPECT_TRUE(problems.first().contains(QStringLiteral("has a new UID")));

            // The card and the contact agree again: the export writes nothing.
            problems.clear();
            EXPECT_EQ(store.exportAll(phonebook, &problems), 0);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(Read(store.file), bytes);
            EXPECT_EQ(QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files),
                      QStringList({"claire-martin.vcf"}));
        }
    }
}

// Two namesakes both lost their cards' UIDs: a card of that name with a new
// UID could be either's, so it binds to neither, comes in as a contact of
// its own, and the user is told.
TEST_F(DesktopSideTest, ACardWithANewUidThatTwoContactsCouldOwnBindsToNeither)
{
    const QString card = Folder(QStringLiteral("default/claire-martin.vcf"));
    T7650Phonebook phonebook;
    phonebook.ImportOptions = &Options;
    CopyFixtureFolder(QStringLiteral("merge"), {QStringLiteral("claire-martin.vcf")});
    ASSERT_EQ(ImportFromOutlook(phonebook, exDefaultFolder, {}, nullptr), 1);
    QByteArray bytes = Read(card);
    // A second card of the same name, imported beside the first.
    QByteArray second = bytes;
    second.replace("CLAIRE000001", "CLAIRE000009").replace("06 12 34 56 78", "06 99 99 99 99");
    Write(Folder(QStringLiteral("default/claire-martin-2.vcf")), second);
    ASSERT_EQ(ImportFromOutlook(phonebook, exDefaultFolder, {}, nullptr), 2);
    ASSERT_EQ(phonebook.Count(), 2);

    // Both cards go; one card of that name comes under a new UID.
    QFile::remove(Folder(QStringLiteral("default/claire-martin-2.vcf")));
    Write(card, QByteArray(bytes).replace("CLAIRE000001", "CLAIRE000003").replace("jamais le dimanche.", "jamais."));
    QStringList problems;
    ImportFromOutlook(phonebook, exDefaultFolder, {}, &problems);
    EXPECT_EQ(phonebook.Count(), 3);
    ASSERT_EQ(problems.size(), 1) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.first().contains(QStringLiteral("more than one contact could be its own")))
        << problems.first().toStdString();
}

} // namespace

namespace {

// A number the user replaced in the card, and a note removed there: the
// import takes the card whole for what a card holds, so the old number does
// not stay beside the new one (nor come back into the card by the next
// export), while what no card holds (a DTMF string) stays. The card read
// back by an independent reader.
TEST_F(DesktopSideTest, AValueReplacedInTheCardReplacesTheContactsOwn)
{
    const QString python3 = PythonWithModule(QStringLiteral("vobject"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-vobject is not installed";
    for (const TStore &store : Stores()) {
        SCOPED_TRACE(store.name);
        T7650Phonebook phonebook;
        ASSERT_NO_FATAL_FAILURE(ClaireImported(store, phonebook));
        TSymbianPhonebookEntry *claire = phonebook.GetEntry(0);
        Add(claire, FieldKind::Dtmf, 0, QStringLiteral("p1234#"));
        claire->Changed = false;
        ASSERT_EQ(store.exportAll(phonebook, nullptr), 0);

        QByteArray bytes = Read(store.file);
        ASSERT_TRUE(bytes.contains("TEL:06 12 34 56 78\r\n")) << bytes.constData();
        bytes.replace("TEL:06 12 34 56 78\r\n", "TEL:06 98 76 54 32\r\n");
        const qsizetype note = bytes.indexOf("NOTE:");
        ASSERT_GE(note, 0);
        bytes.remove(note, bytes.indexOf("\r\n", bytes.indexOf("dimanche.", note)) + 2 - note);
        Write(store.file, bytes);

        store.import(phonebook, nullptr);
        ASSERT_EQ(phonebook.Count(), 1);
        QStringList numbers;
        GetFieldValuesOfKind(claire, FieldKind::Mobile, &numbers);
        GetFieldValuesOfKind(claire, FieldKind::Telephone, &numbers);
        EXPECT_FALSE(numbers.contains(QStringLiteral("06 12 34 56 78"))) << numbers.join(u' ').toStdString();
        EXPECT_TRUE(numbers.contains(QStringLiteral("06 98 76 54 32"))) << numbers.join(u' ').toStdString();
        EXPECT_EQ(CountFieldsOfKind(claire, FieldKind::Note), 0);
        QStringList dtmf;
        GetFieldValuesOfKind(claire, FieldKind::Dtmf, &dtmf);
        EXPECT_EQ(dtmf, QStringList({QStringLiteral("p1234#")}));
        EXPECT_TRUE(claire->Changed);

        EXPECT_EQ(store.exportAll(phonebook, nullptr), 0);
        EXPECT_EQ(Read(store.file), bytes);
        QString error;
        const QJsonObject read = ReadWithVobject(python3, store.file, &error);
        ASSERT_FALSE(read.isEmpty()) << error.toStdString();
        QStringList tels;
        for (const QJsonValue &tel : VobjectValues(read, "TEL"))
            tels << tel.toString();
        EXPECT_FALSE(tels.contains(QStringLiteral("06 12 34 56 78"))) << tels.join(u' ').toStdString();
        EXPECT_TRUE(tels.contains(QStringLiteral("06 98 76 54 32"))) << tels.join(u' ').toStdString();
        EXPECT_TRUE(VobjectValues(read, "NOTE").isEmpty());
    }
}

} // namespace

namespace {

// The folder's cards the import leaves out (a group's card, one of a
// category the options leave out) are named, as a file's import names them.
TEST_F(ContactExchangeStoreTest, TheFolderImportNamesTheCardsItLeavesOut)
{
    CopyFixtureFolder(QStringLiteral("folder"), {QStringLiteral("b-mobile.vcf"), QStringLiteral("c-group.vcf"),
                                                 QStringLiteral("d-spam.vcf")});
    Options.OutlookMapping.SetUnwanted(QStringLiteral("Spam"));
    QStringList problems;
    EXPECT_EQ(ImportFromOutlook(Phonebook, exDefaultFolder, {}, &problems), 1);
    EXPECT_EQ(Phonebook.Count(), 1);
    EXPECT_EQ(problems, QStringList({QStringLiteral("Book club is the card of a group, no contact: it was not imported"),
                                     QStringLiteral("Sam Seller was not imported: the import options leave out its "
                                                    "categories")}));
}

} // namespace

// A card the user deleted in the desktop, by other means than this
// program's, is not made again while the contact is unchanged here, and the
// export says so; a contact changed here since gets its card again. For
// the contact folder (the card's file removed) and the address book file
// (the book rewritten by an independent writer) alike.
TEST_F(DesktopSideTest, ACardDeletedThereComesBackOnlyWhenTheContactChangedHere)
{
    const QString python3 = PythonWithModule(QStringLiteral("vobject"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-vobject is not installed";
    // The book without the card of the family name argv[2].
    static const char dropCard[] = R"(
import sys, vobject
path, family = sys.argv[1], sys.argv[2]
with open(path, encoding='utf-8') as f:
    cards = list(vobject.readComponents(f.read()))
kept = [c for c in cards if c.n.value.family != family]
assert len(kept) == len(cards) - 1
with open(path, 'w', encoding='utf-8', newline='') as f:
    f.write(''.join(c.serialize() for c in kept))
)";
    const QDir folder(Folder(QStringLiteral("default")));
    const auto brunosCards = [&](const TStore &store) {
        QStringList cards;
        const QStringList files =
            store.file == Book() ? QStringList{Book()} : QStringList(folder.entryList({"*.vcf"}, QDir::Files));
        for (const QString &name : files) {
            const QByteArray bytes = Read(folder.filePath(name));
            for (qsizetype at = bytes.indexOf("\nN:Keller;"); at >= 0; at = bytes.indexOf("\nN:Keller;", at + 1))
                cards << name;
        }
        return cards;
    };
    for (const TStore &store : Stores()) {
        for (const bool changedHere : {false, true}) {
            SCOPED_TRACE(::testing::Message() << store.name << ", changed here " << changedHere);
            for (const QString &name : brunosCards(store))
                QFile::remove(folder.filePath(name));
            T7650Phonebook phonebook;
            ASSERT_NO_FATAL_FAILURE(ClaireImported(store, phonebook));
            auto bruno = std::make_unique<TSymbianPhonebookEntry>();
            bruno->SetFirstName(QStringLiteral("Bruno"));
            bruno->SetLastName(QStringLiteral("Keller"));
            Add(bruno.get(), FieldKind::Mobile, 0, QStringLiteral("+41791234567"));
            TSymbianPhonebookEntry *brunoHere = phonebook.AddEntry(std::move(bruno), true);
            ASSERT_EQ(store.exportAll(phonebook, nullptr), 1);
            const QStringList written = brunosCards(store);
            ASSERT_EQ(written.size(), 1);

            if (store.file == Book()) {
                QByteArray out;
                QString error;
                ASSERT_TRUE(RunPythonScript(python3, dropCard, {Book(), QStringLiteral("Keller")}, &out, &error))
                    << error.toStdString();
            } else {
                ASSERT_TRUE(QFile::remove(folder.filePath(written.first())));
            }
            ASSERT_TRUE(brunosCards(store).isEmpty());
            if (changedHere)
                Add(brunoHere, FieldKind::Email, 0, QStringLiteral("bruno@keller.example"));

            QStringList problems;
            const qint32 exported = store.exportAll(phonebook, &problems);
            if (changedHere) {
                EXPECT_EQ(exported, 1);
                EXPECT_EQ(brunosCards(store).size(), 1);
                EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
            } else {
                EXPECT_EQ(exported, 0);
                EXPECT_TRUE(brunosCards(store).isEmpty());
                const QString told = problems.join(QLatin1Char('\n'));
                EXPECT_EQ(problems.size(), 1) << told.toStdString();
                EXPECT_TRUE(told.contains(QStringLiteral("Bruno Keller was deleted"))) << told.toStdString();
                EXPECT_TRUE(told.contains(QStringLiteral("not written again"))) << told.toStdString();
            }
            // Claire's card is left as the two agreed on it, in either case.
            EXPECT_EQ(phonebook.Count(), 2);
        }
    }
}

// A contact renamed here gets its new name in the card's FN too, whatever
// form of the old name FN held ("Last, First", the middle name left out);
// a name of the user's own making stays.
TEST_F(ContactExchangeStoreTest, TheCardOfAContactRenamedHereNamesItAnew)
{
    const QString python3 = PythonWithModule(QStringLiteral("vobject"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-vobject is not installed";
    const struct
    {
        const char *fn;
        const char *n;
        const char *fnAfter;
    } rows[] = {
        {"Ada Byron", "Byron;Ada;;;", "Zoe Quinn"},
        {"Byron, Ada", "Byron;Ada;;;", "Zoe Quinn"},
        {"Ada Byron", "Byron;Ada;King;;", "Zoe King Quinn"},
        {"Granny", "Byron;Ada;;;", "Granny"},
    };
    const QString card = Folder(QStringLiteral("default/ada.vcf"));
    ASSERT_TRUE(QDir().mkpath(Folder(QStringLiteral("default"))));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fn);
        Write(card, QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:ada-1\r\nFN:") + row.fn + "\r\nN:" + row.n
                        + "\r\nEND:VCARD\r\n");
        T7650Phonebook phonebook;
        phonebook.ImportOptions = &Options;
        ASSERT_EQ(ImportFromOutlookDefaultFolder(phonebook, {}), 1);
        phonebook.GetEntry(0)->SetFirstName(QStringLiteral("Zoe"));
        phonebook.GetEntry(0)->SetLastName(QStringLiteral("Quinn"));
        QList<TSymbianPhonebookEntry *> list = Everyone(phonebook);
        EXPECT_EQ(ExportToOutlook(phonebook, list, exDefaultFolder, {}, {}), 1);

        QString error;
        const QJsonObject read = ReadWithVobject(python3, card, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const QJsonArray names = VobjectValues(read, "FN");
        ASSERT_EQ(names.size(), 1);
        EXPECT_EQ(names.at(0).toString().toStdString(), row.fnAfter);
        EXPECT_EQ(VobjectValues(read, "N").at(0).toArray().at(0).toString(), QStringLiteral("Quinn"));
    }
}

// A value cleared here since the contact and its card last agreed (an
// export into the card, an import from it) leaves the card too, in a
// contact folder and in an address book file alike, while the card still
// holds what it held then; what the user set in the card and the contact
// never had stays, and so does every other value. Of a property holding
// several values (e-mail addresses, web pages, categories) only the one
// cleared goes; of an address, only the part cleared (a part left blank
// is no value), the user's own parts staying.
TEST_F(ContactExchangeStoreTest, AValueClearedHereIsClearedInItsCard)
{
    const auto dropKind = [](TSymbianPhonebookEntry *entry, TFieldKind kind, const QString &value = QString()) {
        TSymbianPhoneNumberList &fields = entry->Fields();
        for (int i = fields.Count() - 1; i >= 0; --i) {
            if (fields.GetField(i)->GetKind() == kind && (value.isNull() || fields.GetField(i)->ValueText() == value))
                fields.DeleteField(i);
        }
    };
    // The caller group the category "Family" stands for.
    constexpr qint32 family = 4;
    Options.OutlookMapping.SetCategories(Options.OutlookMapping.AddGroup(QStringLiteral("Family")),
                                         QStringLiteral("Family"));
    TBitmap picture;
    ASSERT_TRUE(LoadBitmapFromData(
        QByteArray::fromHex("424d46000000000000003600000028000000020000000200000001001800000000001000000013"
                            "0b0000130b00000000000000000000ff000000ff00000000ff00ffffff0000"),
        &picture));
    // Each value by its property in a folder's item and in a book's record
    // (none: a record holds no such value), and the values that leave the
    // card, "|" between two. "Emails" stands for an item's three e-mail
    // properties; rows of one property read the card alike.
    const struct
    {
        const char *property;
        const char *recordProperty;
        std::function<void(TSymbianPhonebookEntry *)> clear;
        const char *gone;
        const char *lineAfter;
    } rows[] = {
        {"FirstName", "GivenName", [](TSymbianPhonebookEntry *e) { e->SetFirstName(QString()); }, "Ann", "\nFN:Lee\r"},
        {"LastName", "Surname", [](TSymbianPhonebookEntry *e) { e->SetLastName(QString()); }, "Lee", "\nN:;Ann;;;\r"},
        {"CompanyName", "CompanyName", [](TSymbianPhonebookEntry *e) { e->SetCompany(QString()); }, "Acme", nullptr},
        {"MobileTelephoneNumber", "MobileTelephoneNumber",
         [&](TSymbianPhonebookEntry *e) { dropKind(e, FieldKind::Mobile); }, "+49 170 999", nullptr},
        {"Emails", "EmailAddresses", [&](TSymbianPhonebookEntry *e) { dropKind(e, FieldKind::Email); },
         "ann@example.org|ann@work.example", nullptr},
        {"Emails", "EmailAddresses",
         [&](TSymbianPhonebookEntry *e) { dropKind(e, FieldKind::Email, QStringLiteral("ann@work.example")); },
         "ann@work.example", nullptr},
        {"Birthday", "Birthday", [&](TSymbianPhonebookEntry *e) { dropKind(e, FieldKind::Birthday); }, "1980-02-29",
         nullptr},
        {"WebPages", nullptr, [&](TSymbianPhonebookEntry *e) { dropKind(e, FieldKind::WebAddress); },
         "http://ann.example", nullptr},
        {"Picture", nullptr, [](TSymbianPhonebookEntry *e) { e->SetPicture(nullptr); }, "picture", nullptr},
        {"Categories", nullptr, [](TSymbianPhonebookEntry *e) { e->Groups.Remove(family); }, "Family", nullptr},
        {"Body", "Comment", [&](TSymbianPhonebookEntry *e) { dropKind(e, FieldKind::Note); }, "Met at the fair",
         nullptr},
        {"HomeAddressStreet", "HomeAddressStreet", [&](TSymbianPhonebookEntry *e) { dropKind(e, FieldKind::Street); },
         "Main Street 1", nullptr},
        {"HomeAddressCity", "HomeAddressCity",
         [&](TSymbianPhonebookEntry *e) {
             dropKind(e, FieldKind::City);
             Add(e, FieldKind::PostalCode, FieldLocation::Home, QString());
         },
         "Berlin", nullptr},
    };
    // The values of the user's own, in the card before the first export.
    const QMap<QString, QString> usersValues{{"HomeTelephoneNumber", "030 111"},
                                             {"HomeAddressPostalCode", "10115"},
                                             {"Emails", "ann@home.example"},
                                             {"WebPages", "http://home.example"},
                                             {"Categories", "Clients"}};
    const QString book = Dir.filePath(QStringLiteral("book.vcf"));
    const QString card = Folder(QStringLiteral("default/ann.vcf"));
    // What a card holds for a property, its values joined by "|".
    const QStringList recordLines{"EmailAddresses", "Comment", "HomeAddressStreet"};
    const auto valueOf = [&recordLines](const IDesktopCard &read, const IDesktopContactItem *item, QString property) {
        QStringList values;
        if (property == QLatin1String("Birthday"))
            values << read.Birthday().date().toString(Qt::ISODate);
        else if (property == QLatin1String("Categories"))
            values = item->Categories();
        else if (property == QLatin1String("Picture"))
            values << (item->Picture().isEmpty() ? QString() : QStringLiteral("picture"));
        else if (property == QLatin1String("Emails")) {
            for (const char *slot : {"Email1Address", "Email2Address", "Email3Address"})
                values << read.Text(QLatin1String(slot));
        } else if (property == QLatin1String("WebPages") || (!item && recordLines.contains(property)))
            values = read.Lines(property);
        else
            values << read.Text(property);
        values.removeAll(QString());
        return values.join(QLatin1Char('|'));
    };
    // The card as the store reads it, by the rows' item properties.
    const auto readCard = [&](bool inBook) {
        QMap<QString, QString> texts;
        const IDesktopCard *read = nullptr;
        const IDesktopContactItem *item = nullptr;
        const std::unique_ptr<IDesktopContactStore> store = OpenDesktopContactStore();
        const std::unique_ptr<IDesktopAddressBook> records = OpenDesktopAddressBook(book);
        if (inBook) {
            read = records && records->Count() == 1 ? records->Record(0) : nullptr;
        } else {
            IDesktopContactFolder *folder = store ? store->DefaultFolder() : nullptr;
            read = item = folder && folder->Count() == 1 ? folder->Item(1) : nullptr;
        }
        if (!read)
            return texts;
        for (const auto &row : rows) {
            if (const char *property = inBook ? row.recordProperty : row.property)
                texts.insert(QLatin1String(row.property), valueOf(*read, item, QLatin1String(property)));
        }
        for (const char *property : {"HomeTelephoneNumber", "HomeAddressPostalCode"})
            texts.insert(QLatin1String(property), read->Text(QLatin1String(property)));
        return texts;
    };
    const QByteArray fullCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ann-lee\r\nN:Lee;Ann;;;\r\nFN:Ann Lee\r\n"
                                "ORG:Acme\r\nTEL;TYPE=HOME,VOICE:030 111\r\nTEL;TYPE=CELL:+49 170 999\r\n"
                                "EMAIL;TYPE=INTERNET:ann@example.org\r\nEMAIL;TYPE=INTERNET:ann@work.example\r\n"
                                "BDAY:1980-02-29\r\nURL:http://ann.example\r\nNOTE:Met at the fair\r\n"
                                "ADR;TYPE=HOME:;;Main Street 1;Berlin;;;\r\nCATEGORIES:Family\r\n"
                                "PHOTO;ENCODING=b;TYPE=JPEG:"
                                + SaveBitmapToData(&picture, 90).toBase64() + "\r\nEND:VCARD\r\n";
    // The user's card, with values of the user's own.
    const QByteArray usersCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ann-lee\r\nN:Lee;Ann;;;\r\nFN:Ann Lee\r\n"
                                 "TEL;TYPE=HOME,VOICE:030 111\r\nEMAIL;TYPE=HOME:ann@home.example\r\n"
                                 "URL:http://home.example\r\nADR;TYPE=HOME:;;;;;10115;\r\nCATEGORIES:Clients\r\n"
                                 "END:VCARD\r\n";
    ASSERT_TRUE(QDir().mkpath(Folder(QStringLiteral("default"))));
    for (const bool inBook : {false, true}) {
        const QString path = inBook ? book : card;
        const auto exchange = [&](T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &list,
                                  QStringList *problems) {
            return inBook ? ExportToWAB(phonebook, list, book, {}, {}, nullptr, problems)
                          : ExportToOutlook(phonebook, list, exDefaultFolder, {}, {}, problems);
        };
        for (const bool imported : {false, true}) {
            for (const auto &row : rows) {
                if (inBook && !row.recordProperty)
                    continue;
                SCOPED_TRACE(std::string(inBook ? "book, " : "folder, ") + (imported ? "imported, " : "exported, ")
                             + row.property + " " + row.gone);
                T7650Phonebook phonebook;
                phonebook.ImportOptions = &Options;
                phonebook.CallerGroupList().NewGroup(family, QStringLiteral("Family"), true);
                TSymbianPhonebookEntry *ann = nullptr;
                if (imported) {
                    Write(path, fullCard);
                    const qint32 taken =
                        inBook ? ImportFromWAB(phonebook, book, {}) : ImportFromOutlookDefaultFolder(phonebook, {});
                    ASSERT_EQ(taken, 1);
                    ann = phonebook.GetEntry(0);
                } else {
                    Write(path, usersCard);
                    ann = Contact();
                    Add(ann, FieldKind::FirstName, 0, QStringLiteral("Ann"));
                    Add(ann, FieldKind::LastName, 0, QStringLiteral("Lee"));
                    Add(ann, FieldKind::Company, 0, QStringLiteral("Acme"));
                    Add(ann, FieldKind::Mobile, 0, QStringLiteral("+49 170 999"));
                    Add(ann, FieldKind::Email, 0, QStringLiteral("ann@example.org"));
                    Add(ann, FieldKind::Email, 0, QStringLiteral("ann@work.example"));
                    Add(ann, FieldKind::WebAddress, 0, QStringLiteral("http://ann.example"));
                    Add(ann, FieldKind::Note, 0, QStringLiteral("Met at the fair"));
                    Add(ann, FieldKind::Street, FieldLocation::Home, QStringLiteral("Main Street 1"));
                    Add(ann, FieldKind::City, FieldLocation::Home, QStringLiteral("Berlin"));
                    ann->SetBirthday(EncodeDateTime(QDate(1980, 2, 29), QTime()));
                    ann->SetPicture(&picture);
                    ann->Groups.Add(family);
                    QList<TSymbianPhonebookEntry *> list{ann};
                    ASSERT_EQ(exchange(phonebook, list, nullptr), 1);
                }
                QMap<QString, QString> expected = readCard(inBook);
                ASSERT_EQ(expected.value(QStringLiteral("CompanyName")), QStringLiteral("Acme"));
                ASSERT_EQ(expected.value(QStringLiteral("Birthday")), QStringLiteral("1980-02-29"));
                for (auto it = usersValues.cbegin(); !imported && it != usersValues.cend(); ++it) {
                    if (expected.contains(it.key())) {
                        EXPECT_TRUE(expected.value(it.key()).split(QLatin1Char('|')).contains(it.value()))
                            << it.key().toStdString() << ": " << expected.value(it.key()).toStdString();
                    }
                }

                row.clear(ann);
                QList<TSymbianPhonebookEntry *> list{ann};
                QStringList problems;
                EXPECT_EQ(exchange(phonebook, list, &problems), 1);
                EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
                QStringList left = expected.value(QLatin1String(row.property)).split(QLatin1Char('|'));
                for (const QString &value : QString::fromLatin1(row.gone).split(QLatin1Char('|')))
                    EXPECT_TRUE(left.removeOne(value)) << value.toStdString();
                expected[QLatin1String(row.property)] = left.join(QLatin1Char('|'));
                EXPECT_EQ(readCard(inBook), expected);
                const QByteArray written = Read(path);
                EXPECT_TRUE(written.contains("TEL;TYPE=HOME,VOICE:030 111")) << written.constData();
                if (!imported) {
                    EXPECT_TRUE(written.contains("EMAIL;TYPE=HOME:ann@home.example")) << written.constData();
                }
                if (row.lineAfter) {
                    EXPECT_TRUE(written.contains(row.lineAfter)) << written.constData();
                }
            }
        }
    }
}

namespace {

// The numbers, e-mail addresses and note of a contact, each as
// "kind/location value", sorted.
QStringList ExchangedValues(const TSymbianPhonebookEntry *entry)
{
    QStringList values;
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        const TFieldKind kind = field->GetKind();
        if (kind == FieldKind::Telephone || kind == FieldKind::Mobile || kind == FieldKind::Fax
            || kind == FieldKind::Email || kind == FieldKind::Note)
            values << QStringLiteral("%1/%2 %3").arg(kind).arg(field->GetLocation()).arg(field->ValueText());
    }
    values.sort();
    return values;
}

// A contact with more numbers of a kind and more e-mail addresses than a
// card has properties for: the export writes every one into the card (the
// book has no fax of no place, and says so), an import of the card as it
// was written deletes none, nor marks the contact changed, and a card read
// afresh brings every one.
TEST_F(DesktopSideTest, EveryNumberAndAddressGoesToTheCardAndComesBackWhole)
{
    const QString python3 = PythonWithModule(QStringLiteral("vobject"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-vobject is not installed";
    ASSERT_TRUE(QDir().mkpath(Folder(QStringLiteral("default"))));
    for (const TStore &store : Stores()) {
        SCOPED_TRACE(store.name);
        const bool book = store.file == Book();
        QFile::remove(Book());
        for (const QString &name : QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files))
            QFile::remove(Folder(QStringLiteral("default/")) + name);

        T7650Phonebook phonebook;
        phonebook.ImportOptions = &Options;
        auto owned = std::make_unique<TSymbianPhonebookEntry>();
        Add(owned.get(), FieldKind::FirstName, 0, QStringLiteral("Eva"));
        Add(owned.get(), FieldKind::LastName, 0, QStringLiteral("Berg"));
        const struct
        {
            TFieldKind Kind;
            int Location;
            const char *Value;
        } fields[] = {
            {FieldKind::Telephone, 0, "+49 30 1111"},       {FieldKind::Telephone, 0, "+49 30 2222"},
            {FieldKind::Telephone, 2, "+49 89 3331"},       {FieldKind::Telephone, 2, "+49 89 3332"},
            {FieldKind::Telephone, 2, "+49 89 3333"},       {FieldKind::Mobile, 0, "+49 171 4441"},
            {FieldKind::Mobile, 0, "+49 171 4442"},         {FieldKind::Fax, 2, "+49 89 5551"},
            {FieldKind::Fax, 2, "+49 89 5552"},             {FieldKind::Fax, 0, "+49 30 6661"},
            {FieldKind::Email, 0, "e1@example.org"},        {FieldKind::Email, 0, "e2@example.org"},
            {FieldKind::Email, 0, "e3@example.org"},        {FieldKind::Email, 0, "e4@example.org"},
            {FieldKind::Note, 0, "Abends erreichbar."},
        };
        for (const auto &field : fields)
            Add(owned.get(), field.Kind, field.Location, QLatin1String(field.Value));
        TSymbianPhonebookEntry *eva = phonebook.AddEntry(std::move(owned), false);
        ASSERT_NE(eva, nullptr);
        const QStringList values = ExchangedValues(eva);
        eva->Changed = false;

        QStringList problems;
        ASSERT_EQ(store.exportAll(phonebook, &problems), 1);
        if (book) {
            ASSERT_EQ(problems.size(), 1) << problems.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(problems.first().contains(QStringLiteral("Eva Berg"))) << problems.first().toStdString();
            EXPECT_TRUE(problems.first().contains(QStringLiteral("+49 30 6661"))) << problems.first().toStdString();
        } else {
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        }
        const QString file = book ? Book() : FirstCardFile();
        QString error;
        const QJsonObject read = ReadWithVobject(python3, file, &error);
        ASSERT_FALSE(read.isEmpty()) << error.toStdString();
        QStringList written;
        for (const char *name : {"TEL", "EMAIL"}) {
            for (const QJsonValue &value : VobjectValues(read, name))
                written << value.toString();
        }
        for (const auto &field : fields) {
            if (field.Kind == FieldKind::Note || (book && field.Kind == FieldKind::Fax && field.Location == 0))
                continue;
            EXPECT_EQ(written.count(QLatin1String(field.Value)), 1) << field.Value;
        }

        const QByteArray bytes = Read(file);
        problems.clear();
        store.import(phonebook, &problems);
        ASSERT_EQ(phonebook.Count(), 1);
        EXPECT_EQ(ExchangedValues(eva), values);
        EXPECT_FALSE(eva->Changed) << "a write would send deletes";
        EXPECT_EQ(Read(file), bytes);

        T7650Phonebook fresh;
        fresh.ImportOptions = &Options;
        store.import(fresh, nullptr);
        ASSERT_EQ(fresh.Count(), 1);
        QStringList expected = values;
        if (book)
            expected.removeAll(QStringLiteral("3/0 +49 30 6661"));
        EXPECT_EQ(ExchangedValues(fresh.GetEntry(0)), expected);
    }
}

// A value added to the card there (a second e-mail address, a note) is the
// user's edit: the import marks the contact changed, so that the next write
// carries it to the phone, and the card and the contact agree on it.
TEST_F(DesktopSideTest, AValueAddedInTheCardMarksItsContactChanged)
{
    const struct
    {
        const char *Name;
        QByteArray Line;
        TFieldKind Kind;
        QString Value;
    } rows[] = {
        {"second e-mail", "EMAIL;TYPE=INTERNET:claire.atelier@example.fr\r\n", FieldKind::Email,
         QStringLiteral("claire.atelier@example.fr")},
        {"note", "NOTE:Nur vormittags.\r\n", FieldKind::Note, QStringLiteral("Nur vormittags.")},
    };
    for (const TStore &store : Stores()) {
        for (const auto &row : rows) {
            SCOPED_TRACE(::testing::Message() << store.name << ", " << row.Name);
            T7650Phonebook phonebook;
            ASSERT_NO_FATAL_FAILURE(ClaireImported(store, phonebook));
            TSymbianPhonebookEntry *claire = phonebook.GetEntry(0);
            QByteArray bytes = Read(store.file);
            if (row.Kind == FieldKind::Note) {
                // A card without a note to begin with.
                const qsizetype note = bytes.indexOf("NOTE:");
                ASSERT_GE(note, 0);
                bytes.remove(note, bytes.indexOf("\r\n", bytes.indexOf("dimanche.", note)) + 2 - note);
                Write(store.file, bytes);
                store.import(phonebook, nullptr);
                ASSERT_EQ(CountFieldsOfKind(claire, FieldKind::Note), 0);
                claire->Changed = false;
                claire->RecordAgreed();
            }

            bytes.insert(bytes.indexOf("END:VCARD"), row.Line);
            Write(store.file, bytes);
            store.import(phonebook, nullptr);
            ASSERT_EQ(phonebook.Count(), 1);
            QStringList values;
            GetFieldValuesOfKind(claire, row.Kind, &values);
            EXPECT_TRUE(values.contains(row.Value)) << values.join(u' ').toStdString();
            EXPECT_TRUE(claire->Changed);
            EXPECT_TRUE(claire->ChangedSinceAgreed());

            // Nothing to write back into the card: the two agree.
            QStringList problems;
            EXPECT_EQ(store.exportAll(phonebook, &problems), 0);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(Read(store.file), bytes);
        }
    }
}

// Claire's card holds her second number as an untyped TEL, which comes in
// as her "other" number. Replaced here, it is replaced in the card: the old
// number goes, no second preferred number is added, and an import after
// that does not bring the old one back.
// A number the card marks preferred and gives no other type comes in from
// either store, where an address book has no primary number as well; a
// change of it goes back into the card with the mark kept.
TEST_F(DesktopSideTest, ANumberMarkedOnlyPreferredComesInFromEitherStore)
{
    for (const TStore &store : Stores()) {
        SCOPED_TRACE(store.name);
        T7650Phonebook phonebook;
        ASSERT_NO_FATAL_FAILURE(ClaireImported(store, phonebook));
        TSymbianPhonebookEntry *claire = phonebook.GetEntry(0);
        TSymbianPhoneNumber *preferred = nullptr;
        for (TSymbianPhoneNumber *field : claire->Fields().ListKind(FieldKind::Telephone, FieldLocation::Any)) {
            if (field->ValueText() == QLatin1String("+33 1 42 00 00 01"))
                preferred = field;
        }
        ASSERT_NE(preferred, nullptr);
        preferred->SetValueText(QStringLiteral("+33 1 42 00 00 09"));
        ASSERT_EQ(store.exportAll(phonebook, nullptr), 1);
        const QByteArray card = Read(store.file);
        EXPECT_FALSE(card.contains("+33 1 42 00 00 01")) << card.constData();
        EXPECT_TRUE(QString::fromUtf8(card).contains(
            QRegularExpression(QStringLiteral("\\nitem1\\.TEL;TYPE=pref:\\+33 1 42 00 00 09\\r?\\n"))))
            << card.constData();
    }
}

TEST_F(DesktopSideTest, ANumberReplacedHereReplacesTheCardsUntypedNumber)
{
    const QString python3 = PythonWithModule(QStringLiteral("vobject"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-vobject is not installed";
    for (const TStore &store : Stores()) {
        SCOPED_TRACE(store.name);
        T7650Phonebook phonebook;
        ASSERT_NO_FATAL_FAILURE(ClaireImported(store, phonebook));
        TSymbianPhonebookEntry *claire = phonebook.GetEntry(0);
        TSymbianPhoneNumber *old = nullptr;
        for (TSymbianPhoneNumber *field : claire->Fields().ListKind(FieldKind::Telephone, 0)) {
            if (field->ValueText() == QLatin1String("06 12 34 56 78"))
                old = field;
        }
        ASSERT_NE(old, nullptr);
        old->SetValueText(QStringLiteral("06 98 76 54 32"));
        ASSERT_TRUE(claire->Changed);

        ASSERT_EQ(store.exportAll(phonebook, nullptr), 1);
        QString error;
        const QJsonObject read = ReadWithVobject(python3, store.file, &error);
        ASSERT_FALSE(read.isEmpty()) << error.toStdString();
        QStringList tels;
        int preferred = 0;
        for (const QJsonValue &tel : read.value(QStringLiteral("TEL")).toArray()) {
            tels << tel.toArray().at(0).toString();
            preferred += tel.toArray().at(1).toArray().contains(QStringLiteral("PREF"));
        }
        EXPECT_FALSE(tels.contains(QStringLiteral("06 12 34 56 78"))) << tels.join(u' ').toStdString();
        EXPECT_TRUE(tels.contains(QStringLiteral("06 98 76 54 32"))) << tels.join(u' ').toStdString();
        if (store.file != Book()) {
            // The book holds no preferred number; the folder's stays as it was.
            EXPECT_TRUE(tels.contains(QStringLiteral("+33 1 42 00 00 01"))) << tels.join(u' ').toStdString();
        }
        EXPECT_LE(preferred, 1);

        claire->Changed = false;
        store.import(phonebook, nullptr);
        ASSERT_EQ(phonebook.Count(), 1);
        QStringList numbers;
        GetFieldValuesOfKind(claire, FieldKind::Telephone, &numbers);
        EXPECT_FALSE(numbers.contains(QStringLiteral("06 12 34 56 78"))) << numbers.join(u' ').toStdString();
        EXPECT_EQ(numbers.count(QStringLiteral("06 98 76 54 32")), 1) << numbers.join(u' ').toStdString();
    }
}

// A value deleted here, of several of its kind, goes from the card too,
// whichever of the card's properties held it (the kind's own or its
// overflow), and the next import does not bring it back; the others stay.
TEST_F(DesktopSideTest, AValueDeletedHereOfSeveralOfItsKindGoesFromTheCard)
{
    ASSERT_TRUE(QDir().mkpath(Folder(QStringLiteral("default"))));
    const struct
    {
        const char *Name;
        int Deleted;
    } rows[] = {{"the first", 0}, {"one after it", 1}};
    for (const TStore &store : Stores()) {
        for (const auto &row : rows) {
            SCOPED_TRACE(::testing::Message() << store.name << ", " << row.Name);
            QFile::remove(Book());
            for (const QString &name : QDir(Folder(QStringLiteral("default"))).entryList(QDir::Files))
                QFile::remove(Folder(QStringLiteral("default/")) + name);
            T7650Phonebook phonebook;
            phonebook.ImportOptions = &Options;
            auto owned = std::make_unique<TSymbianPhonebookEntry>();
            Add(owned.get(), FieldKind::FirstName, 0, QStringLiteral("Eva"));
            const QStringList mobiles{"+491711", "+491712", "+491713"};
            for (const QString &mobile : mobiles)
                Add(owned.get(), FieldKind::Mobile, 0, mobile);
            TSymbianPhonebookEntry *eva = phonebook.AddEntry(std::move(owned), false);
            ASSERT_EQ(store.exportAll(phonebook, nullptr), 1);

            const QList<TSymbianPhoneNumber *> gone = eva->Fields().ListKind(FieldKind::Mobile, 0);
            eva->Fields().DeleteField(eva->Fields().IndexOf(gone.at(row.Deleted)));
            QStringList left = mobiles;
            left.removeAt(row.Deleted);
            ASSERT_EQ(store.exportAll(phonebook, nullptr), 1);
            const QString file = store.file == Book() ? Book() : FirstCardFile();
            const QByteArray bytes = Read(file);
            EXPECT_FALSE(bytes.contains(mobiles.at(row.Deleted).toUtf8())) << bytes.constData();
            for (const QString &mobile : left)
                EXPECT_TRUE(bytes.contains(mobile.toUtf8())) << bytes.constData();

            eva->Changed = false;
            store.import(phonebook, nullptr);
            ASSERT_EQ(phonebook.Count(), 1);
            QStringList values = Values(eva, FieldKind::Mobile, 0);
            values.sort();
            EXPECT_EQ(values, left);
        }
    }
}

} // namespace
