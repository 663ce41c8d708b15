#pragma once
// The phone's event log (calls, messages, data sessions ...): T7650Log reads
// it through the agent's log requests (group 5) into a list of
// TLogEventRecord, keeps the events that have gone from the phone (marked
// NotOnPhone, shown as deleted), deletes events on the phone and caches the
// list in "Callslog.dat" (CallsLogFile.cpp).
//
// A read that does not reach its end (a cancel, a link that broke) leaves
// the list exactly as it was: an answer that never came is not taken for
// "no events", so the history of events gone from the phone survives.

#include "link/core/DateTimeValue.h"
#include "link/phone/AgentChannel.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/UnreadableFiles.h"
#include "link/transport/AgentRequests.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IPhone;
class TBasicReader;
class T7650Log;

// One event as the phone reports it.
class TLogRecord
{
public:
    virtual ~TLogRecord() = default;

    // "out,in" traffic as 8-bit decimal text.
    QByteArray DataText;
    qint32 EventId = 0;
    quint8 EventType = 0;
    QString FirstText;
    qint32 Duration = 0;
    QString DirectionText;
    QString Number;
    QString FourthText;
    // Shown as the description of short-message events.
    QString SubjectText;
    QString Party;
    TDateTime Time = 0;
    qint32 ExtraNumber = 0;
    quint16 ExtraWord = 0;
    qint32 BytesSent = 0;
    qint32 BytesReceived = 0;
};

// Directions GetDirection answers.
enum : int { logIncoming = 0, logOutgoing = 1, logMissed = 2, logOtherDirection = 3 };

// One cached event.
class TLogEventRecord : public TLogRecord
{
public:
    T7650Log *Log = nullptr;
    // Gone from the phone; kept in the list and shown as deleted.
    bool NotOnPhone = false;

    // 0 incoming, 1 outgoing, 2 missed, 3 other.
    int GetDirection() const;
    // See T7650Log::DeleteEvent; with `remove` this record may be destroyed.
    bool DeleteFromPhone(bool remove);
};

// The event type code of an event-type uid; 0 for one not known.
quint8 MapLogEventType(quint32 uid);

// The progress of a read: (total, current, set-position flag, kind 0, cancel).
using TLogReadProgress = std::function<void(int total, int current, bool setPosition, int kind, bool &cancel)>;

// The agent's log requests.
class T7650LogInt
{
public:
    static constexpr quint32 DefaultTimeout = 5000;
    // ReadCount without a link or without a reply.
    static constexpr int NoAnswer = -255;

    enum class TCursor { Event, End, NoAnswer };

    virtual ~T7650LogInt() = default;

    quint32 Timeout = DefaultTimeout;
    // Named to the callbacks; not owned, may be null.
    IPhone *Phone = nullptr;

    // The link (not owned); set at connect, cleared at disconnect.
    void SetTransport(TBasicReader *transport);
    TBasicReader *Transport() const { return Channel.Link(); }
    const TAgentChannel &AgentChannel() const { return Channel; }
    bool LinkAlive() const { return Channel.Alive(); }

    // The number of events; -1 for a reply too short to hold it, NoAnswer
    // without a link or a reply.
    int ReadCount();
    // Moves the agent's current event to the first or the next one.
    TCursor ReadFirst();
    TCursor ReadNext();
    // The current event's texts, numbers and data; none when one of the
    // requests got no reply, or the agent's refusal, or numbers too short.
    std::unique_ptr<TLogRecord> ReadCurrentEvent();
    // One event read and the step past it.
    struct TLogStep
    {
        std::unique_ptr<TLogRecord> Record;  // none when a read got no reply
        TCursor Next = TCursor::NoAnswer;    // the step's answer; NoAnswer without a record
    };
    // The current event and up to `most` - 1 after it, each with the step
    // past it, in as few series as the agent allows. The list ends with the
    // first step that has no record or does not reach another event.
    std::vector<TLogStep> ReadEventsAndStep(int most);
    // True when the phone deleted the event.
    bool DeleteOnPhone(qint32 eventId);
    // Why the last DeleteOnPhone did not delete: the magnitude of the
    // phone's error code (14 the log is in use), NoDeleteAnswer without a
    // reply, 0 after a delete or a refusal that gave no reason.
    int LastDeleteRefusal = 0;
    static constexpr int NoDeleteAnswer = 255;
    // One of the phone's own texts; empty when it has none.
    QString GetPhoneString(quint32 stringId);
    // The same, none when the agent refused it or no reply came.
    std::optional<QString> ReadPhoneString(quint32 stringId);

protected:
    QByteArray Request(TAgentRequest request, const QByteArray &payload = QByteArray())
    {
        return Channel.Request(request, payload, qint32(Timeout));
    }
    static TCursor CursorFromReply(const QByteArray &reply);

