#pragma once
// TSymbianPhonebook: every contact of one phone, the deleted ones waiting
// for the phone, the speed dials, the address format and "PB.dat".
//
// A contact the phone knows carries the phone's id (above 0); any other a
// local id (0 or below). Storage 0 is the phone's, 1 the computer's only.
// Contacts from the phone or its own cache are added trusted (ids kept, not
// marked changed); any other is untrusted: it gets a local id, merges into a
// held contact of the same name and is marked changed.
//
// The container keeps look-up indexes over its contacts and must learn of
// every edit of a held contact: a contact tells its container through
// EntryChanged whenever it changes, whoever listens to its OnChange.
//
// Who owns a field, and who points at it: a contact's field list owns its
// fields; the container owns its contacts. Others point at fields without
// owning them: the container's speed-dial table (positions 1 to 9) for as
// long as it binds them; and the windows that show a field: the contact
// editor's rows, notes and the fields it will delete while its modal dialog
// is open (editor/README.md says why nothing frees them meanwhile), the
// contacts grid's focused field and cell editor until the grid is filled
// again, a contact action's field for its one step, and the message
// recipients' and favourites' rows for their one dialog.
//
// The speed-dial table names fields of held contacts only: SetSpeedDial
// binds no other. Freeing a field has one path, the container's FieldGoing,
// which frees the positions bound to it; nothing else may call it. A field
// leaves a held contact only through its field list (DeleteField,
// DeleteKind, DeleteAddress, Clear, a merge replacing it, a record loaded
// over it, MoveTo), which calls FieldGoing for each field before freeing
// it, or with its contact through DeleteEntry (RemoveEntry, and every read,
// import or delete that takes a contact out), which calls it for each of
// the contact's fields. So the table never names a freed field. Whoever
// asks GetSpeedDial uses the answer there and then, and asks again after
// anything that may delete a field; a position is kept beyond that by its
// value (the contact's id and the number, TSpeedDialValue).

#include "contacts/model/PhonebookLookup.h"
#include "platform/UnreadableFiles.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"

#include <QByteArray>
#include <QIODevice>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IPhonebookPhone;
class TFieldLabelList;
class TSymbianCallerGroupList;
class TSymbianPhonebookEntry;
class TSymbianPhoneNumber;

// A misuse of the container (a null contact to remove).
class EPhonebookError : public Zandrel::Exception
{
public:
    using Zandrel::Exception::Exception;
};

class TSymbianPhonebook
{
public:
    // The group id that stands for "in no group".
    static constexpr int NoGroup = -32000;
    static constexpr int SpeedDialCount = 9;
    // The cache file's name in the phone's cache folder.
    static const QString CacheFileName;

    TSymbianPhonebook();
    virtual ~TSymbianPhonebook();
    TSymbianPhonebook(const TSymbianPhonebook &) = delete;
    TSymbianPhonebook &operator=(const TSymbianPhonebook &) = delete;

    // ---- what the phone session sets ----
    // The phone's model number; 0 while unknown.
    int ModelNumber() const { return Model; }
    void SetModelNumber(int model) { Model = model; }
    // Key text of the phone's contact files; empty means no key.
    const QByteArray &KeyText() const { return Key; }
    void SetKeyText(const QByteArray &key) { Key = key; }
    // The phone's file tree, for the full paths of ringing tones and
    // picture files (not owned; null while unknown).
    IPhonebookPhone *Phone() const { return PhoneRef; }
    void SetPhone(IPhonebookPhone *phone) { PhoneRef = phone; }
    // The phone's caller groups, owned by the contacts service (null for a
    // container without one: group ids are then kept as they are).
    const TSymbianCallerGroupList *CallerGroups() const { return Groups; }
    void SetCallerGroups(const TSymbianCallerGroupList *groups) { Groups = groups; }
    // The labels the phone reported, held by its contacts service; null for
    // a container without one.
    const TFieldLabelList *FieldLabels() const { return Labels; }
    void SetFieldLabels(const TFieldLabelList *labels) { Labels = labels; }

