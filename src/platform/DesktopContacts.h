#pragma once
// The desktop's contacts, as the address-book exchange of the contacts
// service sees them. Two shapes over one store:
//   - a contact store of folders holding contact items whose properties are
//     named as a desktop mail program names them (FirstName,
//     HomeTelephoneNumber, Body ...), with categories and a picture;
//   - an address book of records named as the system address book names
//     them (GivenName, Surname, EmailAddresses ...).
// On Linux both are a folder of vCard files in the vdir layout (one card
// per file), which the desktop's address-book and sync tools read and write.
// The property names, their vCard properties and the store's layout are
// documented in README.md beside this header.
//
// Calendar and task folders can later sit beside the contact folders of the
// same store.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class IDesktopContactFolder;

// A birthday given without a year (vCard's "--MMDD") comes in this year,
// and a date in it is written without one: a leap year, so 29 February
// stands, and the one other address books use for a year nobody knows.
constexpr int DesktopNoBirthYear = 1604;

// What an item and a record share: properties by name, the birthday and
// the card's identity.
class IDesktopCard
{
public:
    virtual ~IDesktopCard() = default;

    // A text property by its name; empty when the card has none or the name
    // is unknown. Setting an unknown name does nothing, and neither does
    // setting a value the card holds already.
    virtual QString Text(const QString &property) const = 0;
    virtual void SetText(const QString &property, const QString &value) = 0;
    // A property a card holds any number of times, one value a line; empty
    // for an unknown name, which SetLines leaves alone.
    virtual QStringList Lines(const QString &property) const = 0;
    virtual void SetLines(const QString &property, const QStringList &lines) = 0;
    // Invalid when the card has no birthday.
    virtual QDateTime Birthday() const = 0;
    virtual void SetBirthday(const QDateTime &birthday) = 0;
    // The card's UID, by which an export finds it again; a new card has
    // one from the start, a card another program wrote without one gets
    // one when it is written. Empty for a card that has none.
    virtual QString Uid() const { return {}; }
    // The values of a kind beyond those its properties name one by one: the
    // numbers of a kind after its numbered properties, the e-mail addresses
    // after the third, for a card that holds any number of them. `property`
    // names the kind by its first property (MobileTelephoneNumber,
    // Email1Address). A store of fixed properties holds none: the default
    // has none, and SetOverflow there takes none and says so (false).
    virtual QStringList Overflow(const QString & /*property*/) const { return {}; }
    virtual bool SetOverflow(const QString & /*property*/, const QStringList & /*values*/) { return false; }
};

// One contact item of a folder, or a new one.
class IDesktopContactItem : public IDesktopCard
{
public:
    // False for an item that is no contact (a group card): reading its
    // properties then means nothing and the exchange passes it over.
    virtual bool IsContact() const = 0;
    // (Its line property: WebPages, every web address in order.)

    // The item's categories, each once, in their order.
    virtual QStringList Categories() const = 0;
    virtual void SetCategories(const QStringList &categories) = 0;
    // The contact's picture as JPEG bytes; empty when it has none.
    virtual QByteArray Picture() const = 0;
    virtual void SetPicture(const QByteArray &jpeg) = 0;

    // Writes the item into its folder (a new item into the store's default
    // folder). False, with ErrorString, when it could not be written; the
    // folder then holds the item as it was.
    virtual bool Save() = 0;
    // Moves a saved item into `folder`.
    virtual bool Move(IDesktopContactFolder &folder) = 0;
    virtual QString ErrorString() const = 0;
};

class IDesktopContactFolder
{
public:
    virtual ~IDesktopContactFolder() = default;

    // False for a folder that holds no contacts (calendar, tasks).
    virtual bool HoldsContacts() const = 0;
    virtual int Count() const = 0;
    // The item at `index`, counted from 1; null outside 1..Count(). The
    // folder keeps it.
    virtual IDesktopContactItem *Item(int index) = 0;
    // One line for each file the folder passed over (one too large to be
    // an exchange file), for the import's report.
    virtual QStringList Problems() const { return {}; }
    // Which folder this is (its path); a card bound to it and gone from it
    // was deleted there. Empty when the folder cannot say.
    virtual QString Identity() const { return {}; }
};

// The store behind the contact exchange.
class IDesktopContactStore
{
public:
    virtual ~IDesktopContactStore() = default;

    // The major version the store answers as: 12 when its folder is usable
    // (pictures are exchanged from 11 on), 0 when it is not.
    virtual int Version() const = 0;
    // Null when the default folder cannot be opened.
    virtual IDesktopContactFolder *DefaultFolder() = 0;
    // The folder the user picks through the chooser; null when nothing is
    // chosen.
    virtual IDesktopContactFolder *PickFolder() = 0;
    // The items the user has selected in the desktop's address book; null
    // when no address-book window is active.
    virtual IDesktopContactFolder *Selection() = 0;
    // A new, empty contact item; saving it puts it in the default folder.
    virtual std::unique_ptr<IDesktopContactItem> CreateItem() = 0;
};

// One record of an address book. Its line properties: EmailAddresses,
// Comment, HomeAddressStreet, BusinessAddressStreet.
class IDesktopAddressRecord : public IDesktopCard
{
};

// An address book, open for one exchange.
class IDesktopAddressBook
{
public:
    virtual ~IDesktopAddressBook() = default;

    // False when the address book could not be opened.
    virtual bool Active() const = 0;
    virtual int Count() const = 0;
    // The record at `index`, counted from 0; null outside. The book keeps it.
    virtual IDesktopAddressRecord *Record(int index) = 0;
    // A new record at the end of the book.
    virtual IDesktopAddressRecord *AddRecord() = 0;
    // Writes the records back (nothing is written before); false, with
    // ErrorString, when that failed and the book is unchanged. A book that
    // is dropped without Close is left as it was.
    virtual bool Close() = 0;
    virtual QString ErrorString() const = 0;
    // One line for each file the book passed over, for the import's report.
    virtual QStringList Problems() const { return {}; }
    // Which book this is (its file's or folder's path); empty when the book
    // cannot say.
    virtual QString Identity() const { return {}; }
};

// What the shell asks the user on the store's behalf; tests answer it.
class IDesktopFolderChooser
{
public:
    virtual ~IDesktopFolderChooser() = default;

    // One of `folders` (names of the store's folders), or empty when the
    // user chose none.
    virtual QString ChooseFolder(const QStringList &folders) = 0;
    // The items selected in the desktop's address book window: the folder's
    // name and the items' file names in it. False when no such window is
    // active.
    virtual bool Selection(QString &folder, QStringList &fileNames) = 0;
};

// The chooser the stores ask (not owned; null: nothing is ever chosen).
void SetDesktopFolderChooser(IDesktopFolderChooser *chooser);
IDesktopFolderChooser *DesktopFolderChooser();

// The contact store; null when it cannot be started.
std::unique_ptr<IDesktopContactStore> OpenDesktopContactStore();
// The address book: an empty name for the current one, else the name of an
// address-book file. Never null; Active() tells whether it opened.
std::unique_ptr<IDesktopAddressBook> OpenDesktopAddressBook(const QString &fileName);
// The same for writing: a missing file (or an empty one) opens
// as an empty book that Close makes.
std::unique_ptr<IDesktopAddressBook> OpenDesktopAddressBookForWriting(const QString &fileName);
