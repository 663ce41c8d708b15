// The simulated agent's log requests. Requests about the current event
// answer the status -1 alone while there is none.

#include "phonesim/SimLog.h"

#include "phonesim/PhoneDescriptionJson.h"
#include "phonesim/PhoneSim.h"

#include <QJsonObject>

namespace {

using namespace DescriptionJson;
using namespace SimBytes;

// Keeps the phone's event log and answers requests about it. The log is read from the description
// by FromJson, or its events are made up by Generate, and lives in rq.phone.logs, which the
// handlers share. ReadFirstLogEvent and ReadNextLogEvent move the cursor there, and the requests
// for numbers, texts and data read whatever event Current finds at it, so a client moves first and
// reads afterwards. DeleteLogEvent and GetPhoneString go by a number in the payload instead and
// need no current event.
const SimLogEvent *Current(const SimRequest &rq)
{
    const SimLog &log = rq.phone.logs;
    return log.cursor >= 0 && log.cursor < log.events.size() ? &log.events[log.cursor] : nullptr;
}

// The agent's answer to a cursor move: position 8 is 1 while there is a
// current event.
void CursorReply(const SimRequest &rq, SimReply &rp)
{
    rp.BE16(Current(rq) ? 1 : 0);
}

// Makes one handler for each text field: the member pointer is captured, and the event is looked
// up anew at each request. An empty text gives an empty reply body, which differs from the 0xFFFF
// sent without an event.
SimHandler Text(QString SimLogEvent::*field)
{
    return [field](const SimRequest &rq, SimReply &rp) {
        if (const SimLogEvent *e = Current(rq))
            rp.UCS2(e->*field);
        else
            rp.BE16(0xFFFF);
    };
}

} // namespace

SimLog SimLog::FromJson(const QJsonValue &section, const QString &where)
{
    SimLog log;
    // An absent section leaves the defaults: no events, no current event and the three standard
    // strings.
    if (section.isUndefined() || section.isNull())
        return log;
    // An array is the events alone, with the phone's usual strings.
    if (!section.isObject() && !section.isArray())
        Fail(where, QStringLiteral("an object is expected"));
    // Wrapping a bare array as "events" lets both forms take the same path below.
    const QJsonObject object =
        section.isArray() ? QJsonObject{{QStringLiteral("events"), section}} : section.toObject();
    const QJsonObject strings = ReadObject(object, QStringLiteral("strings"), where);
    // Listed strings are laid over the standard ones: naming only "6" replaces that text and
    // leaves 7 and 11 as they are.
    for (auto it = strings.begin(); it != strings.end(); ++it) {
        bool ok = false;
        const quint32 id = it.key().toUInt(&ok);
        if (!ok)
            Fail(Join(where, QStringLiteral("strings")), QStringLiteral("\"%1\" is no string number").arg(it.key()));
        log.strings[id] = it.value().toString();
    }
    const QJsonArray events = ReadArray(object, QStringLiteral("events"), where);
    for (qsizetype i = 0; i < events.size(); ++i) {
        const QString at = Join(where, QStringLiteral("events[%1]").arg(i));
        if (!events[i].isObject())
            Fail(at, QStringLiteral("an object is expected"));
        const QJsonObject o = events[i].toObject();
        SimLogEvent e;
        e.id = quint32(ReadUnsigned(o, QStringLiteral("id"), at, 0xFFFFFFFF, 0));
        // The default is the member's own initial value, so an event without "type" keeps it.
        e.typeUid = quint32(ReadUnsigned(o, QStringLiteral("type"), at, 0xFFFFFFFF, e.typeUid));
        e.duration = quint32(ReadUnsigned(o, QStringLiteral("duration"), at, 0x7FFFFFFF, 0));
        if (o.contains(QStringLiteral("time")))
            e.time = ReadDateTime(o, QStringLiteral("time"), at);
        e.firstText = ReadText(o, QStringLiteral("firstText"), at, QString());
        e.direction = ReadText(o, QStringLiteral("direction"), at, QString());
        e.number = ReadText(o, QStringLiteral("number"), at, QString());
        e.fourthText = ReadText(o, QStringLiteral("fourthText"), at, QString());
        e.subject = ReadText(o, QStringLiteral("subject"), at, QString());
        e.party = ReadText(o, QStringLiteral("party"), at, QString());
        // The data text is answered as raw bytes, not UCS-2, so it is kept as Latin-1; characters
        // outside that set do not survive.
        e.data = ReadText(o, QStringLiteral("data"), at, QString()).toLatin1();
        e.extraNumber = quint32(ReadUnsigned(o, QStringLiteral("extraNumber"), at, 0xFFFFFFFF, 0));
        e.extraWord = quint16(ReadUnsigned(o, QStringLiteral("extraWord"), at, 0xFFFF, 0));
        log.events.append(e);
    }
    return log;
}

