// The exchange with the desktop's calendar and task list, run against the
// iCalendar folder store on copies of the fixture folders.

#include "CalendarRoundTripTable.h"
#include "CalendarTestSupport.h"

#include "platform/DesktopCalendar.h"
#include "platform/DesktopContacts.h"
#include "platform/Registry.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <libical/ical.h>

#include <cstdio>

#include <unistd.h>

using namespace CalendarTest;
using Zandrel::Registry;

namespace {

const QString FixtureRoot = QStringLiteral(ZANDREL_TEST_DATA "/services/calendar/outlook-import");

class FakeChooser : public IDesktopFolderChooser
{
public:
    QString ChooseFolder(const QStringList &) override { return answer; }
    bool Selection(QString &folder, QStringList &fileNames) override
    {
        folder = selectionFolder;
        fileNames = selection;
        return active;
    }
    QString answer;
    bool active = false;
    QString selectionFolder;
    QStringList selection;
};

// What the callbacks were told.
struct TCalls
{
    int starts = 0;
    int finishes = 0;
    QList<std::array<qint32, 3>> progress; // total, index, done
    QStringList errors;
    int cancelAt = 0; // the progress call (from 1) that asks to stop

    TDesktopCalendarEvent Start()
    {
        return [this](TSymbianCalendar *) { ++starts; };
    }
    TDesktopCalendarEvent Finish()
    {
        return [this](TSymbianCalendar *) { ++finishes; };
    }
    TDesktopCalendarProgress Progress()
    {
        return [this](qint32 total, qint32 index, qint32 done, bool &cancel) {
            progress.append({total, index, done});
            if (cancelAt && progress.size() == cancelAt)
                cancel = true;
        };
    }
    TDesktopCalendarErrorText Errors()
    {
        return [this](const QString &text) { errors.append(text); };
    }
};

T7650CalendarBasicEntry *Find(TSymbianCalendar &calendar, const QString &text)
{
    return calendar.FindByText(text);
}

class DesktopCalendarExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Registry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
        registry.WriteString(QStringLiteral("CalendarsFolder"), Root());
        SetDesktopFolderChooser(&chooser);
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
    void CopyFixtures(const QString &folder, const QString &as = {})
    {
        const QDir source(FixtureRoot + QLatin1Char('/') + folder);
        const QString target = In(as.isEmpty() ? folder : as);
        QDir().mkpath(target);
        for (const QString &name : source.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(name), target + QLatin1Char('/') + name));
    }
    QStringList Files(const QString &folder) const
    {
        return QDir(In(folder)).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir dir;
    FakeChooser chooser;
};

} // namespace

TEST_F(DesktopCalendarExchangeTest, WithoutAStoreNothingHappens)
{
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
    registry.WriteString(QStringLiteral("CalendarsFolder"), dir.filePath(QStringLiteral("plain/below")));
    auto calendar = MakeCalendar(S60.Model);
    TCalls calls;
    QList<T7650CalendarBasicEntry *> list;
    EXPECT_EQ(ImportOutlookCalendarDefault(*calendar, true, calls.Start(), calls.Progress(), calls.Finish()), -1);
    EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, true, calls.Start(), calls.Progress(), calls.Progress(),
                                           calls.Finish()),
              -1);
    EXPECT_EQ(ImportOutlookTasksDefault(*calendar, calls.Progress()), -1);
    EXPECT_EQ(ExportOutlookTasksDefault(*calendar, list, calls.Progress(), calls.Progress()), -1);
    EXPECT_EQ(calls.starts + calls.finishes + calls.progress.size(), 0);
    EXPECT_TRUE(calendar->MatchPhoneIds);
}

