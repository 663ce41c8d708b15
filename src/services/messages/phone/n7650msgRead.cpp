// TMessagesReader (n7650msgRead.h): the composite reads of the messages
// service, built on its reading requests (n7650msgReadRequests.cpp):
// entries, folders, the whole store, attachments and message parts. A read
// that did not bring an entry whole says so and keeps the tree's copy.

#include "services/messages/phone/n7650msgRead.h"
#include "services/messages/phone/n7650msg.h"
#include "services/messages/phone/MessageRequestFields.h"
#include "services/messages/phone/n7650msgReplies.h"

#include "link/core/Converters.h"
#include "link/core/ModelTables.h"
#include "link/core/SafeFileName.h"
#include "link/phone/FileTree.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <optional>

using namespace MessageReplies;

namespace {

// Deeper trees than this are damaged ones (a folder listed below itself).
constexpr int MaxDepth = 32;
// Entries whose header and details one series of the count asks for.
constexpr int EntriesCountedTogether = 32;
// Messages of a folder read whose contents one series asks for: the line
// seldom waits for the last reply of one before the next goes out.
constexpr int MessagesReadTogether = 8;

// An entry listed by `folderId` that a read could not bring, as yet
// undescribed.
TMessagesReader::TEntryNotRead NotReadOf(qint32 id, qint32 folderId)
{
    TMessagesReader::TEntryNotRead note;
    note.Id = id;
    note.FolderId = folderId;
    return note;
}

bool IsServiceOrFolder(int kind)
{
    return kind == mekService || kind == mekFolder;
}

// The entry's own fields as its header and details read them; its children
// are the caller's, which counts them its own way.
void TakeHeaderAndInfo(TMessageData &r, qint32 id, const TMessagesReader::THeader &header, const TBasicMessage &info)
{
    r.ParentId = header.ParentId;
    TBasicMessage &m = r.Message;
    m.Id = id;
    m.UnreadFlag = info.UnreadFlag;
    m.EntryFlag2 = info.EntryFlag2;
    m.EntryFlag3 = info.EntryFlag3;
    m.EntryFlag4 = info.EntryFlag4;
    m.EntryFlag5 = info.EntryFlag5;
    m.Priority = info.Priority;
    m.Date = info.Date;
    m.Size = info.Size;
    m.PhoneFolder = header.PhoneFolder;
    m.MtmUid = info.MtmUid;
    m.EntryTypeUid = info.EntryTypeUid;
    m.Description = info.Description;
    m.Details = info.Details;
}

} // namespace

// ---- composite reads -------------------------------------------------------

