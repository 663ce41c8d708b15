// Link faults in the middle of a calendar write, with both command sets:
// a delete the phone did not confirm is sent again by the next write, an
// entry a create made whose reply was lost does not stay behind as an
// empty entry beside the one the next write makes, and a step the phone
// refuses ends the write with the phone's own error code.

#include "CalendarServiceRig.h"

#include "CalendarTestSupport.h"
#include "support/BytesByHand.h"

#include "services/calendar/model/CalendarEntryKinds.h"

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
    // The request that stores a filled entry, and one that fills it.
    TAgentRequest save;
    TAgentRequest fill;
};

// A command set shows by its name in the test list.
void PrintTo(const CommandSet &set, std::ostream *out)
{
    *out << set.name;
}

const CommandSet kSets[] = {
    {"older", OlderModel, AgentRequest::DeleteEntry, AgentRequest::CreateEntry, AgentRequest::CommitEntry,
     AgentRequest::WriteToDoPart},
    {"newer", NewerModel, AgentRequest::DeleteEntryByUid, AgentRequest::CreateEntryByUid,
     AgentRequest::SaveEntryByUid, AgentRequest::WriteEntryDates},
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

// A to-do write the line cut between the create and the end of the fill:
// whichever of the next write or read comes first, the phone keeps no empty
// to-do and the list no empty row.
TEST_P(CalendarWriteFaultTest, AWriteCutByTheLineLeavesNoEmptyEntry)
{
    enum class Cut { CreateReply, Fill, Commit, CommitReply };
    const struct
    {
        const char *name;
        Cut cut;
        bool committed; // the phone stored the filled to-do before the line went
    } cuts[] = {
        {"the create's reply", Cut::CreateReply, false},
        {"while filling", Cut::Fill, false},
        {"at the commit", Cut::Commit, false},
        {"the commit's reply", Cut::CommitReply, true},
    };
    const auto countOf = [](const QStringList &texts, const QString &text) { return texts.count(text); };
    for (const auto &c : cuts) {
        for (const bool readFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (readFirst ? ", then a read" : ", then a write"));
            calendar.Clear();
            calendar.ClearDeletedEntries();
            sim->WithPhone([](PhoneDescription &p) { p.calendar = CalendarPhone(kTwoEntries).calendar; });
            ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
            auto task = std::make_unique<T7650CalendarToDo>(&calendar);
            task->SetText(QStringLiteral("Call Ann"));
            task->SetPriority(1);
            task->SetChanged(true);
            calendar.AddEntry(std::move(task));

            switch (c.cut) {
            case Cut::CreateReply: sim->DropReplyAt(GetParam().create); break;
            case Cut::Fill: sim->HangUpAt(GetParam().fill); break;
            case Cut::Commit: sim->HangUpAt(GetParam().save); break;
            case Cut::CommitReply: sim->DropReplyAt(GetParam().save); break;
            }
            calendar.Timeout = 500;
            EXPECT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clCommunicationError);
            ASSERT_TRUE(disconnected);
            ASSERT_EQ(PhoneTexts().size(), 3) << "the phone made the record";
            Reconnect();
            calendar.Timeout = T7650Calendar::DefaultTimeout;

            if (readFirst) {
                ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
                EXPECT_EQ(countOf(PhoneTexts(), QString()), 0);
                EXPECT_EQ(countOf(PhoneTexts(), QStringLiteral("Call Ann")), c.committed ? 1 : 0);
                // The phone keeps what the cut write sent: the two copies
                // agree, and nothing is left to write.
                if (c.committed) {
                    const T7650CalendarBasicEntry *ann = Find(calendar, QStringLiteral("Call Ann"));
                    ASSERT_NE(ann, nullptr);
                    EXPECT_FALSE(ann->GetChanged());
                }
            } else {
                ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
                EXPECT_EQ(countOf(PhoneTexts(), QString()), 0);
                EXPECT_EQ(countOf(PhoneTexts(), QStringLiteral("Call Ann")), 1);
                ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
            }
            EXPECT_EQ(PhoneTexts().size(), readFirst && !c.committed ? 2 : 3);
            QStringList here;
            for (int i = 0; i < calendar.GetCount(); ++i)
                if (!calendar.GetEntry(i)->Deleted)
                    here << calendar.GetEntry(i)->GetText();
            EXPECT_EQ(countOf(here, QString()), 0) << here.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(countOf(here, QStringLiteral("Call Ann")), 1) << "kept here, on the phone or to be written";
        }
    }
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
