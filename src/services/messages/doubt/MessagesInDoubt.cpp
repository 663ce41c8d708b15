// Answers the link lost after the phone may have done the work: a message
// sent or written whole, a message copied into another folder. The program
// cannot tell from the silence whether the phone did it, so it neither
// reports a failure nor does the work again blindly. The folders concerned
// are read again at the next connection, and a write or move asked again
// first looks at what the phone holds.

#include "services/messages/phone/n7650msg.h"

#include "link/core/DateTimeValue.h"
#include "link/core/TraceLog.h"
#include "link/transport/BasicReader.h"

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
bool IsWrittenAsRecorded(const TBasicMessage &m, const T7650Messages::TUnfinishedEntry &record)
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

// The finished moves kept until the tree is saved with them.
constexpr qsizetype FinishedMovesKept = 200;
// The sends a connection found done, kept for the next press of Send on the
// same message; the oldest go past this many.
constexpr qsizetype SendsFoundKept = 50;

} // namespace

void T7650Messages::ReadAgainAtConnection(qint32 folderId)
{
    if (folderId == 0 || StepsInDoubt.Folders.contains(folderId))
        return;
    StepsInDoubt.Folders.append(folderId);
    KeepStepsInDoubt();
}

void T7650Messages::SettleStepsInDoubt()
{
    // A send found done is asked about only while the tree lists its
    // message.
    if (StepsInDoubt.WritesSettled.removeIf(
            [this](const TUnfinishedEntry &write) { return FindEntry(write.Id) == nullptr; })
        > 0)
        KeepStepsInDoubt();
    // The moves first: a folder read lists the copy, which must not hide it
    // among what the target held before.
    SettleMovesInDoubt();
    SettleWritesInDoubt();
    SettleFolderCreatesInDoubt();
    ReadFoldersInDoubt();
}

void T7650Messages::RememberFolderCreateInDoubt(const TFolderCreateInDoubt &create)
{
    StepsInDoubt.FolderCreates.removeIf([&create](const TFolderCreateInDoubt &c) {
        return c.ParentId == create.ParentId && c.Name == create.Name;
    });
    StepsInDoubt.FolderCreates.append(create);
    if (!StepsInDoubt.Folders.contains(create.ParentId))
        StepsInDoubt.Folders.append(create.ParentId);
    KeepStepsInDoubt();
}

bool T7650Messages::IsFolderCreateInDoubt(qint32 parentId, const QString &name) const
{
    return StepsInDoubt.HasFolderCreate(parentId, name);
}

bool T7650Messages::KeepStepsInDoubt() const
{
    return StepsInDoubt.Keep(MessagesDir(), [this] { return UnfinishedOwner(); });
}

void T7650Messages::LoadStepsInDoubt()
{
    const QString folder = MessagesDir();
    StepsInDoubt.Load(folder, folder.isEmpty() ? QByteArray() : UnfinishedOwner(),
                      folder.isEmpty() || !IMEIOf ? QByteArray() : IMEIOf().toLatin1());
}

QString T7650Messages::TakeStepsNotice()
{
    return StepsInDoubt.TakeNotice();
}

int T7650Messages::FindMadeFolder(const TFolderCreateInDoubt &create, qint32 &folderId)
{
    return FindNewestChild(
        create.ParentId,
        [&](qint32 child) { return create.ParentChildren.contains(child) || FindEntry(child) != nullptr; },
        [&](qint32, const TMessageData &folder) {
            return folder.Message.GetEntryKind() == mekFolder && folder.Message.Details == create.Name ? 1 : 0;
        },
        folderId);
}

