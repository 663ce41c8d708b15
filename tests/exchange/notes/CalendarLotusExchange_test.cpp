// The calendar's exchange with the Notes mail calendar: Notes appointments
// as calendar entries (repeat units, parts, kinds, alarms, a repeated
// import replacing the earlier one) and the group keys of the way back.

#include "FakeLotusContext.h"
#include "exchange/notes/CalendarLotusExchange.h"
#include "link/core/DateTimeValue.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "tests/exchange/notes/LotusCalendarRig.h"

namespace {

QDateTime NotesAt(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// An appointment from 15 May 2030 (a Wednesday) 10:00 to 11:00 whose
// repetition ends on 30 June 2030.
TLotusEvent NotesAppointment(quint8 unit)
{
    TLotusEvent event;
    event.UNID = "AB12";
    event.Subject = S("Review");
    event.Start = NotesAt(2030, 5, 15, 10, 0);
    event.End = NotesAt(2030, 6, 30, 11, 0);
    event.StartTime = NotesAt(2030, 5, 15, 10, 0);
    event.EndTime = NotesAt(2030, 5, 15, 11, 0);
    event.RepeatRule.RepeatType = unit;
    event.RepeatRule.Interval = 1;
    return event;
}

void AddInstance(TLotusEvent &event, const QDate &day)
{
    event.Dates << LotusDateRange{QDateTime(day, QTime(10, 0)), QDateTime(day, QTime(11, 0))};
}

class CalendarLotusImportTest : public ::testing::Test
{
protected:
    void SetUp() override { context.Target = &calendar; }

    std::vector<T7650CalendarBasicEntry *> Entries() const
    {
        std::vector<T7650CalendarBasicEntry *> all;
        for (int i = 0; i < calendar.GetCount(); ++i)
            all.push_back(calendar.GetEntry(i));
        return all;
    }

    static QDate StartOf(T7650CalendarBasicEntry *entry) { return DecodeDateTime(entry->GetStartDate()).date(); }

    TSymbianCalendar calendar;
    TFakeLotusContext context;
    TLotusStorage storage{[] { return std::shared_ptr<Zandrel::INotesSession>(); }};
    TCalendarLotusExchange exchange{context, storage};
};

} // namespace

TEST_F(CalendarLotusImportTest, WeeklyDaysCountFromMondayAndTheStartMovesOnToTheFirstListedDay)
{
    TLotusEvent event = NotesAppointment(lrtWeekly);
    // Notes counts Sunday 0: Sunday and Friday, Monday first in the entry.
    // The Wednesday start moves on to the Friday, never back before it.
    event.RepeatRule.WeekdayCount = 2;
    event.RepeatRule.Weekdays = {0, 5};
    EXPECT_TRUE(exchange.ImportLotusEvent(0, 1, event));
    ASSERT_EQ(calendar.GetCount(), 1);
    T7650CalendarBasicEntry *entry = calendar.GetEntry(0);
    EXPECT_TRUE(entry->IsRepeating);
    EXPECT_EQ(entry->Recurrence, 2);
    ASSERT_EQ(entry->RecDays.GetCount(), 2);
    EXPECT_EQ(entry->RecDays.GetDay(0)->Day, 5);
    EXPECT_EQ(entry->RecDays.GetDay(1)->Day, 7);
    EXPECT_EQ(DecodeDateTime(entry->GetStartDate()), NotesAt(2030, 5, 17, 10, 0));
    EXPECT_EQ(DecodeDateTime(entry->GetEndDate()), NotesAt(2030, 5, 17, 11, 0));
    EXPECT_EQ(entry->NotesUid, QByteArray("AB12"));
    EXPECT_EQ(entry->GetStorage(), 1);
}

TEST_F(CalendarLotusImportTest, SeveralMonthDaysAndWeekPairsBecomeParts)
{
    struct TCase
    {
        quint8 Unit;
        QList<QDate> Instances;
        // Per part: its start day and its repeat day's DayNum, or Week and Day.
        QList<QDate> Starts;
        QList<QList<int>> RepeatDays;
    };
    const QList<TCase> cases{
        {lrtMonthlyByDays,
         {QDate(2030, 5, 20), QDate(2030, 6, 5)},
         {QDate(2030, 6, 5), QDate(2030, 5, 20)},
         {{-1, 5}, {-1, 20}}},
        {lrtMonthlyByWeekday,
         {QDate(2030, 5, 20), QDate(2030, 6, 6)},
         // The third Monday, the first Thursday.
         {QDate(2030, 5, 20), QDate(2030, 6, 6)},
         {{3, 1}, {1, 4}}},
    };
    for (const TCase &c : cases) {
        calendar.Clear();
        TLotusEvent event = NotesAppointment(c.Unit);
        event.RepeatRule.DayCount = 2;
        event.RepeatRule.Days[0] = 5;
        event.RepeatRule.Days[1] = 20;
        event.RepeatRule.Positions[0] = {2, 0};
        event.RepeatRule.Positions[1] = {0, 3};
        event.RepeatRule.Positions[2].Week = 255;
        for (const QDate &day : c.Instances)
            AddInstance(event, day);
        exchange.ImportLotusEvent(0, 1, event);
        ASSERT_EQ(calendar.GetCount(), 2) << int(c.Unit);
        for (int part = 0; part < 2; ++part) {
            T7650CalendarBasicEntry *entry = calendar.GetEntry(part);
            EXPECT_EQ(entry->GetText(), S("Review - [Part %1]").arg(part + 1));
            EXPECT_EQ(StartOf(entry), c.Starts[part]) << int(c.Unit) << " part " << part;
            ASSERT_EQ(entry->RecDays.GetCount(), 1);
            const TRecDay *day = entry->RecDays.GetDay(0);
            if (c.Unit == lrtMonthlyByDays) {
                EXPECT_EQ(entry->Recurrence, 3);
                EXPECT_EQ(day->DayNum, c.RepeatDays[part][1]);
            } else {
                EXPECT_EQ(entry->Recurrence, 4);
                EXPECT_EQ(day->Week, c.RepeatDays[part][0]);
                EXPECT_EQ(day->Day, c.RepeatDays[part][1]);
            }
        }
    }
}

TEST_F(CalendarLotusImportTest, InstanceDatesWithoutARuleBecomeOnePartEachAndAReimportReplacesThem)
{
    TLotusEvent event = NotesAppointment(lrtNone);
    event.End = event.Start;
    for (const QDate &day : {QDate(2030, 5, 15), QDate(2030, 5, 22), QDate(2030, 6, 2)})
        AddInstance(event, day);
    for (int round = 0; round < 2; ++round) {
        exchange.ImportLotusEvent(0, 1, event);
        ASSERT_EQ(calendar.GetCount(), 3) << "round " << round;
    }
    const auto entries = Entries();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i]->GetText(), S("Review - [Part %1]").arg(i + 1));
        EXPECT_FALSE(entries[i]->IsRepeating);
        EXPECT_EQ(DecodeDateTime(entries[i]->GetStartDate()), event.Dates[i].Start);
    }
}

