// Link faults in the middle of a calendar write, with both command sets:
// a delete the phone did not confirm is sent again by the next write, an
// entry a create made whose reply was lost does not stay behind as an
// empty entry beside the one the next write makes, and a step the phone
// refuses ends the write with the phone's own error code.

#include "CalendarServiceRig.h"

#include "CalendarTestSupport.h"
#include "support/BytesByHand.h"

#include <ostream>

using namespace CalendarServiceTest;
using CalendarTest::At;

namespace {

const char *const kTwoEntries = R"({"entries": [
  {"id": 11, "uid": "u-dentist", "type": 1, "text": "Dentist",
   "start": "2008-05-10T10:00:00", "end": "2008-05-10T11:00:00"},
  {"id": 12, "uid": "u-rent", "type": 1, "text": "Rent",
   "start": "2008-05-01T08:00:00", "end": "2008-05-01T08:30:00"}
]})";

struct CommandSet
{
    const char *name;
    qint32 model;
    TAgentRequest del;
    TAgentRequest create;
    // The request that stores a filled entry.
    TAgentRequest save;
};

// A command set shows by its name in the test list.
void PrintTo(const CommandSet &set, std::ostream *out)
{
    *out << set.name;
}

const CommandSet kSets[] = {
    {"older", OlderModel, AgentRequest::DeleteEntry, AgentRequest::CreateEntry, AgentRequest::CommitEntry},
    {"newer", NewerModel, AgentRequest::DeleteEntryByUid, AgentRequest::CreateEntryByUid,
     AgentRequest::SaveEntryByUid},
};

class CalendarWriteFaultTest : public CalendarRig, public ::testing::WithParamInterface<CommandSet>
{
protected:
    void SetUp() override { Begin(CalendarPhone(kTwoEntries), GetParam().model); }
};

// How the first write's delete fails: refused and abandoned, refused and
// skipped by the user, or lost with the line.
enum class DeleteFault { RefusedAbandoned, RefusedSkipped, HangUp };

TEST_P(CalendarWriteFaultTest, ADeleteThatDidNotReachThePhoneIsSentAgain)
{
    const struct
    {
        const char *name;
        DeleteFault fault;
        bool removed;  // removed here rather than marked deleted
        qint32 firstResult;
    } cases[] = {
        {"refused, abandoned", DeleteFault::RefusedAbandoned, false, clDeleteAbandoned},
        {"refused, skipped", DeleteFault::RefusedSkipped, false, clDone},
        {"refused, removed entry", DeleteFault::RefusedSkipped, true, clDone},
        {"hang-up", DeleteFault::HangUp, false, clCommunicationError},
        {"hang-up, removed entry", DeleteFault::HangUp, true, clCommunicationError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        calendar.Clear();
        calendar.ClearDeletedEntries();
        sim->WithPhone([](PhoneDescription &p) { p.calendar = CalendarPhone(kTwoEntries).calendar; });
        ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
        if (c.removed)
            calendar.RemoveEntry(Find(calendar, QStringLiteral("Rent")));
        else
            calendar.DeleteEntry(Find(calendar, QStringLiteral("Rent")));

        TCallbackLog log;
        if (c.fault == DeleteFault::HangUp) {
            sim->HangUpAt(GetParam().del);
            calendar.Timeout = 500;
        } else {
            sim->RefuseRequest(GetParam().del, H("000E"));
            if (c.fault == DeleteFault::RefusedSkipped)
                log.Choice = phoneChoiceIgnore;
        }
        EXPECT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes, log.Callbacks()), c.firstResult);
        EXPECT_TRUE(PhoneTexts().contains(QStringLiteral("Rent")));
        if (c.fault == DeleteFault::HangUp) {
            ASSERT_TRUE(disconnected);
            Reconnect();
            calendar.Timeout = T7650Calendar::DefaultTimeout;
        }

        ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
        EXPECT_EQ(PhoneTexts(), QStringList{QStringLiteral("Dentist")});
        EXPECT_EQ(calendar.GetDeletedCount(), 0);
        // And the next read does not bring it back.
        ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
        QStringList live;
        for (int i = 0; i < calendar.GetCount(); ++i)
            if (!calendar.GetEntry(i)->Deleted)
                live << calendar.GetEntry(i)->GetText();
        EXPECT_EQ(live, QStringList{QStringLiteral("Dentist")});
    }
}

TEST_P(CalendarWriteFaultTest, AnEntryWhoseCreateReplyWasLostIsMadeOnce)
{
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    auto lunch = std::make_unique<T7650CalendarAppointment>(&calendar);
    lunch->SetText(QStringLiteral("Lunch"));
    lunch->SetStartDate(At(2008, 5, 12, 12));
    lunch->SetEndDate(At(2008, 5, 12, 13));
    lunch->SetChanged(true);
    calendar.AddEntry(std::move(lunch));

    // The phone makes the entry; its reply is lost with the line.
    sim->DropReplyAt(GetParam().create);
    calendar.Timeout = 500;
    EXPECT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clCommunicationError);
    ASSERT_EQ(PhoneTexts().size(), 3);
    ASSERT_TRUE(disconnected);
    Reconnect();
    calendar.Timeout = T7650Calendar::DefaultTimeout;
    // Meanwhile the user made an entry on the phone: it stays.
    sim->WithPhone([](PhoneDescription &p) {
        SimCalendarEntry made;
        made.id = 90;
        made.uid = "u-made-on-phone";
        made.text = QStringLiteral("Made on the phone");
        made.start = made.end = QDateTime(QDate(2008, 5, 20), QTime(9, 0));
        p.calendar.entries.append(made);
    });

    ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
    QStringList texts = PhoneTexts();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"Dentist", "Lunch", "Made on the phone", "Rent"}));
    EXPECT_FALSE(Find(calendar, QStringLiteral("Lunch"))->GetChanged());
}

TEST_P(CalendarWriteFaultTest, ARefusedWriteEndsWithThePhonesOwnErrorCode)
{
    const struct
    {
        const char *name;
        QByteArray status;
        qint32 result;
    } cases[] = {
        {"in use, as the phone sends it", H("FFF2"), -14},
        {"in use, as a magnitude", H("000E"), -14},
        {"not found", H("FFFF"), -1},
    };
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    T7650CalendarBasicEntry *dentist = Find(calendar, QStringLiteral("Dentist"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dentist->NotesText = QString::fromLatin1(c.name);
        dentist->SetChanged(true);
        sim->RefuseRequest(GetParam().save, c.status);
        TCallbackLog log;
        EXPECT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes, log.Callbacks()), c.result);
        EXPECT_EQ(log.FinishResult, c.result);
        EXPECT_EQ(PhoneErrorOfResult(c.result), c.result);
        EXPECT_TRUE(dentist->GetChanged());
    }
}

TEST(CalendarResults, OnlyARefusedStepCarriesAPhoneError)
{
    const struct
    {
        qint32 result;
        qint32 phoneError;
    } cases[] = {
        {-14, -14}, {-1, -1}, {-46, -46}, {clDone, 0}, {clDeleteAbandoned, 0}, {clReadIdsError, 0},
        {clCheckingConnection, 0}, {clCommunicationError, 0}, {clNotStarted, 0}, {clWriteCancelled, 0},
        {-clNoReply, 0}, {clLastEntryUnreadable, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PhoneErrorOfResult(c.result), c.phoneError) << c.result;
}

INSTANTIATE_TEST_SUITE_P(BothCommandSets, CalendarWriteFaultTest, ::testing::ValuesIn(kSets),
                         [](const ::testing::TestParamInfo<CommandSet> &info) { return std::string(info.param.name); });

} // namespace
