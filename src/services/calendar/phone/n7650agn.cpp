// The calendar service: what both command sets share (the link, the
// request and status rules, the bracket of an operation, the callbacks, the
// bookkeeping around a read or a write).

#include "services/calendar/phone/n7650agn.h"

#include "link/core/Converters.h"
#include "link/core/ModelTables.h"
#include "link/phone/EntryTexts.h"
#include "link/transport/BasicReader.h"
#include "services/calendar/phone/n7650agnOperation.h"

#include <utility>

T7650Calendar::T7650Calendar(IPhone *phone) : TSymbianCalendar(phone) {}

T7650Calendar::~T7650Calendar() = default;

void T7650Calendar::SetTransport(TBasicReader *transport)
{
    Channel.Attach(transport);
}

bool T7650Calendar::UsesNewCommands() const
{
    return UsesNewCalendarCommands(ModelNumber);
}

TCalendarTypes T7650Calendar::CalendarReadTypes() const
{
    return UsesNewCommands() ? clAllTypes : clCalendarTypes;
}

QByteArray T7650Calendar::Request(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs)
{
    return Channel.Request(request, payload, timeoutMs > 0 ? timeoutMs : Timeout);
}

QByteArray T7650Calendar::TakeEntryAhead(qint32 id, const QByteArray &uid)
{
    if (!EntryAhead.Open)
        return QByteArray();
    if (EntryAhead.Id != id || EntryAhead.Uid != uid) {
        CloseEntryAhead();
        return QByteArray();
    }
    EntryAhead.Open = false;
    return std::exchange(EntryAhead.Reply, QByteArray());
}

void T7650Calendar::CloseEntryAhead()
{
    if (!EntryAhead.Open)
        return;
    const TEntryAhead ahead = std::exchange(EntryAhead, TEntryAhead());
    if (!LinkAlive())
        return;
    // The newer set closes only an entry it opened.
    if (ahead.Uid.isEmpty())
        ClosePhoneEntry();
    else if (CalendarReplyStatus(ahead.Reply) == 0)
        Request(AgentRequest::CloseEntryByUid, QByteArray());
}

QList<TAgentCall> T7650Calendar::CloseTail(TAgentRequest close, TAgentRequest open, const QByteArray &openPayload) const
{
    if (!Channel.SeriesTaken())
        return {};
    QList<TAgentCall> calls{{close, QByteArray(), Timeout}};
    if (NextIdToRead != 0 || !NextUidToRead.isEmpty())
        calls.append({open, openPayload, Timeout});
    return calls;
}

void T7650Calendar::SettleCloseTail(const QList<QByteArray> &replies, qsizetype at, TAgentRequest close)
{
    const bool opened = replies.size() > at + 1;
    if (!replies.at(at).isEmpty() && (!opened || !replies.at(at + 1).isEmpty())) {
        if (opened)
            EntryAhead = {NextIdToRead, NextUidToRead, replies.at(at + 1), true};
        return;
    }
    if (LinkAlive())
        Request(close, QByteArray());
}

int T7650Calendar::RequestStatus(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs)
{
    return CalendarReplyStatus(Request(request, payload, timeoutMs));
}

int CalendarReplyStatus(const QByteArray &reply)
{
    if (reply.size() < 8)
        return clNoReply;
    return GetBE16Abs(reply, 7) & 0xFF;
}

qint32 PhoneErrorOfResult(qint32 result)
{
    if (result < clReadRefused && result > clReadRefused - clNoReply)
        return result - clReadRefused;
    switch (result) {
    case clReadIdsError:
    case clCheckingConnection:
    case clCommunicationError:
    case clNotStarted:
    case clLinkLost:
    case clWriteCancelled:
        return 0;
    default:
        return result < 0 && result > -clNoReply ? result : 0;
    }
}

qint32 ReadRefusal(int status)
{
    return status > 0 && status < clNoReply ? clReadRefused - status : qint32(entryNotNow);
}

QString T7650Calendar::PhoneText(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QString(QChar(0x2029)));
    return result;
}

QByteArray CalendarRequestText(const QString &text)
{
    const QByteArray bytes = WideStrToUCS2(T7650Calendar::PhoneText(text));
    return BE16ToBytes(quint32(bytes.size())) + bytes;
}