TEST_F(CalendarLotusImportTest, KindsFollowThePhoneAndTheAppointment)
{
    struct TCase
    {
        bool UIQ3;
        quint8 Type, Unit;
        bool Alarm;
        int Kind;
    };
    const TCase cases[] = {
        {false, 1, lrtNone, true, cekMeeting},   {false, 1, lrtNone, false, cekMemo},
        {false, 1, lrtYearly, false, cekAnniversary}, {false, 1, lrtYearly, true, cekAnniversary},
        {true, 2, lrtNone, false, cekAllDayEvent},
        {true, 0, lrtNone, false, cekAppointment}, {true, 4, lrtNone, true, cekReminder},
    };
    for (const TCase &c : cases) {
        calendar.Clear();
        // A Sony Ericsson P990i, or no phone known.
        calendar.ModelNumber = c.UIQ3 ? 990 : 0;
        calendar.UpdateModelFlags();
        TLotusEvent event = NotesAppointment(c.Unit);
        event.EventType = c.Type;
        event.Alarm = c.Alarm;
        event.RepeatRule.Month = 5;
        event.RepeatRule.Day = 15;
        exchange.ImportLotusEvent(0, 1, event);
        ASSERT_EQ(calendar.GetCount(), 1);
        EXPECT_EQ(calendar.GetEntry(0)->GetEntryKind(), c.Kind)
            << "UIQ3 " << c.UIQ3 << " type " << int(c.Type) << " unit " << int(c.Unit);
    }
}

