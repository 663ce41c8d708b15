// The exchange with the desktop calendar folder over files other programs
// wrote (tests/data/platform/calendar): what they say comes in whole or is
// told, and an export back into them writes what they meant, as Python's
// icalendar (with dateutil for the repeats) reads it.

#include "CalendarTestSupport.h"

#include "platform/DesktopCalendar.h"
#include "platform/DesktopContacts.h"
#include "platform/Registry.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "support/LocalZone.h"
#include "support/PythonModule.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace CalendarTest;
using Zandrel::Registry;

namespace {

QString Fixture(const QString &name)
{
    return QStringLiteral(ZANDREL_TEST_DATA "/platform/calendar/") + name;
}

// Every VEVENT and VTODO of the files as icalendar reads them: its
// summary, start and end (UTC when the file gave a zone or UTC, else the
// wall time), due day, rule, alarms and, for a rule with an end, every
// time dateutil makes of it.
QJsonArray ReadWithIcalendar(const QStringList &paths)
{
    const QString python3 = PythonWithModule(QStringLiteral("icalendar"));
    if (python3.isEmpty())
        return {};
    const char *script = R"(
import json, sys, icalendar, datetime
from dateutil.rrule import rrulestr
def when(v):
    if v is None: return ''
    d = v.dt
    if isinstance(d, datetime.datetime):
        if d.tzinfo is not None:
            d = d.astimezone(datetime.timezone.utc)
            return d.strftime('%Y-%m-%dT%H:%MZ')
        return d.strftime('%Y-%m-%dT%H:%M')
    return d.strftime('%Y-%m-%d')
out = []
for path in sys.argv[1:]:
    with open(path, 'rb') as f:
        cal = icalendar.Calendar.from_ical(f.read())
    for c in cal.walk():
        if c.name not in ('VEVENT', 'VTODO'):
            continue
        rule = c.get('rrule')
        times = []
        if rule is not None and ('COUNT' in rule or 'UNTIL' in rule):
            start = c.get('dtstart').dt
            times = [t.strftime('%Y-%m-%d') for t in rrulestr(rule.to_ical().decode(), dtstart=start)]
        out.append({'kind': c.name, 'summary': str(c.get('summary')), 'start': when(c.get('dtstart')),
                    'end': when(c.get('dtend')), 'due': when(c.get('due')),
                    'rrule': rule.to_ical().decode() if rule is not None else '', 'times': times,
                    'alarms': len(c.walk('VALARM'))})
print(json.dumps(out))
)";
    QProcess python;
    python.start(python3, QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + paths);
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().constData();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

QJsonObject BySummary(const QJsonArray &items, const QString &summary)
{
    for (const QJsonValue &item : items)
        if (item.toObject()[QStringLiteral("summary")].toString() == summary)
            return item.toObject();
    return {};
}

class TCollected
{
public:
    TDesktopCalendarErrorText Sink()
    {
        return [this](const QString &line) { Lines << line; };
    }
    QStringList Lines;
};

class DesktopCalendarForeignFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseRoot(Root());
    }
    void TearDown() override
    {
        Registry registry;
        registry.DeleteKey(QStringLiteral("Software\\Zandrel\\Desktop"));
    }
    void UseRoot(const QString &root)
    {
        Registry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
        registry.WriteString(QStringLiteral("CalendarsFolder"), root);
    }

    QString Root() const { return dir.filePath(QStringLiteral("calendars")); }
    QString In(const QString &folder, const QString &file = {}) const
    {
        return file.isEmpty() ? Root() + QLatin1Char('/') + folder : Root() + QLatin1Char('/') + folder + QLatin1Char('/') + file;
    }
    void Copy(const QStringList &names, const QString &folder = QStringLiteral("default"))
    {
        QDir().mkpath(In(folder));
        for (const QString &name : names)
            ASSERT_TRUE(QFile::copy(Fixture(name), In(folder, name))) << name.toStdString();
    }
    QStringList Paths(const QString &folder = QStringLiteral("default")) const
    {
        QStringList paths;
        for (const QString &name : QDir(In(folder)).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name))
            paths << In(folder, name);
        return paths;
    }
    qint32 Import(TSymbianCalendar &calendar, TCollected &told, bool withTasks = false)
    {
        return ImportOutlookCalendarDefault(calendar, withTasks, {}, {}, {}, told.Sink());
    }
    // Each export writes every bound entry into its item as one never
    // exchanged, so that the files show what the writer makes of them.
    qint32 Export(TSymbianCalendar &calendar, TCollected &told, bool withTasks = false)
    {
        ForgetLastExchanges(calendar);
        return ExportOutlookCalendarDefault(calendar, {}, withTasks, {}, {}, {}, {}, told.Sink());
    }

    const TLocalZone berlin{"Europe/Berlin"};
    QTemporaryDir dir;
};

} // namespace