QList<SimLogEvent> SimLog::Generate(int count, const QDateTime &start)
{
    static const quint32 types[] = {0x1000550D, 0x10005568, 0x1000595F, 0x10008F8F};
    static const char *const directions[] = {"Incoming", "Outgoing", "Missed call"};
    QList<SimLogEvent> events;
    events.reserve(count);
    for (int i = 0; i < count; ++i) {
        SimLogEvent e;
        e.id = quint32(i + 1);
        // Types repeat every 4 events and directions every 3, so the pairs recur after 12. For i =
        // 1 the event has id 2, type 0x10005568, "Outgoing" and the subject "Message 2".
        e.typeUid = types[i % 4];
        e.duration = quint32(i % 600);
        e.time = start.addSecs(60LL * i);
        e.firstText = QStringLiteral("Event %1").arg(i + 1);
        e.direction = QString::fromLatin1(directions[i % 3]);
        // Starting at 1000000 keeps the numbers equally long: i = 0 gives "+35801000000".
        e.number = QStringLiteral("+3580%1").arg(1000000 + i);
        e.subject = e.typeUid == 0x10005568 ? QStringLiteral("Message %1").arg(i + 1) : QString();
        e.party = QStringLiteral("Party %1").arg(i % 97);
        // Only the 0x1000595F events carry amounts that vary: i = 2 gives "20,40".
        e.data = e.typeUid == 0x1000595F ? QByteArray::number(i * 10) + ',' + QByteArray::number(i * 20) : "0,0";
        e.extraNumber = quint32(i);
        e.extraWord = quint16(i % 3);
        events.append(e);
    }
    return events;
}

void InstallLogHandlers(PhoneSim &sim)
{
    sim.On(AgentRequest::ReadLogCount, [](const SimRequest &rq, SimReply &rp) {
        // The reply has 16 bits for the count, so a larger log reports 65535 instead of wrapping
        // round to a small number.
        rp.BE16(quint16(qMin<qsizetype>(rq.phone.logs.events.size(), 0xFFFF)));
    });
    sim.On(AgentRequest::ReadFirstLogEvent, [](const SimRequest &rq, SimReply &rp) {
        // Set even when the log is empty; Current checks the range, so the answer is then 0.
        rq.phone.logs.cursor = 0;
        CursorReply(rq, rp);
    });
    sim.On(AgentRequest::ReadNextLogEvent, [](const SimRequest &rq, SimReply &rp) {
        SimLog &log = rq.phone.logs;
        // The cursor stops one past the last event, where Current finds nothing, and further calls
        // leave it there. Before the first ReadFirstLogEvent it is -1 and is not moved either.
        if (log.cursor >= 0 && log.cursor < log.events.size())
            ++log.cursor;
        CursorReply(rq, rp);
    });
    sim.On(AgentRequest::ReadLogEventNumbers, [](const SimRequest &rq, SimReply &rp) {
        const SimLogEvent *e = Current(rq);
        if (!e) {
            rp.BE16(0xFFFF);
            return;
        }
        rp.BE32(e->id).BE32(e->duration).BE32(e->extraNumber).DateTime7(e->time).Byte(0).BE16(e->extraWord);
        rp.BE32(e->typeUid).BE16(0);
    });
    sim.On(AgentRequest::ReadLogEventFirstText, Text(&SimLogEvent::firstText));
    sim.On(AgentRequest::ReadLogEventDirection, Text(&SimLogEvent::direction));
    sim.On(AgentRequest::ReadLogEventNumber, Text(&SimLogEvent::number));
    sim.On(AgentRequest::ReadLogEventFourthText, Text(&SimLogEvent::fourthText));
    sim.On(AgentRequest::ReadLogEventSubject, Text(&SimLogEvent::subject));
    sim.On(AgentRequest::ReadLogEventParty, Text(&SimLogEvent::party));
    sim.On(AgentRequest::ReadLogEventData, [](const SimRequest &rq, SimReply &rp) {
        if (const SimLogEvent *e = Current(rq))
            rp.Bytes(e->data);
        else
            rp.BE16(0xFFFF);
    });
    sim.On(AgentRequest::DeleteLogEvent, [](const SimRequest &rq, SimReply &rp) {
        SimLog &log = rq.phone.logs;
        const quint32 id = GetBE32(rq.payload, 0);
        // The payload length is tested in the loop condition, so a request too short for an id
        // deletes nothing and is answered 0.
        for (qsizetype i = 0; rq.payload.size() >= 4 && i < log.events.size(); ++i) {
            if (log.events[i].id != id)
                continue;
            log.events.removeAt(i);
            // Later events have moved down by one, so the cursor goes with its event: at 5, after
            // event 2 is removed, it becomes 4.
            if (i <= log.cursor)
                --log.cursor;
            rp.BE16(1);
            return;
        }
        rp.BE16(0);
    });
    sim.On(AgentRequest::GetPhoneString, [](const SimRequest &rq, SimReply &rp) {
        const auto found = rq.phone.logs.strings.constFind(GetBE32(rq.payload, 0));
        if (rq.payload.size() < 4 || found == rq.phone.logs.strings.constEnd()) {
            rp.BE16(0xFFFF);
            return;
        }
        // A found string is preceded by a 0 status, unlike the event texts, which are sent bare.
        rp.BE16(0).UCS2(*found);
    });
}
