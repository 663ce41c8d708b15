// The desktop calendar on an iCalendar folder: the mapping of members to
// properties and of recurrence rules to patterns, the store's folders, file
// names and writes, and the written files read by an iCalendar reader of
// another make.

#include "platform/DesktopCalendar.h"
#include "platform/DesktopContacts.h"
#include "platform/DesktopFileReads.h"
#include "platform/ProgramModule.h"
#include "platform/Registry.h"
#include "platform/calendar/DesktopCalendarMapping.h"
#include "platform/calendar/DesktopCalendarStore.h"
#include "platform/calendar/DesktopICalendar.h"
#include "platform/calendar/ICalendarModule.h"
#include "platform/calendar/ICalendarNesting.h"
#include "support/FileHandleLimit.h"
#include "support/LocalZone.h"
#include "support/TestFiles.h"

#include "DesktopFolderFakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTimeZone>
#include <QTranslator>
#include <QUuid>

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <functional>

#include <strings.h>
#include <unistd.h>

using namespace Zandrel;

namespace {

QByteArray Wrap(const QByteArray &component)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + component + "END:VCALENDAR\r\n";
}

QByteArray Event(const QByteArray &uid, const QByteArray &summary, const QByteArray &extra = {})
{
    return Wrap("BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:" + summary
                + "\r\nDTSTART:20240510T100000\r\nDTEND:20240510T110000\r\n" + extra + "END:VEVENT\r\n");
}

QByteArray Todo(const QByteArray &uid, const QByteArray &summary, const QByteArray &extra = {})
{
    return Wrap("BEGIN:VTODO\r\nUID:" + uid + "\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:" + summary + "\r\n" + extra
                + "END:VTODO\r\n");
}

bool AcceptAll(const QString &name);

QString CalendarFixture(const char *name)
{
    return QStringLiteral(ZANDREL_TEST_DATA "/platform/calendar/") + QString::fromLatin1(name);
}


// An item of no folder, for the mapping alone.
std::unique_ptr<TDesktopCalendarItem> ItemOf(const QByteArray &bytes)
{
    std::unique_ptr<TICalendar> calendar = TICalendar::Parse(bytes);
    return calendar ? std::make_unique<TDesktopCalendarItem>(std::move(calendar), QString(), AcceptAll) : nullptr;
}

