// The group 6 writing requests of the simulated agent. Each changes the
// message store, so that the reading requests serve back what was written.
// Every one answers status 1 when done and 0 for an unknown entry or a
// request that does not parse; a malformed request changes nothing.

#include "phonesim/SimMessages.h"

#include "link/transport/AgentRequests.h"
#include "phonesim/PhoneSim.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTime>

#include <algorithm>

namespace {

using SimMessageReplies::Done;
using SimMessageReplies::Missing;
using SimMessageReplies::Store;

constexpr quint16 SendRefused = 2;
constexpr quint16 UnknownEntry = 254;
constexpr quint16 ServiceOffline = 253;
constexpr quint16 BadFolderName = 28;
constexpr quint32 ServiceKind = 0x10000F68;
// As an offset this value means "replace the whole body", so it never counts as a position inside
// the text.
constexpr quint16 BodyStart = 0xFFFF;
// The folder a sent message is put under. The send request writes this id as the parent without
// looking the folder up first.
constexpr quint32 SentFolder = 4101;
constexpr quint16 SentState = 8;
constexpr quint32 MessageKind = 0x10000F6A;
constexpr quint32 FolderKind = 0x10000F69;
constexpr quint32 SmsMtm = 0x1000102C;


using Fields = SimBytes::PayloadReader;

// The phone's clock as the 7-byte date carries it.
QDateTime MessageClockNow(const SimRequest &rq)
{
    return SimBytes::WholeSeconds(rq.phone.identity.Now());
}

// Works by exclusion: an entry of any type but these two, even one left at the default 0, passes
// as a place that can hold other entries. The create, move and copy requests use it to check their
// target.
bool IsFolderOrService(const SimMessageEntry &entry)
{
    return entry.entryType != MessageKind && entry.entryType != 0x10000F6B;
}

// True when `id` is `ancestor` or lies below it.
bool IsWithin(const SimMessagesStore &store, quint32 id, quint32 ancestor)
{
    // The climb goes from parent to parent and stops at an unknown id or at an entry that is its
    // own parent. The limit of 64 steps ends it even if parents form a ring; anything deeper
    // counts as not within.
    for (int depth = 0; depth < 64; ++depth) {
        if (id == ancestor)
            return true;
        const SimMessageEntry *entry = store.Find(id);
        if (!entry || entry->parent == id)
            return false;
        id = entry->parent;
    }
    return false;
}

// `text` with every entry id of `newIds` in store form replaced by its new id.
QString WithNewStoreIds(QString text, const QHash<quint32, quint32> &newIds)
{
    // With 0x100063 mapped to 0x300000, "00100063" in a path becomes "00300000". The match ignores
    // case because hex digits may be written either way. The new ids were free when taken, so a
    // replaced id is not itself a key that a later pass would replace again.
    for (auto it = newIds.cbegin(); it != newIds.cend(); ++it)
        text.replace(SimMessagesStore::StoreIdText(it.key()), SimMessagesStore::StoreIdText(it.value()),
                     Qt::CaseInsensitive);
    return text;
}

// The store folder of an entry, when it is the entry's own: one that names
// the id of an entry of `ids`.
bool IsOwnStoreFolder(const QString &folder, const QSet<quint32> &ids)
{
    // The delete request needs this check because a description may name a folder that remaining
    // entries use too. Only a path that carries the id of a removed entry may have its files
    // removed.
    for (quint32 id : ids) {
        if (!folder.isEmpty() && folder.contains(SimMessagesStore::StoreIdText(id), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// "yyyymmdd:hhmmss"; invalid for any other form.
QDateTime ParseDateText(const QString &text)
{
    // Eight date digits, the colon at index 8 and six time digits make 15 characters, as in
    // "20240305:142530".
    if (text.size() != 15 || text.at(8) != QLatin1Char(':'))
        return QDateTime();
    return QDateTime::fromString(text, QStringLiteral("yyyyMMdd:HHmmss"));
}

// Runs `change` on the entry the request's first four bytes name, after the
// rest of the request has parsed; answers Done or Missing.
template <typename Change>
void ChangeEntry(const SimRequest &rq, SimReply &rp, Fields &in, quint32 id, Change change)
{
    SimMessageEntry *entry = Store(rq).Find(id);
    // Callers read all their fields before calling this, so one test of the reader here covers the
    // whole payload. Nothing is changed until both the payload and the entry are known to be good.
    if (!in.Ok() || !entry) {
        rp.BE16(Missing);
        return;
    }
    change(*entry);
    rp.BE16(Done);
}

} // namespace

// The handlers share one order: read every field, check the reader and the entries named, and only
// then change the store. A new handler has to keep it, or a short payload could leave an entry
// half changed. Pointers from Find point into the store's entries, so they must not be used after
// entries are added or removed.
void InstallMessagesWriteHandlers(PhoneSim &sim)
{
    sim.On(AgentRequest::CreateMessageEntry, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 parent = in.BE32();
        const bool unicode = in.Byte() == 1;
        // Both lengths come before both texts, so they are read first and the texts are then taken
        // in the same order.
        const quint16 descLength = in.BE16();
        const quint16 detailsLength = in.BE16();
        const QString description = in.Text(descLength);
        const QString details = in.Text(detailsLength);
        SimMessagesStore &store = Store(rq);
        const SimMessageEntry *folder = store.Find(parent);
        if (!in.Ok() || !folder || !IsFolderOrService(*folder)) {
            rp.BE16(Missing);
            return;
        }
        SimMessageEntry entry;
        entry.id = store.TakeFreeId();
        entry.parent = parent;
        entry.entryType = MessageKind;
        entry.mtm = SmsMtm;
        entry.date = MessageClockNow(rq);
        entry.unicode = unicode;
        entry.description = description;
        entry.details = details;
        store.Add(entry);
        // Remembered because the sender request carries no entry id and applies to this entry.
        // Creating another message redirects later sender requests to the new one.
        store.entryBeingWritten = entry.id;
        rp.BE16(Done).BE32(entry.id);
    });

    sim.On(AgentRequest::WriteMessageBody, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 id = in.BE32();
        const quint16 offset = in.BE16();
        const QString piece = in.CountedText();
        SimMessageEntry *entry = Store(rq).Find(id);
        // A piece past the end would leave a hole: refused.
        if (!in.Ok() || !entry || (offset != BodyStart && offset > entry->body.size())) {
            rp.BE16(Missing);
            return;
        }
        // An entry holds either raw bytes or text. Once text is written, the old bytes are dropped
        // so they cannot stand beside the new body.
        entry->bodyBytes.clear();
        // A piece overwrites the characters it covers and keeps the rest: with a body of 10
        // characters, offset 4 and a piece of 3, characters 0 to 3 and 7 to 9 stay. An offset
        // equal to the body's length appends, which lets a long body arrive in consecutive pieces.
        if (offset == BodyStart)
            entry->body = piece;
        else
            entry->body = entry->body.left(offset) + piece + entry->body.mid(offset + piece.size());
        rp.BE16(Done);
    });

    sim.On(AgentRequest::SetMessageEntryFields, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 id = in.BE32();
        const bool unicode = in.Byte() == 1;
        const bool report = in.Byte() == 1;
        const bool validity = in.Byte() == 1;
        const quint16 numberLength = in.BE16();
        const quint16 nameLength = in.BE16();
        const QString number = in.Text(numberLength);
        const QString name = in.Text(nameLength);
        ChangeEntry(rq, rp, in, id, [&](SimMessageEntry &e) {
            e.unicode = unicode;
            e.deliveryReport = report;
            e.validity = validity;
            e.centreNumber = number;
            e.centreName = name;
        });
    });

    sim.On(AgentRequest::AddMessageRecipient, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 id = in.BE32();
        const quint16 numberLength = in.BE16();
        const quint16 nameLength = in.BE16();
        const QString number = in.Text(numberLength);
        const QString name = in.Text(nameLength);
        // Each request adds one recipient, and repeated numbers are kept. Both lists grow in the
        // same step, with an empty name if none was given, because names are matched to addresses
        // by index.
        ChangeEntry(rq, rp, in, id, [&](SimMessageEntry &e) {
            e.to.append(number);
            e.toNames.append(name);
        });
    });