TEST_F(DesktopCalendarExchangeTest, ImportOfTheDefaultFoldersOnASeries60Phone)
{
    CopyFixtures(QStringLiteral("default"));
    CopyFixtures(QStringLiteral("tasks"));
    auto calendar = MakeCalendar(S60.Model);
    TCalls calls;
    const qint32 result =
        ImportOutlookCalendarDefault(*calendar, true, calls.Start(), calls.Progress(), calls.Finish());
    // Nine appointments and two tasks; the monthly first working day has no
    // phone form and is passed over.
    EXPECT_EQ(result, 10);
    EXPECT_EQ(calendar->GetCount(), 10);
    EXPECT_EQ(Find(*calendar, QStringLiteral("Payday")), nullptr);
    EXPECT_EQ(calls.starts, 1);
    EXPECT_EQ(calls.finishes, 1);
    // The folders' reads report their own progress over their file counts
    // (9 and 2), as often as their worker is asked, so more often on a busy
    // machine; the import's own steps count the eleven items.
    QList<std::array<qint32, 3>> steps;
    for (const std::array<qint32, 3> &step : std::as_const(calls.progress))
        if (step[0] == 11)
            steps.append(step);
    ASSERT_EQ(steps.size(), 11);
    EXPECT_EQ(steps.first(), (std::array<qint32, 3>{11, 1, 0}));
    // Index is the count so far plus one: the skipped item leaves a gap.
    EXPECT_EQ(steps.last(), (std::array<qint32, 3>{11, 10, 9}));
    EXPECT_TRUE(calendar->MatchPhoneIds);
    EXPECT_FALSE(calendar->IsSaved());

    // All-day: plain an event; with a reminder an appointment from 11:00 of
    // its first day to 23:59 of its last day (the day before its DATE end),
    // the alarm when the item's rings, before the start of its day;
    // recurring without reminder from 00:01.
    T7650CalendarBasicEntry *holiday = Find(*calendar, QStringLiteral("Holiday"));
    ASSERT_TRUE(holiday);
    EXPECT_EQ(holiday->GetEntryKind(), 1);
    T7650CalendarBasicEntry *party = Find(*calendar, QStringLiteral("Party"));
    ASSERT_TRUE(party);
    EXPECT_EQ(party->GetEntryKind(), 0);
    EXPECT_EQ(Show(party->GetStartDate()), Show(At(2030, 3, 5, 11, 0)));
    EXPECT_EQ(Show(party->GetEndDate()), Show(At(2030, 3, 5, 23, 59)));
    EXPECT_TRUE(party->GetHasAlarm());
    EXPECT_EQ(Show(party->GetAlarmDateTime()), Show(At(2030, 3, 4, 23, 30)));
    T7650CalendarBasicEntry *trash = Find(*calendar, QStringLiteral("Trash day"));
    ASSERT_TRUE(trash);
    EXPECT_EQ(trash->GetEntryKind(), 0);
    EXPECT_EQ(Show(trash->GetStartDate()), Show(At(2030, 3, 11, 0, 1)));
    EXPECT_EQ(Show(trash->GetEndDate()), Show(At(2030, 3, 11, 23, 59)));
    EXPECT_TRUE(trash->IsRepeating);

    // Every working day: weekly on Monday to Friday.
    T7650CalendarBasicEntry *standup = Find(*calendar, QStringLiteral("Standup"));
    ASSERT_TRUE(standup);
    EXPECT_EQ(standup->Recurrence, 2);
    EXPECT_EQ(standup->Interval, 1);
    ASSERT_EQ(standup->RecDays.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(standup->RecDays.GetDay(i)->Day, i + 1);
    EXPECT_TRUE(standup->RepeatForever);
    // The last day of the month: monthly on day 31, until its end.
    T7650CalendarBasicEntry *invoices = Find(*calendar, QStringLiteral("Invoices"));
    ASSERT_TRUE(invoices);
    EXPECT_EQ(invoices->Recurrence, 3);
    ASSERT_EQ(invoices->RecDays.GetCount(), 1);
    EXPECT_EQ(invoices->RecDays.GetDay(0)->DayNum, 31);
    EXPECT_FALSE(invoices->RepeatForever);
    EXPECT_EQ(DatePart(invoices->RepEndDate), QDate(2030, 12, 31));
    // Tuesday and Thursday, Tuesday first.
    T7650CalendarBasicEntry *gym = Find(*calendar, QStringLiteral("Gym"));
    ASSERT_TRUE(gym);
    ASSERT_EQ(gym->RecDays.GetCount(), 2);
    EXPECT_EQ(gym->RecDays.GetDay(0)->Day, 2);
    EXPECT_EQ(gym->RecDays.GetDay(1)->Day, 4);

    // A past one-off stays on the computer; future and repeating ones go to
    // the phone.
    T7650CalendarBasicEntry *old = Find(*calendar, QStringLiteral("Old meeting"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetStorage(), 1);
    EXPECT_EQ(old->Location, QStringLiteral("Room 2"));
    EXPECT_EQ(old->NotesText, QStringLiteral("Minutes"));
    T7650CalendarBasicEntry *dentist = Find(*calendar, QStringLiteral("Dentist"));
    ASSERT_TRUE(dentist);
    EXPECT_EQ(dentist->GetStorage(), 0);
    EXPECT_EQ(Show(dentist->GetAlarmDateTime()), Show(At(2030, 5, 10, 9, 45)));
    EXPECT_EQ(standup->GetStorage(), 0);

    // Tasks: priority from importance, crossed out from completion; the
    // calendar import leaves them for the phone.
    auto *report = dynamic_cast<T7650CalendarToDo *>(Find(*calendar, QStringLiteral("Report")));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->GetPriority(), 1);
    EXPECT_EQ(DatePart(report->GetDueDate()), QDate(2030, 6, 1));
    EXPECT_EQ(report->GetStorage(), 0);
    EXPECT_TRUE(report->GetHasAlarm());
    auto *done = dynamic_cast<T7650CalendarToDo *>(Find(*calendar, QStringLiteral("Tax return")));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->GetPriority(), 3);
    EXPECT_TRUE(done->GetCrossedOut());
}

TEST_F(DesktopCalendarExchangeTest, AllDayEventsTakeTheKindsOfEachFamily)
{
    CopyFixtures(QStringLiteral("default"));
    const struct
    {
        Family family;
        int holiday; // plain
        int party;   // with a reminder
        TDateTime partyStart;
    } rows[] = {
        {S60, 1, 0, At(2030, 3, 5, 11, 0)},
        {UIQ2, 5, 3, At(2030, 3, 5, 11, 0)},
        {UIQ3, 5, 5, At(2030, 3, 5)},
    };
    for (const auto &row : rows) {
        auto calendar = MakeCalendar(row.family.Model);
        TCalls calls;
        ImportOutlookCalendarDefault(*calendar, false, calls.Start(), calls.Progress(), calls.Finish());
        T7650CalendarBasicEntry *holiday = Find(*calendar, QStringLiteral("Holiday"));
        T7650CalendarBasicEntry *party = Find(*calendar, QStringLiteral("Party"));
        ASSERT_TRUE(holiday && party) << row.family.Name;
        EXPECT_EQ(holiday->GetEntryKind(), row.holiday) << row.family.Name;
        EXPECT_EQ(party->GetEntryKind(), row.party) << row.family.Name;
        EXPECT_EQ(Show(party->GetStartDate()), Show(row.partyStart)) << row.family.Name;
        // The alarm rings when the item's does, whatever the entry's start.
        EXPECT_EQ(Show(party->GetAlarmDateTime()), Show(At(2030, 3, 4, 23, 30))) << row.family.Name;
    }
}