QDateTime At(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

bool AcceptAll(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.startsWith(QLatin1Char('.'));
}

class DesktopCalendarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Registry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
        registry.WriteString(QStringLiteral("CalendarsFolder"), Root());
    }
    void TearDown() override
    {
        SetDesktopFolderChooser(nullptr);
        Registry registry;
        registry.DeleteKey(QStringLiteral("Software\\Zandrel\\Desktop"));
    }

    QString Root() const { return dir.filePath(QStringLiteral("calendars")); }
    QString In(const QString &folder, const QString &file = {}) const
    {
        return file.isEmpty() ? Root() + QLatin1Char('/') + folder : Root() + QLatin1Char('/') + folder + QLatin1Char('/') + file;
    }
    QStringList Files(const QString &folder) const
    {
        return QDir(In(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    std::unique_ptr<IDesktopCalendarStore> Open() { return OpenDesktopCalendarStore(AcceptAll); }

    QTemporaryDir dir;
};

} // namespace

TEST(DesktopCalendarMapping, RulesBecomePatterns)
{
    // The item starts on Friday 10 May 2024.
    const struct
    {
        const char *rrule;
        int type;
        int interval;
        int mask;
        int dayOfMonth;
        int instance;
        int month;
        bool noEnd;
    } rows[] = {
        {"FREQ=DAILY;INTERVAL=3", dtRecursDaily, 3, 0, 0, 0, 0, true},
        {"FREQ=WEEKLY;BYDAY=TU,TH", dtRecursWeekly, 1, 4 + 16, 0, 0, 0, true},
        {"FREQ=WEEKLY;INTERVAL=2", dtRecursWeekly, 2, 32, 0, 0, 0, true}, // the start's Friday
        {"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;UNTIL=20240630", dtRecursWeekly, 1, 62, 0, 0, 0, false},
        {"FREQ=MONTHLY;BYMONTHDAY=15", dtRecursMonthly, 1, 0, 15, 0, 0, true},
        {"FREQ=MONTHLY;BYMONTHDAY=-1", dtRecursMonthly, 1, 0, 31, 0, 0, true},
        {"FREQ=MONTHLY;BYDAY=2WE", dtRecursMonthNth, 1, 8, 0, 2, 0, true},
        {"FREQ=MONTHLY;BYDAY=-1MO", dtRecursMonthNth, 1, 2, 0, 5, 0, true},
        {"FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=12", dtRecursYearly, 1, 0, 12, 0, 3, true},
        {"FREQ=YEARLY", dtRecursYearly, 1, 0, 10, 0, 5, true},
        {"FREQ=YEARLY;BYMONTH=11;BYDAY=4TH", dtRecursYearNth, 1, 16, 0, 4, 11, true},
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", dtRecursMonthNth, 1, 62, 0, 5, 0, true},
        {"FREQ=YEARLY;BYMONTH=1;BYDAY=SA,SU;BYSETPOS=1", dtRecursYearNth, 1, 65, 0, 1, 1, true},
        // Outside the pattern's forms.
        {"FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=1,2", dtRecursOther, 1, 0, 0, 0, 0, true},
        {"FREQ=WEEKLY;BYDAY=MO,TU;BYSETPOS=1", dtRecursOther, 1, 0, 0, 0, 0, true},
        {"FREQ=MONTHLY;BYDAY=1MO,3WE", dtRecursOther, 1, 0, 0, 0, 0, true},
        // The first Monday of the year, not of the start's month.
        {"FREQ=YEARLY;BYDAY=1MO", dtRecursOther, 1, 0, 0, 0, 0, true},
        {"FREQ=HOURLY", dtRecursOther, 1, 0, 0, 0, 0, true},
    };
    for (const auto &row : rows) {
        const auto item = ItemOf(Event("u", "S", QByteArray("RRULE:") + row.rrule + "\r\n"));
        ASSERT_TRUE(item) << row.rrule;
        ASSERT_TRUE(item->IsRecurring()) << row.rrule;
        const TDesktopRecurrencePattern p = item->GetRecurrencePattern();
        EXPECT_EQ(p.RecurrenceType, row.type) << row.rrule;
        if (row.type == dtRecursOther)
            continue;
        EXPECT_EQ(p.Interval, row.interval) << row.rrule;
        EXPECT_EQ(p.DayOfWeekMask, row.mask) << row.rrule;
        EXPECT_EQ(p.DayOfMonth, row.dayOfMonth) << row.rrule;
        EXPECT_EQ(p.Instance, row.instance) << row.rrule;
        EXPECT_EQ(p.MonthOfYear, row.month) << row.rrule;
        EXPECT_EQ(p.NoEndDate, row.noEnd) << row.rrule;
        if (!row.noEnd) {
            EXPECT_EQ(p.PatternEndDate.date(), QDate(2024, 6, 30));
        }
    }
}

// A rule counts its days in its item's zone: a Monday evening in Los
// Angeles is a Tuesday morning in Berlin. The days move with the start's
// day, or the rule has no form here where they do not move as a whole.
TEST(DesktopCalendarMapping, ARulesDaysMoveWithTheStartsDay)
{
    using Zandrel::PatternFromRule;
    using Zandrel::TICalRule;
    const struct
    {
        int shift;
        const char *frequency;
        QList<TICalRule::Day> byDay;
        QList<int> byMonthDay;
        QList<int> byMonth;
        int type;
        int mask;
        int dayOfMonth;
        int month;
    } rows[] = {
        {1, "WEEKLY", {{1, 0}}, {}, {}, dtRecursWeekly, 4, 0, 0},
        {1, "WEEKLY", {{7, 0}, {3, 0}}, {}, {}, dtRecursWeekly, 2 + 16, 0, 0},
        {-1, "WEEKLY", {{1, 0}}, {}, {}, dtRecursWeekly, 1, 0, 0},
        {1, "DAILY", {}, {}, {}, dtRecursDaily, 0, 0, 0},
        {1, "MONTHLY", {}, {15}, {}, dtRecursMonthly, 0, 16, 0},
        {1, "MONTHLY", {}, {-1}, {}, dtRecursMonthly, 0, 1, 0},
        {-1, "MONTHLY", {}, {1}, {}, dtRecursMonthly, 0, 31, 0},
        {1, "MONTHLY", {}, {28}, {}, dtRecursOther, 0, 0, 0},
        {-1, "MONTHLY", {}, {-1}, {}, dtRecursOther, 0, 0, 0},
        {1, "MONTHLY", {{1, 2}}, {}, {}, dtRecursOther, 0, 0, 0},
        {1, "YEARLY", {}, {31}, {12}, dtRecursYearly, 0, 1, 1},
        {1, "YEARLY", {}, {28}, {2}, dtRecursOther, 0, 0, 0},
        {1, "YEARLY", {{1, 2}}, {}, {3}, dtRecursOther, 0, 0, 0},
    };
    for (const auto &row : rows) {
        const std::string name = std::string(row.frequency) + " shift " + std::to_string(row.shift);
        TICalRule rule;
        rule.Frequency = QString::fromLatin1(row.frequency);
        rule.ByDay = row.byDay;
        rule.ByMonthDay = row.byMonthDay;
        rule.ByMonth = row.byMonth;
        // Monday 6 May 2030 18:00 there; here a day later or earlier.
        const QDateTime start(QDate(2030, 5, 6).addDays(row.shift), QTime(row.shift > 0 ? 3 : 21, 0));
        const TDesktopRecurrencePattern p = PatternFromRule(rule, start, row.shift);
        EXPECT_EQ(p.RecurrenceType, row.type) << name;
        if (row.type == dtRecursOther)
            continue;
        EXPECT_EQ(p.DayOfWeekMask, row.mask) << name;
        EXPECT_EQ(p.DayOfMonth, row.dayOfMonth) << name;
        EXPECT_EQ(p.MonthOfYear, row.month) << name;
    }
}

TEST(DesktopCalendarMapping, PatternsWriteRulesThatReadBackTheSame)
{
    const struct
    {
        TDesktopRecurrencePattern pattern;
        const char *expected; // in the written RRULE
    } rows[] = {
        {{dtRecursDaily, 2, 0, 0, 0, 0, true, {}, {}}, "RRULE:FREQ=DAILY;INTERVAL=2"},
        {{dtRecursWeekly, 1, 4 + 16, 0, 0, 0, true, {}, {}}, "BYDAY=TU,TH"},
        {{dtRecursMonthly, 1, 0, 31, 0, 0, true, {}, {}}, "BYMONTHDAY=-1"},
        {{dtRecursMonthly, 1, 0, 30, 0, 0, true, {}, {}}, "BYMONTHDAY=30"},
        {{dtRecursMonthNth, 1, 2, 0, 5, 0, true, {}, {}}, "BYDAY=-1MO"},
        {{dtRecursYearly, 1, 0, 12, 0, 3, false, At(2030, 3, 12), {}}, "UNTIL=20300312T235959"},
        {{dtRecursYearNth, 1, 16, 0, 4, 11, true, {}, {}}, "BYDAY=4TH"},
        {{dtRecursMonthNth, 1, 127, 0, 5, 0, true, {}, {}}, "BYDAY=MO,TU,WE,TH,FR,SA,SU;BYSETPOS=-1"},
    };
    for (const auto &row : rows) {
        const auto item = ItemOf(Event("u", "S"));
        item->SetRecurrencePattern(row.pattern);
        const QByteArray bytes = item->File().ToBytes();
        EXPECT_TRUE(bytes.contains(row.expected)) << row.expected << "\n" << bytes.constData();
        const TDesktopRecurrencePattern back = ItemOf(bytes)->GetRecurrencePattern();
        EXPECT_EQ(back.RecurrenceType, row.pattern.RecurrenceType) << row.expected;
        EXPECT_EQ(back.DayOfWeekMask, row.pattern.DayOfWeekMask) << row.expected;
        EXPECT_EQ(back.Instance, row.pattern.Instance) << row.expected;
        EXPECT_EQ(back.NoEndDate, row.pattern.NoEndDate) << row.expected;
    }
    // A rule of another form is never rewritten from the members.
    const auto other = ItemOf(Event("u", "S", "RRULE:FREQ=HOURLY;COUNT=5\r\n"));
    other->SetRecurrencePattern(other->GetRecurrencePattern());
    EXPECT_TRUE(other->File().ToBytes().contains("FREQ=HOURLY;COUNT=5"));
    other->ClearRecurrencePattern();
    EXPECT_FALSE(other->IsRecurring());
}

TEST(DesktopCalendarMapping, AppointmentMembers)
{
    const auto item = ItemOf(Event("u", "Standup\\, daily",
                                   "DESCRIPTION:line one\\nline two\r\nLOCATION:Room 1\r\n"
                                   "CATEGORIES:Work,Team\r\nCATEGORIES:Daily\r\n"
                                   "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->MessageClass(), QStringLiteral("IPM.Appointment"));
    EXPECT_EQ(item->Subject(), QStringLiteral("Standup, daily"));
    EXPECT_EQ(item->Body(), QStringLiteral("line one\nline two"));
    EXPECT_EQ(item->Location(), QStringLiteral("Room 1"));
    EXPECT_EQ(item->Categories(), QStringLiteral("Work, Team, Daily"));
    EXPECT_EQ(item->Start(), At(2024, 5, 10, 10));
    EXPECT_EQ(item->End(), At(2024, 5, 10, 11));
    EXPECT_FALSE(item->AllDayEvent());
    EXPECT_TRUE(item->ReminderSet());
    EXPECT_EQ(item->ReminderMinutesBeforeStart(), 15);
    EXPECT_FALSE(item->IsRecurring());

    item->SetReminderMinutesBeforeStart(90);
    item->SetAllDayEvent(true);
    const QByteArray bytes = item->File().ToBytes();
    EXPECT_TRUE(bytes.contains("DTSTART;VALUE=DATE:20240510\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("DTEND;VALUE=DATE:20240511\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("TRIGGER:-PT1H30M")) << bytes.constData();
    // A start with a time of day makes the item a timed one again.
    item->SetStart(At(2024, 5, 11, 9, 30));
    EXPECT_FALSE(item->AllDayEvent());
    EXPECT_EQ(item->Start(), At(2024, 5, 11, 9, 30));
    item->SetReminderSet(false);
    EXPECT_FALSE(item->File().ToBytes().contains("VALARM"));
    // Minutes alone set no reminder.
    item->SetReminderMinutesBeforeStart(10);
    EXPECT_FALSE(item->ReminderSet());
    // An invalid start is refused, so that the caller sees a failure.
    EXPECT_THROW(item->SetStart(QDateTime()), EDesktopCalendarValue);
}

TEST(DesktopCalendarMapping, TimesInUtcOrAZoneComeAsLocalTimes)
{
    const TLocalZone berlin("Europe/Berlin");
    const struct
    {
        QByteArray line;
        QDateTime expected;
        const char *unknownZone;
    } rows[] = {
        {"DTSTART:20240510T080000Z", At(2024, 5, 10, 10), nullptr},
        {"DTSTART;TZID=America/New_York:20240510T040000", At(2024, 5, 10, 10), nullptr},
        // Windows calendars name zones their own way.
        {"DTSTART;TZID=Eastern Standard Time:20240510T040000", At(2024, 5, 10, 10), nullptr},
        {"DTSTART;TZID=\"W. Europe Standard Time\":20240510T100000", At(2024, 5, 10, 10), nullptr},
        // Taken as floating, and told.
        {"DTSTART;TZID=Nowhere/Else:20240510T100000", At(2024, 5, 10, 10), "Nowhere/Else"},
        {"DTSTART:20240510T100000", At(2024, 5, 10, 10), nullptr},
        // The hour skipped on 31 March: the moment it reaches.
        {"DTSTART:20240331T023000", At(2024, 3, 31, 3, 30), nullptr},
        {"DTSTART:garbage", QDateTime(), nullptr},
    };
    for (const auto &row : rows) {
        const auto item = ItemOf(Wrap("BEGIN:VEVENT\r\nUID:u\r\n" + row.line + "\r\nEND:VEVENT\r\n"));
        ASSERT_TRUE(item) << row.line.constData();
        EXPECT_EQ(item->Start().toLocalTime(), row.expected) << row.line.constData();
        const QStringList unknown = row.unknownZone ? QStringList{QString::fromLatin1(row.unknownZone)} : QStringList();
        EXPECT_EQ(item->File().UnknownZones(), unknown) << row.line.constData();
        EXPECT_EQ(item->UnmappedReason().isEmpty(), unknown.isEmpty()) << row.line.constData();
    }
}

// Files as Outlook writes them: the zone is the file's own VTIMEZONE, named
// as Windows names zones or as the user named a custom one. A time written
// back keeps its zone, so that other programs still read the meeting's
// moment; so do its exception days and its end of repeat.
TEST(DesktopCalendarMapping, ZonesOfTheFileItselfAndWindowsNames)
{
    const TLocalZone berlin("Europe/Berlin");
    const auto eastern = ItemOf(ReadFile(CalendarFixture("outlook-eastern.ics")));
    ASSERT_TRUE(eastern);
    EXPECT_EQ(eastern->Start(), At(2030, 5, 10, 15)); // 09:00 EDT
    EXPECT_EQ(eastern->End(), At(2030, 5, 10, 16));
    EXPECT_TRUE(eastern->UnmappedReason().isEmpty()) << eastern->UnmappedReason().toStdString();
    const auto custom = ItemOf(ReadFile(CalendarFixture("outlook-custom-zone.ics")));
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->Start(), At(2030, 5, 10, 11)); // 18:00 at +09:00
    EXPECT_TRUE(custom->UnmappedReason().isEmpty());

    eastern->SetStart(At(2030, 5, 10, 16));
    eastern->SetEnd(At(2030, 5, 10, 17));
    TDesktopRecurrencePattern weekly{dtRecursWeekly, 1, 32, 0, 0, 0, false, At(2030, 6, 28), {}};
    eastern->SetRecurrencePattern(weekly);
    eastern->SetExceptionDates({QDate(2030, 5, 17)});
    const QByteArray bytes = eastern->File().ToBytes();
    EXPECT_TRUE(bytes.contains("DTSTART;TZID=Eastern Standard Time:20300510T100000\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("DTEND;TZID=Eastern Standard Time:20300510T110000\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("EXDATE;TZID=Eastern Standard Time:20300517T100000\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("UNTIL=20300628T215959Z")) << bytes.constData();
    const auto back = ItemOf(bytes);
    EXPECT_EQ(back->Start(), At(2030, 5, 10, 16));
    EXPECT_EQ(back->ExceptionDates(), QList<QDate>{QDate(2030, 5, 17)});
    EXPECT_EQ(back->GetRecurrencePattern().PatternEndDate, At(2030, 6, 28));

    // A time in UTC stays one.
    const auto utc = ItemOf(Event("u", "S").replace("DTSTART:20240510T100000", "DTSTART:20240510T080000Z"));
    utc->SetStart(At(2024, 5, 10, 11));
    EXPECT_TRUE(utc->File().ToBytes().contains("DTSTART:20240510T090000Z\r\n")) << utc->File().ToBytes().constData();
}

// A COUNT ends the repeat on its last time, which libical reckons from the
// item's start in the rule's own frequency.
TEST(DesktopCalendarMapping, ACountEndsOnItsLastTime)
{
    const TLocalZone berlin("Europe/Berlin");
    // The item starts on Friday 10 May 2024.
    const struct
    {
        const char *rrule;
        int type;
        int interval;
        QDate end;
    } rows[] = {
        {"FREQ=WEEKLY;COUNT=6", dtRecursWeekly, 1, QDate(2024, 6, 14)},
        {"FREQ=DAILY;INTERVAL=2;COUNT=3", dtRecursDaily, 2, QDate(2024, 5, 14)},
        {"FREQ=DAILY;COUNT=5", dtRecursDaily, 1, QDate(2024, 5, 14)},
        {"FREQ=MONTHLY;BYMONTHDAY=10;COUNT=3", dtRecursMonthly, 1, QDate(2024, 7, 10)},
        {"FREQ=YEARLY;COUNT=1", dtRecursYearly, 1, QDate(2024, 5, 10)},
        {"FREQ=WEEKLY;BYDAY=MO,FR;COUNT=4", dtRecursWeekly, 1, QDate(2024, 5, 20)},
    };
    for (const auto &row : rows) {
        const auto item = ItemOf(Event("u", "S", QByteArray("RRULE:") + row.rrule + "\r\n"));
        ASSERT_TRUE(item) << row.rrule;
        const TDesktopRecurrencePattern p = item->GetRecurrencePattern();
        EXPECT_EQ(p.RecurrenceType, row.type) << row.rrule;
        EXPECT_EQ(p.Interval, row.interval) << row.rrule;
        EXPECT_FALSE(p.NoEndDate) << row.rrule;
        EXPECT_EQ(p.PatternEndDate, QDateTime(row.end, QTime(0, 0))) << row.rrule;
        EXPECT_TRUE(item->UnmappedReason().isEmpty()) << row.rrule;
        // Written back, the rule keeps its frequency and ends where it did.
        item->SetRecurrencePattern(p);
        const QByteArray bytes = item->File().ToBytes();
        EXPECT_TRUE(bytes.contains(QByteArray("FREQ=") + QByteArray(row.rrule).split(';').first().mid(5))) << bytes.constData();
        EXPECT_EQ(ItemOf(bytes)->GetRecurrencePattern().PatternEndDate, p.PatternEndDate) << row.rrule;
    }
    // The fixtures: a weekly rule at a UTC start, an every-second-day one in
    // the file's own zone.
    const auto gym = ItemOf(ReadFile(CalendarFixture("google-weekly-count.ics")));
    ASSERT_TRUE(gym);
    EXPECT_EQ(gym->GetRecurrencePattern().RecurrenceType, dtRecursWeekly);
    EXPECT_EQ(gym->GetRecurrencePattern().PatternEndDate, At(2030, 6, 14));
    const auto physio = ItemOf(ReadFile(CalendarFixture("thunderbird-second-day-count.ics")));
    ASSERT_TRUE(physio);
    EXPECT_EQ(physio->GetRecurrencePattern().RecurrenceType, dtRecursDaily);
    EXPECT_EQ(physio->GetRecurrencePattern().Interval, 2);
    EXPECT_EQ(physio->GetRecurrencePattern().PatternEndDate, At(2030, 5, 17));
    // A rule of another form is told.
    const auto other = ItemOf(ReadFile(CalendarFixture("other-rule.ics")));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetRecurrencePattern().RecurrenceType, dtRecursOther);
    EXPECT_TRUE(other->UnmappedReason().contains(QStringLiteral("BYSETPOS=1,2"))) << other->UnmappedReason().toStdString();
}

TEST(DesktopCalendarMapping, TaskMembers)
{
    const struct
    {
        QByteArray priority;
        int importance;
        QByteArray written;
    } rows[] = {
        {"PRIORITY:1\r\n", 2, "PRIORITY:1"}, {"PRIORITY:3\r\n", 2, "PRIORITY:1"},
        {"PRIORITY:5\r\n", 1, "PRIORITY:5"}, {"", 1, "PRIORITY:5"},
        {"PRIORITY:9\r\n", 0, "PRIORITY:9"}, {"PRIORITY:7\r\n", 0, "PRIORITY:9"},
    };
    for (const auto &row : rows) {
        const auto task = ItemOf(Todo("t", "Call", row.priority));
        ASSERT_TRUE(task);
        EXPECT_EQ(task->Importance(), row.importance) << row.priority.constData();
        task->SetImportance(task->Importance());
        EXPECT_TRUE(task->File().ToBytes().contains(row.written)) << row.priority.constData();
    }
    EXPECT_THROW(ItemOf(Todo("t", "Call"))->SetImportance(3), EDesktopCalendarValue);

    const auto task = ItemOf(Todo("t", "Call", "STATUS:COMPLETED\r\nDUE;VALUE=DATE:20240601\r\n"
                                               "DTSTART;VALUE=DATE:20240520\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                                               "DESCRIPTION:x\r\nTRIGGER;VALUE=DATE-TIME:20240531T070000Z\r\n"
                                               "END:VALARM\r\n"));
    EXPECT_EQ(task->MessageClass(), QStringLiteral("IPM.Task"));
    EXPECT_TRUE(task->Complete());
    EXPECT_EQ(task->DueDate(), At(2024, 6, 1));
    EXPECT_EQ(task->StartDate(), At(2024, 5, 20));
    EXPECT_TRUE(task->ReminderSet());
    EXPECT_EQ(task->ReminderTime(), QDateTime(QDate(2024, 5, 31), QTime(7, 0), QTimeZone::utc()).toLocalTime());

    task->SetComplete(false);
    task->SetReminderTime(At(2024, 5, 30, 9));
    task->SetDueDate(At(2024, 6, 2, 13, 30)); // a task's dates are days
    const QByteArray bytes = task->File().ToBytes();
    EXPECT_FALSE(bytes.contains("COMPLETED")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("DUE;VALUE=DATE:20240602")) << bytes.constData();
    EXPECT_EQ(ItemOf(bytes)->ReminderTime(), At(2024, 5, 30, 9));
}

// A language that marks every sentence of the calendar's reasons.
class TMarkedReasons : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return qstrcmp(context, "TCalendarEvents") == 0 ? QStringLiteral("<de>") + QString::fromUtf8(source)
                                                        : QString();
    }
};

TEST(DesktopCalendarMapping, AValueRefusedIsToldInTheLanguageInUse)
{
    TMarkedReasons language;
    ASSERT_TRUE(QCoreApplication::installTranslator(&language));
    const auto english = qScopeGuard([&language] { QCoreApplication::removeTranslator(&language); });
    const struct
    {
        const char *name;
        QByteArray file;
        std::function<void(TDesktopCalendarItem &)> set;
        QString told;
    } rows[] = {
        {"importance", Todo("t", "Call"), [](TDesktopCalendarItem &item) { item.SetImportance(3); },
         QStringLiteral("<de>The importance 3 is none of low, normal and high")},
        {"start", Event("u", "S"), [](TDesktopCalendarItem &item) { item.SetStart(QDateTime()); },
         QStringLiteral("<de>The value of Start is not a date")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const auto item = ItemOf(row.file);
        ASSERT_TRUE(item);
        try {
            row.set(*item);
            ADD_FAILURE() << "accepted";
        } catch (const EDesktopCalendarValue &refused) {
            EXPECT_EQ(refused.Message(), row.told);
            EXPECT_EQ(QString::fromUtf8(refused.what()), row.told);
        }
    }
}

TEST(DesktopCalendarMapping, NonCalendarsAreRefused)
{
    QString error;
    for (const QByteArray &bytes : {QByteArray(), QByteArray("hello"), Wrap("BEGIN:VFREEBUSY\r\nUID:j\r\nEND:VFREEBUSY\r\n"),
                                    QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:x\r\nEND:VCARD\r\n"),
                                    QByteArray("BEGIN:VCALENDAR\r\n\0\r\nEND:VCALENDAR", 34)}) {
        error.clear();
        EXPECT_FALSE(TICalendar::Parse(bytes, &error)) << bytes.constData();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(DesktopCalendarTest, FoldersShowTheirKindAndSkipUnfinishedFiles)
{
    WriteFile(In("default", "b.ics"), Event("b", "B"));
    WriteFile(In("default", "a.ics"), Event("a", "A"));
    WriteFile(In("default", "c.ics.tmp"), Event("c", "Tmp"));
    WriteFile(In("default", ".hidden.ics"), Event("h", "Hidden"));
    WriteFile(In("default", "broken.ics"), "BEGIN:VCALENDAR\r\nno end");
    WriteFile(In("default", "t.ics"), Todo("t", "A task in a calendar"));
    WriteFile(In("default", "j.ics"), Wrap("BEGIN:VJOURNAL\r\nUID:j\r\nSUMMARY:Note\r\nEND:VJOURNAL\r\n"));
    WriteFile(In("work", "x.ics"), Todo("x", "X"));
    QDir().mkpath(In("empty"));
    FakeChooser chooser;
    SetDesktopFolderChooser(&chooser);
    const auto store = Open();
    ASSERT_TRUE(store);

    IDesktopCalendarFolder *calendar = store->DefaultCalendarFolder();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->DefaultItemType(), dtAppointmentItem);
    ASSERT_EQ(calendar->Count(), 2);
    EXPECT_EQ(calendar->Item(1)->Subject(), QStringLiteral("A"));
    EXPECT_EQ(calendar->Item(2)->Subject(), QStringLiteral("B"));
    EXPECT_EQ(calendar->Item(3), nullptr);

    const struct
    {
        QString answer;
        int offered;
        int type; // 0: no folder
    } rows[] = {
        {QStringLiteral("work"), dtAppointmentItem, dtTaskItem}, // its items decide
        {QStringLiteral("empty"), dtTaskItem, dtTaskItem},       // as offered
        {QStringLiteral("empty"), 0, dtAppointmentItem},
        {QStringLiteral("tasks"), 0, dtTaskItem},                // not yet made
        {QString(), dtAppointmentItem, 0},                       // cancelled
        {QStringLiteral(".."), dtAppointmentItem, 0},            // not offered
    };
    for (const auto &row : rows) {
        chooser.answer = row.answer;
        IDesktopCalendarFolder *picked = store->PickFolder(row.offered);
        EXPECT_EQ(picked ? picked->DefaultItemType() : 0, row.type) << row.answer.toStdString();
    }
    EXPECT_EQ(chooser.offered, (QStringList{"default", "empty", "tasks", "work"}));

    // A selection holds what was chosen, of either kind, and nothing else.
    chooser.active = true;
    chooser.selectionFolder = QStringLiteral("default");
    chooser.selection = {QStringLiteral("t.ics"), QStringLiteral("../work/x.ics"), QStringLiteral("b.ics"),
                         QStringLiteral("j.ics")};
    IDesktopCalendarFolder *selection = store->Selection();
    ASSERT_TRUE(selection);
    ASSERT_EQ(selection->Count(), 3);
    EXPECT_EQ(selection->Item(1)->MessageClass(), QStringLiteral("IPM.Task"));
    EXPECT_EQ(selection->Item(2)->Subject(), QStringLiteral("B"));
    EXPECT_EQ(selection->Item(3)->MessageClass(), QStringLiteral("IPM.Activity"));
    chooser.active = false;
    EXPECT_EQ(store->Selection(), nullptr);
}

// Components nested deeper than any calendar item would overflow the stack
// of libical's recursion on the thread that reads the folder: such a file is
// passed over with a line naming it, however its lines are folded, written
// or ended. libical ends a line at an LF, and at a bare CR once no LF
// follows; a CR before an LF stays inside the line. The bound holds on the
// lines libical itself parses, so the module refuses each shape alone too.
// Items of a real depth are read as ever.
TEST_F(DesktopCalendarTest, AFileNestingTooDeepIsPassedOverWithALine)
{
    const auto nested = [](int levels, const QByteArray &begin) {
        QByteArray inner;
        for (int i = 0; i < levels; ++i)
            inner += begin;
        for (int i = 0; i < levels; ++i)
            inner += "END:VEVENT\r\n";
        return Wrap("BEGIN:VEVENT\r\nUID:n\r\nSUMMARY:Nested\r\n" + inner + "END:VEVENT\r\n");
    };
    // Every line from `from` on ended by a bare CR.
    const auto crOnly = [](QByteArray bytes, qsizetype from = 0) {
        return bytes.left(from) + bytes.mid(from).replace("\r\n", "\r");
    };
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        // The shapes of files that ended the program: 7.8 and 7.2 MB, under
        // the size limit.
        {"deep.ics", nested(300000, "BEGIN:VEVENT\r\n")},
        {"cr.ics", crOnly(nested(300000, "BEGIN:VALARM\r\n"))},
        {"eleven.ics", nested(ICalendarNestingLimit - 1, "BEGIN:VEVENT\r\n")},
        {"folded.ics", nested(ICalendarNestingLimit, "BE\r\n GIN:VEVENT\r\n")},
        {"lower.ics", nested(ICalendarNestingLimit, "begin;x-a=b:VEVENT\n")},
        // CR ends lines only behind the last LF, folded as after an LF.
        {"cr-tail.ics", crOnly(nested(ICalendarNestingLimit, "BEG\r\n IN:VALARM\r\n"), 17)},
        // A CR before an LF ends no line: each of these is one BEGIN.
        {"cr-inside.ics", nested(ICalendarNestingLimit, "BEGIN:VALARM\rEND:VALARM\r\n")},
        // A name with a blank inside is no END to libical.
        {"spaced-end.ics", nested(ICalendarNestingLimit, "BEGIN:VALARM\r\nEN D:VALARM\r\n")},
    };
    for (const auto &c : cases)
        WriteFile(In("default", QString::fromLatin1(c.Name)), c.Bytes);
    WriteFile(In("default", "alarm.ics"),
              Event("a", "With an alarm", "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"));
    WriteFile(In("default", "limit.ics"), crOnly(nested(ICalendarNestingLimit - 2, "BEGIN:VEVENT\r\n")));

    const auto store = Open();
    ASSERT_TRUE(store);
    IDesktopCalendarFolder *calendar = store->DefaultCalendarFolder();
    ASSERT_TRUE(calendar);
    ASSERT_EQ(calendar->Count(), 2);
    EXPECT_EQ(calendar->Item(1)->Subject(), QStringLiteral("With an alarm"));
    EXPECT_EQ(calendar->Item(2)->Subject(), QStringLiteral("Nested"));
    const QStringList problems = calendar->Problems();
    ASSERT_EQ(problems.size(), std::size(cases)) << problems.join('\n').toStdString();
    for (const auto &c : cases) {
        const QString file = QDir::toNativeSeparators(In("default", QString::fromLatin1(c.Name)));
        EXPECT_EQ(problems.filter(file).size(), 1) << c.Name;
    }
    const TProgramModule module(QStringLiteral("zandrel_ical"), {NewICalendarSymbol, ParseICalendarSymbol});
    const auto parse = module.Function<TParseICalendarFunction>(ParseICalendarSymbol);
    ASSERT_NE(parse, nullptr) << module.Error().toStdString();
    for (const auto &c : cases) {
        QString why;
        EXPECT_EQ(std::unique_ptr<TICalendar>(parse(c.Bytes, &why, nullptr)), nullptr) << c.Name;
        EXPECT_TRUE(why.contains(QStringLiteral("nest"))) << c.Name << ": " << why.toStdString();
        why.clear();
        EXPECT_EQ(TICalendar::Parse(c.Bytes, &why), nullptr) << c.Name;
        EXPECT_FALSE(why.isEmpty()) << c.Name;
    }
    QString why;
    const std::unique_ptr<TICalendar> limit(parse(crOnly(nested(ICalendarNestingLimit - 2, "BEGIN:VEVENT\r\n")), &why, nullptr));
    ASSERT_NE(limit, nullptr) << why.toStdString();
    EXPECT_EQ(limit->Text("SUMMARY"), QStringLiteral("Nested"));
}

// Reads the default calendar folder, and every item's times, in a child
// process that a bound ends: a file that holds the reading up for good
// fails the test instead of hanging it. The child ends with 0 when every
// file of `refused` was passed over with a line naming it, and those of
// `read` were read.
void ExpectFolderReadsWithin(const std::function<std::unique_ptr<IDesktopCalendarStore>()> &open,
                             const QStringList &refused, const QStringList &read)
{
    // Each read below takes well under a second where it is bounded.
    constexpr unsigned BoundSeconds = 30;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::alarm(BoundSeconds);
            const auto store = open();
            IDesktopCalendarFolder *folder = store ? store->DefaultCalendarFolder() : nullptr;
            if (!folder)
                std::_Exit(2);
            QStringList subjects;
            for (int i = 1; i <= folder->Count(); ++i) {
                IDesktopCalendarItem *item = folder->Item(i);
                if (item->Start().isValid() || item->End().isValid())
                    subjects << item->Subject();
            }
            const QStringList problems = folder->Problems();
            int wrong = 0;
            for (const QString &file : refused)
                if (problems.filter(QDir::toNativeSeparators(file)).size() != 1) {
                    std::fprintf(stderr, "not told: %s\n", qPrintable(file));
                    ++wrong;
                }
            if (problems.size() != refused.size() || subjects != read) {
                std::fprintf(stderr, "problems: %s\nread: %s\n", qPrintable(problems.join('\n')),
                             qPrintable(subjects.join(',')));
                ++wrong;
            }
            std::_Exit(wrong == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A file's own time zone whose rules turn every minute or second, or a
// yearly rule opened out into every second by its parts, would be listed
// change by change without end once a time in it is asked: such a file is
// refused and told, while a real zone's file is read.
TEST_F(DesktopCalendarTest, AZoneChangingWithoutEndIsPassedOverWithALine)
{
    const auto zoned = [](const QByteArray &rule) {
        return Wrap("BEGIN:VTIMEZONE\r\nTZID:Spin\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n" + rule
                    + "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
                      "DTSTART:16010101T000030\r\n"
                    + rule
                    + "\r\nTZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
                      "BEGIN:VEVENT\r\nUID:z\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:Zoned\r\n"
                      "DTSTART;TZID=Spin:20300510T100000\r\nDTEND;TZID=Spin:20300510T110000\r\nEND:VEVENT\r\n");
    };
    const struct
    {
        const char *Name;
        QByteArray Rule;
        bool Refused;
    } cases[] = {
        {"minutes.ics", "RRULE:FREQ=MINUTELY", true},
        {"seconds.ics", "RRULE:FREQ=SECONDLY;INTERVAL=2", true},
        {"opened-out.ics", "RRULE:FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYHOUR=0,6,12,18;"
                           "BYMINUTE=0,10,20,30,40,50;BYMONTHDAY=1,5,10,15,20,25", true},
        // The shape of every real zone: a change a year per part since 1601.
        {"real.ics", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", false},
        {"monthly.ics", "RRULE:FREQ=MONTHLY;BYMONTHDAY=1", false},
    };
    QStringList refused;
    QStringList read;
    for (const auto &c : cases) {
        const QString file = In("default", QString::fromLatin1(c.Name));
        WriteFile(file, zoned(c.Rule));
        if (c.Refused)
            refused << file;
        else
            read << QStringLiteral("Zoned");
    }
    ExpectFolderReadsWithin([this] { return Open(); }, refused, read);

    QString why;
    bool wasRefused = false;
    EXPECT_EQ(TICalendar::Parse(zoned("RRULE:FREQ=MINUTELY"), &why, &wasRefused), nullptr);
    EXPECT_TRUE(wasRefused);
    EXPECT_TRUE(why.contains(QStringLiteral("\"Spin\""))) << why.toStdString();
    // A file that holds no item is refused by no bound.
    EXPECT_EQ(TICalendar::Parse("BEGIN:VCALENDAR\r\nno end", &why, &wasRefused), nullptr);
    EXPECT_FALSE(wasRefused);
}

// libical's time grows with the square of the lines it cannot read or
// sets aside: files of tens of thousands of such lines, 8 MB at most, would
// hold the reading for minutes or hours. Past the line bound a file is
// passed over with a line; an item with many lines of its own is read.
TEST_F(DesktopCalendarTest, AFileOfTooManyLinesIsPassedOverWithALine)
{
    const auto lines = [](int count, const QByteArray &line) {
        QByteArray many;
        for (int i = 0; i < count; ++i)
            many += line;
        return many;
    };
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } refusedCases[] = {
        {"unreadable.ics", Event("u", "Unreadable", lines(80000, "garbage\r\n"))},
        {"again.ics", Event("a", "Again", lines(80000, "DTSTART:bad\r\n"))},
        // Lines ended by bare CRs.
        {"cr.ics", Event("c", "CR", lines(80000, "X-A;=:b\r\n")).replace("\r\n", "\r")},
    };
    QStringList refused;
    for (const auto &c : refusedCases) {
        refused << In("default", QString::fromLatin1(c.Name));
        WriteFile(refused.last(), c.Bytes);
    }
    WriteFile(In("default", "guests.ics"),
              Event("g", "Guests", lines(ICalendarLineLimit - 20, "ATTENDEE:mailto:guest@example.org\r\n")));
    ExpectFolderReadsWithin([this] { return Open(); }, refused, {QStringLiteral("Guests")});

    QString why;
    bool wasRefused = false;
    EXPECT_EQ(TICalendar::Parse(refusedCases[0].Bytes, &why, &wasRefused), nullptr);
    EXPECT_TRUE(wasRefused);
    EXPECT_TRUE(why.contains(QString::number(ICalendarLineLimit))) << why.toStdString();
}

// The line bound is an item's: a year's calendar of a thousand
// appointments in one file (twelve thousand lines) comes in whole, while a
// file of more lines than any real calendar holds is passed over.
TEST_F(DesktopCalendarTest, ACalendarOfAThousandAppointmentsInOneFileIsRead)
{
    QByteArray items;
    QStringList subjects;
    for (int i = 0; i < 1000; ++i) {
        const QByteArray number = QByteArray::number(i).rightJustified(4, '0');
        subjects << QStringLiteral("Meeting ") + QString::fromLatin1(number);
        items += "BEGIN:VEVENT\r\nUID:year-" + number + "\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:Meeting " + number
                 + "\r\nDTSTART:20240510T100000\r\nDTEND:20240510T110000\r\nLOCATION:Room 1\r\n"
                   "DESCRIPTION:Weekly\r\nCATEGORIES:Work\r\nCLASS:PUBLIC\r\nTRANSP:OPAQUE\r\nEND:VEVENT\r\n";
    }
    const QByteArray year = Wrap(items);
    ASSERT_EQ(year.count('\n'), 12004);
    WriteFile(In("default", "year.ics"), year);
    QByteArray huge = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int i = 0; i < ICalendarFileLineLimit / 3; ++i)
        huge += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i) + "\r\nEND:VEVENT\r\n";
    huge += "END:VCALENDAR\r\n";
    ASSERT_LT(huge.size(), DesktopFileSizeLimit);
    WriteFile(In("default", "huge.ics"), huge);
    ExpectFolderReadsWithin([this] { return Open(); }, {In("default", "huge.ics")}, subjects);
}

// A folder of many files libical is slow on reads for minutes: the reading
// asks its progress now and then, and a cancel there ends it at once, the
// folder holding nothing and a line saying so.
TEST_F(DesktopCalendarTest, AFolderReadingCanBeCancelled)
{
    QByteArray slow;
    for (int i = 0; i < ICalendarLineLimit - 100; ++i)
        slow += "DTSTART:bad\r\n";
    // About half a second each, a minute and more in all.
    for (int i = 0; i < 150; ++i)
        WriteFile(In("default", QStringLiteral("slow%1.ics").arg(i, 3, 10, QLatin1Char('0'))), Event("s", "Slow", slow));
    ExpectFolderReadsWithin(
        [this] {
            std::unique_ptr<IDesktopCalendarStore> store = Open();
            if (store)
                store->SetReadProgress([](int done, int total) { return !(total == 150 && done >= 0); });
            return store;
        },
        {In("default")}, {});
}

TEST_F(DesktopCalendarTest, NewItemsGoToTheDefaultFoldersUnderTheirUid)
{
    const auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_FALSE(QFileInfo::exists(In("default")));
    auto appointment = store->CreateItem(dtAppointmentItem);
    appointment->SetSubject(QStringLiteral("Lunch"));
    appointment->SetStart(At(2024, 5, 10, 12));
    ASSERT_TRUE(appointment->Save()) << appointment->ErrorString().toStdString();
    auto task = store->CreateItem(dtTaskItem);
    task->SetSubject(QStringLiteral("Pay"));
    ASSERT_TRUE(task->Save());
    EXPECT_EQ(store->CreateItem(2), nullptr);

    const QStringList files = Files(QStringLiteral("default"));
    ASSERT_EQ(files.size(), 1);
    const QByteArray bytes = ReadFile(In("default", files.first()));
    const QByteArray uid = TICalendar::Parse(bytes)->Uid();
    EXPECT_EQ(files.first(), QString::fromUtf8(uid) + QStringLiteral(".ics"));
    EXPECT_EQ(QUuid::fromString(QString::fromUtf8(uid)).isNull(), false);
    EXPECT_TRUE(bytes.contains("DTSTAMP:"));
    EXPECT_TRUE(bytes.contains("DTEND:20240510T120000")); // a new item ends at its start
    EXPECT_EQ(Files(QStringLiteral("tasks")).size(), 1);

    // Moving keeps the file name; a clash gets a fresh one.
    QDir().mkpath(In("work"));
    WriteFile(In("work", files.first()), Event("other", "Other"));
    FakeChooser chooser;
    chooser.answer = QStringLiteral("work");
    SetDesktopFolderChooser(&chooser);
    IDesktopCalendarFolder *work = store->PickFolder(dtAppointmentItem);
    ASSERT_TRUE(appointment->Move(*work)) << appointment->ErrorString().toStdString();
    EXPECT_TRUE(Files(QStringLiteral("default")).isEmpty());
    EXPECT_EQ(Files(QStringLiteral("work")).size(), 2);
}

TEST_F(DesktopCalendarTest, ADataUidNeverBecomesAPath)
{
    // Items read from elsewhere keep their UID; when one moves, or a clone
    // is saved anew, its name comes from the UID only when the check takes it.
    const struct
    {
        QByteArray uid;
        bool byUid;
    } rows[] = {
        {"plain-uid@example.org", true},
        {"../../escape", false},
        {"a/b", false},
        {".hidden", false},
    };
    for (const auto &row : rows) {
        auto calendar = TICalendar::Parse(Event(row.uid, "S"));
        ASSERT_TRUE(calendar);
        TDesktopCalendarItem item(std::move(calendar), In("fresh"), AcceptAll);
        ASSERT_TRUE(item.Save()) << row.uid.constData();
        const QFileInfo written(item.FilePath());
        EXPECT_EQ(QDir(written.absolutePath()), QDir(In("fresh"))) << row.uid.constData();
        EXPECT_EQ(written.fileName() == QString::fromUtf8(row.uid) + QStringLiteral(".ics"), row.byUid)
            << row.uid.constData();
    }
    EXPECT_EQ(Files(QStringLiteral("fresh")).size(), 4);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape.ics"))));
}

TEST_F(DesktopCalendarTest, AnUpdateKeepsWhatTheMappingDoesNotKnow)
{
    const QByteArray original = Wrap(
        "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\n"
        "TZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
        "BEGIN:VEVENT\r\nUID:keep\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:Old\r\n"
        "DTSTART:20240510T100000\r\nDTEND:20240510T110000\r\nX-SPECIAL;X-PARAM=1:kept value\r\n"
        "ATTENDEE;CN=Ann:mailto:ann@example.org\r\nEXDATE:20240517T100000\r\nEND:VEVENT\r\n");
    WriteFile(In("default", "keep.ics"), original);
    const auto store = Open();
    IDesktopCalendarFolder *folder = store->DefaultCalendarFolder();
    ASSERT_EQ(folder->Count(), 1);
    folder->Item(1)->SetSubject(QStringLiteral("New"));
    ASSERT_TRUE(folder->Item(1)->Save());
    const QByteArray bytes = ReadFile(In("default", "keep.ics"));
    for (const char *kept : {"X-SPECIAL;X-PARAM=1:kept value", "ATTENDEE;CN=Ann:mailto:ann@example.org",
                             "EXDATE:20240517T100000", "TZID:Europe/Berlin", "UID:keep", "SUMMARY:New"})
        EXPECT_TRUE(bytes.contains(kept)) << kept << "\n" << bytes.constData();
    EXPECT_FALSE(bytes.contains("SUMMARY:Old"));
    EXPECT_EQ(Files(QStringLiteral("default")), QStringList{"keep.ics"});
}

// A save writes anew only the lines of what changed, where they stood:
// another program's folding, line ends, parameter spelling and order stay
// byte for byte, and an item whose members changed nothing is not written.
TEST_F(DesktopCalendarTest, ASaveRewritesOnlyTheLinesOfWhatChanged)
{
    const QByteArray lf = "BEGIN:VCALENDAR\nPRODID:-//Other//EN\nVERSION:2.0\nBEGIN:VEVENT\nuid:lf-item\n"
                          "DTSTAMP:20240101T000000Z\nsummary:Old\nDESCRIPTION:A description long enough that its "
                          "wri\n ter folded it at a place of its own\\, not at 75 octets\n"
                          "DTSTART:20240510T100000\nDTEND:20240510T110000\nX-ODD;b=2;a=1:kept\nBEGIN:VALARM\n"
                          "TRIGGER;RELATED=END:-PT5M\nACTION:DISPLAY\nDESCRIPTION:Soon\nEND:VALARM\nEND:VEVENT\n"
                          "END:VCALENDAR\n";
    struct Row
    {
        const char *name;
        std::function<void(IDesktopCalendarItem &)> edit;
        QByteArray expected; // "" : the file as it was
    };
    const Row rows[] = {
        {"nothing changed", [](IDesktopCalendarItem &item) { item.SetSubject(item.Subject()); }, {}},
        {"the subject",
         [](IDesktopCalendarItem &item) { item.SetSubject(QStringLiteral("New")); },
         QByteArray(lf).replace("summary:Old\n", "SUMMARY:New\n")},
        {"a new property before the alarm",
         [](IDesktopCalendarItem &item) { item.SetLocation(QStringLiteral("Hall")); },
         QByteArray(lf).replace("X-ODD;b=2;a=1:kept\n", "X-ODD;b=2;a=1:kept\nLOCATION:Hall\n")},
        {"the alarm",
         [](IDesktopCalendarItem &item) { item.SetReminderMinutesBeforeStart(30); },
         QByteArray(lf).replace("TRIGGER;RELATED=END:-PT5M\n", "TRIGGER:-PT30M\n")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QDir(Root()).removeRecursively();
        WriteFile(In("default", "lf.ics"), lf);
        const auto store = Open();
        IDesktopCalendarFolder *folder = store->DefaultCalendarFolder();
        ASSERT_EQ(folder->Count(), 1);
        row.edit(*folder->Item(1));
        ASSERT_TRUE(folder->Item(1)->Save());
        QByteArray bytes = ReadFile(In("default", "lf.ics"));
        if (row.expected.isEmpty()) {
            EXPECT_EQ(bytes.toStdString(), lf.toStdString());
            continue;
        }
        // The stamp is the time of the save.
        const qsizetype stamp = bytes.indexOf("DTSTAMP:");
        ASSERT_GE(stamp, 0);
        EXPECT_NE(bytes.mid(stamp, 24), QByteArray("DTSTAMP:20240101T000000Z"));
        bytes.replace(stamp, 24, "DTSTAMP:20240101T000000Z");
        EXPECT_EQ(bytes.toStdString(), row.expected.toStdString());
    }
}

TEST_F(DesktopCalendarTest, AFailedWriteKeepsTheOldFile)
{
    WriteFile(In("default", "keep.ics"), Event("keep", "Old"));
    const auto store = Open();
    IDesktopCalendarFolder *folder = store->DefaultCalendarFolder();
    ASSERT_EQ(folder->Count(), 1);
    // No file handle left for the temporary file makes the write fail.
    folder->Item(1)->SetSubject(QStringLiteral("New"));
    {
        const NoFurtherFileHandles noHandles;
        ASSERT_TRUE(noHandles.Active());
        EXPECT_FALSE(folder->Item(1)->Save());
    }
    EXPECT_TRUE(folder->Item(1)->ErrorString().contains(QLatin1String("keep.ics")));
    EXPECT_EQ(ReadFile(In("default", "keep.ics")), Event("keep", "Old"));

    // A new item with nowhere to go fails the same way.
    WriteFile(dir.filePath(QStringLiteral("plain")), "x");
    TDesktopCalendarItem item(TICalendar::New(false), dir.filePath(QStringLiteral("plain/below")), AcceptAll);
    EXPECT_FALSE(item.Save());
    EXPECT_TRUE(item.FilePath().isEmpty());
}

TEST_F(DesktopCalendarTest, TheStoreNeedsAUsableRoot)
{
    EXPECT_TRUE(Open());
    WriteFile(dir.filePath(QStringLiteral("plain")), "x");
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
    registry.WriteString(QStringLiteral("CalendarsFolder"), dir.filePath(QStringLiteral("plain/calendars")));
    EXPECT_FALSE(Open());
    registry.WriteString(QStringLiteral("CalendarsFolder"), QStringLiteral("~/cals"));
    EXPECT_EQ(TDesktopCalendarStore::ConfiguredRoot(), QDir::homePath() + QStringLiteral("/cals"));
    registry.DeleteValue(QStringLiteral("CalendarsFolder"));
    EXPECT_TRUE(TDesktopCalendarStore::ConfiguredRoot().endsWith(QLatin1String("/calendars")));
}

TEST_F(DesktopCalendarTest, WrittenFilesReadInAnotherReader)
{
    const QString python3 = PythonWithModule(QStringLiteral("icalendar"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-icalendar is not installed";
    const auto store = Open();
    auto appointment = store->CreateItem(dtAppointmentItem);
    const QString subject = QStringLiteral("Встреча 会議, \"quoted\"; and a long subject that needs folding "
                                           "past seventy-five octets of one line");
    appointment->SetSubject(subject);
    appointment->SetBody(QStringLiteral("Zeile eins\nZeile zwei – ü"));
    appointment->SetStart(At(2024, 5, 10, 10));
    appointment->SetEnd(At(2024, 5, 10, 11));
    appointment->SetReminderSet(true);
    appointment->SetReminderMinutesBeforeStart(30);
    appointment->SetCategories(QStringLiteral("Meetings"));
    TDesktopRecurrencePattern pattern = appointment->GetRecurrencePattern();
    pattern.RecurrenceType = dtRecursWeekly;
    pattern.DayOfWeekMask = 4 + 16;
    pattern.NoEndDate = false;
    pattern.PatternEndDate = At(2024, 12, 31);
    appointment->SetRecurrencePattern(pattern);
    ASSERT_TRUE(appointment->Save());
    auto allDay = store->CreateItem(dtAppointmentItem);
    allDay->SetSubject(QStringLiteral("Feiertag"));
    allDay->SetStart(At(2024, 10, 3));
    allDay->SetAllDayEvent(true);
    ASSERT_TRUE(allDay->Save());
    auto task = store->CreateItem(dtTaskItem);
    task->SetSubject(QStringLiteral("Задача"));
    task->SetStartDate(QDateTime::currentDateTime());
    task->SetDueDate(At(2024, 6, 1));
    task->SetImportance(2);
    task->SetComplete(true);
    task->SetReminderSet(true);
    task->SetReminderTime(At(2024, 5, 31, 9));
    ASSERT_TRUE(task->Save());

    QStringList paths;
    for (const QString &folder : {QStringLiteral("default"), QStringLiteral("tasks")})
        for (const QString &file : Files(folder))
            paths.append(In(folder, file));
    ASSERT_EQ(paths.size(), 3);
    for (const QString &path : paths) {
        const QByteArray bytes = ReadFile(path);
        for (const QByteArray &line : bytes.split('\n'))
            EXPECT_LE(line.size(), 76) << line.constData(); // 75 octets and the CR
        EXPECT_FALSE(bytes.contains("\n\n")) << "bare line feeds";
    }
    const char *script = R"(
import json, sys, icalendar
out = []
for path in sys.argv[1:]:
    with open(path, 'rb') as f:
        cal = icalendar.Calendar.from_ical(f.read())
    for c in cal.walk():
        if c.name in ('VEVENT', 'VTODO'):
            out.append({'kind': c.name, 'summary': str(c.get('summary')),
                        'rrule': c.get('rrule').to_ical().decode() if c.get('rrule') else '',
                        'alarms': len([a for a in c.walk('VALARM')]),
                        'priority': int(c.get('priority', 0)), 'status': str(c.get('status', ''))})
print(json.dumps(out))
)";
    QProcess python;
    python.start(python3, QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + paths);
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    const QJsonArray items = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    ASSERT_EQ(items.size(), 3);
    QStringList summaries;
    for (const auto &value : items) {
        const QJsonObject item = value.toObject();
        summaries.append(item[QStringLiteral("summary")].toString());
        if (item[QStringLiteral("summary")].toString() == subject) {
            EXPECT_EQ(item[QStringLiteral("rrule")].toString(), QStringLiteral("FREQ=WEEKLY;UNTIL=20241231T235959;BYDAY=TU,TH"));
            EXPECT_EQ(item[QStringLiteral("alarms")].toInt(), 1);
        }
        if (item[QStringLiteral("kind")].toString() == QLatin1String("VTODO")) {
            EXPECT_EQ(item[QStringLiteral("priority")].toInt(), 1);
            EXPECT_EQ(item[QStringLiteral("status")].toString(), QStringLiteral("COMPLETED"));
        }
    }
    EXPECT_TRUE(summaries.contains(subject));
    EXPECT_TRUE(summaries.contains(QStringLiteral("Задача")));
    EXPECT_TRUE(summaries.contains(QStringLiteral("Feiertag")));
}

// The program finds it by this name and takes it as one of its own.
// The C library folds case by the user's locale: in the legacy Turkish one
// "I" folds to a dotless i (0xFD), so "BEG\xFDN" is a BEGIN to a comparison
// that follows the locale, and "begin" none. The nesting bound counts
// ASCII names, and libical must read them the same way whatever the user's
// locale: nothing it makes of a file nests deeper than the bound. The
// locale is made from the machine's sources and set in a child process.
TEST(DesktopICalendar, NamesCompareAsInTheCLocaleWhateverTheUsersLocale)
{
    QTemporaryDir locales;
    ASSERT_TRUE(locales.isValid());
    const QString turkish = QStringLiteral("tr_TR.ISO-8859-9");
    QProcess make;
    make.start(QStringLiteral("localedef"),
               {QStringLiteral("-i"), QStringLiteral("tr_TR"), QStringLiteral("-f"), QStringLiteral("ISO-8859-9"),
                locales.filePath(turkish)});
    // Made in about a second.
    make.waitForFinished(60000);
    if (!QFileInfo(locales.filePath(turkish)).isDir())
        GTEST_SKIP() << "The Turkish locale cannot be made here: " << make.readAllStandardError().toStdString();

    const auto nested = [](const QByteArray &begin) {
        QByteArray inner;
        for (int i = 0; i < ICalendarNestingLimit + 2; ++i)
            inner += begin + ":VALARM\r\nACTION:DISPLAY\r\n";
        for (int i = 0; i < ICalendarNestingLimit + 2; ++i)
            inner += "END:VALARM\r\n";
        return Wrap("BEGIN:VEVENT\r\nUID:n\r\nSUMMARY:Nested\r\n" + inner + "END:VEVENT\r\n");
    };
    const QByteArray begins[] = {"BEG\xFDN", "beg\xFDn", "begin", "BEGIN"};
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("LOCPATH", QFile::encodeName(locales.path()).constData(), 1);
            if (!std::setlocale(LC_ALL, "tr_TR.ISO-8859-9") || ::strcasecmp("BEG\xFDN", "BEGIN") != 0)
                std::_Exit(3);
            int deeper = 0;
            for (const QByteArray &begin : begins) {
                const std::unique_ptr<TICalendar> calendar = TICalendar::Parse(nested(begin));
                if (calendar && ICalendarNestsDeeperThan(calendar->ToBytes())) {
                    std::fprintf(stderr, "%s nests deeper than the bound\n", begin.toHex().constData());
                    ++deeper;
                }
            }
            std::_Exit(deeper);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DesktopICalendar, TheLibicalModuleLoadsByTheNameTheProgramLooksFor)
{
    const TProgramModule module(QStringLiteral("zandrel_ical"), {NewICalendarSymbol, ParseICalendarSymbol});
    ASSERT_TRUE(module.Loaded()) << module.Error().toStdString();
    EXPECT_NE(module.Function<TNewICalendarFunction>(NewICalendarSymbol), nullptr);
    EXPECT_NE(module.Function<TParseICalendarFunction>(ParseICalendarSymbol), nullptr);
    EXPECT_TRUE(TICalendar::Unavailable().isEmpty());
}
