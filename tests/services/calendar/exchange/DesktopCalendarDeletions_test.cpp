// What the phone deleted, and what a desktop item held that an entry could
// not read, between the simulated phone and the desktop's calendar folder:
// an entry the phone deleted does not come back from its unchanged item,
// the cache keeps that across a save and a load, and a change in the
// desktop since brings it back, told; a to-do's alarm survives the desktop's
// change of its subject or due day on every family.

#include "CalendarServiceRig.h"
#include "CalendarTestSupport.h"
#include "DesktopCalendarsFolder.h"

#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace CalendarServiceTest;

namespace {

QStringList IcsFiles(const QString &folder)
{
    const QDir dir(folder);
    QStringList paths;
    for (const QString &name : dir.entryList({QStringLiteral("*.ics")}, QDir::Files))
        paths << dir.filePath(name);
    return paths;
}

void EditFile(const QString &path, const QRegularExpression &line, const QByteArray &replacement)
{
    QString text = QString::fromUtf8(ReadFile(path));
    ASSERT_TRUE(text.contains(line)) << text.toStdString();
    text.replace(line, QString::fromUtf8(replacement));
    WriteFile(path, text.toUtf8());
}

// ---- an entry the phone deleted

struct TDeletedRow
{
    const char *name;
    qint32 model;
    bool task;            // else an appointment
    bool changedThere;    // the desktop's item changed after the phone's delete
};

void PrintTo(const TDeletedRow &row, std::ostream *os)
{
    *os << row.name;
}

const char *const kOlderPhone = R"({"entries": [
  {"id": 21, "type": 1, "text": "Dentist", "location": "Clinic",
   "start": "2031-05-10T10:00:00", "end": "2031-05-10T11:00:00"},
  {"id": 22, "type": 2, "text": "Pay bill", "priority": 1, "due": "2031-03-10T00:00:00"}
]})";

const char *const kNewerPhone = R"({"entries": [
  {"uid": "u-dentist", "type": 1, "text": "Dentist", "location": "Clinic",
   "start": "2031-05-10T10:00:00", "end": "2031-05-10T11:00:00"},
  {"uid": "u-bill", "type": 2, "text": "Pay bill", "priority": 1, "due": "2031-03-10T00:00:00"}
]})";

class CalendarPhoneDeletedTest : public CalendarTest::TWithDesktopCalendars<CalendarRig>,
                                 public ::testing::WithParamInterface<TDeletedRow>
{
protected:
    void SetUp() override
    {
        CalendarTest::TWithDesktopCalendars<CalendarRig>::SetUp();
        const bool older = GetParam().model == OlderModel;
        ASSERT_NO_FATAL_FAILURE(Begin(CalendarPhone(older ? kOlderPhone : kNewerPhone), GetParam().model));
    }
    QString Folder() const
    {
        return dir.filePath(GetParam().task ? QStringLiteral("calendars/tasks") : QStringLiteral("calendars/default"));
    }
    QString Subject() const { return GetParam().task ? QStringLiteral("Pay bill") : QStringLiteral("Dentist"); }
    // The desktop's item comes in by the import the user runs for its kind.
    qint32 Import(TSymbianCalendar &into, QStringList &told)
    {
        const auto report = [&told](const QString &line) { told << line; };
        return GetParam().task ? ImportOutlookTasks(into, exCalendarDefault, {}, report)
                               : ImportOutlookCalendarDefault(into, false, {}, {}, {}, report);
    }
    int Held(TSymbianCalendar &in, const QString &text)
    {
        int count = 0;
        for (int i = 0; i < in.GetCount(); ++i)
            count += in.GetEntry(i)->GetText() == text && !in.GetEntry(i)->Deleted ? 1 : 0;
        return count;
    }
};

} // namespace

