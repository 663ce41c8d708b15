#pragma once
// T7650Calendar: the agent's calendar service (request group 4) of one
// phone. It is the phone's calendar container and fills it with the entries
// stored on the phone, and writes the container's additions, changes and
// deletions back. Older phones name entries by numeric IDs (requests 4/1 to
// 4/47, n7650agnOld.cpp); Symbian 9 phones by UIDs (4/83 and above,
// n7650agnNew.cpp), chosen by UsesNewCalendarCommands on ModelNumber. A
// phone owns two: the calendar and the to-do list.
//
// Every operation that chains requests holds the link's Busy flag for its
// run. The link may close inside any wait (a request waits with the event
// queue running), so the transport is looked at again after every request;
// a lost link ends the operation with clCommunicationError. Nothing here
// throws to the caller: the windows learn of progress, failures and results
// only through the callbacks.
//
// What a read or write does to the container's bookkeeping, and why:
//   - Which copy of an entry a read or a write keeps is the shared rule
//     between copies (link/copies/EntryCopies.h): the user's unwritten edit,
//     delete or new entry survives a read with its change mark; an entry
//     changed on both sides is kept twice and named in CopiesReport; one the
//     phone no longer holds goes from here too, unless the user changed it,
//     when it stays on the computer only and is named. Whether the phone's
//     copy changed is told by its last-change date where the phone gives
//     one (the newer set), else by the digest of the copy the two sides
//     last agreed on (PhoneDigest). Forgetting a phone identity is no edit.
//   - A read and a write settle the copies through the one loop between
//     copies (link/copies/CopiesSync.h, with n7650agnCopies.h): only a read
//     that reaches its last entry settles the entries it did not meet as
//     gone, and a read is no edit: every change mark is put back as it was,
//     but where the phone's copy was taken.
//   - An entry the user chose to skip after it failed to read is remembered
//     (UnreadableIds, or the container's UnreadableUids); a write never
//     deletes it on the phone.
//   - A write is conditional: it reads the phone's copy of each entry it
//     would change or delete and goes on only while that copy is the one
//     the two last agreed on; a copy the phone changed since is settled as
//     a read settles it, and an ID the phone gave to another entry is
//     never written over or deleted (n7650agnConfirm.h). After a write the
//     agreed copy is what the phone kept of what was sent.
//   - A write deletes on the phone only what the user deleted here: entries
//     marked Deleted or moved to the computer (Storage 1) that still carry a
//     phone identity, and the removed entries' copies. An entry the desktop
//     never saw (made on the phone since the last read) stays there.
//   - Entries whose write failed keep their Changed mark.
//   - An entry (or a removed entry's copy) keeps its phone identity until
//     the phone confirms its delete, so a refused or lost delete is sent
//     again by the next write instead of the entry coming back.
//   - A create is on disk before its request goes out, with the ID or UID
//     the phone answered once it has (n7650agnCreates.cpp): after a kill
//     the next write or read binds the new entry here to what the create
//     left on the phone instead of making it again; the note goes once a
//     save of the cache holds the entry bound.
//   - Where only an ID names an entry (the older set), an entry whose ID
//     no longer holds its agreed copy follows that copy to the one ID the
//     phone now keeps it under (FollowRenumbered) before anything settles.
//   - A create whose reply was lost is remembered (LostCreate): the next
//     write or read deletes the empty entry it may have left before it
//     creates the entry again or reads the others.
//   - A create the phone answered whose fill did not reach the phone (the
//     link went, or a step was refused and the record could not be
//     deleted) leaves its record with the entry (Unfinished): the next
//     write fills it; a read that finds it still empty deletes it, as it
//     holds nothing of the entry, which a later write then makes anew.

#include "link/copies/CopiesReport.h"
#include "link/phone/AgentChannel.h"
#include "link/phone/PhoneProgress.h"
#include "link/transport/AgentRequests.h"
#include "platform/Exception.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "services/calendar/phone/CalendarTextLengths.h"
#include "services/calendar/model/SymbianAgnTypes.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TBasicReader;
template <class TOurs, class TOther, class TKey>
class TCopiesSync;