int TMessagesReader::ReadHoldingBusy(qint32 id, std::unique_ptr<TMessageData> &record, TLockedRead locked)
{
    record = std::make_unique<TMessageData>();
    if (!Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return 0;
    TBusyGuard busy(Messages.Channel.Link());
    return (this->*locked)(id, record);
}

int TMessagesReader::ReadEntry(qint32 id, std::unique_ptr<TMessageData> &record)
{
    return ReadHoldingBusy(id, record, &TMessagesReader::ReadEntryLocked);
}

QList<qint32> TMessagesReader::ListedChildren(qint32 id, const THeader &header, bool *partsListed)
{
    QList<qint32> children = header.ChildIds;
    if (partsListed)
        *partsListed = true;
    if (Messages.IsSymbian9Phone() && id != msgRootId) {
        QList<qint32> more;
        if (ListChildren(id, more) < 0 && partsListed)
            *partsListed = false;
        for (qint32 child : std::as_const(more)) {
            if (!children.contains(child))
                children.append(child);
        }
    }
    return children;
}

bool TMessagesReader::NamesChildrenAsParts(qint32 mtmUid) const
{
    return Messages.IsSymbian9Phone()
           && (quint32(mtmUid) == MmsMtmUid || quint32(mtmUid) == MmsMtmUidAlt
               || (quint32(mtmUid) == InfraredMtmUid && IsUIQ3Model(Messages.ModelNumber)));
}

QList<qint32> TMessagesReader::ChildIdsOf(qint32 id, const QList<qint32> &listed, qint32 mtmUid) const
{
    if (!NamesChildrenAsParts(mtmUid))
        return listed;
    // An older store's message keeps its parts as entries of their own, and
    // the phone lists them under their full entry ids: no part id names
    // those, and each is read as the entry it is.
    QList<qint32> ids;
    for (qint32 child : listed)
        ids.append(NamesPart(id, child) ? MakePartId(id, child) : child);
    return ids;
}

void TMessagesReader::KeepCountedEntries(bool keep)
{
    CountedEntries.clear();
    ContentAhead.clear();
    KeepingCounted = keep;
}

int TMessagesReader::ReadEntryLocked(qint32 id, std::unique_ptr<TMessageData> &record)
{
    const bool symbian9 = Messages.IsSymbian9Phone();
    // The folder read under way asked for these already.
    const std::optional<TCountedEntry> counted =
        CountedEntries.contains(id) ? std::optional<TCountedEntry>(CountedEntries.take(id)) : std::nullopt;
    const THeader header = counted ? counted->Header : ReadEntryHeader(id);
    if (header.Status == msgStatusNewCommands && symbian9)
        return ReadEntryNewLocked(id, record);
    if (header.Status != msgStatusOk)
        return header.Status;
    bool partsListed = true;
    const QList<qint32> children = ListedChildren(id, header, &partsListed);
    TBasicMessage info = counted ? counted->Info : TBasicMessage();
    const int infoStatus = counted ? int(msgStatusOk) : ReadEntryInfo(id, info);
    // A header without its details is no entry: the caller learns the
    // failure instead of storing an empty record.
    if (infoStatus != msgStatusOk)
        return infoStatus;
    // Only the part listing names a message's parts (an e-mail's files, a
    // multimedia message's parts) and an attachment's file: without it the
    // entry would pass for one that has none.
    const int listedKind = info.GetEntryKind();
    if (!partsListed && (NamesChildrenAsParts(info.MtmUid) || listedKind == mekMessage
                         || listedKind == mekAttachment || listedKind == mekNone))
        return msgNoReply;

    TMessageData &r = *record;
    TBasicMessage &m = r.Message;
    TakeHeaderAndInfo(r, id, header, info);
    r.ChildCount = quint16(qMin<qsizetype>(children.size(), 0xFFFF));
    for (qint32 child : ChildIdsOf(id, children, info.MtmUid))
        r.Children.Add(child);

    const int kind = m.GetEntryKind();
    if (kind == mekNone || kind == mekAttachment) {
        if (symbian9) {
            // The file's name and type are the listing's: a listing or a
            // file's facts refused or lost leave an attachment that only
            // looks whole.
            QList<qint32> listed;
            const int files = ListChildren(id, listed);
            if (files < 0)
                return msgNoReply;
            if (files >= 1) {
                TChildInfo child;
                if (!ReadChildInfo(id, listed.first(), child))
                    return msgNoReply;
                m.PhoneFolder = ExtractParentFolder(child.Path);
                m.MimeType = child.MimeType;
                m.Details = ExtractPhoneFileName(child.Name);
            }
        } else {
            const int mtm = m.GetMtmKind();
            if ((mtm >= mmkSms && mtm <= mmkSmtp) || mtm == mmkBio) {
                QString mime;
                if (ReadAttachmentType(r.ParentId, id, mime) == msgStatusOk)
                    m.MimeType = mime;
            } else {
                m.MimeType = m.Description;
            }
            if (m.MimeType.isEmpty())
                m.MimeType = GetMimeType(m.Details);
        }
    } else if (kind == mekMessage) {
        if (m.GetMtmKind() == mmkBio)
            m.Bio.BioUid = info.Bio.BioUid;
        // A reply that never came, or a refused one, leaves a message that
        // only looks whole.
        if (!ReadMessageContent(id, m, symbian9))
            return msgNoReply;
    }
    if (kind != mekMessage) {
        quint8 state = 0;
        if (GetSendingState(id, state) == msgStatusOk)
            m.SendingState = state;
    }
    // A link lost in the middle leaves a record that only looks whole.
    if (!Messages.LinkAlive())
        return msgNoReply;
    r.FolderKind = quint8(Messages.GetFolderKind(r));
    r.SeenMark = true;
    return msgStatusOk;
}

namespace {

// Which of a message's reads its category asks for besides the body and the
// sending state: the sender and To list, and the copies and subject too.
struct TContentShape
{
    bool Addresses = false;
    bool Copies = false;
};

TContentShape ContentShapeOf(const TBasicMessage &m, bool symbian9)
{
    const int category = m.GetCategory();
    TContentShape shape;
    shape.Addresses = category >= mcShortMessage && category <= mcBio && !(category == mcBio && symbian9);
    shape.Copies = shape.Addresses && (category == mcMultimedia || category == mcEmail);
    return shape;
}

} // namespace

QList<TAgentCall> TMessagesReader::ContentCalls(qint32 id, const TBasicMessage &m, bool symbian9) const
{
    const auto [addresses, copies] = ContentShapeOf(m, symbian9);
    QList<TAgentCall> calls{{AgentRequest::ReadMessageBody, Id32(id) + Byte(0), Messages.Timeout}};
    if (addresses) {
        calls.append({AgentRequest::ReadMessageSender, Id32(id), Messages.Timeout});
        calls.append({AgentRequest::ReadMessageToList, Id32(id) + Byte(0), Messages.Timeout});
    }
    if (copies) {
        calls.append({AgentRequest::ReadMessageCcList, Id32(id) + Byte(0), Messages.Timeout});
        calls.append({AgentRequest::ReadMessageBccList, Id32(id) + Byte(0), Messages.Timeout});
        calls.append({AgentRequest::ReadMessageSubject, Id32(id), Messages.Timeout});
    }
    calls.append({AgentRequest::ReadMessageSendingState, Id32(id), Messages.Timeout});
    return calls;
}

void TMessagesReader::ReadContentAhead(const QList<qint32> &ids)
{
    if (!KeepingCounted || !Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return;
    const bool symbian9 = Messages.IsSymbian9Phone();
    QList<qint32> asked;
    QList<qsizetype> starts;
    QList<TAgentCall> calls;
    for (const qint32 id : ids) {
        const auto counted = CountedEntries.constFind(id);
        if (counted == CountedEntries.cend() || ContentAhead.contains(id) ||
            counted->Info.GetEntryKind() != mekMessage)
            continue;
        asked.append(id);
        starts.append(calls.size());
        calls += ContentCalls(id, counted->Info, symbian9);
    }
    if (asked.isEmpty())
        return;
    TBusyGuard busy(Messages.Channel.Link());
    const QList<QByteArray> replies = Messages.Channel.RequestSeries(calls);
    starts.append(calls.size());
    for (qsizetype k = 0; k < asked.size(); ++k)
        ContentAhead.insert(asked.at(k), replies.mid(starts.at(k), starts.at(k + 1) - starts.at(k)));
}

bool TMessagesReader::ReadMessageContent(qint32 id, TBasicMessage &m, bool symbian9)
{
    const auto [addresses, copies] = ContentShapeOf(m, symbian9);
    // Every one of these asks by the entry's id and depends on no other's
    // reply, so they travel together (with those of the next messages of a
    // folder read, when it asked ahead); further pages and addresses follow
    // alone where the first says there are more.
    const QList<TAgentCall> calls = ContentCalls(id, m, symbian9);
    QList<QByteArray> replies = ContentAhead.take(id);
    if (replies.size() != calls.size())
        replies = Messages.Channel.RequestSeries(calls);
    if (std::any_of(replies.cbegin(), replies.cend(), [](const QByteArray &reply) { return reply.isEmpty(); }))
        return false;
    // A read that asks for further pages or addresses stops at the first
    // that gets no reply: it is then not whole.
    // A refused read is no more whole than a lost one: a message stored
    // with an empty body or sender would pass for the phone's, and a later
    // restore would not know it for the same message.
    Messages.ReplyMissed = false;
    const auto read = [this](int status) { return status == msgStatusOk && !Messages.ReplyMissed; };
    qsizetype at = 0;
    if (m.GetMtmKind() == mmkBio) {
        if (!read(ReadBodyPages(id, m.Bio.BioData, replies.at(at++))))
            return false;
    } else {
        QByteArray bytes;
        if (!read(ReadBodyPages(id, bytes, replies.at(at++))))
            return false;
        m.Body = UCS2ToWideStrAll(bytes);
    }
    if (addresses) {
        if (!read(ReadText(AgentRequest::ReadMessageSender, id, m.From, replies.at(at++))))
            return false;
        if (!read(ReadAddressList(AgentRequest::ReadMessageToList, id, m.ToList, replies.at(at++))))
            return false;
    }
    if (copies) {
        if (!read(ReadAddressList(AgentRequest::ReadMessageCcList, id, m.CcList, replies.at(at++))))
            return false;
        if (!read(ReadAddressList(AgentRequest::ReadMessageBccList, id, m.BccList, replies.at(at++))))
            return false;
        if (!read(ReadText(AgentRequest::ReadMessageSubject, id, m.Subject, replies.at(at++))))
            return false;
    }
    quint8 state = 0;
    if (!read(GetSendingState(id, state, replies.at(at))))
        return false;
    m.SendingState = state;
    return true;
}

int TMessagesReader::ReadEntryNew(qint32 partId, std::unique_ptr<TMessageData> &record)
{
    return ReadHoldingBusy(partId, record, &TMessagesReader::ReadEntryNewLocked);
}

int TMessagesReader::ReadEntryNewLocked(qint32 partId, std::unique_ptr<TMessageData> &record)
{
    qint32 entry = 0;
    qint32 part = 0;
    SplitPartId(partId, entry, part);
    TMessageData &r = *record;
    r.ParentId = entry;
    r.Message.Id = partId;
    r.Message.SetEntryKind(mekAttachment);
    r.Message.SetMtmKind(mmkMms);
    TChildInfo info;
    if (!ReadChildInfo(entry, part, info)) {
        // The phone's own answer that it has no such part: what answered
        // 254 is then one that no command reaches.
        return info.Status == msgPartNotFound ? int(msgStatusNewCommands) : 0;
    }
    r.Message.PhoneFolder = ExtractParentFolder(info.Path);
    r.Message.MimeType = info.MimeType;
    r.Message.Details = ExtractPhoneFileName(info.Name.isEmpty() ? info.Path : info.Name);
    if (info.Size >= 0)
        r.Message.Size = info.Size;
    r.FolderKind = quint8(Messages.GetFolderKind(r));
    r.SeenMark = true;
    return msgStatusOk;
}

int TMessagesReader::ReadEntrySummary(qint32 id, std::unique_ptr<TMessageData> &record)
{
    return ReadHoldingBusy(id, record, &TMessagesReader::ReadSummaryLocked);
}

int TMessagesReader::ReadSummaryLocked(qint32 id, std::unique_ptr<TMessageData> &record)
{
    THeader header;
    TBasicMessage info;
    if (const auto counted = CountedEntries.constFind(id); counted != CountedEntries.cend()) {
        header = counted->Header;
        info = counted->Info;
    } else {
        header = ReadEntryHeader(id);
        if (header.Status != msgStatusOk)
            return header.Status;
        const int status = ReadEntryInfo(id, info);
        if (status != msgStatusOk)
            return status;
        if (KeepingCounted)
            CountedEntries.insert(id, {header, info});
    }
    TMessageData &r = *record;
    TakeHeaderAndInfo(r, id, header, info);
    r.ChildCount = quint16(header.TotalChildren);
    for (qint32 child : header.ChildIds)
        r.Children.Add(child);
    r.FolderKind = quint8(Messages.GetFolderKind(r));
    return msgStatusOk;
}

bool TMessagesReader::IsRootServiceListed(qint32 id, std::unique_ptr<TMessageData> &unscanned, bool &unread)
{
    unread = false;
    if (id == msgLocalServiceId)
        return false;
    if (!IsUIQModel(Messages.ModelNumber))
        return true;
    std::unique_ptr<TMessageData> summary;
    if (ReadEntrySummary(id, summary) != msgStatusOk) {
        unread = true;
        return false;
    }
    if (summary->Message.GetMtmKind() != mmkNone && !((id >= 0x100001 && id <= 0x100007) || id == 0x100028))
        return true;
    unscanned = std::move(summary);
    return false;
}

bool TMessagesReader::ReadFolderTree(QList<qint32> &folders)
{
    folders.clear();
    if (!Messages.IsConnected())
        return false;
    Messages.ClearRemovedEntries();
    Messages.EntriesNotReadWhole = 0;
    NotRead.removeIf([](const TEntryNotRead &note) { return note.Id == msgRootId || note.FolderId == msgRootId; });
    bool ok = false;
    std::unique_ptr<TMessageData> record;
    if (ReadEntry(msgRootId, record) == msgStatusOk) {
        ok = true;
        const QList<qint32> children = record->Children.Values();
        Messages.AddOrUpdateEntry(std::move(record), true);
        for (qint32 child : children) {
            // A UIQ phone's own services are not scanned, yet they are its
            // SMS and MMS services: listed under the root, they are shown
            // as a Series 60 phone's are.
            std::unique_ptr<TMessageData> unscanned;
            bool unread = false;
            if (IsRootServiceListed(child, unscanned, unread)) {
                folders.append(child);
            } else if (unscanned && IsServiceOrFolder(unscanned->Message.GetEntryKind())) {
                Messages.AddOrUpdateEntry(std::move(unscanned), true);
            } else if (unread && Messages.IsConnected()) {
                // Whether it is scanned is unknown, so it is not: its
                // messages go unread.
                ++Messages.EntriesNotReadWhole;
                NoteNotRead(NotReadOf(child, msgRootId));
            }
        }
    } else if (Messages.IsConnected()) {
        ++Messages.EntriesNotReadWhole;
        NoteNotRead(NotReadOf(msgRootId, 0));
    }
    if (ReadEntry(msgLocalServiceId, record) == msgStatusOk) {
        ok = true;
        folders += record->Children.Values();
        Messages.AddOrUpdateEntry(std::move(record), true);
    } else if (Messages.IsConnected()) {
        // Its folders go unread: no read of them is whole.
        ++Messages.EntriesNotReadWhole;
        NoteNotRead(NotReadOf(msgLocalServiceId, msgRootId));
    }
    // A link lost on the way leaves the list of folders short, with nothing
    // to tell so (a reply that never came is not counted): that is no read.
    return ok && Messages.IsConnected();
}

void TMessagesReader::NoteNotRead(TEntryNotRead facts)
{
    // What an earlier read held of it still describes it.
    if (facts.Description.isEmpty() && facts.Details.isEmpty()) {
        if (const TMessageData *held = Messages.FindEntry(facts.Id)) {
            facts.Description = held->Message.Description;
            facts.Details = held->Message.Details;
            facts.Date = held->Message.Date;
        }
    }
    NotRead.removeIf([&facts](const TEntryNotRead &note) { return note.Id == facts.Id; });
    NotRead.append(facts);
}

void TMessagesReader::ForgetNotReadBelow(qint32 folderId)
{
    NotRead.removeIf([this, folderId](const TEntryNotRead &note) {
        if (note.Id == folderId)
            return true;
        qint32 at = note.FolderId;
        for (int depth = 0; at != 0 && depth <= MaxDepth; ++depth) {
            if (at == folderId)
                return true;
            const TMessageData *folder = Messages.FindEntry(at);
            at = folder && folder->Message.Id != folder->ParentId ? folder->ParentId : 0;
        }
        return false;
    });
}

void TMessagesReader::CountEntriesTogether(const QList<qint32> &ids)
{
    if (!KeepingCounted || !Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return;
    TBusyGuard busy(Messages.Channel.Link());
    QList<qint32> asked;
    QList<TAgentCall> calls;
    const auto askAll = [&] {
        const QList<QByteArray> replies = Messages.Channel.RequestSeries(calls);
        for (qsizetype k = 0; k < asked.size(); ++k) {
            const QByteArray &headerReply = replies.at(2 * k);
            const QByteArray &infoReply = replies.at(2 * k + 1);
            // Only a header whole in its first page counts: the rest of a
            // longer one, or a lost reply, is read alone.
            if (headerReply.isEmpty() || infoReply.isEmpty() || StatusOf(headerReply) != msgStatusOk ||
                GetBE16(headerReply, 15) >= HeaderPageSize)
                continue;
            TCountedEntry counted;
            counted.Header = ReadEntryHeader(asked.at(k), headerReply);
            if (ReadEntryInfo(asked.at(k), counted.Info, infoReply) == msgStatusOk)
                CountedEntries.insert(asked.at(k), counted);
        }
        asked.clear();
        calls.clear();
    };
    for (const qint32 id : ids) {
        if (id == msgHiddenId || CountedEntries.contains(id))
            continue;
        asked.append(id);
        calls.append({AgentRequest::ReadMessageEntryHeader, Id32(id) + Byte(0), Messages.Timeout});
        calls.append({AgentRequest::ReadMessageEntryInfo, Id32(id), Messages.Timeout});
        if (asked.size() == EntriesCountedTogether)
            askAll();
    }
    if (!asked.isEmpty())
        askAll();
}

int TMessagesReader::CountSubtreeMessages(const QList<qint32> &children, int depth)
{
    CountEntriesTogether(children);
    int count = 0;
    for (qint32 id : children) {
        std::unique_ptr<TMessageData> summary;
        if (id == msgHiddenId || ReadEntrySummary(id, summary) != msgStatusOk)
            continue;
        const int kind = summary->Message.GetEntryKind();
        if (IsServiceOrFolder(kind) && depth < MaxDepth)
            count += CountSubtreeMessages(summary->Children.Values(), depth + 1);
        else if (kind == mekMessage)
            ++count;
    }
    return count;
}

namespace {

// Whether a folder read learnt nothing sure of `entry`: it, or an entry above
// it, was listed by the phone but could not be read.
bool BelowUnread(const T7650Messages &messages, const TMessageData &entry, const QSet<qint32> &unread)
{
    const TMessageData *at = &entry;
    for (int depth = 0; at && depth <= MaxDepth; ++depth) {
        if (unread.contains(at->Message.Id))
            return true;
        at = messages.FindEntry(at->ParentId);
    }
    return false;
}

} // namespace

bool TMessagesReader::WalkFolder(qint32 folderId, const QString &name, int total, const TFilePartProgress &progress,
                               bool &cancelled, bool settleMessages,
                               const std::function<bool(qint32, const TMessageData &)> &takeChild,
                               QSet<qint32> &unread)
{
    QList<qint32> work{folderId};
    QSet<qint32> queued{folderId};
    // The folder that listed each entry queued.
    QHash<qint32, qint32> listedBy;
    if (const TMessageData *folder = Messages.FindEntry(folderId))
        listedBy.insert(folderId, folder->ParentId);
    int done = 0;
    int attachments = 0;
    while (!work.isEmpty()) {
        const qint32 id = work.first();
        if (!ContentAhead.contains(id))
            ReadContentAhead(work.mid(0, MessagesReadTogether));
        // What the count learnt of it, should its own read fail.
        TEntryNotRead facts = NotReadOf(id, listedBy.value(id));
        if (const auto counted = CountedEntries.constFind(id); counted != CountedEntries.cend()) {
            facts.Description = counted->Info.Description;
            facts.Details = counted->Info.Details;
            facts.Date = counted->Info.Date;
        }
        std::unique_ptr<TMessageData> record;
        bool cancel = false;
        if (const int status = ReadEntry(id, record); status != msgStatusOk) {
            // A lost link says nothing about the entries: they keep their
            // place, and the read ends as a failure.
            if (!Messages.IsConnected())
                return false;
            if (progress)
                progress(name, done, total, 0, cancel);
            // Listed by the phone, so it is there: a refused or lost reply
            // keeps the copy the tree holds, where it was, and the read is
            // not whole. Only the newer commands reach an entry that
            // answers 254, and this phone has not got them, or they have
            // no such part either: the phone cannot give it, and it is
            // passed over at every read.
            if (status != msgStatusNewCommands) {
                unread.insert(id);
                NoteNotRead(facts);
            } else if (TMessageData *entry = Messages.FindEntry(id)) {
                entry->SetState(1);
            }
        } else {
            // The hidden entry is never stored, so nothing below it has a
            // place in the tree: its subtree is left out with it.
            const bool hidden = record->Message.Id == msgHiddenId;
            const int kind = hidden ? mekNone : record->Message.GetEntryKind();
            if (IsServiceOrFolder(kind) || kind == mekMessage) {
                for (qint32 child : record->Children.Values()) {
                    if (!queued.contains(child) && takeChild(child, *record)) {
                        queued.insert(child);
                        work.append(child);
                        listedBy.insert(child, id);
                    }
                }
                if (kind == mekMessage) {
                    if (settleMessages)
                        record->SetState(0);
                    ++done;
                }
                if (progress)
                    progress(name, done, total, 0, cancel);
            } else if (kind == mekAttachment) {
                ++attachments;
                if (progress)
                    progress(name, attachments, total, 1, cancel);
            }
            if (!NotRead.isEmpty())
                NotRead.removeIf([id](const TEntryNotRead &note) { return note.Id == id; });
            if (!hidden)
                Messages.AddOrUpdateEntry(std::move(record), true);
        }
        if (cancel) {
            cancelled = true;
            return false;
        }
        work.removeFirst();
    }
    return true;
}

bool TMessagesReader::ReadFolder(qint32 folderId, const TFilePartProgress &progress, bool &cancelled)
{
    cancelled = false;
    if (!Messages.IsConnected())
        return false;
    Messages.ClearRemovedEntries();
    ForgetNotReadBelow(folderId);
    KeepCountedEntries(true);
    const auto forget = qScopeGuard([this] { KeepCountedEntries(false); });
    // The read walks the whole subtree, so everything below the folder is put
    // to the test, not only its direct children: a message in a folder under
    // "My folders" the phone has lost must not stay as if it were still there.
    std::vector<TMessageData *> before;
    if (folderId == msgRootId) {
        for (const auto &entry : Messages.Entries)
            before.push_back(entry.get());
    } else {
        QHash<qint32, QList<TMessageData *>> byParent;
        for (const auto &entry : Messages.Entries)
            byParent[entry->ParentId].append(entry.get());
        QList<qint32> parents{folderId};
        QSet<qint32> visited{folderId};
        while (!parents.isEmpty()) {
            for (TMessageData *entry : byParent.value(parents.takeFirst())) {
                before.push_back(entry);
                // A parent chain that loops back must not walk for ever.
                if (!visited.contains(entry->Message.Id)) {
                    visited.insert(entry->Message.Id);
                    parents.append(entry->Message.Id);
                }
            }
        }
    }
    for (TMessageData *entry : before)
        entry->SeenMark = false;

    int total = 0;
    QString name;
    std::unique_ptr<TMessageData> summary;
    if (ReadEntrySummary(folderId, summary) == msgStatusOk) {
        const int kind = summary->Message.GetEntryKind();
        if (IsServiceOrFolder(kind))
            total = CountSubtreeMessages(summary->Children.Values(), 0);
        else if (kind == mekMessage)
            total = 1;
        name = summary->Message.Details;
    }

    QSet<qint32> unread;
    const bool walked = WalkFolder(folderId, name, total, progress, cancelled, false,
                                   [](qint32, const TMessageData &) { return true; }, unread);
    Messages.EntriesNotReadWhole = int(unread.size());
    if (!walked)
        return false;
    // Only what a parent read whole no longer lists is gone from the phone.
    for (TMessageData *entry : before) {
        if (!entry->SeenMark && !BelowUnread(Messages, *entry, unread))
            entry->SetState(1);
    }
    return true;
}

int TMessagesReader::CountUnknownSubtreeMessages(const QList<qint32> &children, int depth,
                                               const QHash<qint32, QList<TMessageData *>> &byParent)
{
    QList<qint32> unknown;
    for (const qint32 id : children) {
        const TMessageData *known = Messages.FindEntry(id);
        if (!known || IsServiceOrFolder(known->Message.GetEntryKind()))
            unknown.append(id);
    }
    CountEntriesTogether(unknown);
    int count = 0;
    for (qint32 id : children) {
        if (id == msgHiddenId)
            continue;
        TMessageData *known = Messages.FindEntry(id);
        if (known && !IsServiceOrFolder(known->Message.GetEntryKind())) {
            known->SetState(1);
            continue;
        }
        std::unique_ptr<TMessageData> summary;
        if (ReadEntrySummary(id, summary) != msgStatusOk)
            continue;
        for (TMessageData *entry : byParent.value(id))
            entry->SetState(1);
        const int kind = summary->Message.GetEntryKind();
        if (IsServiceOrFolder(kind) && depth < MaxDepth)
            count += CountUnknownSubtreeMessages(summary->Children.Values(), depth + 1, byParent);
        else if (kind == mekMessage && !known)
            ++count;
    }
    return count;
}

bool TMessagesReader::ReadFolderNew(qint32 folderId, const TFilePartProgress &progress, bool &cancelled)
{
    cancelled = false;
    if (!Messages.IsConnected())
        return false;
    // Known entries are not read again, so what an earlier read could not
    // bring of them stays noted; each one read now is settled as it comes.
    KeepCountedEntries(true);
    const auto forget = qScopeGuard([this] { KeepCountedEntries(false); });
    // The read takes every known entry below the folder off the phone and
    // puts back those the phone lists. Where it could not look (a cut-off
    // read, a folder not read), an entry keeps its place.
    QHash<TMessageData *, quint8> formerStates;
    for (const auto &entry : Messages.Entries)
        formerStates.insert(entry.get(), entry->State);
    QSet<qint32> unread;
    bool walked = false;
    const auto keepUnlooked = qScopeGuard([&] {
        Messages.EntriesNotReadWhole = int(unread.size());
        for (auto it = formerStates.cbegin(); it != formerStates.cend(); ++it) {
            TMessageData *entry = it.key();
            if (entry->State != it.value() && entry->State == 1 && (!walked || BelowUnread(Messages, *entry, unread)))
                entry->SetState(it.value());
        }
    });
    int total = 0;
    QString name;
    std::unique_ptr<TMessageData> summary;
    const bool summaryOk = ReadEntrySummary(folderId, summary) == msgStatusOk;
    for (const auto &entry : Messages.Entries) {
        if (entry->ParentId == folderId)
            entry->SetState(1);
    }
    if (summaryOk) {
        name = summary->Message.Details;
        if (IsServiceOrFolder(summary->Message.GetEntryKind())) {
            // The entries by parent, so that a folder of thousands stays linear.
            QHash<qint32, QList<TMessageData *>> byParent;
            for (const auto &entry : Messages.Entries)
                byParent[entry->ParentId].append(entry.get());
            total = CountUnknownSubtreeMessages(summary->Children.Values(), 0, byParent);
        }
    }

    // Known entries are not read again: each is set where the phone lists it,
    // and only its folders are walked.
    walked = WalkFolder(folderId, name, total, progress, cancelled, true,
                        [this, &unread](qint32 child, const TMessageData &parent) {
                            TMessageData *known = Messages.FindEntry(child);
                            if (!known)
                                return true;
                            known->ParentId = parent.Message.Id;
                            known->SetState(0);
                            if (!IsServiceOrFolder(known->Message.GetEntryKind()))
                                return false;
                            std::unique_ptr<TMessageData> summary;
                            if (ReadEntrySummary(child, summary) != msgStatusOk) {
                                unread.insert(child);
                                NoteNotRead(NotReadOf(child, parent.Message.Id));
                                return false;
                            }
                            return IsServiceOrFolder(summary->Message.GetEntryKind());
                        },
                        unread);
    return walked;
}

void TMessagesReader::ReadSubtreeLocked(const QList<qint32> &ids, std::vector<std::unique_ptr<TMessageData>> &records,
                                      int depth)
{
    for (qint32 id : ids) {
        auto record = std::make_unique<TMessageData>();
        if (!Messages.LinkAlive() || ReadEntryLocked(id, record) != msgStatusOk)
            continue;
        const QList<qint32> children = record->Children.Values();
        records.push_back(std::move(record));
        if (depth < MaxDepth)
            ReadSubtreeLocked(children, records, depth + 1);
    }
}

bool TMessagesReader::ReadAll(const TFilePartProgress &progress)
{
    QList<qint32> folders;
    if (!ReadFolderTree(folders))
        return false;
    if (!progress)
        return true;
    bool whole = true;
    int notReadWhole = Messages.EntriesNotReadWhole;
    for (qint32 folder : std::as_const(folders)) {
        bool cancelled = false;
        const bool read = ReadFolder(folder, progress, cancelled);
        notReadWhole += Messages.EntriesNotReadWhole;
        Messages.EntriesNotReadWhole = notReadWhole;
        if (!read)
            return false;
        whole = whole && !cancelled;
    }
    // A link that went away midway leaves folders unread (the tree's own
    // read passes over a service it could not read): that is no read.
    if (!Messages.IsConnected())
        return false;
    if (whole && notReadWhole == 0 && Messages.OnReadWhole)
        Messages.OnReadWhole();
    return true;
}

bool TMessagesReader::StoreDownload(TMessageData &entry, const QByteArray &bytes)
{
    const QString folder = Messages.MessagesDir();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    // The name is the phone's: it must not lead out of the folder.
    const QString path = MakeUniqueFileName(folder + SafeFileName(entry.Message.Details));
    const auto write = [&bytes](QIODevice &device, QString *reason) { return Zandrel::WriteAllTo(device, bytes, reason); };
    if (Zandrel::SaveFileAtomically(path, write) != Zandrel::SaveResult::Saved)
        return false;
    entry.Message.LocalFile = path;
    entry.Downloaded = true;
    entry.Saved = false;
    return true;
}

QByteArray TMessagesReader::DownloadEntryFiles(int index, bool ignoreLocalCopy, bool consultListing,
                                             const TFilePartProgress &progress, bool *obtained)
{
    if (obtained)
        *obtained = false;
    TMessageData *entry = Messages.GetEntry(index);
    if (!entry)
        return QByteArray();
    TBasicMessage &m = entry->Message;
    QByteArray bytes;
    QString phonePath = m.GetAttachmentFileName();
    auto loadLocalCopy = [&] {
        if (!m.LocalFile.isEmpty() && !ignoreLocalCopy && Messages.IsInMessagesDir(m.LocalFile)) {
            QFile file(m.LocalFile);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
    };
    if (!consultListing) {
        loadLocalCopy();
    } else if (Messages.IsConnected() && Messages.System) {
        const int count = Messages.System->GetDirEntryCount(m.PhoneFolder);
        std::unique_ptr<TMobileFile> file = count == 1 ? Messages.System->GetDirEntry(0) : nullptr;
        if (count >= 0)
            Messages.System->EndDirListing();
        if (file && !file->IsFolder) {
            loadLocalCopy();
            m.Details = file->GetName();
            m.Size = qint32(file->Size);
            phonePath = m.PhoneFolder + m.Details;
        }
    }
    if (!bytes.isEmpty() || !Messages.IsConnected()) {
        if (obtained)
            *obtained = !bytes.isEmpty();
        return bytes;
    }

    QByteArray data;
    bool ok = false;
    if (Messages.IsSymbian9Phone()) {
        qint32 entryId = m.Id;
        qint32 part = 1;
        // Only an id that names a part of its parent splits into one: an
        // older store's attachment is an entry of its own, listed under its
        // full id, and its file is that entry's child like any other's.
        qint32 namedEntry = 0;
        qint32 namedPart = 0;
        SplitPartId(m.Id, namedEntry, namedPart);
        if (m.GetMtmKind() == mmkMms && namedEntry == entry->ParentId) {
            entryId = namedEntry;
            part = namedPart;
        } else {
            QList<qint32> children;
            if (ListChildren(m.Id, children) >= 1)
                part = children.first();
        }
        qint32 size = m.Size;
        ok = ReadChildData(entryId, part, progress, phonePath, size, data);
    } else if (Messages.System) {
        ok = Messages.System->DownloadFile(phonePath, m.Size / 1024 + 1, data, true, progress)
             && Messages.IsConnected();
    }
    // An empty file came whole, though there is nothing to keep of it.
    if (ok && data.isEmpty() && obtained)
        *obtained = true;
    if (!ok || data.isEmpty() || !StoreDownload(*entry, data))
        return QByteArray();
    if (obtained)
        *obtained = true;
    return data;
}

bool TMessagesReader::ReadAllFiles(bool consultListing, const TFilePartProgress &blockProgress,
                                 const TFilePartProgress &fileProgress)
{
    std::vector<TMessageData *> attachments;
    for (const auto &entry : Messages.Entries) {
        if (entry->Message.GetEntryKind() == mekAttachment)
            attachments.push_back(entry.get());
    }
    const int count = int(attachments.size());
    Messages.FilesNotRead = 0;
    for (int i = 0; i < count; ++i) {
        bool cancel = false;
        if (fileProgress)
            fileProgress(attachments[size_t(i)]->Message.Details, i + 1, count, 0, cancel);
        if (cancel)
            return false;
        if (blockProgress) {
            bool obtained = false;
            DownloadEntryFiles(Messages.IndexOfEntry(attachments[size_t(i)]), false, consultListing, blockProgress,
                               &obtained);
            Messages.FilesNotRead += obtained ? 0 : 1;
        }
    }
    // Files not downloaded because the link went away are no whole read.
    return Messages.IsConnected();
}
