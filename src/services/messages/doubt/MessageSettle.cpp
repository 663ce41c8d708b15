// The settling of what a cut link left unsure, at the next connection
// (TMessageSettle, MessageSettle.h): the moves, writes and folder creates
// whose answer was lost looked for on the phone, the folders read again,
// and the messages left half-made taken back where every read proves them
// the program's own half. The program cannot tell from the silence whether
// the phone did the work, so it neither reports a failure nor does the work
// again blindly: it looks at what the phone holds first.

#include "services/messages/doubt/MessageSettle.h"

#include "link/core/DateTimeValue.h"
#include "link/core/TraceLog.h"
#include "link/transport/BasicReader.h"
#include "services/messages/phone/n7650msg.h"

#include <algorithm>

namespace {

// Sending states of a message the phone has taken for sending: waiting,
// sending, scheduled, to be sent again, sent.
bool IsTakenForSending(quint8 state)
{
    return state == 2 || state == 3 || state == 4 || state == 5 || state == 8;
}

// A listed address is the number, or a name with the number in brackets.
bool ListsNumber(const QString &listed, const QString &number)
{
    return listed == number || listed.endsWith(QLatin1Char('<') + number + QLatin1Char('>'));
}

// The message read back is the one the record says was written, whole.
bool IsWrittenAsRecorded(const TBasicMessage &m, const TUnfinishedMessage &record)
{
    if (m.GetEntryKind() != mekMessage || m.GetMtmKind() != mmkSms || m.Description != record.Description
        || m.Details != record.Details || m.Body != record.Body || m.ToList.size() != record.Numbers.size())
        return false;
    for (qsizetype i = 0; i < m.ToList.size(); ++i) {
        if (!ListsNumber(m.ToList[i], record.Numbers[i]))
            return false;
    }
    return true;
}

// Dates match as the list shows them: to the second.
QString DateToTheSecond(TDateTime value)
{
    return DecodeDateTime(value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The copy the phone made of a message carries its kind, module, texts,
// date and size; only its id and its store folder are its own. That much a
// message of the same sender and second may share: the body decides.
bool IsPhoneCopyOf(const TBasicMessage &copy, const TBasicMessage &original)
{
    return copy.GetEntryKind() == original.GetEntryKind() && copy.MtmUid == original.MtmUid
           && copy.Description == original.Description && copy.Details == original.Details
           && DateToTheSecond(copy.Date) == DateToTheSecond(original.Date) && copy.Size == original.Size;
}

// The sends a connection found done, kept for the next press of Send on the
// same message; the oldest go past this many.
constexpr qsizetype SendsFoundKept = 50;

} // namespace

void TMessageSettle::SettleStepsInDoubt()
{
    // A send found done is asked about only while the tree lists its
    // message.
    if (Messages.StepsInDoubt.WritesSettled.removeIf(
            [this](const TUnfinishedMessage &write) { return Messages.FindEntry(write.Id) == nullptr; })
        > 0)
        Messages.KeepStepsInDoubt();
    // The moves first: a folder read lists the copy, which must not hide it
    // among what the target held before.
    SettleMovesInDoubt();
    SettleWritesInDoubt();
    SettleFolderCreatesInDoubt();
    ReadFoldersInDoubt();
}

void TMessageSettle::SettleMovesInDoubt()
{
    if (Messages.StepsInDoubt.Moves.isEmpty() || !Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return;
    TBusyGuard busy(Messages.Channel.Link());
    QList<TMoveInDoubt> left;
    bool changed = false;
    for (TMoveInDoubt move : std::as_const(Messages.StepsInDoubt.Moves)) {
        TMessageData *entry = Messages.FindEntry(move.Id);
        if (!entry && move.TargetId != move.SourceId) {
            // The tree was kept before it listed the message (a program
            // ended before it kept its read): the phone's entry, while it
            // stands in its folder, is the one the copy is looked for of,
            // and listed, the move asked again takes that copy.
            const int listed = Messages.LinkAlive() ? ListOriginalOfMove(move) : -1;
            if (listed < 0) {
                left.append(move);
                continue;
            }
            entry = Messages.FindEntry(move.Id);
        }
        // An entry the tree no longer holds is moved by nobody.
        // A delete (a move into the entry's own folder): the tree lets the
        // entry go once the phone no longer holds it there.
        if (move.TargetId == move.SourceId) {
            const int gone = !entry                 ? 0
                             : Messages.LinkAlive() ? Messages.EntryMoves.OriginalGone(move.Id, move.SourceId)
                                                    : -1;
            if (gone < 0) {
                left.append(move);
                continue;
            }
            // Read again: what the tree saved before may lack what came
            // since (a draft saved anew in its place).
            if (gone > 0) {
                Messages.DeleteEntryTree(entry);
                if (!Messages.StepsInDoubt.Folders.contains(move.SourceId))
                    Messages.StepsInDoubt.Folders.append(move.SourceId);
            }
            changed = true;
            continue;
        }
        qint32 copyId = 0;
        const int found = !entry ? 0 : Messages.LinkAlive() ? FindMovedCopy(move, *entry, copyId) : -1;
        const int gone = found > 0 ? Messages.EntryMoves.OriginalGone(move.Id, move.SourceId) : 0;
        if (found < 0 || gone < 0) {
            left.append(move);
        } else if (gone > 0) {
            // The phone finished the move: the tree's entry is the copy.
            Messages.EntryMoves.TakeFinishedMove(*entry, copyId, move.TargetId);
            changed = true;
        } else if (found > 0) {
            // Known now: the move asked again removes the original and
            // takes this copy, as long as it is still there as it was made.
            changed = changed || move.CopyId != copyId;
            move.CopyId = copyId;
            left.append(move);
        } else {
            changed = true;
        }
    }
    if (changed) {
        Messages.StepsInDoubt.Moves = left;
        Messages.KeepStepsInDoubt();
    }
}

int TMessageSettle::ListOriginalOfMove(const TMoveInDoubt &move)
{
    const int gone = Messages.EntryMoves.OriginalGone(move.Id, move.SourceId);
    if (gone != 0)
        return gone < 0 ? -1 : 0;
    auto record = std::make_unique<TMessageData>();
    const int status = Messages.Reader.ReadEntryLocked(move.Id, record);
    if (status == msgNoReply || Messages.ReplyMissed || !Messages.LinkAlive())
        return -1;
    if (status != msgStatusOk || !record || record->Message.Id != move.Id)
        return 0;
    TMessageData *stored = Messages.GetEntry(Messages.AddOrUpdateEntry(std::move(record), true));
    if (!stored)
        return 0;
    stored->FolderKind = quint8(Messages.GetFolderKind(*stored));
    if (TMessageData *folder = Messages.FindEntry(move.SourceId)) {
        folder->Children.AddUnique(move.Id);
        folder->ChildCount = quint16(folder->Children.Count());
    }
    return 1;
}

int TMessageSettle::FindMovedCopy(const TMoveInDoubt &move, const TMessageData &entry, qint32 &copyId)
{
    return FindNewestChild(
        move.TargetId,
        [&](qint32 child) {
            return child == move.Id || move.TargetChildren.contains(child) || (move.CopyId != 0 && child != move.CopyId);
        },
        [&](qint32 child, const TMessageData &copy) {
            if (copy.ParentId != move.TargetId || !IsPhoneCopyOf(copy.Message, entry.Message))
                return 0;
            // The user deleted what may be the copy: it is no message to keep.
            if (const TMessageData *listed = Messages.FindEntry(child); listed && listed->MarkedDeleted)
                return 0;
            return HasBodyOf(child, entry);
        },
        copyId);
}

int TMessageSettle::HasBodyOf(qint32 id, const TMessageData &entry)
{
    if (entry.Message.GetMtmKind() != mmkSms)
        return 1;
    // The original's body as the phone holds it, while it is there; else
    // as the tree read it (a body not read matches no copy: the safe side).
    QString original;
    int status = Messages.ReadBodyText(entry.Message.Id, original);
    if (status == msgNoReply || Messages.ReplyMissed || !Messages.LinkAlive())
        return -1;
    if (status != msgStatusOk)
        original = entry.Message.Body;
    QString body;
    status = Messages.ReadBodyText(id, body);
    if (status == msgNoReply || Messages.ReplyMissed || !Messages.LinkAlive())
        return -1;
    return status == msgStatusOk && body == original ? 1 : 0;
}

int TMessageSettle::FindNewestChild(qint32 parentId, const std::function<bool(qint32)> &skip,
                                   const std::function<int(qint32, const TMessageData &)> &matches, qint32 &found)
{
    found = 0;
    const THeader parent = Messages.ReadEntryHeader(parentId);
    if (parent.Status == msgNoReply || !Messages.LinkAlive())
        return -1;
    if (parent.Status != msgStatusOk)
        return 0;
    // The phone lists a folder's newest entries last: what a lost answer
    // left is met first from the end.
    for (auto it = parent.ChildIds.crbegin(); it != parent.ChildIds.crend(); ++it) {
        const qint32 child = *it;
        if (skip(child))
            continue;
        auto summary = std::make_unique<TMessageData>();
        const int status = Messages.Reader.ReadSummaryLocked(child, summary);
        if (status != msgStatusOk && (status == msgNoReply || Messages.ReplyMissed || !Messages.LinkAlive()))
            return -1;
        if (status != msgStatusOk)
            continue;
        const int match = matches(child, *summary);
        if (match != 0) {
            found = match > 0 ? child : 0;
            return match;
        }
    }
    return 0;
}

void TMessageSettle::SettleWritesInDoubt()
{
    if (Messages.StepsInDoubt.Writes.isEmpty() || !Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return;
    QList<TUnfinishedMessage> left;
    QMap<qint32, int> sent;
    QList<QPair<qint32, qint32>> held;
    {
        TBusyGuard busy(Messages.Channel.Link());
        for (const TUnfinishedMessage &write : std::as_const(Messages.StepsInDoubt.Writes)) {
            qint32 folderId = 0;
            const TWrittenMessage found =
                Messages.LinkAlive() ? FindWrittenLocked(write, folderId) : TWrittenMessage::Unknown;
            if (found == TWrittenMessage::Absent)
                continue;
            if (found != TWrittenMessage::Unknown)
                held.append({write.Id, folderId});
            // Sent, or taken for sending: settled, and the user told. A
            // later message of the same words is another message.
            if (found == TWrittenMessage::Sent || found == TWrittenMessage::Sending) {
                ++sent[folderId];
                // Kept, on disk too: a second press of Send on the same
                // message asks first (a restart may still list it where it
                // waited).
                QList<TUnfinishedMessage> &settled = Messages.StepsInDoubt.WritesSettled;
                settled.removeIf([&write](const TUnfinishedMessage &w) { return w.Id == write.Id; });
                settled.append(write);
                if (settled.size() > SendsFoundKept)
                    settled.remove(0, settled.size() - SendsFoundKept);
            } else {
                // Waiting where it was written, or not read: a write of the
                // same message again takes it rather than making a twin
                // (it ends there, or once the message leaves the folder).
                left.append(write);
            }
        }
    }
    if (left.size() != Messages.StepsInDoubt.Writes.size()) {
        Messages.StepsInDoubt.Writes = left;
        Messages.KeepStepsInDoubt();
    }
    // The list shows what the phone holds.
    for (const auto &[id, folderId] : std::as_const(held)) {
        if (!Messages.FindEntry(id))
            ListWholeEntry(id, folderId);
    }
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        Messages.KeptWhole[it.key()] += it.value();
    if (!sent.isEmpty() && Messages.OnUnsettled)
        Messages.OnUnsettled();
}

TWrittenMessage TMessageSettle::FindWrittenMessage(const TUnfinishedMessage &record, qint32 &folderId)
{
    folderId = 0;
    if (record.Id == 0 || !Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return TWrittenMessage::Unknown;
    TBusyGuard busy(Messages.Channel.Link());
    return FindWrittenLocked(record, folderId);
}

TWrittenMessage TMessageSettle::FindWrittenLocked(const TUnfinishedMessage &record, qint32 &folderId)
{
    folderId = 0;
    const THeader header = Messages.ReadEntryHeader(record.Id);
    if (header.Status == msgNoReply || !Messages.LinkAlive())
        return TWrittenMessage::Unknown;
    if (header.Status != msgStatusOk || (header.ParentId != record.FolderId && header.ParentId != msgSentId))
        return TWrittenMessage::Absent;
    TBasicMessage m;
    quint8 state = 0;
    // Every read must answer: what a lost one would have shown may be just
    // what tells the message apart.
    const auto read = [this](int status) { return status == msgStatusOk && Messages.LinkAlive(); };
    if (!read(Messages.ReadEntryInfo(record.Id, m)) || !read(Messages.ReadBodyText(record.Id, m.Body))
        || !read(Messages.ReadToList(record.Id, m.ToList)) || !read(Messages.GetSendingState(record.Id, state)))
        return TWrittenMessage::Unknown;
    // The id may have come round to another message since.
    if (!IsWrittenAsRecorded(m, record))
        return TWrittenMessage::Absent;
    folderId = header.ParentId;
    if (header.ParentId == msgSentId)
        return TWrittenMessage::Sent;
    if (header.ParentId == msgOutboxId && IsTakenForSending(state))
        return TWrittenMessage::Sending;
    return TWrittenMessage::Waiting;
}

TStoredSend TMessageSettle::SendStoredEntry(qint32 id)
{
    const TMessageData *entry = Messages.FindEntry(id);
    if (!entry || !Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return TStoredSend::Refused;
    TBusyGuard busy(Messages.Channel.Link());
    const auto noted = std::find_if(Messages.StepsInDoubt.Writes.cbegin(), Messages.StepsInDoubt.Writes.cend(),
                                    [id](const TUnfinishedMessage &write) { return write.Id == id; });
    if (noted != Messages.StepsInDoubt.Writes.cend()) {
        const TUnfinishedMessage record = *noted;
        qint32 lies = 0;
        const TWrittenMessage held = FindWrittenLocked(record, lies);
        if (held == TWrittenMessage::Unknown)
            return TStoredSend::InDoubt;
        Messages.ForgetWriteInDoubt(id);
        if (held == TWrittenMessage::Sent)
            return TStoredSend::FoundSent;
        if (held == TWrittenMessage::Sending)
            return TStoredSend::FoundSending;
    }
    // The message as the phone holds it now is what tells it afterwards.
    TUnfinishedMessage record;
    record.Id = id;
    record.FolderId = entry->ParentId;
    record.Last = TMessageWriteStep::Send;
    record.Reached = TMessageWriteStep::Send;
    record.Recorded = true;
    TBasicMessage m;
    const bool shortMessage = entry->Message.GetMtmKind() == mmkSms;
    if (shortMessage) {
        if (Messages.ReadEntryInfo(id, m) != msgStatusOk || Messages.ReadBodyText(id, m.Body) != msgStatusOk
            || Messages.ReadToList(id, m.ToList) != msgStatusOk || !Messages.LinkAlive())
            return TStoredSend::Refused;
        record.Description = m.Description;
        record.Details = m.Details;
        record.Body = m.Body;
        record.Numbers = m.ToList;
        Messages.StepsInDoubt.Writes.append(record);
        if (!Messages.MessagesDir().isEmpty() && !Messages.KeepStepsInDoubt()) {
            Messages.StepsInDoubt.Writes.removeIf([id](const TUnfinishedMessage &write) { return write.Id == id; });
            return TStoredSend::Refused;
        }
    }
    const int sent = Messages.SendEntry(id);
    if (sent != msgStatusOk && Messages.ReplyMissed && shortMessage) {
        qint32 lies = 0;
        const TWrittenMessage held = Messages.LinkAlive() ? FindWrittenLocked(record, lies) : TWrittenMessage::Unknown;
        if (held == TWrittenMessage::Unknown) {
            Messages.ReadAgainAtConnection(record.FolderId);
            Messages.ReadAgainAtConnection(msgSentId);
            return TStoredSend::InDoubt;
        }
        Messages.ForgetWriteInDoubt(id);
        return held == TWrittenMessage::Sent || held == TWrittenMessage::Sending ? TStoredSend::Sent
                                                                                  : TStoredSend::Refused;
    }
    Messages.ForgetWriteInDoubt(id);
    return sent == msgStatusOk ? TStoredSend::Sent : TStoredSend::Refused;
}

void TMessageSettle::SettleFolderCreatesInDoubt()
{
    if (Messages.StepsInDoubt.FolderCreates.isEmpty() || !Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return;
    QList<TFolderCreateInDoubt> left;
    QList<QPair<qint32, qint32>> made;
    {
        TBusyGuard busy(Messages.Channel.Link());
        for (const TFolderCreateInDoubt &create : std::as_const(Messages.StepsInDoubt.FolderCreates)) {
            qint32 folderId = 0;
            const int found = Messages.LinkAlive() ? FindMadeFolder(create, folderId) : -1;
            if (found < 0)
                left.append(create);
            else if (found > 0)
                made.append({folderId, create.ParentId});
        }
    }
    Messages.StepsInDoubt.FolderCreates = left;
    Messages.KeepStepsInDoubt();
    // The restore asked again fills the folder the phone made, as one a
    // restore cut off made.
    for (const auto &[folderId, parentId] : std::as_const(made))
        Messages.RememberUnfinishedFolder(folderId, parentId);
}

int TMessageSettle::FindMadeFolder(const TFolderCreateInDoubt &create, qint32 &folderId)
{
    return FindNewestChild(
        create.ParentId,
        [&](qint32 child) { return create.ParentChildren.contains(child) || Messages.FindEntry(child) != nullptr; },
        [&](qint32, const TMessageData &folder) {
            return folder.Message.GetEntryKind() == mekFolder && folder.Message.Details == create.Name ? 1 : 0;
        },
        folderId);
}

void TMessageSettle::ReadFoldersInDoubt()
{
    QList<qint32> unread;
    for (const qint32 folderId : std::as_const(Messages.StepsInDoubt.Folders)) {
        bool cancelled = false;
        if (Messages.FindEntry(folderId) && !Messages.ReadFolder(folderId, nullptr, cancelled))
            unread.append(folderId);
    }
    if (!unread.isEmpty())
        CallLogger.Log(QStringLiteral("Message folders left to read at the next connection: ")
                       + QString::number(unread.size()));
    if (unread != Messages.StepsInDoubt.Folders) {
        Messages.StepsInDoubt.Folders = unread;
        Messages.KeepStepsInDoubt();
    }
}

void TMessageSettle::TakeBackUnfinishedEntries()
{
    if (Messages.Unfinished.isEmpty())
        return;
    QList<TUnfinishedMessage> left;
    Messages.Unsettled.clear();
    Messages.KeptWhole.clear();
    for (const TUnfinishedMessage &entry : std::as_const(Messages.Unfinished)) {
        // A folder may hold messages restored whole already: it is filled
        // by the next restore, never taken back.
        if (entry.Kind == TUnfinishedMessageKind::Folder) {
            left.append(entry);
            continue;
        }
        // Kept listed until the user is told (TakeUnsettledNotice).
        if (!entry.Recorded) {
            Messages.Unsettled.append(entry);
            left.append(entry);
            continue;
        }
        const TTakeBack result =
            entry.Kind == TUnfinishedMessageKind::Unanswered ? TakeBackUnansweredCreate(entry)
                                                             : Messages.Writer.TakeBackEntry(entry);
        if (result == TTakeBack::Kept) {
            left.append(entry);
            continue;
        }
        if (result == TTakeBack::Alike) {
            Messages.Unsettled.append(entry);
            left.append(entry);
            continue;
        }
        // A read in between may have listed it; it is gone from the phone.
        if (result == TTakeBack::Removed && entry.Id != 0)
            Messages.DeleteEntryTree(Messages.FindEntry(entry.Id));
        else if (result == TTakeBack::Whole && entry.Id != 0)
            ListWholeEntry(entry.Id, entry.FolderId);
        // The writer was told it may have written the message; now it is
        // known.
        if (result == TTakeBack::Whole)
            ++Messages.KeptWhole[entry.FolderId];
    }
    if (left.size() != Messages.Unfinished.size()) {
        Messages.Unfinished = left;
        Messages.KeepUnfinishedEntries();
    }
    if (!Messages.Unsettled.isEmpty())
        CallLogger.Log(QStringLiteral("Half-made messages left as they are: ")
                       + QString::number(Messages.Unsettled.size()));
    if ((!Messages.Unsettled.isEmpty() || !Messages.KeptWhole.isEmpty()) && Messages.OnUnsettled)
        Messages.OnUnsettled();
}

TMessageSettle::TTakeBack TMessageSettle::TakeBackUnansweredCreate(const TUnfinishedMessage &create)
{
    if (!Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return TTakeBack::Kept;
    TBusyGuard busy(Messages.Channel.Link());
    const THeader folder = Messages.ReadEntryHeader(create.FolderId);
    if (folder.Status == msgNoReply)
        return TTakeBack::Kept;
    if (folder.Status != msgStatusOk)
        return TTakeBack::NotThere;
    // The phone lists a folder's newest entries last: the half is met first
    // from the end. A message only like it is no proof: told, if no half is
    // found.
    bool alike = false;
    for (auto it = folder.ChildIds.crbegin(); it != folder.ChildIds.crend(); ++it) {
        const qint32 child = *it;
        // A message the program has read is no half of its own.
        if (Messages.FindEntry(child))
            continue;
        const TTakeBack found = Messages.CompareWithRecord(child, create);
        // A read that did not answer may hide the half among the others:
        // nothing of the folder is taken until all of it reads.
        if (found == TTakeBack::Kept)
            return TTakeBack::Kept;
        alike = alike || found == TTakeBack::Alike;
        if (found != TTakeBack::Removed)
            continue;
        const int moved = Messages.Writer.MoveEntryLocked(child, create.FolderId);
        return moved == msgStatusOk ? TTakeBack::Removed : TTakeBack::Kept;
    }
    return alike ? TTakeBack::Alike : TTakeBack::NotThere;
}

void TMessageSettle::ListWholeEntry(qint32 id, qint32 folderId)
{
    std::unique_ptr<TMessageData> record;
    if (Messages.ReadEntry(id, record) != msgStatusOk || !record || record->Message.Id != id)
        return;
    Messages.AddOrUpdateEntry(std::move(record), true);
    if (TMessageData *folder = Messages.FindEntry(folderId)) {
        folder->Children.AddUnique(id);
        folder->ChildCount = quint16(folder->Children.Count());
    }
}
