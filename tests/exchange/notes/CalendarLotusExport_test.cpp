// Calendar entries going out as Notes appointments: types by kind, repeat
// rules as the entry holds them, the bounded instance list, and a failed
// write told alone.

#include "FakeLotusContext.h"
#include "link/core/DateTimeValue.h"
#include "platform/AtomicFile.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "support/FailDevice.h"
#include "tests/exchange/notes/LotusCalendarRig.h"

namespace {

// Runs phone calendar entries through TCalendarLotusExchange against a Notes mail calendar that a
// rig builds without documents for each test. Two tests convert single entries with
// EntryToLotusEvent and look at the event itself. The other two call Export and judge it by the
// context's messages and by the mail file. The calendar is tied to the context in SetUp, and a
// test builds its rig before the exchange, which works on the rig's storage.
class CalendarLotusExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context.Target = &calendar;
        // The storage finds this machine's mail calendar twice.
        context.Choice = 0;
    }

    // Ownership moves into the calendar and the pointer returned is only borrowed, so it must not
    // be used after calendar.Clear().
    T7650CalendarBasicEntry *AddTimed(int kind, const QDate &day, const char *text = "Review")
    {
        auto made = calendar.CreateEntryByKind(kind);
        made->SetText(QString::fromUtf8(text));
        made->SetStartDate(EncodeDateTime(day, QTime(10, 0)));
        made->SetEndDate(EncodeDateTime(day, QTime(11, 0)));
        return calendar.AddEntry(std::move(made));
    }

    // The end is midnight at the start of the until day, while entries from AddTimed begin at
    // 10:00.
    static void Repeat(T7650CalendarBasicEntry &entry, quint8 type, const QDate &until)
    {
        entry.IsRepeating = true;
        entry.RepeatForever = false;
        entry.Recurrence = type;
        entry.Interval = 1;
        entry.RepEndDate = EncodeDateTime(until, QTime(0, 0));
    }

    TSymbianCalendar calendar;
    TFakeLotusContext context;
};

} // namespace

TEST_F(CalendarLotusExportTest, ADailyEntryOverAYearTakesAtMost101Instances)
{
    LotusCalendarRig rig(QList<LotusDocumentRef>{});
    TCalendarLotusExchange exchange(context, *rig.storage);
    T7650CalendarBasicEntry *entry = AddTimed(cekMeeting, QDate(2030, 1, 1));
    Repeat(*entry, 1, QDate(2031, 1, 1));
    TExportLotusEvent *event = exchange.EntryToLotusEvent(*entry, *rig.calendar);
    EXPECT_EQ(event->RepeatRule.RepeatType, lrtDaily);
    // The rule covers a year, so the limit ends the list and not the end date. Instance 1 is on 1
    // January and instance 101 is 100 days later: 90 days lead to 1 April, ten more to 11 April.
    ASSERT_EQ(event->Dates.size(), TCalendarLotusExchange::MaxExportInstances);
    EXPECT_EQ(event->Dates.last().Start, QDateTime(QDate(2030, 4, 11), QTime(10, 0)));
    EXPECT_EQ(event->Dates.last().End, QDateTime(QDate(2030, 4, 11), QTime(11, 0)));
    // The entry now carries the identity it went out with.
    EXPECT_EQ(entry->NotesUid, event->UNID);
}

