#pragma once
// T7650Phonebook: the contacts service of one phone session, and what the
// contacts window knows of it (IContactsService). It is the phone's
// contact container and talks to the agent's contacts database (request
// group 3) to fill it: caller groups, every contact with its fields, the
// phone's own field labels (from its template contact), the speed dials and
// the database size; and to write the changes back, field by field. It
// deletes no contacts and no groups on the phone. The phone owns the service, hands it the link when it
// connects and takes the link away when it breaks; the service owns its
// caller groups and field labels, which the container points at.
//
// Every operation that chains requests holds the link's Busy flag for its
// run and refuses while another holds it. The link may break inside any
// wait (a request waits with the event queue running), so the transport is
// looked at again after every request. Nothing here throws to the caller;
// the windows learn of progress and failures only through the callbacks.
// Contact data never go to the trace log.

#include "contacts/copies/CallerGroupCopies.h"
#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/Phonebook.h"
#include "contacts/copies/SpeedDialCopies.h"
#include "link/core/DateTimeValue.h"
#include "link/copies/EntryCopies.h"
#include "link/phone/AgentChannel.h"
#include "link/phone/CallerGroupNodes.h"
#include "link/phone/PhoneProgress.h"
#include "link/phone/PhoneService.h"
#include "platform/UnreadableFiles.h"
#include "link/transport/AgentRequests.h"
#include "platform/Exception.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class IPhone;
class T7650System;
class TBasicReader;
class TFieldActionScheduler;
class TImportOptions;
class TSymbianPhonebookEntry;
class TSymbianPhoneNumber;

// Raised inside the service to leave a chain of requests; its message is
// the result the operation ends with, as decimal text. It never leaves the
// service.
class TPBException : public Zandrel::Exception
{
public:
    explicit TPBException(int result) : Zandrel::Exception(QString::number(result)), Result(result) {}
    int Result;
};

// The progress of the exchange with the desktop address books.
using TPBExchangeProgress = std::function<void(qint32 total, qint32 index, qint32 count, bool &cancel)>;

// A contact header (3/13) as the phone reports it.
struct TPBContactHeader
{
    quint16 AccessCount = 0;
    TDateTime LastModified = 0;
    bool MarkDeleted = false;
    bool Hidden = false;
    QList<qint32> Groups;
    int FieldCount = 0;
    QString StringUid;
};

// The pauses of a long write, in ms: the phone's database falls behind when
// contacts arrive back to back. Tests set the pauses to 0.
struct TPBWritePauses
{
    // After each contact.
    qint32 AfterContactMs = 100;
    // Further, after every WrittenPerBatch written contacts.
    qint32 AfterBatchMs = 5000;
    // How long a pack of the database may take.
    qint32 PackTimeoutMs = 180000;
};

// A field as 3/59 adds it.
struct TPBNewField
{
    // How the value travels.
    enum : quint16 { TextKind = 1, BytesKind = 2, DateTimeKind = 4, FileKind = 5 };
    quint16 ValueKind = TextKind;
    // Empty for the phone's own label of the kind.
    QString Label;
    QString Text;
    TDateTime DateTimeValue = 0;
    // For a file value: the bytes put on the phone first.
    QByteArray Data;
    QList<qint32> FieldTypes;
    qint32 VCardType = 0;
    // What the agent sets on the new field; only the values sent are ours.
    std::array<quint8, 5> Attributes{0, 0, 0, 0, 1};
};

// The parts of a field 3/63 changes; absent parts stay as they are.
struct TPBFieldUpdate
{
    quint16 Index = 0;
    std::optional<QString> Label;
    std::optional<QString> Text;
    // Put on the phone as a file; the field takes the file's path.
    std::optional<QByteArray> Data;
    std::optional<TDateTime> DateTimeValue;
    std::optional<QList<qint32>> UidsToAdd;
    std::optional<QList<qint32>> UidsToRemove;
    std::optional<qint32> VCardType;
    std::array<std::optional<quint8>, 4> Attributes;
};

class T7650Phonebook : public TSymbianPhonebook, public IContactsService, public ICallerGroupNodes
{
public:
    static constexpr quint32 DefaultTimeout = 3000;
    static constexpr qint32 ContactIDsTimeout = 45000;
    static constexpr qint32 FieldTimeout = 5000;

