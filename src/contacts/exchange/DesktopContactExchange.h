#pragma once
// The contact exchange of the contacts service with the desktop's contacts:
// the mail program's contact folders (DesktopContactFolders.cpp, its
// properties in DesktopContactFields and DesktopContactWrite) and the
// address book (DesktopContactAddressBook.cpp), both reached through
// platform/DesktopContacts.h. What both share lives by layer:
// DesktopContactTexts, DesktopContactMerge (the merge into a card, finding a
// contact's card) and DesktopContactCopies (the rule between a contact and
// its card).
//
// An import builds new contacts and hands them to the container's AddEntry;
// an export writes into the desktop's items and never changes a contact.
// Categories become caller groups (and back) through the service's
// ImportOptions, which the phonebook window sets before any exchange; an
// exchange without them takes every category, rewrites no number and leaves
// out what the options would decide. Progress callbacks are told (total,
// index, count so far, cancel); whatever they throw is swallowed.
//
// Each operation has a form that opens the desktop side itself and one
// over a store or book already open, which the tests drive with a fake.

#include "contacts/phone/n7650pbk.h"
#include "platform/Exception.h"

#include <QByteArrayList>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class IDesktopAddressBook;
class IDesktopAddressRecord;
class IDesktopCard;
class IDesktopContactFolder;
class IDesktopContactItem;
class IDesktopContactStore;
class TImportOptions;
class TSymbianPhonebook;
class TSymbianPhonebookEntry;

// Results below 0 of the exchanges; 0 and above count the contacts.
enum : qint32 {
    // The contact store cannot be started, or the address book is not open
    // (for the address book also: a failure or a cancel of the export).
    exNoStore = -1,
    // No folder: the default or picked one does not open, the chooser was
    // closed or offered a folder without contacts, no selection, or a mode
    // of none of those below.
    exNoFolder = -2,
};

// The folder a mail-program exchange works on.
enum : quint8 { exDefaultFolder = 1, exPickedFolder = 2, exSelection = 3 };

// A write to the desktop that failed; its message is the store's error. It
// leaves an export, and the window reports it.
class EDesktopContactsError : public Zandrel::Exception
{
public:
    using Zandrel::Exception::Exception;
};

// ---- the mail program's contacts ----

qint32 ImportFromOutlookDefaultFolder(T7650Phonebook &phonebook, const TPBExchangeProgress &progress);
qint32 ImportFromOutlookPickedFolder(T7650Phonebook &phonebook, const TPBExchangeProgress &progress);
qint32 ImportFromOutlookSelection(T7650Phonebook &phonebook, const TPBExchangeProgress &progress);
// exNoStore, exNoFolder or the number of contacts added. An item that is no
// contact, or one of an unwanted category, is passed over; a cancel ends
// the import after the contact just added. A file the folder passed over
// (too large, or a card file holding no card) is a line in `problems`.
qint32 ImportFromOutlook(T7650Phonebook &phonebook, quint8 mode, const TPBExchangeProgress &progress,
                         QStringList *problems = nullptr);
// Over an open store (null: exNoStore); pictures come over from `version`
// 11 on.
qint32 ImportFromOutlook(T7650Phonebook &phonebook, IDesktopContactStore *store, int version, quint8 mode,
                         const TPBExchangeProgress &progress, QStringList *problems = nullptr);

// The exports find a contact's card by the UID the contact keeps of it
// (Desktop.Uid, set by an import from the card or an export into it, which is
// no edit of the contact). A card bound to no contact takes a contact of its
// names (or, without names, of its company) only when it is the one card
// and that the one contact of them; every other contact gets a card of its
// own, never another person's, and where namesakes kept it from its card a
// line in `problems` tells the user which. Every card made gets a UID, and
// the contact keeps it.
qint32 ExportToOutlookDefaultFolder(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries,
                                    const TPBExchangeProgress &matching, const TPBExchangeProgress &creating);
