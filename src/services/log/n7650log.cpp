// The event log's list: event types and directions, the read from the phone
// with its merge into the cached events, and deletions.

#include "services/log/n7650log.h"

#include "link/core/Guarded.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace {

// The text before the first comma and the text after it; a missing or bad
// number is 0, and no comma gives 0 and 0.
void SplitDataText(const QByteArray &text, qint32 &sent, qint32 &received)
{
    sent = 0;
    received = 0;
    const qsizetype comma = text.indexOf(',');
    if (comma < 0)
        return;
    bool ok = false;
    const qint32 out = text.left(comma).trimmed().toInt(&ok);
    sent = ok ? out : 0;
    const qint32 in = text.mid(comma + 1).trimmed().toInt(&ok);
    received = ok ? in : 0;
}

bool SameContents(const TLogRecord &a, const TLogRecord &b)
{
    return a.EventId == b.EventId && a.EventType == b.EventType && a.FirstText == b.FirstText
        && a.DirectionText == b.DirectionText && a.Number == b.Number && a.FourthText == b.FourthText
        && a.SubjectText == b.SubjectText && a.Party == b.Party && a.Duration == b.Duration && a.Time == b.Time
        && a.ExtraNumber == b.ExtraNumber && a.ExtraWord == b.ExtraWord;
}

void ProcessEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

quint8 MapLogEventType(quint32 uid)
{
    switch (uid) {
    case 0x1000550D: return 1;
    case 0x10005566: return 2;
    case 0x10005567: return 3;
    case 0x1000595F:
    case 0x101F8EB7: return 4;
    case 0x10005568: return 5;
    case 0x10005569: return 6;
    case 0x1000585E: return 7;
    case 0x10008F8E: return 8;
    case 0x10008F8F: return 9;
    default: return 0;
    }
}

int TLogEventRecord::GetDirection() const
{
    if (!Log)
        return logOtherDirection;
    const QString text = DirectionText.toUpper();
    int direction = logOtherDirection;
    for (int slot = 0; slot < 4; ++slot)
        if (text == Log->PhoneDirectionNames[size_t(slot)] || text == Log->DefaultDirectionNames[size_t(slot)])
            direction = slot;
    return direction;
}

bool TLogEventRecord::DeleteFromPhone(bool remove)
{
    return Log && Log->DeleteEvent(this, remove);
}

// ---- T7650Log ----------------------------------------------------------------------------

T7650Log::T7650Log(IPhone *phone)
{
    Phone = phone;
    DefaultDirectionNames = {QStringLiteral("INCOMING"), QStringLiteral("OUTGOING"), QStringLiteral("MISSED CALL"),
                             QString()};
}

T7650Log::~T7650Log() = default;

TLogEventRecord *T7650Log::GetEvent(int index) const
{
    return index >= 0 && index < GetCount() ? Events[size_t(index)].get() : nullptr;
}

void T7650Log::InitDirectionNames()
{
    const std::array<QString, 4> before = PhoneDirectionNames;
    if (LinkAlive()) {
        // A name the agent did not give (refused, or its reply lost) stays as
        // it was: an empty one would read the cached events' missed calls as
        // other events.
        const auto read = [this](int slot, quint32 stringId) {
            if (const std::optional<QString> name = ReadPhoneString(stringId))
                PhoneDirectionNames[size_t(slot)] = name->toUpper();
        };
        read(logIncoming, 6);
        read(logOutgoing, 7);
        read(logMissed, 11);
    } else {
        PhoneDirectionNames = {};
    }
    PhoneDirectionNames[logOtherDirection].clear();
    if (PhoneDirectionNames != before)
        DirectionNamesModified = true;
}

std::unique_ptr<TLogEventRecord> T7650Log::ConvertRecord(std::unique_ptr<TLogRecord> record)
{
    auto event = std::make_unique<TLogEventRecord>();
    if (!record)
        return event;
    static_cast<TLogRecord &>(*event) = *record;
    event->DataText.clear();
    SplitDataText(record->DataText, event->BytesSent, event->BytesReceived);
    event->NotOnPhone = false;
    return event;
}

