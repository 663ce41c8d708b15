// TMessagesReader (n7650msgRead.h): the reading requests of the messages
// service, one request each (a paged one asks page by page), and the SMS
// centres. Replies are read by 1-based position; every count and length a
// reply announces is bounded by the bytes it holds, and every paged read
// stops when a page brings nothing new.

#include "services/messages/phone/n7650msgRead.h"
#include "services/messages/phone/n7650msg.h"
#include "services/messages/phone/MessageRequestFields.h"
#include "services/messages/phone/n7650msgReplies.h"

#include "link/core/Converters.h"
#include "link/core/ModelTables.h"
#include "link/transport/BasicReader.h"
#include "platform/AnsiCodec.h"

#include <QSet>

using namespace MessageReplies;

// ---- single requests -------------------------------------------------------

QByteArray TMessagesReader::Request(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs)
{
    return Messages.Request(request, payload, timeoutMs);
}

// Ids from all pages gather in one list, each id once, in the order the phone gave them. Status,
// parent, total and folder are overwritten page by page, so they are those of the last page read.
// When a later page fails, Status tells of that failure while ChildIds keeps the ids of the pages
// before it, so callers must look at Status first.
TMessagesReader::THeader TMessagesReader::ReadEntryHeader(qint32 id, const QByteArray &firstPage)
{
    THeader header;
    QSet<qint32> seen;
    for (int page = 0; page < MaxPages; ++page) {
        const QByteArray reply =
            page == 0 && !firstPage.isEmpty()
                ? firstPage
                : Request(AgentRequest::ReadMessageEntryHeader, Id32(id) + Byte(page), Messages.Timeout);
        header.Status = reply.isEmpty() ? msgNoReply : StatusOf(reply);
        if (header.Status != msgStatusOk)
            return header;
        header.ParentId = GetBE32(reply, 9);
        header.TotalChildren = GetBE16(reply, 13);
        const qsizetype announced = GetBE16(reply, 15);
        // The ids start at position 17, so 16 bytes precede them. A reply of 30 bytes that
        // announces 5 children holds (30 - 16) / 4 = 3, and 3 are read.
        const qsizetype count = qMin(announced, qMax<qsizetype>(0, (reply.size() - 16) / 4));
        int added = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const qint32 child = GetBE32(reply, 17 + 4 * i);
            if (!seen.contains(child)) {
                seen.insert(child);
                header.ChildIds.append(child);
                ++added;
            }
        }
        // The folder text follows the ids, so its place depends on how many were read: with 3 ids
        // it is looked for at 17 + 12 = 29.
        header.PhoneFolder = LengthText(reply, 17 + 4 * count);
        // A page that is not full is the last one. A full page of ids already seen ends the read
        // too, otherwise a phone that repeats its page would be asked until MaxPages.
        if (count < HeaderPageSize || added == 0)
            break;
    }
    return header;
}

// The message is changed only when the status is msgStatusOk; on any other result it keeps what
// the caller had in it.
int TMessagesReader::ReadEntryInfo(qint32 id, TBasicMessage &message, const QByteArray &given)
{
    const QByteArray reply =
        !given.isEmpty() ? given : Request(AgentRequest::ReadMessageEntryInfo, Id32(id), Messages.Timeout);
    if (reply.isEmpty())
        return msgNoReply;
    const int status = StatusOf(reply);
    if (status != msgStatusOk)
        return status;
    message.UnreadFlag = GetFlagByte(reply, 9);
    message.EntryFlag2 = GetFlagByte(reply, 10);
    message.EntryFlag3 = GetFlagByte(reply, 11);
    message.EntryFlag4 = GetFlagByte(reply, 12);
    message.EntryFlag5 = GetFlagByte(reply, 13);
    // at() counts from 0, so this is position 14, between the last flag at 13 and the date at 15.
    // The size test comes first because at() must not be called past the end.
    message.Priority = reply.size() >= 14 ? quint8(reply.at(13)) : 0;
    message.Date = GetDateTime7(reply, 15);
    message.Size = GetBE32(reply, 23);
    message.EntryTypeUid = GetBE32(reply, 27);
    message.MtmUid = GetBE32(reply, 31);
    message.Bio.BioUid = GetBE32(reply, 35);
    // The second text has no fixed place: it starts where Description ends, and `next` carries
    // that position from one call to the other.
    qsizetype next = 0;
    message.Description = LengthText(reply, 39, &next);
    message.Details = LengthText(reply, next);
    // On these models only what follows the last backslash is kept, so "C:\a\b.jpg" becomes
    // "b.jpg". Without a backslash lastIndexOf gives -1, and mid(0) keeps the whole text.
    if (IsModel9x00Or77x0(Messages.ModelNumber))
        message.Details = message.Details.mid(message.Details.lastIndexOf(QLatin1Char('\\')) + 1);
    return status;
}