    T7650Phonebook();
    ~T7650Phonebook() override;

    // ---- the owner phone ----
    // The phone the callbacks name and the system service that fetches
    // picture and value files (neither owned; both may be null).
    void SetOwner(IPhone *phone, T7650System *system);
    IPhone *OwnerPhone() const { return Owner; }
    T7650System *System() const { return SystemService; }

    // ---- TPhoneService ----
    TPhoneServiceRole Role() const override;
    void AttachTransport(TBasicReader *transport, qint32 modelNumber) override;
    void DetachTransport() override;
    void SetModelNumber(qint32 modelNumber) override;
    // The disk side: the contacts, caller groups and labels in the phone's
    // cache folder (n7650pbkDisk.cpp).
    void SetPassword(const QByteArray &password) override;
    void LoadFromDisk(const QString &folder) override;
    bool SaveToDisk(const QString &folder, bool force, QString *error) override;
    bool IsModified() const override;
    // The phone has caller groups, kept in "CallerGroups.dat" beside the
    // contacts.
    virtual bool KeepsCallerGroups() const { return true; }

    TBasicReader *Transport() const { return Channel.Link(); }
    const TAgentChannel &AgentChannel() const { return Channel; }

    // ---- what the phone tree shows (n7650pbkNodes.cpp) ----
    QList<TServiceNode> CallerGroupNodes() const override;
    std::optional<TCallerGroupFacts> GetCallerGroup(const TNodeObject &object) const override;
    bool CallerGroupsModified() const override;
    bool ContactsModified() const override;
    bool IsGroupInUse(int group) const override { return TSymbianPhonebook::IsGroupInUse(group); }

    // ---- what the service keeps ----
    TSymbianPhonebook &Contacts() override { return *this; }
    const TSymbianPhonebook &Contacts() const override { return *this; }
    TSymbianCallerGroupList &CallerGroupList() override { return Groups; }
    const TSymbianCallerGroupList &CallerGroupList() const override { return Groups; }
    TFieldLabelList &FieldLabelList() override { return Labels; }
    const TFieldLabelList &FieldLabelList() const override { return Labels; }
    void SetImportOptions(TImportOptions *options) override { ImportOptions = options; }
    // The agent has no request that deletes a contact.
    bool DeletesContactsOnPhone() const override { return false; }
    bool WasReadFromPhone() const override { return WasRead; }
    qint32 LastDatabaseSize() const override { return DatabaseSize; }

    // Set by a 3/1 reply that reports the database open, cleared by a 3/3
    // reply that reports it closed.
    bool DatabaseOpen = false;
    // Between a 3/13 that read a header and its 3/15.
    bool ContactOpen = false;
    // Time-out of every request without one of its own, in ms.
    quint32 Timeout = DefaultTimeout;
    // The database size in bytes as 3/71 last reported it; -1 unknown.
    qint32 DatabaseSize = -1;
    // The running operation opened the database itself.
    bool OpenedHere = false;
    // A read of all contacts completed since the service was made.
    bool WasRead = false;
    // The user's import options (not owned); only the address-book exchange
    // reads them.
    TImportOptions *ImportOptions = nullptr;