// Results of ReadAll and WriteChanges beside 0 and the agent's statuses.
enum : qint32 {
    clDone = 0,
    clReadIdsError = -2,
    clCheckingConnection = -3,
    // The agenda did not open or an entry could not be read; a write also
    // ends with it when the link was lost.
    clCommunicationError = -5,
    clNotStarted = -10,
    // The link went away during a read.
    clLinkLost = -11,
    // A read ends with clReadRefused minus the status of the step the phone
    // refused (ReadRefusal), apart from every other result.
    clReadRefused = -1000,
    clWriteCancelled = -33,
    // The user abandoned the delete phase.
    clDeleteAbandoned = 2,
    // The last entry of a newer-generation read could not be read.
    clLastEntryUnreadable = 666,
};

// Status of a request that got no reply (or had no link to go on).
inline constexpr int clNoReply = 255;
// The agent's statuses for "opened" that 4/1 and 4/83 also answer: an
// agenda in use (-14), or 242 as some agents send it.
inline constexpr int clAgendaInUse = 14;
inline constexpr int clAgendaAlreadyOpen = 242;

// The phone's error code (negative) when a result of WriteChanges is minus
// the status of a step the phone refused, or a result of ReadAll is a
// ReadRefusal; 0 for the service's own results and every other one.
qint32 PhoneErrorOfResult(qint32 result);

// The result of a read that the phone refused with `status` (a reply's
// status, clNoReply without one): the phone's own reason when it gave one,
// else "not now".
qint32 ReadRefusal(int status);

// A type set: bit n stands for EntryType n (1 appointment, 2 to-do, 3
// event, 4 anniversary, 5 reminder).
using TCalendarTypes = quint8;
inline constexpr TCalendarTypes clAllTypes = 62;
inline constexpr TCalendarTypes clCalendarTypes = 26;
inline constexpr TCalendarTypes clToDoTypes = 4;
inline bool InTypes(TCalendarTypes types, int entryType)
{
    return entryType >= 0 && entryType <= 7 && (types >> entryType) & 1;
}

// Ends a read or write loop early; the operation that raised it catches it.
// The result is what the operation ends with; it never leaves the service.
class TCalendarException : public Zandrel::Exception
{
public:
    explicit TCalendarException(qint32 result) : Zandrel::Exception(QString()), Result(result) {}
    qint32 Result;
};

// The fields of one older-generation 4/9 reply.
struct TCalendarCommonPart
{
    int TypeCode = -1;
    QString Text;
    QString Location;
    QString NotesText;
    bool HasAlarm = false;
    qint32 AlarmDaysBefore = 0;
    qint32 AlarmMinutes = 0;
    bool HasCategories = false;
    bool IsRepeating = false;
    bool IsDayNote = false;
    qint32 BackgroundColor = 0;
    QString AlarmSoundName;
};

struct TCalendarSyncPart
{
    qint32 SyncCount = 0;
    quint8 SyncStatus = 0;
    bool SyncDeleted = false;
    TDateTime SyncDate = 0;
};

// The own part of an appointment, event or anniversary (4/13, 4/19, 4/15).
struct TCalendarTimedPart
{
    TDateTime Start = 0;
    TDateTime End = 0;
    qint32 DisplayTimeInt = 0;
    bool HasBaseYear = false;
    qint32 BaseYear = 0;
    quint8 DisplayAs = 0;
};

struct TCalendarToDoPart
{
    qint32 Priority = 0;
    bool IsCrossedOut = false;
    TDateTime CrossedOutDate = 0;
    bool IsDated = false;
    TDateTime DueDate = 0;
    qint32 DisplayTimeInt = 0;
    qint32 Duration = 0;
    qint32 TodoListId = 0;
};

struct TCalendarRepeatPart
{
    quint8 Recurrence = 0;
    TDateTime RepStartDate = 0;
    TDateTime RepEndDate = 0;
    qint32 Interval = 0;
    bool RepeatForever = false;
    bool HasExceptions = false;
};

// One newer-generation entry between the requests that read it and the step
// that builds the entry.
struct T7650CalEventData
{
    QByteArray Uid;
    quint8 EntryType = 0;
    bool Unreadable = true;
    qint32 Priority = 0;
    TDateTime LastModified = 0;
    TDateTime Start = 0;
    TDateTime End = 0;
    TDateTime CrossedOut = 0;
    bool HasAlarm = false;
    TDateTime AlarmOffset = 0;
    QString AlarmSoundName;
    QString Location;
    QString Notes;
    QString Subject;
    QList<qint32> Exceptions;
    bool Repeats = false;
    int WireRepeatType = 0;
    TDateTime RepStart = 0;
    TDateTime RepEnd = 0;
    qint32 Interval = 0;
    QList<qint16> Weekdays;
    QList<qint16> WeekdaysOfMonth;
    QList<qint16> WeeksOfMonth;
    QList<qint16> DaysOfMonth;
    QList<qint16> Months;
};

