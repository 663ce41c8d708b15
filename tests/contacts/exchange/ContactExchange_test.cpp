// The exchange with the desktop's contacts over an in-memory store and
// address book: what an import makes of items and records, what an export
// writes where, how contacts find their items, and the cancel and failure
// paths. The fakes accept only the property names the store knows, so a
// misspelt name fails the test that uses it.

#include "contacts/exchange/DesktopContactExchange.h"

#include "PhonebookTestContacts.h"
#include "contacts/exchange/ImportOptions.h"
#include "link/core/Locales.h"
#include "link/core/TraceLog.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "platform/DesktopContacts.h"
#include "support/PythonModule.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// Lists and maps of texts as one text a line, readable in a failed
// comparison.
std::string J(const QStringList &list)
{
    // The line break in front puts the first text on a line of its own, so a failed comparison
    // shows both lists aligned. An empty list and a list of one empty text print the same, so a
    // test that must tell them apart has to compare the sizes too.
    return "\n  " + list.join(QStringLiteral("\n  ")).toStdString();
}
std::string J(const QMap<QString, QString> &map)
{
    // A QMap iterates in key order, so two equal maps print the same text whatever order their
    // entries went in.
    QStringList lines;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        lines << it.key() + " = " + it.value();
    return J(lines);
}


namespace {

// The order counts as well as the names: ImportTakesEveryPropertyInItsOrder uses a name's index
// here as its telephone number. PrimaryTelephoneNumber has index 8 and is expected as +448, so a
// name put in before the numbers shifts the expected values of that test.
const QStringList ItemProperties = [] {
    QStringList names{"FirstName",
                      "LastName",
                      "MiddleName",
                      "Title",
                      "Suffix",
                      "NickName",
                      "CompanyName",
                      "JobTitle",
                      "PrimaryTelephoneNumber",
                      "MobileTelephoneNumber",
                      "RadioTelephoneNumber",
                      "CarTelephoneNumber",
                      "HomeTelephoneNumber",
                      "Home2TelephoneNumber",
                      "BusinessTelephoneNumber",
                      "Business2TelephoneNumber",
                      "CompanyMainTelephoneNumber",
                      "BusinessFaxNumber",
                      "HomeFaxNumber",
                      "OtherFaxNumber",
                      "OtherTelephoneNumber",
                      "PagerNumber",
                      "Email1Address",
                      "Email2Address",
                      "Email3Address",
                      "Body",
                      "WebPage"};
    // Adds 18 names, six parts for three places, such as BusinessAddressStreet, to the 27 above.
    // They stand at the end so that the indexes of the numbers do not depend on them.
    for (const char *where : {"Business", "Home", "Other"}) {
        for (const char *part : {"PostOfficeBox", "Street", "PostalCode", "City", "State", "Country"})
            names << QStringLiteral("%1Address%2").arg(QLatin1String(where), QLatin1String(part));
    }
    return names;
}();

// The properties a record holds as one text. A property is listed either here or in RecordLines,
// so reading a street through Text, or a city through Lines, fails the test.
const QStringList RecordTexts = [] {
    QStringList names{"GivenName",
                      "Surname",
                      "MiddleName",
                      "NamePrefix",
                      "CompanyName",
                      "Title",
                      "OtherTelephoneNumber",
                      "HomeTelephoneNumber",
                      "MobileTelephoneNumber",
                      "PagerTelephoneNumber",
                      "HomeFaxNumber",
                      "BusinessTelephoneNumber",
                      "BusinessFaxNumber",
                      "DisplayName"};
    for (const char *where : {"Home", "Business"}) {
        for (const char *part : {"City", "Country", "PostalCode", "StateOrProvince"})
            names << QStringLiteral("%1Address%2").arg(QLatin1String(where), QLatin1String(part));
    }
    return names;
}();
// Properties a record holds as a list of texts. The streets belong here, though the other address
// parts are single texts, so a test that sets up a street must fill LineMap and not Texts.
const QStringList RecordLines{"EmailAddresses", "Comment", "HomeAddressStreet", "BusinessAddressStreet"};

// Declared ahead because an item points to both, while the bodies of Save and Move need their
// members and so stand after the store.
class FakeStore;
class FakeFolder;

// An item whose setters act at once on the fields, with no save needed for a test to see them.
// That an export left an item unsaved therefore shows in Saves or in the store's Log, not in
// Props.
class FakeItem : public IDesktopContactItem
{
public:
    FakeItem(FakeStore *store, FakeFolder *folder) : Store(store), Folder(folder) {}

    bool IsContact() const override { return Contact; }
    QString Text(const QString &property) const override
    {
        // EXPECT_TRUE marks the test as failed but lets it run on, so an unknown name still
        // returns an empty text and the remaining checks are reported too.
        EXPECT_TRUE(ItemProperties.contains(property)) << property.toStdString();
        return Props.value(property);
    }
    void SetText(const QString &property, const QString &value) override
    {
        // An empty text removes the key, so a property that was cleared and one that was never set
        // are the same in a comparison of whole Props maps.
        EXPECT_TRUE(ItemProperties.contains(property)) << property.toStdString();
        if (value.isEmpty())
            Props.remove(property);
        else
            Props[property] = value;
    }
    // As the store keeps them: WebPage is the first of WebPages.
    QStringList Lines(const QString &property) const override
    {
        EXPECT_EQ(property, S("WebPages"));
        // The later addresses show only behind a first one: with WebPage unset the list is empty
        // even if MoreWebPages still holds something.
        const QString first = Props.value(S("WebPage"));
        return first.isEmpty() ? QStringList() : QStringList{first} + MoreWebPages;
    }
    void SetLines(const QString &property, const QStringList &lines) override
    {
        EXPECT_EQ(property, S("WebPages"));
        // For an empty list value(0) is an empty text, which removes WebPage, and mid(1) empties
        // the rest, so writing no lines clears every address. For x, y, z the first goes to
        // WebPage and y, z to MoreWebPages.
        SetText(S("WebPage"), lines.value(0));
        MoreWebPages = lines.mid(1);
    }
    QDateTime Birthday() const override { return BirthdayValue; }
    void SetBirthday(const QDateTime &birthday) override { BirthdayValue = birthday; }
    QStringList Categories() const override { return CategoryList; }
    void SetCategories(const QStringList &categories) override { CategoryList = categories; }
    QByteArray Picture() const override { return PictureBytes; }
    void SetPicture(const QByteArray &jpeg) override { PictureBytes = jpeg; }
    QString Uid() const override { return UidValue; }
    bool Save() override;
    bool Move(IDesktopContactFolder &folder) override;
    // A fixed text, so that AFailedSaveIsAnErrorNotASuccess can tell that the message of the
    // thrown error came from the item.
    QString ErrorString() const override { return QStringLiteral("disk full"); }

    // Not owned. Save and Move write to its log and Save puts new items in its default folder, so
    // the store must outlive the item.
    FakeStore *Store;
    // Null for a new item until it is saved.
    FakeFolder *Folder;
    bool Contact = true;
    // None unless a test gives one.
    QString UidValue;
    QMap<QString, QString> Props;
    // The web addresses after the first.
    QStringList MoreWebPages;
    QDateTime BirthdayValue;
    QStringList CategoryList;
    QByteArray PictureBytes;
    // Counts successful saves of this object. For a new item the count rises on the object the
    // exchange holds, while the copy in the folder starts at zero.
    int Saves = 0;
    // The copy a new item's save put in the default folder.
    FakeItem *Saved = nullptr;
};

// A folder owning its items by pointer. A reference from Add or At therefore stays valid when the
// list grows, and also when Move hands the item to another folder, but not once the item is erased
// or the list cleared.
class FakeFolder : public IDesktopContactFolder
{
public:
    explicit FakeFolder(QString name) : Name(std::move(name)) {}

    bool HoldsContacts() const override { return Contacts; }
    int Count() const override { return int(Items.size()); }
    IDesktopContactItem *Item(int index) override
    {
        // Item counts from one, unlike At below: Item(1) is At(0). Index 0 and one past Count()
        // give null instead of an error.
        return index >= 1 && index <= Count() ? Items[size_t(index - 1)].get() : nullptr;
    }

    FakeItem &Add(FakeStore *store, const QMap<QString, QString> &props)
    {
        Items.push_back(std::make_unique<FakeItem>(store, this));
        Items.back()->Props = props;
        return *Items.back();
    }
    // Counts from zero, for the tests. An index out of range throws from vector::at, so a missing
    // item ends the test there rather than reading past the list.
    FakeItem &At(int index) { return *Items.at(size_t(index)); }
    QStringList Problems() const override { return Skipped; }

    QString Name;
    bool Contacts = true;
    QStringList Skipped;
    std::vector<std::unique_ptr<FakeItem>> Items;
};

// The store owns its default and other folder, while Picked and Selected are plain pointers a test
// sets to folders that must live as long as they are used. Null in either stands for a folder
// chooser that was closed or for no selection.
class FakeStore : public IDesktopContactStore
{
public:
    int Version() const override { return 12; }
    IDesktopContactFolder *DefaultFolder() override { return &Default; }
    IDesktopContactFolder *PickFolder() override { return Picked; }
    IDesktopContactFolder *Selection() override { return Selected; }
    // The null folder marks the item as new: its first save takes the branch of Save that puts a
    // copy in the default folder.
    std::unique_ptr<IDesktopContactItem> CreateItem() override { return std::make_unique<FakeItem>(this, nullptr); }

    FakeFolder Default{QStringLiteral("default")};
    FakeFolder Other{QStringLiteral("other")};
    FakeFolder *Picked = nullptr;
    FakeFolder *Selected = nullptr;
    bool FailSaves = false;
    // "save <folder>" and "move <folder>", in order.
    QStringList Log;
};

bool FakeItem::Save()
{
    // A refused save returns before the count and the log, so neither Saves nor Log shows it.
    if (Store->FailSaves)
        return false;
    ++Saves;
    // The exchange owns a new item through the unique_ptr from CreateItem, so the folder cannot
    // take that object itself and gets a copy of its values. Folder stays null here, which means
    // that a second save of the same object would add a second copy.
    if (!Folder) {
        FakeItem &copy = Store->Default.Add(Store, Props);
        copy.MoreWebPages = MoreWebPages;
        copy.BirthdayValue = BirthdayValue;
        copy.CategoryList = CategoryList;
        copy.PictureBytes = PictureBytes;
        // Remembered so that a Move called on the new item afterwards moves the copy that lies in
        // the folder, not this object, which lies in none.
        Saved = &copy;
        Store->Log << QStringLiteral("save new in default");
    } else {
        Store->Log << QStringLiteral("save in ") + Folder->Name;
    }
    return true;
}

bool FakeItem::Move(IDesktopContactFolder &target)
{
    // The cast holds because the folders handed out in these tests are FakeFolder objects; another
    // kind of folder must not be passed.
    auto &to = static_cast<FakeFolder &>(target);
    // For an item created by the exchange the saved copy is what moves, for one already in a
    // folder the item itself. The item must have a folder by then, so a new one has to be saved
    // before it is moved.
    FakeItem *moving = Saved ? Saved : this;
    auto &from = moving->Folder->Items;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == moving) {
            // The pointer goes to the target first and its emptied place is erased after. Growing
            // the target's list leaves the iterator valid because it belongs to another folder's
            // list, so the target must not be the folder the item is already in.
            to.Items.push_back(std::move(*it));
            from.erase(it);
            moving->Folder = &to;
            Store->Log << QStringLiteral("move to ") + to.Name;
            return true;
        }
    }
    return false;
}