    // ---- reading ----
    // Caller groups, every contact and the speed dials in one database
    // bracket: 0, pbOpenDatabaseError, or the failed step's negative code
    // made positive (6 for a cancel or an abort, 37 for a contact list that
    // could not be read, 31 for a link that broke under a contact, 21 under
    // a speed dial). The database is closed again on every path.
    qint32 ReadFromPhone(quint8 memory, bool smart, const TPhoneCallbacks &callbacks = {}) override;
    // 0, pbOpenDatabaseError, pbReadCallerGroupsError or
    // pbReadCallerGroupNameError. Only a complete read changes the groups:
    // then the list holds exactly the phone's, and contacts lose the others.
    qint32 ReadCallerGroups(bool standAlone);
    qint32 ReadCallerGroups() override { return ReadCallerGroups(true); }
    // 0, pbNoMemory (no link, busy, refused, no size, OnStart said no: the
    // finish callback is not called), pbInterrupted, pbReadContactsListError
    // or pbReadContactError. Each phone contact settles with the computer's
    // copy of its id (or, under an id new here, of its names) by the rule
    // between copies (link/copies/EntryCopies.h): the user's unwritten edit
    // stays, beside the phone's copy when the phone changed it too; a copy
    // the phone no longer lists goes unless the user changed it; the user's
    // own contacts stay as they are. A read that ends early leaves the
    // contacts it did not reach as they were.
    qint32 ReadAllContacts(quint8 memory, bool standAlone, bool smart, const TPhoneCallbacks &callbacks = {});
    // Reads one contact. `oldEntry` is the cached contact (or null): it
    // takes the phone's groups, and when the phone's copy is no newer than
    // `oldTime` it is kept (storage 0) and `newEntry` stays null; else the
    // contact read comes back in `newEntry`. 0, or 2 for a cancel, an abort
    // or a header that could not be read, or ContactLinkLost.
    qint32 ReadContact(qint32 id, TSymbianPhonebookEntry *oldEntry, std::unique_ptr<TSymbianPhonebookEntry> &newEntry,
                       quint8 memory, bool keepAll, TDateTime oldTime, const TPhoneCallbacks &callbacks, qint32 total,
                       qint32 index, qint32 added);
    // 0, -1 (no link, busy, refused) or the status of the position that
    // failed. Binds each position to the field of the phone contact whose
    // number it names.
    qint32 ReadSpeedDials(bool standAlone);
    // The database size, read afresh when the link is free; else the last.
    qint32 UpdateDatabaseSize() override;

    // ---- one request each ----
    int OpenDatabase();
    int CloseDatabase();
    // The caller groups the model accepts; false when the phone did not
    // answer, answered with its status alone (a closed or refusing
    // database) or cut the reply.
    bool ReadCallerGroupIDs(QList<qint32> &ids);
    // Every page from index 0; 0 or the failed page's status.
    int ReadContactIDs(QList<qint32> &ids);
    // One page: the next start index and the last-page flag.
    int ReadContactIDPage(quint16 start, QList<qint32> &ids, quint16 &next, bool &lastPage);
    int ReadContactHeader(qint32 id, TPBContactHeader &header);
    // The same for a header request's reply that came in a series.
    int ContactHeaderFromReply(const QByteArray &reply, TPBContactHeader &header);
    int EndReadContact();
    // 0 with the field filled, 1 for no such field, 255 without a reply.
    int ReadField(quint16 index, TSymbianPhoneNumber &field);
    // The same for a field request's reply that came in a series.
    int FieldFromReply(quint16 index, const QByteArray &reply, TSymbianPhoneNumber &field);
    // The requests of one open contact's fields.
    static QList<TAgentCall> FieldCalls(int fieldCount);
    // The phone path a field reply's file value names; empty for any other
    // value or a cut reply.
    static QString FileValuePath(const QByteArray &reply);
    int ReadCallerGroupName(qint32 id, QString &name);
    // Status 0 with the contact and number, 2 for a free position.
    int ReadSpeedDial(quint16 position, qint32 &contactId, QString &number);
    // 1 with the template contact's identifier, 0 for a short reply.
    int ReadDatabaseInfo(qint32 &templateId);
    // 0 with the size, 1 for a size below 1.
    int ReadDatabaseSize(qint32 &size);

    // The contacts that the last read of all contacts left read in part
    // (their UnreadFields): the next read reads them again.
    qint32 ContactsReadInPart = 0;
    // What the last read of all contacts settled, by the contacts' names;
    // the window tells the user of those the user changed that the phone
    // changed or deleted too (KeptBeside, KeptOnly: kept on the computer
    // only, marked, beside the phone's copy where there is one) and of
    // those the phone had numbered anew that nothing but their names tied
    // to the computer's copies (BoundByName).
    TCopiesReport ContactsReport;

    // What the last read or write of the caller groups settled, by the
    // groups' names; the window tells the user of those kept against the
    // phone's copy (renamed on both sides, or deleted on the phone and
    // renamed here: CallerGroupCopies.h).
    TCopiesReport GroupsReport;