// The lists of a newer-generation repeat rule as 4/269 sends them.
struct TCalendarRuleLists
{
    QList<qint16> Weekdays;
    QList<qint16> WeekdaysOfMonth;
    QList<qint16> WeeksOfMonth;
    QList<qint16> DaysOfMonth;
    QList<qint16> Months;
};

class T7650Calendar : public TSymbianCalendar
{
public:
    static constexpr qint32 DefaultTimeout = 3000;
    static constexpr qint32 IdPageTimeout = 15000;
    static constexpr qint32 CreateNewTimeout = 6000;
    // Characters of a text in one 4/265 piece.
    static constexpr qsizetype TextPieceChars = 2048;
    // The older generation counts exception days from 1 January 1980.
    static constexpr qint32 ExceptionDayBase = 29221;

    // The phone names the service in every callback; not owned, may be null.
    explicit T7650Calendar(IPhone *phone);
    ~T7650Calendar() override;

    // ---- the link ----
    // The phone's link (not owned); null takes it away.
    void SetTransport(TBasicReader *transport);
    TBasicReader *Transport() const { return Channel.Link(); }
    const TAgentChannel &AgentChannel() const { return Channel; }

    qint32 Timeout = DefaultTimeout;
    // The cache folder that keeps the record of creates in doubt (the
    // to-do list's "ToDoCreates.dat", the calendar's "CalendarCreates.dat");
    // empty: the phone's data folder.
    QString CreatesFolder;
    // The time-out of an ID page (4/7), which a phone with thousands of
    // entries is slow to gather.
    qint32 PageTimeout = IdPageTimeout;
    // Minute-of-day values 4/1 carries: 09:00, 13:00, 09:00.
    const std::array<qint32, 3> OpenMinutes{540, 780, 540};
    // Older-generation IDs whose entry the user skipped after it failed to
    // read in the last read; a write leaves them on the phone.
    QSet<qint32> UnreadableIds;
    // A create whose reply was lost may have left an entry on the phone
    // that nothing here names; the write that lost it notes the phone's
    // entries it knew, and the next write deletes any entry made since that
    // no entry here holds and that has no text (so never one the user made
    // on the phone meanwhile), before it creates the entry again.
    struct TLostCreate
    {
        bool Pending = false;
        QSet<qint32> KnownIds;
        QSet<QByteArray> KnownUids;
    };
    TLostCreate LostCreate;
    // The records that an entry here holds and that a write made but could
    // not fill (see above), by command set; the entries carry the mark
    // (MadeUnfinished) into the cache.
    QSet<qint32> UnfinishedIds;
    QSet<QByteArray> UnfinishedUids;
    // How long this phone keeps an entry's texts, as far as its replies
    // have shown, so that a write reads back only an entry whose texts may
    // not be kept as sent.
    TPhoneTextLengths PhoneTextLengths;

