// The agent's log requests (group 5). A reply is read only as far as it
// goes; an empty reply is no answer and is told apart from an answer that
// says "no events" or "no current event".

#include "services/log/n7650log.h"

#include "link/core/Converters.h"
#include "link/transport/BasicReader.h"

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
    return GetBE16(reply, PayloadStart);
}

T7650LogInt::TCursor T7650LogInt::Cursor(TAgentRequest request)
{
    const QByteArray reply = Request(request);
    if (reply.isEmpty())
        return TCursor::NoAnswer;
    return reply.size() >= 8 && quint8(reply.at(7)) == 1 ? TCursor::Event : TCursor::End;
}

T7650LogInt::TCursor T7650LogInt::ReadFirst()
{
    return Cursor(AgentRequest::ReadFirstLogEvent);
}

T7650LogInt::TCursor T7650LogInt::ReadNext()
{
    return Cursor(AgentRequest::ReadNextLogEvent);
}

std::unique_ptr<TLogRecord> T7650LogInt::ReadCurrentEvent()
{
    if (!LinkAlive())
        return nullptr;
    auto record = std::make_unique<TLogRecord>();
    const std::pair<TAgentRequest, QString *> texts[] = {
        {AgentRequest::ReadLogEventFirstText, &record->FirstText},
        {AgentRequest::ReadLogEventDirection, &record->DirectionText},
        {AgentRequest::ReadLogEventNumber, &record->Number},
        {AgentRequest::ReadLogEventFourthText, &record->FourthText},
        {AgentRequest::ReadLogEventSubject, &record->SubjectText},
        {AgentRequest::ReadLogEventParty, &record->Party},
    };
    for (const auto &[request, text] : texts) {
        const QByteArray reply = Request(request);
        if (reply.isEmpty())
            return nullptr;
        *text = UCS2ToWideStrAll(Payload(reply));
    }
    const QByteArray numbers = Request(AgentRequest::ReadLogEventNumbers);
    if (numbers.isEmpty())
        return nullptr;
    record->EventId = GetBE32(numbers, 7);
    record->Duration = GetBE32(numbers, 11);
    record->ExtraNumber = GetBE32(numbers, 15);
    record->Time = GetDateTime7(numbers, 19);
    record->ExtraWord = GetBE16(numbers, 27);
    record->EventType = MapLogEventType(quint32(GetBE32(numbers, 29)));
    const QByteArray data = Request(AgentRequest::ReadLogEventData);
    if (data.isEmpty())
        return nullptr;
    record->DataText = Payload(data).toByteArray();
    return record;
}

bool T7650LogInt::DeleteOnPhone(qint32 eventId)
{
    const QByteArray reply = Request(AgentRequest::DeleteLogEvent, BE32ToBytes(quint32(eventId)));
    return reply.size() >= 8 && quint8(reply.at(7)) == 1;
}

QString T7650LogInt::GetPhoneString(quint32 stringId)
{
    const QByteArray reply = Request(AgentRequest::GetPhoneString, BE32ToBytes(stringId));
    if (reply.size() <= 7 || quint8(reply.at(7)) != 0)
        return QString();
    // The text follows the status word; its length is the whole 16-bit
    // payload length less that word (a phone's names may pass 127
    // characters), and never reaches beyond the reply.
    const qsizetype length = qsizetype(GetBE16(reply, 5)) - 2;
    const qsizetype available = reply.size() - 8;
    return UCS2ToWideStrAll(QByteArrayView(reply.constData() + 8, qMax<qsizetype>(0, qMin(length, available))));
}