TEST_F(CalendarLotusExportTest, TypesFollowTheKindAndWeekdaysLeaveAsHeld)
{
    LotusCalendarRig rig(QList<LotusDocumentRef>{});
    TCalendarLotusExchange exchange(context, *rig.storage);
    struct TCase
    {
        int Model, Kind;
        quint8 Type;
    };
    // No phone known, and a Sony Ericsson P990i for the kinds only UIQ 3 keeps.
    const TCase cases[] = {{0, cekMeeting, 3},   {0, cekMemo, 2},         {0, cekAnniversary, 1},
                           {990, cekAppointment, 0}, {990, cekReminder, 4}, {990, cekAllDayEvent, 2}};
    for (const auto &[model, kind, type] : cases) {
        calendar.Clear();
        calendar.ModelNumber = model;
        // The flags are worked out from ModelNumber, so this comes after setting it and before the
        // entry is created by kind.
        calendar.UpdateModelFlags();
        T7650CalendarBasicEntry *entry = AddTimed(kind, QDate(2030, 5, 15 + kind), "typed");
        ASSERT_EQ(entry->GetEntryKind(), kind);
        ASSERT_NE(entry, nullptr) << kind;
        // Memo and all-day event both give 2, so the type alone does not lead back to one kind.
        EXPECT_EQ(exchange.EntryToLotusEvent(*entry, *rig.calendar)->EventType, type) << "kind " << kind;
    }

    calendar.Clear();
    T7650CalendarBasicEntry *weekly = AddTimed(cekMeeting, QDate(2030, 5, 13), "weekly");
    Repeat(*weekly, 2, QDate(2030, 6, 30));
    for (int day : {1, 7}) {
        auto made = weekly->RecDays.NewDay();
        made->SetDay(day);
        weekly->RecDays.AddDay(std::move(made));
    }
    const TExportLotusEvent *event = exchange.EntryToLotusEvent(*weekly, *rig.calendar);
    EXPECT_EQ(event->RepeatRule.RepeatType, lrtWeekly);
    ASSERT_EQ(event->RepeatRule.WeekdayCount, 2);
    // Sunday leaves as 7, as the entry keeps it.
    EXPECT_EQ(event->RepeatRule.Weekdays[0], 1);
    EXPECT_EQ(event->RepeatRule.Weekdays[1], 7);
}

TEST_F(CalendarLotusExportTest, AFailedWriteShowsTheErrorAndNoDone)
{
    // Puts a FailDevice between the mail file and WriteAllTo and hands result and reason back, so
    // the exchange meets the failure as it would a real one.
    const Zandrel::TNotesFileWriter diskFull = [](QIODevice &file, const QByteArray &bytes, QString *reason) {
        FailDevice disk(100, &file);
        return Zandrel::WriteAllTo(disk, bytes, reason);
    };
    LotusCalendarRig rig(QList<LotusDocumentRef>{}, diskFull);
    const QByteArray before = ReadFile(rig.MailPath());
    TCalendarLotusExchange exchange(context, *rig.storage);
    AddTimed(cekMeeting, QDate(2030, 5, 15));
    exchange.Export();
    EXPECT_TRUE(context.Messages.isEmpty()) << context.Messages.join(S("; ")).toStdString();
    ASSERT_EQ(context.Errors.size(), 1);
    EXPECT_FALSE(context.Errors.first().isEmpty());
    // BeginLotusWork counts up and EndLotusWork down, so 0 means that the failure left no work
    // open.
    EXPECT_EQ(context.Works, 0);
    EXPECT_EQ(ReadFile(rig.MailPath()), before);
}

TEST_F(CalendarLotusExportTest, ToDoEntriesStayOutAndGroupsFollowTheirFirstEntries)
{
    LotusCalendarRig rig(QList<LotusDocumentRef>{});
    TCalendarLotusExchange exchange(context, *rig.storage);
    AddTimed(cekMeeting, QDate(2030, 5, 15), "first");
    AddTimed(cekTask, QDate(2030, 5, 16), "task");
    AddTimed(cekAppointment, QDate(2030, 5, 17), "second");
    exchange.Export();
    EXPECT_EQ(context.Messages, QStringList{S("Export done")});
    rig.Open({});
    rig.calendar->LoadEvents();
    QStringList subjects;
    for (int i = 0; i < rig.calendar->GetEventCount(); ++i)
        subjects << rig.calendar->GetEvent(i)->Subject;
    // Sorted, so the check does not depend on the order in which the events are read back.
    subjects.sort();
    EXPECT_EQ(subjects, (QStringList{S("first"), S("second")}));
}