    // The result ReadContact gives when the link broke under it.
    static constexpr qint32 ContactLinkLost = 3;

    // ---- writing (n7650pbkWrite.cpp) ----
    // The pauses of a long write.
    TPBWritePauses WritePauses;
    // A database pack after every this many written contacts.
    static constexpr qint32 WrittenPerPack = 10;
    // The longer pause after every this many written contacts.
    static constexpr qint32 WrittenPerBatch = 20;
    // From this many written contacts on, the write ends with a pack.
    static constexpr qint32 WrittenForFinalPack = 16;

    // Caller groups, the contacts (every one, or the changed ones) and the
    // changed speed-dial positions in one database bracket: the number of
    // contacts written, or the failed step's negative code. The database is
    // closed again on every path; the finish callback hears of the contacts
    // and speed-dial steps only.
    qint32 WriteToPhone(bool changedOnly, quint8 memory, bool pack, const TPhoneCallbacks &callbacks = {}) override;
    void SetMakeAgainQuestion(std::function<bool(const QStringList &names)> ask) override
    {
        OnMakeAgain = std::move(ask);
    }
    // Binds local groups to the phone's of the same name, takes over the
    // phone's others, renames and creates: 0, pbOpenDatabaseError,
    // pbReadCallerGroupsError, pbReadCallerGroupNameError,
    // pbWriteCallerGroupNameError or pbCreateCallerGroupError. A failure
    // leaves the groups it did not reach as they were.
    qint32 WriteCallerGroups(bool changedOnly, bool standAlone);
    qint32 WriteCallerGroups(bool changedOnly) override { return WriteCallerGroups(changedOnly, true); }
    // The number of contacts written, or a negative code. The contacts
    // written before a failure are committed on the phone and unchanged;
    // the others keep their Changed mark, and a new one whose commit did
    // not go through keeps its own id: what its create left on the phone
    // is finished by the next write (n7650pbkCreates.cpp). A contact the phone no longer
    // lists, or whose id the phone gave another contact, is not made again
    // unless the user changed it and OnMakeAgain says so; nothing is
    // written over the other contact, which comes in as a read brings it.
    // A contact changed on both sides since the two last agreed is settled
    // as a read settles it: the phone's copy comes in, the user's stays
    // beside it (KeptBeside in ContactsWriteReport). One the user did not change is left
    // for the next read.
    qint32 WriteContacts(bool changedOnly, quint8 memory, bool standAlone, const TPhoneCallbacks &callbacks = {});
    // WriteContact's result for a contact it left as it was, because the
    // phone's copy under its id is not the agreed one.
    static constexpr qint32 ContactNotWritten = 2;
    // One contact: 1 when something was sent for it, 0 when nothing had to
    // be, ContactNotWritten, or a negative code. `phoneIds` are the phone's
    // contacts. The write is conditional: a contact bound to the phone is
    // changed there only while the phone's copy (its header's time and
    // string UID, from the read the write makes anyway) is the one the two
    // last agreed on; else nothing is opened or sent and `met` (when given)
    // gets the phone's copy as a read keeps it. The contact's fields carry
    // their indexes on the phone afterwards, which is what the speed-dial
    // and field requests address.
    qint32 WriteContact(TSymbianPhonebookEntry *entry, const QList<qint32> &phoneIds, quint8 memory,
                        const TPhoneCallbacks &callbacks, qint32 total, qint32 index, qint32 written,
                        std::unique_ptr<TSymbianPhonebookEntry> *met = nullptr);
    // The number of changed positions handled, or a negative code. A
    // position bound to a contact the phone does not hold (one kept on the
    // computer) is left out, keeps its mark and is listed in
    // SpeedDialsLeftOut.
    qint32 WriteSpeedDials(bool standAlone);
    // The positions the last speed-dial write left out, for the window to
    // tell the user.
    QList<int> SpeedDialsLeftOut;
    // What the last read or write of the speed dials settled; the window
    // tells the user of the positions found changed here and on the
    // handset (KeptBeside, by number): the user's value stays, marked, and
    // the next write sends it.
    TCopiesReport SpeedDialsReport;
    // What each speed-dial position was when the phone and the computer
    // last agreed on it; kept in the cache folder beside the contacts.
    TSpeedDialCopies SpeedDialAgreement;
    // Asked by a write with the names of the contacts the user changed that
    // the phone no longer lists: true makes them on the phone again as new
    // contacts. Without it none is made again.
    std::function<bool(const QStringList &names)> OnMakeAgain;
    // What the last write of the contacts settled, by the contacts' names;
    // the window tells the user of those it found changed on the phone too
    // (KeptBeside: the phone's copy came in, the user's stays beside it,
    // as a read keeps it; a contact whose create the write found on the
    // phone beside a copy the user changed is among them) and of those
    // the phone no longer holds that it did not make again (NotMadeAgain).
    TCopiesReport ContactsWriteReport;
    // The names of the contacts whose birthday (or other date) without a
    // year the last write kept on the computer: a phone stores whole dates,
    // and one sent would show a year nobody gave. For the window to tell.
    QStringList DatesKeptHere;
    // 0, pbOpenDatabaseError or minus the agent's status.
    qint32 PackDatabase() override;
    // In every contact (changedOnly: every changed one) the first `oldId`
    // among its groups becomes `newId`.
    void ReplaceGroupID(qint32 oldId, qint32 newId, bool changedOnly);