    // How a postal address is composed into one line; taken from the
    // program-wide option when the container is made.
    const QString &AddressFormat() const { return Format; }
    // Accepted only with "%Country", "%City" and "%Street" in it; every
    // contact's address then reads anew.
    bool SetAddressFormat(const QString &format);

    // The cache file holds the current state.
    bool Saved() const { return SavedFlag; }
    void SetSaved(bool saved) { SavedFlag = saved; }
    // Saved := not IsModified when it was true; then Saved.
    bool IsSaved();
    // A removed phone contact no write has met yet, a contact changed or a
    // speed dial moved.
    bool IsModified() const;

    // Fired before a contact is taken out; what the handler raises is
    // swallowed.
    std::function<void(TSymbianPhonebook *sender, TSymbianPhonebookEntry *entry)> OnDelete;

    // ---- the contacts ----
    int Count() const { return int(Items.size()); }
    // Null out of range.
    TSymbianPhonebookEntry *GetEntry(int position) const;
    // The first contact with the storage whose id equals the 16-bit id.
    TSymbianPhonebookEntry *FindEntry(quint8 storage, qint16 id);
    // The first contact with the id, -1.
    int IndexOfID(qint32 id) const;
    // Position of the contact, -1 when it is not held.
    int IndexOf(const TSymbianPhonebookEntry *entry) const;
    // The same person: equal first and last names, middle names equal unless
    // one is empty; without first and last name, the same non-empty company.
    static bool SameContact(const TSymbianPhonebookEntry *a, const TSymbianPhonebookEntry *b);
    // The first held contact that is the same person, or null.
    TSymbianPhonebookEntry *FindSameContact(const TSymbianPhonebookEntry *entry);
    // The contacts with a first, middle or last name whose names all occur
    // in `text` (first, middle, last, each cut out where it first occurs)
    // with nothing but blanks left over, in list order: who a message's
    // sender names.
    std::vector<TSymbianPhonebookEntry *> EntriesNamedIn(const QString &text) const;

    // A held contact's data changed (names, id, storage): it is looked up
    // under its new values from now on. Anything else is ignored.
    void EntryChanged(const TSymbianPhonebookEntry *entry)
    {
        ++Edits;
        Lookup->MarkChanged(entry);
    }
    // Only its id or storage changed.
    void EntryIDChanged(const TSymbianPhonebookEntry *entry)
    {
        ++Edits;
        Lookup->MarkIDChanged(entry);
    }
    // How often a contact was filed under its name, the costly part of
    // keeping the look-ups current.
    quint64 NameFilings() const { return Lookup->NameFilings(); }

    // Adds or merges the contact; returns the contact that holds its data
    // afterwards (the given one, or a held one when it was merged and freed).
    // An untrusted contact merged into one marked deleted revives it only
    // when it brings a value that one lacks; else the result is still
    // marked deleted, for the caller to tell.
    virtual TSymbianPhonebookEntry *AddEntry(std::unique_ptr<TSymbianPhonebookEntry> entry, bool trusted);
    // A card of the user's desktop contacts, changed there alone since the
    // last exchange, brought into the contact bound to it: a rename made in
    // the card renames the contact (a name match would make a second one),
    // and the rest joins as AddEntry merges it. Returns the contact.
    TSymbianPhonebookEntry *TakeCardInto(TSymbianPhonebookEntry *bound, std::unique_ptr<TSymbianPhonebookEntry> card);
    // Appends the phone's copy of a contact as it is, not changed, merged
    // into no other contact and moving none: a read settles the phone's
    // copy against the computer's itself.
    TSymbianPhonebookEntry *AddPhoneCopy(std::unique_ptr<TSymbianPhonebookEntry> entry);
    // A local id for a new contact: one below the smallest id held, at most
    // -1, so it never repeats a held id.
    qint32 NewLocalID();
    // Adds a contact that comes from another phone or the clipboard, as
    // AddEntry does (untrusted). Its record's id names a contact of the phone
    // it came from, so it first takes a local id; a contact appended as it
    // is then loses its phone identity (id 0, no uid, no time) and is new
    // here, while one merged into a held contact leaves that contact's id,
    // which the next write needs to update rather than duplicate the person.
    TSymbianPhonebookEntry *AddForeignEntry(std::unique_ptr<TSymbianPhonebookEntry> entry);