// Sends the same request as ReadEntryInfo but takes only the size from it; `size` stays as it was
// unless the status is msgStatusOk.
int TMessagesReader::ReadEntryDetails(qint32 id, qint32 &size)
{
    const QByteArray reply = Request(AgentRequest::ReadMessageEntryInfo, Id32(id), Messages.Timeout);
    if (reply.isEmpty())
        return msgNoReply;
    const int status = StatusOf(reply);
    if (status == msgStatusOk)
        size = GetBE32(reply, 23);
    return status;
}

// Joins the body page by page until the total that the page announces is reached. A lost reply
// gives 0 here, not msgNoReply, and a refused page gives its own status; in both cases `bytes`
// keeps the pages that came before. An empty piece ends the read with msgStatusOk, whatever the
// total said.
int TMessagesReader::ReadBodyPages(qint32 id, QByteArray &bytes, const QByteArray &firstPage)
{
    bytes.clear();
    for (int page = 0; page < MaxPages; ++page) {
        const QByteArray reply = page == 0 && !firstPage.isEmpty()
                                     ? firstPage
                                     : Request(AgentRequest::ReadMessageBody, Id32(id) + Byte(page), Messages.Timeout);
        if (reply.isEmpty())
            return 0;
        const int status = StatusOf(reply);
        if (status != msgStatusOk)
            return status;
        const qsizetype total = GetBE16(reply, 9);
        const QByteArray piece = Slice(reply, 13, GetBE16(reply, 11));
        bytes += piece;
        if (piece.isEmpty() || bytes.size() >= total)
            break;
    }
    return msgStatusOk;
}

// The pages are joined as bytes and converted once, so a two-byte character split between two
// pages still comes out right. The text is set even when the status is a failure, from whatever
// arrived.
int TMessagesReader::ReadBodyText(qint32 id, QString &text)
{
    QByteArray bytes;
    const int status = ReadBodyPages(id, bytes);
    text = UCS2ToWideStrAll(bytes);
    return status;
}

int TMessagesReader::ReadBodyBytes(qint32 id, QByteArray &bytes)
{
    return ReadBodyPages(id, bytes);
}

int TMessagesReader::ReadAddressList(TAgentRequest request, qint32 id, QStringList &list, const QByteArray &first)
{
    list.clear();
    // Starts at 1 so that the first request goes out; its reply then sets the real count, which
    // the loop condition reads afresh. With 3 addresses the requests are numbered 0, 1 and 2, one
    // address each.
    int count = 1;
    for (int number = 0; number < qMin(count, MaxPages); ++number) {
        const QByteArray reply =
            number == 0 && !first.isEmpty() ? first : Request(request, Id32(id) + Byte(number), Messages.Timeout);
        if (reply.isEmpty())
            return 0;
        const int status = StatusOf(reply);
        if (status != msgStatusOk)
            return status;
        if (number == 0)
            count = GetBE16(reply, 9);
        // An empty list is still answered with a good status; without this test it would yield one
        // address that does not exist.
        if (count > 0)
            list.append(LengthText(reply, 11));
    }
    return msgStatusOk;
}

int TMessagesReader::ReadToList(qint32 id, QStringList &list)
{
    return ReadAddressList(AgentRequest::ReadMessageToList, id, list);
}

int TMessagesReader::ReadCcList(qint32 id, QStringList &list)
{
    return ReadAddressList(AgentRequest::ReadMessageCcList, id, list);
}

int TMessagesReader::ReadBccList(qint32 id, QStringList &list)
{
    return ReadAddressList(AgentRequest::ReadMessageBccList, id, list);
}

int TMessagesReader::ReadText(TAgentRequest request, qint32 id, QString &text, const QByteArray &given)
{
    const QByteArray reply = !given.isEmpty() ? given : Request(request, Id32(id), Messages.Timeout);
    return StatusTaking(reply, [&text](const QByteArray &good) { text = LengthText(good, 9); });
}

