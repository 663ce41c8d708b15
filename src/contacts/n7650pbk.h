#pragma once
// T7650Phonebook: the contacts service of one phone. It is the phone's
// contact container and talks to the agent's contacts database (request
// group 3) to fill it: caller groups, every contact with its fields, the
// phone's own field labels (from its template contact), the speed dials and
// the database size. The phone owns the service, hands it the link when it
// connects and takes the link away when it breaks; the service owns its
// caller groups and field labels, which the container points at.
//
// Every operation that chains requests holds the link's Busy flag for its
// run and refuses while another holds it. The link may break inside any
// wait (a request waits with the event queue running), so the transport is
// looked at again after every request. Nothing here throws to the caller;
// the windows learn of progress and failures only through the callbacks.
// Contact data never go to the trace log.

#include "contacts/CallerGroupNodes.h"
#include "contacts/CallerGroups.h"
#include "contacts/FieldLabels.h"
#include "contacts/Phonebook.h"
#include "link/core/DateTimeValue.h"
#include "link/phone/PhoneService.h"
#include "link/transport/AgentRequests.h"
#include "platform/Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class IPhone;
class T7650System;
class TBasicReader;
class TImportOptions;
class TSymbianPhonebookEntry;
class TSymbianPhoneNumber;

// Results of the operations that chain requests (the request operations
// answer 0, the agent's status byte or pbNoReply). The finish callback turns
// the negative ones into messages (PBResultText).
enum : int {
    pbDone = 0,
    pbAccessError = -1,
    pbMemoryParametersError = -2,
    pbCheckingConnection = -3,
    pbNotNow = -4,
    pbNoMemory = -5,
    pbInterrupted = -6,
    pbDeleteCancelled = -7,
    pbOpenDatabaseError = -10,
    pbReadCallerGroupsError = -11,
    pbReadCallerGroupNameError = -12,
    pbWriteCallerGroupNameError = -13,
    pbCreateCallerGroupError = -14,
    pbReadSpeedDialError = -21,
    pbWriteSpeedDialError = -22,
    pbDeleteSpeedDialError = -23,
    pbReadContactError = -31,
    pbCreateContactError = -32,
    pbModifyContactError = -33,
    pbSaveContactError = -34,
    pbRemoveFromGroupError = -35,
    pbAddToGroupError = -36,
    pbReadContactsListError = -37,
    pbDeleteContactError = -38,
    // No link, or no reply.
    pbNoReply = 255,
};

// The operation a callback reports on.
enum : int { pbOpRead = 0, pbOpWrite = 1, pbOpDelete = 2 };

// The message the main window shows for a negative result of an operation
// (pbOpRead ...); empty for the others.
QString PBResultText(int result, int operation);

// Raised inside the service to leave a chain of requests; its message is
// the result the operation ends with, as decimal text. It never leaves the
// service.
class TPBException : public Zandrel::Exception
{
public:
    explicit TPBException(int result) : Zandrel::Exception(QString::number(result)), Result(result) {}
    int Result;
};

// The memory a contact operation works on: it only chooses the texts of the
// main window's messages.
enum : quint8 { pbPhoneMemory = 0, pbSIMCard = 1 };
// What the error callback chooses.
enum : int { pbActionIgnore = 0, pbActionRetry = 1, pbActionAbort = 2 };

// The four callbacks of a contact loop; each may be empty. Whatever a
// callback throws is swallowed at the call.
using TPBStartEvent = std::function<void(IPhone *phone, int memory, int operation, bool &continueOn)>;
using TPBProgressEvent =
    std::function<void(IPhone *phone, int memory, int operation, qint32 total, qint32 index, qint32 added, bool &cancel)>;
using TPBErrorEvent = std::function<void(IPhone *phone, int memory, int operation, qint32 index, qint32 &action)>;
using TPBFinishEvent = std::function<void(IPhone *phone, int memory, int operation, qint32 &result)>;

struct TPBCallbacks
{
    TPBProgressEvent OnProgress;
    TPBErrorEvent OnError;
    TPBStartEvent OnStart;
    TPBFinishEvent OnFinish;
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

class T7650Phonebook : public TSymbianPhonebook, public TPhoneService, public ICallerGroupNodes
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

