// The agent's log requests (group 5). A reply is read only as far as it
// goes; an empty reply is no answer and is told apart from an answer that
// says "no events" or "no current event". A read of the current event that
// the agent refuses (or answers without a current event) comes back as its
// status -1 alone, FF FF: as a text that would be the one noncharacter
// U+FFFF, as traffic no number; it is told as no answer, never kept as the
// event's value.

#include "services/log/n7650log.h"

#include "link/core/Converters.h"
#include "link/transport/BasicReader.h"

#include <iterator>

namespace {

constexpr qsizetype PayloadStart = 7;

// The payload as far as the reply carries it.
QByteArrayView Payload(const QByteArray &reply)
{
    if (reply.size() <= PayloadStart - 1)
        return {};
    const qsizetype length = GetBE16(reply, 5);
    return QByteArrayView(reply.constData() + PayloadStart - 1, qMin(length, reply.size() - (PayloadStart - 1)));
}

// The agent's -1 alone in place of a value.
bool Refused(const QByteArray &reply)
{
    return Payload(reply) == QByteArrayView("\xFF\xFF", 2);
}

// The numbers of 5/17 end with the event-type uid at 29 to 32.
constexpr qsizetype NumbersLength = 32;

} // namespace

void T7650LogInt::SetTransport(TBasicReader *transport)
{
    Channel.Attach(transport);
}

int T7650LogInt::ReadCount()
{
    const QByteArray reply = Request(AgentRequest::ReadLogCount);
    if (reply.isEmpty())
        return NoAnswer;
    if (reply.size() < 8)
        return -1;
    // The agent's errors travel as negative words: a refusal is no count,
    // and counting to 65,535 on it would read the whole log for nothing.
    const qint16 count = qint16(GetBE16(reply, PayloadStart));
    return count < 0 ? -1 : count;
}

T7650LogInt::TCursor T7650LogInt::CursorFromReply(const QByteArray &reply)
{
    if (reply.isEmpty())
        return TCursor::NoAnswer;
    return reply.size() >= 8 && quint8(reply.at(7)) == 1 ? TCursor::Event : TCursor::End;
}

T7650LogInt::TCursor T7650LogInt::ReadFirst()
{
    return CursorFromReply(Request(AgentRequest::ReadFirstLogEvent));
}

T7650LogInt::TCursor T7650LogInt::ReadNext()
{
    return CursorFromReply(Request(AgentRequest::ReadNextLogEvent));
}

namespace {

// The requests that read the current event, in the order their replies fill
// the record: the six texts, the numbers, the data.
constexpr TAgentRequest EventReads[] = {
    AgentRequest::ReadLogEventFirstText, AgentRequest::ReadLogEventDirection, AgentRequest::ReadLogEventNumber,
    AgentRequest::ReadLogEventFourthText, AgentRequest::ReadLogEventSubject, AgentRequest::ReadLogEventParty,
    AgentRequest::ReadLogEventNumbers, AgentRequest::ReadLogEventData,
};
constexpr qsizetype EventReadCount = qsizetype(std::size(EventReads));

// The record the replies of EventReads give, from `at` on; none when one of
// them got no reply.
std::unique_ptr<TLogRecord> RecordFromReplies(const QList<QByteArray> &replies, qsizetype at)
{
    for (qsizetype k = at; k < at + EventReadCount; ++k) {
        if (replies.at(k).isEmpty() || Refused(replies.at(k)))
            return nullptr;
    }
    if (replies.at(at + 6).size() < NumbersLength)
        return nullptr;
    auto record = std::make_unique<TLogRecord>();
    QString *const texts[] = {&record->FirstText,  &record->DirectionText, &record->Number,
                              &record->FourthText, &record->SubjectText,   &record->Party};
    for (qsizetype t = 0; t < qsizetype(std::size(texts)); ++t)
        *texts[t] = UCS2ToWideStrAll(Payload(replies.at(at + t)));
    const QByteArray &numbers = replies.at(at + 6);
    record->EventId = GetBE32(numbers, 7);
    record->Duration = GetBE32(numbers, 11);
    record->ExtraNumber = GetBE32(numbers, 15);
    record->Time = GetDateTime7(numbers, 19);
    record->ExtraWord = GetBE16(numbers, 27);
    record->EventType = MapLogEventType(quint32(GetBE32(numbers, 29)));
    record->DataText = Payload(replies.at(at + 7)).toByteArray();
    return record;
}

} // namespace

