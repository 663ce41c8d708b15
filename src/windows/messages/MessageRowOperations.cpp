#include "windows/messages/MessageRowOperations.h"

#include "services/messages/n7650msg.h"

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

bool DeleteMessageEntries(T7650Messages &messages, TMessageData *message, bool permanently, quint8 &status)
{
    status = 0;
    if (!message)
        return false;
    bool anyDone = false;
    for (qint32 id : MessageAndLinkedIds(*message)) {
        TMessageData *entry = messages.FindEntry(id);
        if (!entry)
            continue;
        if (!permanently && !entry->MarkedDeleted) {
            messages.MarkDeleted(messages.IndexOfEntry(entry));
            entry->FolderKind = mfkDeleted;
            anyDone = true;
            continue;
        }
        if (entry->State == 1) {
            messages.DeleteEntryTree(entry);
            anyDone = true;
            continue;
        }
        if (!messages.IsConnected())
            continue;
        // A refusal keeps the entry, so the next attempt finds it as it was.
        if (messages.DeleteEntry(id, entry->ParentId, status) == msgStatusOk) {
            messages.DeleteEntryTree(entry);
            anyDone = true;
        }
    }
    return anyDone;
}

bool UndeleteMessageEntries(T7650Messages &messages, TMessageData *message)
{
    if (!message)
        return false;
    bool anyFound = false;
    for (qint32 id : MessageAndLinkedIds(*message)) {
        TMessageData *entry = messages.FindEntry(id);
        if (!entry)
            continue;
        messages.UnmarkDeleted(messages.IndexOfEntry(entry));
        entry->FolderKind = quint8(messages.GetFolderKind(*entry));
        anyFound = true;
    }
    return anyFound;
}