    // ---- one writing request each (n7650pbkWriteRequests.cpp) ----
    int AddToGroup(qint32 contactId, qint32 groupId);
    int RemoveFromGroup(qint32 contactId, qint32 groupId);
    int CompactDatabase();
    // 0 with the new group's identifier, 1 when the phone gave none.
    int CreateCallerGroup(const QString &name, qint32 &groupId);
    int RenameCallerGroup(qint32 groupId, const QString &name);
    // The container's SetSpeedDial binds a position locally; this one asks
    // the phone to.
    using TSymbianPhonebook::SetSpeedDial;
    int SetSpeedDial(qint32 contactId, quint16 fieldIndex, quint16 position);
    int ClearSpeedDial(qint32 contactId, quint16 position);
    int OpenContactForEdit(qint32 contactId);
    // Drops the changes of the contact open for changes, uncommitted: the
    // phone keeps it as it was. 0, or the status of the step that failed.
    int CancelOpenContact();
    // The status; the time and string UID stay as they were where the reply
    // carries none.
    int CommitContact(TDateTime &modified, QString &stringUid);
    int DeleteField(quint16 index);
    // The status (pbFieldNotSent when the value could not travel), and the
    // new field's identifier (0 when the phone gave none).
    int AddField(const TPBNewField &field, qint32 &fieldId);
    int UpdateField(const TPBFieldUpdate &update);
    // 0 with the new contact's identifier, 1 when the phone gave none,
    // pbNoReply when no reply came (the phone may have made the contact).
    int CreateContact(qint32 &contactId);

    // The most data one field may carry: the agent hands a field back in
    // one frame, whose payload length is 16 bits, with room left for the
    // field's other parts.
    static constexpr qsizetype MaxFieldData = 65535 - 1024;
    // The file a field's data travels in, in the agent's folder.
    static const QString FieldFileName;
    // The phone path of a "file://" picture reference (or the text as it
    // is without the prefix).
    static QString PicturePath(const QString &reference);
    // The path lies in the agent's folder, where the program may replace
    // and remove files; anywhere else is the user's.
    bool InAgentFolder(const QString &path) const;

private:
    // "SpeedDials.dat" of the cache folder (n7650pbkDisk.cpp); a load marks
    // the positions bound otherwise than agreed as the user's changes.
    void LoadSpeedDialAgreement(const QString &folder);
    bool SaveSpeedDialAgreement(const QString &folder, QString *error);

    // The database bracket of one operation (n7650pbkRead.cpp).
    class TDatabaseBracket;
    // A read of all contacts sends each contact's end together with the next
    // contact's header (n7650pbkCopies.h).
    class TDeferredContactEnds;
    // The service's side of the loop between copies: how a read and a write
    // bind, compare and settle the phone's copy of a contact with the
    // computer's (n7650pbkCopies.h).
    class TContactCopies;

