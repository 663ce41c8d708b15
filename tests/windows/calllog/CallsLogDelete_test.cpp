// Deleting the grid's events on the phone and in the cache, against the
// simulated agent.

#include "windows/calllog/CallsLogDelete.h"

#include "link/core/Converters.h"
#include "link/transport/AgentRequests.h"
#include "windows/calllog/CallsLogContext.h"
#include "windows/calllog/CallsLogModel.h"

#include "support/SimServiceRig.h"

#include <gtest/gtest.h>

namespace {

// The ids 31, 12 and 20 run in neither direction while the times ascend, so a grid that had been
// ordered by id would not match the strings the tests compare with Grid().
PhoneDescription ThreeLoggedEvents()
{
    return PhoneDescription::FromJson(QByteArrayLiteral(R"({"logs": {"events": [
          {"id": 31, "type": "0x1000550D", "time": "2007-05-31T14:30:00", "direction": "Outgoing",
           "number": "+358401234567"},
          {"id": 12, "type": "0x10005568", "time": "2007-05-31T15:00:05", "direction": "Incoming",
           "number": "+4917012345"},
          {"id": 20, "type": "0x1000550D", "time": "2007-06-01T09:00:00", "direction": "Missed call",
           "number": "555-1234"}]}})"));
}

// The fixture is itself the context that TCallsLogDelete works through: it hands over the rows,
// says whether the phone is connected and receives the progress calls. The model shows the events
// held by the service, so a test can compare three places after a delete: the grid, the service's
// cache and the simulated phone.
class CallsLogDeleteTest : public SimServiceRig<T7650Log>, public ICallsLogContext
{
protected:
    void SetUp() override
    {
        Begin(ThreeLoggedEvents());
        ASSERT_TRUE(service.ReadFromPhone(false));
        rows.SetLog(&service);
        rows.Refill(TCallLogFilter(), true, {});
        ASSERT_EQ(rows.rowCount(), 3);
        // Reading the log sent requests of its own. Dropping them here leaves only what the
        // deletion sends, which the disconnected test needs when it expects no request.
        sim->ClearRequests();
    }

    bool PhoneConnected() const override { return connected; }
    TCallsLogModel &LogRows() override { return rows; }
    bool DeleteProgress(int total, int done) override
    {
        // The count passed in starts at 0, so two rows give "1/2" and then "2/2".
        progress << QStringLiteral("%1/%2").arg(done + 1).arg(total);
        // True asks the deletion to stop. With cancelAfter at 0 it runs through; with 1 the very
        // first call already cancels.
        return cancelAfter > 0 && int(progress.size()) >= cancelAfter;
    }

    // The ids of the rows, a dash for an event gone from the phone.
    QString Grid() const
    {
        QStringList parts;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const TLogEventRecord *event = rows.EventAt(row);
            parts << (event ? QString::number(event->EventId) + (event->NotOnPhone ? "-" : "") : "?");
        }
        return parts.join(QLatin1Char(' '));
    }

    // Counts what the simulated phone holds, not the service's cache, so a delete that only
    // changed the cache would be noticed.
    qsizetype PhoneEvents() { return sim->WithPhone([](PhoneDescription &p) { return p.logs.events.size(); }); }

    TCallsLogModel rows;
    bool connected = true;
    int cancelAfter = 0;
    QStringList progress;
};

} // namespace

TEST_F(CallsLogDeleteTest, DeleteMarksTheEventsAndKeepsTheirRows)
{
    EXPECT_EQ(TCallsLogDelete(*this).DeleteEvents(false, {0, 1}), 2);
    EXPECT_EQ(Grid(), "31- 12- 20");
    EXPECT_EQ(PhoneEvents(), 1);
    EXPECT_EQ(progress, QStringList({"1/2", "2/2"}));
}