qint32 ExportToOutlookPickedFolder(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries,
                                   const TPBExchangeProgress &matching, const TPBExchangeProgress &creating);
// Writes the contacts of `entries` (not owned) into the folder: each item
// that is a contact's card (see above) takes that contact, which leaves the
// list; the contacts left become new items.
// exNoStore, exNoFolder or the number of items written; a cancel returns
// the number written so far. Raises EDesktopContactsError when an item
// could not be saved (`entries` then lacks the contacts written until then).
qint32 ExportToOutlook(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries, quint8 mode,
                       const TPBExchangeProgress &matching, const TPBExchangeProgress &creating,
                       QStringList *problems = nullptr);
qint32 ExportToOutlook(T7650Phonebook &phonebook, IDesktopContactStore *store, int version,
                       QList<TSymbianPhonebookEntry *> &entries, quint8 mode, const TPBExchangeProgress &matching,
                       const TPBExchangeProgress &creating, QStringList *problems = nullptr);

// The default folder, or the one the user picks (which must hold
// contacts); false when there is none.
bool OpenOutlookContactsFolder(bool defaultFolder, IDesktopContactStore *store, IDesktopContactFolder *&folder);
// The items selected in the desktop's address-book window; false without
// such a window.
bool GetOutlookSelection(IDesktopContactStore *store, IDesktopContactFolder *&selection);
// Writes one contact into `item` through TDesktopContactMerge: only what
// differs is written. True when the item was saved (a new item always is, then moved into
// `folder` unless that is the default folder). Raises EDesktopContactsError
// when the save fails.
// `owned`, when given, holds the item's properties that held the contact's
// values at the last export into it: one the contact no longer has a value
// for is emptied while it holds what it held then. It then gets the
// properties holding the contact's values now. Values the item cannot
// hold (more of a kind than it has room for) stay here and are a line in
// `problems`.
bool CopyEntryToOutlook(T7650Phonebook &phonebook, IDesktopContactItem &item, IDesktopContactFolder *folder,
                        const TSymbianPhonebookEntry &entry, bool defaultFolder, bool newItem, int version,
                        QMap<QString, QByteArray> *owned = nullptr, QStringList *problems = nullptr);
// Tabs and line breaks become blanks (a phone field holds one line), U+00B8
// becomes the Cyrillic e U+0435, and white space and control characters go
// from both ends.
QString CleanOutlookText(const QString &text);
// A note's text cleaned line by line: its line breaks (CR LF, CR or LF)
// stay, as line feeds, since the phone's note field holds several lines.
QString CleanDesktopContactNote(const QString &text);
// Every line feed without a carriage return before it gets one.
QString NormalizeLineBreaks(const QString &text);

// No such address book here: imports nothing and answers 0.
qint32 ImportFromLotusNotes(T7650Phonebook &phonebook, const TPBExchangeProgress &progress,
                            const TPBExchangeProgress &second);

// ---- the address book ----

// `fileName` empty: the current address book. exNoStore when it does not
// open; else the number of contacts added (an error ends the import with
// the contacts added until then). A file the book passed over is a line in
// `problems`.
qint32 ImportFromWAB(T7650Phonebook &phonebook, const QString &fileName, const TPBExchangeProgress &progress,
                     QStringList *problems = nullptr);
qint32 ImportFromWAB(T7650Phonebook &phonebook, IDesktopAddressBook &book, const TPBExchangeProgress &progress,
                     QStringList *problems = nullptr);
// Writes the contacts into their records (found as the mail program's
// export finds its items, names and company compared trimmed, case
// included) and the others into new records. The number of records written
// (changed or made), or exNoStore when the book does not open, the export
// is cancelled or fails: the book is then left as it was and `entries`
// whole. On success the matched contacts leave `entries`. A missing file
// is made; `reason`, when given, gets the book's own words for
// a failure (empty for a cancel).
qint32 ExportToWAB(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries, const QString &fileName,
                   const TPBExchangeProgress &matching, const TPBExchangeProgress &creating,
                   QString *reason = nullptr, QStringList *problems = nullptr);