TEST_F(CalendarLotusImportTest, AnAlarmAfterTheStartRingsTheDayBefore)
{
    TLotusEvent event = NotesAppointment(lrtNone);
    event.End = event.Start;
    event.Alarm = true;
    event.AlarmOffset = 30;
    exchange.ImportLotusEvent(0, 1, event);
    ASSERT_EQ(calendar.GetCount(), 1);
    EXPECT_EQ(DecodeDateTime(calendar.GetEntry(0)->GetAlarmDateTime()).toString(Qt::ISODate),
              S("2030-05-14T10:30:00"));
}

// The parts of an appointment on the second Monday and the last Friday
// start on their own first instances, also where the last Friday is the
// fourth of its month.
TEST_F(CalendarLotusImportTest, EachWeekdayPartStartsOnItsFirstInstance)
{
    TLotusEvent event = NotesAppointment(lrtMonthlyByWeekday);
    event.Start = NotesAt(2030, 2, 11, 10, 0);
    event.RepeatRule.Positions[0] = {1, 0};
    event.RepeatRule.Positions[1] = {4, 4};
    event.RepeatRule.Positions[2].Week = 255;
    for (const QDate &day : {QDate(2030, 2, 11), QDate(2030, 2, 22), QDate(2030, 3, 11), QDate(2030, 3, 29)})
        AddInstance(event, day);
    exchange.ImportLotusEvent(0, 1, event);
    ASSERT_EQ(calendar.GetCount(), 2);
    EXPECT_EQ(StartOf(calendar.GetEntry(0)), QDate(2030, 2, 11));
    EXPECT_EQ(StartOf(calendar.GetEntry(1)), QDate(2030, 2, 22));
    for (int part = 0; part < 2; ++part)
        EXPECT_TRUE(calendar.GetEntry(part)->Exceptions.Values().isEmpty()) << part;
}