    // The phone's own labels, from its template contact (a read of all
    // contacts begins with them); throws TPBException when it cannot be
    // read.
    void ReadTemplateLabels(quint8 memory);
    // The header of the next contact, sent together with the end of the
    // contact before it when that end is still to go.
    int ReadNextContactHeader(qint32 id, TPBContactHeader &header);
    void SendPendingContactEnd();
    // While set, ReadContact leaves the end of a contact without a picture
    // to go out with the next contact's header; ContactEndPending says one
    // waits.
    bool DeferContactEnd = false;
    bool ContactEndPending = false;
    // The contact a read of all contacts opens next. Once the agent keeps a
    // series in order, the end of a contact and that header travel behind
    // its fields, and the header's reply waits in ContactAhead while the
    // contact stands open on the phone.
    std::optional<qint32> ContactAfter;
    struct TContactAhead
    {
        qint32 Id = 0;
        QByteArray Reply;
        bool Open = false;
    };
    TContactAhead ContactAhead;
    // The end and the next header behind a contact's fields, when they may
    // go; none otherwise.
    QList<TAgentCall> ContactTail() const;
    // Takes the replies of that tail (at `at`): the next contact stands open
    // with its header kept, or nothing is open.
    void SettleContactTail(const QList<QByteArray> &replies, qsizetype at);
    // The files a contact's fields name are fetched, and asked for again,
    // while it is open: after a tail the contact ahead closes and this one
    // opens again. False when it could not.
    bool ReopenAfterTail(qint32 id);

    QByteArray Request(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs)
    {
        return Channel.Request(request, payload, timeoutMs);
    }
    // Replaces a file on the phone with the bytes: fsDone or a failure.
    int PutFieldFile(const QString &path, const QByteArray &bytes);
    // The bytes a field's data travels as: whole when they fit, a picture
    // scaled and re-encoded until it does; empty when nothing fits.
    QByteArray FieldDataToSend(const TSymbianPhoneNumber &field) const;
    // Waits `ms` serving the event queue; ends at once when `stopAsked`
    // says the user (or the program's end) stopped the operation, so that
    // a stop never waits out a pause.
    void Pause(qint32 ms, const std::function<bool()> &stopAsked);
    // The plan's field requests for one open contact, and the UIQ name
    // fields; false when the phone refused one or its value could not
    // travel.
    bool WriteFieldActions(TSymbianPhonebookEntry &entry, TSymbianPhonebookEntry &phoneCopy,
                           const TFieldActionScheduler &plan);
    bool AddFieldFor(const TSymbianPhoneNumber &field, qint32 &fieldId);
    bool DeleteFieldFor(const TSymbianPhoneNumber &field);
    bool UpdateFieldFor(const TSymbianPhoneNumber &newField, const TSymbianPhoneNumber &oldField);
    bool LinkAlive() const { return Channel.Alive(); }
    // The empty contacts a create whose reply was lost left on the phone,
    // found among `phoneIds`, lowest first, for the write to fill instead
    // of creating more.
    QList<qint32> FindUnansweredCreates(const QList<qint32> &phoneIds);
    // The phone's contact `id` holds no field: a create that got no
    // further. Throws when the link gives no answer.
    bool EmptyOnPhone(qint32 id);
    // The contacts a write sends (every one, or the changed ones), but those
    // it found gone from the phone and does not make again.
    QList<TSymbianPhonebookEntry *> ContactsToWrite(bool changedOnly,
                                                   const QSet<const TSymbianPhonebookEntry *> &notAgain);
    // The contacts the user took out stay on the phone, as the agent deletes
    // none: a write has met them, and their marks clear.
    void KeepRemovedOnPhone();
    // OnMakeAgain's answer for the names; no without a question or when
    // asking failed.
    bool AskMakeAgain(const QStringList &names);
    // False when the phone has the picture's file and its bytes did not
    // come.
    bool FetchPicture(TSymbianPhoneNumber &field);
    // False when the value's file did not come whole.
    bool FetchValueFile(const QString &path, TSymbianPhoneNumber &field);

    // A create's reply was lost: the phone may hold an empty contact above
    // this identifier (the highest it listed before the create) that no
    // contact here knows. Kept until a write has filled what it found.
    std::optional<qint32> UnansweredCreateAbove;
    // The empty contacts of lost creates the running write fills first.
    QList<qint32> RecordsToReuse;