TEST_F(DesktopCalendarExchangeTest, ImportingTwiceLeavesOneEntryEach)
{
    CopyFixtures(QStringLiteral("default"));
    auto calendar = MakeCalendar(S60.Model);
    calendar->MatchPhoneIds = true;
    TCalls calls;
    ASSERT_EQ(ImportOutlookCalendarDefault(*calendar, false, calls.Start(), calls.Progress(), calls.Finish()), 8);
    // A phone identity takes no part, and an entry deleted here stays
    // deleted: its item did not change since.
    T7650CalendarBasicEntry *dentist = Find(*calendar, QStringLiteral("Dentist"));
    dentist->SetID(42);
    calendar->DeleteEntry(dentist);
    ASSERT_TRUE(dentist->Deleted);
    EXPECT_EQ(ImportOutlookCalendarDefault(*calendar, false, calls.Start(), calls.Progress(), calls.Finish()), 7);
    EXPECT_EQ(calendar->GetCount(), 8);
    EXPECT_TRUE(dentist->Deleted);
    EXPECT_EQ(dentist->GetID(), 42); // still the phone's entry, to be deleted there
    EXPECT_TRUE(calendar->MatchPhoneIds);
}

TEST_F(DesktopCalendarExchangeTest, SourcesThatGiveNothing)
{
    CopyFixtures(QStringLiteral("picked"));
    CopyFixtures(QStringLiteral("tasks"));
    auto calendar = MakeCalendar(UIQ3.Model);
    TCalls calls;
    // No window with a selection; a picked task folder where a calendar is
    // wanted; a cancelled dialog; a mode of none of those.
    EXPECT_EQ(ImportOutlookCalendarSelected(*calendar, true, calls.Start(), calls.Progress(), calls.Finish()), -2);
    chooser.answer = QStringLiteral("tasks");
    EXPECT_EQ(ImportOutlookCalendarFromFolder(*calendar, false, calls.Start(), calls.Progress(), calls.Finish()),
              -2);
    chooser.answer.clear();
    EXPECT_EQ(ImportOutlookCalendarFromFolder(*calendar, true, calls.Start(), calls.Progress(), calls.Finish()), -2);
    EXPECT_EQ(ImportOutlookCalendar(*calendar, 4, true, calls.Start(), calls.Progress(), calls.Finish()), -2);
    EXPECT_EQ(calls.starts + calls.finishes, 0);

    // A selection led by an item of neither kind imports nothing, after a
    // start and before a finish.
    chooser.active = true;
    chooser.selectionFolder = QStringLiteral("picked");
    chooser.selection = {QStringLiteral("01-note.ics"), QStringLiteral("02-meeting.ics")};
    EXPECT_EQ(ImportOutlookCalendarSelected(*calendar, true, calls.Start(), calls.Progress(), calls.Finish()), 0);
    EXPECT_EQ(calls.starts, 1);
    EXPECT_EQ(calls.finishes, 1);
    EXPECT_EQ(calendar->GetCount(), 0);
    // Without tasks the selection is taken as appointments, and the note is
    // passed over.
    EXPECT_EQ(ImportOutlookCalendarSelected(*calendar, false, calls.Start(), calls.Progress(), calls.Finish()), 1);
    EXPECT_TRUE(Find(*calendar, QStringLiteral("Meeting")));
    // With tasks, a picked task folder alone is enough.
    chooser.answer = QStringLiteral("tasks");
    EXPECT_EQ(ImportOutlookCalendarFromFolder(*calendar, true, calls.Start(), calls.Progress(), calls.Finish()), 2);
}

TEST_F(DesktopCalendarExchangeTest, TaskImportKeepsTasksOnTheComputer)
{
    CopyFixtures(QStringLiteral("tasks"));
    const struct
    {
        Family family;
        bool alarm;
    } rows[] = {{S60, true}, {UIQ2, true}, {S60Third, true}}; // every family's to-dos hold an alarm
    for (const auto &row : rows) {
        auto calendar = MakeCalendar(row.family.Model);
        TCalls calls;
        calendar->MatchPhoneIds = true;
        EXPECT_EQ(ImportOutlookTasksDefault(*calendar, calls.Progress()), 2) << row.family.Name;
        EXPECT_EQ(calls.progress.last(), (std::array<qint32, 3>{2, 2, 1})) << row.family.Name;
        auto *report = dynamic_cast<T7650CalendarToDo *>(Find(*calendar, QStringLiteral("Report")));
        ASSERT_TRUE(report) << row.family.Name;
        EXPECT_EQ(report->GetStorage(), 1) << row.family.Name;
        EXPECT_EQ(report->GetPriority(), 1) << row.family.Name;
        EXPECT_EQ(report->HasAlarm, row.alarm) << row.family.Name;
        EXPECT_TRUE(calendar->MatchPhoneIds);
        // Again: the container keeps one of each, and they still count.
        EXPECT_EQ(ImportOutlookTasksDefault(*calendar, {}), 2);
        EXPECT_EQ(calendar->GetCount(), 2) << row.family.Name;
    }
}