QString CalendarReplyText(const QByteArray &reply, qsizetype pos, qsizetype &next)
{
    const qsizetype available = std::max<qsizetype>(0, reply.size() - (pos + 1));
    const qsizetype bytes = std::min<qsizetype>(GetBE16(reply, pos), available);
    next = pos + 2 + bytes;
    if (bytes <= 0)
        return QString();
    return UCS2ToWideStr(QByteArrayView(reply).sliced(pos + 1, bytes));
}

int T7650Calendar::OpenAgenda(const QString &name, quint16 value)
{
    int status;
    if (UsesNewCommands()) {
        const QByteArray text = WideStrToUCS2(name);
        status = RequestStatus(AgentRequest::OpenAgendaByUid,
                               BE16ToBytes(value) + BE16ToBytes(quint32(text.size())) + text);
    } else {
        QByteArray payload;
        for (const qint32 minutes : OpenMinutes)
            payload += BE16ToBytes(quint32(minutes));
        status = RequestStatus(AgentRequest::OpenAgenda, payload);
    }
    return status == clAgendaInUse || status == clAgendaAlreadyOpen ? 0 : status;
}

int T7650Calendar::CloseAgenda()
{
    if (UsesNewCommands())
        return 0;
    return RequestStatus(AgentRequest::CloseAgenda, QByteArray());
}

bool T7650Calendar::PhoneCopyChanged(T7650CalendarBasicEntry &held, T7650CalendarBasicEntry &read)
{
    // The newer command set dates the phone's last change of an entry; the
    // same date is the same copy. A write moves that date on without our
    // learning the new one, so a later date is compared by content.
    if (held.GetLastModifiedDate() != 0 && held.GetLastModifiedDate() == read.GetLastModifiedDate())
        return false;
    // The older set dates nothing: what the phone held when the copies last
    // agreed is known by its digest.
    if (!held.PhoneDigest.isEmpty())
        return held.PhoneDigest != read.PhoneDigest;
    if (held.GetLastModifiedDate() != 0 && read.GetLastModifiedDate() != 0)
        return true;
    // Nothing to tell by (a cache kept before digests were): unless the
    // phone's copy equals the user's, it counts as changed, so that
    // neither is lost.
    return held.ContentDigest() != read.PhoneDigest;
}

QByteArray T7650Calendar::KeptDigest(T7650CalendarBasicEntry &entry, const std::array<QString, 3> &texts)
{
    std::unique_ptr<T7650CalendarBasicEntry> kept = CreateEntryByType(entry.GetEntryType());
    if (!kept)
        return entry.ContentDigest();
    kept->Assign(&entry);
    kept->SetText(texts[0]);
    kept->Location = texts[1];
    kept->NotesText = texts[2];
    return kept->ContentDigest();
}

bool T7650Calendar::UserChangedCopy(T7650CalendarBasicEntry &entry)
{
    if (entry.Deleted || entry.GetStorage() == 1)
        return true;
    if (!entry.GetChanged())
        return false;
    // Without the agreed copy (a cache kept before digests were, an entry
    // never agreed on) the mark is all there is to go by.
    return entry.PhoneDigest.isEmpty() || entry.ContentDigest() != entry.PhoneDigest;
}

bool T7650Calendar::AgreedCopyListedElsewhere(const T7650CalendarBasicEntry &entry) const
{
    if (entry.PhoneDigest.isEmpty())
        return false;
    for (int i = 0; i < GetCount(); ++i) {
        const T7650CalendarBasicEntry *other = GetEntry(i);
        if (other != &entry && other->HasPhoneIdentity() && other->PhoneDigest == entry.PhoneDigest)
            return true;
    }
    return false;
}

void T7650Calendar::SettleBothKept()
{
    for (TBothKept &both : BothKept) {
        const QString text = both.Users->GetText();
        // The copy the two last agreed on met again under another ID tells
        // that the phone renumbered its entries and gave this one's away.
        const bool idHoldsAnother = !both.IsRemovedCopy && AgreedCopyListedElsewhere(*both.Users);
        if (both.IsRemovedCopy) {
            // The user removed it, the phone changed it: the phone's copy
            // comes in, and nothing of it is deleted on the phone.
            QSet<const T7650CalendarBasicEntry *> keep;
            for (int i = 0; i < GetDeletedCount(); ++i)
                if (GetDeletedEntry(i) != both.Users)
                    keep.insert(GetDeletedEntry(i));
            ClearDeletedEntriesExcept(keep);
        } else {
            // The user's copy stays beside the phone's as an entry of the
            // user's not yet written, with its change mark; bound to nothing
            // on the phone, it is the computer's own until the user sends it.
            both.Users->ForgetPhoneIdentity();
            both.Users->PhoneDigest.clear();
        }
        // Told apart by their phone identity, whatever the window's setting.
        const bool matchIds = std::exchange(MatchPhoneIds, true);
        AddEntry(std::move(both.Phones));
        MatchPhoneIds = matchIds;
        CopiesReport.Add(TCopyDone::KeptBeside, text, idHoldsAnother);
    }
    BothKept.clear();
}