qint32 ExportToWAB(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries, IDesktopAddressBook &book,
                   const TPBExchangeProgress &matching, const TPBExchangeProgress &creating,
                   QStringList *problems = nullptr);
// Sets the record's properties from the contact's fields (the first of a
// kind and place into its property, the others into the record's overflow
// of that kind) and its display name, through TDesktopContactMerge. `changed`,
// when given, tells whether the record changed. `owned` and `problems` as
// for CopyEntryToOutlook.
bool CopyEntryToWAB(T7650Phonebook &phonebook, IDesktopAddressRecord &record, const TSymbianPhonebookEntry &entry,
                    bool *changed = nullptr, QMap<QString, QByteArray> *owned = nullptr,
                    QStringList *problems = nullptr);

// ---- shared by the two exchanges ----

// Calls the callback when there is one; whatever it throws is swallowed.
void CallExchangeProgress(const TPBExchangeProgress &progress, qint32 total, qint32 index, qint32 count,
                          bool &cancel);
// Lets the wait window repaint and offer its cancel between items; nothing
// without an application object.
void LetInterfaceBreathe();
// The text without white space and control characters at both ends.
QString TrimControls(const QString &text);
// A number as it is dialled: its digits, "+", "*", "#" and the letters of
// its pauses and waits (in lower case); whatever a card spaces it with goes.
QString DialledNumber(const QString &number);
// A date-time field's text: fixed notation with "." in the fewest digits
// that read back to the same value.
QString DateTimeFieldText(TDateTime value);

// The one way a contact's values go into a desktop card, an item or a
// record alike: a property is written only when the value the card holds,
// read back as an import reads it (cleaned, numbers through the prefix
// rules), differs from the contact's. So what the card holds and the phone
// keeps only in part (a street on two lines, a number in another form or
// under another type) is left as it is, and a card the contact did not
// change is not touched at all.
class TDesktopContactMerge
{
public:
    // How the import reads a property back: as it is (the address book's
    // names and numbers), cleaned (an item's texts), cleaned and through
    // the prefix rules (an item's numbers), as a note.
    enum TReading { Raw, Text, Number, Note };

    TDesktopContactMerge(const TImportOptions *options, IDesktopCard &card) : Options(options), Card(card) {}

    // Sets the property to `value` (to `written` when that is given: the
    // form the card takes, a body's CR LF say) unless it holds it already.
    void Put(const QString &property, const QString &value, TReading reading = Text,
             const QString &written = QString());
    // A line property standing for one value (a record's street or
    // comment): its lines joined are compared, and `value` becomes its
    // only line. Owned as one text, the lines joined by line feeds.
    void PutLines(const QString &property, const QString &value, TReading reading = Text);
    // Adds a value to a property of several (a record's e-mail addresses,
    // an item's web pages) unless it holds one the import reads alike
    // (`sensitivity` for the letters' case); the card's own text of it is
    // owned, each value apart.
    void AddLine(const QString &property, const QString &value, TReading reading = Raw,
                 Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive);

