#pragma once
// TSymbianCalendar: the calendar entries of one phone. It holds the entries,
// base-class copies of removed phone entries that the calendar service still
// has to delete on the phone, the phone's to-do lists, the phone's model
// flags and the day index of the views. Entries are added without
// duplicates, deleted (kept and shown as deleted) and restored, or removed;
// they are kept in the phone's calendar cache files and in the program's
// calendar files, and the older ".qcf" calendar files can be imported.

#include "platform/UnreadableFiles.h"
#include "services/calendar/model/CalendarIndex.h"
#include "services/calendar/exchange/DesktopCalendarTombstones.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class IPhone;
class QIODevice;
class T7650CalendarBasicEntry;
class TSymbianCalendar;
struct TZDL2Event;

// A set of small numbers: EntryTypes 1-5 or entry kinds and filters 0-11.
// The number n stands for bit n, so the set {1, 2, 3, 4, 5} is the mask 62.
class TCalendarSet
{
public:
    constexpr TCalendarSet() = default;
    constexpr TCalendarSet(std::initializer_list<int> members)
    {
        for (const int member : members)
            Include(member);
    }
    static constexpr TCalendarSet FromMask(quint32 mask)
    {
        TCalendarSet set;
        set.Bits = mask;
        return set;
    }
    constexpr bool Has(int member) const { return member >= 0 && member < 32 && (Bits >> member) & 1u; }
    constexpr void Include(int member)
    {
        if (member >= 0 && member < 32)
            Bits |= 1u << member;
    }
    constexpr quint32 Mask() const { return Bits; }
    constexpr bool IsEmpty() const { return Bits == 0; }

private:
    quint32 Bits = 0;
};

// Every EntryType.
inline constexpr TCalendarSet kAllEntryTypes{1, 2, 3, 4, 5};

// One to-do list of the phone.
class TSymbianCalendarTodoList
{
public:
    std::function<void(TSymbianCalendarTodoList *sender)> OnChange;

    // As the phone reports them.
    qint32 Count = 0;
    qint32 ID = 0;
    QString Name;
    quint8 SortOrder = 0;

    bool GetChanged() const { return Changed; }
    qint32 GetCount() const { return Count; }
    qint32 GetID() const { return ID; }
    const QString &GetName() const { return Name; }
    quint8 GetSortOrder() const { return SortOrder; }
    // Both fire OnChange.
    void SetChanged(bool value);
    void MarkChanged();
    void Assign(const TSymbianCalendarTodoList &source);

    // "ID", "Count", "Name" (hex of UCS-2) and "SortOrder" as comma text.
    QByteArray SaveToString() const;
    // Unreadable numbers leave their fields; marks the list changed.
    void LoadFromString(const QByteArray &record);

private:
    bool Changed = false;
};

// The counters of CountEntries.
struct TCalendarCounts
{
    int Total = 0;
    // On the phone: a read or write gave the entry its phone identity.
    int OnPhone = 0;
    int LocalOnly = 0;
    int Deleted = 0;
    int Today = 0;
};

// Filter bytes of the views: 0-6 an entry kind (TCalendarEntryKind), 10 all
// entries, 11 deleted entries and, on phones without Symbian 9, 7-9 the to-dos
// of priority 1-3.
enum : int { cefAllEntries = 10, cefDeletedEntries = 11 };
int EntryKindFromFilter(int filter);
// 1-3 for the filters 7-9, else 0.
int PriorityFromFilter(int filter);

class TSymbianCalendar
{
public:
    // The phone is not owned and may be null (a calendar read from files).
    explicit TSymbianCalendar(IPhone *phone = nullptr);
    virtual ~TSymbianCalendar();
    TSymbianCalendar(const TSymbianCalendar &) = delete;
    TSymbianCalendar &operator=(const TSymbianCalendar &) = delete;

    IPhone *Phone() const { return PhoneRef; }

    // The model number the phone object gives its calendar (0 while
    // unknown); a calendar without a phone takes its flags from it.
    qint32 ModelNumber = 0;

    // Read anew from the phone's model number, or without a phone from
    // ModelNumber; all false while neither is known.
    void UpdateModelFlags();
    bool ModelIsUIQ = false;
    bool ModelIsSymbian9 = false;
    bool ModelIsS60Third = false;
    bool ModelIsUIQ3 = false;
    bool ModelIsSeries80Or90 = false;

