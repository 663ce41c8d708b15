#include "windows/messages/MessageRowOperations.h"

#include "services/messages/n7650msg.h"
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
    if (!permanently && !entry.MarkedDeleted) {
        messages.MarkDeleted(messages.IndexOfEntry(&entry));
        entry.FolderKind = mfkDeleted;
        return true;
    }
    if (entry.State == 1) {
        messages.DeleteEntryTree(&entry);
        return true;
    }
    if (!messages.IsConnected())
        return false;
    // A refusal keeps the entry, so the next attempt finds it as it was.
    if (messages.DeleteEntry(entry.Message.Id, entry.ParentId, status) != msgStatusOk)
        return false;
    messages.DeleteEntryTree(&entry);
    return true;
}

bool UndeleteOneEntry(T7650Messages &messages, TMessageData &entry)
{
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
    case mfkUserFolder:
        return !targetIsOwnFolder
               && (targetKind == mfkInbox || targetKind == mfkMyFolders || targetKind == mfkUserFolder);
    default: return false;
    }
}

bool MoveEntryOnPhone(T7650Messages &messages, qint32 id, qint32 parentId, qint32 targetId, qint32 &newId)
{
    if (messages.CopyEntry(id, targetId, true, newId) != msgStatusOk)
        return false;
    quint8 status = 0;
    const int answer = messages.DeleteEntry(id, parentId, status);
    // 254: the agent had moved the entry itself, so there is no original.
    // Any other refusal leaves the original on the phone; the copy stands,
    // and the original comes back with the next read of its folder.
    if (answer != msgStatusOk && answer != msgStatusNewCommands)
        CallLogger.Log(QStringLiteral("The original of moved message %1 stayed: %2").arg(id).arg(answer));
    return true;
}

bool MoveMessageEntries(T7650Messages &messages, TMessageData *message, qint32 targetId)
{
    if (!message)
        return false;
    const qint32 headId = message->Message.Id;
    QHash<qint32, qint32> newIds;
    bool anyMoved = false;
    for (qint32 id : MessageAndLinkedIds(*message)) {
        TMessageData *entry = messages.FindEntry(id);
        if (!entry)
            continue;
        const qint32 oldParent = entry->ParentId;
        qint32 newId = id;
        if (entry->State == 1) {
            // Kept only here: nothing to ask of the phone.
        } else if (entry->State != 0 || !messages.IsConnected()
                   || !MoveEntryOnPhone(messages, id, oldParent, targetId, newId)) {
            continue;
        }
        entry->ParentId = targetId;
        if (newId != id) {
            entry->Message.Id = newId;
            // The parts stay with the message they belong to.
            for (qint32 child : entry->Children.Values()) {
                if (TMessageData *part = messages.FindEntry(child))
                    part->ParentId = newId;
            }
            messages.ReindexEntries();
            newIds.insert(id, newId);
        }
        entry->FolderKind = quint8(messages.GetFolderKind(*entry));
        entry->Modified = true;
        entry->Saved = false;
        messages.MoveEntryLocal(id, oldParent, newId, targetId);
        anyMoved = true;
    }
    if (!newIds.isEmpty()) {
        // The joined messages keep pointing at each other under their new ids.
        const qint32 newHead = newIds.value(headId, headId);
        if (TMessageData *head = messages.FindEntry(newHead)) {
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
