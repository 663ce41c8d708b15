// TMessageMoves (n7650msgMove.h): moving an entry of the message tree into
// another folder, on the phone (the agent's copy, then the original removed)
// and in the tree, which follows what the phone did. The phone gives a copy
// a new id, and its store path and its parts' entries name that id; the
// tree's entry takes all of them, so that the next read, which matches an
// entry by id, module and store path, finds the moved entry instead of adding
// it a second time.

#include "services/messages/phone/n7650msgMove.h"
#include "services/messages/phone/n7650msg.h"

#include "link/transport/BasicReader.h"

#include <QSet>

#include <algorithm>

namespace {

void AddChildId(TMessageData *folder, qint32 id)
{
    if (!folder)
        return;
    folder->Children.AddUnique(id);
    folder->ChildCount = quint16(folder->Children.Count());
}

// A part of the copy is the same file as the original's part of the same
// kind, name and size: what the computer keeps of the one (its downloaded
// copy, its deleted mark) goes to the other.
TMessageData *SamePartOf(const std::vector<TMessageData *> &parts, const TMessageData &copy)
{
    for (TMessageData *part : parts) {
        if (part && part->Message.GetEntryKind() == copy.Message.GetEntryKind()
            && part->Message.Details == copy.Message.Details && part->Message.Size == copy.Message.Size)
            return part;
    }
    return nullptr;
}

} // namespace