void T7650Log::RebuildIdIndex() const
{
    IdIndex.clear();
    for (int i = 0; i < GetCount(); ++i)
        IdIndex[Events[size_t(i)]->EventId].append(i);
    IdIndexValid = true;
}

int T7650Log::FindSameEvent(const TLogRecord &event) const
{
    if (!IdIndexValid)
        RebuildIdIndex();
    int found = -1;
    const auto positions = IdIndex.constFind(event.EventId);
    if (positions == IdIndex.constEnd())
        return -1;
    for (const int i : *positions)
        if ((found < 0 || i < found) && SameContents(*Events[size_t(i)], event))
            found = i;
    return found;
}

int T7650Log::IndexOfId(qint32 eventId) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (Events[size_t(i)]->EventId == eventId)
            return i;
    return -1;
}

TLogEventRecord &T7650Log::AddEvent(std::unique_ptr<TLogEventRecord> event)
{
    event->Log = this;
    Events.push_back(std::move(event));
    if (IdIndexValid)
        IdIndex[Events.back()->EventId].append(GetCount() - 1);
    return *Events.back();
}

void T7650Log::MarkAllMissing()
{
    for (const auto &event : Events)
        event->NotOnPhone = true;
}

void T7650Log::ClearEvents()
{
    Events.clear();
    IdIndexValid = false;
}

void T7650Log::ReplaceEvents(std::vector<std::unique_ptr<TLogEventRecord>> events)
{
    Events = std::move(events);
    for (const auto &event : Events)
        event->Log = this;
    IdIndexValid = false;
}

bool T7650Log::DeleteEvent(TLogEventRecord *event, bool remove)
{
    const auto found = std::find_if(Events.begin(), Events.end(), [event](const auto &e) { return e.get() == event; });
    if (found == Events.end())
        return false;
    const bool wasGone = event->NotOnPhone;
    if (!wasGone) {
        if (!DeleteOnPhone(event->EventId))
            return false;
        event->NotOnPhone = true;
    }
    Modified = true;
    if (remove || wasGone) {
        Events.erase(found);
        IdIndexValid = false;
    }
    return true;
}

// ---- the read ---------------------------------------------------------------------------

// One run of ReadFromPhone: what the list was before it, so that a read
// that ends early can put it back.
class TLogReadRun
{
public:
    TLogReadRun(T7650Log &log, bool fullReload) : Log(log), FullReload(fullReload) {}

    bool Run();
    void Restore();

private:
    // The progress callback; true for a cancel. A callback that fails
    // counts as a cancel.
    bool Progress(int total, int current, bool setPosition)
    {
        if (!Log.OnProgress)
            return false;
        bool cancel = false;
        try {
            Log.OnProgress(total, current, setPosition, 0, cancel);
        } catch (...) {
            return true;
        }
        return cancel;
    }

    // Events whose reads go out in one series: enough that the line seldom
    // waits for the last reply of one before the next goes out, few enough
    // that a cancel is heard soon.
    static constexpr int EventsPerSeries = 4;

    void Remember();
    bool ReadEvents(int count);
    void Swap(int a, int b);

    T7650Log &Log;
    const bool FullReload;
    bool Remembered = false;
    bool OldModified = false;
    std::vector<TLogEventRecord *> OldOrder;
    std::vector<bool> OldMarks;
    std::vector<std::unique_ptr<TLogEventRecord>> OldEvents;
};

void TLogReadRun::Remember()
{
    Remembered = true;
    OldModified = Log.Modified;
    for (const auto &event : Log.Events) {
        OldOrder.push_back(event.get());
        OldMarks.push_back(event->NotOnPhone);
    }
    if (FullReload) {
        OldEvents = std::move(Log.Events);
        Log.Events.clear();
    } else {
        Log.MarkAllMissing();
    }
    Log.IdIndexValid = false;
}

void TLogReadRun::Restore()
{
    if (!Remembered)
        return;
    std::vector<std::unique_ptr<TLogEventRecord>> events;
    if (FullReload) {
        events = std::move(OldEvents);
    } else {
        // Everything appended by this read goes; the old events come back
        // in their old order.
        const QSet<TLogEventRecord *> old(OldOrder.begin(), OldOrder.end());
        for (auto &event : Log.Events) {
            if (old.contains(event.get()))
                (void)event.release();
            else
                event.reset();
        }
        for (TLogEventRecord *event : OldOrder)
            events.emplace_back(event);
    }
    for (size_t i = 0; i < events.size(); ++i)
        events[i]->NotOnPhone = OldMarks[i];
    Log.ReplaceEvents(std::move(events));
    Log.Modified = OldModified;
}