    // The lowest year the phone's calendar takes (the highest is 2100).
    int GetMinYear() const;
    int GetToDoMinYear() const;

    // Change reports of the calendar and its entries are on; bulk changes
    // switch them off and back on.
    bool ControlsEnabled() const { return ControlsOn; }
    void DisableControls() { ControlsOn = false; }
    void EnableControls() { ControlsOn = true; }

    // ---- fields ----
    // The entries equal the phone's cache files.
    bool Saved = true;
    // The duplicate search compares phone identities.
    bool MatchPhoneIds = true;
    // Sent first in the older command set's entry-list request.
    quint8 ReturnDeleted = 0;
    // Set by MarkOutdated and by an entry that found itself outdated.
    bool HasOutdated = false;
    // Entries loaded from files lose their phone identity.
    bool ClearIdsOnLoad = false;
    // The calendar's node in the phone tree (not owned, never followed here).
    void *TreeNode = nullptr;
    // Key text of the cache container; empty, so calendar files are written
    // without a key.
    QByteArray KeyText;
    // The UIDs whose entry the last read of a Symbian 9 phone found
    // unreadable, sorted and without repeats; a write never deletes them on
    // the phone.
    QByteArrayList UnreadableUids;
    void AddUnreadableUid(const QByteArray &uid);
    bool IsUnreadableUid(const QByteArray &uid) const;
    TCalendarIndex DateIndex{this};
    TDatesIndex DatesIndex{this};
    // The desktop items whose entry left the calendar (RemoveEntryAt), kept
    // in the cache so that an import does not bring them back unchanged.
    TDesktopTombstones DesktopTombstones;

    // ---- access ----
    // None outside the lists.
    T7650CalendarBasicEntry *GetEntry(int index) const;
    T7650CalendarBasicEntry *GetDeletedEntry(int index) const;
    TSymbianCalendarTodoList *GetTodoList(int index) const;
    int GetCount() const { return int(Entries.size()); }
    int GetDeletedCount() const { return int(DeletedEntries.size()); }
    int GetTodoListCount() const { return int(TodoLists.size()); }
    // -1 when none.
    int IndexOf(const T7650CalendarBasicEntry *entry) const;
    int IndexOfID(qint32 id) const;
    int IndexOfStrUid(const QByteArray &strUid) const;
    // The first entry whose Text equals `text` exactly and that is not
    // `except`; none when there is none.
    T7650CalendarBasicEntry *FindByText(const QString &text, const T7650CalendarBasicEntry *except = nullptr) const;

    // A new entry of the class that EntryType (1-5) or a kind (0-6) stands
    // for on this phone, with this calendar as its calendar; owned by the
    // caller and not yet in the calendar.
    std::unique_ptr<T7650CalendarBasicEntry> CreateEntryByType(int entryType);
    std::unique_ptr<T7650CalendarBasicEntry> CreateEntryByKind(int kind);

    // ---- changes ----
    // Takes the entry unless it duplicates one already held (then the
    // entry is dropped and a deleted duplicate is restored while change
    // reports are on). Returns the entry taken, or null. `flag` is unused.
    virtual T7650CalendarBasicEntry *AddEntry(std::unique_ptr<T7650CalendarBasicEntry> entry, bool flag = false);
    // Marks the entry deleted (kept and shown as deleted).
    void DeleteEntryAt(int index);
    // An entry already deleted is removed; otherwise as DeleteEntryAt.
    void DeleteEntry(T7650CalendarBasicEntry *entry);
    void RestoreEntry(T7650CalendarBasicEntry *entry);
    // DeleteEntry and RestoreEntry for many entries in one pass, with one
    // OnDeleteMany or OnRestoreMany for all that changed (the entries
    // taken out still exist while it runs). Null entries, repeats and,
    // when deleting, entries this calendar does not hold are passed over;
    // the deleted copies follow the given order.
    void DeleteEntries(const std::vector<T7650CalendarBasicEntry *> &entries);
    void RestoreEntries(const std::vector<T7650CalendarBasicEntry *> &entries);
    // Marks every entry deleted, in one pass.
    void DeleteAll();
    // Takes the entry out and frees it; one with a phone ID or UID leaves a
    // copy in the deleted copies, one bound to a desktop item its tombstone.
    void RemoveEntryAt(int index);
    void RemoveEntry(T7650CalendarBasicEntry *entry);
    // Removes every entry, with the change reports off.
    void Clear();
    // Forgets the deleted copies (the calendar service, once it deleted
    // them on the phone).
    void ClearDeletedEntries();
    // As ClearDeletedEntries, but keeps the copies in `keep` (their delete
    // on the phone is not confirmed yet).
    void ClearDeletedEntriesExcept(const QSet<const T7650CalendarBasicEntry *> &keep);
    // The first entry with the same comparison key and its index; -1 and
    // null when there is none.
    int FindDuplicate(T7650CalendarBasicEntry *entry, T7650CalendarBasicEntry **duplicate = nullptr);