TEST_F(DesktopCalendarExchangeTest, ExportMatchesByStartToTheMinute)
{
    QDir().mkpath(In("default"));
    QFile twin(In("default", "twin.ics"));
    ASSERT_TRUE(twin.open(QIODevice::WriteOnly));
    twin.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nBEGIN:VEVENT\r\nUID:twin\r\n"
               "DTSTAMP:20240101T000000Z\r\nSUMMARY:Review\r\nDTSTART:20300510T100030\r\n"
               "DTEND:20300510T110000\r\nX-KEPT:yes\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    twin.close();
    auto calendar = MakeCalendar(S60.Model);
    const auto add = [&calendar](TDateTime start, const QString &location) {
        auto entry = calendar->CreateEntryByKind(0);
        entry->SetText(QStringLiteral("Review"));
        entry->SetStartDate(start);
        entry->SetEndDate(start + 1.0 / 24);
        entry->Location = location;
        return calendar->AddEntry(std::move(entry));
    };
    T7650CalendarBasicEntry *same = add(At(2030, 5, 10, 10, 0), QStringLiteral("A"));
    T7650CalendarBasicEntry *later = add(At(2030, 5, 10, 10, 1), QStringLiteral("B"));
    ASSERT_TRUE(same && later);
    TCalls calls;
    const qint32 result = ExportOutlookCalendarDefault(*calendar, {later, same}, false, calls.Start(),
                                                       calls.Progress(), calls.Progress(), calls.Finish());
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Files(QStringLiteral("default")).size(), 2);
    // The twin took the entry whose start differs in seconds only, and kept
    // what the mapping does not know.
    QFile updated(In("default", "twin.ics"));
    ASSERT_TRUE(updated.open(QIODevice::ReadOnly));
    const QByteArray bytes = updated.readAll();
    EXPECT_TRUE(bytes.contains("LOCATION:A")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("X-KEPT:yes"));
    EXPECT_TRUE(bytes.contains("CATEGORIES:Meetings"));
    // One matching progress call for the twin, one creation call for the rest,
    // whose index ends at its total.
    ASSERT_EQ(calls.progress.size(), 2);
    EXPECT_EQ(calls.progress[0], (std::array<qint32, 3>{1, 1, 0}));
    EXPECT_EQ(calls.progress[1], (std::array<qint32, 3>{2, 2, 1}));
    EXPECT_EQ(calls.starts, 1);
    EXPECT_EQ(calls.finishes, 1);
}

TEST_F(DesktopCalendarExchangeTest, ARoundTripKeepsRulesAndPriorities)
{
    CopyFixtures(QStringLiteral("default"));
    CopyFixtures(QStringLiteral("tasks"));
    auto calendar = MakeCalendar(S60Third.Model);
    TCalls calls;
    ASSERT_GT(ImportOutlookCalendarDefault(*calendar, true, calls.Start(), calls.Progress(), calls.Finish()), 0);
    // Into empty folders: every entry becomes a new item there.
    const QString target = dir.filePath(QStringLiteral("again"));
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
    registry.WriteString(QStringLiteral("CalendarsFolder"), target);
    const qint32 count = calendar->GetCount();
    EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, true, calls.Start(), calls.Progress(), calls.Progress(),
                                           calls.Finish(), calls.Errors()),
              count);
    EXPECT_TRUE(calls.errors.isEmpty()) << calls.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(calls.progress.last()[0], count);
    EXPECT_EQ(calls.progress.last()[1], count);

    registry.WriteString(QStringLiteral("CalendarsFolder"), target);
    auto again = MakeCalendar(S60Third.Model);
    EXPECT_EQ(ImportOutlookCalendarDefault(*again, true, calls.Start(), calls.Progress(), calls.Finish()), count);
    T7650CalendarBasicEntry *gym = Find(*again, QStringLiteral("Gym"));
    ASSERT_TRUE(gym);
    ASSERT_EQ(gym->RecDays.GetCount(), 2);
    EXPECT_EQ(gym->RecDays.GetDay(0)->Day, 2);
    EXPECT_EQ(gym->RecDays.GetDay(1)->Day, 4);
    auto *report = dynamic_cast<T7650CalendarToDo *>(Find(*again, QStringLiteral("Report")));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->GetPriority(), 1);
    T7650CalendarBasicEntry *invoices = Find(*again, QStringLiteral("Invoices"));
    ASSERT_TRUE(invoices);
    EXPECT_EQ(invoices->RecDays.GetDay(0)->DayNum, 31);
    EXPECT_FALSE(invoices->RepeatForever);
}

