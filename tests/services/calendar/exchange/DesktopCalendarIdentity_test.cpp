// An entry finds the item it went out as in the desktop calendar folder by
// the UID it keeps, whatever the program changed in it since: its subject,
// or the year an anniversary shows.

#include "CalendarTestSupport.h"
#include "DesktopCalendarsFolder.h"

#include "platform/DesktopCalendar.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace CalendarTest;

namespace {

struct TIdentityCase
{
    const char *name;
    int kind;
    TDateTime start;
    std::function<void(T7650CalendarBasicEntry &)> edit;
    QByteArray written; // a line the item holds after the second export
};

class DesktopCalendarIdentityTest : public TWithDesktopCalendars<>
{
protected:
    QStringList Files() const
    {
        const QDir folder(dir.filePath(QStringLiteral("calendars/default")));
        QStringList paths;
        for (const QString &name : folder.entryList({QStringLiteral("*.ics")}, QDir::Files))
            paths << folder.filePath(name);
        return paths;
    }
};

} // namespace

TEST_F(DesktopCalendarIdentityTest, AChangedEntryUpdatesItsOwnItem)
{
    const TIdentityCase cases[] = {
        {"renamed meeting", cekMeeting, At(2030, 5, 10, 10),
         [](T7650CalendarBasicEntry &entry) { entry.SetText(QStringLiteral("Review, moved")); },
         "SUMMARY:Review\\, moved\r\n"},
        {"anniversary whose year became known", cekAnniversary, At(2024, 6, 14),
         [](T7650CalendarBasicEntry &entry) {
             auto &anniversary = static_cast<T7650CalendarAnniversary &>(entry);
             anniversary.HasBaseYear = true;
             anniversary.BaseYear = 1975;
         },
         "DTSTART;VALUE=DATE:19750614\r\n"},
    };
    for (const TIdentityCase &row : cases) {
        SCOPED_TRACE(row.name);
        QDir(dir.filePath(QStringLiteral("calendars"))).removeRecursively();
        auto calendar = MakeCalendar(S60.Model);
        auto made = calendar->CreateEntryByKind(row.kind);
        made->SetText(QStringLiteral("Review"));
        made->SetStartDate(row.start);
        made->SetEndDate(row.start + 1.0 / 24);
        if (auto *anniversary = dynamic_cast<T7650CalendarAnniversary *>(made.get()))
            anniversary->HasBaseYear = false;
        T7650CalendarBasicEntry *entry = calendar->AddEntry(std::move(made));
        ASSERT_TRUE(entry);
        QStringList told;
        const auto exportAll = [&] {
            return ExportOutlookCalendarDefault(*calendar, {}, false, {}, {}, {}, {},
                                                [&told](const QString &line) { told << line; });
        };
        EXPECT_EQ(exportAll(), 1);
        if (Files().size() != 1) {
            ADD_FAILURE() << "the first export made " << Files().size() << " files";
            continue;
        }
        const QByteArray before = ReadFile(Files().first());
        EXPECT_FALSE(entry->DesktopUid.isEmpty());
        EXPECT_TRUE(before.contains(("UID:" + entry->DesktopUid + "\r\n").toUtf8())) << before.constData();

        row.edit(*entry);
        EXPECT_EQ(exportAll(), 1);
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        if (Files().size() != 1) {
            ADD_FAILURE() << "the entry went into " << Files().size() << " files";
            continue;
        }
        const QByteArray after = ReadFile(Files().first());
        EXPECT_TRUE(after.contains(row.written)) << after.constData();
    }
}