    // ---- state ----
    bool HasChangedEntries(int filter);
    bool GetModified();
    TCalendarCounts CountEntries(bool deletedMode, TCalendarSet kinds);
    int CountByTypes(TCalendarSet types) const;
    void SetLoadedFromDisk(bool value) { Saved = value; }
    bool IsSaved() const { return Saved; }
    void SetClearIdsOnLoad(bool value) { ClearIdsOnLoad = value; }

    // ---- outdated entries ----
    bool MarkOutdated(int days, int filter);
    bool GetHasOutdated() const { return HasOutdated; }
    void DeleteOutdated(int filter);

    // ---- to-do lists ----
    // Takes the list, or copies it into the list of the same ID; returns
    // the index of the list that holds its values.
    int AddTodoList(std::unique_ptr<TSymbianCalendarTodoList> list);
    int IndexOfTodoList(qint32 id) const;
    void ClearTodoLists();

    // ---- files ----
    // Every operation that writes takes a device as well as a path; the
    // path form writes atomically, creating a missing folder. Failures are
    // false with the reason in *error; loads go on past a damaged file.

    // A calendar file's entries of `types`. Nothing is loaded from a
    // missing file (true). `markChanged` marks the loaded entries changed;
    // without it they are not. With `asStored` each keeps the changed mark
    // its record holds.
    bool LoadFromFile(const QString &fileName, TCalendarSet types, bool markChanged, QString *error = nullptr);
    bool LoadFromFileAsStored(const QString &fileName, TCalendarSet types, QString *error = nullptr);
    // Also tells whether the file holds calendar entries (types 1, 3, 4)
    // and to-do entries (type 2).
    bool LoadFromFileEx(const QString &fileName, TCalendarSet types, bool markChanged, bool *hasCalendar,
                        bool *hasToDo, QString *error = nullptr);
    // As loading, but duplicates are found without regard to phone
    // identities, and a duplicate is marked changed and restored.
    bool MergeFromFile(const QString &fileName, TCalendarSet types, QString *error = nullptr);
    bool MergeFromFileEx(const QString &fileName, TCalendarSet types, bool *hasCalendar, bool *hasToDo,
                         QString *error = nullptr);
    bool SaveToFile(const QString &fileName, TCalendarSet types, QString *error = nullptr);
    bool SaveToDevice(QIODevice &device, TCalendarSet types, QString *error = nullptr);
    // The given entries of every type (null ones skipped); nothing is
    // written for none (true).
    bool SaveEntriesToFile(const QString &fileName, const std::vector<T7650CalendarBasicEntry *> &entries,
                           QString *error = nullptr);
    bool SaveEntriesToDevice(QIODevice &device, const std::vector<T7650CalendarBasicEntry *> &entries,
                             QString *error = nullptr);
    // "Calendar0.dat": one "i=" line per to-do list.
    bool LoadTodoLists(const QString &fileName, QString *error = nullptr);
    bool SaveTodoLists(const QString &fileName, QString *error = nullptr);
    bool SaveTodoListsToDevice(QIODevice &device, QString *error = nullptr);
    // The device forms of the files of `types` and then of the to-do lists,
    // each with its file name ("Calendar1.dat" ... "Calendar0.dat"). The
    // records are taken now; joining, encoding and compressing them is
    // left to the writers, which hold what they write and so may run on the
    // cache-save worker while the calendar changes or goes.
    std::vector<std::pair<QString, std::function<bool(QIODevice &, QString *)>>> TakeDeviceWriters(TCalendarSet types);
    // The phone's cache files "Calendar1.dat" ... "Calendar5.dat" (and
    // "Calendar0.dat" with type 2) in `folder`. A damaged file is set aside
    // under an ".err" name and reported; the other types still load.
    virtual bool LoadFromDisk(const QString &folder, TCalendarSet types, bool asStored, QString *error = nullptr);
    // Saved is set only when every file was written and the calendar was
    // not changed meanwhile: the records are taken at once, and the files
    // are compressed and written on the cache-save worker
    // (link/store/CacheSaves.h) while the event loop runs, so the calendar
    // may change or go during the save.
    virtual bool SaveToDisk(const QString &folder, TCalendarSet types, QString *error = nullptr);
    // The cache file of one EntryType in `folder`.
    static QString CacheFileName(const QString &folder, int entryType);