// Weekly ×6 and every second day ×3 came in as daily for ever, and went
// back into the user's files as FREQ=DAILY.
TEST_F(DesktopCalendarForeignFilesTest, ACountComesInAsItsEndAndGoesBackInItsOwnFrequency)
{
    Copy({QStringLiteral("google-weekly-count.ics"), QStringLiteral("thunderbird-second-day-count.ics")});
    auto calendar = MakeCalendar(S60.Model);
    TCollected told;
    ASSERT_EQ(Import(*calendar, told), 2) << told.Lines.join('\n').toStdString();
    const auto check = [](TSymbianCalendar &calendar) {
        T7650CalendarBasicEntry *gym = calendar.FindByText(QStringLiteral("Gym"));
        ASSERT_TRUE(gym);
        EXPECT_EQ(gym->GetRecurrenceType(), 2);
        EXPECT_EQ(gym->Interval, 1);
        EXPECT_FALSE(gym->RepeatForever);
        EXPECT_EQ(DatePart(gym->RepEndDate), QDate(2030, 6, 14));
        EXPECT_EQ(Show(gym->GetStartDate()), Show(At(2030, 5, 10, 10)));
        T7650CalendarBasicEntry *physio = calendar.FindByText(QStringLiteral("Physio"));
        ASSERT_TRUE(physio);
        EXPECT_EQ(physio->GetRecurrenceType(), 1);
        EXPECT_EQ(physio->Interval, 2);
        EXPECT_FALSE(physio->RepeatForever);
        EXPECT_EQ(DatePart(physio->RepEndDate), QDate(2030, 5, 17));
    };
    check(*calendar);

    // Back into the same files: the same times, as another reader counts them.
    ASSERT_EQ(Export(*calendar, told), 2) << told.Lines.join('\n').toStdString();
    EXPECT_TRUE(told.Lines.isEmpty()) << told.Lines.join('\n').toStdString();
    ASSERT_EQ(Paths().size(), 2);
    const QJsonArray items = ReadWithIcalendar(Paths());
    if (items.isEmpty())
        GTEST_SKIP() << "python3-icalendar is not installed";
    const QJsonObject gym = BySummary(items, QStringLiteral("Gym"));
    EXPECT_TRUE(gym[QStringLiteral("rrule")].toString().startsWith(QLatin1String("FREQ=WEEKLY"))) << gym[QStringLiteral("rrule")].toString().toStdString();
    EXPECT_EQ(gym[QStringLiteral("times")].toArray().size(), 6);
    EXPECT_EQ(gym[QStringLiteral("times")].toArray().last().toString(), QStringLiteral("2030-06-14"));
    const QJsonObject physio = BySummary(items, QStringLiteral("Physio"));
    EXPECT_TRUE(physio[QStringLiteral("rrule")].toString().startsWith(QLatin1String("FREQ=DAILY;")))
        << physio[QStringLiteral("rrule")].toString().toStdString();
    EXPECT_TRUE(physio[QStringLiteral("rrule")].toString().contains(QLatin1String(";INTERVAL=2")));
    QStringList physioTimes;
    for (const QJsonValue &time : physio[QStringLiteral("times")].toArray())
        physioTimes << time.toString();
    EXPECT_EQ(physioTimes, (QStringList{QStringLiteral("2030-05-13"), QStringLiteral("2030-05-15"), QStringLiteral("2030-05-17")}));
    // Physio stays in its zone, Gym in UTC.
    EXPECT_EQ(physio[QStringLiteral("start")].toString(), QStringLiteral("2030-05-13T15:00Z"));
    EXPECT_EQ(gym[QStringLiteral("start")].toString(), QStringLiteral("2030-05-10T08:00Z"));

    auto again = MakeCalendar(S60.Model);
    ASSERT_EQ(Import(*again, told), 2);
    check(*again);
}

