// Each entry keeps its bookkeeping with both other copies: the phone's
// (identity and what the two last agreed on) through an exchange with the
// desktop calendar folder, and the desktop's through a read of the phone.
// The phone is the simulated agent; the desktop folder's files are read back
// with an independent reader (python3-icalendar).

#include "CalendarServiceRig.h"
#include "CalendarTestSupport.h"
#include "DesktopCalendarsFolder.h"

#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "support/PythonModule.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace CalendarServiceTest;

namespace {

// An appointment and an anniversary with a place, on a phone of the older
// command set, which tells a changed entry by its content alone.
const char *const kPhoneAndDesktopCalendar = R"({"entries": [
  {"id": 21, "type": 1, "text": "Dentist", "location": "Clinic",
   "start": "2031-05-10T10:00:00", "end": "2031-05-10T11:00:00"},
  {"id": 22, "type": 4, "text": "Hochzeitstag", "location": "Standesamt Mitte",
   "start": "2001-07-07T00:00:00", "hasBaseYear": true, "baseYear": 2001}
]})";

// Summary and location of every VEVENT of the files, as icalendar reads them.
QJsonArray EventsWithIcalendar(const QString &python3, const QStringList &paths)
{
    const char *script = R"(
import json, sys, icalendar
out = []
for path in sys.argv[1:]:
    with open(path, 'rb') as f:
        cal = icalendar.Calendar.from_ical(f.read())
    for c in cal.walk('VEVENT'):
        out.append([str(c.get('summary')), str(c.get('location', ''))])
out.sort()
print(json.dumps(out))
)";
    QByteArray out;
    QString error;
    if (!RunPythonScript(python3, script, paths, &out, &error)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    return QJsonDocument::fromJson(out).array();
}

class CalendarPhoneAndDesktopTest : public CalendarTest::TWithDesktopCalendars<CalendarRig>
{
protected:
    void SetUp() override
    {
        CalendarTest::TWithDesktopCalendars<CalendarRig>::SetUp();
        ASSERT_NO_FATAL_FAILURE(Begin(CalendarPhone(kPhoneAndDesktopCalendar), OlderModel));
    }

    QString Folder() const { return dir.filePath(QStringLiteral("calendars/default")); }
    QStringList Files() const
    {
        const QDir folder(Folder());
        QStringList paths;
        for (const QString &name : folder.entryList({QStringLiteral("*.ics")}, QDir::Files))
            paths << folder.filePath(name);
        return paths;
    }
    QString FileHolding(const QByteArray &text) const
    {
        for (const QString &path : Files()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                return path;
        }
        return QString();
    }
    qint32 ExportAll(QStringList &told)
    {
        QList<T7650CalendarBasicEntry *> all;
        for (int i = 0; i < calendar.GetCount(); ++i)
            all << calendar.GetEntry(i);
        return ExportOutlookCalendarDefault(calendar, all, false, {}, {}, {}, {},
                                            [&told](const QString &line) { told << line; });
    }
    qint32 ImportAll(QStringList &told)
    {
        return ImportOutlookCalendarDefault(calendar, false, {}, {}, {},
                                            [&told](const QString &line) { told << line; });
    }
    int CountOf(const QString &text)
    {
        int count = 0;
        for (int i = 0; i < calendar.GetCount(); ++i)
            count += calendar.GetEntry(i)->GetText() == text && !calendar.GetEntry(i)->Deleted ? 1 : 0;
        return count;
    }
};