    TBasicReader *Transport() const { return Link; }

    // ---- what the phone tree shows (n7650pbkNodes.cpp) ----
    QList<TServiceNode> CallerGroupNodes() const override;
    std::optional<TCallerGroupFacts> GetCallerGroup(const TNodeObject &object) const override;
    bool CallerGroupsModified() const override;
    bool ContactsModified() const override;
    bool IsGroupInUse(int group) const override { return TSymbianPhonebook::IsGroupInUse(group); }

    // ---- what the service keeps ----
    TSymbianCallerGroupList &CallerGroupList() { return Groups; }
    const TSymbianCallerGroupList &CallerGroupList() const { return Groups; }
    TFieldLabelList &FieldLabelList() { return Labels; }
    const TFieldLabelList &FieldLabelList() const { return Labels; }

    // Set by a 3/1 reply that reports the database open, cleared by a 3/3
    // reply that reports it closed.
    bool DatabaseOpen = false;
    // Between a 3/13 that read a header and its 3/15.
    bool ContactOpen = false;
    // Time-out of every request without one of its own, in ms.
    quint32 Timeout = DefaultTimeout;
    QByteArray LastReply;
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
    qint32 ReadFromPhone(quint8 memory, bool smart, const TPBCallbacks &callbacks = {});
    // 0, pbOpenDatabaseError, pbReadCallerGroupsError or
    // pbReadCallerGroupNameError. Only a complete read changes the groups:
    // then the list holds exactly the phone's, and contacts lose the others.
    qint32 ReadCallerGroups(bool standAlone);
    // 0, pbNoMemory (no link, busy, refused, no size, OnStart said no: the
    // finish callback is not called), pbInterrupted, pbReadContactsListError
    // or pbReadContactError. Contacts the phone no longer lists become local;
    // a read that ends early leaves the contacts it did not reach as they
    // were.
    qint32 ReadAllContacts(quint8 memory, bool standAlone, bool smart, const TPBCallbacks &callbacks = {});
    // Reads one contact. `oldEntry` is the cached contact (or null): it
    // takes the phone's groups, and when the phone's copy is no newer than
    // `oldTime` it is kept (storage 0) and `newEntry` stays null; else the
    // contact read comes back in `newEntry`. 0, or 2 for a cancel, an abort
    // or a header that could not be read, or ContactLinkLost.
    qint32 ReadContact(qint32 id, TSymbianPhonebookEntry *oldEntry, std::unique_ptr<TSymbianPhonebookEntry> &newEntry,
                       quint8 memory, bool keepAll, TDateTime oldTime, const TPBCallbacks &callbacks, qint32 total,
                       qint32 index, qint32 added);
    // 0, -1 (no link, busy, refused) or the status of the position that
    // failed. Binds each position to the field of the phone contact whose
    // number it names.
    qint32 ReadSpeedDials(bool standAlone);
    // The database size, read afresh when the link is free; else the last.
    qint32 UpdateDatabaseSize();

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
    int EndReadContact();
    // 0 with the field filled, 1 for no such field, 255 without a reply.
    int ReadField(quint16 index, TSymbianPhoneNumber &field);
    int ReadCallerGroupName(qint32 id, QString &name);
    // Status 0 with the contact and number, 2 for a free position.
    int ReadSpeedDial(quint16 position, qint32 &contactId, QString &number);
    // 1 with the template contact's identifier, 0 for a short reply.
    int ReadDatabaseInfo(qint32 &templateId);
    // 0 with the size, 1 for a size below 1.
    int ReadDatabaseSize(qint32 &size);

    // The result ReadContact gives when the link broke under it.
    static constexpr qint32 ContactLinkLost = 3;

private:
    // The database bracket of one operation (n7650pbkRead.cpp).
    class TDatabaseBracket;

    QByteArray Request(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs);
    bool LinkAlive() const;
    void FetchPicture(TSymbianPhoneNumber &field);
    void FetchValueFile(const QString &path, TSymbianPhoneNumber &field);

    TBasicReader *Link = nullptr;
    std::weak_ptr<const void> LinkLife;
    IPhone *Owner = nullptr;
    T7650System *SystemService = nullptr;
    TSymbianCallerGroupList Groups;
    TFieldLabelList Labels;
};
