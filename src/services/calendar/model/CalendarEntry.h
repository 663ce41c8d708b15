#pragma once
// T7650CalendarBasicEntry: what every calendar and to-do entry shares.
// The entry hides what differs between phone families: which kinds exist,
// the years a phone accepts, how an alarm is held and what a to-do's due
// time of day is. It asks its calendar for the phone's model flags; without
// a calendar it answers as for an older phone and reports no changes.
//
// EntryType, as stored: 1 appointment, 2 to-do, 3 event, 4 anniversary,
// 5 reminder. The kind (GetEntryKind) is what the views and the agent
// commands use: 0 appointment, 1 event, 2 anniversary (Series 60 and
// Series 80/90); 3 appointment, 4 day note (UIQ 2) or reminder (UIQ 3),
// 5 event (UIQ); 6 to-do; 7 unrecognised.
//
// Entries are plain objects (a phone holds thousands of them): a change is
// reported through OnChange, which passes it to the program-wide
// TCalendarEvents unless someone replaced it.

#include "link/core/Colors.h"
#include "link/core/DateTimeValue.h"
#include "link/core/IntegerList.h"
#include "services/calendar/model/CalendarRecurrence.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

class TRecordText;
class TSymbianCalendar;

// The classes an entry can be of; the factory makes one by its class.
enum class TCalendarEntryClass { Basic, Appointment, Event, Anniversary, Reminder, ToDo };

// The kinds (GetEntryKind) by the names the windows and the phone tree's
// nodes give them.
enum TCalendarEntryKind : int {
    cekMeeting = 0,
    cekMemo = 1,
    cekAnniversary = 2,
    cekAppointment = 3,
    cekReminder = 4,
    cekAllDayEvent = 5,
    cekTask = 6,
    cekUnrecognised = 7,
};

class T7650CalendarBasicEntry
{
public:
    explicit T7650CalendarBasicEntry(TSymbianCalendar *calendar);
    virtual ~T7650CalendarBasicEntry();
    T7650CalendarBasicEntry(const T7650CalendarBasicEntry &) = delete;
    T7650CalendarBasicEntry &operator=(const T7650CalendarBasicEntry &) = delete;

    // A new entry of the class, as that class's constructor leaves it.
    static std::unique_ptr<T7650CalendarBasicEntry> Create(TCalendarEntryClass entryClass,
                                                           TSymbianCalendar *calendar);
    virtual TCalendarEntryClass EntryClass() const { return TCalendarEntryClass::Basic; }

    // The owning calendar (not owned); may be null.
    TSymbianCalendar *Calendar;

    // ---- values whose setters report a change only when the value changes ----
    qint32 GetID() const { return ID; }
    void SetID(qint32 value);
    // The identity on phones with the newer command set; empty for none.
    const QByteArray &GetStrUid() const { return StrUid; }
    void SetStrUid(const QByteArray &value);
    // The phone knows the entry: a read or a write gave it a phone id or
    // UID. An entry made or imported here gets one at its first write.
    bool HasPhoneIdentity() const { return ID != 0 || !StrUid.isEmpty(); }
    // The bookkeeping of a read or write that finds the phone's entry gone:
    // the ID and UID go without a change mark, as no user changed anything.
    void ForgetPhoneIdentity()
    {
        ID = 0;
        StrUid.clear();
    }
    // What the phone held of the entry when the two copies last agreed (a
    // read that took the phone's copy, a write that sent the user's), as a
    // ContentDigest; empty when not known. A later read tells by it whether
    // the phone's copy has changed since.
    QByteArray PhoneDigest;
    // A write made the phone's record of this entry and could not fill it,
    // nor learn whether it went again: the record holds nothing of the
    // phone's own, so the next write fills it or, when the phone has it no
    // more, makes the entry anew. Kept in the cache, so that after a
    // restart the entry is not taken for one the phone deleted.
    bool MadeUnfinished = false;
    // A digest of the entry's content as the phone keeps it: without the
    // phone's identity, the time of its last change and either side's
    // bookkeeping, and without the values that only mean something when
    // set (the repeat range of an entry that does not repeat, a to-do's own
    // start and end).
    QByteArray ContentDigest();
    TDateTime GetLastModifiedDate() const { return LastModifiedDate; }
    void SetLastModifiedDate(TDateTime value);
    // 0 the entry exists on the phone, 1 it is kept on the computer only.
    quint8 GetStorage() const { return Storage; }
    // The user's move of the entry to the phone or the computer: a change.
    void SetStorage(quint8 value);
    // The bookkeeping of a read or write, which marks an entry unseen on
    // the phone and back: no change of the user's, so the change mark
    // stays as it is and nothing is reported.
    void MoveStorage(quint8 value) { Storage = value; }
    const QString &GetText() const { return Text; }
    void SetText(const QString &value);
    quint8 GetEntryType() const { return EntryType; }
    void SetEntryType(quint8 value);
    // Stores both the same way and then sets HasAlarm.
    void SetAlarmFields(qint32 daysBefore, TDateTime time);