// A record that is changed in place and has no save of its own; what is written counts as kept
// once the book is closed.
class FakeRecord : public IDesktopAddressRecord
{
public:
    QString Text(const QString &property) const override
    {
        EXPECT_TRUE(RecordTexts.contains(property)) << property.toStdString();
        return Texts.value(property);
    }
    void SetText(const QString &property, const QString &value) override
    {
        EXPECT_TRUE(RecordTexts.contains(property)) << property.toStdString();
        // An empty text is stored under its key here, whereas FakeItem removes the key. A
        // comparison of the whole Texts map thus also shows properties that were written empty.
        Texts[property] = value;
    }
    QStringList Lines(const QString &property) const override
    {
        EXPECT_TRUE(RecordLines.contains(property)) << property.toStdString();
        return LineMap.value(property);
    }
    void SetLines(const QString &property, const QStringList &lines) override
    {
        EXPECT_TRUE(RecordLines.contains(property)) << property.toStdString();
        LineMap[property] = lines;
    }
    QDateTime Birthday() const override { return BirthdayValue; }
    void SetBirthday(const QDateTime &birthday) override { BirthdayValue = birthday; }

    QMap<QString, QString> Texts;
    QMap<QString, QStringList> LineMap;
    QDateTime BirthdayValue;
};

class FakeBook : public IDesktopAddressBook
{
public:
    bool Active() const override { return IsActive; }
    int Count() const override { return int(Records.size()); }
    IDesktopAddressRecord *Record(int index) override
    {
        // Records count from zero, while the items of a folder count from one, so the two
        // exchanges need different loop bounds.
        return index >= 0 && index < Count() ? Records[size_t(index)].get() : nullptr;
    }
    IDesktopAddressRecord *AddRecord() override
    {
        Records.push_back(std::make_unique<FakeRecord>());
        return Records.back().get();
    }
    bool Close() override
    {
        // Counted before the result is known, so a close that fails counts too. A count that did
        // not rise shows that an export gave up before closing the book.
        ++Closes;
        return !FailClose;
    }
    QString ErrorString() const override { return QStringLiteral("cannot write"); }

    // Fills the record directly, past the setters and their check of the names, so a misspelt name
    // in the set-up shows only when the exchange fails to find its value.
    FakeRecord &Add(const QMap<QString, QString> &texts, const QMap<QString, QStringList> &lines = {})
    {
        AddRecord();
        Records.back()->Texts = texts;
        Records.back()->LineMap = lines;
        return *Records.back();
    }

    bool IsActive = true;
    bool FailClose = false;
    int Closes = 0;
    std::vector<std::unique_ptr<FakeRecord>> Records;
};

// "kind/location value" of each field, with "[label]" after the location
// where the field has one.
QStringList Fields(const TSymbianPhonebookEntry *entry)
{
    // The fields come in the contact's own order and duplicates are kept, so a comparison checks
    // order and number as well as values. A car phone reads as "2/0[Car phone] 22", a plain mobile
    // number as "2/0 20".
    QStringList parts;
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        QString part = QStringLiteral("%1/%2").arg(field->GetKind()).arg(field->GetLocation());
        // The labels the exchange gives; others are the contact's defaults.
        static const QStringList exchangeLabels{"Radio phone", "Car phone", "Company phone", "Other phone"};
        if (exchangeLabels.contains(field->FieldLabel()))
            part += QStringLiteral("[%1]").arg(field->FieldLabel());
        parts << part + QLatin1Char(' ') + field->GetValueText();
    }
    return parts;
}

// What an exchange leaves of a card's properties: their texts' stamps.
QMap<QString, QByteArray> Stamps(const QMap<QString, QString> &texts)
{
    QMap<QString, QByteArray> owned;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        owned.insert(it.key(), TDesktopContactMerge::Stamp(it.value()));
    return owned;
}

// Some tests compare stored bytes with a second call of this function, so it relies on the codec
// giving the same bytes for the same bitmap and quality.
QByteArray SmallJpeg()
{
    // A 2x2 picture made by the same codec the contacts use.
    TBitmap bitmap;
    static const QByteArray bmp = QByteArray::fromHex("424d46000000000000003600000028000000020000000200000001001800000000"
                                                      "0010000000130b0000130b00000000000000000000ff000000ff00000000ff00"
                                                      "ffffff0000");
    EXPECT_TRUE(LoadBitmapFromData(bmp, &bitmap));
    return SaveBitmapToData(&bitmap, 90);
}

// Each test gets a new fixture, so the phonebook, options, store and book start fresh. The
// phonebook holds a pointer to Options, so a change a test makes there applies to the next
// exchange, and a test sets the pointer to null to run without options.
class ContactExchangeTest : public ::testing::Test
{
protected:
    ContactExchangeTest() { Phonebook.ImportOptions = &Options; }

    qint32 Import(quint8 mode = exDefaultFolder, const TPBExchangeProgress &progress = {}, int version = 12)
    {
        return ImportFromOutlook(Phonebook, &Store, version, mode, progress);
    }
    // The list is changed by the call: contacts that found an item leave it, while those that got
    // a new item, or were not reached, stay. Tests check the list afterwards to tell the two
    // apart, and the result counts changed and created items together.
    qint32 Export(QList<TSymbianPhonebookEntry *> &list, quint8 mode = exDefaultFolder,
                  const TPBExchangeProgress &matching = {}, const TPBExchangeProgress &creating = {}, int version = 12)
    {
        return ExportToOutlook(Phonebook, &Store, version, list, mode, matching, creating);
    }
    QStringList ImportedFields(int position = 0) const { return Fields(Phonebook.GetEntry(position)); }

    // A contact owned by the test, of these "kind/location[label] value" fields.
    TSymbianPhonebookEntry *Contact(const QStringList &fields)
    {
        // The contact lives until the fixture goes, and its address stays the same when Own grows,
        // so tests can hold plain pointers to several of them and compare lists by pointer.
        Own.push_back(std::make_unique<TSymbianPhonebookEntry>());
        TSymbianPhonebookEntry *entry = Own.back().get();
        for (const QString &text : fields) {
            // The search starts at the closing bracket so that a space inside a label does not cut
            // it: "2/0[Car phone] 22" splits into "2/0[Car phone]" and "22". Without a bracket
            // indexOf gives -1 and qMax turns that into 0. A value holding a closing bracket would
            // move the start, so none may be used.
            const qsizetype space = text.indexOf(QLatin1Char(' '), qMax(qsizetype(0), text.indexOf(QLatin1Char(']'))));
            QString head = text.left(space);
            QString label;
            if (head.contains(QLatin1Char('['))) {
                // From "2/0[Car phone]" this takes "Car phone]" and drops the last character. The
                // label must be read before the next line cuts the bracket off the head.
                label = head.mid(head.indexOf('[') + 1).chopped(1);
                head = head.left(head.indexOf('['));
            }
            const QStringList kindAndPlace = head.split(QLatin1Char('/'));
            const auto kind = TFieldKind(kindAndPlace.at(0).toInt());
            // Append keeps fields of the same kind and place side by side in the given order,
            // which the export tests depend on: of "1/1 11" and "1/1 12" the first becomes the
            // home number and the second goes to Home2TelephoneNumber.
            entry->Fields().AddNewField(0, label, text.mid(space + 1), kind == FieldKind::Birthday ? 2 : 0, kind,
                                        kindAndPlace.at(1).toInt(), false, TSymbianPhoneNumberList::Append);
        }
        return entry;
    }

    T7650Phonebook Phonebook;
    TImportOptions Options;
    FakeStore Store;
    FakeBook Book;
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> Own;
};

// ---- texts ----