    // ---- the two operations every caller works through ----
    // Reads every entry of the types from the phone into the container:
    // 0 (also after a cancel), clReadIdsError, clCheckingConnection,
    // clCommunicationError (without the finish callback when the agenda did
    // not open), clNotStarted (without it), clLastEntryUnreadable.
    qint32 ReadAll(quint8 mode, TCalendarTypes types, bool openClose, const TPhoneCallbacks &callbacks = {});
    // Told when a ReadAll read every entry it asked for (no cancel, no entry
    // passed over after a failure).
    std::function<void()> OnReadWhole;
    // What the last read or write settled between an entry's two copies
    // that the user must hear of, by the entries' subjects, and nothing
    // else: the user's copy kept beside the phone's changed one
    // (KeptBeside), kept on the computer alone because the phone's went
    // (KeptOnly), and deleted here but not on the phone (NotDeleted). The
    // phone's giving the entry's ID to another entry rather than deleting it
    // is KeyHeldByAnother.
    TCopiesReport CopiesReport;
    // What the last write got to the phone and what it left to the next
    // one, by the entries' subjects: so that a write cut off midway can say
    // which entries it wrote and which not.
    struct TWriteReport
    {
        QStringList Deleted;
        QStringList Written;
        QStringList Left;
    };
    TWriteReport LastWrite;
    // Deletes on the phone what the user deleted here and writes the
    // entries of the types (only changed ones with `onlyChanged`): 0,
    // clCheckingConnection, clCommunicationError, clNotStarted,
    // clDeleteAbandoned, the status of an ID page that failed, or minus the
    // status of a write that failed (clWriteCancelled after a cancel).
    qint32 WriteChanges(bool onlyChanged, quint8 mode, bool openClose, TCalendarTypes types,
                        const TPhoneCallbacks &callbacks = {});
    bool UsesNewCommands() const;
    // The entry types a read of the whole calendar asks for: all five where
    // the calendar also holds the phone's reminders and to-dos (the newer
    // commands), else appointments, events and anniversaries.
    TCalendarTypes CalendarReadTypes() const;

    // A save of the cache into the folder of the creates in doubt forgets
    // those whose entry it holds bound: from then on the cache tells.
    bool SaveToDisk(const QString &folder, TCalendarSet types, QString *error = nullptr) override;

    // ---- the desktop's calendar and task list (n7650agnDesktop.cpp) ----
    // The exchange works on the container alone (DesktopCalendarExchange.h); these
    // are the service's own entry points, with the same results.
    qint32 ImportOutlookCalendar(quint8 mode, bool withTasks, const TDesktopCalendarEvent &start,
                                 const TDesktopCalendarProgress &progress, const TDesktopCalendarEvent &finish);
    qint32 ExportOutlookCalendar(const QList<T7650CalendarBasicEntry *> &entries, quint8 mode,
                                 const TDesktopCalendarEvent &start, const TDesktopCalendarProgress &creating,
                                 const TDesktopCalendarProgress &matching, const TDesktopCalendarEvent &finish,
                                 bool withTasks, const TDesktopCalendarErrorText &errorText = {});
    qint32 ImportOutlookTasks(quint8 mode, const TDesktopCalendarProgress &progress);
    qint32 ExportOutlookTasks(QList<T7650CalendarBasicEntry *> &list, quint8 mode,
                              const TDesktopCalendarProgress &creating, const TDesktopCalendarProgress &matching);

    // ---- agenda (both generations) ----
    int OpenAgenda(const QString &name = QString(), quint16 value = 0);
    int CloseAgenda();

    // ---- older generation: reading (n7650agnOld.cpp) ----
    // Every page from 0; the IDs of the types, each once. The status of the
    // page that failed, else 0.
    int ReadEntryIds(QList<qint32> &ids, TCalendarTypes types);
    // One page: 0 with `more`; 1 when the reply does not echo the page
    // number plus one; clNoReply without a reply.
    int ReadEntryIdPage(quint16 page, QList<qint32> &ids, TCalendarTypes types, bool &more);
    // 0 and the entry (null when it has no type to build), clDeleteAbandoned
    // when the user abandoned it, or the 4/47 status.
    int ReadEntryOld(std::unique_ptr<T7650CalendarBasicEntry> &entry, quint8 mode, qint32 id,
                     const TPhoneCallbacks &callbacks, qint32 total, qint32 index, qint32 added);
    int ReadEntryCommon(qint32 id, TCalendarCommonPart &part, const QByteArray &given = QByteArray());
    // The reads of the open entry below that take a reply as their last
    // argument use it, when it is not empty, as the answer to their request:
    // one that went out in a series with others.
    int ReadSyncData(TCalendarSyncPart &part, const QByteArray &given = QByteArray());
    int ReadAppointmentPart(TCalendarTimedPart &part, const QByteArray &given = QByteArray());
    int ReadEventPart(TCalendarTimedPart &part, const QByteArray &given = QByteArray());
    int ReadAnniversaryPart(TCalendarTimedPart &part, const QByteArray &given = QByteArray());
    int ReadToDoPart(TCalendarToDoPart &part, const QByteArray &given = QByteArray());
    // Fills the entry's exception list and recurrence days directly.
    int ReadRepeatRule(T7650CalendarBasicEntry &entry, TCalendarRepeatPart &part,
                       const QByteArray &given = QByteArray());
    int ClosePhoneEntry();

