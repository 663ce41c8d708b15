// The import from the desktop calendar folder over files other programs
// wrote (tests/data/services/calendar/desktop-import): every item a file
// holds comes in, whole or told, and what the program exported comes back
// as the entry it went out from.

#include "CalendarTestSupport.h"
#include "DesktopCalendarsFolder.h"

#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "support/LocalZone.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace CalendarTest;

namespace {

QString ImportFixture(const QString &name)
{
    return QStringLiteral(ZANDREL_TEST_DATA "/services/calendar/desktop-import/") + name;
}

class DesktopCalendarImportWholeTest : public TWithDesktopCalendars<>
{
protected:
    QString In(const QString &file = {}) const
    {
        return dir.filePath(QStringLiteral("calendars/default/")) + file;
    }
    void Copy(const QString &name)
    {
        QDir().mkpath(In());
        ASSERT_TRUE(QFile::copy(ImportFixture(name), In(name))) << name.toStdString();
    }
    qint32 Import(TSymbianCalendar &calendar)
    {
        return ImportOutlookCalendarDefault(calendar, false, {}, {}, {},
                                            [this](const QString &line) { Told << line; });
    }
    // Each export writes every bound entry into its item as one never
    // exchanged, so that the files show what the writer makes of them.
    qint32 Export(TSymbianCalendar &calendar)
    {
        ForgetLastExchanges(calendar);
        return ExportOutlookCalendarDefault(calendar, {}, false, {}, {}, {}, {},
                                            [this](const QString &line) { Told << line; });
    }
    QString ToldText() const { return Told.join(u'\n'); }

    const TLocalZone berlin{"Europe/Berlin"};
    QStringList Told;
};

} // namespace

// The phone keeps an anniversary's start in a year of its own and the year
// it began beside it; the export starts the item in that year, and the
// import back did not see the two as one: each round doubled it.
TEST_F(DesktopCalendarImportWholeTest, AnExportedAnniversaryComesBackAsTheSameEntry)
{
    for (const Family &family : {S60, S60Third, Series80}) {
        SCOPED_TRACE(family.Name);
        QDir(dir.filePath(QStringLiteral("calendars"))).removeRecursively();
        auto calendar = MakeCalendar(family.Model);
        auto made = calendar->CreateEntryByKind(cekAnniversary);
        auto *read = dynamic_cast<T7650CalendarAnniversary *>(made.get());
        ASSERT_TRUE(read);
        // As a read from the phone leaves it.
        read->SetStartDate(At(2024, 6, 14, 9, 0));
        read->HasBaseYear = true;
        read->BaseYear = 1975;
        read->SetText(QStringLiteral("Anna's birthday"));
        read->SetID(417);
        read->SetChanged(false);
        T7650CalendarAnniversary *phone = read;
        ASSERT_TRUE(calendar->AddEntry(std::move(made)));

        ASSERT_EQ(Export(*calendar), 1) << ToldText().toStdString();
        ASSERT_EQ(QDir(In()).entryList({QStringLiteral("*.ics")}, QDir::Files).size(), 1);
        ASSERT_EQ(Import(*calendar), 1) << ToldText().toStdString();
        EXPECT_EQ(calendar->GetCount(), 1);
        EXPECT_FALSE(phone->GetChanged());
        EXPECT_EQ(phone->GetID(), 417);
        EXPECT_EQ(phone->BaseYear, 1975);
        EXPECT_EQ(DatePart(phone->GetDisplayDate()), QDate(1975, 6, 14));
        // Once more round: still one.
        ASSERT_EQ(Export(*calendar), 1);
        ASSERT_EQ(Import(*calendar), 1);
        EXPECT_EQ(calendar->GetCount(), 1);
        EXPECT_TRUE(Told.isEmpty()) << ToldText().toStdString();
    }
}