    // How the merge reaches a property that is no text of the card's: what
    // it holds, one text a value, and how it is set. A list's values are
    // owned each apart, and ClearDropped takes out only the ones dropped;
    // any other property holds one value, however it is kept.
    struct TReach
    {
        std::function<QStringList()> Values;
        std::function<void(const QStringList &)> Write;
        bool List = false;
    };
    // Tells the merge how to reach `property`; before ClearDropped, for
    // every such property the card may hold, written this time or not.
    void Reach(const QString &property, TReach reach);
    // The card's line property: a list of values, or one value on lines.
    void ReachLines(const QString &property, bool list);
    // Owns the card's value of a list property that reads as `value` (as
    // `same` compares them); nothing when the card holds none.
    void OwnValue(const QString &property, const QString &value,
                  const std::function<bool(const QString &held, const QString &value)> &same);
    // A date-time field's date; an equal date writes nothing.
    void PutBirthday(TDateTime value);
    // The values of a kind after those the card names one by one
    // (IDesktopCard::Overflow, `first` the kind's first property), as a list
    // owned under OverflowProperty(first). ReachOverflow before ClearDropped
    // for every kind the card may hold; PutOverflow adds `values` the card
    // does not hold yet (`numbers`: compared by what is dialled, else in any
    // case), owns those and any of `ours` (the contact's others of the kind,
    // placed elsewhere here) that the overflow holds, and gives the values
    // it has no room for.
    void ReachOverflow(const QString &first);
    QStringList PutOverflow(const QString &first, const QStringList &values, const QStringList &ours,
                            TReading reading, bool numbers);
    static QString OverflowProperty(const QString &first);
    // Of `properties`, those that hold none of `values` (compared as
    // PutOverflow compares) hold none of the contact's: a value that found
    // its place elsewhere in the card leaves the property's own text
    // unowned, so that ClearDropped may take it out where it was the
    // contact's before.
    void DisownUnlessHolding(const QStringList &properties, const QStringList &values, TReading reading,
                             bool numbers);
    // The value the import would take from the card's text.
    QString ReadBack(const QString &text, TReading reading) const;
    // The property holds one of the contact's values, as it is.
    void Own(const QString &property);
    // Empties each property of `before` (the contact's at the last export)
    // that the contact gave no value this time, only while it still holds
    // the text it held then: what the user changed in the card stays. Of a
    // list, each value held then and not given this time goes while the
    // card holds it as it was; the others stay. A property `leftAlone`
    // names (one this export does not write, by the options) keeps its
    // stamps and its text.
    void ClearDropped(const QMap<QString, QByteArray> &before,
                      const std::function<bool(const QString &)> &leftAlone = {});
    // The properties holding the contact's values, with their stamps (a
    // list's, its values' stamps joined by commas).
    const QMap<QString, QByteArray> &Owned() const { return Ours; }
    // What a property's text is known by, without keeping the text.
    static QByteArray Stamp(const QString &text);
    // The stamps of a list as Owned keeps them (joined by commas).
    static QByteArrayList Stamps(const QByteArray &owned);
    // Something was written.
    bool Changed() const { return Written; }
    void SetChanged() { Written = true; }

private:
    // The card's values of a property: its text, its birthday's date, or
    // what its reach gives; none empty.
    QStringList Held(const QString &property) const;
    // Empties a property of one value.
    void Clear(const QString &property);
    // Takes out of a list the values of the stamps `dropped`.
    void DropValues(const QString &property, const QSet<QByteArray> &dropped);
    // A value as PutOverflow compares it.
    QString ValueKey(const QString &text, TReading reading, bool numbers) const;

    const TImportOptions *Options;
    IDesktopCard &Card;
    QHash<QString, TReach> Reaches;
    QMap<QString, QByteArray> Ours;
    bool Written = false;
};

// What an export knows of one card before it writes: whether it is a
// contact's, its UID and the names it would be found by.
struct TDesktopContactKeys
{
    bool Contact = true;
    QString Uid;
    QString First;
    QString Last;
    QString Company;
};

// The contact each card takes, as its position in `entries` (-1: none), by
// the rule of the exports above: the UID first, then the names of a card
// and a contact that are the only ones of them (among `entries` and the
// contacts of `phonebook`). `trimmed`: names compare after TrimControls.
// A contact kept from a card of its names gets a line in `problems`.
QList<int> MatchDesktopContacts(const QList<TDesktopContactKeys> &cards, const QList<TSymbianPhonebookEntry *> &entries,
                                const TSymbianPhonebook &phonebook, bool trimmed, QStringList *problems);