// Exported and imported straight back, nobody's edit between: nothing is
// marked changed, and each entry still knows what it agreed on with the
// phone. A place changed in the desktop's item comes in, is written to the
// phone as the one change, and no read or export after makes a second
// entry or item of it.
TEST_F(CalendarPhoneAndDesktopTest, AnImportKeepsWhatTheEntryAgreedOnWithThePhone)
{
    const QString python3 = PythonWithModule(QStringLiteral("icalendar"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-icalendar is not installed";
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    ASSERT_EQ(calendar.GetCount(), 2);
    QStringList told;
    ASSERT_EQ(ExportAll(told), 2);
    ASSERT_EQ(Files().size(), 2);

    ImportAll(told);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < calendar.GetCount(); ++i) {
        T7650CalendarBasicEntry *entry = calendar.GetEntry(i);
        SCOPED_TRACE(entry->GetText().toStdString());
        EXPECT_FALSE(entry->GetChanged());
        EXPECT_EQ(entry->PhoneDigest, entry->ContentDigest());
    }

    // Another program moves the appointment to another room.
    const QString dentist = FileHolding("SUMMARY:Dentist");
    ASSERT_FALSE(dentist.isEmpty());
    ReplaceInFile(dentist, "LOCATION:Clinic\r\n", "LOCATION:Clinic\\, room 2\r\n");

    ImportAll(told);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();
    T7650CalendarBasicEntry *held = Find(calendar, QStringLiteral("Dentist"));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Location, QStringLiteral("Clinic, room 2"));
    EXPECT_TRUE(held->GetChanged());
    EXPECT_FALSE(held->PhoneDigest.isEmpty());
    EXPECT_FALSE(Find(calendar, QStringLiteral("Hochzeitstag"))->GetChanged());

    // A read before the write: the phone's copy is the one agreed on, so the
    // user's change stays, alone.
    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    EXPECT_TRUE(calendar.CopiesReport.Entries().isEmpty());
    EXPECT_EQ(CountOf(QStringLiteral("Dentist")), 1);
    EXPECT_EQ(CountOf(QStringLiteral("Hochzeitstag")), 1);
    ASSERT_EQ(calendar.WriteChanges(true, 0, true, clAllTypes), clDone);
    EXPECT_EQ(PhoneTexts(), QStringList({QStringLiteral("Dentist"), QStringLiteral("Hochzeitstag")}));
    EXPECT_EQ(PhoneEntry(QStringLiteral("Dentist")).location, QStringLiteral("Clinic, room 2"));
    EXPECT_EQ(PhoneEntry(QStringLiteral("Hochzeitstag")).location, QStringLiteral("Standesamt Mitte"));

    ASSERT_EQ(calendar.ReadAll(0, clAllTypes, true), clDone);
    EXPECT_TRUE(calendar.CopiesReport.Entries().isEmpty());
    EXPECT_EQ(ExportAll(told), 0);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(EventsWithIcalendar(python3, Files()),
              QJsonDocument::fromJson(R"([["Dentist", "Clinic, room 2"], ["Hochzeitstag", "Standesamt Mitte"]])")
                  .array());
}

// A phone of the newer command set, whose calendar read brings its to-dos
// too: an appointment and a to-do go round the phone, the desktop's
// calendar folder and its tasks, by the whole import and by the to-do
// list's in turn.
const char *const kRoundsCalendar = R"({"entries": [
  {"uid": "u-review", "type": 1, "text": "Review", "location": "Room 4",
   "start": "2031-03-03T14:00:00", "end": "2031-03-03T15:00:00"},
  {"uid": "u-bill", "type": 2, "text": "Pay bill", "priority": 1, "due": "2031-03-10T00:00:00"}
]})";

class CalendarRoundsTest : public CalendarPhoneAndDesktopTest
{
protected:
    void SetUp() override
    {
        CalendarTest::TWithDesktopCalendars<CalendarRig>::SetUp();
        ASSERT_NO_FATAL_FAILURE(Begin(CalendarPhone(kRoundsCalendar), NewerModel));
    }
    QStringList TaskFiles() const
    {
        const QDir folder(dir.filePath(QStringLiteral("calendars/tasks")));
        QStringList paths;
        for (const QString &name : folder.entryList({QStringLiteral("*.ics")}, QDir::Files))
            paths << folder.filePath(name);
        return paths;
    }
};