std::unique_ptr<TLogRecord> T7650LogInt::ReadCurrentEvent()
{
    if (!LinkAlive())
        return nullptr;
    QList<TAgentCall> calls;
    for (const TAgentRequest &request : EventReads)
        calls.append({request, QByteArray(), qint32(Timeout)});
    return RecordFromReplies(Channel.RequestSeries(calls), 0);
}

std::vector<T7650LogInt::TLogStep> T7650LogInt::ReadEventsAndStep(int most)
{
    std::vector<TLogStep> steps;
    if (!LinkAlive())
        return steps;
    // The step moves the agent on: it joins the reads only once the agent
    // has shown that it keeps a series in order (see SeriesTaken), and until
    // then the reads go together and the step alone after them.
    if (!Channel.SeriesTaken()) {
        TLogStep step;
        step.Record = ReadCurrentEvent();
        if (step.Record)
            step.Next = ReadNext();
        steps.push_back(std::move(step));
        return steps;
    }
    QList<TAgentCall> calls;
    for (int e = 0; e < qMax(1, most); ++e) {
        for (const TAgentRequest &request : EventReads)
            calls.append({request, QByteArray(), qint32(Timeout)});
        calls.append({AgentRequest::ReadNextLogEvent, QByteArray(), qint32(Timeout)});
    }
    const QList<QByteArray> replies = Channel.RequestSeries(calls);
    for (qsizetype at = 0; at < calls.size(); at += EventReadCount + 1) {
        TLogStep step;
        step.Record = RecordFromReplies(replies, at);
        step.Next = CursorFromReply(replies.at(at + EventReadCount));
        const bool goOn = step.Record && step.Next == TCursor::Event;
        steps.push_back(std::move(step));
        // What follows a failed read or the end answers no event of the log.
        if (!goOn)
            break;
    }
    return steps;
}

bool T7650LogInt::DeleteOnPhone(qint32 eventId)
{
    const QByteArray reply = Request(AgentRequest::DeleteLogEvent, BE32ToBytes(quint32(eventId)));
    LastDeleteRefusal = reply.size() >= 8 ? 0 : NoDeleteAnswer;
    if (reply.size() >= 8 && quint8(reply.at(7)) == 1)
        return true;
    // A negative status word is the phone's own reason.
    if (reply.size() >= 8 && qint16(GetBE16(reply, PayloadStart)) < 0)
        LastDeleteRefusal = GetBE16Abs(reply, PayloadStart);
    return false;
}

QString T7650LogInt::GetPhoneString(quint32 stringId)
{
    return ReadPhoneString(stringId).value_or(QString());
}

std::optional<QString> T7650LogInt::ReadPhoneString(quint32 stringId)
{
    const QByteArray reply = Request(AgentRequest::GetPhoneString, BE32ToBytes(stringId));
    if (reply.size() <= 7 || quint8(reply.at(7)) != 0)
        return std::nullopt;
    // The text follows the status word; its length is the whole 16-bit
    // payload length less that word (a phone's names may pass 127
    // characters), and never reaches beyond the reply.
    const qsizetype length = qsizetype(GetBE16(reply, 5)) - 2;
    const qsizetype available = reply.size() - 8;
    return UCS2ToWideStrAll(QByteArrayView(reply.constData() + 8, qMax<qsizetype>(0, qMin(length, available))));
}