    TAgentChannel Channel;
};

class T7650Log : public T7650LogInt
{
public:
    static inline const QString CacheFileName = QString::fromLatin1(CallsLogFileName);
    // The phone's direction names beside the cache: the events keep the
    // phone's own texts, which read as a direction only against these.
    static inline const QString DirectionNamesFileName = QString::fromLatin1(CallsLogNamesFileName);

    explicit T7650Log(IPhone *phone = nullptr);
    ~T7650Log() override;
    T7650Log(const T7650Log &) = delete;
    T7650Log &operator=(const T7650Log &) = delete;

    TLogReadProgress OnProgress;
    // The cache file needs writing.
    bool Modified = false;
    bool LoadError = false;
    // The phone's upper-case names of incoming, outgoing and missed; the
    // fourth is empty.
    std::array<QString, 4> PhoneDirectionNames;
    // PhoneDirectionNames changed since they were loaded or saved.
    bool DirectionNamesModified = false;
    std::array<QString, 4> DefaultDirectionNames;
    // The clock that names a damaged cache file set aside; tests fix it.
    std::function<QDateTime()> Clock;

    int GetCount() const { return int(Events.size()); }
    TLogEventRecord *GetEvent(int index) const;

    // The phone's direction names, read again; a name the agent does not
    // give keeps its old text.
    void InitDirectionNames();
    // A new cached event from the record (which it takes over).
    static std::unique_ptr<TLogEventRecord> ConvertRecord(std::unique_ptr<TLogRecord> record);

    // Reads the phone's log into the list, in the phone's order. True when
    // the read reached its end; otherwise the list is as it was before.
    bool ReadFromPhone(bool fullReload);

    // The index of the cached event with the same id and the same contents,
    // -1 when there is none.
    int FindSameEvent(const TLogRecord &event) const;
    int IndexOfId(qint32 eventId) const;

    // An event already gone from the phone counts as deleted; otherwise the
    // phone deletes it and it becomes NotOnPhone. When that succeeded and
    // `remove` was given, or it was gone already, it leaves the list (and is
    // destroyed). Modified is set by every success.
    bool DeleteEvent(TLogEventRecord *event, bool remove);
    void MarkAllMissing();
    void ClearEvents();
    // Appends an event made elsewhere (a cache file, a test).
    TLogEventRecord &AddEvent(std::unique_ptr<TLogEventRecord> event);

    // "Callslog.dat": written as version 2; versions 1 and 2 are read.
    void SaveToStream(QIODevice &device) const;
    QByteArray SaveToBytes() const;
    // Takes the events at once and writes them on the cache-save worker
    // (link/store/CacheSaves.h) while the event loop runs: the list may
    // change or go meanwhile, and the file holds it as it was at the call.
    bool SaveToFile(const QString &path, QString *error = nullptr) const;
    // Sets LoadError when the data end inside an event; the events read
    // before stay. Another tag leaves the list as it is, and gives false.
    bool LoadFromBytes(const QByteArray &bytes);
    // A damaged file, or one that is no call log, is renamed to its ".err"
    // name. False when the file does not exist or cannot be read.
    bool LoadFromFile(const QString &path);
    // Before a save to `path`: false, with the reason, while it is the
    // damaged file that could not be renamed at load and still cannot be;
    // writing over it would lose the events behind the damage.
    bool KeepUnreadCacheFile(const QString &path, QString *error);
    // The direction names file: a tag and the three names as the cache's
    // strings. A missing or damaged file leaves the names empty (false for
    // damaged bytes).
    QByteArray DirectionNamesToBytes() const;
    bool LoadDirectionNamesFromBytes(const QByteArray &bytes);
    bool SaveDirectionNamesToFile(const QString &path, QString *error = nullptr) const;
    void LoadDirectionNamesFromFile(const QString &path);
    // The name a damaged file is set aside under at `now`.
    static QString DamagedFileName(const QString &path, const QDateTime &now);
    // The same, told apart by "_1", "_2" ... before ".err" from the second
    // `suffix` on (earlier copies of the same second are kept).
    static QString DamagedFileName(const QString &path, const QDateTime &now, int suffix);

private:
    friend class TLogReadRun;
    QDateTime Now() const;
    // The damaged cache that could not be renamed.
    TUnreadCacheFiles UnreadCacheFiles{&T7650Log::DamagedFileName};
    void RebuildIdIndex() const;
    void ReplaceEvents(std::vector<std::unique_ptr<TLogEventRecord>> events);

    std::vector<std::unique_ptr<TLogEventRecord>> Events;
    // Positions of the events by id, kept in step with the list during a
    // read so that each event is matched without scanning the list.
    mutable QHash<qint32, QList<int>> IdIndex;
    mutable bool IdIndexValid = false;
};