TEST_F(CallsLogDeleteTest, ShiftDeleteRemovesTheEventsAndRows)
{
    // Both row numbers are meant as they stand before the call: events 31 and 20 go, although
    // removing one row moves the rows below it.
    TCallsLogDelete(*this).DeleteEvents(true, {0, 2});
    EXPECT_EQ(Grid(), "12");
    EXPECT_EQ(service.GetCount(), 1);
    EXPECT_EQ(PhoneEvents(), 1);
}

TEST_F(CallsLogDeleteTest, ARefusedDeleteKeepsTheRow)
{
    sim->RefuseRequest(AgentRequest::DeleteLogEvent, QByteArray(2, '\0'));
    TCallsLogDelete(*this).DeleteEvents(true, {1});
    EXPECT_EQ(Grid(), "31 12 20");
    EXPECT_EQ(service.GetCount(), 3);
    EXPECT_EQ(PhoneEvents(), 3);
}

// The phone's reason for a refusal is told: a log in use is worth another
// try, a refusal without a reason is only counted.
TEST_F(CallsLogDeleteTest, ARefusalIsToldWithThePhonesReason)
{
    const QString refused = QStringLiteral("1 of 2 events could not be deleted from the phone; they stay in the log.");
    const struct
    {
        QByteArray Refusal;
        QString Report;
    } cases[] = {
        {QByteArray(2, '\0'), refused},
        {BE16ToBytes(quint16(-14)),
         refused + QStringLiteral("\nThe phone's log was locked or in use. Try again later.")},
    };
    for (const auto &c : cases) {
        sim->RefuseRequest(AgentRequest::DeleteLogEvent, c.Refusal);
        TCallsLogDelete deletes(*this);
        const int handled = deletes.DeleteEvents(false, {0, 1});
        EXPECT_EQ(CallsLogDeleteReport(deletes, handled, 2), c.Report) << c.Refusal.toHex().toStdString();
        // The refused event stays the phone's.
        EXPECT_EQ(Grid().count(QLatin1Char('-')), 1) << c.Refusal.toHex().toStdString();
        // A plain delete keeps its rows, so taking off the marks and giving the phone its three
        // events back is enough for the second case to start like the first.
        for (int row = 0; row < rows.rowCount(); ++row)
            rows.EventAt(row)->NotOnPhone = false;
        sim->WithPhone([&](PhoneDescription &p) { p = ThreeLoggedEvents(); });
    }
}

TEST_F(CallsLogDeleteTest, DisconnectedOnlyMarkedEventsLeaveTheCache)
{
    // Row 0 is marked as gone and row 1 is not. Without a connection the first can leave the
    // cache, while the second stays because the phone could not be asked.
    rows.EventAt(0)->NotOnPhone = true;
    connected = false;
    TCallsLogDelete(*this).DeleteEvents(true, {0, 1});
    EXPECT_EQ(Grid(), "12 20");
    EXPECT_EQ(service.GetCount(), 2);
    EXPECT_TRUE(RequestKeys().isEmpty());
}

TEST_F(CallsLogDeleteTest, CancelEndsAfterTheCurrentRow)
{
    cancelAfter = 1;
    EXPECT_EQ(TCallsLogDelete(*this).DeleteEvents(true, {0, 1, 2}), 1);
    // Event 20 from the last row is the one that went: rows are handled from the bottom up, so a
    // removal does not shift the rows still to come.
    EXPECT_EQ(Grid(), "31 12");
}

TEST_F(CallsLogDeleteTest, RowsFindTheirEventsAfterTheLogIsReadAgain)
{
    // A full read replaces every event under the grid and drops the one
    // the phone no longer has: its row finds nothing instead of a freed
    // event.
    sim->WithPhone([](PhoneDescription &p) { p.logs.events.removeFirst(); });
    ASSERT_TRUE(service.ReadFromPhone(true));
    EXPECT_EQ(Grid(), "? 12 20");
    // The row without an event survives the reindexing as row 0, and deleting it takes away just
    // that row.
    rows.Reindex();
    TCallsLogDelete(*this).DeleteEvents(true, {0});
    EXPECT_EQ(Grid(), "12 20");
}
