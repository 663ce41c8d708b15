/*
 * Deletes, undeletes and moves messages in the tree and, where the phone holds them, on the phone.
 * The functions for whole messages collect the ids of the message and its joined messages, look
 * each one up afresh and handle it by itself, so one failure does not stop the rest. The part
 * variants run the same single-entry step once. After a delete or move the caller's message
 * pointer must not be relied on, since its entry may have left the tree.
 */
#include "windows/messages/MessageRowOperations.h"

#include "services/messages/phone/n7650msg.h"
#include "link/core/TraceLog.h"

#include <QHash>

namespace {

// The message first, then its joined messages in list order. Taken as ids,
// never as entries, because removing one entry may move the others.
QList<qint32> MessageAndLinkedIds(const TMessageData &message)
{
    QList<qint32> ids{message.Message.Id};
    for (qint32 id : message.LinkedIds.Values())
        ids.append(id);
    return ids;
}

} // namespace

namespace {

// One entry: marked, removed from the tree, or removed from the phone first.
bool DeleteOneEntry(T7650Messages &messages, TMessageData &entry, bool permanently, quint8 &status)
{
    // An entry already marked falls through to real removal, even when `permanently` is false.
    if (!permanently && !entry.MarkedDeleted) {
        messages.MarkDeleted(messages.IndexOfEntry(&entry));
        entry.FolderKind = mfkDeleted;
        return true;
    }
    if (entry.State == 1) {
        messages.DeleteEntryTree(&entry);
        return true;
    }
    // Without the link the phone is not asked, so `status` stays as it was.
    if (!messages.IsConnected())
        return false;
    // A refusal keeps the entry, so the next attempt finds it as it was; so
    // does a lost answer (status msgNoReply), until the folder is read. A
    // folder's refusals each tell their own reason.
    if (entry.Message.GetEntryKind() == mekFolder) {
        if (messages.DeleteEntry(entry.Message.Id, entry.ParentId, status) != msgStatusOk)
            return false;
    } else {
        const int deleted = messages.DeleteEntryForGood(entry.Message.Id, entry.ParentId);
        status = quint8(deleted);
        if (deleted != msgStatusOk)
            return false;
    }
    messages.DeleteEntryTree(&entry);
    return true;
}

bool UndeleteOneEntry(T7650Messages &messages, TMessageData &entry)
{
    // Marking overwrote FolderKind with mfkDeleted, so GetFolderKind has to supply it again.
    messages.UnmarkDeleted(messages.IndexOfEntry(&entry));
    entry.FolderKind = quint8(messages.GetFolderKind(entry));
    return true;
}

} // namespace

bool DeleteMessageEntries(T7650Messages &messages, TMessageData *message, bool permanently, quint8 &status)
{
    status = 0;
    if (!message)
        return false;
    bool anyDone = false;
    for (qint32 id : MessageAndLinkedIds(*message)) {
        // The call has to stand left of the ||: the other way round, the first success would
        // short-circuit it and the remaining entries would be skipped. An id no longer in the tree
        // is passed over.
        if (TMessageData *entry = messages.FindEntry(id))
            anyDone = DeleteOneEntry(messages, *entry, permanently, status) || anyDone;
    }
    return anyDone;
}

bool DeletePartEntry(T7650Messages &messages, TMessageData *part, bool permanently, quint8 &status)
{
    status = 0;
    return part && DeleteOneEntry(messages, *part, permanently, status);
}

bool UndeletePartEntry(T7650Messages &messages, TMessageData *part)
{
    return part && UndeleteOneEntry(messages, *part);
}

bool UndeleteMessageEntries(T7650Messages &messages, TMessageData *message)
{
    if (!message)
        return false;
    bool anyFound = false;
    for (qint32 id : MessageAndLinkedIds(*message)) {
        if (TMessageData *entry = messages.FindEntry(id))
            anyFound = UndeleteOneEntry(messages, *entry) || anyFound;
    }
    return anyFound;
}

bool CanMoveToFolder(int messageKind, int targetKind, bool targetIsOwnFolder)
{
    switch (messageKind) {
    case mfkInbox: return targetKind == mfkMyFolders || targetKind == mfkUserFolder;
    case mfkOutbox: return targetKind == mfkDrafts;
    case mfkSent: return targetKind == mfkInbox || targetKind == mfkMyFolders || targetKind == mfkUserFolder;
    case mfkMyFolders: return targetKind == mfkInbox || targetKind == mfkUserFolder;
    // Different user folders share this kind, so the message's own folder must be ruled out by the
    // flag; the other cases do not list their own kind as a target. Drafts and messages marked
    // deleted reach the default and cannot be moved.
    case mfkUserFolder:
        return !targetIsOwnFolder
               && (targetKind == mfkInbox || targetKind == mfkMyFolders || targetKind == mfkUserFolder);
    default: return false;
    }
}

bool MoveMessageEntries(T7650Messages &messages, TMessageData *message, qint32 targetId, bool *copiedOnly,
                        bool *inDoubt, qint32 *movedId)
{
    if (copiedOnly)
        *copiedOnly = false;
    if (inDoubt)
        *inDoubt = false;
    if (movedId)
        *movedId = 0;
    if (!message)
        return false;
    // Kept as a value because the move may take `message` out of the tree.
    const qint32 headId = message->Message.Id;
    QHash<qint32, qint32> newIds;
    bool anyMoved = false;
    for (qint32 id : MessageAndLinkedIds(*message)) {
        if (!messages.FindEntry(id))
            continue;
        qint32 newId = 0;
        switch (messages.MoveEntryToFolder(id, targetId, newId)) {
        case TEntryMove::Moved:
            anyMoved = true;
            // Changed ids are noted for the relinking below. A copied entry is not noted, because
            // its original stays under the old id.
            if (newId != id)
                newIds.insert(id, newId);
            if (movedId && id == headId)
                *movedId = newId;
            break;
        case TEntryMove::Copied:
            CallLogger.Log(QStringLiteral("Message %1 was copied as %2 but its original stayed").arg(id).arg(newId));
            if (copiedOnly)
                *copiedOnly = true;
            break;
        case TEntryMove::InDoubt:
            CallLogger.Log(QStringLiteral("Message %1: the copy's answer was lost with the link").arg(id));
            if (inDoubt)
                *inDoubt = true;
            break;
        case TEntryMove::Refused:
            break;
        }
    }
    if (!newIds.isEmpty()) {
        // The joined messages keep pointing at each other under their new ids.
        const qint32 newHead = newIds.value(headId, headId);
        if (TMessageData *head = messages.FindEntry(newHead)) {
            // Ids that did not change map to themselves. If head 10 becomes 20, joined 11 becomes
            // 21 and 12 is refused, a list of 11 and 12 turns into 21 and 12, and both of those
            // entries then point to 20.
            for (int i = 0; i < head->LinkedIds.Count(); ++i)
                head->LinkedIds.Put(i, newIds.value(head->LinkedIds.Get(i), head->LinkedIds.Get(i)));
            for (qint32 linked : head->LinkedIds.Values()) {
                if (TMessageData *entry = messages.FindEntry(linked))
                    entry->LinkedTo = newHead;
            }
        }
    }
    return anyMoved;
}
