// An export into the user's own calendar files (tests/data/services/
// calendar/export-merge, each "<case>.ics" as another program wrote it and
// "<case>.ics.ref" as it is to be after the export): the entry finds its
// item again, and the file changes only where the user changed the entry;
// every other line stays as it was. Run in a zone whose summer time is not
// the items' own.

#include "CalendarTestSupport.h"
#include "DesktopCalendarsFolder.h"

#include "platform/DesktopCalendar.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "support/Golden.h"
#include "support/LocalZone.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <libical/ical.h>

#include <functional>
#include <map>

using namespace CalendarTest;

namespace {

struct TMergeCase
{
    Family family;
    bool task;
    QString subject;
    std::function<void(T7650CalendarBasicEntry &)> edit;
};

// What the user changed in the program, case by case.
const std::map<QString, TMergeCase> &MergeCases()
{
    static const std::map<QString, TMergeCase> cases{
        {QStringLiteral("utc-exceptions.ics"),
         {S60, false, QStringLiteral("Standup"),
          [](T7650CalendarBasicEntry &entry) {
              entry.Exceptions.AddUnique(qint32(At(2030, 7, 1)));
              entry.HasExceptions = true;
          }}},
        {QStringLiteral("new-york-renamed.ics"),
         {S60, false, QStringLiteral("Board call"),
          [](T7650CalendarBasicEntry &entry) { entry.SetText(QStringLiteral("Board meeting")); }}},
        {QStringLiteral("new-york-exception.ics"),
         {S60, false, QStringLiteral("Board review"),
          [](T7650CalendarBasicEntry &entry) {
              entry.Exceptions.AddUnique(qint32(At(2030, 3, 19)));
              entry.HasExceptions = true;
          }}},
        {QStringLiteral("weekly-count.ics"),
         {S60, false, QStringLiteral("Chess club"),
          [](T7650CalendarBasicEntry &entry) { entry.Location = QStringLiteral("Town hall"); }}},
        {QStringLiteral("all-day-reminder.ics"),
         {S60, false, QStringLiteral("Mum's birthday"),
          [](T7650CalendarBasicEntry &entry) { entry.NotesText = QStringLiteral("Bring flowers"); }}},
        {QStringLiteral("all-day-yearly.ics"),
         {S60, false, QStringLiteral("Wedding day"),
          [](T7650CalendarBasicEntry &entry) { entry.Location = QStringLiteral("Town hall"); }}},
        {QStringLiteral("task-due-moved.ics"),
         {S60Third, true, QStringLiteral("Book the venue"),
          [](T7650CalendarBasicEntry &entry) {
              static_cast<T7650CalendarToDo &>(entry).SetDueDate(At(2030, 6, 3));
          }}},
        {QStringLiteral("end-alarm-moved.ics"),
         {S60, false, QStringLiteral("Choir"),
          [](T7650CalendarBasicEntry &entry) { entry.SetAlarmDateTime(At(2030, 1, 8, 20, 40)); }}},
        {QStringLiteral("task-due-time.ics"),
         {S60Third, true, QStringLiteral("Send the report"),
          [](T7650CalendarBasicEntry &entry) { static_cast<T7650CalendarToDo &>(entry).SetPriority(1); }}},
    };
    return cases;
}

// The stamp an item gets when it is written is the time of the writing.
QByteArray WithoutStamp(QByteArray bytes)
{
    static const QRegularExpression stamp(QStringLiteral("^(DTSTAMP|LAST-MODIFIED):\\d{8}T\\d{6}Z\r$"),
                                          QRegularExpression::MultilineOption);
    return QString::fromUtf8(bytes).replace(stamp, QStringLiteral("\\1:(now)\r")).toUtf8();
}

class DesktopCalendarMergeTest : public TWithDesktopCalendars<::testing::TestWithParam<GoldenCase>>
{
protected:
    QString Folder(bool task) const
    {
        return dir.filePath(task ? QStringLiteral("calendars/tasks") : QStringLiteral("calendars/default"));
    }

    const TLocalZone berlin{"Europe/Berlin"};
};

} // namespace

TEST_P(DesktopCalendarMergeTest, TheFileChangesOnlyWhereTheEntryDid)
{
    const GoldenCase &golden = GetParam();
    ASSERT_EQ(MergeCases().count(golden.fileName), 1u) << golden.fileName.toStdString();
    const TMergeCase &row = MergeCases().at(golden.fileName);
    const QByteArray before = ReadTestFile(golden.input);
    ASSERT_TRUE(QDir().mkpath(Folder(row.task)));
    const QString path = QDir(Folder(row.task)).filePath(golden.fileName);
    WriteFile(path, before);

    auto calendar = MakeCalendar(row.family.Model);
    const bool withTasks = row.task;
    ASSERT_EQ(ImportOutlookCalendarDefault(*calendar, withTasks, {}, {}, {}), 1);
    T7650CalendarBasicEntry *entry = calendar->FindByText(row.subject);
    ASSERT_TRUE(entry);
    entry->SetChanged(false);

    QStringList told;
    const auto exportAll = [&] {
        return ExportOutlookCalendarDefault(*calendar, {}, withTasks, {}, {}, {}, {},
                                            [&told](const QString &line) { told << line; });
    };
    // Right after the import neither side changed: the file is not written
    // at all, and the entry keeps its item's UID, which is no change of it.
    ASSERT_EQ(exportAll(), 0);
    EXPECT_EQ(ReadFile(path).toStdString(), before.toStdString());
    EXPECT_FALSE(entry->DesktopUid.isEmpty());
    EXPECT_FALSE(entry->GetChanged());

    // Written as an entry never exchanged with it, nothing changes but that
    // an item without categories, in the form of its entry, gets the
    // entry's kind as its category.
    ForgetLastExchanges(*calendar);
    ASSERT_EQ(exportAll(), 1);
    QByteArray first = ReadFile(path);
    first.replace("CATEGORIES:Meetings\r\n", "");
    EXPECT_EQ(WithoutStamp(first).toStdString(), WithoutStamp(before).toStdString());
    EXPECT_FALSE(entry->GetChanged());

    row.edit(*entry);
    ASSERT_EQ(exportAll(), 1);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    EXPECT_EQ(QDir(Folder(row.task)).entryList({QStringLiteral("*.ics")}, QDir::Files).size(), 1);
    const QByteArray after = ReadFile(path);
    EXPECT_TRUE(MatchesGoldenFile(golden, WithoutStamp(after), GoldenForm::Text));

    // libical reads the written file whole.
    const auto errors = [](const QByteArray &bytes) {
        icalcomponent *root = icalparser_parse_string(bytes.constData());
        const int count = root ? icalcomponent_count_errors(root) : -1;
        if (root)
            icalcomponent_free(root);
        return count;
    };
    EXPECT_EQ(errors(after), errors(before));
}

INSTANTIATE_TEST_SUITE_P(ExportMerge, DesktopCalendarMergeTest,
                         ::testing::ValuesIn(GoldenCases(QStringLiteral("services/calendar/export-merge"),
                                                         {QStringLiteral("*.ics")})),
                         GoldenCaseName);