int TMessagesReader::ReadSender(qint32 id, QString &text)
{
    return ReadText(AgentRequest::ReadMessageSender, id, text);
}

int TMessagesReader::ReadHeaderSubject(qint32 id, QString &text)
{
    return ReadText(AgentRequest::ReadMessageSubject, id, text);
}

int TMessagesReader::ReadAttachmentType(qint32 parentId, qint32 id, QString &mimeType)
{
    const QByteArray reply =
        Request(AgentRequest::ReadMessageAttachmentType, Id32(parentId) + Id32(id), Messages.Timeout);
    return StatusTaking(reply, [&mimeType](const QByteArray &good) { mimeType = LengthText(good, 11); });
}

int TMessagesReader::GetSendingState(qint32 id, quint8 &state, const QByteArray &given)
{
    const QByteArray reply =
        !given.isEmpty() ? given : Request(AgentRequest::ReadMessageSendingState, Id32(id), Messages.Timeout);
    // The phone sends 16 bits, of which the low byte is kept: 0x0103 gives 3.
    return StatusTaking(reply, [&state](const QByteArray &good) { state = quint8(GetBE16(good, 9)); });
}

// Success is status 0 here, not msgStatusOk. A return of 0 means an entry without parts, and -1
// that the listing did not come. Unlike in ReadEntryHeader, an id listed twice stays twice.
int TMessagesReader::ListChildren(qint32 id, QList<qint32> &children)
{
    children.clear();
    const QByteArray reply = Request(AgentRequest::ListMessageChildren, Id32(id), Messages.Timeout);
    if (reply.size() <= 7 || StatusOf(reply) != 0)
        return -1;
    // The ids start at position 11: a reply of 22 bytes that announces 5 gives (22 - 10) / 4 = 3.
    const qsizetype count = qMin<qsizetype>(GetBE16(reply, 9), qMax<qsizetype>(0, (reply.size() - 10) / 4));
    for (qsizetype i = 0; i < count; ++i)
        children.append(GetBE32(reply, 11 + 4 * i));
    return int(count);
}

bool TMessagesReader::CloseChild()
{
    Request(AgentRequest::CloseMessageChild, QByteArray(), Messages.Timeout);
    return true;
}

// `info` is reset first, so nothing of an earlier part remains in it. A reply shorter than 8 bytes
// leaves Status at msgNoReply, which takes the same way out as a refusal.
bool TMessagesReader::ReadChildInfo(qint32 entryId, qint32 childId, TChildInfo &info)
{
    info = TChildInfo();
    const QByteArray reply =
        Request(AgentRequest::ReadMessageChildInfo, Id32(entryId) + Id32(childId), Messages.Timeout);
    if (reply.size() >= 8)
        info.Status = StatusOf(reply);
    if (info.Status != 0) {
        CloseChild();
        return false;
    }
    if (reply.size() >= 12)
        info.Size = GetBE32(reply, 9);
    // The type is text of one byte per character with its length in front, and the name's field
    // follows it directly: "image/jpeg" has length 10, so the name is read from 15 + 10 = 25.
    const qsizetype mimeLength = GetBE16(reply, 13);
    info.MimeType = Zandrel::AnsiCodec::toUnicode(Slice(reply, 15, mimeLength));
    qsizetype next = 0;
    info.Name = LengthText(reply, 15 + mimeLength, &next);
    info.Path = LengthText(reply, next);
    // Size is still negative when the reply was too short to hold it or the phone gave a negative
    // one. The part is then opened only to learn its size, and closed again.
    if (info.Size < 0) {
        const QByteArray open =
            Request(AgentRequest::OpenMessageChild, Id32(entryId) + Id32(childId), Messages.Timeout);
        if (open.size() > 11)
            info.Size = GetBE32(open, 9);
        CloseChild();
    }
    return true;
}