// "The 2nd Tuesday or Thursday of the month" came in as "the 1st Thursday"
// without a word. No phone holds the N-th of several weekdays: the item is
// told by name and left out, as the N-th working day is, and its file
// stays as it was.
TEST_F(DesktopCalendarImportWholeTest, TheNthOfSeveralWeekdaysIsToldAndNotTakenInPart)
{
    Copy(QStringLiteral("team-setpos.ics"));
    const QByteArray before = ReadFile(In(QStringLiteral("team-setpos.ics")));
    auto calendar = MakeCalendar(S60Third.Model);
    EXPECT_EQ(Import(*calendar), 0);
    EXPECT_EQ(calendar->GetCount(), 0);
    ASSERT_EQ(Told.size(), 1) << ToldText().toStdString();
    EXPECT_TRUE(Told.first().contains(QStringLiteral("\"Team sync\""))) << ToldText().toStdString();
    EXPECT_EQ(Export(*calendar), exNoCalendarFolder);
    EXPECT_EQ(ReadFile(In(QStringLiteral("team-setpos.ics"))), before);
}

// A Monday 18:00 in Los Angeles is a Tuesday 03:00 in Berlin: the repeat
// came in on Mondays at 03:00, a day early every week.
TEST_F(DesktopCalendarImportWholeTest, WeekdaysMoveWithTheStartsDayInTheLocalZone)
{
    Copy(QStringLiteral("la-monday.ics"));
    auto calendar = MakeCalendar(S60Third.Model);
    ASSERT_EQ(Import(*calendar), 1) << ToldText().toStdString();
    T7650CalendarBasicEntry *standup = calendar->FindByText(QStringLiteral("Standup with Seattle"));
    ASSERT_TRUE(standup);
    EXPECT_EQ(Show(standup->GetStartDate()), Show(At(2030, 5, 7, 3, 0)));
    EXPECT_EQ(standup->GetRecurrenceType(), 2);
    ASSERT_EQ(standup->RecDays.GetCount(), 1);
    EXPECT_EQ(standup->RecDays.GetDay(0)->Day, 2);
    struct Day
    {
        QDate Date;
        bool Occurs;
    };
    // Across the change to winter time in both zones as well.
    const Day days[] = {{{2030, 5, 13}, false}, {{2030, 5, 14}, true}, {{2030, 11, 11}, false},
                        {{2030, 11, 12}, true}, {{2031, 1, 7}, true}};
    for (const Day &day : days)
        EXPECT_EQ(standup->OccursOn(true, EncodeDateTime(day.Date, QTime(0, 0))), day.Occurs)
            << day.Date.toString(Qt::ISODate).toStdString();
    EXPECT_TRUE(Told.isEmpty()) << ToldText().toStdString();

    // Back out, the days go back to the item's zone.
    ASSERT_EQ(Export(*calendar), 1) << ToldText().toStdString();
    const QByteArray bytes = ReadFile(In(QStringLiteral("la-monday.ics")));
    EXPECT_TRUE(bytes.contains("DTSTART;TZID=America/Los_Angeles:20300506T180000\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("RRULE:FREQ=WEEKLY;BYDAY=MO\r\n")) << bytes.constData();
}

// A file of several events brought in its first alone; each comes in, and
// each entry knows its item's UID.
TEST_F(DesktopCalendarImportWholeTest, EveryEventOfAFileComesIn)
{
    Copy(QStringLiteral("spring.ics"));
    auto calendar = MakeCalendar(S60Third.Model);
    ASSERT_EQ(Import(*calendar), 3) << ToldText().toStdString();
    struct Expected
    {
        const char *Subject;
        TDateTime Start;
        const char *Uid;
    };
    const Expected expected[] = {
        {"Dentist", At(2030, 5, 8, 9), "9B1E5C0A-1F7D-4C3E-9A55-2D6B8E4F7A11"},
        {"Parents' evening", At(2030, 5, 15, 18), "3C7A2E91-55B0-4F6D-8E12-A0C9D4B6F253"},
        {"Flight to Lisbon", At(2030, 5, 20, 7), "E4D8B6A2-0C3F-4B9E-A7D1-6F2E8C5A9B04"},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.Subject);
        T7650CalendarBasicEntry *entry = calendar->FindByText(QString::fromUtf8(e.Subject));
        ASSERT_TRUE(entry);
        EXPECT_EQ(Show(entry->GetStartDate()), Show(e.Start));
        EXPECT_EQ(entry->DesktopUid, QString::fromLatin1(e.Uid));
    }
    EXPECT_TRUE(Told.isEmpty()) << ToldText().toStdString();

    // Back out: each entry finds its own event in the one file, and no
    // second file of the same events appears beside it.
    ASSERT_EQ(Export(*calendar), 3) << ToldText().toStdString();
    EXPECT_EQ(QDir(In()).entryList({QStringLiteral("*.ics")}, QDir::Files).size(), 1);
    EXPECT_EQ(ReadFile(In(QStringLiteral("spring.ics"))).count("BEGIN:VEVENT"), 3);

    // An entry changed here changes its own event's lines of the shared
    // file, and its neighbours' not at all.
    const QStringList linesBefore = QString::fromUtf8(ReadFile(In(QStringLiteral("spring.ics")))).split(u'\n');
    calendar->FindByText(QStringLiteral("Parents' evening"))->SetText(QStringLiteral("Parents' evening (Year 5)"));
    ASSERT_EQ(Export(*calendar), 3) << ToldText().toStdString();
    const QStringList linesAfter = QString::fromUtf8(ReadFile(In(QStringLiteral("spring.ics")))).split(u'\n');
    ASSERT_EQ(linesAfter.size(), linesBefore.size());
    QStringList changed;
    for (qsizetype i = 0; i < linesBefore.size(); ++i)
        if (linesAfter.at(i) != linesBefore.at(i))
            changed << linesAfter.at(i).trimmed();
    // Its stamps may be renewed beside it, within the same second or not.
    EXPECT_EQ(changed.filter(QRegularExpression(QStringLiteral("^(DTSTAMP|LAST-MODIFIED):"))).size() + 1,
              changed.size())
        << changed.join(u'\n').toStdString();
    EXPECT_TRUE(changed.contains(QStringLiteral("SUMMARY:Parents' evening (Year 5)")))
        << changed.join(u'\n').toStdString();

    // An event renamed in the desktop's calendar comes into the entry bound
    // to its UID, not as a second one.
    QByteArray bytes = ReadFile(In(QStringLiteral("spring.ics")));
    ASSERT_TRUE(bytes.contains("SUMMARY:Dentist\r\n"));
    bytes.replace("SUMMARY:Dentist\r\n", "SUMMARY:Dentist (Dr. Lange)\r\n");
    WriteFile(In(QStringLiteral("spring.ics")), bytes);
    ASSERT_EQ(Import(*calendar), 3) << ToldText().toStdString();
    EXPECT_EQ(calendar->GetCount(), 3);
    T7650CalendarBasicEntry *renamed = calendar->FindByText(QStringLiteral("Dentist (Dr. Lange)"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->DesktopUid, QStringLiteral("9B1E5C0A-1F7D-4C3E-9A55-2D6B8E4F7A11"));
    EXPECT_TRUE(renamed->GetChanged());
}

// A file of two calendar objects one after the other (as some tools append
// them) was read to its first alone without a word: the user is told.
TEST_F(DesktopCalendarImportWholeTest, ASecondCalendarInOneFileIsTold)
{
    QByteArray bytes = ReadFile(ImportFixture(QStringLiteral("la-monday.ics")));
    bytes += ReadFile(ImportFixture(QStringLiteral("spring.ics")));
    QDir().mkpath(In());
    WriteFile(In(QStringLiteral("appended.ics")), bytes);
    auto calendar = MakeCalendar(S60Third.Model);
    EXPECT_EQ(Import(*calendar), 1);
    ASSERT_EQ(Told.size(), 1) << ToldText().toStdString();
    EXPECT_TRUE(Told.first().contains(QStringLiteral("appended.ics"))) << ToldText().toStdString();
}

// The moved occurrence stood first in its file, and the series was lost:
// only the moved one came in, as a single entry. The series comes in with
// the moved day and the cancelled one left out, the moved occurrence as an
// entry of its own, and the user is told of the moved one.
TEST_F(DesktopCalendarImportWholeTest, AMovedOccurrenceBeforeItsSeriesKeepsTheSeries)
{
    Copy(QStringLiteral("planning-moved.ics"));
    auto calendar = MakeCalendar(S60Third.Model);
    // One item, with its changed occurrences.
    ASSERT_EQ(Import(*calendar), 1) << ToldText().toStdString();
    ASSERT_EQ(calendar->GetCount(), 2);
    T7650CalendarBasicEntry *series = nullptr;
    T7650CalendarBasicEntry *moved = nullptr;
    for (int i = 0; i < calendar->GetCount(); ++i)
        (calendar->GetEntry(i)->GetRepeating() ? series : moved) = calendar->GetEntry(i);
    ASSERT_TRUE(series);
    ASSERT_TRUE(moved);
    EXPECT_EQ(series->GetText(), QStringLiteral("Weekly planning"));
    EXPECT_EQ(Show(series->GetStartDate()), Show(At(2030, 5, 6, 10)));
    EXPECT_EQ(series->GetRecurrenceType(), 2);
    EXPECT_EQ(series->DesktopUid, QStringLiteral("0p7k3j5h2g9f8d1s4a6q0w2e3r@google.com"));
    const auto occurs = [&](T7650CalendarBasicEntry *entry, int day) {
        return entry->OccursOn(true, EncodeDateTime(QDate(2030, 5, day), QTime(0, 0)));
    };
    EXPECT_TRUE(occurs(series, 6));
    EXPECT_FALSE(occurs(series, 13));
    EXPECT_TRUE(occurs(series, 20));
    EXPECT_FALSE(occurs(series, 27));
    EXPECT_EQ(moved->GetText(), QStringLiteral("Weekly planning"));
    EXPECT_EQ(Show(moved->GetStartDate()), Show(At(2030, 5, 14, 15)));
    EXPECT_EQ(Show(moved->GetEndDate()), Show(At(2030, 5, 14, 16)));
    EXPECT_FALSE(moved->GetRepeating());
    EXPECT_NE(moved->DesktopUid, series->DesktopUid);
    // The cancelled one is only a day left out: nothing to tell.
    ASSERT_EQ(Told.size(), 1) << ToldText().toStdString();
    EXPECT_TRUE(Told.first().contains(QStringLiteral("\"Weekly planning\""))) << ToldText().toStdString();
    EXPECT_TRUE(Told.first().contains(QStringLiteral("2030-05-13"))) << ToldText().toStdString();

    // Again: the same two entries, unchanged.
    series->SetChanged(false);
    moved->SetChanged(false);
    ASSERT_EQ(Import(*calendar), 1) << ToldText().toStdString();
    EXPECT_EQ(calendar->GetCount(), 2);
    EXPECT_FALSE(series->GetChanged());
    EXPECT_FALSE(moved->GetChanged());

    // Back out, the moved occurrence is found inside its series' file: no
    // item of its own beside it, and a change of it lands in its own lines.
    Told.clear();
    moved->Location = QStringLiteral("Room 4");
    ASSERT_EQ(Export(*calendar), 2) << ToldText().toStdString();
    EXPECT_TRUE(Told.isEmpty()) << ToldText().toStdString();
    EXPECT_EQ(QDir(In()).entryList({QStringLiteral("*.ics")}, QDir::Files).size(), 1);
    const QByteArray bytes = ReadFile(In(QStringLiteral("planning-moved.ics")));
    EXPECT_EQ(bytes.count("BEGIN:VEVENT"), 3);
    const qsizetype room = bytes.indexOf("LOCATION:Room 4");
    ASSERT_GE(room, 0);
    const qsizetype block = bytes.lastIndexOf("BEGIN:VEVENT", room);
    EXPECT_EQ(bytes.mid(block, room - block).count("RECURRENCE-ID;TZID=Europe/Berlin:20300513T100000"), 1);
    EXPECT_EQ(bytes.count("\nLOCATION:"), 1) << bytes.toStdString();
}

// A task list exported into one file came in as its first task alone, by
// either import of tasks.
TEST_F(DesktopCalendarImportWholeTest, EveryTaskOfAFileComesIn)
{
    const QByteArray tasks = "BEGIN:VCALENDAR\r\nPRODID:-//Nextcloud Tasks v0.16.0\r\nVERSION:2.0\r\n"
                             "BEGIN:VTODO\r\nUID:task-one\r\nSUMMARY:Renew passport\r\nDUE;VALUE=DATE:20300601\r\n"
                             "END:VTODO\r\n"
                             "BEGIN:VTODO\r\nUID:task-two\r\nSUMMARY:Book flights\r\nPRIORITY:1\r\nEND:VTODO\r\n"
                             "END:VCALENDAR\r\n";
    const QString folder = dir.filePath(QStringLiteral("calendars/tasks/"));
    QDir().mkpath(folder);
    WriteFile(folder + QStringLiteral("tasks.ics"), tasks);
    for (const bool viaCalendar : {true, false}) {
        SCOPED_TRACE(viaCalendar ? "calendar import with tasks" : "task import");
        auto calendar = MakeCalendar(UIQ3.Model);
        const qint32 imported = viaCalendar ? ImportOutlookCalendarDefault(*calendar, true, {}, {}, {})
                                            : ImportOutlookTasks(*calendar, exCalendarDefault, {});
        EXPECT_EQ(imported, 2);
        T7650CalendarBasicEntry *flights = calendar->FindByText(QStringLiteral("Book flights"));
        ASSERT_TRUE(flights);
        EXPECT_EQ(flights->DesktopUid, QStringLiteral("task-two"));
        ASSERT_TRUE(calendar->FindByText(QStringLiteral("Renew passport")));
    }
}

// An event made a day-long one in the desktop's calendar is of another kind
// than its entry: it comes in beside it, unbound, and the user is told;
// the entry keeps its kind and its UID.
TEST_F(DesktopCalendarImportWholeTest, AnItemOfAnotherKindThanItsEntryComesInBesideIt)
{
    Copy(QStringLiteral("spring.ics"));
    auto calendar = MakeCalendar(S60Third.Model);
    ASSERT_EQ(Import(*calendar), 3) << ToldText().toStdString();
    T7650CalendarBasicEntry *dentist = calendar->FindByText(QStringLiteral("Dentist"));
    ASSERT_TRUE(dentist);
    const int kind = dentist->GetEntryKind();
    QByteArray bytes = ReadFile(In(QStringLiteral("spring.ics")));
    bytes.replace("DTEND:20300508T100000\r\n", "DTEND;VALUE=DATE:20300509\r\n");
    bytes.replace("DTSTART:20300508T090000\r\n", "DTSTART;VALUE=DATE:20300508\r\n");
    WriteFile(In(QStringLiteral("spring.ics")), bytes);
    ASSERT_EQ(Import(*calendar), 3) << ToldText().toStdString();
    EXPECT_EQ(calendar->GetCount(), 4);
    EXPECT_EQ(dentist->GetEntryKind(), kind);
    EXPECT_EQ(dentist->DesktopUid, QStringLiteral("9B1E5C0A-1F7D-4C3E-9A55-2D6B8E4F7A11"));
    ASSERT_EQ(Told.size(), 1) << ToldText().toStdString();
    EXPECT_TRUE(Told.first().contains(QStringLiteral("\"Dentist\""))) << ToldText().toStdString();
    for (int i = 0; i < calendar->GetCount(); ++i) {
        if (calendar->GetEntry(i) != dentist && calendar->GetEntry(i)->GetText() == QStringLiteral("Dentist")) {
            EXPECT_TRUE(calendar->GetEntry(i)->DesktopUid.isEmpty());
        }
    }
}

// Two items alike (an entry written out twice, under two UIDs): the first
// comes into the entry and binds it; the second takes nothing of it and
// adds no second entry, and the user hears which.
TEST_F(DesktopCalendarImportWholeTest, AnItemAlikeToOneBoundElsewhereIsTold)
{
    Copy(QStringLiteral("spring.ics"));
    QByteArray twin = ReadFile(In(QStringLiteral("spring.ics")));
    twin.replace("UID:9B1E5C0A-1F7D-4C3E-9A55-2D6B8E4F7A11", "UID:twin-of-the-dentist");
    twin.replace("UID:3C7A2E91-55B0-4F6D-8E12-A0C9D4B6F253", "UID:twin-of-the-evening");
    twin.replace("UID:E4D8B6A2-0C3F-4B9E-A7D1-6F2E8C5A9B04", "UID:twin-of-the-flight");
    twin.replace("SUMMARY:Dentist\r\n", "SUMMARY:Dentist\r\nDESCRIPTION:Bring the forms\r\n");
    WriteFile(In(QStringLiteral("z-twin.ics")), twin);
    auto calendar = MakeCalendar(S60Third.Model);
    EXPECT_EQ(Import(*calendar), 3) << ToldText().toStdString();
    EXPECT_EQ(calendar->GetCount(), 3);
    T7650CalendarBasicEntry *dentist = calendar->FindByText(QStringLiteral("Dentist"));
    ASSERT_TRUE(dentist);
    EXPECT_EQ(dentist->DesktopUid, QStringLiteral("9B1E5C0A-1F7D-4C3E-9A55-2D6B8E4F7A11"));
    EXPECT_TRUE(dentist->NotesText.isEmpty());
    EXPECT_EQ(Told.size(), 3) << ToldText().toStdString();
    EXPECT_EQ(Told.filter(QStringLiteral("\"Dentist\"")).size(), 1) << ToldText().toStdString();
}

// Rules a phone holds only in part came in changed without a word: every
// second year as every year, a yearly day other than the start's as the
// start's, the first Monday of the year as the first Monday of the start's
// month. Each is told by name and left out; the rules a phone holds whole
// come in as their pattern says them.
TEST_F(DesktopCalendarImportWholeTest, RulesHeldOnlyInPartAreToldAndLeftOut)
{
    const struct
    {
        const char *Rule;
        const char *Start; // a Monday
        bool Whole;
        int Type;
        int Day, Week, Month; // of the first recurrence day
    } rows[] = {
        {"FREQ=YEARLY;INTERVAL=2", "20300506T100000", false, 0, 0, 0, 0},
        {"FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=24", "20300506T100000", false, 0, 0, 0, 0},
        {"FREQ=YEARLY;BYDAY=1MO", "20300506T100000", false, 0, 0, 0, 0},
        {"FREQ=MONTHLY;BYDAY=MO,FR;BYSETPOS=-1", "20300506T100000", false, 0, 0, 0, 0},
        {"FREQ=YEARLY;BYMONTH=5;BYMONTHDAY=6", "20300506T100000", true, 5, -1, -1, -1},
        {"FREQ=YEARLY;BYMONTH=5;BYDAY=1MO", "20300506T100000", true, 6, 1, 1, 5},
        {"FREQ=MONTHLY;BYDAY=-1MO", "20300527T100000", true, 4, 1, 5, -1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Rule);
        QDir(dir.filePath(QStringLiteral("calendars"))).removeRecursively();
        QDir().mkpath(In());
        WriteFile(In(QStringLiteral("rule.ics")),
                  QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example Corp.//CalDAV Client//EN\r\n"
                             "BEGIN:VEVENT\r\nUID:rule-row\r\nSUMMARY:Review\r\nDTSTART:")
                      + row.Start + "\r\nRRULE:" + row.Rule + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        Told.clear();
        auto calendar = MakeCalendar(S60Third.Model);
        EXPECT_EQ(Import(*calendar), row.Whole ? 1 : 0);
        if (!row.Whole) {
            EXPECT_EQ(calendar->GetCount(), 0);
            ASSERT_EQ(Told.size(), 1) << ToldText().toStdString();
            EXPECT_TRUE(Told.first().contains(QStringLiteral("\"Review\""))) << ToldText().toStdString();
            continue;
        }
        EXPECT_TRUE(Told.isEmpty()) << ToldText().toStdString();
        T7650CalendarBasicEntry *review = calendar->FindByText(QStringLiteral("Review"));
        ASSERT_TRUE(review);
        EXPECT_EQ(review->GetRecurrenceType(), row.Type);
        if (row.Day > 0) {
            ASSERT_GE(review->RecDays.GetCount(), 1);
            EXPECT_EQ(review->RecDays.GetDay(0)->Day, row.Day);
            EXPECT_EQ(review->RecDays.GetDay(0)->Week, row.Week);
            if (row.Month > 0) {
                EXPECT_EQ(review->RecDays.GetDay(0)->Month, row.Month);
            }
        }
    }
}