void TLogReadRun::Swap(int a, int b)
{
    if (a == b)
        return;
    auto &events = Log.Events;
    const auto move = [this](qint32 id, int from, int to) {
        QList<int> &positions = Log.IdIndex[id];
        const qsizetype at = positions.indexOf(from);
        if (at >= 0)
            positions[at] = to;
    };
    if (Log.IdIndexValid) {
        move(events[size_t(a)]->EventId, a, b);
        move(events[size_t(b)]->EventId, b, a);
    }
    std::swap(events[size_t(a)], events[size_t(b)]);
}

bool TLogReadRun::ReadEvents(int count)
{
    if (count <= 0)
        return true;
    T7650LogInt::TCursor cursor = Log.ReadFirst();
    int i = 0;
    while (cursor == T7650LogInt::TCursor::Event) {
        // Several events go out in one series, but never beyond the count:
        // the agent is asked nothing past what it said it holds.
        std::vector<T7650LogInt::TLogStep> steps = Log.ReadEventsAndStep(qMin(EventsPerSeries, count - i));
        if (steps.empty())
            return false;
        for (T7650LogInt::TLogStep &step : steps) {
            ProcessEvents();
            const bool cancel = Progress(count, i, true);
            ProcessEvents();
            if (cancel)
                return false;
            if (!step.Record)
                return false;
            std::unique_ptr<TLogEventRecord> event = T7650Log::ConvertRecord(std::move(step.Record));
            int at = Log.FindSameEvent(*event);
            if (at >= 0) {
                Log.Events[size_t(at)]->NotOnPhone = false;
            } else {
                Log.AddEvent(std::move(event));
                at = Log.GetCount() - 1;
                Log.Modified = true;
            }
            // The list follows the phone's order.
            if (i < Log.GetCount())
                Swap(at, i);
            ++i;
            cursor = step.Next;
        }
    }
    // The agent says "no current event" alike for the end of the list and
    // for a refused step: fewer events than it counted is a read cut short,
    // and taking it for the whole log would mark the rest gone.
    return cursor == T7650LogInt::TCursor::End && i >= count;
}

bool TLogReadRun::Run()
{
    if (Progress(3, 1, false))
        return false;
    // No answer, or one too short to hold a count, says nothing about the
    // phone's events: taking it for "none" would mark every cached event gone.
    const int count = Log.ReadCount();
    if (count < 0)
        return false;
    Remember();
    if (Progress(3, 2, false))
        return false;
    if (!ReadEvents(count))
        return false;
    if (FullReload) {
        // The old events are gone from the list: that changes the file when
        // any of them still stood for an event on the phone.
        for (const bool mark : OldMarks)
            if (!mark)
                Log.Modified = true;
    } else {
        for (size_t i = 0; i < OldOrder.size(); ++i)
            if (OldOrder[i]->NotOnPhone != OldMarks[i])
                Log.Modified = true;
    }
    OldEvents.clear();
    return true;
}

bool T7650Log::ReadFromPhone(bool fullReload)
{
    if (!LinkAlive())
        return false;
    const std::array<QString, 4> namesBefore = PhoneDirectionNames;
    const bool namesModifiedBefore = DirectionNamesModified;
    InitDirectionNames();
    TLogReadRun run(*this, fullReload);
    bool completed = false;
    try {
        completed = run.Run();
    } catch (...) {
        completed = false;
    }
    if (!completed) {
        // The names the cached events were read with stay theirs.
        run.Restore();
        PhoneDirectionNames = namesBefore;
        DirectionNamesModified = namesModifiedBefore;
    }
    LoadError = false;
    if (OnProgress) {
        bool cancel = false;
        Guarded("T7650Log.OnProgress", [&] { OnProgress(3, 1, false, 0, cancel); });
    }
    return completed;
}