    void MarkDeleted(TSymbianPhonebookEntry *entry);
    void Undelete(TSymbianPhonebookEntry *entry);
    // Takes a contact out: a phone contact (id above 0) moves to
    // DeletedEntries, any other is freed. Nothing for a bad position.
    void DeleteEntry(int position);
    // DeleteEntry at the contact's position; nothing when it is not held.
    // Raises EPhonebookError for null.
    void RemoveEntry(TSymbianPhonebookEntry *entry);

    // Phone contacts taken out locally and not yet deleted on the phone.
    // They stay (in "PB.dat" too, marked Removed) while the phone lists
    // them, so that no read brings them back; a removal no write has met
    // yet is Changed.
    const std::vector<std::unique_ptr<TSymbianPhonebookEntry>> &DeletedEntries() const { return Deleted; }
    int DeletedCount() const { return int(Deleted.size()); }
    TSymbianPhonebookEntry *GetDeletedEntry(int position) const;
    // Hands the deleted contacts to the caller (the phone deleted them).
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> TakeDeletedEntries();
    // The user took the phone's contact of this id out.
    bool IsRemoved(qint32 id) const;
    // What a contact bound to a card of the user's desktop contacts or
    // address book left behind when it went (deleted here or on the phone):
    // a contact without fields holding only what it and its card last
    // agreed on (Desktop). An import meets the card with it and does not
    // bring the card back unless it changed there since. Kept in "PB.dat"
    // as a removed record under no phone id, which older builds pass over.
    const std::vector<std::unique_ptr<TSymbianPhonebookEntry>> &DesktopTombstones() const { return Tombstones; }
    // The one left of the card of `uid`, or null.
    const TSymbianPhonebookEntry *DesktopTombstone(const QString &uid) const;
    void ForgetDesktopTombstone(const QString &uid);
    // Forgets the removed contacts the phone no longer lists: their
    // deletion is done. Returns how many are kept.
    int ForgetRemovedNotOnPhone(const QSet<qint32> &onPhone);
    // The phone deleted the removed contact of this id: it is done with.
    void ForgetRemoved(qint32 id);

    // Every field of kinds 1 to 4, 33 and 34 whose value begins with the
    // old prefix gets the new one instead; returns how many changed.
    int ReplacePrefix(const QString &oldPrefix, const QString &newPrefix);
    // The same over one contact, so that a caller can walk a big book a few
    // contacts at a time and stop between them.
    static int ReplacePrefix(TSymbianPhonebookEntry &entry, const QString &oldPrefix, const QString &newPrefix);
    void ClearVoiceDials();
    // A changed contact, or a removed one no write has met yet, is in the
    // group (NoGroup: in no group), or the contact of a speed-dial field is.
    bool IsGroupInUse(int group) const;
    // Takes out of every contact the group ids the caller groups do not
    // know, last first.
    void RemoveUnknownGroups();

    // ---- speed dials, positions 1 to 9 ----
    // The field bound to the position, or null; valid until the next edit
    // of a contact.
    TSymbianPhoneNumber *GetSpeedDial(int position) const;
    // Binds the position to the field (or null); the position the field had
    // before becomes empty (and is marked changed). A field no held contact
    // has is not bound (the position stays as it was): nothing would empty
    // the position when that field is freed.
    void SetSpeedDial(int position, TSymbianPhoneNumber *field);
    bool SpeedDialChanged(int position) const;
    // The position is on the phone as it is here.
    void ClearSpeedDialMark(int position);
    // The position differs from the phone's as the two last agreed on it:
    // the user's change, found again after a restart.
    void MarkSpeedDialChanged(int position);
    void RebuildSpeedDials(bool clearMarks);
    // Positions whose field is in no held contact become empty.
    void ValidateSpeedDials();