TEST(ContactExchangeText, CleanOutlookText)
{
    // Each control character becomes one space, so a carriage return with a line feed gives two:
    // "a\r\nb" turns into "a  b". Those at the ends are trimmed away, 0x7f included, and U+00B8
    // becomes U+0435, while other letters beyond ASCII stay as they are.
    const struct
    {
        QString in, out;
    } cases[] = {
        {S("line one\nline two"), S("line one line two")},
        {S("a\r\nb"), S("a  b")},
        {S("\ttabbed\t"), S("tabbed")},
        {S(" \x01 both ends \x7f"), S("both ends")},
        {QString(QChar(0x00B8)) + S("x"), QString(QChar(0x0435)) + S("x")},
        {S("Grüße, 東京"), S("Grüße, 東京")},
        {S(""), S("")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CleanOutlookText(c.in), c.out) << c.in.toStdString();
}

// A line feed gets a carriage return only where none stands before it, so text already in that
// form is not doubled. A lone carriage return is left alone: "a\rb\n" becomes "a\rb\r\n".
TEST(ContactExchangeText, NormalizeLineBreaks)
{
    const struct
    {
        QString in, out;
    } cases[] = {
        {S("a\nb"), S("a\r\nb")},
        {S("a\r\nb"), S("a\r\nb")},
        {S("\n\n"), S("\r\n\r\n")},
        {S("a\rb\n"), S("a\rb\r\n")},
        {S("plain"), S("plain")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeLineBreaks(c.in), c.out) << c.in.toStdString();
}

// The text must parse back to the very same double, hence the comparison without a tolerance. A
// value such as 0.1, which has no exact binary form, needs enough digits for that but no more, and
// a whole number is written without a decimal point.
TEST(ContactExchangeText, DateTimeFieldTextIsShortestAndExact)
{
    for (const double value : {45000.0, 45000.5, 36526.123456789, 0.1, -1.25}) {
        const QString text = DateTimeFieldText(value);
        EXPECT_FALSE(text.contains(QLatin1Char('e'))) << text.toStdString();
        EXPECT_EQ(text.toDouble(), value) << text.toStdString();
    }
    EXPECT_EQ(DateTimeFieldText(45000.5), S("45000.5"));
    EXPECT_EQ(DateTimeFieldText(45000), S("45000"));
}

// ---- the mail program: import ----

TEST_F(ContactExchangeTest, ImportsANameAndA00MobileUnderThePrefixRule)
{
    // The rule swaps a leading 00 for a plus sign, so 004917012345 is expected as +4917012345. The
    // name comes first because the import adds the names before the numbers.
    Options.OldP = S("00");
    Options.NewP = S("+");
    Store.Default.Add(&Store, {{"FirstName", "Ann"}, {"MobileTelephoneNumber", "004917012345"}});

    EXPECT_EQ(Import(), 1);
    ASSERT_EQ(Phonebook.Count(), 1);
    EXPECT_EQ(J(ImportedFields()), J(QStringList({"9/0 Ann", "2/0 +4917012345"})));
}

TEST_F(ContactExchangeTest, ImportTellsTheFilesTheFolderPassedOver)
{
    Store.Default.Add(&Store, {{"FirstName", "Ann"}});
    Store.Default.Skipped = QStringList{S("huge.vcf: larger than 8 MiB, passed over")};
    // The log is shared by the whole program, so it is emptied first; a line found afterwards then
    // comes from this import. The file passed over does not lower the count of contacts imported.
    CallLogger.Clear();

    EXPECT_EQ(Import(), 1);
    EXPECT_TRUE(CallLogger.Lines().join('\n').contains("Contacts import: huge.vcf: larger than 8 MiB, passed over"));
}

TEST_F(ContactExchangeTest, ImportTakesEveryPropertyInItsOrder)
{
    // The prefix is put before every number, fax and pager included, so each expected number is
    // +44 followed by the index of its property: the pager, at index 21, is expected as +4421.
    Options.AddP = S("+44");
    QMap<QString, QString> props;
    // Number properties get digits, the others their own name with "-v", so a value that lands in
    // the wrong field shows where it came from.
    for (const QString &name : ItemProperties)
        props[name] = name.contains("Number") ? QString::number(ItemProperties.indexOf(name)) : name + "-v";
    FakeItem &item = Store.Default.Add(&Store, props);
    item.BirthdayValue = QDateTime(QDate(1980, 2, 29), QTime(0, 0));

    EXPECT_EQ(Import(), 1);
    // The expected order is that of the import: names, numbers, mail, body, web address, then the
    // birthday, then the business, home and other addresses. Numbers sharing a kind and place,
    // such as 2/0, differ by label or by order, so a change of order in the import is a change of
    // meaning here.
    const QStringList expected{
        "9/0 FirstName-v",
        "10/0 LastName-v",
        "26/0 MiddleName-v",
        "28/0 Title-v",
        "27/0 Suffix-v",
        "32/0 NickName-v",
        "11/0 CompanyName-v",
        "12/0 JobTitle-v",
        "1/0 +448",
        "2/0 +449",
        "2/0[Radio phone] +4410",
        "2/0[Car phone] +4411",
        "1/1 +4412",
        "1/1 +4413",
        "1/2 +4414",
        "1/2 +4415",
        "1/2[Company phone] +4416",
        "3/2 +4417",
        "3/1 +4418",
        "3/0 +4419",
        "1/0[Other phone] +4420",
        "4/0 +4421",
        "5/0 Email1Address-v",
        "5/0 Email2Address-v",
        "5/0 Email3Address-v",
        "7/0 Body-v",
        "6/0 WebPage-v",
        "25/0 " + QString::number(EncodeDateTime(QDate(1980, 2, 29), QTime()), 'f', 0),
        "14/2 BusinessAddressPostOfficeBox-v",
        "16/2 BusinessAddressStreet-v",
        "17/2 BusinessAddressPostalCode-v",
        "18/2 BusinessAddressCity-v",
        "19/2 BusinessAddressState-v",
        "20/2 BusinessAddressCountry-v",
        "14/1 HomeAddressPostOfficeBox-v",
        "16/1 HomeAddressStreet-v",
        "17/1 HomeAddressPostalCode-v",
        "18/1 HomeAddressCity-v",
        "19/1 HomeAddressState-v",
        "20/1 HomeAddressCountry-v",
        "14/0 OtherAddressPostOfficeBox-v",
        "16/0 OtherAddressStreet-v",
        "17/0 OtherAddressPostalCode-v",
        "18/0 OtherAddressCity-v",
        "19/0 OtherAddressState-v",
        "20/0 OtherAddressCountry-v",
    };
    EXPECT_EQ(J(ImportedFields()), J(expected));
}

// The phone's note holds several lines: a body keeps its line breaks, in
// whichever form its writer made them, as line feeds.
TEST_F(ContactExchangeTest, ImportCleansTextsAndKeepsTheLinesOfABody)
{
    const struct
    {
        QString body, note;
    } cases[] = {
        {S("line one\nline two"), S("line one\nline two")},
        {S("line one\r\nline two\r\n"), S("line one\nline two")},
        {S("old\rMac"), S("old\nMac")},
        {S("\r\n  indented\tand tabbed\n\nafter a blank line "), S("indented and tabbed\n\nafter a blank line")},
    };
    // Both sides are emptied before each case, so that the import sees one item and the contact
    // compared at position 0 is the one just made. A job title of blanks and line breaks cleans to
    // nothing and must give no field at all.
    for (const auto &c : cases) {
        while (Phonebook.Count() > 0)
            Phonebook.DeleteEntry(0);
        Store.Default.Items.clear();
        Store.Default.Add(&Store, {{"FirstName", " Ann\t"}, {"Body", c.body}, {"JobTitle", " \r\n "}});
        EXPECT_EQ(Import(), 1);
        EXPECT_EQ(J(ImportedFields()), J(QStringList({"9/0 Ann", "7/0 " + c.note})));
    }
}

TEST_F(ContactExchangeTest, ImportTakesBirthdaysUpToTenThousandDaysAhead)
{
    // Read once, before the imports, which have a clock of their own that runs on. The case ten
    // days short of the limit is inside it in any event, and the one 120 seconds beyond it stays
    // beyond as long as the test takes less than two minutes.
    const QDateTime now = QDateTime::currentDateTime();
    const struct
    {
        QDateTime birthday;
        bool taken;
    } cases[] = {
        {QDateTime(QDate(1975, 6, 1), QTime(12, 0)), true},
        {now.addDays(9990), true},
        {now.addDays(10000).addSecs(120), false},
        {now.addDays(20000), false},
        {DecodeDateTime(0), false},
        {QDateTime(), false},
    };
    for (const auto &c : cases) {
        Store.Default.Items.clear();
        while (Phonebook.Count() > 0)
            Phonebook.DeleteEntry(0);
        Store.Default.Add(&Store, {{"FirstName", "Ann"}}).BirthdayValue = c.birthday;
        // The contact is imported whether its birthday is taken or not: a date out of range costs
        // only the field.
        ASSERT_EQ(Import(), 1);
        const TSymbianPhoneNumber *field = Phonebook.GetEntry(0)->Fields().FindKind(FieldKind::Birthday, 0);
        EXPECT_EQ(field != nullptr, c.taken) << c.birthday.toString().toStdString();
        // The expectation above does not stop the test, so the field is checked again before it is
        // used.
        if (field && c.taken) {
            EXPECT_EQ(field->ValueType(), TSymbianPhoneNumber::DateTimeValue);
            EXPECT_EQ(DecodeDateTime(field->ValueDateTime()), c.birthday);
        }
    }
}

TEST_F(ContactExchangeTest, ImportTakesEveryWebAddressAndExportWritesThemAll)
{
    // FakeItem keeps the first address in WebPage and the rest apart, so the test shows that the
    // import reads the whole list and the export writes it back in the same order.
    FakeItem &item = Store.Default.Add(&Store, {{"FirstName", "Ann"}, {"WebPage", "http://a"}});
    item.MoreWebPages = QStringList{"http://b", "http://c"};
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(J(ImportedFields()), J(QStringList({"9/0 Ann", "6/0 http://a", "6/0 http://b", "6/0 http://c"})));

    // Ann's addresses changed; another Ann would make the item no one's.
    TSymbianPhonebookEntry *ann = Phonebook.GetEntry(0);
    const QList<TSymbianPhoneNumber *> pages = ann->Fields().ListKind(FieldKind::WebAddress, 0);
    ASSERT_EQ(pages.size(), 3);
    pages.at(0)->SetValueText(S("http://x"));
    pages.at(1)->SetValueText(S("http://y"));
    pages.at(2)->SetValueText(S("http://z"));
    QList<TSymbianPhonebookEntry *> list{ann};
    EXPECT_EQ(Export(list), 1);
    EXPECT_EQ(item.Props.value("WebPage"), S("http://x"));
    EXPECT_EQ(J(item.MoreWebPages), J(QStringList({"http://y", "http://z"})));
}

// A card shows a nickname like any other property: the options that hold
// back fields the mail program hides do not hold it back.
TEST_F(ContactExchangeTest, ExportWritesTheNicknameWithTheDefaultOptions)
{
    // Asserts the default the test rests on; were it to change, the nickname would prove nothing
    // here.
    ASSERT_FALSE(Options.TransferInvisible);
    QList<TSymbianPhonebookEntry *> list{Contact({"9/0 Ann", "32/0 Annie"})};
    EXPECT_EQ(Export(list), 1);
    ASSERT_EQ(Store.Default.Count(), 1);
    EXPECT_EQ(Store.Default.At(0).Props.value("NickName"), S("Annie"));
}

TEST_F(ContactExchangeTest, TransferNumbersOnlyStillTakesThePicture)
{
    Options.TransferNumbersOnly = true;
    FakeItem &item = Store.Default.Add(&Store, {{"FirstName", "Ann"},
                                                {"PagerNumber", "123"},
                                                {"Email1Address", "a@b.c"},
                                                {"Body", "note"},
                                                {"WebPage", "http://x"},
                                                {"HomeAddressCity", "Town"}});
    item.BirthdayValue = QDateTime(QDate(1970, 1, 1), QTime());
    item.PictureBytes = SmallJpeg();

    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(J(ImportedFields().filter(QRegularExpression("^(9|4)/"))), J(QStringList({"9/0 Ann", "4/0 123"})));
    // The filter above shows the name and the pager; a total of three leaves room for one more
    // field, the picture checked below. So the address, mail, note, web address and birthday were
    // all left out.
    EXPECT_EQ(ImportedFields().size(), 3);
    const TBitmap *picture = Phonebook.GetEntry(0)->GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 2);
}

// Version 10 takes no picture and version 11 does, with the same items in the store. The contacts
// are imported in both cases, since a picture that is missing or cannot be read does not hold its
// contact back.
TEST_F(ContactExchangeTest, PicturesNeedVersionEleven)
{
    Store.Default.Add(&Store, {{"FirstName", "Ann"}}).PictureBytes = SmallJpeg();
    Store.Default.Add(&Store, {{"FirstName", "Bob"}}).PictureBytes = QByteArray("not a picture");
    EXPECT_EQ(Import(exDefaultFolder, {}, 10), 2);
    EXPECT_EQ(Phonebook.GetEntry(0)->GetPicture(), nullptr);
    // Deleted from the back, so that position 0 still means the first contact for the second call.
    Phonebook.DeleteEntry(1);
    Phonebook.DeleteEntry(0);

    EXPECT_EQ(Import(exDefaultFolder, {}, 11), 2);
    EXPECT_NE(Phonebook.GetEntry(0)->GetPicture(), nullptr);
    // Bytes that are no picture leave the contact without one.
    EXPECT_EQ(Phonebook.GetEntry(1)->GetPicture(), nullptr);
}

TEST_F(ContactExchangeTest, ImportMapsCategoriesAndSkipsUnwantedAndNonContacts)
{
    Phonebook.CallerGroupList().NewGroup(7, S("Family"), true);
    Phonebook.CallerGroupList().NewGroup(8, S("Work"), true);
    TGroupMapping &mapping = Options.OutlookMapping;
    // Category names match without regard to case, so Ann's "kids" puts her in group 7. Her
    // "Office" belongs to Work, which is switched off below, and so adds no group.
    mapping.SetCategories(mapping.AddGroup(S("Family")), S("Relatives,Kids"));
    const int work = mapping.AddGroup(S("Work"));
    mapping.SetCategories(work, S("Office"));
    mapping.SetActive(work, false);
    // One unwanted category keeps the whole contact out, even beside a wanted one: Bob has
    // "Relatives" too and is still not imported. With the item that is no contact also passed
    // over, two of the four remain.
    mapping.SetUnwanted(S("Spam"));

    Store.Default.Add(&Store, {{"FirstName", "Ann"}}).CategoryList = QStringList{"kids", "Office"};
    Store.Default.Add(&Store, {{"FirstName", "Bob"}}).CategoryList = QStringList{"Relatives", "Spam"};
    Store.Default.Add(&Store, {{"FirstName", "List"}}).Contact = false;
    Store.Default.Add(&Store, {{"FirstName", "Cid"}});

    EXPECT_EQ(Import(), 2);
    ASSERT_EQ(Phonebook.Count(), 2);
    EXPECT_EQ(Phonebook.GetEntry(0)->GetFirstName(), S("Ann"));
    EXPECT_EQ(Phonebook.GetEntry(0)->Groups.Values(), QList<qint32>({7}));
    EXPECT_EQ(Phonebook.GetEntry(1)->GetFirstName(), S("Cid"));
    EXPECT_EQ(Phonebook.GetEntry(1)->Groups.Count(), 0);
}

// Without a mapping set up, a category added in the desktop joins the
// caller group of its name, so it reaches the phone; one of no group's name
// joins none.
TEST_F(ContactExchangeTest, ACategoryNoMappingListsJoinsTheGroupOfItsName)
{
    // The options keep their empty mapping here. "friends" finds the group "Friends" in spite of
    // the case, while "Golf" matches no group and must not create one, so Bob ends up in none.
    Phonebook.CallerGroupList().NewGroup(7, S("Friends"), true);
    Phonebook.CallerGroupList().NewGroup(8, S("Work"), true);
    Store.Default.Add(&Store, {{"FirstName", "Ann"}}).CategoryList = QStringList{"friends", "Golf"};
    Store.Default.Add(&Store, {{"FirstName", "Bob"}}).CategoryList = QStringList{"Golf"};

    EXPECT_EQ(Import(), 2);
    ASSERT_EQ(Phonebook.Count(), 2);
    EXPECT_EQ(Phonebook.GetEntry(0)->Groups.Values(), QList<qint32>({7}));
    EXPECT_EQ(Phonebook.GetEntry(1)->Groups.Count(), 0);
}

TEST_F(ContactExchangeTest, ACategoryHoldingTheListSeparatorStaysOneCategory)
{
    const QString both = S("Smith") + ListSeparator() + S(" Jones");
    Phonebook.CallerGroupList().NewGroup(7, S("Family"), true);
    TGroupMapping &mapping = Options.OutlookMapping;
    // The quotes keep the separator inside the name from splitting it in two. The next line
    // asserts that the mapping did read it as one category, without which the import below would
    // test something else.
    mapping.SetCategories(mapping.AddGroup(S("Family")), QLatin1Char('"') + both + QLatin1Char('"'));
    ASSERT_EQ(mapping.Categories(0), QStringList{both});
    Store.Default.Add(&Store, {{"FirstName", "Ann"}}).CategoryList = QStringList{both};

    EXPECT_EQ(Import(), 1);
    ASSERT_EQ(Phonebook.Count(), 1);
    EXPECT_EQ(Phonebook.GetEntry(0)->Groups.Values(), QList<qint32>({7}));

    // The way back keeps it whole too.
    FakeItem &item = Store.Default.Add(&Store, {{"FirstName", "Bob"}});
    const QString club = S("Golf") + ListSeparator() + S(" Club");
    item.CategoryList = QStringList{club};
    TSymbianPhonebookEntry *bob = Contact({"9/0 Bob"});
    bob->Groups.Add(7);
    QList<TSymbianPhonebookEntry *> list{bob};
    EXPECT_GE(Export(list), 0);
    // The export appends the mapped category behind the one the item already had. The item's own
    // category also holds the separator, so both must pass through the list unsplit.
    EXPECT_EQ(item.CategoryList, (QStringList{club, both}));
}

TEST_F(ContactExchangeTest, ImportWithoutOptionsTakesEveryCategoryAndNumberAsItIs)
{
    // With no options there is no prefix rule, no unwanted category and no limit to numbers: 0049
    // stays as it is and "Spam" does not keep Ann out.
    Phonebook.ImportOptions = nullptr;
    Store.Default.Add(&Store, {{"FirstName", "Ann"}, {"MobileTelephoneNumber", "0049"}, {"WebPage", "w"}})
        .CategoryList = QStringList{"Spam"};
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(J(ImportedFields()), J(QStringList({"9/0 Ann", "2/0 0049", "6/0 w"})));
}

TEST_F(ContactExchangeTest, FoldersAndResults)
{
    // The failing calls come first and the count of zero after them shows that none of them
    // imported anything. The three good imports then run in the order picked, selected, default,
    // which is the order the names are checked in.
    FakeFolder calendar(S("calendar"));
    calendar.Contacts = false;
    FakeFolder selection(S("selection"));
    selection.Add(&Store, {{"FirstName", "Sel"}});
    Store.Other.Add(&Store, {{"FirstName", "Oth"}});
    Store.Default.Add(&Store, {{"FirstName", "Def"}});

    EXPECT_EQ(ImportFromOutlook(Phonebook, nullptr, 12, exDefaultFolder, {}), exNoStore);
    EXPECT_EQ(Import(0), exNoFolder);
    EXPECT_EQ(Import(4), exNoFolder);
    EXPECT_EQ(Import(exPickedFolder), exNoFolder); // the chooser was closed
    Store.Picked = &calendar;
    // A folder was picked this time, but one that holds no contacts, and the answer is the same as
    // for no folder.
    EXPECT_EQ(Import(exPickedFolder), exNoFolder);
    EXPECT_EQ(Import(exSelection), exNoFolder);
    EXPECT_EQ(Phonebook.Count(), 0);

    Store.Picked = &Store.Other;
    EXPECT_EQ(Import(exPickedFolder), 1);
    Store.Selected = &selection;
    EXPECT_EQ(Import(exSelection), 1);
    EXPECT_EQ(Import(exDefaultFolder), 1);
    ASSERT_EQ(Phonebook.Count(), 3);
    EXPECT_EQ(Phonebook.GetEntry(0)->GetFirstName(), S("Oth"));
    EXPECT_EQ(Phonebook.GetEntry(1)->GetFirstName(), S("Sel"));
    EXPECT_EQ(Phonebook.GetEntry(2)->GetFirstName(), S("Def"));

    // Only an import reads a selection.
    QList<TSymbianPhonebookEntry *> none;
    EXPECT_EQ(Export(none, exSelection), exNoFolder);
    EXPECT_EQ(ImportFromLotusNotes(Phonebook, {}, {}), 0);
}

// The total counts items, the one that is no contact included; the index starts at one and the
// count is what was imported before the call. Item B is passed over, so C is reported as 4/3/1 and
// is the second contact, and D is never reached.
TEST_F(ContactExchangeTest, ImportCancelEndsAfterTheContactJustAddedAndSurvivesAThrowingCallback)
{
    for (const char *name : {"A", "B", "C", "D"})
        Store.Default.Add(&Store, {{"FirstName", name}});
    Store.Default.At(1).Contact = false;
    QStringList calls;
    auto progress = [&](qint32 total, qint32 index, qint32 count, bool &cancel) {
        calls << QStringLiteral("%1/%2/%3").arg(total).arg(index).arg(count);
        // Asked while on the item that is no contact: it is passed over
        // without a look at the flag, the next contact ends the import.
        if (index == 2)
            cancel = true;
        // Thrown on each call, and only after the flag is set, so the test shows both that the
        // import goes on without the callback and that a flag set before the throw still counts.
        throw std::runtime_error("wait window gone");
    };
    EXPECT_EQ(Import(exDefaultFolder, progress), 2);
    EXPECT_EQ(J(calls), J(QStringList({"4/1/0", "4/2/1", "4/3/1"})));
    EXPECT_EQ(Phonebook.GetEntry(1)->GetFirstName(), S("C"));
}

// ---- the mail program: export ----

TEST_F(ContactExchangeTest, ExportLeavesAnItemWhoseBodyDiffersOnlyInLineBreaks)
{
    // The desktop keeps bare line feeds; the phone's note has them too.
    Store.Default.Add(&Store, {{"FirstName", "Ann"}, {"Body", "one\ntwo"}});
    TSymbianPhonebookEntry *ann = Contact({"9/0 Ann", "7/0 one\ntwo"});
    QList<TSymbianPhonebookEntry *> list{ann};

    // Zero means that no item was changed, yet the contact leaves the list: it found its item, so
    // the second pass must not create another for it.
    EXPECT_EQ(Export(list), 0);
    EXPECT_EQ(Store.Default.At(0).Saves, 0);
    EXPECT_TRUE(list.isEmpty());
}

// An item bound to no contact takes a contact of its names only when it is
// the one item and that the one contact of them: namesakes get items of
// their own, never each other's, and the user is told.
TEST_F(ContactExchangeTest, ExportTakesAnItemByNameOnlyWhenTheNameIsNoOneElses)
{
    // Items 0 and 3 both carry the name Ann Lee, but 3 is no contact and does not count as a
    // namesake. What keeps item 0 from being taken is that two contacts of that name are exported.
    Store.Default.Add(&Store, {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"MobileTelephoneNumber", "1"}});
    Store.Default.Add(&Store, {{"CompanyName", "Acme"}});
    Store.Default.Add(&Store, {{"FirstName", "Untouched"}});
    Store.Default.Add(&Store, {{"FirstName", "Ann"}, {"LastName", "Lee"}}).Contact = false;

    TSymbianPhonebookEntry *ann = Contact({"9/0 Ann", "10/0 Lee", "2/0 2"});
    TSymbianPhonebookEntry *acme = Contact({"11/0 Acme", "1/2 555"});
    TSymbianPhonebookEntry *secondAnn = Contact({"9/0 Ann", "10/0 Lee", "2/0 3"});
    QList<TSymbianPhonebookEntry *> list{secondAnn, acme, ann};

    QStringList problems;
    // Three is one changed item, Acme, and two created ones for the two Anns. The four items
    // become six, the new ones in list order, so item 4 has the number 3 of secondAnn and item 5
    // the number 2 of ann.
    EXPECT_EQ(ExportToOutlook(Phonebook, &Store, 12, list, exDefaultFolder, {}, {}, &problems), 3);
    EXPECT_EQ(Store.Default.At(0).Saves, 0);
    EXPECT_EQ(Store.Default.At(0).Props.value("MobileTelephoneNumber"), S("1"));
    EXPECT_EQ(Store.Default.At(1).Props.value("BusinessTelephoneNumber"), S("555"));
    EXPECT_EQ(Store.Default.At(2).Saves, 0);
    EXPECT_EQ(Store.Default.At(3).Saves, 0);
    ASSERT_EQ(Store.Default.Count(), 6);
    EXPECT_EQ(Store.Default.At(4).Props.value("MobileTelephoneNumber"), S("3"));
    EXPECT_EQ(Store.Default.At(5).Props.value("MobileTelephoneNumber"), S("2"));
    EXPECT_EQ(list, QList<TSymbianPhonebookEntry *>({secondAnn, ann}));
    EXPECT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems.value(0).contains(S("Ann Lee"))) << problems.value(0).toStdString();

    // One Ann alone is the item's.
    Store.Default.Items.resize(4);
    QList<TSymbianPhonebookEntry *> one{ann};
    problems.clear();
    EXPECT_EQ(ExportToOutlook(Phonebook, &Store, 12, one, exDefaultFolder, {}, {}, &problems), 1);
    EXPECT_EQ(Store.Default.At(0).Props.value("MobileTelephoneNumber"), S("2"));
    EXPECT_TRUE(one.isEmpty());
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(ContactExchangeTest, ExportWithoutChangesSavesNothing)
{
    Store.Default.Add(&Store, {{"FirstName", "Ann"}, {"MobileTelephoneNumber", "1"}});
    QList<TSymbianPhonebookEntry *> list{Contact({"9/0 Ann", "2/0 1"})};
    EXPECT_EQ(Export(list), 0);
    // The log also records moves, so an empty one rules out both a save and a move.
    EXPECT_TRUE(Store.Log.isEmpty());
    EXPECT_TRUE(list.isEmpty());
}