// The last day of the month (day 31 of a monthly rule) went out as
// BYMONTHDAY=31, which other calendars skip in every shorter month.
TEST_F(DesktopCalendarForeignFilesTest, TheLastDayOfTheMonthGoesOutAsTheLastDayOfEveryMonth)
{
    auto calendar = MakeCalendar(S60.Model);
    auto rent = calendar->CreateEntryByKind(0);
    rent->SetText(QStringLiteral("Rent"));
    rent->SetStartDate(At(2031, 10, 31, 8));
    rent->SetEndDate(At(2031, 10, 31, 9));
    rent->IsRepeating = true;
    rent->Recurrence = 3;
    rent->Interval = 1;
    rent->RepeatForever = false;
    rent->RepStartDate = At(2031, 10, 31, 8);
    rent->RepEndDate = At(2032, 3, 31);
    std::unique_ptr<TRecDay> last = rent->RecDays.NewDay();
    last->DayNum = 31;
    rent->RecDays.AddDay(std::move(last));
    ASSERT_TRUE(calendar->AddEntry(std::move(rent)));
    TCollected told;
    ASSERT_EQ(Export(*calendar, told), 1) << told.Lines.join('\n').toStdString();

    const QJsonArray items = ReadWithIcalendar(Paths());
    if (items.isEmpty())
        GTEST_SKIP() << "python3-icalendar is not installed";
    const QJsonObject read = BySummary(items, QStringLiteral("Rent"));
    EXPECT_TRUE(read[QStringLiteral("rrule")].toString().contains(QLatin1String("BYMONTHDAY=-1")))
        << read[QStringLiteral("rrule")].toString().toStdString();
    QStringList times;
    for (const QJsonValue &time : read[QStringLiteral("times")].toArray())
        times << time.toString();
    EXPECT_EQ(times, (QStringList{QStringLiteral("2031-10-31"), QStringLiteral("2031-11-30"),
                                  QStringLiteral("2031-12-31"), QStringLiteral("2032-01-31"),
                                  QStringLiteral("2032-02-29"), QStringLiteral("2032-03-31")}));

    // And back in as the same day.
    auto again = MakeCalendar(S60.Model);
    ASSERT_EQ(Import(*again, told), 1);
    T7650CalendarBasicEntry *back = again->FindByText(QStringLiteral("Rent"));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->RecDays.GetCount(), 1);
    EXPECT_EQ(back->RecDays.GetDay(0)->DayNum, 31);
}

// "Eastern Standard Time" came in as a floating time, hours off, and went
// back into the file as one.
TEST_F(DesktopCalendarForeignFilesTest, OutlookZonesComeInAtTheirMomentAndStayInTheFile)
{
    Copy({QStringLiteral("outlook-eastern.ics"), QStringLiteral("outlook-custom-zone.ics")});
    auto calendar = MakeCalendar(S60.Model);
    TCollected told;
    ASSERT_EQ(Import(*calendar, told), 2) << told.Lines.join('\n').toStdString();
    const auto check = [](TSymbianCalendar &calendar) {
        T7650CalendarBasicEntry *budget = calendar.FindByText(QStringLiteral("Budget review"));
        ASSERT_TRUE(budget);
        EXPECT_EQ(Show(budget->GetStartDate()), Show(At(2030, 5, 10, 15)));
        EXPECT_EQ(Show(budget->GetEndDate()), Show(At(2030, 5, 10, 16)));
        EXPECT_TRUE(budget->GetHasAlarm());
        EXPECT_EQ(Show(budget->GetAlarmDateTime()), Show(At(2030, 5, 10, 14, 45)));
        T7650CalendarBasicEntry *tokyo = calendar.FindByText(QStringLiteral("Call with Tokyo"));
        ASSERT_TRUE(tokyo);
        EXPECT_EQ(Show(tokyo->GetStartDate()), Show(At(2030, 5, 10, 11)));
    };
    check(*calendar);

    ASSERT_EQ(Export(*calendar, told), 2);
    EXPECT_TRUE(told.Lines.isEmpty()) << told.Lines.join('\n').toStdString();
    ASSERT_EQ(Paths().size(), 2);
    // The times the phone holds are the files' own: their lines stay as
    // they were.
    const QByteArray eastern = ReadFile(In(QStringLiteral("default"), QStringLiteral("outlook-eastern.ics")));
    EXPECT_TRUE(eastern.contains("DTSTART;TZID=\"Eastern Standard Time\":20300510T090000\r\n")) << eastern.constData();
    EXPECT_TRUE(eastern.contains("X-MICROSOFT-CDO-BUSYSTATUS:BUSY"));
    const QJsonArray items = ReadWithIcalendar(Paths());
    if (items.isEmpty())
        GTEST_SKIP() << "python3-icalendar is not installed";
    EXPECT_EQ(BySummary(items, QStringLiteral("Budget review"))[QStringLiteral("start")].toString(),
              QStringLiteral("2030-05-10T13:00Z"));
    EXPECT_EQ(BySummary(items, QStringLiteral("Budget review"))[QStringLiteral("end")].toString(),
              QStringLiteral("2030-05-10T14:00Z"));
    EXPECT_EQ(BySummary(items, QStringLiteral("Call with Tokyo"))[QStringLiteral("start")].toString(),
              QStringLiteral("2030-05-10T09:00Z"));

    auto again = MakeCalendar(S60.Model);
    ASSERT_EQ(Import(*again, told), 2);
    check(*again);
}

