// TMessagesWriter (n7650msgWrite.h): the writing requests of the messages
// service and the composite built on them, a short message made (and sent)
// on the phone; a stored message written back is n7650msgRestore.cpp's.
// Texts travel as a 16-bit byte count before their UCS-2 form. A reply is
// believed only as far as it reaches: a status or id that lies past its end
// makes the request a failure (0).

#include "services/messages/phone/n7650msgWrite.h"
#include "services/messages/phone/n7650msg.h"
#include "services/messages/phone/MessageRequestFields.h"

#include "link/core/Converters.h"
#include "link/transport/BasicReader.h"

#include <cmath>

namespace {

// The agent takes the body in pieces of this many characters.
constexpr qsizetype BodyPieceChars = 256;
// The offset that starts a body anew.
constexpr quint16 BodyStartOffset = 0xFFFF;
constexpr quint8 SendingStateFailed = 7;
// The agent's answer for an entry it does not hold.
constexpr int EntryUnknownStatus = 254;

QByteArray FlagByte(bool value)
{
    return ByteToStr(value ? 1 : 0);
}

QByteArray Ucs2(const QString &text)
{
    return WideStrToUCS2(text);
}

// A text too long for its 16-bit count also makes the payload too long to
// frame, so such a request is never sent rather than sent cut.
QByteArray Length(const QByteArray &ucs2)
{
    return BE16ToBytes(quint32(qMin<qsizetype>(ucs2.size(), 0xFFFF)));
}

// Length and text together.
QByteArray CountedText(const QString &text)
{
    const QByteArray ucs2 = Ucs2(text);
    return Length(ucs2) + ucs2;
}

// The status word at reply position 7; 0 for no reply or one too short to
// hold it.
int WriteStatus(const QByteArray &reply)
{
    return reply.size() >= 8 ? int(GetBE16(reply, 7)) : 0;
}

// The id a successful reply carries at position 9, or false when the reply
// ends before it.
bool ReplyId(const QByteArray &reply, qint32 &id)
{
    if (reply.size() < 12)
        return false;
    id = GetBE32(reply, 9);
    return true;
}

// Years the fixed "yyyymmdd:hhmmss" form can carry.
bool FitsDateText(TDateTime value)
{
    static const double first = DateToDays(QDate(1, 1, 1));
    static const double last = DateToDays(QDate(9999, 12, 31)) + 1;
    return std::isfinite(value) && value >= first && value < last;
}

QString DateText(TDateTime value)
{
    QDateTime at;
    if (FitsDateText(value)) {
        const QDate date = DatePart(value);
        const QTime time = TimePart(value);
        if (date.isValid() && time.isValid())
            at = QDateTime(date, time);
    }
    if (!at.isValid())
        at = QDateTime::currentDateTime();
    const QDate d = at.date();
    const QTime t = at.time();
    return QStringLiteral("%1%2%3:%4%5%6")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

} // namespace

// ---- single requests -------------------------------------------------------

QByteArray TMessagesWriter::Request(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs)
{
    return Messages.Request(request, payload, timeoutMs);
}

int TMessagesWriter::CreateEntry(qint32 parentId, bool unicode, const QString &description, const QString &details,
                               qint32 &newId)
{
    newId = 0;
    const QByteArray desc = Ucs2(description);
    const QByteArray det = Ucs2(details);
    const QByteArray reply = Request(AgentRequest::CreateMessageEntry,
                                     Id32(parentId) + FlagByte(unicode) + Length(desc) + Length(det) + desc + det,
                                     Messages.LongTimeout);
    const int status = WriteStatus(reply);
    if (status == msgStatusOk && !ReplyId(reply, newId))
        return 0;
    return newId != 0 ? status : 0;
}

int TMessagesWriter::SetEntryFields(qint32 id, bool unicode, bool deliveryReport, bool validity,
                                  const QString &centreNumber, const QString &centreName)
{
    const QByteArray number = Ucs2(centreNumber);
    const QByteArray name = Ucs2(centreName);
    return WriteStatus(Request(AgentRequest::SetMessageEntryFields,
                               Id32(id) + FlagByte(unicode) + FlagByte(deliveryReport) + FlagByte(validity)
                                   + Length(number) + Length(name) + number + name,
                               Messages.Timeout));
}

int TMessagesWriter::AddRecipients(qint32 id, const QStringList &numbers, const QStringList &names)
{
    // A received message has nobody in its To list: nothing to add is
    // nothing refused.
    int status = msgStatusOk;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const QByteArray number = Ucs2(numbers.at(i));
        const QByteArray name = Ucs2(names.value(i));
        status = WriteStatus(Request(AgentRequest::AddMessageRecipient,
                                     Id32(id) + Length(number) + Length(name) + number + name, Messages.Timeout));
        // A recipient left out would send the message to fewer people than
        // asked: the first refusal ends the list.
        if (status != msgStatusOk)
            return status;
    }
    return status;
}