// Each round: a read, an export, another program's change of the
// appointment's room and of the task's subject, an import, a read before
// the write, the write, an export that has nothing to write. After each:
// the files as icalendar reads them, the phone's store, and the cache
// saved and loaded.
TEST_F(CalendarRoundsTest, RoundsThroughTheCalendarFolderTheTasksAndThePhoneKeepEveryCopyInStep)
{
    const QString python3 = PythonWithModule(QStringLiteral("icalendar"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-icalendar is not installed";
    QString room = QStringLiteral("Room 4");
    QString task = QStringLiteral("Pay bill");
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        QStringList told;
        ASSERT_EQ(calendar.ReadAll(0, calendar.CalendarReadTypes(), true), clDone);
        ExportOutlookCalendarDefault(calendar, {}, true, {}, {}, {}, {}, [&told](const QString &line) { told << line; });
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        ASSERT_EQ(Files().size(), 1);
        ASSERT_EQ(TaskFiles().size(), 1);

        const QString nextRoom = QStringLiteral("Room 4.%1").arg(round);
        const QString nextTask = QStringLiteral("Pay bill %1").arg(round);
        ReplaceInFile(Files().first(), "LOCATION:" + room.toUtf8() + "\r\n", "LOCATION:" + nextRoom.toUtf8() + "\r\n");
        ReplaceInFile(TaskFiles().first(), "SUMMARY:" + task.toUtf8() + "\r\n", "SUMMARY:" + nextTask.toUtf8() + "\r\n");
        room = nextRoom;
        task = nextTask;

        const auto report = [&told](const QString &line) { told << line; };
        if (round % 2 == 1) {
            EXPECT_EQ(ImportOutlookCalendarDefault(calendar, true, {}, {}, {}, report), 2);
        } else {
            EXPECT_EQ(ImportOutlookCalendarDefault(calendar, false, {}, {}, {}, report), 1);
            EXPECT_EQ(ImportOutlookTasks(calendar, exCalendarDefault, {}, report), 1);
        }
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        ASSERT_EQ(calendar.ReadAll(0, calendar.CalendarReadTypes(), true), clDone);
        EXPECT_TRUE(calendar.CopiesReport.Entries().isEmpty());
        EXPECT_EQ(calendar.GetCount(), 2);
        ASSERT_EQ(calendar.WriteChanges(true, 0, true, calendar.CalendarReadTypes()), clDone);
        EXPECT_EQ(ExportOutlookCalendarDefault(calendar, {}, true, {}, {}, {}, {}, report), 0);
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();

        // The files: one item each, as the other program left them.
        EXPECT_EQ(Files().size(), 1);
        EXPECT_EQ(TaskFiles().size(), 1);
        EXPECT_EQ(EventsWithIcalendar(python3, Files()),
                  QJsonArray({QJsonArray({QStringLiteral("Review"), room})}));
        // The phone's store: the two entries, with both changes.
        EXPECT_EQ(PhoneTexts(), QStringList({QStringLiteral("Review"), task}));
        EXPECT_EQ(PhoneEntry(QStringLiteral("Review")).location, room);
        // The cache: both bookkeepings survive a save and a load.
        QTemporaryDir cacheDir;
        QString error;
        ASSERT_TRUE(calendar.SaveToDisk(cacheDir.path(), kAllEntryTypes, &error)) << error.toStdString();
        auto cache = CalendarTest::MakeCalendar(NewerModel);
        ASSERT_TRUE(cache->LoadFromDisk(cacheDir.path(), kAllEntryTypes, true, &error)) << error.toStdString();
        for (const QString &text : {QStringLiteral("Review"), task}) {
            T7650CalendarBasicEntry *held = Find(*cache, text);
            ASSERT_NE(held, nullptr) << text.toStdString();
            EXPECT_FALSE(held->DesktopUid.isEmpty());
            EXPECT_FALSE(held->DesktopDigest.isEmpty());
            EXPECT_FALSE(held->PhoneDigest.isEmpty());
            EXPECT_FALSE(held->GetChanged());
        }
    }
}

} // namespace