// An item whose zone nobody knows or whose rule has no phone's form is
// told by name and not taken in; an entry that matches it leaves its file
// byte for byte as it was, and the user hears which.
TEST_F(DesktopCalendarForeignFilesTest, AnItemNotUnderstoodIsToldAndItsFileLeftAsItIs)
{
    Copy({QStringLiteral("unknown-zone.ics"), QStringLiteral("other-rule.ics")});
    const QByteArray zoneBefore = ReadFile(In(QStringLiteral("default"), QStringLiteral("unknown-zone.ics")));
    const QByteArray ruleBefore = ReadFile(In(QStringLiteral("default"), QStringLiteral("other-rule.ics")));
    auto calendar = MakeCalendar(S60.Model);
    TCollected told;
    EXPECT_EQ(Import(*calendar, told), 0);
    EXPECT_EQ(calendar->GetCount(), 0);
    ASSERT_EQ(told.Lines.size(), 2) << told.Lines.join('\n').toStdString();
    EXPECT_EQ(told.Lines.filter(QStringLiteral("\"Rover check\"")).size(), 1);
    EXPECT_EQ(told.Lines.filter(QStringLiteral("Olympus Mons Time")).size(), 1);
    EXPECT_EQ(told.Lines.filter(QStringLiteral("\"Jour fixe\"")).size(), 1);

    // The phone holds entries of the same subjects and starts.
    for (const auto &[subject, start] : {std::pair{QStringLiteral("Rover check"), At(2030, 5, 10, 9)},
                                         std::pair{QStringLiteral("Jour fixe"), At(2030, 5, 6, 9)}}) {
        auto entry = calendar->CreateEntryByKind(cekMeeting);
        entry->SetText(subject);
        entry->SetStartDate(start);
        entry->SetEndDate(start + 1.0 / 24);
        ASSERT_TRUE(calendar->AddEntry(std::move(entry)));
    }
    told.Lines.clear();
    EXPECT_EQ(Export(*calendar, told), 0);
    EXPECT_EQ(ReadFile(In(QStringLiteral("default"), QStringLiteral("unknown-zone.ics"))), zoneBefore);
    EXPECT_EQ(ReadFile(In(QStringLiteral("default"), QStringLiteral("other-rule.ics"))), ruleBefore);
    EXPECT_EQ(Paths().size(), 2);
    ASSERT_EQ(told.Lines.size(), 2) << told.Lines.join('\n').toStdString();
    EXPECT_EQ(told.Lines.filter(QStringLiteral("left as it is")).size(), 2);
}