    // Changed := true and OnChange, when the calendar's reports are on.
    void MarkChanged();
    // Changed := value; with the reports on, OnChange and then the
    // calendar's own change event.
    void SetChanged(bool value);
    bool GetChanged() const { return Changed; }

    // ---- the kind and what depends on it ----
    // Not const: on a UIQ 2 phone, which has no anniversaries, reading the
    // kind of an anniversary turns it into an event (EntryType 3) for good.
    int GetEntryKind();
    // Sets EntryType (and IsDayNote for a UIQ 2 day note), reporting nothing.
    void SetEntryKind(int kind);
    // False for untimed kinds (1, 2 and 6).
    bool IsTimed();
    // 5 (yearly) for an anniversary, else Recurrence.
    int GetRecurrenceType();
    bool GetRepeating();
    // An S60 event (kind 1) keeps no alarm, unless the phone is a Series 80
    // or 90 model.
    bool GetHasAlarm();
    void SetHasAlarm(bool value);

    // The lowest year this entry's dates take on its phone.
    virtual int LowestYear() const;

    // ---- the operations each class has its own way of ----
    // Takes the source's values but for Storage, Changed, Deleted, Outdated,
    // NotesUid, DesktopUid and the view links; the alarm keeps its absolute time even
    // when the source belongs to another phone family. Reports nothing.
    virtual void Assign(T7650CalendarBasicEntry *source);
    // What the entry agreed on with the phone's copy, as one value: the
    // phone's identity, the date of its last change and its digest.
    struct TPhoneCopy
    {
        qint32 ID = 0;
        QByteArray StrUid;
        TDateTime LastModified = 0;
        QByteArray Digest;
    };
    TPhoneCopy PhoneCopy() const { return {ID, StrUid, LastModifiedDate, PhoneDigest}; }
    // Assign for a copy from elsewhere than the phone (the desktop's item,
    // a file): the source's content, while the entry's bookkeeping with the
    // phone stays whole. Reports nothing.
    void AssignContent(T7650CalendarBasicEntry *source);
    virtual bool IsSameEntry(T7650CalendarBasicEntry *other);
    virtual TDateTime GetAlarmDateTime();
    virtual void SetAlarmDateTime(TDateTime value);
    virtual void SetStartDate(TDateTime value);
    virtual TDateTime GetStartDate();
    virtual void SetEndDate(TDateTime value);
    virtual TDateTime GetEndDate();
    virtual TDateTime GetDisplayDate();

    // ---- the record ----
    // One line of comma text of Name=Value items: the common keys, then
    // the class's own. A freshly read entry is changed.
    QByteArray SaveToString();
    void LoadFromString(QByteArrayView record);
    QByteArray GetAsString() { return SaveToString(); }
    void SetAsString(QByteArrayView record) { LoadFromString(record); }
    virtual void SaveToRecord(TRecordText &record);
    virtual void LoadFromRecord(const TRecordText &record);

    // The duplicate key: the phone identity (unless the calendar matches
    // without it), EntryType, Text and Location trimmed of white space and
    // control characters, and the start (a to-do's due day). Unicode
    // throughout, so subjects in any script stay apart.
    QString GetComparisonKey();
    // Whether the two keys are equal, without building them: the cheap
    // parts are compared first, so a search through thousands of entries
    // rejects most of them on their type or phone identity.
    bool HasSameComparisonKey(T7650CalendarBasicEntry &other);

    // Outdated := whether the entry (the end of its repeat, when it repeats)
    // ended on or before the day `days` days before now; a deleted entry is
    // never outdated. An outdated entry marks its calendar.
    bool CheckOutdated(int days);
    bool CheckOutdated(int days, TDateTime now);
    bool GetOutdated() const { return Outdated; }