QList<T7650CalendarBasicEntry *> T7650Calendar::EntriesToWrite(bool onlyChanged, TCalendarTypes types)
{
    QList<T7650CalendarBasicEntry *> list;
    for (int i = 0; i < GetCount(); ++i) {
        T7650CalendarBasicEntry *entry = GetEntry(i);
        if ((!onlyChanged || entry->GetChanged()) && entry->GetStorage() != 1 && !entry->Deleted
            && InTypes(types, entry->GetEntryType()))
            list.append(entry);
    }
    return list;
}

void T7650Calendar::AfterWritePhase(const QList<TPhoneDelete> &deletes,
                                    const QSet<const T7650CalendarBasicEntry *> &notSent)
{
    QSet<const T7650CalendarBasicEntry *> pending;
    for (const TPhoneDelete &d : deletes)
        if (!d.Confirmed)
            pending.insert(d.Entry);
    for (int i = 0; i < GetCount(); ++i) {
        T7650CalendarBasicEntry *entry = GetEntry(i);
        if (notSent.contains(entry))
            continue;
        if (entry->GetStorage() == 1 && !pending.contains(entry))
            entry->ForgetPhoneIdentity();
        entry->SetChanged(false);
    }
}

void T7650Calendar::SettleLostCreate(const QList<TPhoneDelete> &deletes)
{
    if (!LostCreate.Pending)
        return;
    for (const TPhoneDelete &d : deletes)
        if (!d.Entry && !d.Confirmed)
            return;
    LostCreate = TLostCreate();
    ForgetLostCreates();
}

bool CalendarProgress(const T7650Calendar &calendar, const TPhoneCallbacks &callbacks, quint8 mode, int kind,
                      qint32 total, qint32 index, qint32 added)
{
    bool cancel = false;
    CallHandler(callbacks.OnProgress, calendar.Phone(), int(mode), kind, total, index, added, cancel);
    return cancel;
}

qint32 CalendarErrorChoice(const T7650Calendar &calendar, const TPhoneCallbacks &callbacks, quint8 mode, int kind,
                           qint32 index)
{
    if (!callbacks.OnError || calendar.LinkLost() || !calendar.LinkAlive())
        return phoneChoiceAbort;
    qint32 choice = phoneChoiceRetry;
    CallHandler(callbacks.OnError, calendar.Phone(), int(mode), kind, index, choice);
    return choice;
}

void T7650Calendar::DeleteOnPhone(QList<TPhoneDelete> &deletes, quint8 mode, const TPhoneCallbacks &callbacks,
                                  qint32 cancelResult, const std::function<int(const TPhoneDelete &)> &deleteOne)
{
    const qint32 count = qint32(deletes.size());
    for (qint32 i = 0; i < count; ++i) {
        TPhoneDelete &d = deletes[i];
        for (;;) {
            if (CalendarProgress(*this, callbacks, mode, phoneOpDelete, count, i + 1, i))
                throw TCalendarException(cancelResult);
            if (deleteOne(d) == 0) {
                d.Confirmed = true;
                if (d.Entry)
                    LastWrite.Deleted << d.Entry->GetText();
                if (d.Entry && !d.IsRemovedCopy) {
                    d.Entry->ForgetPhoneIdentity();
                    d.Entry->PhoneDigest.clear();
                    d.Entry->SetChanged(false);
                    d.Entry->MoveStorage(1);
                }
                break;
            }
            if (LinkLost())
                throw TCalendarException(clCommunicationError);
            const qint32 choice = CalendarErrorChoice(*this, callbacks, mode, phoneOpDelete, i + 1);
            if (choice == phoneChoiceRetry)
                continue;
            if (choice == phoneChoiceIgnore)
                break;
            throw TCalendarException(clDeleteAbandoned);
        }
    }
    QSet<const T7650CalendarBasicEntry *> unconfirmedCopies;
    for (const TPhoneDelete &d : std::as_const(deletes))
        if (d.IsRemovedCopy && !d.Confirmed)
            unconfirmedCopies.insert(d.Entry);
    ClearDeletedEntriesExcept(unconfirmedCopies);
}
