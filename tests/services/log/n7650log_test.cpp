// Reading the event log from the simulated agent and merging it into the
// cached events; directions, traffic counters and deletions.

#include "LogRig.h"

#include "link/core/DateTimeValue.h"
#include "support/AgentRequestPrinter.h"

#include <QStringList>

namespace {

PhoneDescription ThreeEvents()
{
    return PhoneDescription::FromJson(QByteArrayLiteral(R"({"logs": {
        "strings": {"6": "Received", "7": "Dialled", "11": "Missed call"},
        "events": [
          {"id": 31, "type": "0x1000550D", "duration": 95, "time": "2007-05-31T14:30:00",
           "firstText": "Voice call", "direction": "Dialled", "number": "+358401234567",
           "party": "Anna", "data": "0,0", "extraNumber": 7, "extraWord": 1},
          {"id": 12, "type": "0x10005568", "time": "2007-05-31T15:00:05", "firstText": "Short message",
           "direction": "Received", "number": "+4917012345", "subject": "Meet at 8?", "party": "J\u00f6rg"},
          {"id": 20, "type": "0x1000595F", "duration": 600, "time": "2007-06-01T09:00:00",
           "firstText": "Packet data", "direction": "Outgoing", "fourthText": "internet",
           "data": "1024,2048", "extraWord": 2}
        ]}})"));
}

SimLogEvent Event(quint32 id, const QString &direction, const QByteArray &data = "0,0")
{
    SimLogEvent e;
    e.id = id;
    e.time = QDateTime(QDate(2008, 1, 1), QTime(12, 0));
    e.firstText = QStringLiteral("Voice call");
    e.direction = direction;
    e.data = data;
    return e;
}

std::unique_ptr<TLogEventRecord> CachedEvent(qint32 id, bool notOnPhone)
{
    auto e = std::make_unique<TLogEventRecord>();
    e->EventId = id;
    e->FirstText = QStringLiteral("cached %1").arg(id);
    e->NotOnPhone = notOnPhone;
    return e;
}

class LogRead : public LogRig
{
};

TEST_F(LogRead, AFullReadEqualsThePhoneInItsOrder)
{
    Begin(ThreeEvents());
    EXPECT_TRUE(log.ReadFromPhone(false));
    ASSERT_EQ(Summary(), "31 12 20");
    const TLogEventRecord &call = *log.GetEvent(0);
    EXPECT_EQ(call.EventType, 1);
    EXPECT_EQ(call.Duration, 95);
    EXPECT_EQ(call.FirstText, "Voice call");
    EXPECT_EQ(call.Number, "+358401234567");
    EXPECT_EQ(call.Party, "Anna");
    EXPECT_EQ(call.ExtraNumber, 7);
    EXPECT_EQ(call.ExtraWord, 1);
    EXPECT_EQ(call.Time, EncodeDateTime(QDateTime(QDate(2007, 5, 31), QTime(14, 30))));
    EXPECT_EQ(call.GetDirection(), logOutgoing);
    const TLogEventRecord &sms = *log.GetEvent(1);
    EXPECT_EQ(sms.EventType, 5);
    EXPECT_EQ(sms.SubjectText, "Meet at 8?");
    EXPECT_EQ(sms.Party, QStringLiteral("J\u00f6rg"));
    EXPECT_EQ(sms.GetDirection(), logIncoming);
    const TLogEventRecord &data = *log.GetEvent(2);
    EXPECT_EQ(data.EventType, 4);
    EXPECT_EQ(data.FourthText, "internet");
    EXPECT_EQ(data.BytesSent, 1024);
    EXPECT_EQ(data.BytesReceived, 2048);
    EXPECT_TRUE(log.Modified);
    EXPECT_EQ(log.PhoneDirectionNames[0], "RECEIVED");
    EXPECT_EQ(log.PhoneDirectionNames[2], "MISSED CALL");

    // Three strings, the count, the first event, then nine requests an event.
    EXPECT_EQ(RequestKeys().size(), 3 + 1 + 1 + 3 * 9);
}

TEST_F(LogRead, ProgressCallsInOrder)
{
    Begin(ThreeEvents());
    QStringList calls;
    log.OnProgress = [&](int total, int current, bool setPosition, int kind, bool &) {
        calls << QStringLiteral("%1 %2 %3 %4").arg(total).arg(current).arg(setPosition).arg(kind);
    };
    EXPECT_TRUE(log.ReadFromPhone(false));
    EXPECT_EQ(calls, (QStringList{"3 1 0 0", "3 2 0 0", "3 0 1 0", "3 1 1 0", "3 2 1 0", "3 1 0 0"}));
}