    // ---- the repeat rule ----
    // Whether the entry falls on the day of `date`. With `checkStart` a day
    // before the start never counts and the start day always does.
    bool OccursOn(bool checkStart, TDateTime date);
    // The first day at or after the start that the rule gives, at the
    // start's time of day; the start when none within 10000 days does.
    TDateTime GetNextOccurrence();
    // A repeat that ends on or before its start repeats for ever.
    void NormalizeRepeatEnd();
    bool HasExceptionDates() const;
    // Keeps the exception days on which the repeat rule, from the start
    // on, still falls (none when the entry does not repeat), and
    // HasExceptions with them: what a changed rule or start leaves of them.
    void KeepExceptionsOnOccurrences();

    // ---- plain values ----
    bool HasAlarm = false;
    // Older phones: whole days from the alarm to the start and the alarm's
    // time of day. Symbian 9 phones: AlarmTime is the distance from the
    // alarm to the start, as a day fraction.
    qint32 AlarmDaysBefore = 0;
    TDateTime AlarmTime = 0;
    bool HasCategories = false;
    bool IsRepeating = false;
    quint8 Recurrence = 1;
    qint32 Interval = 1;
    TDateTime RepStartDate;
    TDateTime RepEndDate = 73415.0; // 31 December 2100: no end
    bool HasExceptions = false;
    bool Deleted = false;
    QString Location;
    // A UIQ 2 day note: an appointment shown as kind 4.
    bool IsDayNote = false;
    bool RepeatForever = true;
    std::function<void(T7650CalendarBasicEntry *entry)> OnChange;
    QString NotesText;
    TRecDays RecDays{this};
    // Kept for the calendar windows' exchange with a desktop calendar.
    qint32 SyncCount = 0;
    quint8 SyncStatus = 0;
    bool SyncDeleted = false;
    TDateTime SyncDate;
    bool Selected = false;
    TColor BackgroundColor = clWhite;
    QString AlarmSoundName;
    bool Outdated = false;
    QByteArray NotesUid;
    // The UID of the entry's item in the user's desktop calendar, written
    // or read there: the identity an export finds that item by. Keeping it
    // is bookkeeping, never an edit.
    QString DesktopUid;
    // What the entry and its desktop item held when the two last agreed (an
    // export that wrote the item, an import that took it): digests of the
    // entry's content and of the item's as the import reads it; empty before
    // the first exchange (the entry's with the start its item gets). An export
    // tells by them which side changed since.
    // Keeping them is bookkeeping, never an edit.
    QByteArray DesktopDigest;
    QByteArray DesktopItemDigest;
    // The calendar windows' list node, planner item and the contact they
    // matched to the subject: handles the model keeps but never follows.
    void *ListNode = nullptr;
    void *PlannerItem = nullptr;
    void *MatchedContact = nullptr;
    // Day numbers (whole days since 30 December 1899) the entry skips.
    TIntegerList Exceptions;

protected:
    // The calendar's model flags; false without a calendar.
    bool FlagSymbian9() const;
    bool FlagUIQ3() const;
    bool FlagSeries80Or90() const;

    // Copies the fields a class adds, when the source has them; each class
    // calls its base's first.
    virtual void AssignOwnFields(T7650CalendarBasicEntry *source);
    // What an alarm is counted from.
    virtual TDateTime AlarmAnchor();
    // The alarm rule of appointments, events and reminders.
    void StoreAlarmAgainstAnchor(TDateTime value);
    // The last step of reading a record: the alarm from "AlarmDateTime",
    // or from the older records' days and time counted from `start`.
    void LoadAlarmFromRecord(const TRecordText &record, TDateTime start, bool clamp);
    // The key's date part: the start, or a to-do's due day.
    virtual TDateTime ComparisonDate();

    TDateTime Clamp(TDateTime value) const;

private:
    // Deleting and restoring mark an entry changed without a report of
    // their own.
    friend class TSymbianCalendar;

    qint32 ID = 0;
    QByteArray StrUid;
    TDateTime LastModifiedDate = 0;
    quint8 EntryType = 0;
    QString Text;
    quint8 Storage = 0;
    bool Changed = false;
};