int T7650Messages::FindNewestChild(qint32 parentId, const std::function<bool(qint32)> &skip,
                                   const std::function<int(qint32, const TMessageData &)> &matches, qint32 &found)
{
    found = 0;
    const THeader parent = ReadEntryHeader(parentId);
    if (parent.Status == msgNoReply || !LinkAlive())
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
        const int status = Reader.ReadSummaryLocked(child, summary);
        if (status != msgStatusOk && (status == msgNoReply || ReplyMissed || !LinkAlive()))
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

void T7650Messages::SettleFolderCreatesInDoubt()
{
    if (StepsInDoubt.FolderCreates.isEmpty() || !LinkAlive() || Channel.Link()->Busy)
        return;
    QList<TFolderCreateInDoubt> left;
    QList<QPair<qint32, qint32>> made;
    {
        TBusyGuard busy(Channel.Link());
        for (const TFolderCreateInDoubt &create : std::as_const(StepsInDoubt.FolderCreates)) {
            qint32 folderId = 0;
            const int found = LinkAlive() ? FindMadeFolder(create, folderId) : -1;
            if (found < 0)
                left.append(create);
            else if (found > 0)
                made.append({folderId, create.ParentId});
        }
    }
    StepsInDoubt.FolderCreates = left;
    KeepStepsInDoubt();
    // The restore asked again fills the folder the phone made, as one a
    // restore cut off made.
    for (const auto &[folderId, parentId] : std::as_const(made))
        RememberUnfinishedFolder(folderId, parentId);
}

void T7650Messages::SettleMovesInDoubt()
{
    if (StepsInDoubt.Moves.isEmpty() || !LinkAlive() || Channel.Link()->Busy)
        return;
    TBusyGuard busy(Channel.Link());
    QList<TMoveInDoubt> left;
    bool changed = false;
    for (TMoveInDoubt move : std::as_const(StepsInDoubt.Moves)) {
        TMessageData *entry = FindEntry(move.Id);
        if (!entry && move.TargetId != move.SourceId) {
            // The tree was kept before it listed the message (a program
            // ended before it kept its read): the phone's entry, while it
            // stands in its folder, is the one the copy is looked for of,
            // and listed, the move asked again takes that copy.
            const int listed = LinkAlive() ? ListOriginalOfMove(move) : -1;
            if (listed < 0) {
                left.append(move);
                continue;
            }
            entry = FindEntry(move.Id);
        }
        // An entry the tree no longer holds is moved by nobody.
        // A delete (a move into the entry's own folder): the tree lets the
        // entry go once the phone no longer holds it there.
        if (move.TargetId == move.SourceId) {
            const int gone = !entry ? 0 : LinkAlive() ? EntryMoves.OriginalGone(move.Id, move.SourceId) : -1;
            if (gone < 0) {
                left.append(move);
                continue;
            }
            // Read again: what the tree saved before may lack what came
            // since (a draft saved anew in its place).
            if (gone > 0) {
                DeleteEntryTree(entry);
                if (!StepsInDoubt.Folders.contains(move.SourceId))
                    StepsInDoubt.Folders.append(move.SourceId);
            }
            changed = true;
            continue;
        }
        qint32 copyId = 0;
        const int found = !entry ? 0 : LinkAlive() ? FindMovedCopy(move, *entry, copyId) : -1;
        const int gone = found > 0 ? EntryMoves.OriginalGone(move.Id, move.SourceId) : 0;
        if (found < 0 || gone < 0) {
            left.append(move);
        } else if (gone > 0) {
            // The phone finished the move: the tree's entry is the copy.
            EntryMoves.TakeFinishedMove(*entry, copyId, move.TargetId);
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
        StepsInDoubt.Moves = left;
        KeepStepsInDoubt();
    }
}

void T7650Messages::SettleWritesInDoubt()
{
    if (StepsInDoubt.Writes.isEmpty() || !LinkAlive() || Channel.Link()->Busy)
        return;
    QList<TUnfinishedEntry> left;
    QMap<qint32, int> sent;
    QList<QPair<qint32, qint32>> held;
    {
        TBusyGuard busy(Channel.Link());
        for (const TUnfinishedEntry &write : std::as_const(StepsInDoubt.Writes)) {
            qint32 folderId = 0;
            const TWrittenMessage found = LinkAlive() ? FindWrittenLocked(write, folderId) : TWrittenMessage::Unknown;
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
                StepsInDoubt.WritesSettled.removeIf([&write](const TUnfinishedEntry &w) { return w.Id == write.Id; });
                StepsInDoubt.WritesSettled.append(write);
                if (StepsInDoubt.WritesSettled.size() > SendsFoundKept)
                    StepsInDoubt.WritesSettled.remove(0, StepsInDoubt.WritesSettled.size() - SendsFoundKept);
            } else {
                // Waiting where it was written, or not read: a write of the
                // same message again takes it rather than making a twin
                // (it ends there, or once the message leaves the folder).
                left.append(write);
            }
        }
    }
    if (left.size() != StepsInDoubt.Writes.size()) {
        StepsInDoubt.Writes = left;
        KeepStepsInDoubt();
    }
    // The list shows what the phone holds.
    for (const auto &[id, folderId] : std::as_const(held)) {
        if (!FindEntry(id))
            ListWholeEntry(id, folderId);
    }
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        KeptWhole[it.key()] += it.value();
    if (!sent.isEmpty() && OnUnsettled)
        OnUnsettled();
}

int T7650Messages::ListOriginalOfMove(const TMoveInDoubt &move)
{
    const int gone = EntryMoves.OriginalGone(move.Id, move.SourceId);
    if (gone != 0)
        return gone < 0 ? -1 : 0;
    auto record = std::make_unique<TMessageData>();
    const int status = Reader.ReadEntryLocked(move.Id, record);
    if (status == msgNoReply || ReplyMissed || !LinkAlive())
        return -1;
    if (status != msgStatusOk || !record || record->Message.Id != move.Id)
        return 0;
    TMessageData *stored = GetEntry(AddOrUpdateEntry(std::move(record), true));
    if (!stored)
        return 0;
    stored->FolderKind = quint8(GetFolderKind(*stored));
    if (TMessageData *folder = FindEntry(move.SourceId)) {
        folder->Children.AddUnique(move.Id);
        folder->ChildCount = quint16(folder->Children.Count());
    }
    return 1;
}

bool T7650Messages::IsMoveInDoubt(qint32 id) const
{
    // A move the tree shows finished (its entry took the copy's id) is
    // noted only until the tree is saved.
    return FindEntry(id) != nullptr && std::any_of(StepsInDoubt.Moves.cbegin(), StepsInDoubt.Moves.cend(),
                                                   [id](const TMoveInDoubt &move) { return move.Id == id; });
}

T7650Messages::TUnfinishedEntry T7650Messages::WriteInDoubtOf(qint32 folderId, const QString &description,
                                                              const QString &details, const QString &body,
                                                              const QStringList &numbers) const
{
    for (const TUnfinishedEntry &write : StepsInDoubt.Writes) {
        if (write.FolderId == folderId && write.Description == description && write.Details == details
            && write.Body == body && write.Numbers == numbers)
            return write;
    }
    return TUnfinishedEntry();
}

TStoredSend T7650Messages::SendStoredEntry(qint32 id)
{
    const TMessageData *entry = FindEntry(id);
    if (!entry || !LinkAlive() || Channel.Link()->Busy)
        return TStoredSend::Refused;
    TBusyGuard busy(Channel.Link());
    const auto noted = std::find_if(StepsInDoubt.Writes.cbegin(), StepsInDoubt.Writes.cend(),
                                    [id](const TUnfinishedEntry &write) { return write.Id == id; });
    if (noted != StepsInDoubt.Writes.cend()) {
        const TUnfinishedEntry record = *noted;
        qint32 lies = 0;
        const TWrittenMessage held = FindWrittenLocked(record, lies);
        if (held == TWrittenMessage::Unknown)
            return TStoredSend::InDoubt;
        ForgetWriteInDoubt(id);
        if (held == TWrittenMessage::Sent)
            return TStoredSend::FoundSent;
        if (held == TWrittenMessage::Sending)
            return TStoredSend::FoundSending;
    }
    // The message as the phone holds it now is what tells it afterwards.
    TUnfinishedEntry record;
    record.Id = id;
    record.FolderId = entry->ParentId;
    record.Last = TWriteStep::Send;
    record.Reached = TWriteStep::Send;
    record.Recorded = true;
    TBasicMessage m;
    const bool shortMessage = entry->Message.GetMtmKind() == mmkSms;
    if (shortMessage) {
        if (ReadEntryInfo(id, m) != msgStatusOk || ReadBodyText(id, m.Body) != msgStatusOk
            || ReadToList(id, m.ToList) != msgStatusOk || !LinkAlive())
            return TStoredSend::Refused;
        record.Description = m.Description;
        record.Details = m.Details;
        record.Body = m.Body;
        record.Numbers = m.ToList;
        StepsInDoubt.Writes.append(record);
        if (!MessagesDir().isEmpty() && !KeepStepsInDoubt()) {
            StepsInDoubt.Writes.removeIf([id](const TUnfinishedEntry &write) { return write.Id == id; });
            return TStoredSend::Refused;
        }
    }
    const int sent = SendEntry(id);
    if (sent != msgStatusOk && ReplyMissed && shortMessage) {
        qint32 lies = 0;
        const TWrittenMessage held = LinkAlive() ? FindWrittenLocked(record, lies) : TWrittenMessage::Unknown;
        if (held == TWrittenMessage::Unknown) {
            ReadAgainAtConnection(record.FolderId);
            ReadAgainAtConnection(msgSentId);
            return TStoredSend::InDoubt;
        }
        ForgetWriteInDoubt(id);
        return held == TWrittenMessage::Sent || held == TWrittenMessage::Sending ? TStoredSend::Sent
                                                                                  : TStoredSend::Refused;
    }
    ForgetWriteInDoubt(id);
    return sent == msgStatusOk ? TStoredSend::Sent : TStoredSend::Refused;
}

T7650Messages::TUnfinishedEntry T7650Messages::SettledWriteOf(qint32 id, qint32 folderId, const QString &description,
                                                              const QString &details, const QString &body,
                                                              const QStringList &numbers) const
{
    for (const TUnfinishedEntry &write : StepsInDoubt.WritesSettled) {
        if (write.Id == id && write.FolderId == folderId && write.Description == description
            && write.Details == details && write.Body == body && write.Numbers == numbers)
            return write;
    }
    return TUnfinishedEntry();
}

void T7650Messages::ForgetWriteInDoubt(qint32 id)
{
    const qsizetype settled =
        StepsInDoubt.WritesSettled.removeIf([id](const TUnfinishedEntry &write) { return write.Id == id; });
    if (StepsInDoubt.Writes.removeIf([id](const TUnfinishedEntry &write) { return write.Id == id; }) + settled > 0)
        KeepStepsInDoubt();
}

bool T7650Messages::IsSendFound(qint32 id) const
{
    const TMessageData *entry = FindEntry(id);
    if (!entry)
        return false;
    // The id may have come round to another message since.
    const TBasicMessage &m = entry->Message;
    const QList<TUnfinishedEntry> &settled = StepsInDoubt.WritesSettled;
    return std::any_of(settled.cbegin(), settled.cend(), [&](const TUnfinishedEntry &write) {
        return write.Id == id && write.Description == m.Description && write.Details == m.Details
               && (m.Body.isEmpty() || write.Body == m.Body);
    });
}

void T7650Messages::ReadFoldersInDoubt()
{
    QList<qint32> unread;
    for (const qint32 folderId : std::as_const(StepsInDoubt.Folders)) {
        bool cancelled = false;
        if (FindEntry(folderId) && !ReadFolder(folderId, nullptr, cancelled))
            unread.append(folderId);
    }
    if (!unread.isEmpty())
        CallLogger.Log(QStringLiteral("Message folders left to read at the next connection: ")
                       + QString::number(unread.size()));
    if (unread != StepsInDoubt.Folders) {
        StepsInDoubt.Folders = unread;
        KeepStepsInDoubt();
    }
}

TWrittenMessage T7650Messages::FindWrittenMessage(const TUnfinishedEntry &record, qint32 &folderId)
{
    folderId = 0;
    if (record.Id == 0 || !LinkAlive() || Channel.Link()->Busy)
        return TWrittenMessage::Unknown;
    TBusyGuard busy(Channel.Link());
    return FindWrittenLocked(record, folderId);
}

TWrittenMessage T7650Messages::FindWrittenLocked(const TUnfinishedEntry &record, qint32 &folderId)
{
    folderId = 0;
    const THeader header = ReadEntryHeader(record.Id);
    if (header.Status == msgNoReply || !LinkAlive())
        return TWrittenMessage::Unknown;
    if (header.Status != msgStatusOk || (header.ParentId != record.FolderId && header.ParentId != msgSentId))
        return TWrittenMessage::Absent;
    TBasicMessage m;
    quint8 state = 0;
    // Every read must answer: what a lost one would have shown may be just
    // what tells the message apart.
    const auto read = [this](int status) { return status == msgStatusOk && LinkAlive(); };
    if (!read(ReadEntryInfo(record.Id, m)) || !read(ReadBodyText(record.Id, m.Body))
        || !read(ReadToList(record.Id, m.ToList)) || !read(GetSendingState(record.Id, state)))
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

bool T7650Messages::NoteMove(const TMessageData &entry, qint32 targetId, qint32 copyId,
                             const QList<qint32> &targetChildren)
{
    StepsInDoubt.Moves.removeIf([&entry](const TMoveInDoubt &move) { return move.Id == entry.Message.Id; });
    TMoveInDoubt move;
    move.Id = entry.Message.Id;
    move.SourceId = entry.ParentId;
    move.TargetId = targetId;
    move.CopyId = copyId;
    // A copy known is told by its id: the children that kept it apart are
    // not needed any more, and the record stays short.
    if (copyId == 0)
        move.TargetChildren = targetChildren;
    StepsInDoubt.Moves.append(move);
    // The finished moves a saved tree has not taken yet are kept for a
    // restart; the oldest go past a bound, so that the list a move rewrites
    // stays short in a long run of moves.
    qsizetype finished = std::count_if(StepsInDoubt.Moves.cbegin(), StepsInDoubt.Moves.cend(),
                                       [this](const TMoveInDoubt &m) { return FindEntry(m.Id) == nullptr; });
    for (auto it = StepsInDoubt.Moves.begin(); finished > FinishedMovesKept && it != StepsInDoubt.Moves.end();) {
        if (FindEntry(it->Id) == nullptr) {
            it = StepsInDoubt.Moves.erase(it);
            --finished;
        } else {
            ++it;
        }
    }
    // Without a cache folder nothing outlives the program anyway.
    if (MessagesDir().isEmpty() || KeepStepsInDoubt())
        return true;
    StepsInDoubt.Moves.removeIf([&entry](const TMoveInDoubt &m) { return m.Id == entry.Message.Id; });
    return false;
}

void T7650Messages::ForgetMovesTheTreeTook()
{
    // A finished move's entry carries the copy's id (a delete's is gone):
    // the tree saved with it no longer lists the original. A tree that
    // never listed the message (kept before it was read) finishes nothing:
    // that move waits for the connection.
    if (StepsInDoubt.Moves.removeIf([this](const TMoveInDoubt &move) {
            return FindEntry(move.Id) == nullptr
                   && (move.TargetId == move.SourceId || (move.CopyId != 0 && FindEntry(move.CopyId) != nullptr));
        })
        > 0)
        KeepStepsInDoubt();
}

void T7650Messages::ForgetMove(qint32 id)
{
    if (StepsInDoubt.Moves.removeIf([id](const TMoveInDoubt &move) { return move.Id == id; }) > 0)
        KeepStepsInDoubt();
}

void T7650Messages::RememberMoveInDoubt(const TMessageData &entry, qint32 targetId, qint32 copyId,
                                        const QList<qint32> &targetChildren)
{
    for (const qint32 folderId : {entry.ParentId, targetId}) {
        if (!StepsInDoubt.Folders.contains(folderId))
            StepsInDoubt.Folders.append(folderId);
    }
    NoteMove(entry, targetId, copyId, targetChildren);
}

int T7650Messages::FindMovedCopy(const TMoveInDoubt &move, const TMessageData &entry, qint32 &copyId)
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
            if (const TMessageData *listed = FindEntry(child); listed && listed->MarkedDeleted)
                return 0;
            return HasBodyOf(child, entry);
        },
        copyId);
}

int T7650Messages::HasBodyOf(qint32 id, const TMessageData &entry)
{
    if (entry.Message.GetMtmKind() != mmkSms)
        return 1;
    // The original's body as the phone holds it, while it is there; else
    // as the tree read it (a body not read matches no copy: the safe side).
    QString original;
    int status = ReadBodyText(entry.Message.Id, original);
    if (status == msgNoReply || ReplyMissed || !LinkAlive())
        return -1;
    if (status != msgStatusOk)
        original = entry.Message.Body;
    QString body;
    status = ReadBodyText(id, body);
    if (status == msgNoReply || ReplyMissed || !LinkAlive())
        return -1;
    return status == msgStatusOk && body == original ? 1 : 0;
}