// The contact keeps the UID of its card and the store (folder or address
// book) the card lives in: bookkeeping, no edit (the change mark stays as
// it is), but the cache file is saved again.
void BindToDesktopContact(TSymbianPhonebook &phonebook, TSymbianPhonebookEntry &entry, const QString &uid,
                          const QString &store);
// The contact's card was in `store`, is gone from it (no card there holds
// its UID, `uidsHere`), and the contact did not change since the two last
// agreed: the user deleted the card there, and an export does not make it
// again.
bool DeletedInDesktop(const TSymbianPhonebookEntry &entry, const QString &store, const QSet<QString> &uidsHere);
// The export's line for such a contact; `where` as for ChangedOnBothLine.
QString DeletedInDesktopLine(const TSymbianPhonebookEntry &entry, const QString &where);

// A digest of the contact's values a desktop exchange carries (its fields,
// groups and picture): what the contact and its card last agreed on, and
// what the card holds, read through the import into a contact, are kept as
// such digests.
QByteArray DesktopContactDigest(const TSymbianPhonebookEntry &entry);
// Under this name TDesktopCopy::Owned keeps the values the card held at the
// last agreement, as an import reads them (DesktopContactValues of that read):
// only a value held then and gone from the card since was deleted there.
inline const QString kDesktopContactValues = QStringLiteral("CardValues");
QByteArray DesktopContactValues(const TSymbianPhonebookEntry &read);
// The line telling that values of `entry` found no room `where` and were
// kept here only.
QString UnplacedValuesLine(const TSymbianPhonebookEntry &entry, const QStringList &values, const QString &where);
// The contact and its card agree now (an import from it, an export into
// it): the contact's digest and `cardDigest` are kept. Bookkeeping, no
// edit, but the cache file is saved again.
// `owned`, when given, becomes the card's properties holding the contact's
// values.
void RecordDesktopExchange(TSymbianPhonebook &phonebook, TSymbianPhonebookEntry &entry, const QByteArray &cardDigest,
                           const QMap<QString, QByteArray> *owned = nullptr);

// What an export does with a contact whose card it found, by what changed
// since the two last agreed: only the contact -> it is written; only the
// card -> the card stays as the user left it (an import takes it); both ->
// neither is written over and the user is told; neither -> nothing. A
// contact never exchanged with this card (`cardUid` is not the one it
// keeps: a card found by its names) is written.
enum class TDesktopContactWrite { Write, LeaveCard, ChangedOnBoth };
TDesktopContactWrite DecideDesktopContactWrite(const TSymbianPhonebookEntry &entry, const QString &cardUid,
                                               const QByteArray &cardDigestNow);
// The line that tells the user of a contact changed on both sides; `where`
// names the user's side with its preposition ("in the desktop contacts"),
// one of the two below.
QString ChangedOnBothLine(const TSymbianPhonebookEntry &entry, const QString &where);
QString DesktopContactsSide();
QString AddressBookSide();

