// Reads of the log that meet a refused or lost reply, a cut line or a
// cancel at each of their requests, against the simulated agent with the
// phone's events read back after the user's deletion that follows: the list
// is the old one or the phone's whole, a refusal is never taken for a text
// or a name, and nothing the read did not reach is marked gone.

#include "LogRig.h"

#include "link/core/Converters.h"
#include "link/transport/BasicReader.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QDateTime kStart(QDate(2008, 3, 1), QTime(8, 0));

// The phone's events and names, one line each.
std::string StoreOf(const SimLog &phone)
{
    QStringList lines;
    for (const SimLogEvent &e : phone.events)
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
                     .arg(e.id)
                     .arg(e.typeUid, 0, 16)
                     .arg(e.firstText, e.direction, e.number, e.fourthText, e.subject, e.party,
                          QString::fromLatin1(e.data), e.time.toString(Qt::ISODate));
    for (auto it = phone.strings.begin(); it != phone.strings.end(); ++it)
        lines << QStringLiteral("string %1|%2").arg(it.key()).arg(it.value());
    return lines.join(QLatin1Char('\n')).toStdString();
}

enum class TFault { Refused, Lost, HungUp, Cancelled };

const char *FaultName(TFault fault)
{
    switch (fault) {
    case TFault::Refused: return "refused";
    case TFault::Lost: return "lost";
    case TFault::HungUp: return "hang-up";
    case TFault::Cancelled: return "cancel";
    }
    return "";
}

class LogReadInPart : public LogRig
{
protected:
    // The cache of a whole read with an event gone from the phone before it
    // (its history), then the phone's own user deletes event 2 and a call
    // comes in: a whole read now differs from the old list.
    void ReadWholeThenThePhoneChanges(const PhoneDescription &phone)
    {
        sim->SetPhone(phone);
        log.ClearEvents();
        auto gone = std::make_unique<TLogEventRecord>();
        gone->EventId = 99;
        gone->FirstText = QStringLiteral("gone before");
        gone->NotOnPhone = true;
        log.AddEvent(std::move(gone));
        log.PhoneDirectionNames = {};
        log.Timeout = T7650Log::DefaultTimeout;
        ASSERT_TRUE(log.ReadFromPhone(false));
        log.Modified = false;
        log.DirectionNamesModified = false;
        sim->WithPhone([](PhoneDescription &p) {
            p.logs.events.removeAt(1);
            p.logs.events.append(SimLog::Generate(4, kStart).constLast());
        });
    }
};

// Each row: the read met by the fault at one request, then the user deletes
// event 1 on the phone. (a) The phone afterwards differs from before only
// by that event; (b) the list is the old one or the phone's whole one, with
// the phone's names; (c) the read's result says which.
TEST_F(LogReadInPart, EveryRequestOfAReadMetByEachFaultLeavesTheOldListOrTheWholeOne)
{
    PhoneDescription phone;
    phone.logs.events = SimLog::Generate(3, kStart);
    Begin(phone);
    ASSERT_NO_FATAL_FAILURE(ReadWholeThenThePhoneChanges(phone));
    const QByteArray oldList = log.SaveToBytes();
    const std::array<QString, 4> names = log.PhoneDirectionNames;
    sim->ClearRequests();
    ASSERT_TRUE(log.ReadFromPhone(false));
    const QByteArray mergedList = log.SaveToBytes();
    ASSERT_EQ(Summary(), "1 3 4 99- 2-");
    const QList<TAgentRequest> order = RequestKeys();
    ASSERT_NO_FATAL_FAILURE(ReadWholeThenThePhoneChanges(phone));
    ASSERT_TRUE(log.ReadFromPhone(true));
    const QByteArray reloadedList = log.SaveToBytes();
    ASSERT_EQ(Summary(), "1 3 4");

    int rows = 0;
    int wholeRows = 0;
    std::printf("log read sweep: request, fault, kind of read -> read, list (old/whole), names, delete, "
                "requests of the delete\n");
    for (const bool fullReload : {false, true}) {
        const QByteArray wholeList = fullReload ? reloadedList : mergedList;
        for (const TFault fault : {TFault::Refused, TFault::Lost, TFault::HungUp, TFault::Cancelled}) {
            for (int k = 0; k < order.size(); ++k) {
                const TAgentRequest request = order.at(k);
                SCOPED_TRACE(QStringLiteral("request %1 (%2/%3), %4, %5")
                                 .arg(k).arg(request.Group).arg(request.Command)
                                 .arg(FaultName(fault), fullReload ? "full reload" : "merge")
                                 .toStdString());
                ++rows;
                ASSERT_NO_FATAL_FAILURE(ReadWholeThenThePhoneChanges(phone));
                SimLog expected = sim->Phone().logs;

                const int occurrence = int(order.mid(0, k + 1).count(request));
                switch (fault) {
                case TFault::Refused: sim->RefuseRequest(request, BE16ToBytes(0xFFFF), occurrence); break;
                case TFault::Lost: sim->LoseReplyAt(request, occurrence); break;
                case TFault::HungUp: sim->HangUpAt(request, occurrence); break;
                case TFault::Cancelled: {
                    PhoneSim *agent = sim.get();
                    log.OnProgress = [agent, k](int, int, bool, int, bool &cancel) {
                        cancel = cancel || agent->RequestCount() > k;
                    };
                    break;
                }
                }
                sim->ClearRequests();
                // Many times a reply's way, and a lost one costs this. A reply
                // later still makes a read in part, which each row allows.
                log.Timeout = 100;
                const bool read = log.ReadFromPhone(fullReload);
                log.Timeout = T7650Log::DefaultTimeout;
                log.OnProgress = nullptr;
                if (fault == TFault::HungUp) {
                    ASSERT_NO_FATAL_FAILURE(Reconnect());
                }

                // (b) and (c)
                const QByteArray list = log.SaveToBytes();
                EXPECT_EQ(list, read ? wholeList : oldList) << Summary().toStdString();
                EXPECT_EQ(log.PhoneDirectionNames, names);
                EXPECT_EQ(log.Modified, read);
                wholeRows += read ? 1 : 0;

                // The user deletes event 1, on the phone in both lists.
                TLogEventRecord *chosen = log.GetEvent(log.IndexOfId(1));
                if (!chosen) {
                    ADD_FAILURE() << "event 1 is not in the list: " << Summary().toStdString();
                    continue;
                }
                sim->ClearRequests();
                const bool deleted = chosen->DeleteFromPhone(false);
                EXPECT_TRUE(deleted);
                EXPECT_EQ(RequestKeys(), QList<TAgentRequest>{AgentRequest::DeleteLogEvent});
                // (a)
                expected.events.removeFirst();
                expected.cursor = sim->Phone().logs.cursor;
                EXPECT_EQ(StoreOf(sim->Phone().logs), StoreOf(expected));
                std::printf("  %2d %d/%-2d %-7s %-11s -> read %-5s, %s list, names %s, delete %s, %d request(s)\n", k,
                            request.Group, request.Command, FaultName(fault), fullReload ? "full reload" : "merge",
                            read ? "whole" : "part",
                            list == wholeList ? "whole" : list == oldList ? "old  " : "OTHER",
                            log.PhoneDirectionNames == names ? "kept" : "LOST", deleted ? "done" : "FAILED",
                            int(RequestKeys().size()));
            }
        }
    }
    std::printf("log read sweep: %d requests, %d rows, %d read whole\n", int(order.size()), rows, wholeRows);
}

} // namespace
