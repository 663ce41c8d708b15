// The group 6 reading requests of the simulated agent.
//
// Statuses: the older commands answer 1 for success, the Symbian 9 part
// commands 0; an entry the store does not have answers 0 (older commands)
// or 0xFFFF (part commands). A part id that the desktop names (entry and
// part in hex, see the messages service) reaches 6/5 as an unknown id and
// is answered 254 when its entry has that part, as the phone's newer
// commands demand.

#include "phonesim/SimMessages.h"

#include "link/transport/AgentRequests.h"
#include "phonesim/PhoneSim.h"

namespace {

using SimMessageReplies::Done;
using SimMessageReplies::Missing;
using SimMessageReplies::Store;

// Registers the handlers that answer message reads from the phone's SimMessagesStore. A typical
// handler takes an entry id from the payload, looks the entry up, and writes a status followed by
// the fields, or the status alone when it refuses. Reading a part's data is a sequence:
// OpenMessageChild records entry and part in the store, ReadMessageChildBlock serves blocks of
// that part, and CloseMessageChild ends it. Polling for events and sending states also changes the
// store, since what was reported is used up.
constexpr quint16 NewCommands = 254;
constexpr quint16 PartDone = 0;
constexpr quint16 PartMissing = 0xFFFF;
constexpr int BlockSize = 1024;

quint32 IdAt(const SimRequest &rq, qsizetype offset)
{
    return SimBytes::GetBE32(rq.payload, offset);
}

// The length-prefixed UCS-2 form of the replies.
void PutText(SimReply &rp, const QString &text)
{
    rp.BE16(quint16(text.size() * 2)).UCS2(text);
}

// The entry and part a part id names, when the entry has that part.
const SimMessagePart *PartOf(const SimMessagesStore &store, quint32 entryId, quint32 part)
{
    // Part numbers count from 1, so part 1 is parts[0] and 0 is refused. The pointer leads into
    // the store and is good only until its entries or parts change.
    const SimMessageEntry *entry = store.Find(entryId);
    if (!entry || part < 1 || part > quint32(entry->parts.size()))
        return nullptr;
    return &entry->parts[int(part - 1)];
}

bool IsPartId(const SimMessagesStore &store, quint32 id)
{
    // The last two hex digits are the part and the rest is the entry: 0x20000001 names part 1 of
    // entry 0x200000. Fewer than three digits leave nothing for the entry.
    const QString hex = QString::number(id, 16);
    if (hex.size() < 3)
        return false;
    return PartOf(store, hex.left(hex.size() - 2).toUInt(nullptr, 16), hex.right(2).toUInt(nullptr, 16));
}

// The entry a 6/5 or 6/7 request may read; answers the refusal itself
// otherwise.
const SimMessageEntry *Readable(const SimRequest &rq, SimReply &rp, bool header)
{
    // Null means the refusal is already in the reply, so callers must return without adding to it.
    // The header flag is true for 6/5 alone; 6/7 therefore still serves an entry marked
    // newCommands.
    const quint32 id = IdAt(rq, 0);
    const SimMessageEntry *entry = Store(rq).Find(id);
    if (!entry) {
        rp.BE16(header && IsPartId(Store(rq), id) ? NewCommands : Missing);
        return nullptr;
    }
    // A status set on the entry is answered as it stands and goes before the newCommands test; 0
    // means none is set.
    if (entry->status) {
        rp.BE16(entry->status);
        return nullptr;
    }
    if (header && entry->newCommands) {
        rp.BE16(NewCommands);
        return nullptr;
    }
    return entry;
}

// Sends one address per request, chosen by payload byte 4 counting from 0, together with the
// total, so a client learns from the first reply how many more to ask for.
void AddressList(const SimRequest &rq, SimReply &rp, QStringList SimMessageEntry::*list)
{
    const SimMessageEntry *entry = Store(rq).Find(IdAt(rq, 0));
    if (!entry) {
        rp.BE16(Missing);
        return;
    }
    const QStringList &addresses = entry->*list;
    const int number = SimBytes::GetByte(rq.payload, 4);
    // An empty list is a success with count 0 and text length 0. Without this case number 0 would
    // fail the range test below and look like a missing entry.
    if (addresses.isEmpty()) {
        rp.BE16(Done).BE16(0).BE16(0);
        return;
    }
    if (number >= addresses.size()) {
        rp.BE16(Missing);
        return;
    }
    rp.BE16(Done).BE16(quint16(addresses.size()));
    PutText(rp, addresses[number]);
}

// Serves sender and subject through a member pointer. An empty text is still Done, with length 0;
// only an unknown entry is Missing.
void TextOf(const SimRequest &rq, SimReply &rp, QString SimMessageEntry::*text)
{
    const SimMessageEntry *entry = Store(rq).Find(IdAt(rq, 0));
    if (!entry) {
        rp.BE16(Missing);
        return;
    }
    rp.BE16(Done);
    PutText(rp, entry->*text);
}

} // namespace