    // ---- older generation: writing ----
    int CreatePhoneEntry(int typeCode, qint32 &newId);
    int DeletePhoneEntry(qint32 id);
    int OpenPhoneEntry(qint32 id);
    int WriteEntryTexts(T7650CalendarBasicEntry &entry);
    int WriteAppointmentPart(T7650CalendarBasicEntry &entry);
    int WriteEventPart(T7650CalendarBasicEntry &entry);
    int WriteAnniversaryPart(T7650CalendarAnniversary &entry);
    int WriteToDoPart(T7650CalendarToDo &entry);
    int WriteAlarm(T7650CalendarBasicEntry &entry);
    int WriteRepeatRule(T7650CalendarBasicEntry &entry);
    int CommitPhoneEntry();
    int CancelPhoneEntry();
    // The whole entry into the entry the phone has under its ID: the first
    // request that fails stops, a cancel follows, and its status is returned.
    int WriteEntryOld(T7650CalendarBasicEntry &entry);
    // Creates the entry on the phone and fills it; a failed fill deletes it
    // where the link allows (and the entry loses the ID).
    int AddEntryOld(T7650CalendarBasicEntry &entry, qint32 &newId);
    // 1 written, 0 nothing written, negative failure, clWriteCancelled.
    qint32 StoreEntryOld(T7650CalendarBasicEntry &entry, const QList<qint32> &phoneIds,
                         const TPhoneCallbacks &callbacks, quint8 mode, qint32 total, qint32 index, qint32 added);

    // ---- newer generation: reading (n7650agnNew.cpp) ----
    // clNoReply without a reply, else 0.
    int ReadUidList(QList<QByteArray> &uids);
    int ReadPagedText(TAgentRequest request, QString &text, const QByteArray &firstPage = QByteArray());
    int ReadEntryData(const QByteArray &uid, T7650CalEventData &data);
    // The time of the phone's last change of the entry, from the head of
    // its 4/87 reply alone (the entry is closed again): 0 and the time, or
    // the status.
    int ReadLastChange(const QByteArray &uid, TDateTime &lastModified);
    // 0, clDeleteAbandoned, or clLastEntryUnreadable for an entry that
    // could not be read or that the user skipped.
    int ReadEntryNew(std::unique_ptr<T7650CalendarBasicEntry> &entry, quint8 mode, const QByteArray &uid,
                     const TPhoneCallbacks &callbacks, qint32 total, qint32 index, qint32 added);

    // ---- newer generation: writing ----
    int BeginWriteSession();
    int EndWriteSession();
    int DeletePhoneEntryByUid(const QByteArray &uid);
    // 0 with the UID; 1 when the phone made none.
    int CreatePhoneEntryNew(int typeCode, QByteArray &uid);
    int OpenPhoneEntryByUid(const QByteArray &uid);
    int WriteEntryWords(quint16 a, quint16 b, quint16 c, quint16 d);
    int WriteEntryDates(bool crossedOut, bool noDates, TDateTime start, TDateTime end, TDateTime crossedOutDate);
    int WriteAlarmNew(bool hasAlarm, qint32 minutes, const QString &soundName);
    int WriteTextNew(quint16 kind, const QString &text);
    int WriteSubjectNew(const QString &text) { return WriteTextNew(3, text); }
    int WriteLocationNew(const QString &text) { return WriteTextNew(1, text); }
    int WriteNotesNew(const QString &text) { return WriteTextNew(2, text); }
    int WriteRepeatRuleNew(bool repeats, int wireType, TDateTime start, TDateTime end, qint32 interval,
                           const TCalendarRuleLists &lists);
    int WriteExceptionDatesNew(const QList<qint32> &days);
    int SaveEntryNew();
    int ClosePhoneEntryNew();
    // 1 written, 0 nothing written, negative failure, clWriteCancelled.
    qint32 StoreEntryNew(T7650CalendarBasicEntry &entry, const TPhoneCallbacks &callbacks, quint8 mode,
                         qint32 total, qint32 index, qint32 added);

    // Texts sent to the phone carry U+2029 where the user wrote CR LF.
    static QString PhoneText(const QString &text);

private:
    class TOperation;