int TMessagesWriter::WriteBodyText(qint32 id, const QString &text, bool takeBusy)
{
    if (takeBusy && (!Messages.LinkAlive() || Messages.Channel.Link()->Busy))
        return 0;
    TBusyGuard busy(takeBusy ? Messages.Channel.Link() : nullptr);
    // Offsets are 16-bit and 0xFFFF is taken: a body whose last piece would
    // need a larger one cannot be written whole, so none of it is sent.
    if (text.isEmpty() || (text.size() - 1) / BodyPieceChars * BodyPieceChars >= BodyStartOffset)
        return 0;
    int status = 0;
    for (qsizetype sent = 0; sent < text.size(); sent += BodyPieceChars) {
        const QByteArray piece = WideStrToUCS2(QStringView(text).mid(sent, BodyPieceChars));
        const quint16 offset = sent == 0 ? BodyStartOffset : quint16(sent);
        status = WriteStatus(Request(AgentRequest::WriteMessageBody,
                                     Id32(id) + BE16ToBytes(offset) + Length(piece) + piece, Messages.Timeout));
        // Going on after a refused piece would leave a hole in the body and
        // report the last piece as if the whole had been written.
        if (status != msgStatusOk)
            return status;
    }
    return status;
}

int TMessagesWriter::SetEntryTexts(qint32 id, const QString &description, const QString &details)
{
    if (!Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return 0;
    TBusyGuard busy(Messages.Channel.Link());
    const QByteArray desc = Ucs2(description);
    const QByteArray det = Ucs2(details);
    return WriteStatus(Request(AgentRequest::SetMessageEntryTexts,
                               Id32(id) + Length(desc) + Length(det) + desc + det, Messages.Timeout));
}

int TMessagesWriter::SetEntryFlags(qint32 id, bool unread, bool takeBusy)
{
    if (takeBusy && (!Messages.LinkAlive() || Messages.Channel.Link()->Busy))
        return 0;
    TBusyGuard busy(takeBusy ? Messages.Channel.Link() : nullptr);
    return WriteStatus(Request(AgentRequest::SetMessageEntryFlags,
                               Id32(id) + FlagByte(unread) + QByteArray(3, char(0xFF)), Messages.Timeout));
}

int TMessagesWriter::SetSendingState(qint32 id, quint8 state)
{
    return WriteStatus(Request(AgentRequest::SetMessageSendingState, Id32(id) + ByteToStr(state), Messages.Timeout));
}

int TMessagesWriter::SetEntryDate(qint32 id, TDateTime dateTime)
{
    return WriteStatus(Request(AgentRequest::SetMessageEntryDate, Id32(id) + CountedText(DateText(dateTime)),
                               Messages.Timeout));
}

int TMessagesWriter::SetSender(const QString &text)
{
    return WriteStatus(Request(AgentRequest::SetMessageSender, CountedText(text), Messages.Timeout));
}

int TMessagesWriter::SendEntry(qint32 id)
{
    return WriteStatus(Request(AgentRequest::SendMessageEntry, Id32(id), Messages.LongTimeout));
}

int TMessagesWriter::RenameFolder(qint32 id, const QString &name)
{
    return WriteStatus(Request(AgentRequest::RenameMessageFolder, Id32(id) + CountedText(name), Messages.Timeout));
}

int TMessagesWriter::CreateFolder(qint32 parentId, const QString &name, qint32 &newId)
{
    newId = 0;
    if (!Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return 0;
    TBusyGuard busy(Messages.Channel.Link());
    const TMessageData *parent = Messages.FindEntry(parentId);
    const QList<qint32> before = parent ? parent->Children.Values() : QList<qint32>();
    const QByteArray reply =
        Request(AgentRequest::CreateMessageFolder, Id32(parentId) + CountedText(name), Messages.Timeout);
    if (Messages.ReplyMissed) {
        // The phone may have made the folder: the parent tells, now while
        // the line stands, else at the next connection, so that a restore
        // asked again fills it rather than making a twin beside it.
        TFolderCreateInDoubt create{parentId, name, before};
        const int found = Messages.LinkAlive() ? Messages.Settle.FindMadeFolder(create, newId) : -1;
        if (found > 0)
            return msgStatusOk;
        if (found < 0)
            Messages.RememberFolderCreateInDoubt(create);
        return 0;
    }
    const int status = WriteStatus(reply);
    if (status == msgStatusOk && !ReplyId(reply, newId))
        return 0;
    // 11 names the folder when the agent sends its id; without one the
    // caller has no folder to use.
    if (status == msgStatusFolderMade && !ReplyId(reply, newId))
        newId = 0;
    return status;
}

int TMessagesWriter::MoveEntry(qint32 id, qint32 targetId, quint8 &status)
{
    status = 0;
    if (!Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return 0;
    TBusyGuard busy(Messages.Channel.Link());
    const int result = MoveEntryLocked(id, targetId);
    status = quint8(result);
    return result;
}

int TMessagesWriter::MoveEntryLocked(qint32 id, qint32 targetId)
{
    return WriteStatus(Request(AgentRequest::MoveMessageEntry, Id32(id) + Id32(targetId), Messages.LongTimeout));
}

int TMessagesWriter::DeleteEntry(qint32 id, qint32 parentId, quint8 &status)
{
    return MoveEntry(id, parentId, status);
}

int TMessagesWriter::DeleteEntryForGood(qint32 id, qint32 parentId)
{
    if (!Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return 0;
    TBusyGuard busy(Messages.Channel.Link());
    // Noted before it goes out, as a move into the entry's own folder (the
    // agent's delete): a program ended before the tree was saved without
    // it takes the entry off at its connection when the phone deleted it.
    const TMessageData *entry = Messages.FindEntry(id);
    const bool noted = entry && entry->ParentId == parentId;
    if (noted && !Messages.NoteMove(*entry, parentId, 0, {}))
        return 0;
    const int status = MoveEntryLocked(id, parentId);
    if (status == msgStatusOk)
        return status;
    if (!Messages.ReplyMissed && status != msgStatusNewCommands) {
        Messages.ForgetMove(id);
        return status;
    }
    // The answer lost, or "no such entry": gone is what the folder no
    // longer lists, asked now while the line stands.
    const THeader folder = Messages.LinkAlive() ? Messages.ReadEntryHeader(parentId) : THeader();
    if (folder.Status == msgStatusOk && Messages.LinkAlive()) {
        if (!folder.ChildIds.contains(id))
            return msgStatusOk;
        Messages.ForgetMove(id);
        return Messages.ReplyMissed ? 0 : status;
    }
    Messages.ReadAgainAtConnection(parentId);
    return msgNoReply;
}

int TMessagesWriter::CopyEntry(qint32 id, qint32 targetId, bool takeBusy, qint32 &copyId)
{
    copyId = 0;
    if (takeBusy && (!Messages.LinkAlive() || Messages.Channel.Link()->Busy))
        return 0;
    TBusyGuard busy(takeBusy ? Messages.Channel.Link() : nullptr);
    const QByteArray reply = Request(AgentRequest::CopyMessageEntry, Id32(id) + Id32(targetId), Messages.Timeout);
    const int status = WriteStatus(reply);
    if (status == msgStatusOk && !ReplyId(reply, copyId))
        return 0;
    return status;
}

TMessagesWriter::TTakeBack TMessagesWriter::TakeBackJustMade(qint32 id, qint32 folderId)
{
    if (!Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return TTakeBack::Kept;
    TBusyGuard busy(Messages.Channel.Link());
    // The agent takes a move into the entry's own parent as a delete: asked
    // of an entry that has left that folder, it would move it back instead.
    // Any answer but success says the phone reaches no entry by that id.
    const THeader header = Messages.ReadEntryHeader(id);
    if (header.Status == msgNoReply)
        return TTakeBack::Kept;
    if (header.Status != msgStatusOk || header.ParentId != folderId)
        return TTakeBack::NotThere;
    const int status =
        WriteStatus(Request(AgentRequest::MoveMessageEntry, Id32(id) + Id32(folderId), Messages.LongTimeout));
    if (status == msgStatusOk)
        return TTakeBack::Removed;
    return status == EntryUnknownStatus ? TTakeBack::NotThere : TTakeBack::Kept;
}

TMessagesWriter::TTakeBack TMessagesWriter::TakeBackEntry(const TUnfinishedEntry &record)
{
    if (!Messages.LinkAlive() || Messages.Channel.Link()->Busy)
        return TTakeBack::Kept;
    TBusyGuard busy(Messages.Channel.Link());
    const TTakeBack found = Messages.CompareWithRecord(record.Id, record);
    if (found != TTakeBack::Removed)
        return found;
    // The agent takes a move into the entry's own parent as a delete: the
    // comparison found the entry in that folder.
    const int status =
        WriteStatus(Request(AgentRequest::MoveMessageEntry, Id32(record.Id) + Id32(record.FolderId),
                            Messages.LongTimeout));
    if (status == msgStatusOk)
        return TTakeBack::Removed;
    return status == EntryUnknownStatus ? TTakeBack::NotThere : TTakeBack::Kept;
}

// ---- composites ------------------------------------------------------------

bool TMessagesWriter::StartComposite(int &errorCode, qint32 &newId, qint32 &size) const
{
    errorCode = 0;
    newId = 0;
    size = 0;
    if (!Messages.LinkAlive() || Messages.Channel.Link()->Busy) {
        errorCode = -1;
        return false;
    }
    return true;
}

int TMessagesWriter::WriteEntryAndBody(qint32 folderId, bool unicode, const QString &description,
                                     const QString &details, const QString &body, qint32 &newId)
{
    Messages.LastWritten.Reached = TWriteStep::Create;
    // On disk before the request: a program killed while it is out leaves
    // a record the next connection finds the half by.
    if (!Messages.NoteUnansweredCreate())
        return 1;
    if (CreateEntry(folderId, unicode, description, details, newId) != msgStatusOk) {
        // Without the answer the phone may have made the entry and its id
        // was never heard: the record stays. A refusal made none.
        if (Messages.LinkAlive() && !Messages.ReplyMissed)
            Messages.ForgetUnansweredCreate();
        return 1;
    }
    Messages.LastWritten.Id = newId;
    Messages.NoteCreateAnswered();
    if (newId == 0)
        return 2;
    if (!body.isEmpty()) {
        Messages.LastWritten.Reached = TWriteStep::Body;
        if (WriteBodyText(newId, body, false) != msgStatusOk)
            return 3;
    }
    return 0;
}

bool TMessagesWriter::CreateShortMessage(qint32 folderId, bool send, bool unicode, bool deliveryReport, bool validity,
                                       const QStringList &numbers, const QStringList &names, const QString &body,
                                       const QString &centreNumber, const QString &centreName,
                                       const QString &details, const QString &description, int &errorCode,
                                       qint32 &newId, qint32 &size)
{
    if (!StartComposite(errorCode, newId, size))
        return false;
    // Held throughout, so that no keep-alive or user request lands between
    // the steps of one message.
    TBusyGuard busy(Messages.Channel.Link());
    Messages.BeginWriteRecord(folderId, description, details, body, numbers,
                              send ? TWriteStep::Send : TWriteStep::Fields);
    errorCode = WriteEntryAndBody(folderId, unicode, description, details, body, newId);
    if (errorCode != 0)
        return false;
    Messages.LastWritten.Reached = TWriteStep::Recipients;
    if (AddRecipients(newId, numbers, names) != msgStatusOk) {
        errorCode = 4;
        return false;
    }
    Messages.LastWritten.Reached = TWriteStep::Fields;
    // From here the message may stand whole on the phone (a draft's fields
    // are its last step, the send follows them): noted as such before the
    // request goes out, so that the same message written or sent again
    // takes it rather than making a twin.
    if (!Messages.NoteLastStep()) {
        errorCode = 5;
        return false;
    }
    if (SetEntryFields(newId, unicode, deliveryReport, validity, centreNumber, centreName) != msgStatusOk) {
        // A draft's last step: with the link gone, the phone may hold the
        // message whole.
        errorCode = !send && Messages.ReplyMissed && !Messages.LinkAlive() ? WriteInDoubt(folderId) : 5;
        if (errorCode == 5)
            Messages.TakeLastStepBack();
        return false;
    }
    if (send) {
        Messages.LastWritten.Reached = TWriteStep::Send;
        const int sent = SendEntry(newId);
        if (sent == msgStatusOk) {
            errorCode = 6;
        } else if (Messages.ReplyMissed) {
            // The phone may have taken the message for sending and its
            // answer was lost: asked again, or marked failed, it might go
            // twice. What the phone holds tells, while the line stands.
            qint32 lies = 0;
            const TWrittenMessage held = Messages.LinkAlive() ? Messages.Settle.FindWrittenLocked(Messages.LastWritten, lies)
                                                              : TWrittenMessage::Unknown;
            if (held == TWrittenMessage::Unknown) {
                errorCode = WriteInDoubt(folderId);
                return false;
            }
            if (held == TWrittenMessage::Sending || held == TWrittenMessage::Sent)
                errorCode = 6;
            else if (held == TWrittenMessage::Waiting)
                SetSendingState(newId, SendingStateFailed);
        } else {
            // A refused send leaves the message waiting in the Outbox as if
            // the phone were still to send it: marked failed, the phone's
            // Outbox and the list say what became of it.
            SetSendingState(newId, SendingStateFailed);
        }
    }
    // Answered: nothing of it is in doubt any more.
    Messages.ForgetWriteInDoubt(newId);
    Messages.ForgetUnfinishedEntry(newId);
    Messages.ReadEntryDetails(newId, size);
    return true;
}

int TMessagesWriter::WriteInDoubt(qint32 folderId)
{
    if (Messages.LastWritten.Id != 0) {
        Messages.StepsInDoubt.Writes.removeIf(
            [this](const TUnfinishedEntry &write) { return write.Id == Messages.LastWritten.Id; });
        Messages.StepsInDoubt.Writes.append(Messages.LastWritten);
    }
    Messages.ReadAgainAtConnection(folderId);
    if (Messages.LastWritten.Last == TWriteStep::Send)
        Messages.ReadAgainAtConnection(msgSentId);
    Messages.KeepStepsInDoubt();
    return 7;
}