// An item with a company and no names is the card of the contact of that
// company and no names; a contact with names is found by its names alone.
TEST_F(ContactExchangeTest, ACompanyItemTakesTheContactOfThatCompanyOnly)
{
    // Acme's item takes the contact with that company and no name. Bo has the same company but
    // goes by name to the second item, Zed Ltd matches nobody and stays as it was, and the contact
    // of "Other" finds no item and gets a fourth.
    Store.Default.Add(&Store, {{"CompanyName", "Acme"}});
    Store.Default.Add(&Store, {{"FirstName", "Bo"}});
    Store.Default.Add(&Store, {{"CompanyName", "Zed Ltd"}});
    QList<TSymbianPhonebookEntry *> list{
        Contact({"11/0 Acme", "4/0 p0"}),
        Contact({"9/0 Bo", "11/0 Acme", "4/0 p1"}),
        Contact({"11/0 Other", "4/0 p2"}),
    };
    TSymbianPhonebookEntry *other = list.at(2);
    EXPECT_EQ(Export(list), 3);
    QStringList pagers;
    for (const auto &item : Store.Default.Items)
        pagers << item->Props.value("PagerNumber");
    EXPECT_EQ(J(pagers), J(QStringList({"p0", "p1", "", "p2"})));
    EXPECT_EQ(list, QList<TSymbianPhonebookEntry *>({other}));
}