    // How each command set names an entry on the phone (n7650agnKeys.h):
    // by numeric ID or by UID. The read and the write of the whole calendar
    // are one flow over them (n7650agnFlow.cpp).
    struct TIdKeys;
    struct TUidKeys;
    template <class Keys>
    qint32 ReadAllBy(quint8 mode, TCalendarTypes types, bool openClose, const TPhoneCallbacks &callbacks);
    template <class Keys>
    qint32 WriteChangesBy(bool onlyChanged, quint8 mode, bool openClose, TCalendarTypes types,
                          const TPhoneCallbacks &callbacks);

    // The calendar's side of the one loop between copies (n7650agnCopies.h):
    // how an entry is bound and told changed, and what each outcome does.
    template <class Keys>
    class TCopies;
    // Whether the phone's copy changed since the two copies last agreed.
    static bool PhoneCopyChanged(T7650CalendarBasicEntry &held, T7650CalendarBasicEntry &read);
    // Whether the user changed the computer's copy since the two copies
    // last agreed: deleted it, moved it to the computer, or edited it so
    // that it differs from the agreed copy. A change mark whose edit was
    // undone is no change.
    static bool UserChangedCopy(T7650CalendarBasicEntry &entry);
    // The entries changed on both sides, with the phone's copy, settled
    // once the duplicate search is no longer indexed.
    struct TBothKept
    {
        T7650CalendarBasicEntry *Users = nullptr;
        bool IsRemovedCopy = false;
        std::unique_ptr<T7650CalendarBasicEntry> Phones;
    };
    std::vector<TBothKept> BothKept;
    // Whether another entry bound to the phone holds the copy `entry` last
    // agreed on with the phone (its digest).
    bool AgreedCopyListedElsewhere(const T7650CalendarBasicEntry &entry) const;
    // The phone's copy of each pair comes in beside the user's, which is
    // bound to nothing after (to be written as a new entry), and the user
    // is told.
    void SettleBothKept();
    // The entries that qualify for the write phase.
    QList<T7650CalendarBasicEntry *> EntriesToWrite(bool onlyChanged, TCalendarTypes types);
    // One entry the delete phase removes from the phone: the entry here
    // that the user deleted or made local, or a removed entry's copy.
    struct TPhoneDelete
    {
        qint32 Id = 0;
        QByteArray Uid;
        T7650CalendarBasicEntry *Entry = nullptr;
        bool IsRemovedCopy = false;
        bool Confirmed = false;
    };
    // The records a write left unfinished, between the entries' marks
    // (kept in the cache) and the set a read or write works with.
    template <class Keys>
    void RecallUnfinished();
    template <class Keys>
    void MarkUnfinished();
    // After a completed write phase: local entries lose their phone
    // identity and no entry is changed any more; those whose delete the
    // phone has not confirmed keep it, so that the next write deletes them,
    // and those the write did not send (`notSent`) keep both.
    void AfterWritePhase(const QList<TPhoneDelete> &deletes, const QSet<const T7650CalendarBasicEntry *> &notSent);
    // The delete phase of a write: `deleteOne` deletes one entry on the
    // phone (0 when deleted), with the progress and error callbacks. Only a
    // confirmed delete takes the entry's phone identity: one the phone
    // refused, the user skipped or the link lost comes again with the next
    // write instead of coming back with the next read. Ends the write
    // (TCalendarException) on a cancel with `cancelResult`, on a lost link or
    // when the user abandons; else forgets the removed copies deleted.
    void DeleteOnPhone(QList<TPhoneDelete> &deletes, quint8 mode, const TPhoneCallbacks &callbacks,
                       qint32 cancelResult, const std::function<int(const TPhoneDelete &)> &deleteOne);
    // The conditional write (n7650agnConfirm.h). The phone's copy under the
    // key, read quietly, with its digest; null when it could not be read.
    template <class Keys>
    std::unique_ptr<T7650CalendarBasicEntry> ReadPhoneCopy(const typename Keys::Key &key, quint8 mode);
    // Before the write sends anything: each entry it would change or
    // delete on the phone goes on only while the phone's copy is the one
    // the two copies last agreed on. The others leave both lists and are
    // returned: changed on the phone, settled as a read settles them (the
    // phone's copy in, the user's beside it, named); under an ID the phone
    // gave to another entry (the agreed copy is found under an ID no entry
    // here holds), never sent there, the entry there taken as the phone's
    // own and the user's copy bound to nothing, the computer's own, named;
    // not readable, left to the next write.
    // The loop between copies (`sync`) decides; the look reads.
    template <class Keys>
    QSet<const T7650CalendarBasicEntry *>
    ConfirmPhoneCopies(TCopiesSync<T7650CalendarBasicEntry, T7650CalendarBasicEntry, typename Keys::Key> &sync,
                       QList<TPhoneDelete> &toDelete, QList<T7650CalendarBasicEntry *> &toWrite,
                       const QSet<typename Keys::Key> &onPhone, const QSet<typename Keys::Key> &unfinished,
                       quint8 mode);
    // Before the write binds anything, where another program may have
    // numbered the phone's entries anew: when an entry the write would send
    // or delete no longer finds its agreed copy under its ID, every entry
    // here follows its agreed copy to the one ID the phone now keeps it
    // under (proof by content, as the older set keeps no UID). An entry
    // whose ID went to another entry of ours and whose copy is not found
    // stays the computer's own, named. The copies read are kept for the
    // write's look (CopiesReadAhead).
    template <class Keys>
    void FollowRenumbered(const QList<typename Keys::Key> &phoneKeys, const QSet<typename Keys::Key> &unfinished,
                          TCalendarTypes types, quint8 mode);
    std::map<qint32, std::unique_ptr<T7650CalendarBasicEntry>> CopiesReadAhead;
    // After the entry was written: the copy the two now agree on is what
    // the phone keeps of it, which may differ from what was sent (a subject
    // cut to the phone's length). Known without a request where the phone's
    // text lengths tell (PhoneTextLengths); else the entry is read back.
    template <class Keys>
    void LearnPhoneCopy(T7650CalendarBasicEntry &entry, quint8 mode);
    // The digest of `entry` with its texts as the phone keeps them.
    QByteArray KeptDigest(T7650CalendarBasicEntry &entry, const std::array<QString, 3> &texts);
    template <class Keys>
    void NoteAgreedTextLengths();
    // The user skipped the last entry ReadEntryOld or ReadEntryNew read.
    bool LastEntrySkipped = false;
    // The entry a read asks for after the current one (ID 0 or an empty UID:
    // none), set by the read's loop. Once the agent keeps a series in
    // order, the request that opens it rides behind the close of the
    // current one, and its reply waits for its turn in EntryAhead.
    qint32 NextIdToRead = 0;
    QByteArray NextUidToRead;
    struct TEntryAhead
    {
        qint32 Id = 0;
        QByteArray Uid;
        QByteArray Reply;
        bool Open = false;  // the agent may hold it open
    };
    TEntryAhead EntryAhead;
    // The open request that went out ahead for this ID or UID, taken: its
    // reply, or an empty one when none went out for it.
    QByteArray TakeEntryAhead(qint32 id, const QByteArray &uid);
    // Closes an entry the agent opened ahead and the read did not reach (a
    // cancel, a failure, a request between two entries).
    void CloseEntryAhead();
    // The end of a series of reads of the open entry, once the agent keeps a
    // series in order: `close`, and behind it the request that opens the
    // next entry when there is one. Empty otherwise.
    QList<TAgentCall> CloseTail(TAgentRequest close, TAgentRequest open, const QByteArray &openPayload) const;
    // After a series whose calls from `at` on were CloseTail's: the next
    // entry's reply is kept in EntryAhead. A close or an open without its
    // reply leaves unknown what the agent holds open: it is closed again
    // alone, and nothing is kept.
    void SettleCloseTail(const QList<QByteArray> &replies, qsizetype at, TAgentRequest close);
    // ---- creates in doubt (n7650agnCreates.cpp) ----
    // A create of an entry, noted on disk before its request goes out and
    // kept until the cache holds the entry bound, or the phone no longer
    // holds what it made.
    struct TEntryCreate
    {
        // What the entry held as the create went out (ContentDigest).
        QByteArray Digest;
        // Older set: the highest ID the phone listed before the create, and
        // the ID the phone gave (0 while its answer has not come).
        qint32 HighestBefore = 0;
        qint32 PhoneId = 0;
        // Newer set: the UID the phone gave (empty while its answer has not
        // come), and until then the UIDs the phone listed before.
        bool ByUid = false;
        QByteArray PhoneUid;
        QList<QByteArray> ListedBefore;
    };
    QList<TEntryCreate> Creates;
    QString CreatesFile;
    // The create whose answer is awaited, in Creates; -1 for none.
    qsizetype OpenCreate = -1;
    // The highest ID the phone listed or gave in the running write.
    qint32 HighestKnownId = 0;
    // The UIDs the phone listed or gave in the running write.
    QList<QByteArray> KnownUids;
    QString CreatesFileOf(TCalendarTypes types) const;
    QByteArray CreatesOwner(const QString &file) const;
    void LoadCreates(TCalendarTypes types);
    // Writes the record (removes it when empty); false when it could not.
    bool KeepCreates();
    bool NoteCreate(T7650CalendarBasicEntry &entry, qint32 highestBefore);
    bool NoteCreateByUid(T7650CalendarBasicEntry &entry);
    // The phone's answer to the create noted last (0 or an empty UID: it
    // made nothing).
    void NoteCreateAnswered(qint32 phoneId);
    void NoteCreateAnsweredByUid(const QByteArray &uid);
    void ForgetCreateOf(qint32 phoneId);
    // Before a write or a read: each create in doubt meets what the phone
    // lists. A new entry here whose create left an entry there holding
    // what was sent is bound to it; one whose create left an empty entry
    // is bound to it to be filled (UnfinishedIds); an empty entry no entry
    // here waits for is deleted; a create whose answer never came leaves
    // the empty entries made since to the lost create's search
    // (LostCreate).
    void SettleCreates(const QList<qint32> &phoneIds, TCalendarTypes types, quint8 mode);
    // The same on the newer set, where the UID proves the entry the create
    // made: a copy there that differs from what was sent (kept in the
    // phone's own form, or changed there since) is bound all the same,
    // agreed on what was sent, so that the rule between copies takes the
    // phone's. A create whose answer never came stays noted until the lost
    // create's search is done.
    void SettleCreatesByUid(const QList<QByteArray> &phoneUids, TCalendarTypes types, quint8 mode);
    // The entries here, bound to nothing, that wait for a create of
    // theirs: the first of the types that held `digest` when it was sent
    // and is not in `taken`.
    T7650CalendarBasicEntry *WaitingFor(const QByteArray &digest, TCalendarTypes types,
                                        const QSet<const T7650CalendarBasicEntry *> &taken);
    // Kept while a save of the cache runs, which lets events run.
    std::shared_ptr<char> CreatesAlive = std::make_shared<char>();
    // The last create request got no reply (set by AddEntryOld and
    // StoreEntryNew, taken by the write that called them).
    bool LastCreateLost = false;
    // The phone's entries a lost create may have left (see LostCreate),
    // each with its delete; empty when none is pending.
    QList<TPhoneDelete> LostCreateLeftoversOld(const QList<qint32> &phoneIds);
    QList<TPhoneDelete> LostCreateLeftoversNew(const QList<QByteArray> &phoneUids);
    // After the delete phase: the search is done once every leftover went,
    // and the notes of the creates whose answer never came go with it.
    void SettleLostCreate(const QList<TPhoneDelete> &deletes);
    void ForgetLostCreates();

public:
    // ---- what the operations share (n7650agn.cpp) ----
    // Sends the request with the calendar's time-out unless one is given;
    // empty without a link or reply. A link lost meanwhile is noted
    // (LinkLost).
    QByteArray Request(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs = 0);
    // The request's status: the low byte of the word at 7, clNoReply for
    // an empty reply.
    int RequestStatus(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs = 0);
    bool LinkAlive() const { return Channel.Alive(); }
    // The link closed or changed under the running operation.
    bool LinkLost() const { return Channel.LinkLost(); }

private:
    TAgentChannel Channel;
};

// The status of a reply: the magnitude of the phone's error code in the
// 16-bit word at 7, so that -14 (0xFFF2) is 14 (clNoReply for an empty
// reply).
int CalendarReplyStatus(const QByteArray &reply);
// A text as requests carry it: its byte count (16-bit) and UCS-2 bytes,
// with CR LF sent as U+2029.
QByteArray CalendarRequestText(const QString &text);
// A text of a reply at `pos` (its byte count first), bounded by the bytes
// that follow; `next` is the position after it.
QString CalendarReplyText(const QByteArray &reply, qsizetype pos, qsizetype &next);