TEST_P(CalendarPhoneDeletedTest, AnEntryThePhoneDeletedComesBackOnlyWhenItsItemChangedSince)
{
    const TDeletedRow &row = GetParam();
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    QStringList told;
    ASSERT_EQ(ExportOutlookCalendarDefault(calendar, {}, true, {}, {}, {}, {}, {}), 2);
    ASSERT_EQ(IcsFiles(Folder()).size(), 1);

    // The user deletes the entry on the phone; a read takes the delete in.
    sim->WithPhone([&](PhoneDescription &p) {
        p.calendar.entries.removeIf([&](const SimCalendarEntry &e) { return e.text == Subject(); });
        return 0;
    });
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    ASSERT_EQ(Held(calendar, Subject()), 0);

    // The computer is restarted: the cache is all that is left of the delete.
    QTemporaryDir cacheDir;
    QString error;
    ASSERT_TRUE(calendar.SaveToDisk(cacheDir.path(), kAllEntryTypes, &error)) << error.toStdString();
    auto cache = CalendarTest::MakeCalendar(row.model);
    ASSERT_TRUE(cache->LoadFromDisk(cacheDir.path(), kAllEntryTypes, true, &error)) << error.toStdString();

    const QString path = IcsFiles(Folder()).first();
    QString subject = Subject();
    if (row.changedThere) {
        subject += QStringLiteral(" today");
        EditFile(path, QRegularExpression(QStringLiteral("SUMMARY:[^\r]*\r\n")),
                 "SUMMARY:" + subject.toUtf8() + "\r\n");
    }
    const QByteArray userFile = ReadFile(path);

    EXPECT_EQ(Import(*cache, told), row.changedThere ? 1 : 0);
    EXPECT_EQ(Held(*cache, subject), row.changedThere ? 1 : 0);
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.first().contains(subject)) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(row.changedThere ? QStringLiteral("it comes in again")
                                                       : QStringLiteral("it was not brought back")))
        << told.first().toStdString();
    // The user's file is read, never written.
    EXPECT_EQ(ReadFile(path).toStdString(), userFile.toStdString());

    // Once more: an item left out stays out, and one brought back is now
    // the entry's own item again, nothing said.
    told.clear();
    EXPECT_EQ(Import(*cache, told), row.changedThere ? 1 : 0);
    EXPECT_EQ(Held(*cache, subject), row.changedThere ? 1 : 0);
    EXPECT_EQ(told.size(), row.changedThere ? 0 : 1) << told.join(u'\n').toStdString();

    // The desktop deletes the item too: nothing is left to keep out.
    ASSERT_TRUE(QFile::remove(path));
    told.clear();
    EXPECT_EQ(Import(*cache, told), 0);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    EXPECT_EQ(cache->DesktopTombstones.Count(), 0);
}

// An entry the user deleted here and did not write yet is met as deleted by
// the next import: its unchanged item leaves it deleted, told; an item
// changed there since is the copy kept, and comes in over it, told.
TEST_P(CalendarPhoneDeletedTest, AnEntryDeletedHereComesBackOnlyWhenItsItemChangedSince)
{
    const TDeletedRow &row = GetParam();
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    ASSERT_EQ(ExportOutlookCalendarDefault(calendar, {}, true, {}, {}, {}, {}, {}), 2);
    T7650CalendarBasicEntry *deleted = nullptr;
    for (int i = 0; i < calendar.GetCount(); ++i)
        if (calendar.GetEntry(i)->GetText() == Subject())
            deleted = calendar.GetEntry(i);
    ASSERT_NE(deleted, nullptr);
    calendar.DeleteEntry(deleted);
    ASSERT_TRUE(deleted->Deleted);

    const QString path = IcsFiles(Folder()).first();
    QString subject = Subject();
    if (row.changedThere) {
        subject += QStringLiteral(" today");
        EditFile(path, QRegularExpression(QStringLiteral("SUMMARY:[^\r]*\r\n")),
                 "SUMMARY:" + subject.toUtf8() + "\r\n");
    }
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        QStringList told;
        EXPECT_EQ(Import(calendar, told), row.changedThere ? 1 : 0);
        EXPECT_EQ(Held(calendar, subject), row.changedThere ? 1 : 0);
        EXPECT_EQ(deleted->Deleted, !row.changedThere);
        // Told once: an item brought back is the entry's own item again.
        ASSERT_EQ(told.size(), round == 1 || !row.changedThere ? 1 : 0) << told.join(u'\n').toStdString();
        if (!told.isEmpty()) {
            EXPECT_TRUE(told.first().contains(row.changedThere ? QStringLiteral("it comes in again")
                                                               : QStringLiteral("it was not brought back")))
                << told.first().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CalendarPhoneDeletedTest,
    ::testing::Values(TDeletedRow{"OlderToDoUnchanged", OlderModel, true, false},
                      TDeletedRow{"OlderToDoChanged", OlderModel, true, true},
                      TDeletedRow{"NewerToDoUnchanged", NewerModel, true, false},
                      TDeletedRow{"NewerToDoChanged", NewerModel, true, true},
                      TDeletedRow{"OlderAppointmentUnchanged", OlderModel, false, false},
                      TDeletedRow{"NewerAppointmentChanged", NewerModel, false, true}),
    [](const ::testing::TestParamInfo<TDeletedRow> &info) { return std::string(info.param.name); });

// ---- a to-do's alarm through the desktop's task list

namespace {

struct TAlarmRow
{
    const char *name;
    qint32 model;
    const char *line;        // the line of the task's file the desktop changes
    QByteArray replacement;  // what it becomes
    bool alarmAfter;         // the phone's to-do still rings
};

void PrintTo(const TAlarmRow &row, std::ostream *os)
{
    *os << row.name;
}

const char *const kOlderToDo = R"({"entries": [
  {"id": 22, "type": 2, "text": "Pay bill", "priority": 1, "due": "2031-03-10T00:00:00",
   "alarm": {"daysBefore": 1, "minuteOfDay": 540}}
]})";