TEST_F(ContactExchangeTest, ExportWritesNumbersByKindPlaceAndLabel)
{
    // The old values show the three outcomes: Email3Address is overwritten because the contact has
    // a third address, while the state and the business city stay because the contact has nothing
    // for them.
    Store.Default.Add(&Store, {{"FirstName", "Ann"},
                               {"HomeAddressState", "Old state"},
                               {"Email3Address", "old@x"},
                               {"BusinessAddressCity", "Kept"}});
    // Of the unlabelled business numbers, 13 and 15 take the two slots and 16 finds none; 14 goes
    // to the company slot by its label and uses up neither. In the same way 21 is the second plain
    // mobile number, and d@x the fourth mail address. The two parts of the home street are joined
    // as "Flat 2, High St".
    TSymbianPhonebookEntry *ann = Contact({
        "9/0 Ann",
        "1/0 10",
        "1/1 11",
        "1/1 12",
        "1/2 13",
        "1/2[Company phone] 14",
        "1/2 15",
        "1/2 16",
        "2/0 20",
        "2/0 21",
        "2/0[Car phone] 22",
        "2/0[Radio phone] 23",
        "3/0 30",
        "3/1 31",
        "3/2 32",
        "4/0 40",
        "5/0 a@x",
        "5/0 b@x",
        "5/0 c@x",
        "5/0 d@x",
        "6/0 http://w",
        "7/0 one\ntwo",
        "15/1 Flat 2",
        "16/1 High St",
        "18/1 Town",
        "14/0 Box 9",
    });
    QList<TSymbianPhonebookEntry *> list{ann};
    QStringList problems;
    EXPECT_EQ(ExportToOutlook(Phonebook, &Store, 12, list, exDefaultFolder, {}, {}, &problems), 1);
    // The item has fixed properties: what finds none is not written over
    // another, and the user is told it stayed here.
    ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
    // The values are listed in another order than the contact's fields, where 16 stands before 21.
    EXPECT_TRUE(problems.first().contains(QStringLiteral("21, 16, d@x"))) << problems.first().toStdString();
    const QMap<QString, QString> expected{
        {"FirstName", "Ann"},
        {"PrimaryTelephoneNumber", "10"},
        {"HomeTelephoneNumber", "11"},
        {"Home2TelephoneNumber", "12"},
        {"BusinessTelephoneNumber", "13"},
        {"CompanyMainTelephoneNumber", "14"},
        {"Business2TelephoneNumber", "15"},
        {"MobileTelephoneNumber", "20"},
        {"CarTelephoneNumber", "22"},
        {"RadioTelephoneNumber", "23"},
        {"OtherFaxNumber", "30"},
        {"HomeFaxNumber", "31"},
        {"BusinessFaxNumber", "32"},
        {"PagerNumber", "40"},
        {"Email1Address", "a@x"},
        {"Email2Address", "b@x"},
        {"Email3Address", "c@x"},
        {"WebPage", "http://w"},
        {"Body", "one\r\ntwo"},
        {"HomeAddressStreet", "Flat 2, High St"},
        {"HomeAddressCity", "Town"},
        {"HomeAddressState", "Old state"},
        {"OtherAddressPostOfficeBox", "Box 9"},
        {"BusinessAddressCity", "Kept"},
    };
    // The whole map is compared, so a value written to a property that is not expected fails the
    // test as well as a missing one.
    EXPECT_EQ(J(Store.Default.At(0).Props), J(expected));
}

// A part the phone has no field for is the user's: it stays on the item,
// though an exchange once found the contact's text there.
TEST_F(ContactExchangeTest, AnAddressPartThePhoneCannotHoldStaysOnTheItem)
{
    const struct
    {
        TFieldKind Kind;
        const char *Property;
    } parts[] = {{FieldKind::PostOfficeBox, "HomeAddressPostOfficeBox"},
                 {FieldKind::PostalCode, "HomeAddressPostalCode"},
                 {FieldKind::City, "HomeAddressCity"},
                 {FieldKind::Region, "HomeAddressState"},
                 {FieldKind::Country, "HomeAddressCountry"}};
    // The test does not name a model but looks for the first that can hold a home street and lacks
    // another part of the address. The street must be supported because the export is checked by
    // its change from "Old St" to "New St".
    int model = 0;
    const char *kept = nullptr;
    // The reference model (-1) keeps no post office box.
    for (int candidate : {-1, 6600, 7650, 9210, 6630, 4242}) {
        for (const auto &part : parts) {
            if (!kept && TSymbianPhoneNumber::IsFieldSupported(FieldKind::Street, FieldLocation::Home, candidate)
                && !TSymbianPhoneNumber::IsFieldSupported(part.Kind, FieldLocation::Home, candidate)) {
                model = candidate;
                kept = part.Property;
            }
        }
    }
    // Should every model come to support every part, the test fails here instead of passing
    // without having tested anything.
    ASSERT_NE(kept, nullptr) << "no model lacks a home address part";
    Phonebook.SetModelNumber(model);
    Store.Default.Add(&Store, {{"FirstName", "Ann"}, {"HomeAddressStreet", "Old St"}, {kept, "Kept"}});
    QList<TSymbianPhonebookEntry *> list{Contact({"9/0 Ann", "16/1 New St"})};

    EXPECT_EQ(Export(list), 1);
    const QMap<QString, QString> after{{"FirstName", "Ann"}, {"HomeAddressStreet", "New St"}, {kept, "Kept"}};
    EXPECT_EQ(J(Store.Default.At(0).Props), J(after));

    // The stamp says that the last exchange found this very text there, which for a part the phone
    // can hold would allow clearing it. Here both the text and its stamp must stay.
    QMap<QString, QByteArray> owned{{S(kept), TDesktopContactMerge::Stamp("Kept")}};
    CopyEntryToOutlook(Phonebook, Store.Default.At(0), nullptr, *Contact({"9/0 Ann", "16/1 New St"}), true, false, 12,
                       &owned);
    EXPECT_EQ(J(Store.Default.At(0).Props), J(after));
    EXPECT_EQ(owned.value(S(kept)), TDesktopContactMerge::Stamp("Kept"));
}

// An address part the contact does not fill is the card's to keep: it
// goes only where the contact dropped it here and the card still holds it
// as the last exchange found it; the user's own parts, the ones the user
// changed since and any a card holds that has no stamps for its parts
// (never exchanged, or last before the parts were known apart) stay. A
// part left blank is no value. So in a folder's item and a book's record.
TEST_F(ContactExchangeTest, AnAddressPartTheContactDoesNotFillGoesOnlyAsTheCardHeldIt)
{
    const QString city = S("HomeAddressCity");
    const QString code = S("HomeAddressPostalCode");
    // In "dropped here" the card still holds the stamped Berlin, so it goes, while the postal code
    // has no stamp and stays. In "changed there" the stamp is for Berlin but the card says
    // Potsdam, so it stays. In the last row the blank second city field must not undo the Hamburg
    // written by the first.
    const struct
    {
        const char *step;
        QMap<QString, QString> card;
        // The parts the last exchange found the contact's, with their text.
        QMap<QString, QString> stamped;
        QStringList fields;
        QMap<QString, QString> after;
    } rows[] = {
        {"the user's own", {{city, "Potsdam"}, {code, "14467"}}, {}, {}, {{city, "Potsdam"}, {code, "14467"}}},
        {"dropped here", {{city, "Berlin"}, {code, "10115"}}, {{city, "Berlin"}}, {}, {{code, "10115"}}},
        {"dropped here, changed there", {{city, "Potsdam"}}, {{city, "Berlin"}}, {}, {{city, "Potsdam"}}},
        {"left blank", {{code, "10115"}}, {}, {"17/1 "}, {{code, "10115"}}},
        {"filled, a blank field after", {{city, "Potsdam"}}, {{city, "Berlin"}}, {"18/1 Hamburg", "18/1 "},
         {{city, "Hamburg"}}},
    };
    // The two parts, where the card holds them.
    const auto parts = [&](const QMap<QString, QString> &texts) {
        // Empty texts are left out because FakeRecord keeps a cleared text under its key and
        // FakeItem does not. Without this the same expected map would not fit both.
        QMap<QString, QString> held;
        for (const QString &part : {city, code}) {
            if (!texts.value(part).isEmpty())
                held.insert(part, texts.value(part));
        }
        return held;
    };
    for (const auto &row : rows) {
        // Adds the name of the row to any failure in this pass, since the same lines run for each
        // row.
        SCOPED_TRACE(row.step);
        const QStringList fields = QStringList{"9/0 Ann", "16/1 New St"} + row.fields;

        QMap<QString, QString> props = row.card;
        props.insert(S("FirstName"), S("Ann"));
        props.insert(S("HomeAddressStreet"), S("Old St"));
        FakeItem &item = Store.Default.Add(&Store, props);
        // Made anew for the item and again for the record below, because the copy updates the map
        // it is given; the second copy would otherwise start from the stamps of the first.
        QMap<QString, QByteArray> owned = Stamps(row.stamped);
        CopyEntryToOutlook(Phonebook, item, nullptr, *Contact(fields), true, false, 12, &owned);
        EXPECT_EQ(J(parts(item.Props)), J(row.after));
        EXPECT_EQ(item.Props.value(S("HomeAddressStreet")), S("New St"));

        FakeRecord record;
        record.Texts = row.card;
        record.Texts.insert(S("GivenName"), S("Ann"));
        // The old street goes into the record's lines, since a record holds streets as lists, and
        // not into Texts like the rest of the card.
        record.LineMap.insert(S("HomeAddressStreet"), {S("Old St")});
        owned = Stamps(row.stamped);
        ASSERT_TRUE(CopyEntryToWAB(Phonebook, record, *Contact(fields), nullptr, &owned));
        EXPECT_EQ(J(parts(record.Texts)), J(row.after));
        EXPECT_EQ(record.LineMap.value(S("HomeAddressStreet")), QStringList{S("New St")});
    }
}