// The import settles an entry and the item it went out as by the same rule
// as a read from the phone: the side that changed since the last exchange
// wins, and a change on both sides leaves both and is told.
TEST_F(DesktopCalendarIdentityTest, AnImportTakesOnlyWhatChangedInTheDesktop)
{
    struct TRuleCase
    {
        const char *name;
        bool editHere;
        bool editThere;
        QString subjectAfter;
        bool changedAfter;
        int toldAfter;
    };
    const QString here = QStringLiteral("Review here");
    const QString there = QStringLiteral("Review there");
    const TRuleCase cases[] = {
        {"changed here only", true, false, here, true, 0},
        {"changed in the desktop only", false, true, there, true, 0},
        {"changed on both sides", true, true, here, true, 1},
        {"untouched on both sides", false, false, QStringLiteral("Review"), false, 0},
    };
    for (const TRuleCase &row : cases) {
        SCOPED_TRACE(row.name);
        QDir(dir.filePath(QStringLiteral("calendars"))).removeRecursively();
        auto calendar = MakeCalendar(S60.Model);
        auto made = calendar->CreateEntryByKind(cekMeeting);
        made->SetText(QStringLiteral("Review"));
        made->SetStartDate(At(2030, 5, 10, 10));
        made->SetEndDate(At(2030, 5, 10, 11));
        T7650CalendarBasicEntry *entry = calendar->AddEntry(std::move(made));
        ASSERT_TRUE(entry);
        ASSERT_EQ(ExportOutlookCalendarDefault(*calendar, {}, false, {}, {}, {}, {}, {}), 1);
        ASSERT_EQ(Files().size(), 1);
        // As after a write to the phone: the entry is the phone's, unmarked.
        entry->SetID(7);
        entry->SetChanged(false);

        if (row.editHere) {
            entry->SetText(here);
            entry->SetChanged(true);
        }
        const QString file = Files().first();
        if (row.editThere) {
            QByteArray bytes = ReadFile(file);
            ASSERT_TRUE(bytes.contains("SUMMARY:Review\r\n"));
            bytes.replace("SUMMARY:Review\r\n", "SUMMARY:Review there\r\n");
            WriteFile(file, bytes);
        }
        const QByteArray itemBefore = ReadFile(file);

        QStringList told;
        ImportOutlookCalendarDefault(*calendar, false, {}, {}, {}, [&told](const QString &line) { told << line; });
        ASSERT_EQ(calendar->GetCount(), 1) << "the item came in beside its entry";
        EXPECT_EQ(entry->GetText(), row.subjectAfter);
        EXPECT_EQ(entry->GetChanged(), row.changedAfter);
        EXPECT_EQ(told.size(), row.toldAfter) << told.join(u'\n').toStdString();
        EXPECT_EQ(ReadFile(file), itemBefore) << "an import never writes the user's file";
    }
}

// Another program saves an item anew, under a new UID and a new subject:
// nothing proves it is the entry's item, so the import brings it in beside
// the entry and says which to delete, and no export writes the entry as a
// second item beside it; once the user deleted the old entry, nothing is
// doubled and nothing more is said.
TEST_F(DesktopCalendarIdentityTest, AnItemSavedAnewUnderANewNameIsNeverDoubledSilently)
{
    const struct
    {
        const char *name;
        bool task;
    } rows[] = {{"meeting", false}, {"task", true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QDir(dir.filePath(QStringLiteral("calendars"))).removeRecursively();
        auto calendar = MakeCalendar(S60Third.Model);
        auto made = calendar->CreateEntryByKind(row.task ? 6 : cekMeeting);
        made->SetText(QStringLiteral("Review"));
        if (row.task) {
            static_cast<T7650CalendarToDo &>(*made).SetDueDate(At(2030, 5, 10));
        } else {
            made->SetStartDate(At(2030, 5, 10, 10));
            made->SetEndDate(At(2030, 5, 10, 11));
        }
        T7650CalendarBasicEntry *old = calendar->AddEntry(std::move(made));
        ASSERT_TRUE(old);
        QStringList told;
        const auto report = [&told](const QString &line) { told << line; };
        ASSERT_EQ(ExportOutlookCalendarDefault(*calendar, {}, true, {}, {}, {}, {}, report), 1);
        const QDir folder(
            dir.filePath(row.task ? QStringLiteral("calendars/tasks") : QStringLiteral("calendars/default")));
        QStringList names = folder.entryList({QStringLiteral("*.ics")}, QDir::Files);
        ASSERT_EQ(names.size(), 1);

        // The other program's save: a new file, a new UID, a new subject.
        QByteArray text = ReadFile(folder.filePath(names.first()));
        ASSERT_TRUE(QFile::remove(folder.filePath(names.first())));
        const QString uidLine = QString::fromUtf8(text).section(QStringLiteral("UID:"), 1).section(u'\r', 0, 0);
        text.replace("UID:" + uidLine.toUtf8(), "UID:saved-anew-1");
        text.replace("SUMMARY:Review\r\n", "SUMMARY:Review of the plan\r\n");
        WriteFile(folder.filePath(QStringLiteral("saved-anew.ics")), text);

        EXPECT_EQ(ImportOutlookCalendarDefault(*calendar, true, {}, {}, {}, report), 1);
        EXPECT_EQ(calendar->GetCount(), 2);
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral("\"Review of the plan\""))) << told.first().toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral("delete \"Review\""))) << told.first().toStdString();

        told.clear();
        EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, true, {}, {}, {}, {}, report), 0);
        EXPECT_EQ(folder.entryList({QStringLiteral("*.ics")}, QDir::Files).size(), 1);
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral("\"Review\""))) << told.first().toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral("was not exported"))) << told.first().toStdString();

        // The user takes the advice.
        calendar->DeleteEntry(old);
        told.clear();
        EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, true, {}, {}, {}, {}, report), 0);
        EXPECT_EQ(ImportOutlookCalendarDefault(*calendar, true, {}, {}, {}, report), 1);
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        EXPECT_EQ(folder.entryList({QStringLiteral("*.ics")}, QDir::Files).size(), 1);
        EXPECT_TRUE(old->Deleted);
    }
}
