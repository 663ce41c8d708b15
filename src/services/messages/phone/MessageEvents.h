#pragma once
// The phone's message events as the messages service and the messages window
// share them: the event record, the handlers' shape, and the lock-guarded
// lists that the events thread and the UI thread both reach (the events
// waiting for the window, the new messages the window took over, and the sent
// messages watched until the phone reports them sent or failed).
//
// Every list operation takes the list's lock for its own length and hands
// out copies, so no caller holds a record that another thread may delete.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// The event kinds of the phone's records.
enum TMessageEventKind : int {
    mekNewEntry = 1,
    mekEntryChanged = 2,
    mekEntryMoved = 3,
};

using TMessageEventHandler =
    std::function<void(qint32 entryId, qint32 folderId, qint32 oldFolderId, int kind, bool &handled)>;

struct TMessageEventData
{
    qint32 Kind = 0;
    qint32 EntryId = 0;
    qint32 FolderId = 0;
    // The folder a moved entry came from; 0 for the other kinds.
    qint32 OldFolderId = 0;
    // Set by the messages window on a new-message event it has taken over.
    bool Noticed = false;
};

struct TOutboxMessage
{
    qint32 EntryId = 0;
    QString Description;
    QString Details;
    quint8 SendingState = 0;
};

// The window's three handlers, one for each kind of event it acts on.
enum class TMessageEventSlot {
    None,
    NewMessage,   // kind 1 in the Inbox
    MessageSent,  // kind 2 in Sent
    MovedToSent,  // kind 3 into Sent from the Outbox or Drafts
};

// Which handler an event goes to; None for the events nobody acts on.
TMessageEventSlot EventSlotOf(const TMessageEventData &event);

// A list of records with an EntryId behind one lock.
template <typename Record>
class TLockedRecordList
{
public:
    int GetCount() const
    {
        std::lock_guard lock(Lock);
        return int(Records.size());
    }
    std::optional<Record> Get(int index) const
    {
        std::lock_guard lock(Lock);
        if (index < 0 || index >= int(Records.size()))
            return std::nullopt;
        return Records[size_t(index)];
    }
    // The first record of that entry.
    std::optional<Record> Find(qint32 entryId) const
    {
        std::lock_guard lock(Lock);
        for (const Record &record : Records) {
            if (record.EntryId == entryId)
                return record;
        }
        return std::nullopt;
    }
    void Delete(int index)
    {
        std::lock_guard lock(Lock);
        if (index >= 0 && index < int(Records.size()))
            Records.erase(Records.begin() + index);
    }
    void Clear()
    {
        std::lock_guard lock(Lock);
        Records.clear();
    }

protected:
    void Append(Record record)
    {
        std::lock_guard lock(Lock);
        Records.push_back(std::move(record));
    }
    // Applies `change` to the record at `index` or to the first record of an
    // entry; false when there is none.
    template <typename Change>
    bool ChangeAt(int index, Change &&change)
    {
        std::lock_guard lock(Lock);
        if (index < 0 || index >= int(Records.size()))
            return false;
        change(Records[size_t(index)]);
        return true;
    }
    template <typename Change>
    bool ChangeFirst(qint32 entryId, Change &&change)
    {
        std::lock_guard lock(Lock);
        for (Record &record : Records) {
            if (record.EntryId == entryId) {
                change(record);
                return true;
            }
        }
        return false;
    }

    mutable std::mutex Lock;
    std::vector<Record> Records;
};

class TReceivedEventsList : public TLockedRecordList<TMessageEventData>
{
public:
    static TMessageEventData CreateEvent(qint32 entryId, qint32 folderId, int kind, qint32 oldFolderId);
    // Appends a record and wakes a thread waiting for one.
    void AddEvent(qint32 entryId, qint32 folderId, int kind, qint32 oldFolderId);
    void AddEvent(const TMessageEventData &event);
    // All at once, so that a waiting thread sees them together.
    void AddEvents(const QList<TMessageEventData> &events);
    std::optional<TMessageEventData> GetEvent(int index) const { return Get(index); }
    std::optional<TMessageEventData> FindEvent(qint32 entryId) const { return Find(entryId); }
    // Marks the first record of the entry as taken over by the window.
    bool SetNoticed(qint32 entryId);
    void DeleteEvent(int index) { Delete(index); }

    // For the thread that works the list off: waits until the list holds a
    // record or `stop` turns true. Both AddEvent and Wake end the wait.
    void WaitForEvents(const std::function<bool()> &stop);
    // Waits `pause`, ended early only when `stop` turns true.
    void Pause(std::chrono::milliseconds pause, const std::function<bool()> &stop);
    // Ends the waits above so they look at their condition again.
    void Wake();

private:
    std::condition_variable Changed;
};

class TOutboxMessagesList : public TLockedRecordList<TOutboxMessage>
{
public:
    static TOutboxMessage CreateMessage(qint32 entryId, const QString &description, quint8 sendingState,
                                        const QString &details);
    void AddMessage(qint32 entryId, const QString &description, quint8 sendingState, const QString &details);
    std::optional<TOutboxMessage> GetMessage(int index) const { return Get(index); }
    std::optional<TOutboxMessage> FindMessage(qint32 entryId) const { return Find(entryId); }
    bool SetSendingState(int index, quint8 state);
    void DeleteMessage(int index) { Delete(index); }
};