    // ---- the name index: contacts with a picture, by name ----
    struct TNameIndexItem
    {
        // Last name, blank, first name, blank, middle name.
        QString Key;
        TSymbianPhonebookEntry *Entry = nullptr;
    };
    // Sorted by key, case ignored.
    const std::vector<TNameIndexItem> &NameIndex() const { return NameItems; }
    void RebuildNameIndex();
    // How often the index was built, the cost a save that changed nothing
    // must not pay again.
    quint64 NameIndexBuilds() const { return NameIndexBuildCount; }

    // ---- contact data files: "PB.dat" and ".spb" ----
    // Adds every contact record of the file (none when it does not exist:
    // the result is then false). Trusted (the phone's own cache), a contact
    // keeps its Changed mark, and a removed one goes back to the deleted
    // list; from any other file a removed one is passed over. The key text
    // is `keyText` or else KeyText.
    // Raises what the cache-file routines raise: ECompressError for a wrong
    // key or damaged data, ECacheFileError for an unreadable file.
    bool LoadFromFile(const QString &path, bool trusted, const std::optional<QByteArray> &keyText = std::nullopt);
    // Writes every contact record (the removed ones the phone still holds
    // too, marked), replacing the file whole; creates the folder. False, with the reason, when nothing or not all was written:
    // an old file then stays whole.
    bool SaveToFile(const QString &path, QString *error = nullptr,
                    const std::optional<QByteArray> &keyText = std::nullopt);
    // The same bytes to a device; false with the reason when it refused some.
    virtual bool SaveToDevice(QIODevice &device, const QByteArray &keyText, QString *error = nullptr);
    // The bytes SaveToFile writes (under KeyText), made as the saves by path
    // make them (below): the event loop runs meanwhile. False with the
    // reason when the container went before they were made.
    bool SaveToBytes(QByteArray &bytes, QString *error = nullptr);
    // "PB.dat" of the folder with KeyText. A file that exists but cannot be
    // read is renamed aside (so the next save does not overwrite it) and
    // traced; the result is then false. When it cannot be renamed, every
    // save to it is refused until it can. An untrusted load clears Saved.
    virtual bool LoadFromFolder(const QString &folder, bool trusted);
    // "PB.dat" of the folder. Only when it was written and nothing changed
    // meanwhile: Saved := true, and computer-only contacts that never were
    // phone contacts lose their Changed mark. False with the reason when it
    // was not written.
    //
    // The saves by path take the records on the UI thread, in slices that let
    // events run between them, and compress and write them on the cache-save
    // worker (link/store/CacheSaves.h) while the event loop runs: the
    // container may change or go meanwhile.
    virtual bool SaveToFolder(const QString &folder, QString *error = nullptr);

protected:
    // Opens the text of a save's records (a record and CR LF for each
    // contact) to be read once from its start.
    using TRecordsText = std::function<std::unique_ptr<QIODevice>()>;
    // Writes the records of a save by path as a cache file; it runs on the
    // cache-save worker, so it holds what it needs and touches nothing of
    // the container. Tests put a failing device in its way.
    virtual Zandrel::DeviceWriter RecordsWriter(TRecordsText text, const QByteArray &keyText) const;

private:
    // The one path of a field that is freed: every position bound to it
    // becomes empty and is marked changed (the user deleted a number the
    // phone dials). Called by the field list for each field it lets go, and
    // by DeleteEntry for each field of the contact that goes.
    friend class TSymbianPhoneNumberList;
    void FieldGoing(const TSymbianPhoneNumber &field);