// Two to-dos of one text and a task of that text nobody has bound: which
// is its own cannot be told, so neither is written into it and neither
// doubles it; the user hears of both. A to-do that keeps the task's UID
// takes it, and the other becomes a task of its own.
TEST_F(DesktopCalendarExchangeTest, TaskExportLeavesTwinsAloneUntilOneKeepsTheUid)
{
    QDir().mkpath(In("tasks"));
    const QByteArray before = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nBEGIN:VTODO\r\nUID:call\r\n"
                              "DTSTAMP:20240101T000000Z\r\nSUMMARY:Call Bob\r\nPRIORITY:5\r\nEND:VTODO\r\n"
                              "END:VCALENDAR\r\n";
    QFile existing(In("tasks", "call.ics"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write(before);
    existing.close();
    auto calendar = MakeCalendar(S60.Model);
    const auto add = [&calendar](int priority) {
        auto entry = calendar->CreateEntryByKind(6);
        entry->SetText(QStringLiteral("Call Bob"));
        static_cast<T7650CalendarToDo *>(entry.get())->SetPriority(priority);
        static_cast<T7650CalendarToDo *>(entry.get())->SetDueDate(At(2030, 1, 2 + priority));
        return calendar->AddEntry(std::move(entry));
    };
    T7650CalendarBasicEntry *first = add(3);
    T7650CalendarBasicEntry *second = add(1);
    ASSERT_TRUE(first && second);
    first->SetChanged(false);
    QList<T7650CalendarBasicEntry *> list{first, second};
    TCalls creating;
    TCalls matching;
    EXPECT_EQ(ExportOutlookTasks(*calendar, list, exCalendarDefault, creating.Progress(), matching.Progress(),
                                 creating.Errors()),
              0);
    EXPECT_EQ(ReadFile(In("tasks", "call.ics")), before);
    EXPECT_EQ(Files(QStringLiteral("tasks")).size(), 1);
    EXPECT_EQ(creating.errors.size(), 2) << creating.errors.join(u'\n').toStdString();
    EXPECT_TRUE(first->DesktopUid.isEmpty());
    EXPECT_FALSE(first->GetChanged());
    EXPECT_EQ(matching.progress, (QList<std::array<qint32, 3>>{{1, 1, 0}}));

    second->DesktopUid = QStringLiteral("call");
    list = {first, second};
    creating = {};
    EXPECT_EQ(ExportOutlookTasksDefault(*calendar, list, creating.Progress(), matching.Progress()), 2);
    EXPECT_EQ(list, (QList<T7650CalendarBasicEntry *>{first}));
    EXPECT_TRUE(ReadFile(In("tasks", "call.ics")).contains("PRIORITY:1"));
    EXPECT_EQ(Files(QStringLiteral("tasks")).size(), 2);
    EXPECT_EQ(creating.progress, (QList<std::array<qint32, 3>>{{2, 2, 1}}));
    // The new task is the first to-do's from now on.
    EXPECT_FALSE(first->DesktopUid.isEmpty());
    EXPECT_FALSE(first->GetChanged());
}

TEST_F(DesktopCalendarExchangeTest, CancelsAndEmptyLists)
{
    CopyFixtures(QStringLiteral("default"));
    auto calendar = MakeCalendar(S60.Model);
    TCalls calls;
    // Nothing to export: -2 between a start and a finish.
    EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, false, calls.Start(), calls.Progress(), calls.Progress(),
                                           calls.Finish()),
              -2);
    EXPECT_EQ(calls.starts, 1);
    EXPECT_EQ(calls.finishes, 1);

    auto entry = calendar->CreateEntryByKind(0);
    entry->SetText(QStringLiteral("New one"));
    entry->SetStartDate(At(2030, 7, 1, 9));
    calendar->AddEntry(std::move(entry));
    const QStringList before = Files(QStringLiteral("default"));
    // A cancel while matching: no item is written, nothing is created.
    TCalls cancelling;
    cancelling.cancelAt = 2;
    EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, false, cancelling.Start(), cancelling.Progress(),
                                           cancelling.Progress(), cancelling.Finish()),
              -2);
    EXPECT_EQ(cancelling.progress.size(), 2);
    EXPECT_EQ(cancelling.finishes, 1);
    EXPECT_EQ(Files(QStringLiteral("default")), before);

    // A cancel in the first import pass ends the import there.
    auto importing = MakeCalendar(S60.Model);
    TCalls stop;
    stop.cancelAt = 3;
    EXPECT_EQ(ImportOutlookCalendarDefault(*importing, false, stop.Start(), stop.Progress(), stop.Finish()), 3);
    EXPECT_EQ(stop.finishes, 1);
}

TEST_F(DesktopCalendarExchangeTest, AFailedSaveIsReportedAndNotCounted)
{
    // A file where the default folder should be: no item can be saved.
    QDir().mkpath(Root());
    QFile blocker(In("default"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto calendar = MakeCalendar(S60.Model);
    auto entry = calendar->CreateEntryByKind(0);
    entry->SetText(QStringLiteral("Nowhere"));
    entry->SetStartDate(At(2030, 7, 1, 9));
    calendar->AddEntry(std::move(entry));
    TCalls calls;
    EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, false, calls.Start(), calls.Progress(), calls.Progress(),
                                           calls.Finish(), calls.Errors()),
              0);
    ASSERT_EQ(calls.errors.size(), 1);
    EXPECT_TRUE(calls.errors.first().contains(QLatin1String("default"))) << calls.errors.first().toStdString();
}