TEST_F(ContactExchangeTest, ExportBirthdayCategoriesAndPicture)
{
    Phonebook.CallerGroupList().NewGroup(7, S("Family"), true);
    Options.OutlookMapping.SetCategories(Options.OutlookMapping.AddGroup(S("Family")), S("Relatives,Kids"));
    FakeItem &item = Store.Default.Add(&Store, {{"FirstName", "Ann"}});
    // The item has one of the two categories mapped to the group, in another case, and one of its
    // own. The export adds the missing "Relatives", does not add "Kids" beside "kids", and leaves
    // "Golf" alone.
    item.CategoryList = QStringList{"kids", "Golf"};

    const TDateTime birthday = EncodeDateTime(QDate(1980, 2, 29), QTime(0, 0));
    TSymbianPhonebookEntry *ann = Contact({"9/0 Ann", "25/0 " + DateTimeFieldText(birthday)});
    ann->Groups.Add(7);
    TBitmap picture;
    ASSERT_TRUE(LoadBitmapFromData(SmallJpeg(), &picture));
    ann->SetPicture(&picture);
    QList<TSymbianPhonebookEntry *> list{ann};

    EXPECT_EQ(Export(list), 1);
    EXPECT_EQ(item.BirthdayValue, QDateTime(QDate(1980, 2, 29), QTime(0, 0)));
    EXPECT_EQ(J(item.CategoryList), J(QStringList({"kids", "Golf", "Relatives"})));
    TBitmap written;
    ASSERT_TRUE(LoadBitmapFromData(item.PictureBytes, &written));
    EXPECT_EQ(written.width(), 2);
}

// Pure colours come back from JPEG as others, so a card holding exactly
// what the export writes of a contact's bitmap still compares as another
// picture: it is not written again, nor counted as written.
TEST_F(ContactExchangeTest, APictureTheCardHoldsAsWrittenIsNotWrittenAgain)
{
    QImage pure(2, 2, QImage::Format_RGB32);
    pure.setPixel(0, 0, qRgb(0, 255, 0));
    pure.setPixel(1, 0, qRgb(255, 255, 255));
    pure.setPixel(0, 1, qRgb(0, 0, 255));
    pure.setPixel(1, 1, qRgb(0, 255, 0));
    const TBitmap picture = ImageToBitmap(pure);
    TSymbianPhonebookEntry *ann = Contact({"9/0 Ann"});
    // The phone keeps it as a plain bitmap, which holds the pure colours.
    ann->SetPicture(&picture);
    ann->Fields().FindKind(FieldKind::Picture, FieldLocation::Any)->SetValueData(SaveBitmapToData(&picture, 0));
    // The field's bytes were just replaced behind the contact's back; the reset makes GetPicture
    // read them again, which the next line checks before the test goes on.
    ann->ResetCache();
    ASSERT_TRUE(ann->GetPicture() && SamePicture(*ann->GetPicture(), picture));
    FakeItem &item = Store.Default.Add(&Store, {{"FirstName", "Ann"}});
    item.PictureBytes = SaveBitmapToData(&picture, 100);
    TBitmap held;
    ASSERT_TRUE(LoadBitmapFromData(item.PictureBytes, &held));
    // Were the codec to keep these colours, the two pictures would compare as equal and the test
    // would no longer reach the case it is for.
    ASSERT_FALSE(SamePicture(held, picture)) << "the case needs a picture JPEG does not keep";

    // False means that nothing was changed. The item holds the bytes that quality 100 gives, so
    // the comparison that decides must be one with what the export would write, as comparing the
    // decoded pictures finds a difference.
    EXPECT_FALSE(CopyEntryToOutlook(Phonebook, item, nullptr, *ann, true, false, 12));
    EXPECT_EQ(item.PictureBytes, SaveBitmapToData(&picture, 100));
}

TEST_F(ContactExchangeTest, ExportWithTransferNumbersOnly)
{
    Options.TransferNumbersOnly = true;
    TSymbianPhonebookEntry *ann =
        Contact({"9/0 Ann", "2/0 1", "5/0 a@x", "7/0 note", "6/0 w", "25/0 30000", "18/1 Town"});
    TBitmap picture;
    ASSERT_TRUE(LoadBitmapFromData(SmallJpeg(), &picture));
    ann->SetPicture(&picture);
    QList<TSymbianPhonebookEntry *> list{ann};

    EXPECT_EQ(Export(list), 1);
    ASSERT_EQ(Store.Default.Count(), 1);
    const FakeItem &item = Store.Default.At(0);
    // The extra parentheses keep the macro from splitting the braces at their commas. Name, number
    // and picture go out with numbers only; the mail address, note, web address, birthday and town
    // do not.
    EXPECT_EQ(J(item.Props), J((QMap<QString, QString>{{"FirstName", "Ann"}, {"MobileTelephoneNumber", "1"}})));
    EXPECT_FALSE(item.BirthdayValue.isValid());
    EXPECT_FALSE(item.PictureBytes.isEmpty());
}

// Ann's item lies in the picked folder and is saved there. Bob's is new, and a new item can only
// be saved into the default folder, so it is moved afterwards and the default folder ends up
// empty. An export to the default folder itself must log no move.
TEST_F(ContactExchangeTest, ExportToAPickedFolderCreatesInTheDefaultThenMoves)
{
    Store.Picked = &Store.Other;
    Store.Other.Add(&Store, {{"FirstName", "Ann"}});
    QList<TSymbianPhonebookEntry *> list{Contact({"9/0 Ann", "2/0 1"}), Contact({"9/0 Bob"})};
    EXPECT_EQ(Export(list, exPickedFolder), 2);
    EXPECT_EQ(J(Store.Log), J(QStringList({"save in other", "save new in default", "move to other"})));
    EXPECT_EQ(Store.Default.Count(), 0);
    ASSERT_EQ(Store.Other.Count(), 2);
    EXPECT_EQ(Store.Other.At(1).Props.value("FirstName"), S("Bob"));

    Store.Log.clear();
    QList<TSymbianPhonebookEntry *> more{Contact({"9/0 Cid"})};
    EXPECT_EQ(Export(more, exDefaultFolder), 1);
    EXPECT_EQ(J(Store.Log), J(QStringList({"save new in default"})));
}

// The flag takes effect at once here, unlike in the import: it is set on the call for Bob's item,
// and that item is not saved. Ann is already done, so the result is 1, and Bob and Cid stay in the
// list.
TEST_F(ContactExchangeTest, CancelInTheMatchingPassCreatesNothing)
{
    Store.Default.Add(&Store, {{"FirstName", "Ann"}});
    Store.Default.Add(&Store, {{"FirstName", "Bob"}});
    TSymbianPhonebookEntry *ann = Contact({"9/0 Ann", "2/0 1"});
    TSymbianPhonebookEntry *bob = Contact({"9/0 Bob", "2/0 2"});
    TSymbianPhonebookEntry *cid = Contact({"9/0 Cid"});
    QList<TSymbianPhonebookEntry *> list{ann, bob, cid};
    QStringList calls;
    auto matching = [&](qint32 total, qint32 index, qint32 count, bool &cancel) {
        calls << QStringLiteral("%1/%2/%3").arg(total).arg(index).arg(count);
        cancel = index == 2;
    };
    bool created = false;
    auto creating = [&](qint32, qint32, qint32, bool &) { created = true; };

    EXPECT_EQ(Export(list, exDefaultFolder, matching, creating), 1);
    EXPECT_EQ(J(calls), J(QStringList({"2/1/0", "2/2/1"})));
    EXPECT_FALSE(created);
    EXPECT_EQ(Store.Default.Count(), 2);
    EXPECT_EQ(Store.Default.At(1).Saves, 0);
    EXPECT_EQ(list, QList<TSymbianPhonebookEntry *>({bob, cid}));
}

// The total is the number of contacts in the list, and the index goes on from those matched. Ann
// is the first of three, so Bob is reported as 3/2/1 and Cid as 3/3/2, and the cancel on Cid's
// call leaves two items in the folder.
TEST_F(ContactExchangeTest, CreatingPassCountsOnFromTheMatched)
{
    Store.Default.Add(&Store, {{"FirstName", "Ann"}});
    QList<TSymbianPhonebookEntry *> list{Contact({"9/0 Bob"}), Contact({"9/0 Ann", "2/0 1"}), Contact({"9/0 Cid"})};
    QStringList calls;
    auto creating = [&](qint32 total, qint32 index, qint32 count, bool &cancel) {
        calls << QStringLiteral("%1/%2/%3").arg(total).arg(index).arg(count);
        cancel = index == 3;
    };
    EXPECT_EQ(Export(list, exDefaultFolder, {}, creating), 2);
    EXPECT_EQ(J(calls), J(QStringList({"3/2/1", "3/3/2"})));
    EXPECT_EQ(Store.Default.Count(), 2);
}

TEST_F(ContactExchangeTest, AFailedSaveIsAnErrorNotASuccess)
{
    Store.Default.Add(&Store, {{"FirstName", "Ann"}});
    Store.FailSaves = true;
    TSymbianPhonebookEntry *ann = Contact({"9/0 Ann", "2/0 1"});
    QList<TSymbianPhonebookEntry *> list{ann};
    // Written out instead of using EXPECT_THROW because the message is checked too; ADD_FAILURE is
    // reached only if the export returns normally.
    try {
        Export(list);
        ADD_FAILURE() << "no error";
    } catch (const EDesktopContactsError &error) {
        EXPECT_EQ(error.Message(), S("disk full"));
    }
    // The contact whose save failed is still in the list, so the caller can tell that it was not
    // written.
    EXPECT_EQ(list.size(), 1);
}

// ---- the address book ----

TEST_F(ContactExchangeTest, AddressBookImportOfEmailsHonoursTransferNumbersOnly)
{
    // Two addresses in one property give two fields. The same record is read again with numbers
    // only, and the name alone remains.
    Book.Add({{"GivenName", "Ann"}}, {{"EmailAddresses", {"a@x", "b@x"}}});
    EXPECT_EQ(ImportFromWAB(Phonebook, Book, {}), 1);
    EXPECT_EQ(J(ImportedFields()), J(QStringList({"9/0 Ann", "5/0 a@x", "5/0 b@x"})));

    Phonebook.DeleteEntry(0);
    Options.TransferNumbersOnly = true;
    EXPECT_EQ(ImportFromWAB(Phonebook, Book, {}), 1);
    EXPECT_EQ(J(ImportedFields()), J(QStringList({"9/0 Ann"})));
}