void InstallMessagesHandlers(PhoneSim &sim)
{
    sim.On(AgentRequest::ReadMessageEntryHeader, [](const SimRequest &rq, SimReply &rp) {
        const SimMessageEntry *entry = Readable(rq, rp, true);
        if (!entry)
            return;
        const int pageSize = Store(rq).pageSize;
        const int page = SimBytes::GetByte(rq.payload, 4);
        // Pages count from 0. With 130 children and 60 to a page, page 2 holds the last 10 ids;
        // page 3 holds none but is still answered as Done.
        const QList<quint32> ids = entry->children.mid(qsizetype(page) * pageSize, pageSize);
        // The total of children comes first, then the number of ids in this page.
        rp.BE16(Done).BE32(entry->parent).BE16(quint16(entry->children.size())).BE16(quint16(ids.size()));
        for (quint32 id : ids)
            rp.BE32(id);
        PutText(rp, Store(rq).StoreFolder(*entry));
    });

    sim.On(AgentRequest::ReadMessageEntryInfo, [](const SimRequest &rq, SimReply &rp) {
        const SimMessageEntry *entry = Readable(rq, rp, false);
        if (!entry)
            return;
        rp.BE16(Done).Byte(entry->unread);
        for (bool flag : entry->flags)
            rp.Byte(flag);
        // The date has the 8-byte form: a milliseconds byte follows.
        rp.Byte(entry->priority).DateTime7(entry->date).Byte(0).BE32(entry->Size()).BE32(entry->entryType);
        rp.BE32(entry->mtm).BE32(entry->bioUid);
        PutText(rp, entry->description);
        PutText(rp, entry->details);
    });

    sim.On(AgentRequest::ReadMessageBody, [](const SimRequest &rq, SimReply &rp) {
        const SimMessageEntry *entry = Store(rq).Find(IdAt(rq, 0));
        if (!entry) {
            rp.BE16(Missing);
            return;
        }
        const QByteArray body = entry->BodyBytes();
        const int pageBytes = Store(rq).bodyPageBytes;
        // A 600-byte body in pages of 512 gives 512 bytes for page 0, 88 for page 1 and nothing
        // after that; the total is sent with each page.
        const QByteArray piece = body.mid(qsizetype(SimBytes::GetByte(rq.payload, 4)) * pageBytes, pageBytes);
        rp.BE16(Done).BE16(quint16(body.size())).BE16(quint16(piece.size())).Bytes(piece);
    });

    sim.On(AgentRequest::ReadMessageToList,
           [](const SimRequest &rq, SimReply &rp) { AddressList(rq, rp, &SimMessageEntry::to); });
    sim.On(AgentRequest::ReadMessageCcList,
           [](const SimRequest &rq, SimReply &rp) { AddressList(rq, rp, &SimMessageEntry::cc); });
    sim.On(AgentRequest::ReadMessageBccList,
           [](const SimRequest &rq, SimReply &rp) { AddressList(rq, rp, &SimMessageEntry::bcc); });
    sim.On(AgentRequest::ReadMessageSender,
           [](const SimRequest &rq, SimReply &rp) { TextOf(rq, rp, &SimMessageEntry::from); });
    sim.On(AgentRequest::ReadMessageSubject,
           [](const SimRequest &rq, SimReply &rp) { TextOf(rq, rp, &SimMessageEntry::subject); });

    sim.On(AgentRequest::ReadMessageAttachmentType, [](const SimRequest &rq, SimReply &rp) {
        // The entry looked up is the second 32-bit value of the payload, not the first as in the
        // requests above.
        const SimMessageEntry *entry = Store(rq).Find(IdAt(rq, 4));
        if (!entry || entry->mimeType.isEmpty()) {
            rp.BE16(Missing);
            return;
        }
        rp.BE16(Done).BE16(0);
        PutText(rp, entry->mimeType);
    });

    sim.On(AgentRequest::ReadMessageSendingState, [](const SimRequest &rq, SimReply &rp) {
        SimMessagesStore &store = Store(rq);
        SimMessageEntry *entry = store.Find(IdAt(rq, 0));
        if (!entry) {
            rp.BE16(Missing);
            return;
        }
        // Each poll uses up one scripted state and stores it in the entry, so the last one is
        // repeated when the script runs out: 3, 5 is answered as 3, 5, 5 and so on.
        QList<quint16> &script = store.sendingStates[entry->id];
        if (!script.isEmpty())
            entry->sendingState = script.takeFirst();
        rp.BE16(Done).BE16(entry->sendingState);
    });

    sim.On(AgentRequest::ReadMessageEvents, [](const SimRequest &rq, SimReply &rp) {
        QList<SimMessagesStore::Event> &events = Store(rq).events;
        // One count byte: what does not fit waits for the next poll.
        const qsizetype count = qMin<qsizetype>(events.size(), 255);
        rp.BE16(Done).Byte(0).Byte(quint8(count));
        for (qsizetype i = 0; i < count; ++i) {
            const SimMessagesStore::Event &e = events.at(i);
            rp.BE32(e.entry).BE32(e.folder).BE32(e.oldFolder).BE16(e.kind);
        }
        // Removed only once written to the reply, so each event is reported once: of 300 waiting,
        // 255 go now and 45 with the next poll.
        events.remove(0, count);
    });

    sim.On(AgentRequest::ReadSmsServiceCentres, [](const SimRequest &rq, SimReply &rp) {
        const SimMessagesStore &store = Store(rq);
        rp.BE16(quint16(store.centres.size())).BE16(quint16(store.defaultCentre));
        for (const SimServiceCentre &centre : store.centres) {
            PutText(rp, centre.name);
            PutText(rp, centre.number);
        }
    });

    sim.On(AgentRequest::ListMessageChildren, [](const SimRequest &rq, SimReply &rp) {
        const SimMessageEntry *entry = Store(rq).Find(IdAt(rq, 0));
        if (!entry) {
            rp.BE16(PartMissing);
            return;
        }
        rp.BE16(PartDone).BE16(quint16(entry->parts.size()));
        // The ids sent are the positions counted from 1, the same numbers PartOf accepts in the
        // requests below.
        for (int part = 1; part <= entry->parts.size(); ++part)
            rp.BE32(quint32(part));
    });

    sim.On(AgentRequest::ReadMessageChildInfo, [](const SimRequest &rq, SimReply &rp) {
        const SimMessagePart *part = PartOf(Store(rq), IdAt(rq, 0), IdAt(rq, 4));
        if (!part) {
            rp.BE16(PartMissing);
            return;
        }
        // The type is sent as Latin-1 with its length in bytes, while name and path go through
        // PutText as UCS-2.
        const QByteArray mime = part->mimeType.toLatin1();
        rp.BE16(PartDone).BE32(quint32(part->data.size())).BE16(quint16(mime.size())).Bytes(mime);
        PutText(rp, part->name);
        PutText(rp, part->path);
    });

    sim.On(AgentRequest::OpenMessageChild, [](const SimRequest &rq, SimReply &rp) {
        SimMessagesStore &store = Store(rq);
        const SimMessagePart *part = PartOf(store, IdAt(rq, 0), IdAt(rq, 4));
        if (!part) {
            // A failed open also ends an earlier one, so blocks of the previous part are not
            // served by mistake.
            store.openEntry = -1;
            rp.BE16(PartMissing);
            return;
        }
        store.openEntry = IdAt(rq, 0);
        store.openPart = int(IdAt(rq, 4));
        rp.BE16(PartDone).BE32(quint32(part->data.size()));
    });

    sim.On(AgentRequest::ReadMessageChildBlock, [](const SimRequest &rq, SimReply &rp) {
        // The part is looked up again for each block rather than kept as a pointer, so one that
        // has gone since it was opened gives the error form.
        const SimMessagesStore &store = Store(rq);
        const SimMessagePart *part =
            store.openEntry < 0 ? nullptr : PartOf(store, quint32(store.openEntry), quint32(store.openPart));
        const int block = SimBytes::GetBE16(rq.payload, 0);
        if (!part || block < 1) {
            // The agent's error form: 8 bytes, 0xFF first.
            rp.Byte(0xFF).Byte(0xFF);
            return;
        }
        // Blocks count from 1. A part of 2500 bytes gives 1024, 1024 and 452 bytes; block 4 is an
        // empty reply, not an error.
        rp.Bytes(part->data.mid(qsizetype(block - 1) * BlockSize, BlockSize));
    });

    sim.On(AgentRequest::CloseMessageChild, [](const SimRequest &rq, SimReply &rp) {
        // The negative entry alone marks the part as closed, and openPart is not looked at then.
        // Closing when nothing is open is also answered as done.
        Store(rq).openEntry = -1;
        rp.BE16(PartDone);
    });

    InstallMessagesWriteHandlers(sim);
}