// An entry timed in the hour a change to summer time skips went out with no
// DTSTART, DTEND or alarm, and a file's floating time there was passed
// over: both are the moment the time reaches, and an export again finds
// the item it wrote.
TEST_F(DesktopCalendarForeignFilesTest, ATimeInTheSkippedHourGoesOutAndComesInAsTheMomentItReaches)
{
    for (const Family &family : {S60, UIQ3}) {
        SCOPED_TRACE(family.Name);
        QDir(Root()).removeRecursively();
        auto calendar = MakeCalendar(family.Model);
        auto entry = calendar->CreateEntryByKind(family.Model == UIQ3.Model ? cekAppointment : cekMeeting);
        entry->SetText(QStringLiteral("Night shift"));
        entry->SetStartDate(At(2030, 3, 31, 2, 30));
        entry->SetEndDate(At(2030, 3, 31, 4, 0));
        entry->SetHasAlarm(true);
        entry->SetAlarmDateTime(At(2030, 3, 31, 2, 15));
        ASSERT_TRUE(calendar->AddEntry(std::move(entry)));
        TCollected told;
        ASSERT_EQ(Export(*calendar, told), 1);
        EXPECT_TRUE(told.Lines.isEmpty()) << told.Lines.join('\n').toStdString();
        ASSERT_EQ(Paths().size(), 1);
        const QByteArray bytes = ReadFile(Paths().first());
        EXPECT_TRUE(bytes.contains("DTSTART:20300331T033000\r\n")) << bytes.constData();
        EXPECT_TRUE(bytes.contains("DTEND:20300331T040000\r\n")) << bytes.constData();
        EXPECT_TRUE(bytes.contains("TRIGGER:-PT15M\r\n")) << bytes.constData();
        // Once more: the same file, no second one.
        ASSERT_EQ(Export(*calendar, told), 1);
        EXPECT_EQ(Paths().size(), 1);

        const QJsonArray items = ReadWithIcalendar(Paths());
        if (!items.isEmpty()) {
            const QJsonObject shift = BySummary(items, QStringLiteral("Night shift"));
            EXPECT_EQ(shift[QStringLiteral("start")].toString(), QStringLiteral("2030-03-31T03:30"));
            EXPECT_EQ(shift[QStringLiteral("alarms")].toInt(), 1);
        }
        auto again = MakeCalendar(family.Model);
        ASSERT_EQ(Import(*again, told), 1);
        T7650CalendarBasicEntry *shift = again->FindByText(QStringLiteral("Night shift"));
        ASSERT_TRUE(shift);
        EXPECT_EQ(Show(shift->GetStartDate()), Show(At(2030, 3, 31, 3, 30)));
        EXPECT_EQ(Show(shift->GetEndDate()), Show(At(2030, 3, 31, 4, 0)));
        EXPECT_TRUE(shift->GetHasAlarm());
    }

    // A floating time there, as a planner wrote it.
    QDir(Root()).removeRecursively();
    Copy({QStringLiteral("dst-gap.ics")});
    auto calendar = MakeCalendar(S60.Model);
    TCollected told;
    ASSERT_EQ(Import(*calendar, told), 1) << told.Lines.join('\n').toStdString();
    T7650CalendarBasicEntry *handover = calendar->FindByText(QStringLiteral("Night shift handover"));
    ASSERT_TRUE(handover);
    EXPECT_EQ(Show(handover->GetStartDate()), Show(At(2030, 3, 31, 3, 30)));
}

// A to-do's alarm goes out from a Series 60 phone too; an undated to-do
// goes out with no due day (it went out due 30 December 1899) and no start;
// an anniversary starts in its base year (it went out in the phone's lowest
// year, so the desktop counted the years wrong). Each comes back as it was.
TEST_F(DesktopCalendarForeignFilesTest, ToDosAndAnniversariesGoOutWithWhatTheyHold)
{
    for (const Family &family : {UIQ3, S60}) {
        SCOPED_TRACE(family.Name);
        QDir(Root()).removeRecursively();
        auto calendar = MakeCalendar(family.Model);
        auto dated = calendar->CreateEntryByKind(cekTask);
        auto *call = static_cast<T7650CalendarToDo *>(dated.get());
        call->SetText(QStringLiteral("Call the bank"));
        call->SetDueDate(At(2030, 6, 1));
        call->SetHasAlarm(true);
        call->SetAlarmDateTime(At(2030, 5, 31, 9));
        ASSERT_TRUE(calendar->AddEntry(std::move(dated)));
        auto undated = calendar->CreateEntryByKind(cekTask);
        undated->SetText(QStringLiteral("Someday"));
        ASSERT_FALSE(static_cast<T7650CalendarToDo *>(undated.get())->GetIsDated());
        ASSERT_TRUE(calendar->AddEntry(std::move(undated)));
        auto birthday = calendar->CreateEntryByKind(cekAnniversary);
        ASSERT_TRUE(dynamic_cast<T7650CalendarAnniversary *>(birthday.get()));
        birthday->SetText(QStringLiteral("Anna's birthday"));
        birthday->SetStartDate(At(1975, 6, 14));
        ASSERT_TRUE(calendar->AddEntry(std::move(birthday)));

        TCollected told;
        ASSERT_EQ(Export(*calendar, told, true), 3);
        EXPECT_TRUE(told.Lines.isEmpty()) << told.Lines.join('\n').toStdString();
        const QStringList paths = Paths() + Paths(QStringLiteral("tasks"));
        ASSERT_EQ(paths.size(), 3);
        const QJsonArray items = ReadWithIcalendar(paths);
        if (!items.isEmpty()) {
            const QJsonObject bank = BySummary(items, QStringLiteral("Call the bank"));
            EXPECT_EQ(bank[QStringLiteral("due")].toString(), QStringLiteral("2030-06-01"));
            EXPECT_EQ(bank[QStringLiteral("alarms")].toInt(), 1);
            const QJsonObject someday = BySummary(items, QStringLiteral("Someday"));
            EXPECT_EQ(someday[QStringLiteral("kind")].toString(), QStringLiteral("VTODO"));
            EXPECT_EQ(someday[QStringLiteral("due")].toString(), QString());
            EXPECT_EQ(someday[QStringLiteral("start")].toString(), QString());
            const QJsonObject anna = BySummary(items, QStringLiteral("Anna's birthday"));
            EXPECT_EQ(anna[QStringLiteral("start")].toString(), QStringLiteral("1975-06-14"));
            EXPECT_EQ(anna[QStringLiteral("end")].toString(), QStringLiteral("1975-06-15"));
            EXPECT_TRUE(anna[QStringLiteral("rrule")].toString().startsWith(QLatin1String("FREQ=YEARLY")));
        }
        // Once more: the same files.
        EXPECT_EQ(Export(*calendar, told, true), 3);
        EXPECT_EQ((Paths() + Paths(QStringLiteral("tasks"))).size(), 3);

        auto again = MakeCalendar(family.Model);
        ASSERT_EQ(Import(*again, told, true), 3) << told.Lines.join('\n').toStdString();
        auto *bank = dynamic_cast<T7650CalendarToDo *>(again->FindByText(QStringLiteral("Call the bank")));
        ASSERT_TRUE(bank);
        EXPECT_EQ(DatePart(bank->GetDueDate()), QDate(2030, 6, 1));
        EXPECT_TRUE(bank->GetHasAlarm());
        EXPECT_EQ(Show(bank->GetAlarmDateTime()), Show(At(2030, 5, 31, 9)));
        auto *someday = dynamic_cast<T7650CalendarToDo *>(again->FindByText(QStringLiteral("Someday")));
        ASSERT_TRUE(someday);
        EXPECT_FALSE(someday->GetIsDated());
        auto *anna = dynamic_cast<T7650CalendarAnniversary *>(again->FindByText(QStringLiteral("Anna's birthday")));
        ASSERT_TRUE(anna);
        EXPECT_EQ(anna->BaseYear, 1975);
        EXPECT_EQ(DatePart(anna->GetDisplayDate()), QDate(1975, 6, 14));
    }
}

