/*
 * Copies entries between calendars with Assign and checks what arrives, what is converted and what
 * the target keeps. Alarms travel as moments, so the target stores them anew in the form of its
 * own phone. A reminder turns into an appointment where the target phone has no reminders. Sync
 * and window state stay behind, and fields of a class are taken over just between entries of the
 * same class.
 */
#include "CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace CalendarTest;

namespace {

// The type and kind expected when a reminder is assigned into a calendar of the phone To.
struct ReminderTarget
{
    Family To;
    int EntryType;
    int Kind;
};

// The appointment a reminder becomes keeps the reminder's moment and alarm,
// not the moment it was made at.
TEST(CalendarAssign, AReminderBecomesAnAppointmentWhereThereAreNoReminders)
{
    auto uiq3 = MakeCalendar(UIQ3.Model);
    T7650CalendarReminder reminder(uiq3.get());
    reminder.SetText(QStringLiteral("Call back"));
    reminder.NotesText = QStringLiteral("about the offer");
    reminder.SetStartDate(At(2008, 6, 6, 17, 30));
    reminder.SetAlarmDateTime(At(2008, 6, 6, 17, 15));
    // Set by hand, because a reminder's alarm setter stores the time but leaves the flag as it is.
    reminder.SetHasAlarm(true);

    // Three phones answer with an appointment, type 1. UIQ 2 still marks it with the reminder
    // kind, the two S60 phones make it a plain meeting, and UIQ 3 keeps a true reminder, type 5.
    const ReminderTarget targets[] = {
        {S60, 1, cekMeeting}, {S60Third, 1, cekMeeting}, {UIQ2, 1, cekReminder}, {UIQ3, 5, cekReminder}};
    for (const ReminderTarget &t : targets) {
        SCOPED_TRACE(t.To.Name);
        auto calendar = MakeCalendar(t.To.Model);
        // Asks for a reminder on all four phones; the calendar itself decides which class it hands
        // out, so the caller needs no check of the phone.
        auto target = calendar->CreateEntryByType(5);
        target->Assign(&reminder);
        EXPECT_EQ(target->GetEntryType(), t.EntryType);
        EXPECT_EQ(target->GetEntryKind(), t.Kind);
        EXPECT_EQ(target->GetText(), QStringLiteral("Call back"));
        EXPECT_EQ(target->NotesText, QStringLiteral("about the offer"));
        EXPECT_EQ(Show(target->GetStartDate()), Show(At(2008, 6, 6, 17, 30)));
        // The appointment made from a reminder has no length: it ends when it starts, at 17:30. A
        // true reminder reports midnight of its day as the end.
        EXPECT_EQ(Show(target->GetEndDate()), Show(t.EntryType == 5 ? At(2008, 6, 6) : At(2008, 6, 6, 17, 30)));
        EXPECT_TRUE(target->GetHasAlarm());
        EXPECT_EQ(Show(target->GetAlarmDateTime()), Show(At(2008, 6, 6, 17, 15)));
    }
}

struct CarryCase
{
    Family From, To;
};

TEST(CalendarAssign, AnAlarmKeepsItsMomentAcrossFamilies)
{
    // All four pairs cross between the two alarm forms: UIQ3 and S60Third store minutes before the
    // start, S60, UIQ2 and Series80 a day count and a time. Copying the stored numbers unchanged
    // would fail in each of them.
    const CarryCase cases[] = {{UIQ3, S60}, {S60, UIQ3}, {S60Third, UIQ2}, {Series80, S60Third}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.From.Name << " -> " << c.To.Name);
        auto from = MakeCalendar(c.From.Model);
        auto to = MakeCalendar(c.To.Model);
        T7650CalendarAppointment source(from.get());
        source.SetStartDate(At(2024, 5, 10, 10, 0));
        source.SetEndDate(At(2024, 5, 10, 11, 0));
        source.SetAlarmDateTime(At(2024, 5, 8, 8, 0));
        source.HasAlarm = true;

        T7650CalendarAppointment target(to.get());
        target.Assign(&source);
        EXPECT_EQ(Show(target.GetStartDate()), Show(At(2024, 5, 10, 10, 0)));
        EXPECT_EQ(Show(target.GetEndDate()), Show(At(2024, 5, 10, 11, 0)));
        EXPECT_EQ(Show(target.GetAlarmDateTime()), Show(At(2024, 5, 8, 8, 0)));
        EXPECT_TRUE(target.HasAlarm);
        // The same moment in the target's own form: 8 May 08:00 is two days before at 480 minutes
        // on the older phones, and 2 * 1440 + 120 = 3000 minutes before 10 May 10:00 on Symbian 9.
        if (!to->ModelIsSymbian9) {
            EXPECT_EQ(target.AlarmDaysBefore, 2);
            EXPECT_EQ(Minutes(target.AlarmTime), 8 * 60);
        } else {
            EXPECT_EQ(Minutes(target.AlarmTime), 2 * 1440 + 120);
        }
    }
}