    // ---- creates in doubt (n7650pbkCreates.cpp) ----
    // A create of a contact on the phone, noted in "ContactCreates.dat" of
    // the cache folder before its request goes out and kept until the cache
    // holds the contact bound to what the phone made: a kill, a cut link, a
    // lost answer or a refused commit between the create and the cache's
    // save leaves a contact on the phone that the next write then proves to
    // be ours and finishes, rather than making the contact a second time.
    struct TCreateInDoubt
    {
        // The contact's id here before the create (below 1); 0 for an empty
        // contact of ours that no contact here waits for.
        qint32 LocalId = 0;
        // What the contact held as the create went out (ContentDigest).
        QByteArray Digest;
        // The highest id the phone listed before the create.
        qint32 HighestBefore = 0;
        // The id the phone gave; 0 while its answer has not come.
        qint32 PhoneId = 0;
        // This run committed the contact and bound it (not kept on disk:
        // the save of the cache that holds the binding settles it).
        bool Bound = false;
    };
    QList<TCreateInDoubt> CreatesInDoubt;
    // The cache folder the record is kept in, as the last load or save
    // named it.
    QString CreatesFolder;
    // The contacts the running write finishes on the phone contact a
    // create of theirs left, by that contact's id.
    QHash<const TSymbianPhonebookEntry *, qint32> HalfMadeOf;
    void LoadCreatesInDoubt(const QString &folder);
    // Writes the record (removes it when empty); false when it could not.
    bool KeepCreatesInDoubt();
    // Notes the contact's create (its phone id 0 while unknown) and keeps
    // the record; false when it could not be kept.
    bool NoteCreate(const TSymbianPhonebookEntry &entry, qint32 localId, qint32 highestBefore, qint32 phoneId);
    // Before a write: each create in doubt meets what the phone lists
    // (`phoneIds`). A contact whose create left a phone contact is bound to
    // it for the write to finish (HalfMadeOf); the empty contacts of ours
    // that no contact waits for are returned, lowest first, to be filled.
    // A contact whose create left a copy the user changed here since a
    // read brought it in stays on the computer only, beside it: `report`
    // names it (KeptBeside).
    QList<qint32> SettleCreatesInDoubt(const QList<qint32> &phoneIds, TCopiesReport &report);
    // The phone's copy of a contact a create of ours left holds nothing but
    // what the contact holds (or held as the create went out).
    static bool HoldsOnlyOurs(const TSymbianPhonebookEntry &ours, const TSymbianPhonebookEntry &phone,
                              const QByteArray &digestSent);
    // Before a read lists the contacts: each create in doubt meets the
    // phone's contact it left. One that holds nothing but what our contact
    // holds is bound to it (the create went through); an empty one of ours
    // is kept out of the read (HalfMadeHidden) for the next write to fill.
    // Throws TPBException when the link gives no answer.
    void SettleCreatesAtRead();
    // The phone's empty contacts that creates of ours left: the running
    // read does not bring them in as contacts.
    QSet<qint32> HalfMadeHidden;
    // Our contact a create in doubt was for, among those bound to nothing
    // on the phone and not `taken`: by its id here, else by what it held as
    // it was sent; none when it is gone.
    TSymbianPhonebookEntry *ContactOfCreate(const TCreateInDoubt &create,
                                            const QSet<const TSymbianPhonebookEntry *> &taken);
    // What the contact held as the create that left `phoneId` went out.
    QByteArray CreateDigestOf(qint32 phoneId) const;
    // Once the cache holds the contacts bound: their creates are settled.
    void ForgetSettledCreates();
    // The ids of the contacts the running write found gone from the phone
    // and does not make again: no speed dial is set on them.
    QSet<qint32> IdsNotOnPhone;

    TAgentChannel Channel;
    IPhone *Owner = nullptr;
    T7650System *SystemService = nullptr;
    TSymbianCallerGroupList Groups;
    TFieldLabelList Labels;
    // "DefLabels.dat" when a load did not read it whole and could not set it
    // aside.
    TUnreadCacheFiles UnreadLabelsFile;
};