// A file passed over for nesting too deep was named in the trace log alone
// when an export went past it (the entry it may hold then goes to a file of
// its own beside it): the exports tell it too.
TEST_F(DesktopCalendarForeignFilesTest, TheExportsTellTheFilesTheyPassedOver)
{
    QByteArray nested = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\n";
    for (int level = 0; level < 12; ++level)
        nested += "BEGIN:VEVENT\r\n";
    for (int level = 0; level < 12; ++level)
        nested += "END:VEVENT\r\n";
    nested += "END:VCALENDAR\r\n";
    for (const QString &folder : {QStringLiteral("default"), QStringLiteral("tasks")}) {
        QDir().mkpath(In(folder));
        WriteFile(In(folder, QStringLiteral("deep.ics")), nested);
    }
    auto calendar = MakeCalendar(S60Third.Model);
    auto meeting = calendar->CreateEntryByKind(cekMeeting);
    meeting->SetText(QStringLiteral("Review"));
    meeting->SetStartDate(At(2030, 5, 10, 10));
    meeting->SetEndDate(At(2030, 5, 10, 11));
    ASSERT_TRUE(calendar->AddEntry(std::move(meeting)));
    auto todo = calendar->CreateEntryByKind(cekTask);
    todo->SetText(QStringLiteral("Call"));
    T7650CalendarBasicEntry *call = calendar->AddEntry(std::move(todo));
    ASSERT_TRUE(call);

    TCollected told;
    EXPECT_EQ(Export(*calendar, told, true), 2);
    EXPECT_EQ(told.Lines.filter(QStringLiteral("deep.ics")).size(), 2) << told.Lines.join('\n').toStdString();

    TCollected toldOfTasks;
    QList<T7650CalendarBasicEntry *> list{call};
    ForgetLastExchanges(*calendar);
    EXPECT_EQ(ExportOutlookTasks(*calendar, list, exCalendarDefault, {}, {}, toldOfTasks.Sink()), 1);
    ASSERT_EQ(toldOfTasks.Lines.size(), 1) << toldOfTasks.Lines.join('\n').toStdString();
    EXPECT_TRUE(toldOfTasks.Lines.first().contains(QStringLiteral("deep.ics")));
}