    sim.On(AgentRequest::SetMessageEntryTexts, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 id = in.BE32();
        const quint16 descLength = in.BE16();
        const quint16 detailsLength = in.BE16();
        const QString description = in.Text(descLength);
        const QString details = in.Text(detailsLength);
        ChangeEntry(rq, rp, in, id, [&](SimMessageEntry &e) {
            e.description = description;
            e.details = details;
        });
    });

    sim.On(AgentRequest::SetMessageEntryFlags, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 id = in.BE32();
        const bool unread = in.Byte() == 1;
        // Only the unread mark changes; the entry's `flags` array is left as it was. Any byte
        // other than 1 marks the message as read.
        ChangeEntry(rq, rp, in, id, [&](SimMessageEntry &e) { e.unread = unread; });
    });

    sim.On(AgentRequest::SetMessageSendingState, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 id = in.BE32();
        const quint8 state = in.Byte();
        ChangeEntry(rq, rp, in, id, [&](SimMessageEntry &e) { e.sendingState = state; });
    });

    sim.On(AgentRequest::SetMessageEntryDate, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 id = in.BE32();
        const QDateTime date = ParseDateText(in.CountedText());
        // The date is checked apart from the reader, since a text can be read completely and still
        // not be a date. Without this an invalid date would replace the entry's good one.
        if (!date.isValid()) {
            rp.BE16(Missing);
            return;
        }
        ChangeEntry(rq, rp, in, id, [&](SimMessageEntry &e) { e.date = date; });
    });

    sim.On(AgentRequest::SetMessageSender, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const QString sender = in.CountedText();
        // The id comes from the store and not from the payload, so this request depends on a
        // message having been created before it.
        ChangeEntry(rq, rp, in, Store(rq).entryBeingWritten, [&](SimMessageEntry &e) { e.from = sender; });
    });

    sim.On(AgentRequest::SendMessageEntry, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 id = in.BE32();
        SimMessagesStore &store = Store(rq);
        SimMessageEntry *entry = store.Find(id);
        if (!in.Ok() || !entry || entry->entryType != MessageKind) {
            rp.BE16(Missing);
            return;
        }
        // Tested after the entry is validated and before anything changes, so a refused message
        // keeps its folder and state and no event is queued.
        if (store.refuseSending) {
            rp.BE16(SendRefused);
            return;
        }
        // The old parent must be saved before it is overwritten, because the event below reports
        // both folders. Reindex then rebuilds the child lists, which would otherwise still show
        // the message in its old folder.
        const quint32 oldFolder = entry->parent;
        entry->parent = SentFolder;
        entry->sendingState = SentState;
        store.Reindex();
        // The message server reports the move at the next poll.
        store.events.append({3, id, SentFolder, oldFolder});
        rp.BE16(Done);
    });

    sim.On(AgentRequest::RenameMessageFolder, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 id = in.BE32();
        const QString name = in.CountedText();
        SimMessageEntry *entry = Store(rq).Find(id);
        if (!in.Ok() || !entry || entry->entryType != FolderKind) {
            rp.BE16(Missing);
            return;
        }
        // A folder's name is held in `details`, the same field the create request fills;
        // `description` is not touched.
        entry->details = name;
        rp.BE16(Done);
    });

    sim.On(AgentRequest::CreateMessageFolder, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 parent = in.BE32();
        const QString name = in.CountedText();
        SimMessagesStore &store = Store(rq);
        const SimMessageEntry *above = store.Find(parent);
        if (!in.Ok() || !above || !IsFolderOrService(*above)) {
            rp.BE16(Missing);
            return;
        }
        // The comparison is exact, including case. It comes before an id is taken, so a refused
        // name leaves the store as it was.
        if (store.refusedFolderNames.contains(name)) {
            rp.BE16(BadFolderName);
            return;
        }
        SimMessageEntry folder;
        folder.id = store.TakeFreeId();
        folder.parent = parent;
        folder.entryType = FolderKind;
        folder.details = name;
        folder.date = MessageClockNow(rq);
        store.Add(folder);
        // The status is the store's configurable one, 1 by default, and the new id follows
        // whichever status is set.
        rp.BE16(store.folderMadeStatus).BE32(folder.id);
    });

    sim.On(AgentRequest::MoveMessageEntry, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 id = in.BE32();
        const quint32 target = in.BE32();
        SimMessagesStore &store = Store(rq);
        SimMessageEntry *entry = store.Find(id);
        // The agent reads a move into the folder the entry already lies in
        // as a delete: it removes the entry with everything below it.
        if (in.Ok() && entry && entry->parent == target && entry->id != target) {
            // Applies only to deleting a service. Other entries can still be deleted while
            // offline.
            if (store.offline && entry->entryType == ServiceKind) {
                rp.BE16(ServiceOffline);
                return;
            }
            // Everything to be removed is worked out while the tree is still whole: IsWithin
            // climbs through parents and StoreFolder depends on the entry's service. Removing
            // entries during this pass would break the climb for those below them.
            QSet<quint32> gone;
            QStringList folders;
            for (const SimMessageEntry &e : store.entries) {
                if (IsWithin(store, e.id, id))
                    gone.insert(e.id);
            }
            for (quint32 goneId : std::as_const(gone)) {
                const QString folder = store.StoreFolder(*store.Find(goneId));
                if (IsOwnStoreFolder(folder, gone))
                    folders.append(folder);
            }
            store.entries.removeIf([&](const SimMessageEntry &e) { return gone.contains(e.id); });
            // The entries' own store folders go with them.
            rq.phone.files.removeIf([&](const PhoneFile &file) {
                return std::any_of(folders.cbegin(), folders.cend(), [&](const QString &folder) {
                    return file.path.startsWith(folder, Qt::CaseInsensitive);
                });
            });
            store.Reindex();
            rp.BE16(Done);
            return;
        }
        // A well-formed request for an unknown entry gets its own status here, 254, while a
        // malformed one falls through to the general 0 below.
        if (in.Ok() && !entry) {
            rp.BE16(UnknownEntry);
            return;
        }
        const SimMessageEntry *folder = store.Find(target);
        // Below itself the entry would leave the tree.
        if (!in.Ok() || !entry || !folder || !IsFolderOrService(*folder) || IsWithin(store, target, id)) {
            rp.BE16(Missing);
            return;
        }
        entry->parent = target;
        store.Reindex();
        rp.BE16(Done);
    });

    sim.On(AgentRequest::CopyMessageEntry, [](const SimRequest &rq, SimReply &rp) {
        Fields in(rq.payload);
        const quint32 id = in.BE32();
        const quint32 target = in.BE32();
        SimMessagesStore &store = Store(rq);
        const SimMessageEntry *entry = store.Find(id);
        const SimMessageEntry *folder = store.Find(target);
        if (!in.Ok() || !entry || !folder || !IsFolderOrService(*folder)) {
            rp.BE16(Missing);
            return;
        }
        // A copy of a message holds its parts: the entry and everything
        // below it, each under a new id, parents mapped to the new ids
        // (a target inside the entry is not copied into itself).
        QList<SimMessageEntry> originals;
        // The originals are gathered into a separate list because the copies are added to the same
        // `entries` list, which must not grow while it is being walked.
        for (const SimMessageEntry &e : store.entries) {
            if (IsWithin(store, e.id, id) && !IsWithin(store, target, e.id))
                originals.append(e);
        }
        // All new ids are assigned before the first copy is added, so a child can find its
        // parent's new id whatever order the entries are stored in.
        QHash<quint32, quint32> newIds;
        for (const SimMessageEntry &e : std::as_const(originals))
            newIds.insert(e.id, store.TakeFreeId());
        // Each copy's files lie in store folders named after the copies.
        QHash<QString, QString> copiedFolders;
        for (SimMessageEntry copy : std::as_const(originals)) {
            // Must be asked before the id and parent change, since the folder may be derived from
            // them. The copied entry itself goes under the target and those below follow their
            // copied parent: if message A becomes 0x300000, its attachment's copy gets parent
            // 0x300000.
            const QString oldFolder = store.StoreFolder(copy);
            copy.parent = copy.id == id ? target : newIds.value(copy.parent, target);
            copy.id = newIds.value(copy.id);
            copy.folder = WithNewStoreIds(copy.folder, newIds);
            for (SimMessagePart &part : copy.parts)
                part.path = WithNewStoreIds(part.path, newIds);
            store.Add(copy);
            const QString folder = store.StoreFolder(*store.Find(copy.id));
            // A folder whose path names none of the copied ids can stay the same. Original and
            // copy then share it, and its files need no duplicate.
            if (folder != oldFolder)
                copiedFolders.insert(oldFolder, folder);
        }
        // New files are collected first and appended after the loop, because the phone's file list
        // is being walked. Only the folder prefix changes; the rest of the path is kept. The break
        // limits each file to one copy even if several folders match.
        QList<PhoneFile> copiedFiles;
        for (const PhoneFile &file : std::as_const(rq.phone.files)) {
            for (auto it = copiedFolders.cbegin(); it != copiedFolders.cend(); ++it) {
                if (!file.IsFolder() && file.path.startsWith(it.key(), Qt::CaseInsensitive)) {
                    PhoneFile copy = file;
                    copy.path = it.value() + file.path.mid(it.key().size());
                    copiedFiles.append(copy);
                    break;
                }
            }
        }
        rq.phone.files += copiedFiles;
        rp.BE16(Done).BE32(newIds.value(id));
    });
}