// The contacts bound to the cards of the user's desktop contacts or address
// book, for an import that meets each card with its contact by the rule
// between two copies: a card unchanged since the last exchange brings
// nothing over a contact changed here, a change on both sides leaves both
// as they are and is told, and a card changed there alone comes into its
// own contact whatever the names say now.
class TDesktopContactBindings
{
public:
    // `uidsHere`: the UIDs of every card the store holds now. A contact
    // bound to a UID no card has any more lost its card's identity (another
    // program gave the card a new UID, or deleted it).
    TDesktopContactBindings(const TSymbianPhonebook &phonebook, const QSet<QString> &uidsHere);
    // The contact the card of `uid` comes into, or null for a card no
    // contact is bound to (matched by name then); `leave` is set when the
    // card brings nothing. `cardDigest` is the card as the import reads
    // it, asked for only when a contact is bound; `where` names the user's
    // side in the line told.
    TSymbianPhonebookEntry *Meet(const QString &uid, const std::function<QByteArray()> &cardDigest,
                                 const QString &where, QStringList *problems, bool &leave) const;
    // For a card of a UID no contact is bound to (`card` as the import
    // read it): the one contact whose card's UID is gone and whose names,
    // or whose card's content at the last exchange, are the card's. Only
    // one such contact is taken, and bound to the card's new UID; the user
    // is told either way. Then as Meet.
    TSymbianPhonebookEntry *Rebind(TSymbianPhonebook &phonebook, const TSymbianPhonebookEntry &card,
                                   const QByteArray &cardDigest, const QString &where, QStringList *problems,
                                   bool &leave);
    // Brings the card's contact into `held`, or adds it as any import does.
    // Into `held` the card comes three ways against what the two last agreed
    // on: a value of the fields it can hold (`cardFields`) that it held then
    // and no longer has goes from the contact too; one it never held (it did
    // not fit, or was never written there) stays. A contact the card changed
    // is marked changed, so that the next write carries it.
    static void BringIn(TSymbianPhonebook &phonebook, TSymbianPhonebookEntry *held,
                        std::unique_ptr<TSymbianPhonebookEntry> card, const QSet<int> &cardFields);

private:
    TSymbianPhonebookEntry *Settle(TSymbianPhonebookEntry *held, const QString &uid, const QByteArray &cardDigest,
                                   const QString &where, QStringList *problems, bool &leave) const;

    QHash<QString, TSymbianPhonebookEntry *> byUid_;
    // The contacts whose card's UID is gone, until a card takes one.
    QList<TSymbianPhonebookEntry *> unbound_;
};

// What contacts gone from the list (deleted here or on the phone) left of
// their cards (TSymbianPhonebook::DesktopTombstones), for the imports.
// Before an import of `store` (whose cards' UIDs are `uidsHere`): the
// tombstones of cards gone there too, or bound to a held contact again, are
// forgotten.
void SettleDesktopTombstones(TSymbianPhonebook &phonebook, const QString &store, const QSet<QString> &uidsHere);
// A card no held contact is bound to (`card` as the import read it, its
// Desktop filled) whose contact went here: true when the card did not
// change there since, so it stays out. A card changed since comes in again,
// and its tombstone goes. The user is told either way; `where` as for
// ChangedOnBothLine.
bool DeletedHereAndUnchangedThere(TSymbianPhonebook &phonebook, const TSymbianPhonebookEntry &card,
                                  const QString &store, const QString &where, QStringList *problems);
// The contact bound to the card of `uid` that the user deleted here and no
// write met yet (marked Deleted), or null: the import meets the card with
// it as with a contact deleted, not as with one changed.
TSymbianPhonebookEntry *MarkedDeletedWithCard(const TSymbianPhonebook &phonebook, const QString &uid);
// True when the card did not change there since (`card` as for
// DeletedHereAndUnchangedThere): it stays out. Changed since, the card's
// copy is kept: the contact is no longer marked and takes the card
// (TDesktopContactBindings::BringIn). The user is told either way.
bool KeepsMarkedDeletedOut(TSymbianPhonebook &phonebook, TSymbianPhonebookEntry &marked,
                           const TSymbianPhonebookEntry &card, const QString &where, QStringList *problems);

// A field kind at its place, as a set of what a store's cards can hold
// keeps it; a kind a card holds at any place is in the set at all three.
constexpr int DesktopContactFieldKey(TFieldKind kind, int location)
{
    return kind | location << 8;
}
void AddDesktopContactFieldKind(QSet<int> &fields, TFieldKind kind, int location, bool anyPlace);

// The entries whose `removed` flag is clear, in order.
QList<TSymbianPhonebookEntry *> WithoutRemoved(const QList<TSymbianPhonebookEntry *> &entries,
                                               const QList<bool> &removed);
