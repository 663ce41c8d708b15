// Answers the link lost after the phone may have done the work: a message
// sent or written whole, a message copied into another folder. The service
// notes each such step here, on disk before its request goes out, and
// answers what the windows ask of them; the next connection settles them
// (TMessageSettle, MessageSettle.cpp): the folders concerned are read again,
// and a write or move asked again first looks at what the phone holds.

#include "services/messages/phone/n7650msg.h"

#include <algorithm>

namespace {

// The finished moves kept until the tree is saved with them.
constexpr qsizetype FinishedMovesKept = 200;

} // namespace

void T7650Messages::ReadAgainAtConnection(qint32 folderId)
{
    if (folderId == 0 || StepsInDoubt.Folders.contains(folderId))
        return;
    StepsInDoubt.Folders.append(folderId);
    KeepStepsInDoubt();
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