// Takes Busy for the whole transfer, so a caller that already holds it gets false. Only the
// opening request names the entry and the part; the block and close requests carry no id, so they
// depend on the open before them.
bool TMessagesReader::ReadChildData(qint32 entryId, qint32 childId, const TFilePartProgress &progress,
                                  const QString &name, qint32 &size, QByteArray &data)
{
    data.clear();
    if (!Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return false;
    TBusyGuard busy(Messages.Channel.Link());
    const QByteArray open = Request(AgentRequest::OpenMessageChild, Id32(entryId) + Id32(childId), Messages.Timeout);
    // The size takes positions 9 to 12, so a reply of 12 bytes or more is required, except on
    // generation 3 models, where a shorter one is accepted and the size stays unknown.
    const bool opened = open.size() > 7 && (open.size() >= 12 || IsGeneration3Model(Messages.ModelNumber))
                        && StatusOf(open) == 0;
    if (!opened)
        return false;
    if (open.size() > 11)
        size = GetBE32(open, 9);
    const bool sizeKnown = open.size() > 11 && size >= 0;
    // Rounded up: two full blocks and one byte make 3. Without a known size the count is 0xFFFF,
    // the highest number the 16-bit block field can carry, and progress gets that as its total.
    const int blocks = sizeKnown ? size / ChildBlockSize + (size % ChildBlockSize ? 1 : 0) : 0xFFFF;

    // Only a part that arrived whole counts: a lost link, a refused block or
    // a block short of the announced size end the transfer as a failure.
    bool whole = false;
    for (int block = 1; block <= qMin(blocks, 0xFFFF); ++block) {
        bool cancel = false;
        if (progress)
            progress(name, block, blocks, 0, cancel);
        if (cancel)
            break;
        const QByteArray reply =
            Request(AgentRequest::ReadMessageChildBlock, BE16ToBytes(quint32(block)), Messages.Timeout);
        if (reply.size() < 6 || (reply.size() == 8 && quint8(reply.at(6)) == 0xFF))
            break;
        const QByteArray piece = Slice(reply, 7, GetBE16(reply, 5));
        data += piece;
        // With a known size the part is whole once that many bytes are in. Without one, the first
        // block that is not full marks the end, an empty one included.
        if (sizeKnown ? data.size() >= size : piece.size() < ChildBlockSize) {
            whole = true;
            break;
        }
        // Reached only with a known size: a short block before the total means the rest is not
        // coming, and `whole` stays false.
        if (piece.size() < ChildBlockSize)
            break;
    }
    // An empty part has no blocks, so the loop never ran; it still counts as read whole.
    if (sizeKnown && blocks == 0)
        whole = true;
    // Sent after a cancel or a refused block as well, so that an opened part is not left open. The
    // link is tested after it, and a link gone by then discards even complete data.
    CloseChild();
    if (!whole || !Messages.LinkAlive()) {
        data.clear();
        return false;
    }
    // The last block may bring more bytes than the part has; the surplus is cut off.
    if (sizeKnown)
        data.truncate(size);
    // A part whose size the phone did not announce is as long as it came.
    size = qint32(data.size());
    return true;
}

// The results are cleared at the start and filled only after the entire reply has been parsed. A
// reply cut in the middle therefore gives false with empty lists and index -1, never some of the
// centres.
bool TMessagesReader::ReadServiceCentres(QStringList &numbers, QStringList &names, qint32 &defaultIndex)
{
    numbers.clear();
    names.clear();
    defaultIndex = -1;
    if (!Messages.LinkAlive())
        return false;
    const QByteArray reply = Request(AgentRequest::ReadSmsServiceCentres, QByteArray(), Messages.Timeout);
    if (reply.size() < 10)
        return false;
    const int count = GetBE16(reply, 7);
    QStringList readNames;
    QStringList readNumbers;
    // Positions count from 1, hence the - 1: in a reply of 14 bytes, 4 bytes from position 11 fit
    // (10 + 4 = 14) and 5 do not.
    auto holds = [&reply](qsizetype pos, qsizetype length) { return pos >= 1 && pos - 1 + length <= reply.size(); };
    qsizetype pos = 11;
    for (int i = 0; i < count; ++i) {
        // Each centre is a name and then a number, both with a two-byte length in front. A name of
        // 8 bytes at 11 has its text at 13, and the number's length follows at 21.
        QString texts[2];
        for (QString &text : texts) {
            if (!holds(pos, 2))
                return false;
            const qsizetype length = GetBE16(reply, pos);
            if (!holds(pos + 2, length))
                return false;
            text = UCS2ToWideStrAll(Slice(reply, pos + 2, length));
            pos += 2 + length;
        }
        readNames.append(texts[0]);
        readNumbers.append(texts[1]);
    }
    names = readNames;
    numbers = readNumbers;
    // Read as signed, so 0xFFFF comes out as -1, the value preset above, and not as 65535.
    defaultIndex = qint16(GetBE16(reply, 9));
    return true;
}