TEST_F(ContactExchangeTest, AddressBookImportTableWithAndWithoutOptions)
{
    QMap<QString, QString> texts;
    for (const QString &name : RecordTexts)
        texts[name] = name + "-v";
    FakeRecord &record = Book.Add(texts, {{"EmailAddresses", {"a@x"}},
                                          {"Comment", {"first line", "second line"}},
                                          {"HomeAddressStreet", {"High St", "Flat 2"}},
                                          {"BusinessAddressStreet", {"Main Rd"}}});
    record.BirthdayValue = QDateTime(QDate(1975, 6, 1), QTime(0, 0));

    // Without options the import takes names and numbers only: no birthday, mail, comment or
    // address, and not the middle name or prefix either.
    Phonebook.ImportOptions = nullptr;
    EXPECT_EQ(ImportFromWAB(Phonebook, Book, {}), 1);
    const QStringList namesAndNumbers{
        "9/0 GivenName-v",
        "10/0 Surname-v",
        "11/0 CompanyName-v",
        "12/0 Title-v",
        "1/0 OtherTelephoneNumber-v",
        "1/1 HomeTelephoneNumber-v",
        "2/0 MobileTelephoneNumber-v",
        "4/0 PagerTelephoneNumber-v",
        "3/1 HomeFaxNumber-v",
        "1/2 BusinessTelephoneNumber-v",
        "3/2 BusinessFaxNumber-v",
    };
    EXPECT_EQ(J(ImportedFields()), J(namesAndNumbers));

    Phonebook.DeleteEntry(0);
    Phonebook.ImportOptions = &Options;
    Options.TransferInvisible = true;
    EXPECT_EQ(ImportFromWAB(Phonebook, Book, {}), 1);
    QStringList all = namesAndNumbers;
    // The inserts run in this order because the second counts on the first: the middle name goes
    // in behind the surname and the prefix directly behind it. The lines of a street are joined by
    // a space and those of the comment by a line break, and DisplayName gives no field in either
    // import.
    all.insert(2, "26/0 MiddleName-v");
    all.insert(3, "28/0 NamePrefix-v");
    all << "25/0 " + DateTimeFieldText(EncodeDateTime(QDate(1975, 6, 1), QTime())) << "5/0 a@x"
        << "7/0 first line\nsecond line"
        << "18/1 HomeAddressCity-v"
        << "20/1 HomeAddressCountry-v"
        << "17/1 HomeAddressPostalCode-v"
        << "19/1 HomeAddressStateOrProvince-v"
        << "16/1 High St Flat 2"
        << "18/2 BusinessAddressCity-v"
        << "20/2 BusinessAddressCountry-v"
        << "17/2 BusinessAddressPostalCode-v"
        << "19/2 BusinessAddressStateOrProvince-v"
        << "16/2 Main Rd";
    EXPECT_EQ(J(ImportedFields()), J(all));
}

// The record on whose call the flag is set is still taken, so a cancel on the second of three
// gives two contacts and no call for the third. This differs from the matching pass of the export
// to the mail program.
TEST_F(ContactExchangeTest, AddressBookImportProgressCancelAndInactiveBook)
{
    for (const char *name : {"A", "B", "C"})
        Book.Add({{"GivenName", name}});
    QStringList calls;
    auto progress = [&](qint32 total, qint32 index, qint32 count, bool &cancel) {
        calls << QStringLiteral("%1/%2/%3").arg(total).arg(index).arg(count);
        cancel = index == 2;
    };
    EXPECT_EQ(ImportFromWAB(Phonebook, Book, progress), 2);
    EXPECT_EQ(J(calls), J(QStringList({"3/1/0", "3/2/1"})));

    Book.IsActive = false;
    EXPECT_EQ(ImportFromWAB(Phonebook, Book, {}), exNoStore);
    QList<TSymbianPhonebookEntry *> list{Contact({"9/0 Ann"})};
    EXPECT_EQ(ExportToWAB(Phonebook, list, Book, {}, {}), exNoStore);
}

TEST_F(ContactExchangeTest, AddressBookExportMatchesTrimmedNamesWithCase)
{
    // Blanks around the record's names do not keep it from matching, and the export writes the
    // trimmed name back. The addresses are compared without case, so ANN@x adds nothing beside
    // ann@x and only new@x is appended.
    Book.Add({{"GivenName", " Ann "}, {"Surname", "Lee\t"}}, {{"EmailAddresses", {"ann@x"}}});
    Book.Add({{"GivenName", "bob"}});
    Book.Add({{"CompanyName", "Acme"}});
    TSymbianPhonebookEntry *ann = Contact({"9/0 Ann", "10/0 Lee", "2/0 1", "2/0 2", "5/0 ANN@x", "5/0 new@x"});
    TSymbianPhonebookEntry *bob = Contact({"9/0 Bob", "1/1 5"});
    TSymbianPhonebookEntry *acme = Contact({"11/0 Acme ", "3/2 9"});
    QList<TSymbianPhonebookEntry *> list{ann, bob, acme};

    QStringList problems;
    // Three is Ann's and Acme's records changed and one created for Bob. The list afterwards holds
    // the one contact that got a new record.
    EXPECT_EQ(ExportToWAB(Phonebook, list, Book, {}, {}, &problems), 3);
    EXPECT_EQ(Book.Closes, 1);
    ASSERT_EQ(Book.Count(), 4);
    const FakeRecord &first = *Book.Records[0];
    EXPECT_EQ(first.Texts.value("GivenName"), S("Ann"));
    // The record holds one mobile number: the second is not written over the
    // first, it stays here and the user is told.
    EXPECT_EQ(first.Texts.value("MobileTelephoneNumber"), S("1"));
    ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems.first().contains(QStringLiteral("no room for 2:"))) << problems.first().toStdString();
    EXPECT_EQ(J(first.LineMap.value("EmailAddresses")), J(QStringList({"ann@x", "new@x"})));
    EXPECT_EQ(first.Texts.value("DisplayName"), S("Ann Lee"));
    EXPECT_EQ(Book.Records[1]->Texts.value("HomeTelephoneNumber"), QString());
    EXPECT_EQ(Book.Records[2]->Texts.value("BusinessFaxNumber"), S("9"));
    EXPECT_EQ(Book.Records[2]->Texts.value("DisplayName"), S("Acme"));
    // "bob" is not Bob: Bob gets a record of his own.
    EXPECT_EQ(Book.Records[3]->Texts.value("GivenName"), S("Bob"));
    EXPECT_EQ(Book.Records[3]->Texts.value("HomeTelephoneNumber"), S("5"));
    EXPECT_EQ(list, QList<TSymbianPhonebookEntry *>({bob}));
}

TEST_F(ContactExchangeTest, AddressBookExportFieldsAndDisplayName)
{
    Options.TransferInvisible = true;
    // The fields marked "skipped" have no property in a record: the other fax, the other street,
    // the web address and the home post office box. The whole map is compared below, so writing
    // them anywhere among the texts would show.
    TSymbianPhonebookEntry *ann = Contact({
        "9/0 Ann",
        "26/0 Q",
        "28/0 Dr",
        "12/0 Boss",
        "1/0 10",
        "1/1 11",
        "1/2 12",
        "3/0 skipped",
        "4/0 40",
        "7/0 one\ntwo",
        "16/0 skipped",
        "16/1 High St",
        "17/2 PC",
        "18/2 City",
        "19/2 Region",
        "20/2 Land",
        "6/0 skipped",
        "14/1 skipped",
        "25/0 " + DateTimeFieldText(EncodeDateTime(QDate(1990, 5, 17), QTime())),
    });
    QList<TSymbianPhonebookEntry *> list{ann};
    EXPECT_EQ(ExportToWAB(Phonebook, list, Book, {}, {}), 1);
    ASSERT_EQ(Book.Count(), 1);
    const FakeRecord &record = *Book.Records[0];
    // The display name is made from first and last name: the middle name and the prefix are
    // written to their own properties but do not appear in it.
    const QMap<QString, QString> texts{
        {"GivenName", "Ann"},
        {"MiddleName", "Q"},
        {"NamePrefix", "Dr"},
        {"Title", "Boss"},
        {"OtherTelephoneNumber", "10"},
        {"HomeTelephoneNumber", "11"},
        {"BusinessTelephoneNumber", "12"},
        {"PagerTelephoneNumber", "40"},
        {"BusinessAddressPostalCode", "PC"},
        {"BusinessAddressCity", "City"},
        {"BusinessAddressStateOrProvince", "Region"},
        {"BusinessAddressCountry", "Land"},
        {"DisplayName", "Ann"},
    };
    EXPECT_EQ(J(record.Texts), J(texts));
    // The note goes out as one text with its line break inside, not as two lines, although the
    // import joins several lines into one note.
    const QMap<QString, QStringList> lines{{"Comment", {"one\ntwo"}}, {"HomeAddressStreet", {"High St"}}};
    EXPECT_EQ(record.LineMap, lines);
    EXPECT_EQ(record.BirthdayValue.date(), QDate(1990, 5, 17));
}