TEntryMove TMessageMoves::MoveEntryToFolder(qint32 id, qint32 targetId, qint32 &newId)
{
    newId = 0;
    TMessageData *entry = Messages.FindEntry(id);
    if (!entry)
        return TEntryMove::Refused;
    if (entry->State == 1) {
        // Kept only here: nothing to ask of the phone, and the id stays.
        TakeMovedEntry(*entry, id, targetId);
        newId = id;
        return TEntryMove::Moved;
    }
    if (entry->State != 0 || !Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return TEntryMove::Refused;
    // Held throughout, so that nothing lands between the copy and the
    // removal of its original.
    TBusyGuard busy(Messages.Channel.Link());
    qint32 copyId = 0;
    // A move the link cut off (or the program's end, or the phone's refusal
    // to remove the original) may have left its copy: copied again, the
    // target would hold the message twice.
    const QList<TMoveInDoubt> &moves = Messages.StepsInDoubt.Moves;
    const auto cut = std::find_if(moves.cbegin(), moves.cend(), [&](const TMoveInDoubt &move) {
        return move.Id == id && move.TargetId == targetId;
    });
    if (cut != moves.cend()) {
        const TMoveInDoubt move = *cut;
        const int found = Messages.Settle.FindMovedCopy(move, *entry, copyId);
        if (found < 0)
            return TEntryMove::InDoubt;
        if (found > 0) {
            Messages.NoteMove(*entry, targetId, copyId, move.TargetChildren);
            return FinishMoveToCopy(*entry, copyId, targetId, newId);
        }
        Messages.ForgetMove(id);
    }
    const TMessageData *target = Messages.FindEntry(targetId);
    const QList<qint32> targetChildren = target ? target->Children.Values() : QList<qint32>();
    // On disk before the copy is asked: a program killed while it is out
    // leaves the move to be settled, not copied again.
    if (!Messages.NoteMove(*entry, targetId, 0, targetChildren))
        return TEntryMove::Refused;
    if (Messages.CopyEntry(id, targetId, false, copyId) != msgStatusOk) {
        if (!Messages.ReplyMissed) {
            Messages.ForgetMove(id);
            return TEntryMove::Refused;
        }
        // The phone may have made the copy and its answer was lost: what
        // the target holds tells, now while the line stands, else at the
        // next connection.
        TMoveInDoubt move;
        move.Id = id;
        move.SourceId = entry->ParentId;
        move.TargetId = targetId;
        move.TargetChildren = targetChildren;
        const int found = Messages.LinkAlive() ? Messages.Settle.FindMovedCopy(move, *entry, copyId) : -1;
        if (found == 0) {
            Messages.ForgetMove(id);
            return TEntryMove::Refused;
        }
        if (found > 0) {
            Messages.NoteMove(*entry, targetId, copyId, targetChildren);
            return FinishMoveToCopy(*entry, copyId, targetId, newId);
        }
        Messages.RememberMoveInDoubt(*entry, targetId, 0, targetChildren);
        return TEntryMove::InDoubt;
    }
    newId = copyId;
    // The copy is known before its original's removal is asked.
    Messages.NoteMove(*entry, targetId, copyId, targetChildren);
    // The agent takes a move into the entry's own parent as its removal;
    // 254: the agent moved the entry itself, so there was no original left.
    const int removed = Messages.Writer.MoveEntryLocked(id, entry->ParentId);
    if (removed != msgStatusOk && removed != msgStatusNewCommands) {
        if (Messages.ReplyMissed) {
            // Without the answer the original may be gone: its folder tells,
            // while the line stands; else the next connection does, and the
            // move asked again takes this copy rather than making another.
            const int gone = Messages.LinkAlive() ? OriginalGone(id, entry->ParentId) : -1;
            if (gone > 0) {
                TakeMovedEntry(*entry, copyId, targetId);
                return TEntryMove::Moved;
            }
            if (gone < 0) {
                Messages.RememberMoveInDoubt(*entry, targetId, copyId, targetChildren);
                return TEntryMove::InDoubt;
            }
        }
        // The move stays noted with its copy: asked again, it removes the
        // original and takes that copy.
        AddCopiedEntry(copyId, targetId);
        return TEntryMove::Copied;
    }
    // The record stays until the tree is saved with the move (the cache on
    // disk still lists the original): a program ended before that finds
    // the copy at its connection.
    TakeMovedEntry(*entry, copyId, targetId);
    return TEntryMove::Moved;
}

int TMessageMoves::OriginalGone(qint32 id, qint32 sourceId)
{
    const THeader header = Messages.ReadEntryHeader(id);
    if (header.Status == msgNoReply || !Messages.LinkAlive())
        return -1;
    return header.Status == msgStatusOk && header.ParentId == sourceId ? 0 : 1;
}

void TMessageMoves::TakeFinishedMove(TMessageData &entry, qint32 copyId, qint32 targetId)
{
    if (Messages.FindEntry(copyId)) {
        // A read since the cut listed the copy: it stays the one entry.
        Messages.DeleteEntryTree(&entry);
        AddChildId(Messages.FindEntry(targetId), copyId);
        return;
    }
    TakeMovedEntry(entry, copyId, targetId);
}

TEntryMove TMessageMoves::FinishMoveToCopy(TMessageData &entry, qint32 copyId, qint32 targetId, qint32 &newId)
{
    newId = copyId;
    const int removed = Messages.Writer.MoveEntryLocked(entry.Message.Id, entry.ParentId);
    if (removed != msgStatusOk && removed != msgStatusNewCommands) {
        // The move stays noted with its copy, for the next time it is asked.
        if (!Messages.FindEntry(copyId))
            AddCopiedEntry(copyId, targetId);
        return TEntryMove::Copied;
    }
    TakeFinishedMove(entry, copyId, targetId);
    return TEntryMove::Moved;
}

void TMessageMoves::TakeMovedEntry(TMessageData &entry, qint32 newId, qint32 targetId)
{
    const qint32 oldId = entry.Message.Id;
    const qint32 oldParent = entry.ParentId;
    entry.ParentId = targetId;
    if (newId != oldId) {
        entry.Message.Id = newId;
        Messages.ReindexEntries();
        THeader header;
        if (Messages.LinkAlive())
            header = Messages.ReadEntryHeader(newId);
        if (header.Status == msgStatusOk) {
            entry.Message.PhoneFolder = header.PhoneFolder;
            const QList<qint32> listed = Messages.Reader.ListedChildren(newId, header);
            TakeMovedParts(entry, Messages.Reader.ChildIdsOf(newId, listed, entry.Message.MtmUid));
        } else {
            // The next read of the folder fills in what the copy's header
            // would have told: its path and its parts.
            entry.Message.PhoneFolder.clear();
            TakeMovedParts(entry, {});
        }
    }
    entry.FolderKind = quint8(Messages.GetFolderKind(entry));
    entry.Modified = true;
    entry.Saved = false;
    Messages.MoveEntryLocal(oldId, oldParent, newId, targetId);
}

void TMessageMoves::TakeMovedParts(TMessageData &entry, const QList<qint32> &children)
{
    // The original's parts left the phone with it: the copy's own replace them.
    std::vector<TMessageData *> oldParts;
    QSet<qint32> seen;
    QList<qint32> ids = entry.Children.Values();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        TMessageData *part = Messages.FindEntry(ids.at(i));
        if (!part || part == &entry || seen.contains(ids.at(i)))
            continue;
        seen.insert(ids.at(i));
        oldParts.push_back(part);
        ids += part->Children.Values();
    }
    if (oldParts.empty() && children.isEmpty())
        return;
    std::vector<std::unique_ptr<TMessageData>> copies;
    Messages.Reader.ReadSubtreeLocked(children, copies, 0);
    for (const auto &copy : copies) {
        if (TMessageData *part = SamePartOf(oldParts, *copy)) {
            copy->Message.LocalFile = part->Message.LocalFile;
            copy->Downloaded = part->Downloaded;
            copy->MarkedDeleted = part->MarkedDeleted;
            part->Message.LocalFile.clear();
            std::erase(oldParts, part);
        }
    }
    for (qsizetype i = entry.Children.Count() - 1; i >= 0; --i) {
        if (TMessageData *part = Messages.FindEntry(entry.Children.Get(i)); part && part != &entry)
            Messages.DeleteEntryTree(part);
    }
    entry.Children.Clear();
    for (qint32 child : children)
        entry.Children.Add(child);
    entry.ChildCount = quint16(entry.Children.Count());
    for (auto &copy : copies) {
        TMessageData *stored = Messages.GetEntry(Messages.AddOrUpdateEntry(std::move(copy), true));
        if (stored) {
            stored->FolderKind = quint8(Messages.GetFolderKind(*stored));
            stored->Saved = false;
        }
    }
}

void TMessageMoves::AddCopiedEntry(qint32 copyId, qint32 targetId)
{
    std::vector<std::unique_ptr<TMessageData>> records;
    Messages.Reader.ReadSubtreeLocked({copyId}, records, 0);
    if (records.empty())
        return;
    AddChildId(Messages.FindEntry(targetId), copyId);
    for (auto &record : records) {
        TMessageData *stored = Messages.GetEntry(Messages.AddOrUpdateEntry(std::move(record), true));
        if (stored)
            stored->FolderKind = quint8(Messages.GetFolderKind(*stored));
    }
}
