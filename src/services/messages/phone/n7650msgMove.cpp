// Moving an entry of the message tree into another folder: on the phone
// (the agent's copy, then the original removed) and in the tree, which
// follows what the phone did. The phone gives a copy a new id, and its store
// path and its parts' entries name that id; the tree's entry takes all of
// them, so that the next read, which matches an entry by id, module and store
// path, finds the moved entry instead of adding it a second time.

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

TEntryMove T7650Messages::MoveEntryToFolder(qint32 id, qint32 targetId, qint32 &newId)
{
    newId = 0;
    TMessageData *entry = FindEntry(id);
    if (!entry)
        return TEntryMove::Refused;
    if (entry->State == 1) {
        // Kept only here: nothing to ask of the phone, and the id stays.
        TakeMovedEntry(*entry, id, targetId);
        newId = id;
        return TEntryMove::Moved;
    }
    if (entry->State != 0 || !LinkAlive() || Channel.Link()->Busy)
        return TEntryMove::Refused;
    // Held throughout, so that nothing lands between the copy and the
    // removal of its original.
    TBusyGuard busy(Channel.Link());
    qint32 copyId = 0;
    // A move the link cut off (or the program's end, or the phone's refusal
    // to remove the original) may have left its copy: copied again, the
    // target would hold the message twice.
    const QList<TMoveInDoubt> &moves = StepsInDoubt.Moves;
    const auto cut = std::find_if(moves.cbegin(), moves.cend(), [&](const TMoveInDoubt &move) {
        return move.Id == id && move.TargetId == targetId;
    });
    if (cut != moves.cend()) {
        const TMoveInDoubt move = *cut;
        const int found = FindMovedCopy(move, *entry, copyId);
        if (found < 0)
            return TEntryMove::InDoubt;
        if (found > 0) {
            NoteMove(*entry, targetId, copyId, move.TargetChildren);
            return FinishMoveToCopy(*entry, copyId, targetId, newId);
        }
        ForgetMove(id);
    }
    const TMessageData *target = FindEntry(targetId);
    const QList<qint32> targetChildren = target ? target->Children.Values() : QList<qint32>();
    // On disk before the copy is asked: a program killed while it is out
    // leaves the move to be settled, not copied again.
    if (!NoteMove(*entry, targetId, 0, targetChildren))
        return TEntryMove::Refused;
    if (CopyEntry(id, targetId, false, copyId) != msgStatusOk) {
        if (!ReplyMissed) {
            ForgetMove(id);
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
        const int found = LinkAlive() ? FindMovedCopy(move, *entry, copyId) : -1;
        if (found == 0) {
            ForgetMove(id);
            return TEntryMove::Refused;
        }
        if (found > 0) {
            NoteMove(*entry, targetId, copyId, targetChildren);
            return FinishMoveToCopy(*entry, copyId, targetId, newId);
        }
        RememberMoveInDoubt(*entry, targetId, 0, targetChildren);
        return TEntryMove::InDoubt;
    }
    newId = copyId;
    // The copy is known before its original's removal is asked.
    NoteMove(*entry, targetId, copyId, targetChildren);
    // The agent takes a move into the entry's own parent as its removal;
    // 254: the agent moved the entry itself, so there was no original left.
    const int removed = MoveEntryLocked(id, entry->ParentId);
    if (removed != msgStatusOk && removed != msgStatusNewCommands) {
        if (ReplyMissed) {
            // Without the answer the original may be gone: its folder tells,
            // while the line stands; else the next connection does, and the
            // move asked again takes this copy rather than making another.
            const int gone = LinkAlive() ? OriginalGone(id, entry->ParentId) : -1;
            if (gone > 0) {
                TakeMovedEntry(*entry, copyId, targetId);
                return TEntryMove::Moved;
            }
            if (gone < 0) {
                RememberMoveInDoubt(*entry, targetId, copyId, targetChildren);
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

int T7650Messages::OriginalGone(qint32 id, qint32 sourceId)
{
    const THeader header = ReadEntryHeader(id);
    if (header.Status == msgNoReply || !LinkAlive())
        return -1;
    return header.Status == msgStatusOk && header.ParentId == sourceId ? 0 : 1;
}

void T7650Messages::TakeFinishedMove(TMessageData &entry, qint32 copyId, qint32 targetId)
{
    if (FindEntry(copyId)) {
        // A read since the cut listed the copy: it stays the one entry.
        DeleteEntryTree(&entry);
        AddChildId(FindEntry(targetId), copyId);
        return;
    }
    TakeMovedEntry(entry, copyId, targetId);
}

TEntryMove T7650Messages::FinishMoveToCopy(TMessageData &entry, qint32 copyId, qint32 targetId, qint32 &newId)
{
    newId = copyId;
    const int removed = MoveEntryLocked(entry.Message.Id, entry.ParentId);
    if (removed != msgStatusOk && removed != msgStatusNewCommands) {
        // The move stays noted with its copy, for the next time it is asked.
        if (!FindEntry(copyId))
            AddCopiedEntry(copyId, targetId);
        return TEntryMove::Copied;
    }
    TakeFinishedMove(entry, copyId, targetId);
    return TEntryMove::Moved;
}

void T7650Messages::TakeMovedEntry(TMessageData &entry, qint32 newId, qint32 targetId)
{
    const qint32 oldId = entry.Message.Id;
    const qint32 oldParent = entry.ParentId;
    entry.ParentId = targetId;
    if (newId != oldId) {
        entry.Message.Id = newId;
        ReindexEntries();
        THeader header;
        if (LinkAlive())
            header = ReadEntryHeader(newId);
        if (header.Status == msgStatusOk) {
            entry.Message.PhoneFolder = header.PhoneFolder;
            TakeMovedParts(entry, Reader.ChildIdsOf(newId, Reader.ListedChildren(newId, header), entry.Message.MtmUid));
        } else {
            // The next read of the folder fills in what the copy's header
            // would have told: its path and its parts.
            entry.Message.PhoneFolder.clear();
            TakeMovedParts(entry, {});
        }
    }
    entry.FolderKind = quint8(GetFolderKind(entry));
    entry.Modified = true;
    entry.Saved = false;
    MoveEntryLocal(oldId, oldParent, newId, targetId);
}

void T7650Messages::TakeMovedParts(TMessageData &entry, const QList<qint32> &children)
{
    // The original's parts left the phone with it: the copy's own replace them.
    std::vector<TMessageData *> oldParts;
    QSet<qint32> seen;
    QList<qint32> ids = entry.Children.Values();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        TMessageData *part = FindEntry(ids.at(i));
        if (!part || part == &entry || seen.contains(ids.at(i)))
            continue;
        seen.insert(ids.at(i));
        oldParts.push_back(part);
        ids += part->Children.Values();
    }
    if (oldParts.empty() && children.isEmpty())
        return;
    std::vector<std::unique_ptr<TMessageData>> copies;
    Reader.ReadSubtreeLocked(children, copies, 0);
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
        if (TMessageData *part = FindEntry(entry.Children.Get(i)); part && part != &entry)
            DeleteEntryTree(part);
    }
    entry.Children.Clear();
    for (qint32 child : children)
        entry.Children.Add(child);
    entry.ChildCount = quint16(entry.Children.Count());
    for (auto &copy : copies) {
        TMessageData *stored = GetEntry(AddOrUpdateEntry(std::move(copy), true));
        if (stored) {
            stored->FolderKind = quint8(GetFolderKind(*stored));
            stored->Saved = false;
        }
    }
}

void T7650Messages::AddCopiedEntry(qint32 copyId, qint32 targetId)
{
    std::vector<std::unique_ptr<TMessageData>> records;
    Reader.ReadSubtreeLocked({copyId}, records, 0);
    if (records.empty())
        return;
    AddChildId(FindEntry(targetId), copyId);
    for (auto &record : records) {
        TMessageData *stored = GetEntry(AddOrUpdateEntry(std::move(record), true));
        if (stored)
            stored->FolderKind = quint8(GetFolderKind(*stored));
    }
}