// The file an export names is made when it is not there yet; another
// program reads the general number as a plain voice number, and the import
// gives every field back where it was.
TEST_F(ContactExchangeTest, AddressBookExportMakesANewFileThatReadsBackWhole)
{
    Options.TransferInvisible = true;
    QTemporaryDir dir;
    const QString path = dir.filePath(S("new book.vcf"));
    const QStringList fields{"9/0 Ann",     "10/0 Lee",       "1/0 100",      "1/1 101",     "1/2 102",
                             "2/0 200",     "3/1 301",        "3/2 302",      "4/0 400",     "5/0 ann@x",
                             "7/0 one two", "16/1 High St 1", "17/1 12345",   "18/1 Rome",   "19/1 Lazio",
                             "20/1 Italy",  "16/2 Dock 2",    "18/2 Genoa"};
    QList<TSymbianPhonebookEntry *> list{Contact(fields)};
    QString reason;
    ASSERT_EQ(ExportToWAB(Phonebook, list, path, {}, {}, &reason), 1) << reason.toStdString();

    const QString python = PythonWithModule(S("vobject"));
    // The outside reader is used only where a Python with that module is found; elsewhere this
    // part is passed over and the round trip below still runs.
    if (!python.isEmpty()) {
        QProcess reader;
        // Prints one line for each number, its types sorted and in capitals and then the value,
        // such as "HOME 101". A general number has to come out as VOICE and nothing else, so the
        // checks look for whole lines.
        reader.start(python, {S("-c"), S("import sys, vobject\n"
                                         "card = vobject.readOne(open(sys.argv[1], encoding='utf-8').read())\n"
                                         "for tel in card.contents.get('tel', []):\n"
                                         "    print(','.join(sorted(tel.params.get('TYPE', []))).upper(), tel.value)\n"),
                              path});
        ASSERT_TRUE(reader.waitForFinished(60000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        const QStringList tels = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                                           Qt::SkipEmptyParts);
        EXPECT_TRUE(tels.contains(S("VOICE 100"))) << tels.join(S(" | ")).toStdString();
        EXPECT_TRUE(tels.contains(S("HOME 101"))) << tels.join(S(" | ")).toStdString();
    }

    ASSERT_EQ(ImportFromWAB(Phonebook, path, {}), 1);
    QStringList imported = ImportedFields();
    QStringList expected = fields;
    // Sorted on both sides because the file may give the fields back in another order than the
    // contact had them; what counts is that none is lost, added or moved to another place.
    imported.sort();
    expected.sort();
    EXPECT_EQ(imported, expected);
}

TEST_F(ContactExchangeTest, AnAddressBookExportThatFailsSaysWhy)
{
    QTemporaryDir dir;
    QList<TSymbianPhonebookEntry *> list{Contact({"9/0 Ann"})};
    QString reason;
    // A folder where the file should be: the book cannot be made.
    const QString path = dir.filePath(S("folder.vcf"));
    // A directory already bears the file's name, so the failure does not depend on rights or free
    // space.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(ExportToWAB(Phonebook, list, path, {}, {}, &reason), exNoStore);
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(ContactExchangeTest, AddressBookExportCancelOrFailureLeavesTheBook)
{
    Book.Add({{"GivenName", "Ann"}});
    // Makes a progress callback that sets the flag on one given index and clears it on the others.
    const auto cancelAt = [](qint32 at) {
        return [at](qint32, qint32 index, qint32, bool &cancel) { cancel = index == at; };
    };
    // The first round cancels while matching, the second while creating, and the third lets both
    // passes run and fails the close. All three count as nothing written, so the result is
    // exNoStore and the list keeps both contacts, even Ann, who had found her record.
    for (int step = 0; step < 3; ++step) {
        TSymbianPhonebookEntry *ann = Contact({"9/0 Ann", "2/0 1"});
        TSymbianPhonebookEntry *bob = Contact({"9/0 Bob"});
        QList<TSymbianPhonebookEntry *> list{ann, bob};
        Book.FailClose = step == 2;
        const qint32 result = step == 0   ? ExportToWAB(Phonebook, list, Book, cancelAt(1), {})
                              : step == 1 ? ExportToWAB(Phonebook, list, Book, {}, cancelAt(1))
                                          : ExportToWAB(Phonebook, list, Book, {}, {});
        EXPECT_EQ(result, exNoStore) << step;
        EXPECT_EQ(list, QList<TSymbianPhonebookEntry *>({ann, bob})) << step;
    }
    // Only the round with the failing close got as far as closing; both cancelled exports left the
    // book without it.
    EXPECT_EQ(Book.Closes, 1);
}

} // namespace

// A new address of a contact whose item has no slot free takes the slot
// of the address it had there and dropped here, not one of the user's.
TEST_F(ContactExchangeTest, ANewAddressTakesTheSlotOfOneDroppedHereNotTheUsersOwn)
{
    // All three slots are full and the second alone is stamped as the contact's. The contact now
    // has d@x in place of a@x, so the second slot is the one that changes and the user's b@user
    // and c@user stay in place.
    const QMap<QString, QString> before{
        {"FirstName", "Ann"}, {"Email1Address", "b@user"}, {"Email2Address", "a@x"}, {"Email3Address", "c@user"}};
    FakeItem &item = Store.Default.Add(&Store, before);
    QMap<QString, QByteArray> owned{{"FirstName", TDesktopContactMerge::Stamp("Ann")},
                                    {"Email2Address", TDesktopContactMerge::Stamp("a@x")}};
    TSymbianPhonebookEntry *ann = Contact({"9/0 Ann", "5/0 d@x"});
    ASSERT_TRUE(CopyEntryToOutlook(Phonebook, item, nullptr, *ann, true, false, 12, &owned));
    QMap<QString, QString> after = before;
    after["Email2Address"] = S("d@x");
    EXPECT_EQ(J(item.Props), J(after));
    // Beside them, what the item holds as the import reads it.
    EXPECT_TRUE(owned.contains(kDesktopContactValues));
    // Taken out so that the keys left are the stamped properties alone. QMap::keys gives them
    // sorted, which is why Email2Address comes before FirstName.
    owned.remove(kDesktopContactValues);
    EXPECT_EQ(owned.keys(), QStringList({"Email2Address", "FirstName"}));
}

// An item of fixed properties has no room for a second mobile number or a
// fourth e-mail address: they stay here (told at the export), and an import
// of the item as the export left it takes them for values the item never
// held, not for ones deleted there. What the item did hold and no longer
// does is still deleted. So too for a contact whose record an older
// version wrote, which knows only the texts the last export left.
TEST_F(ContactExchangeTest, AValueTheItemHasNoRoomForIsNoDeletion)
{
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "record of an older version" : "record of this version");
        // A phonebook and a store of this pass alone, hiding those of the fixture, so the second
        // pass does not meet the contact and the item of the first.
        T7650Phonebook phonebook;
        phonebook.ImportOptions = &Options;
        FakeStore store;
        // The phonebook owns this contact, unlike those of the fixture's Contact helper, because
        // the import must find it there and update it rather than add another.
        auto owned = std::make_unique<TSymbianPhonebookEntry>();
        for (const char *field :
             {"9/0 Ann", "2/0 1701", "2/0 1702", "1/1 301", "5/0 a@x", "5/0 b@x", "5/0 c@x", "5/0 d@x"}) {
            const QString text = QLatin1String(field);
            const QStringList kindAndPlace = text.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('/'));
            owned->Fields().AddNewField(0, QString(), text.section(QLatin1Char(' '), 1), 0,
                                        TFieldKind(kindAndPlace.at(0).toInt()), kindAndPlace.at(1).toInt(), false,
                                        TSymbianPhoneNumberList::Append);
        }
        TSymbianPhonebookEntry *ann = phonebook.AddEntry(std::move(owned), false);
        const QStringList before = Fields(ann);
        // Cleared so that the flag tells later only whether an import changed the contact, not
        // that it was just added.
        ann->Changed = false;
        // Her item, found by name and known by its UID from then on.
        store.Default.Add(&store, {{"FirstName", "Ann"}}).UidValue = QStringLiteral("ann-1");
        QList<TSymbianPhonebookEntry *> list{ann};
        QStringList problems;
        ASSERT_EQ(ExportToOutlook(phonebook, &store, 12, list, exDefaultFolder, {}, {}, &problems), 1);
        ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
        EXPECT_TRUE(problems.first().contains(QStringLiteral("1702, d@x"))) << problems.first().toStdString();
        // The export noted the item's UID on the contact, and the imports below depend on it to
        // find her again.
        ASSERT_EQ(ann->Desktop.Uid, QStringLiteral("ann-1"));
        const auto import = [&] {
            // Removed before each import, not once, so the second one also has to work from the
            // texts alone even if the first put the entry back.
            if (older)
                ann->Desktop.Owned.remove(kDesktopContactValues);
            return ImportFromOutlook(phonebook, &store, 12, exDefaultFolder, {});
        };

        // The contact counts as imported although nothing about it changes. 1702 and d@x, which
        // the item had no room for, are still there and the contact is not marked as changed.
        EXPECT_EQ(import(), 1);
        ASSERT_EQ(phonebook.Count(), 1);
        EXPECT_EQ(J(Fields(ann)), J(before));
        EXPECT_FALSE(ann->Changed);

        // The home number deleted there goes here too.
        store.Default.At(0).Props.remove(QStringLiteral("HomeTelephoneNumber"));
        EXPECT_EQ(import(), 1);
        QStringList left = before;
        left.removeAll(QStringLiteral("1/1 301"));
        EXPECT_EQ(J(Fields(ann)), J(left));
        EXPECT_TRUE(ann->Changed);
    }
}

// A property the options keep an export from writing is not cleared either,
// though the contact gave it no value this time: only names and numbers go
// out with numbers only, and the invisible names only when asked for.
TEST_F(ContactExchangeTest, WhatTheOptionsLeaveOutIsNotCleared)
{
    Options.TransferNumbersOnly = true;
    const QMap<QString, QString> before{{"FirstName", "Ann"}, {"LastName", "Lee"}, {"Email1Address", "a@b.c"}};
    FakeItem &item = Store.Default.Add(&Store, before);
    QMap<QString, QByteArray> owned = Stamps(before);
    item.Props.insert("WebPage", "http://a");
    // The stamp for web addresses is filed under WebPages, the name of the whole list, although
    // FakeItem keeps the first address under WebPage.
    owned.insert("WebPages", TDesktopContactMerge::Stamp("http://a"));
    // The contact has a last name and nothing else. The first name is cleared, since names go out
    // even with numbers only, and loses its stamp; the mail and web addresses are outside what the
    // option writes, so they keep both text and stamp.
    ASSERT_TRUE(CopyEntryToOutlook(Phonebook, item, nullptr, *Contact({"10/0 Lee"}), true, false, 12, &owned));
    EXPECT_EQ(item.Props,
              (QMap<QString, QString>{{"LastName", "Lee"}, {"Email1Address", "a@b.c"}, {"WebPage", "http://a"}}));
    owned.remove(kDesktopContactValues);
    EXPECT_EQ(owned.keys(), QStringList({"Email1Address", "LastName", "WebPages"}));

    // Nor the picture where the store takes none, nor a category that no
    // active group of the mapping names any more.
    Options.TransferNumbersOnly = false;
    FakeItem &pictured = Store.Default.Add(&Store, {{"LastName", "Lee"}});
    pictured.PictureBytes = SmallJpeg();
    pictured.CategoryList = QStringList{"Family"};
    // A picture is stamped by the Base64 text of its bytes, so the stamp matches only a picture
    // that is the same byte for byte.
    owned = {{"Picture", TDesktopContactMerge::Stamp(QString::fromLatin1(SmallJpeg().toBase64()))},
             {"Categories", TDesktopContactMerge::Stamp("Family")}};
    // Version 10 takes no pictures, and the mapping has no group for "Family", so neither may be
    // cleared although both stamps match. The last name gets a stamp even though the item already
    // held that text.
    CopyEntryToOutlook(Phonebook, pictured, nullptr, *Contact({"10/0 Lee"}), true, false, 10, &owned);
    EXPECT_EQ(pictured.PictureBytes, SmallJpeg());
    EXPECT_EQ(pictured.CategoryList, QStringList{"Family"});
    owned.remove(kDesktopContactValues);
    EXPECT_EQ(owned.keys(), QStringList({"Categories", "LastName", "Picture"}));

    Options.TransferNumbersOnly = false;
    ASSERT_FALSE(Options.TransferInvisible);
    FakeRecord record;
    record.Texts = {{"GivenName", "Ann"}, {"MiddleName", "Q"}, {"Surname", "Lee"}, {"DisplayName", "Ann Lee"}};
    owned = Stamps(record.Texts);
    // Starts as false so that the check below shows the copy itself reported the change.
    bool changed = false;
    ASSERT_TRUE(CopyEntryToWAB(Phonebook, record, *Contact({"10/0 Lee"}), &changed, &owned));
    EXPECT_TRUE(changed);
    EXPECT_EQ(record.Texts.value("GivenName"), QString());
    EXPECT_EQ(record.Texts.value("MiddleName"), S("Q"));
    // Rebuilt from the names the contact has now, so "Ann Lee" becomes "Lee". The middle name
    // stays because invisible names are not written with these options, and for that reason they
    // are not cleared either.
    EXPECT_EQ(record.Texts.value("DisplayName"), S("Lee"));
}