    // An older ".qcf" calendar file's events as entries; true when the file
    // was read whole (ReadCalendarFileEvents), else nothing is added. The
    // two are the same.
    bool LoadCalendarFile(const QString &fileName);
    bool MergeCalendarFile(const QString &fileName);
    bool LoadCalendarFile(QIODevice &device);
    // Events a worker read from such a file, added as changed entries.
    void AddCalendarFileEvents(const QList<TZDL2Event> &events);

    // ---- events ----
    // Default to the program-wide TCalendarEvents; fired only while the
    // change reports are on.
    std::function<void(TSymbianCalendar *sender)> OnChange;
    std::function<void(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)> OnAdd;
    std::function<void(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)> OnDelete;
    std::function<void(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)> OnRestore;
    // What DeleteEntries and RestoreEntries fire once, in place of OnDelete
    // or OnRestore for each entry (which they fire when these are unset).
    std::function<void(TSymbianCalendar *sender, const std::vector<T7650CalendarBasicEntry *> &entries)>
        OnDeleteMany;
    std::function<void(TSymbianCalendar *sender, const std::vector<T7650CalendarBasicEntry *> &entries)>
        OnRestoreMany;

    // The calendar's own change event, when the change reports are on.
    void NotifyCalendarChanged();

protected:
    // Every file of the calendar is written through here: `write` fills the
    // device, and the file is replaced only when all of it was accepted.
    // Tests put a failing device in between.
    virtual bool WriteFileAtomically(const QString &fileName, const std::function<bool(QIODevice &, QString *)> &write,
                                     QString *error);
    // The writer of one cache file of a save by folder, which runs on the
    // cache-save worker: it holds what it needs and touches nothing of the
    // calendar. Tests put a failing device in between.
    virtual std::function<bool(QIODevice &, QString *)>
    CacheFileWriter(const QString &fileName, std::function<bool(QIODevice &, QString *)> write) const;

private:
    friend class TCalendarFileLoader;

    // Whether an entry passes a filter byte of the views.
    bool MatchesFilter(T7650CalendarBasicEntry *entry, int filter, bool todosByPriority);
    bool MatchesOutdatedFilter(T7650CalendarBasicEntry *entry, int filter);

    std::vector<std::unique_ptr<T7650CalendarBasicEntry>> Entries;
    std::vector<std::unique_ptr<T7650CalendarBasicEntry>> DeletedEntries;
    std::vector<std::unique_ptr<TSymbianCalendarTodoList>> TodoLists;
    IPhone *PhoneRef;
    bool ControlsOn = true;
    // The duplicate search's index of keys while a file is read in bulk.
    class TKeyIndex;
    std::unique_ptr<TKeyIndex> KeyIndex;
    // Cache files of this calendar that could not be read, so that no save
    // writes over them before they are set aside.
    TUnreadCacheFiles UnreadCacheFiles;
    // Expires with the calendar: a save that let events run checks it.
    std::shared_ptr<char> Alive = std::make_shared<char>();
};

// The duplicate search compares content alone while entries are imported
// from elsewhere (their phone identities are not this phone's); the
// calendar's own setting comes back on every way out.
class TMatchPhoneIdsOff
{
public:
    explicit TMatchPhoneIdsOff(TSymbianCalendar &calendar) : Calendar(calendar), Saved(calendar.MatchPhoneIds)
    {
        Calendar.MatchPhoneIds = false;
    }
    ~TMatchPhoneIdsOff() { Calendar.MatchPhoneIds = Saved; }
    TMatchPhoneIdsOff(const TMatchPhoneIdsOff &) = delete;
    TMatchPhoneIdsOff &operator=(const TMatchPhoneIdsOff &) = delete;

private:
    TSymbianCalendar &Calendar;
    bool Saved;
};