TEST_F(DesktopCalendarExchangeTest, NewItemsOfAPickedFolderAreMovedThere)
{
    QDir().mkpath(In("work"));
    chooser.answer = QStringLiteral("work");
    auto calendar = MakeCalendar(S60.Model);
    auto entry = calendar->CreateEntryByKind(0);
    entry->SetText(QStringLiteral("Planning"));
    entry->SetStartDate(At(2030, 7, 1, 9));
    calendar->AddEntry(std::move(entry));
    TCalls calls;
    EXPECT_EQ(ExportOutlookCalendarToFolder(*calendar, {}, false, calls.Start(), calls.Progress(), calls.Progress(),
                                            calls.Finish()),
              1);
    EXPECT_TRUE(Files(QStringLiteral("default")).isEmpty());
    EXPECT_EQ(Files(QStringLiteral("work")).size(), 1);
}

TEST(DesktopCalendarHelpers, WholeMinutesOf)
{
    const struct
    {
        TDateTime difference;
        qint32 minutes;
    } rows[] = {
        {0, 0},
        {15.0 / 1440, 15},
        {1 + 2.0 / 24 + 5.0 / 1440 + 30.0 / 86400, 1565}, // seconds are dropped
        {2.5, 3600},
        {-15.0 / 1440, 15},      // the time of day counts forward
        {-1 - 15.0 / 1440, 65535 * 1440 + 15}, // days as an unsigned 16-bit value
    };
    for (const auto &row : rows)
        EXPECT_EQ(WholeMinutesOf(row.difference), row.minutes) << row.difference;
    EXPECT_EQ(DesktopCategoriesOf(0), QStringLiteral("Meetings"));
    EXPECT_EQ(DesktopCategoriesOf(5), QStringLiteral("AllDayEvents"));
    EXPECT_TRUE(DesktopCategoriesOf(6).isEmpty());
}

namespace {

// What libical reads in a written calendar file: the first item's kind,
// its rule as text, its EXDATEs and whether its dates are days.
struct TReadBack
{
    QString kind;
    QString rule;
    QStringList exdates;
    bool hasStart = false;
    bool startIsDate = false;
    QString start, end, due;
};

QString TimeText(icaltimetype t)
{
    return QString::fromLatin1(icaltime_as_ical_string(t));
}

std::map<QString, TReadBack> ReadBackWithLibical(const QStringList &paths)
{
    std::map<QString, TReadBack> items;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        icalcomponent *root = icalparser_parse_string(file.readAll().constData());
        if (!root)
            continue;
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
            TReadBack item;
            item.kind = QString::fromLatin1(icalcomponent_kind_to_string(icalcomponent_isa(c)));
            if (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
                struct icalrecurrencetype rule = icalproperty_get_rrule(p);
                item.rule = QString::fromLatin1(icalrecurrencetype_as_string(&rule));
            }
            for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
                 p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY))
                item.exdates << TimeText(icalproperty_get_exdate(p));
            if (icalproperty *p = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY)) {
                item.hasStart = true;
                item.startIsDate = icalproperty_get_dtstart(p).is_date;
                item.start = TimeText(icalproperty_get_dtstart(p));
            }
            if (icalproperty *p = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY))
                item.end = TimeText(icalproperty_get_dtend(p));
            if (icalproperty *p = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY))
                item.due = TimeText(icalproperty_get_due(p));
            items[QString::fromUtf8(icalcomponent_get_summary(c))] = item;
            break;
        }
        icalcomponent_free(root);
    }
    return items;
}

} // namespace