TEST(CalendarAssign, CopiesTheEntryButNotItsStateOnThePhoneOrInTheWindows)
{
    auto calendar = MakeCalendar(S60Third.Model);
    T7650CalendarToDo source(calendar.get());
    source.SetID(7);
    source.SetStrUid("uid-7");
    source.SetText(QStringLiteral("Taxes"));
    source.Location = QStringLiteral("Office");
    source.NotesText = QStringLiteral("forms");
    source.SetDueDate(At(2024, 5, 5));
    source.SetPriority(2);
    source.IsRepeating = true;
    source.Recurrence = 2;
    source.Interval = 3;
    source.Exceptions.Add(45400);
    auto day = source.RecDays.NewDay();
    day->SetDay(3);
    source.RecDays.AddDay(std::move(day));
    source.BackgroundColor = 0x00FF00;
    source.SetStorage(1);
    source.Deleted = true;
    source.Outdated = true;
    source.NotesUid = "notes";
    source.TodoListId = 4;
    source.EndDate = At(2024, 6, 1);
    // Its address merely serves as a non-null value for the three pointers; the test does not read
    // through them.
    int handle = 0;
    source.ListNode = &handle;
    source.PlannerItem = &handle;
    source.MatchedContact = &handle;

    T7650CalendarToDo target(calendar.get());
    // Cleared so that the later check proves that Assign does not mark the target as changed,
    // although nearly all its fields are replaced.
    target.SetChanged(false);
    // The list id and the end date differ from the source's 4 and 1 June, so a value that was kept
    // can be told from one that was copied.
    target.TodoListId = 9;
    target.EndDate = At(2024, 1, 1);
    target.Assign(&source);

    EXPECT_EQ(target.GetID(), 7);
    EXPECT_EQ(target.GetStrUid(), QByteArray("uid-7"));
    EXPECT_EQ(target.GetText(), QStringLiteral("Taxes"));
    EXPECT_EQ(target.Location, QStringLiteral("Office"));
    EXPECT_EQ(target.NotesText, QStringLiteral("forms"));
    EXPECT_EQ(target.GetPriority(), 2);
    EXPECT_EQ(Show(target.GetDueDate()), Show(At(2024, 5, 5)));
    EXPECT_TRUE(target.GetIsDated());
    EXPECT_EQ(target.Interval, 3);
    EXPECT_EQ(target.Exceptions.Values(), QList<qint32>{45400});
    EXPECT_EQ(target.BackgroundColor, 0x00FF00);
    ASSERT_EQ(target.RecDays.GetCount(), 1);
    EXPECT_EQ(target.RecDays.GetDay(0)->Day, 3);
    // A copied day has to point to the list that now holds it. Keeping the source's pointer would
    // leave it dangling once the source is gone.
    EXPECT_EQ(target.RecDays.GetDay(0)->Days, &target.RecDays);
    // Changes the source after the copy; a shared day object would show 5 in the target as well.
    source.RecDays.GetDay(0)->SetDay(5);
    EXPECT_EQ(target.RecDays.GetDay(0)->Day, 3) << "the recurrence days are copies";

    // From here on come the fields that Assign leaves out. The source had set them all, so the
    // target's own values show that nothing leaked across.
    EXPECT_EQ(target.GetStorage(), 0);
    EXPECT_FALSE(target.GetChanged());
    EXPECT_FALSE(target.Deleted);
    EXPECT_FALSE(target.Outdated);
    EXPECT_TRUE(target.NotesUid.isEmpty());
    EXPECT_EQ(target.TodoListId, 9);
    EXPECT_EQ(target.EndDate, At(2024, 1, 1));
    EXPECT_EQ(target.ListNode, nullptr);
    EXPECT_EQ(target.PlannerItem, nullptr);
    EXPECT_EQ(target.MatchedContact, nullptr);

    // A null source or the entry itself changes nothing.
    target.Assign(nullptr);
    // Assigning an entry to itself must return early, since clearing the lists before copying them
    // would empty the source too.
    target.Assign(&target);
    EXPECT_EQ(target.GetText(), QStringLiteral("Taxes"));
}

TEST(CalendarAssign, ClassFieldsComeOnlyFromTheSameClass)
{
    auto calendar = MakeCalendar(S60.Model);
    T7650CalendarAnniversary anniversary(calendar.get());
    anniversary.SetStartDate(At(1950, 3, 12));
    anniversary.DisplayAs = 2;

    T7650CalendarAnniversary copy(calendar.get());
    copy.Assign(&anniversary);
    EXPECT_EQ(copy.BaseYear, 1950);
    EXPECT_EQ(copy.DisplayAs, 2);
    EXPECT_EQ(Show(copy.GetDisplayDate()), Show(At(1950, 3, 12)));

    // A base-class copy (kept for a deletion on the phone) takes the common fields.
    T7650CalendarBasicEntry kept(calendar.get());
    // The target is of the base class and has no fields for the base year or display form, yet it
    // takes over type 4, so it still says what kind of entry it stands for.
    kept.Assign(&anniversary);
    EXPECT_EQ(kept.GetEntryType(), 4);
    EXPECT_EQ(kept.RepStartDate, anniversary.RepStartDate);

    T7650CalendarAppointment appointment(calendar.get());
    appointment.SetStartDate(At(2024, 1, 1, 9, 0));
    // The classes differ, so the appointment's own StartDate stays at 1 January 2024 09:00 and is
    // not replaced by the day in 1950.
    appointment.Assign(&anniversary);
    EXPECT_EQ(Show(appointment.StartDate), Show(At(2024, 1, 1, 9, 0)));
}

} // namespace