    TSymbianPhonebookEntry *FirstOf(const TPhonebookLookup::TCandidates *candidates,
                                    const std::function<bool(const TSymbianPhonebookEntry *)> &accept) const;
    void PrepareUntrusted(TSymbianPhonebookEntry *entry);
    TSymbianPhonebookEntry *MergeInto(TSymbianPhonebookEntry *target, std::unique_ptr<TSymbianPhonebookEntry> owned,
                                      bool trusted);
    // Appends the contact as a new one of the list.
    TSymbianPhonebookEntry *Append(std::unique_ptr<TSymbianPhonebookEntry> owned, bool trusted);
    // What every added contact gets last: its default labels, and only the
    // caller groups the list knows.
    void FinishAdded(TSymbianPhonebookEntry *entry) const;
    void RemoveUnknownGroups(TSymbianPhonebookEntry *entry) const;
    void DropFromNameIndex(const TSymbianPhonebookEntry *entry);
    // Rebuilds the index unless nothing changed since it was built.
    void RefreshNameIndex();
    QByteArrayList Records() const;
    // The contacts of a save, in the file's order.
    using TSavedEntries = std::vector<const TSymbianPhonebookEntry *>;
    // Gives `take` the contacts of a save a batch at a time ([from, to) of
    // them), beginning again (`restart`) when the contacts change between
    // batches; `entries` and `edits` are the contacts and the change count
    // the batches were taken of. While fewer than RecordRestarts walks
    // (`restarts` counts those before) began again, events run between
    // batches. False when the container went meanwhile (nothing of it may
    // be touched then).
    using TTakeEntries = std::function<void(const TSavedEntries &entries, qsizetype from, qsizetype to)>;
    bool WalkEntries(const TTakeEntries &take, const std::function<void()> &restart, TSavedEntries &entries,
                     quint64 &edits, int restarts = 0);
    // The records in slices with events run between them; false when the
    // container went meanwhile.
    bool TakeRecords(QByteArrayList &lines);
    // SaveToFile's work; `current` tells whether the file holds the
    // container as it is now, `gone` that the container went during the
    // save. The records of a large phone book go to the file as they are
    // made (PhonebookRecordFeed.h), never held whole.
    bool SaveRecords(const QString &path, const QByteArray &key, QString *error, bool *current, bool *gone);

    int Model = 0;
    QByteArray Key;
    IPhonebookPhone *PhoneRef = nullptr;
    const TSymbianCallerGroupList *Groups = nullptr;
    const TFieldLabelList *Labels = nullptr;
    QString Format;
    bool SavedFlag = true;
    // The cache that did not load whole and could not be set aside.
    TUnreadCacheFiles UnreadCacheFiles;
    // Counts the changes of the contacts and of their list, so that a save
    // that lets events run knows whether what it wrote is still current.
    quint64 Edits = 0;
    // Expires with the container: a save that let events run checks it.
    std::shared_ptr<char> Alive = std::make_shared<char>();

    // The contacts in their order of adding, each with the number it was
    // added under (rising, so a position is found by binary search).
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> Items;
    std::vector<quint64> ItemOrder;
    quint64 NextOrder = 1;
    // Shared with the handlers the container puts on its contacts, which
    // may outlive it in a chain of handlers a window made.
    std::shared_ptr<TPhonebookLookup> Lookup = std::make_shared<TPhonebookLookup>();

    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> Deleted;
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> Tombstones;
    // A contact that goes leaves its card's tombstone.
    void KeepDesktopTombstone(const TSymbianPhonebookEntry &entry);
    // AddEntry's new contact `entry` takes the place of `held`, the same
    // person, and its desktop card with it.
    void ReplaceSamePerson(TSymbianPhonebookEntry *held, TSymbianPhonebookEntry *entry);
    std::array<TSymbianPhoneNumber *, SpeedDialCount> SpeedDials{};
    std::array<bool, SpeedDialCount> SpeedDialMarks{};
    std::vector<TNameIndexItem> NameItems;
    // Edits as they were when the index was last built (an empty container
    // has its empty index): while they stay so, a rebuild gives the same.
    quint64 NameIndexEdits = 0;
    quint64 NameIndexBuildCount = 0;
};