// What the phone shows goes out whole: the exception days, every day of a
// monthly rule, a day note as the day it belongs to, and a task whose due
// day has passed without a start after it.
TEST_F(DesktopCalendarExchangeTest, AnExportKeepsWhatThePhoneShows)
{
    auto calendar = MakeCalendar(S60.Model);
    auto rent = calendar->CreateEntryByKind(0);
    rent->SetText(QStringLiteral("Rent"));
    rent->SetStartDate(At(2030, 5, 1, 8));
    rent->SetEndDate(At(2030, 5, 1, 9));
    rent->IsRepeating = true;
    rent->Recurrence = 3;
    rent->Interval = 1;
    rent->RepeatForever = true;
    for (const int dayNum : {1, 31}) {
        std::unique_ptr<TRecDay> day = rent->RecDays.NewDay();
        day->DayNum = dayNum;
        rent->RecDays.AddDay(std::move(day));
    }
    rent->Exceptions.AddUnique(qint32(At(2030, 7, 1)));
    rent->HasExceptions = true;
    ASSERT_TRUE(calendar->AddEntry(std::move(rent)));
    auto paid = calendar->CreateEntryByKind(6);
    paid->SetText(QStringLiteral("Pay the old bill"));
    static_cast<T7650CalendarToDo *>(paid.get())->SetDueDate(At(2019, 3, 1));
    ASSERT_TRUE(calendar->AddEntry(std::move(paid)));
    TCalls calls;
    ASSERT_EQ(ExportOutlookCalendarDefault(*calendar, {}, true, calls.Start(), calls.Progress(), calls.Progress(),
                                           calls.Finish(), calls.Errors()),
              2);

    // A day note exists on UIQ 2 phones only.
    auto uiq2 = MakeCalendar(UIQ2.Model);
    auto note = uiq2->CreateEntryByKind(4);
    note->SetText(QStringLiteral("Mum's birthday"));
    note->SetStartDate(At(2030, 6, 14));
    note->SetEndDate(At(2030, 6, 14));
    ASSERT_EQ(note->GetEntryKind(), 4);
    ASSERT_TRUE(uiq2->AddEntry(std::move(note)));
    ASSERT_EQ(ExportOutlookCalendarDefault(*uiq2, {}, false, calls.Start(), calls.Progress(), calls.Progress(),
                                           calls.Finish(), calls.Errors()),
              1);
    EXPECT_TRUE(calls.errors.isEmpty()) << calls.errors.join(QLatin1Char('\n')).toStdString();

    QStringList paths;
    for (const QString &folder : {QStringLiteral("default"), QStringLiteral("tasks")})
        for (const QString &file : Files(folder))
            paths << In(folder, file);
    const std::map<QString, TReadBack> items = ReadBackWithLibical(paths);
    ASSERT_EQ(items.size(), 3u);

    const TReadBack &readRent = items.at(QStringLiteral("Rent"));
    EXPECT_EQ(readRent.rule, QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=1,-1"));
    EXPECT_EQ(readRent.exdates, QStringList{QStringLiteral("20300701T080000")});

    const TReadBack &readNote = items.at(QStringLiteral("Mum's birthday"));
    EXPECT_TRUE(readNote.startIsDate);
    EXPECT_EQ(readNote.start, QStringLiteral("20300614"));
    EXPECT_EQ(readNote.end, QStringLiteral("20300615"));

    const TReadBack &readTask = items.at(QStringLiteral("Pay the old bill"));
    EXPECT_EQ(readTask.kind, QStringLiteral("VTODO"));
    EXPECT_EQ(readTask.due, QStringLiteral("20190301"));
    EXPECT_FALSE(readTask.hasStart) << readTask.start.toStdString();
}

// "The last Friday" comes in as the last, also from a start on the fourth
// Friday of a month that has four; the exception days come with the rule.
TEST_F(DesktopCalendarExchangeTest, AnImportKeepsTheLastWeekdayAndTheExceptions)
{
    QDir().mkpath(In("default"));
    QFile file(In("default", "club.ics"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nBEGIN:VEVENT\r\nUID:club\r\n"
               "DTSTAMP:20240101T000000Z\r\nSUMMARY:Club\r\nDTSTART:20240223T180000\r\n"
               "DTEND:20240223T200000\r\nRRULE:FREQ=MONTHLY;BYDAY=-1FR\r\n"
               "EXDATE:20240329T180000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    file.close();
    auto calendar = MakeCalendar(S60.Model);
    TCalls calls;
    ASSERT_EQ(ImportOutlookCalendarDefault(*calendar, false, calls.Start(), calls.Progress(), calls.Finish()), 1);
    T7650CalendarBasicEntry *club = Find(*calendar, QStringLiteral("Club"));
    ASSERT_TRUE(club);
    EXPECT_EQ(club->GetRecurrenceType(), 4);
    ASSERT_EQ(club->RecDays.GetCount(), 1);
    EXPECT_EQ(club->RecDays.GetDay(0)->Day, 5);
    EXPECT_EQ(club->RecDays.GetDay(0)->Week, 5);
    EXPECT_EQ(club->Exceptions.Values(), QList<qint32>{qint32(At(2024, 3, 29))});
}

// A file too large to be a calendar item is passed over, and the import's
// report says which; so is an item no phone can repeat as its file says
// (the N-th working day of a month).
TEST_F(DesktopCalendarExchangeTest, AnImportReportsTheFilesItPassedOver)
{
    CopyFixtures(QStringLiteral("default"));
    QFile huge(In("default", "huge.ics"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("BEGIN:VCALENDAR\r\n");
    ASSERT_TRUE(huge.resize(qint64(8) * 1024 * 1024 + 1));
    huge.close();
    auto calendar = MakeCalendar(S60.Model);
    TCalls calls;
    const qint32 imported = ImportOutlookCalendarDefault(*calendar, false, calls.Start(), calls.Progress(),
                                                         calls.Finish(), calls.Errors());
    EXPECT_GT(imported, 0);
    ASSERT_EQ(calls.errors.size(), 2) << calls.errors.join(u'\n').toStdString();
    EXPECT_TRUE(calls.errors.first().contains(QStringLiteral("huge.ics"))) << calls.errors.first().toStdString();
    EXPECT_TRUE(calls.errors.last().contains(QStringLiteral("\"Payday\""))) << calls.errors.last().toStdString();
}

// Reading a folder of many files libical is slow on takes minutes: the
// import's progress shows during the reading, and its cancel ends it at
// once, bringing nothing in and saying why. Run in a child process that a
// bound ends, so that a reading that cannot be cancelled fails the test
// instead of holding it up.
TEST_F(DesktopCalendarExchangeTest, TheFolderReadingOfAnImportCanBeCancelled)
{
    QByteArray slow;
    for (int i = 0; i < 9900; ++i)
        slow += "DTSTART:bad\r\n";
    // About half a second each, a minute and more in all.
    for (int i = 0; i < 150; ++i) {
        QFile file(In("default", QStringLiteral("slow%1.ics").arg(i, 3, 10, QLatin1Char('0'))));
        ASSERT_TRUE(QDir().mkpath(In("default")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nBEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Slow\r\n"
                   "DTSTART:20240510T100000\r\n" + slow + "END:VEVENT\r\nEND:VCALENDAR\r\n");
    }
    // The cancelled import ends well within a second.
    constexpr unsigned BoundSeconds = 30;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::alarm(BoundSeconds);
            auto calendar = MakeCalendar(S60.Model);
            TCalls calls;
            calls.cancelAt = 1;
            const qint32 imported = ImportOutlookCalendarDefault(*calendar, false, calls.Start(), calls.Progress(),
                                                                 calls.Finish(), calls.Errors());
            const bool told = calls.errors.filter(QStringLiteral("cancelled")).size() == 1;
            if (imported > 0 || !told)
                std::fprintf(stderr, "%d imported; %s\n", imported, qPrintable(calls.errors.join(u'\n')));
            std::_Exit(imported <= 0 && told ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Exporting the calendar and importing the folder again adds nothing and
// changes nothing: every kind comes back as itself with its times, alarm
// and repeat rule, and the phone's own entries stay the phone's, with
// nothing to write to it. The import is reached as the calendar window
// reaches it.
TEST_F(DesktopCalendarExchangeTest, AnExportImportedAgainAddsAndChangesNothing)
{
    for (const Family &family : {S60, UIQ3}) {
        SCOPED_TRACE(family.Name);
        QDir(Root()).removeRecursively();
        auto calendar = MakeCalendar(family.Model);
        AddRoundTripEntries(*calendar);
        const bool withTasks = calendar->ModelIsSymbian9;
        const QMap<QString, QByteArray> before = RoundTripRecords(*calendar);
        TCalls calls;
        ASSERT_EQ(ExportOutlookCalendar(*calendar, {}, exCalendarDefault, calls.Start(), calls.Progress(),
                                        calls.Progress(), calls.Finish(), withTasks, calls.Errors()),
                  withTasks ? calendar->GetCount() : calendar->GetCount() - 1);
        EXPECT_TRUE(calls.errors.isEmpty()) << calls.errors.join(QLatin1Char('\n')).toStdString();

        ImportOutlookCalendar(*calendar, exCalendarDefault, withTasks, calls.Start(), calls.Progress(),
                              calls.Finish());
        const QMap<QString, QByteArray> after = RoundTripRecords(*calendar);
        EXPECT_EQ(after.keys(), before.keys());
        // Each entry now knows its item: bookkeeping, which changes nothing
        // else (the records compared leave it out).
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(after.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
        for (int i = 0; i < calendar->GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = calendar->GetEntry(i);
            const bool wentOut = withTasks || entry->GetEntryKind() < 6;
            EXPECT_EQ(!entry->DesktopUid.isEmpty(), wentOut) << entry->GetText().toStdString();
        }
        EXPECT_TRUE(calendar->MatchPhoneIds);
    }
}

// An untimed entry over several days ends, in the file, at the start of the
// day after its last one, as DATE ends do; such an end reads back as the
// day before it.
TEST_F(DesktopCalendarExchangeTest, AnAllDayItemEndsTheDayAfterItsLastDay)
{
    auto calendar = MakeCalendar(S60.Model);
    auto trip = calendar->CreateEntryByKind(cekMemo);
    trip->SetText(QStringLiteral("Trip"));
    trip->SetStartDate(At(2030, 6, 4));
    trip->SetEndDate(At(2030, 6, 6));
    ASSERT_TRUE(calendar->AddEntry(std::move(trip)));
    TCalls calls;
    ASSERT_EQ(ExportOutlookCalendarDefault(*calendar, {}, false, calls.Start(), calls.Progress(), calls.Progress(),
                                           calls.Finish(), calls.Errors()),
              1);
    QStringList paths;
    for (const QString &file : Files(QStringLiteral("default")))
        paths << In(QStringLiteral("default"), file);
    const std::map<QString, TReadBack> items = ReadBackWithLibical(paths);
    ASSERT_EQ(items.count(QStringLiteral("Trip")), 1u);
    EXPECT_TRUE(items.at(QStringLiteral("Trip")).startIsDate);
    EXPECT_EQ(items.at(QStringLiteral("Trip")).start, QStringLiteral("20300604"));
    EXPECT_EQ(items.at(QStringLiteral("Trip")).end, QStringLiteral("20300607"));

    QFile file(In("default", "fair.ics"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nBEGIN:VEVENT\r\nUID:fair\r\n"
               "DTSTAMP:20240101T000000Z\r\nSUMMARY:Fair\r\nDTSTART;VALUE=DATE:20300910\r\n"
               "DTEND;VALUE=DATE:20300913\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    file.close();
    auto reading = MakeCalendar(S60.Model);
    ImportOutlookCalendarDefault(*reading, false, calls.Start(), calls.Progress(), calls.Finish());
    T7650CalendarBasicEntry *fair = Find(*reading, QStringLiteral("Fair"));
    ASSERT_TRUE(fair);
    EXPECT_EQ(fair->GetEntryKind(), cekMemo);
    EXPECT_EQ(Show(fair->GetStartDate()), Show(At(2030, 9, 10)));
    EXPECT_EQ(Show(fair->GetEndDate()), Show(At(2030, 9, 12)));
}