// Notes lists every instance of a repeat: the days of the rule between the
// first instance and the last that it does not list become exceptions, also
// over a span of decades.
TEST_F(CalendarLotusImportTest, DaysOfTheRuleNotListedBecomeExceptions)
{
    struct TCase
    {
        const char *Name;
        quint8 Unit;
        QList<QDate> Instances;
        QList<QDate> Skipped; // every day between the two when empty
    };
    const QDate first(2030, 5, 15);
    const QDate decadesLater(2060, 5, 15);
    const TCase cases[] = {
        {"daily, one day left out", lrtDaily, {first, first.addDays(1), first.addDays(3)}, {first.addDays(2)}},
        {"weekly, one week left out", lrtWeekly, {first, first.addDays(14)}, {first.addDays(7)}},
        {"daily, every day between the ends left out", lrtDaily, {first, decadesLater}, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        calendar.Clear();
        TLotusEvent event = NotesAppointment(c.Unit);
        event.UNID = c.Name;
        event.End = QDateTime(decadesLater, QTime(11, 0));
        // Wednesdays, as the first instance.
        event.RepeatRule.WeekdayCount = 1;
        event.RepeatRule.Weekdays = {3};
        for (const QDate &day : c.Instances)
            AddInstance(event, day);
        exchange.ImportLotusEvent(0, 1, event);
        ASSERT_EQ(calendar.GetCount(), 1);
        QList<qint32> skipped;
        if (c.Skipped.isEmpty()) {
            for (QDate day = c.Instances.first().addDays(1); day < c.Instances.last(); day = day.addDays(1))
                skipped << qint32(EncodeDateTime(day, QTime(0, 0)));
        }
        for (const QDate &day : c.Skipped)
            skipped << qint32(EncodeDateTime(day, QTime(0, 0)));
        EXPECT_EQ(calendar.GetEntry(0)->Exceptions.Values(), skipped);
        EXPECT_TRUE(calendar.GetEntry(0)->HasExceptions);
    }
}

// Every instance of an appointment without a rule rings as far before its
// own start as the appointment does: the evening before.
TEST_F(CalendarLotusImportTest, EachInstanceRingsAsFarBeforeItsStart)
{
    TLotusEvent event = NotesAppointment(lrtNone);
    event.End = event.Start;
    event.Alarm = true;
    event.AlarmOffset = -14 * 60;
    for (const QDate &day : {QDate(2030, 5, 15), QDate(2030, 5, 22)})
        AddInstance(event, day);
    exchange.ImportLotusEvent(0, 1, event);
    ASSERT_EQ(calendar.GetCount(), 2);
    EXPECT_EQ(DecodeDateTime(calendar.GetEntry(0)->GetAlarmDateTime()), NotesAt(2030, 5, 14, 20, 0));
    EXPECT_EQ(DecodeDateTime(calendar.GetEntry(1)->GetAlarmDateTime()), NotesAt(2030, 5, 21, 20, 0));
}

// An appointment that went out from the phone and changed in Notes changes
// the phone's entry: it stays the phone's, with nothing to delete there.
TEST_F(CalendarLotusImportTest, AChangedAppointmentUpdatesThePhonesEntryInPlace)
{
    auto made = calendar.CreateEntryByKind(cekMeeting);
    made->SetText(S("Review"));
    made->SetStartDate(EncodeDateTime(NotesAt(2030, 5, 15, 10, 0)));
    made->SetEndDate(EncodeDateTime(NotesAt(2030, 5, 15, 11, 0)));
    made->SetID(7);
    made->NotesUid = "AB12";
    T7650CalendarBasicEntry *entry = calendar.AddEntry(std::move(made));
    ASSERT_NE(entry, nullptr);
    entry->SetChanged(false);

    TLotusEvent event = NotesAppointment(lrtNone);
    event.Start = NotesAt(2030, 5, 15, 14, 0);
    event.End = NotesAt(2030, 5, 15, 15, 0);
    event.StartTime = event.Start;
    event.EndTime = event.End;
    exchange.ImportLotusEvent(0, 1, event);
    ASSERT_EQ(calendar.GetCount(), 1);
    EXPECT_EQ(calendar.GetEntry(0), entry);
    EXPECT_EQ(entry->GetID(), 7);
    EXPECT_EQ(entry->GetStorage(), 0);
    EXPECT_TRUE(entry->GetChanged());
    EXPECT_EQ(DecodeDateTime(entry->GetStartDate()), event.Start);
    EXPECT_EQ(DecodeDateTime(entry->GetEndDate()), event.End);
    EXPECT_EQ(calendar.GetDeletedCount(), 0);
}

TEST_F(CalendarLotusImportTest, StopIsAnsweredAfterTheAppointmentInHand)
{
    context.Stop = true;
    TLotusEvent event = NotesAppointment(lrtNone);
    EXPECT_FALSE(exchange.ImportLotusEvent(4, 9, event));
    EXPECT_EQ(calendar.GetCount(), 1);
    EXPECT_EQ(context.Progress, S("Reading calendar events 5 of 9 ..."));
}

namespace {

// A single appointment on 15 May 2030 from the given hour, for one hour.
LotusDocumentRef NotesSingle(const QString &document, const char *unid, const QString &subject, int hour,
                             const QString &parent = QString())
{
    QList<Zandrel::TNotesItemData> items{LotusText("Subject", subject),
                                         LotusDate("StartDateTime", LotusAt(2030, 5, 15, hour)),
                                         LotusDate("EndDateTime", LotusAt(2030, 5, 15, hour + 1))};
    if (*unid)
        items << LotusText("ApptUNID", S(unid));
    return LotusDocument(document, items, parent);
}

struct TReimportRow
{
    const char *Name;
    QList<LotusDocumentRef> Documents;
    // The subjects after the first import, in calendar order.
    QStringList Subjects;
    // What Notes holds at the second import; the same documents when empty.
    QList<LotusDocumentRef> Changed;
    // The entry that the change reaches, by its place; -1 for none.
    int ChangedEntry = -1;
};

} // namespace

// Importing the appointments again brings each entry of the first import up
// to date in place, one entry per appointment in the order of the first,
// also where appointments share an id; what the first import left out, as
// the calendar held it already, stays out.
TEST(CalendarLotusReimport, KeepsEachAppointmentsOwnEntry)
{
    const TReimportRow rows[] = {
        {"appointments sharing an id",
         {NotesSingle(S("D1"), "AB12", S("Team"), 10), NotesSingle(S("D2"), "AB12", S("Plan"), 14)},
         {S("Team"), S("Plan")},
         {}},
        {"responses sharing their parent's id",
         {NotesSingle(S("P1"), "CC33", S("Kickoff"), 8), NotesSingle(S("R1"), "", S("Kickoff"), 10, S("P1")),
          NotesSingle(S("R2"), "", S("Kickoff"), 12, S("P1"))},
         {S("Kickoff"), S("Kickoff"), S("Kickoff")},
         {}},
        {"a subject of control characters the calendar held as an empty one",
         {NotesSingle(S("D1"), "AA11", QString(), 10), NotesSingle(S("D2"), "BB22", S("\x01\x02"), 10),
          NotesSingle(S("D3"), "BB22", S("Team"), 10)},
         {QString(), S("Team")},
         {}},
        {"the first of two appointments sharing an id changed",
         {NotesSingle(S("D1"), "AB12", S("Team"), 10), NotesSingle(S("D2"), "AB12", S("Plan"), 14)},
         {S("Team"), S("Plan")},
         {NotesSingle(S("D1"), "AB12", S("Team"), 9), NotesSingle(S("D2"), "AB12", S("Plan"), 14)},
         0},
        {"the second of two appointments sharing an id changed",
         {NotesSingle(S("D1"), "AB12", S("Team"), 10), NotesSingle(S("D2"), "AB12", S("Plan"), 14)},
         {S("Team"), S("Plan")},
         {NotesSingle(S("D1"), "AB12", S("Team"), 10), NotesSingle(S("D2"), "AB12", S("Plan review"), 14)},
         1},
    };
    for (const TReimportRow &row : rows) {
        SCOPED_TRACE(row.Name);
        LotusCalendarRig rig(row.Documents);
        TSymbianCalendar calendar;
        TFakeLotusContext context;
        context.Target = &calendar;
        context.Choice = 0;
        TCalendarLotusExchange exchange(context, *rig.storage);

        exchange.ImportAll();
        std::vector<T7650CalendarBasicEntry *> first;
        QStringList subjects;
        for (int i = 0; i < calendar.GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = calendar.GetEntry(i);
            first.push_back(entry);
            subjects << entry->GetText();
            // As written to the phone.
            entry->SetID(100 + i);
            entry->SetChanged(false);
        }
        ASSERT_EQ(subjects, row.Subjects);

        if (!row.Changed.isEmpty()) {
            Zandrel::TNotesDatabaseData mail = Zandrel::ParseNotesDatabase(ReadFile(rig.MailPath()), rig.MailPath());
            mail.Documents = row.Changed;
            WriteFile(rig.MailPath(), Zandrel::NotesDatabaseJson(mail));
        }
        exchange.ImportAll();
        EXPECT_EQ(calendar.GetCount(), int(first.size()));
        if (calendar.GetCount() != int(first.size()))
            continue;
        EXPECT_EQ(calendar.GetDeletedCount(), 0);
        for (int i = 0; i < calendar.GetCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(calendar.GetEntry(i), first[size_t(i)]);
            EXPECT_EQ(calendar.GetEntry(i)->GetID(), 100 + i);
            EXPECT_EQ(calendar.GetEntry(i)->GetChanged(), i == row.ChangedEntry);
        }
    }
}

// A stopped import keeps the earlier entries of the appointments it did
// not reach, also where they share an id with one it reached.
TEST(CalendarLotusReimport, AStopKeepsWhatTheAppointmentsNotReachedOwn)
{
    LotusCalendarRig rig({NotesSingle(S("D1"), "AB12", S("Team"), 10), NotesSingle(S("D2"), "AB12", S("Plan"), 14)});
    TSymbianCalendar calendar;
    TFakeLotusContext context;
    context.Target = &calendar;
    context.Choice = 0;
    TCalendarLotusExchange exchange(context, *rig.storage);
    exchange.ImportAll();
    ASSERT_EQ(calendar.GetCount(), 2);

    context.Stop = true;
    exchange.ImportAll();
    ASSERT_EQ(calendar.GetCount(), 2);
    EXPECT_EQ(calendar.GetEntry(0)->GetText(), S("Team"));
    EXPECT_EQ(calendar.GetEntry(1)->GetText(), S("Plan"));
}

TEST(CalendarLotusGroupKey, JoinsUidRepeatTypeAndInterval)
{
    TSymbianCalendar calendar;
    auto entry = calendar.CreateEntryByKind(cekMeeting);
    entry->NotesUid = "AB12";
    entry->Recurrence = 4;
    entry->Interval = 26;
    EXPECT_EQ(LotusGroupKey(*entry), S("AB1204001A"));
}