const char *const kNewerToDo = R"({"entries": [
  {"uid": "u-bill", "type": 2, "text": "Pay bill", "priority": 1, "due": "2031-03-10T00:00:00",
   "alarm": {"minutesBefore": 900}}
]})";

class CalendarToDoAlarmTest : public CalendarTest::TWithDesktopCalendars<CalendarRig>,
                              public ::testing::WithParamInterface<TAlarmRow>
{
protected:
    void SetUp() override
    {
        CalendarTest::TWithDesktopCalendars<CalendarRig>::SetUp();
        const bool older = GetParam().model == OlderModel;
        ASSERT_NO_FATAL_FAILURE(Begin(CalendarPhone(older ? kOlderToDo : kNewerToDo), GetParam().model));
    }
};

} // namespace

// The to-do list's export and import, with another program's change of the
// task between: the phone's to-do keeps its alarm unless the desktop took
// the reminder away.
TEST_P(CalendarToDoAlarmTest, AToDoKeepsItsAlarmThroughTheDesktopsChange)
{
    const TAlarmRow &row = GetParam();
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    T7650CalendarBasicEntry *todo = Find(calendar, QStringLiteral("Pay bill"));
    ASSERT_TRUE(todo);
    ASSERT_TRUE(todo->GetHasAlarm());
    const TDateTime alarm = todo->GetAlarmDateTime();
    QList<T7650CalendarBasicEntry *> list{todo};
    ASSERT_EQ(ExportOutlookTasks(calendar, list, exCalendarDefault, {}, {}), 1);
    const QStringList files = IcsFiles(dir.filePath(QStringLiteral("calendars/tasks")));
    ASSERT_EQ(files.size(), 1);
    EditFile(files.first(), QRegularExpression(QString::fromLatin1(row.line)), row.replacement);

    QStringList told;
    EXPECT_EQ(ImportOutlookTasks(calendar, exCalendarDefault, {}, [&told](const QString &line) { told << line; }), 1);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    ASSERT_EQ(calendar.GetCount(), 1);
    todo = calendar.GetEntry(0);
    EXPECT_TRUE(todo->GetChanged());
    ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);

    const QStringList texts = PhoneTexts();
    ASSERT_EQ(texts.size(), 1);
    const SimCalendarEntry onPhone = PhoneEntry(texts.first());
    EXPECT_EQ(onPhone.hasAlarm, row.alarmAfter) << ReadFile(files.first()).constData();
    if (row.alarmAfter && QByteArray(row.line).startsWith("SUMMARY")) {
        // The same moment as before.
        EXPECT_EQ(CalendarTest::Show(todo->GetAlarmDateTime()), CalendarTest::Show(alarm));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CalendarToDoAlarmTest,
    ::testing::Values(
        TAlarmRow{"OlderRenamed", OlderModel, "SUMMARY:[^\r]*\r\n", "SUMMARY:Pay the bill\r\n", true},
        TAlarmRow{"OlderDueMoved", OlderModel, "DUE[^\r]*\r\n", "DUE;VALUE=DATE:20310312\r\n", true},
        TAlarmRow{"OlderReminderTakenAway", OlderModel, "BEGIN:VALARM\r\n(.*\r\n)*END:VALARM\r\n", "", false},
        TAlarmRow{"NewerRenamed", NewerModel, "SUMMARY:[^\r]*\r\n", "SUMMARY:Pay the bill\r\n", true},
        TAlarmRow{"NewerReminderTakenAway", NewerModel, "BEGIN:VALARM\r\n(.*\r\n)*END:VALARM\r\n", "", false}),
    [](const ::testing::TestParamInfo<TAlarmRow> &info) { return std::string(info.param.name); });

// ---- an all-day item's reminder