// What a direction text reads as, with the phone's own names from
// ThreeEvents ("Received", "Dialled", "Missed call").
TEST_F(LogRead, DirectionsAndTrafficCounters)
{
    struct Case
    {
        const char *direction;
        QByteArray data;
        int expected;
        qint32 sent, received;
    };
    const Case cases[] = {
        {"Outgoing", "1024,2048", logOutgoing, 1024, 2048},
        {"outgoing", "1024", logOutgoing, 0, 0},
        {"received", "", logIncoming, 0, 0},
        {"Dialled", "x,5", logOutgoing, 0, 5},
        {"INCOMING", "7,", logIncoming, 7, 0},
        {"Missed call", " 3 , 4 ", logMissed, 3, 4},
        {"Forwarded", "1,2,3", logOtherDirection, 1, 0},
        {"", "", logOtherDirection, 0, 0},
    };
    Begin(ThreeEvents());
    QList<SimLogEvent> events;
    for (const Case &c : cases)
        events << Event(quint32(events.size() + 1), QString::fromLatin1(c.direction), c.data);
    SetPhoneEvents(events);
    ASSERT_TRUE(log.ReadFromPhone(false));
    ASSERT_EQ(log.GetCount(), int(std::size(cases)));
    for (int i = 0; i < log.GetCount(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(log.GetEvent(i)->GetDirection(), c.expected) << c.direction;
        EXPECT_EQ(log.GetEvent(i)->BytesSent, c.sent) << c.data.constData();
        EXPECT_EQ(log.GetEvent(i)->BytesReceived, c.received) << c.data.constData();
    }
}

// Texts around the lengths where a one-byte length would wrap come back
// whole, in every text field of an event.
TEST_F(LogRead, LongTextsComeBackWhole)
{
    Begin(ThreeEvents());
    const int lengths[] = {126, 127, 128, 255, 256};
    QList<SimLogEvent> events;
    for (const int length : lengths) {
        SimLogEvent e = Event(quint32(events.size() + 1), QStringLiteral("Outgoing"));
        const QString text = QString(length - 1, QLatin1Char('a')) + QChar(0x00e9);
        e.party = text;
        e.subject = text;
        e.number = text;
        e.firstText = text;
        events << e;
    }
    SetPhoneEvents(events);
    ASSERT_TRUE(log.ReadFromPhone(false));
    ASSERT_EQ(log.GetCount(), int(std::size(lengths)));
    for (int i = 0; i < log.GetCount(); ++i) {
        const TLogEventRecord &e = *log.GetEvent(i);
        EXPECT_EQ(e.Party.size(), lengths[i]);
        EXPECT_EQ(e.Party, events[i].party);
        EXPECT_EQ(e.SubjectText, events[i].subject) << lengths[i];
        EXPECT_EQ(e.Number, events[i].number) << lengths[i];
        EXPECT_EQ(e.FirstText, events[i].firstText) << lengths[i];
    }
}

// The phone's own names for the directions, at the same lengths.
TEST_F(LogRead, LongPhoneStringsComeBackWhole)
{
    for (const int length : {126, 127, 128, 255, 256}) {
        const QString text = QString(length - 1, QLatin1Char('r')) + QChar(0x00e9);
        PhoneDescription phone;
        phone.logs.strings[6] = text;
        Begin(phone);
        EXPECT_EQ(log.GetPhoneString(6), text) << length;
        TearDown();
    }
}

// A phone without events, with and without a full reload, with cached
// events that were or were not on the phone before.
TEST_F(LogRead, APhoneWithoutEvents)
{
    struct Case
    {
        bool fullReload;
        bool secondWasOnPhone;
        const char *after;
        bool modified;
    };
    for (const Case c : {Case{false, true, "1- 2-", true}, Case{false, false, "1- 2-", false},
                         Case{true, true, "", true}, Case{true, false, "", false}}) {
        Begin(PhoneDescription());
        log.AddEvent(CachedEvent(1, true));
        log.AddEvent(CachedEvent(2, !c.secondWasOnPhone));
        log.Modified = false;
        EXPECT_TRUE(log.ReadFromPhone(c.fullReload));
        EXPECT_EQ(Summary(), c.after) << c.fullReload << c.secondWasOnPhone;
        EXPECT_EQ(log.Modified, c.modified) << c.fullReload << c.secondWasOnPhone;
        TearDown();
        log.ClearEvents();
    }
}

TEST_F(LogRead, ASecondReadFindsTheSameEventsAndAChangedOne)
{
    Begin(ThreeEvents());
    ASSERT_TRUE(log.ReadFromPhone(false));
    log.Modified = false;
    ASSERT_TRUE(log.ReadFromPhone(false));
    EXPECT_EQ(Summary(), "31 12 20");
    EXPECT_FALSE(log.Modified);

    // The phone changed the message under its id and dropped the call.
    sim->WithPhone([](PhoneDescription &p) {
        p.logs.events[1].subject = QStringLiteral("Meet at 9?");
        p.logs.events.removeFirst();
    });
    ASSERT_TRUE(log.ReadFromPhone(false));
    // The new message is put first; the events it displaced follow the
    // phone's events.
    EXPECT_EQ(Summary(), "12 20 12- 31-");
    EXPECT_EQ(log.GetEvent(0)->SubjectText, "Meet at 9?");
    EXPECT_EQ(log.GetEvent(2)->SubjectText, "Meet at 8?");
    EXPECT_TRUE(log.Modified);
    EXPECT_EQ(log.FindSameEvent(*log.GetEvent(2)), 2);
    EXPECT_EQ(log.IndexOfId(12), 0);
}

TEST_F(LogRead, DeleteFromPhone)
{
    Begin(ThreeEvents());
    ASSERT_TRUE(log.ReadFromPhone(false));
    log.Modified = false;

    // On the phone, kept in the list: it becomes NotOnPhone.
    EXPECT_TRUE(log.GetEvent(0)->DeleteFromPhone(false));
    EXPECT_EQ(Summary(), "31- 12 20");
    EXPECT_TRUE(log.Modified);
    // Already gone from the phone: it leaves the list without a request.
    sim->ClearRequests();
    EXPECT_TRUE(log.GetEvent(0)->DeleteFromPhone(false));
    EXPECT_EQ(Summary(), "12 20");
    EXPECT_TRUE(RequestKeys().isEmpty());
    // On the phone, with the remove flag.
    EXPECT_TRUE(log.GetEvent(1)->DeleteFromPhone(true));
    EXPECT_EQ(Summary(), "12");
    EXPECT_EQ(sim->WithPhone([](PhoneDescription &p) { return p.logs.events.size(); }), 1);
    // The phone does not delete it: nothing changes.
    log.Modified = false;
    SetPhoneEvents({});
    EXPECT_FALSE(log.GetEvent(0)->DeleteFromPhone(true));
    EXPECT_EQ(Summary(), "12");
    EXPECT_FALSE(log.Modified);
}

// A read that ends early leaves the list as it was, whichever request the
// link broke at, and says that it did not complete.
TEST_F(LogRead, AReadThatEndsEarlyLeavesTheListAsItWas)
{
    struct Case
    {
        const char *name;
        bool fullReload;
        TAgentRequest brokenAt;
        int occurrence;
    };
    const Case cases[] = {
        {"count", false, AgentRequest::ReadLogCount, 1},
        {"first", true, AgentRequest::ReadFirstLogEvent, 1},
        {"text", false, AgentRequest::ReadLogEventSubject, 2},
        {"next", true, AgentRequest::ReadNextLogEvent, 3},
        {"data", false, AgentRequest::ReadLogEventData, 3},
    };
    for (const Case &c : cases) {
        Begin(ThreeEvents());
        log.AddEvent(CachedEvent(12, false));
        log.AddEvent(CachedEvent(99, false));
        log.AddEvent(CachedEvent(98, true));
        log.Modified = false;
        log.Timeout = 300;
        sim->HangUpAt(c.brokenAt, c.occurrence);
        EXPECT_FALSE(log.ReadFromPhone(c.fullReload)) << c.name;
        EXPECT_EQ(Summary(), "12 99 98-") << c.name;
        EXPECT_EQ(log.GetEvent(0)->FirstText, "cached 12") << c.name;
        EXPECT_FALSE(log.Modified) << c.name;
        EXPECT_EQ(log.FindSameEvent(*log.GetEvent(1)), 1) << c.name;
        TearDown();
        log.ClearEvents();
    }
}

// A count too short to read, or the agent's refusal in its place, is no
// count: the read asks for no event and leaves the list as it was.
TEST_F(LogRead, ACountThatIsNoCountLeavesTheListAsItWas)
{
    const struct
    {
        const char *Name;
        QByteArray Payload;
    } cases[] = {
        {"too short", QByteArray(1, '\0')},
        {"refused", QByteArray::fromHex("FFFF")},
        {"refused as busy", QByteArray::fromHex("FFF2")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Begin(ThreeEvents());
        log.AddEvent(CachedEvent(12, false));
        log.Modified = false;
        sim->RefuseRequest(AgentRequest::ReadLogCount, c.Payload, 1, 0);
        EXPECT_LT(log.ReadCount(), 0);
        EXPECT_FALSE(log.ReadFromPhone(false));
        EXPECT_EQ(Summary(), "12");
        EXPECT_FALSE(log.Modified);
        EXPECT_FALSE(RequestKeys().contains(AgentRequest::ReadFirstLogEvent));
        TearDown();
        log.ClearEvents();
    }
}

// The agent answers "no current event" alike for the end of its list and for
// a step it refused: a list that ends before the count it gave is no whole
// log, and must not mark the cached events gone.
TEST_F(LogRead, AStepRefusedBeforeTheCountIsReachedLeavesTheListAsItWas)
{
    const struct
    {
        const char *Name;
        TAgentRequest Refused;
        int Occurrence;
    } cases[] = {
        {"first", AgentRequest::ReadFirstLogEvent, 1},
        {"next", AgentRequest::ReadNextLogEvent, 2},
    };
    for (const auto &c : cases) {
        for (const bool fullReload : {false, true}) {
            Begin(ThreeEvents());
            log.AddEvent(CachedEvent(12, false));
            log.AddEvent(CachedEvent(99, false));
            log.Modified = false;
            sim->RefuseRequest(c.Refused, QByteArray::fromHex("00"), c.Occurrence);
            EXPECT_FALSE(log.ReadFromPhone(fullReload)) << c.Name;
            EXPECT_EQ(Summary(), "12 99") << c.Name;
            EXPECT_EQ(log.GetEvent(0)->FirstText, "cached 12") << c.Name;
            EXPECT_FALSE(log.Modified) << c.Name;
            TearDown();
            log.ClearEvents();
        }
    }
}

TEST_F(LogRead, ACancelLeavesTheListAsItWas)
{
    Begin(ThreeEvents());
    log.AddEvent(CachedEvent(5, false));
    log.OnProgress = [](int, int current, bool setPosition, int, bool &cancel) { cancel = setPosition && current == 2; };
    EXPECT_FALSE(log.ReadFromPhone(true));
    EXPECT_EQ(Summary(), "5");
    // A callback that fails counts as a cancel.
    log.OnProgress = [](int, int, bool, int, bool &) { throw std::runtime_error("window gone"); };
    EXPECT_FALSE(log.ReadFromPhone(false));
    EXPECT_EQ(Summary(), "5");
}

TEST(LogTypes, EventTypeCodes)
{
    const std::pair<quint32, int> cases[] = {
        {0x1000550D, 1}, {0x10005566, 2}, {0x10005567, 3}, {0x1000595F, 4}, {0x101F8EB7, 4}, {0x10005568, 5},
        {0x10005569, 6}, {0x1000585E, 7}, {0x10008F8E, 8},  {0x10008F8F, 9}, {0x10008F90, 0}, {0, 0},
    };
    for (const auto &[uid, code] : cases)
        EXPECT_EQ(MapLogEventType(uid), code) << std::hex << uid;
}

TEST(LogTypes, WithoutALinkNothingHappens)
{
    T7650Log log;
    log.AddEvent(CachedEvent(1, false));
    EXPECT_EQ(log.ReadCount(), T7650LogInt::NoAnswer);
    EXPECT_FALSE(log.ReadFromPhone(true));
    EXPECT_FALSE(log.DeleteOnPhone(1));
    EXPECT_FALSE(log.GetEvent(0)->DeleteFromPhone(true));
    EXPECT_EQ(log.GetCount(), 1);
}

} // namespace