namespace {

const QByteArray kAllDayParty = "BEGIN:VCALENDAR\r\n"
                                "VERSION:2.0\r\n"
                                "PRODID:-//Example//Desk Planner 3.1//EN\r\n"
                                "BEGIN:VEVENT\r\n"
                                "UID:party-2030\r\n"
                                "DTSTAMP:20291201T080000Z\r\n"
                                "SUMMARY:Party\r\n"
                                "DTSTART;VALUE=DATE:20300305\r\n"
                                "DTEND;VALUE=DATE:20300307\r\n"
                                "BEGIN:VALARM\r\n"
                                "ACTION:DISPLAY\r\n"
                                "DESCRIPTION:Party\r\n"
                                "TRIGGER:-PT30M\r\n"
                                "END:VALARM\r\n"
                                "END:VEVENT\r\n"
                                "END:VCALENDAR\r\n";

class CalendarAllDayReminderTest : public CalendarTest::TWithDesktopCalendars<>
{
protected:
    QString Path() const { return dir.filePath(QStringLiteral("calendars/default/party.ics")); }
};

} // namespace

// An all-day span with a reminder, on every family: the entry's alarm rings
// when the desktop's does (half an hour before its first day begins), and an
// alarm moved here goes back counted from the start of that day.
TEST_F(CalendarAllDayReminderTest, TheAlarmRingsWhenTheItemsReminderDoes)
{
    using namespace CalendarTest;
    for (const Family &family : {S60, S60Third, UIQ2, UIQ3}) {
        SCOPED_TRACE(family.Name);
        QDir(dir.filePath(QStringLiteral("calendars"))).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("calendars/default"))));
        WriteFile(Path(), kAllDayParty);
        auto calendar = MakeCalendar(family.Model);
        ASSERT_EQ(ImportOutlookCalendarDefault(*calendar, false, {}, {}, {}), 1);
        T7650CalendarBasicEntry *party = calendar->FindByText(QStringLiteral("Party"));
        ASSERT_TRUE(party);
        ASSERT_TRUE(party->GetHasAlarm());
        EXPECT_EQ(Show(party->GetAlarmDateTime()), Show(At(2030, 3, 4, 23, 30)));

        // Nothing changed: nothing written.
        EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, false, {}, {}, {}, {}, {}), 0);
        EXPECT_EQ(ReadFile(Path()).toStdString(), kAllDayParty.toStdString());

        // The alarm an hour before the day: the item's reminder too.
        party->SetAlarmDateTime(At(2030, 3, 4, 23, 0));
        party->MarkChanged();
        EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, false, {}, {}, {}, {}, {}), 1);
        const QByteArray written = ReadFile(Path());
        EXPECT_TRUE(written.contains("TRIGGER:-PT1H\r\n")) << written.constData();
        EXPECT_TRUE(written.contains("DTSTART;VALUE=DATE:20300305\r\n")) << written.constData();
    }
}

// The other way: an alarm taken away on an older phone leaves the desktop's
// task too, so that the desktop's next change does not bring it back.
class CalendarToDoAlarmGoneTest : public CalendarToDoAlarmTest
{
};

TEST_P(CalendarToDoAlarmGoneTest, AnAlarmTakenAwayOnThePhoneLeavesTheTask)
{
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    QList<T7650CalendarBasicEntry *> list{Find(calendar, QStringLiteral("Pay bill"))};
    ASSERT_EQ(ExportOutlookTasks(calendar, list, exCalendarDefault, {}, {}), 1);
    const QStringList files = IcsFiles(dir.filePath(QStringLiteral("calendars/tasks")));
    ASSERT_EQ(files.size(), 1);
    ASSERT_TRUE(ReadFile(files.first()).contains("BEGIN:VALARM"));

    sim->WithPhone([](PhoneDescription &p) {
        p.calendar.entries.first().hasAlarm = false;
        return 0;
    });
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    ASSERT_FALSE(calendar.GetEntry(0)->GetHasAlarm());
    list = {calendar.GetEntry(0)};
    EXPECT_EQ(ExportOutlookTasks(calendar, list, exCalendarDefault, {}, {}), 1);
    EXPECT_FALSE(ReadFile(files.first()).contains("BEGIN:VALARM")) << ReadFile(files.first()).constData();

    EditFile(files.first(), QRegularExpression(QString::fromLatin1(GetParam().line)), GetParam().replacement);
    EXPECT_EQ(ImportOutlookTasks(calendar, exCalendarDefault, {}), 1);
    ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
    EXPECT_FALSE(PhoneEntry(PhoneTexts().first()).hasAlarm);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CalendarToDoAlarmGoneTest,
    ::testing::Values(
        TAlarmRow{"OlderRenamed", OlderModel, "SUMMARY:[^\r]*\r\n", "SUMMARY:Pay the bill\r\n", false},
        TAlarmRow{"NewerRenamed", NewerModel, "SUMMARY:[^\r]*\r\n", "SUMMARY:Pay the bill\r\n", false}),
    [](const ::testing::TestParamInfo<TAlarmRow> &info) { return std::string(info.param.name); });
