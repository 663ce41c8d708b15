// An export into the user's calendar files after the last exchange (an
// import of the item, or the export that made it): what changed on one side
// only wins, a change on both sides is kept on both and told, and an item
// nobody changed is not written at all.

#include "CalendarTestSupport.h"
#include "DesktopCalendarsFolder.h"

#include "link/core/RecordText.h"
#include "platform/DesktopCalendar.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "support/TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using namespace CalendarTest;

namespace {

// Lines end in CRLF, and the tests swap whole lines with their line ends, so a line reworded here
// has to be reworded in TKind and in the tests that replace it too. CATEGORIES is there as a line
// the tests never edit: a later export has to leave it standing.
const QByteArray kMeeting = "BEGIN:VCALENDAR\r\n"
                            "VERSION:2.0\r\n"
                            "PRODID:-//Example//Desk Planner 3.1//EN\r\n"
                            "BEGIN:VEVENT\r\n"
                            "UID:b1f0c2aa-77d4-4c6e-9d1e-2a4f5c6d7e80\r\n"
                            "DTSTAMP:20291201T080000Z\r\n"
                            "SUMMARY:Budget talk\r\n"
                            "DTSTART:20300312T100000\r\n"
                            "DTEND:20300312T110000\r\n"
                            "LOCATION:Room 1\r\n"
                            "CATEGORIES:Meetings\r\n"
                            "END:VEVENT\r\n"
                            "END:VCALENDAR\r\n";

// The desktop's edit touches SUMMARY and the edit here touches PRIORITY. The stored PRIORITY:5 is
// read as 2 by the calendar, which the reminder test checks, so the 1 set by the edit is a real
// change.
const QByteArray kTask = "BEGIN:VCALENDAR\r\n"
                         "VERSION:2.0\r\n"
                         "PRODID:-//Example//Desk Planner 3.1//EN\r\n"
                         "BEGIN:VTODO\r\n"
                         "UID:5c0d9e1f-3a2b-4c8d-8e7f-6a5b4c3d2e10\r\n"
                         "DTSTAMP:20291201T080000Z\r\n"
                         "SUMMARY:Order paper\r\n"
                         "DUE:20300601T170000\r\n"
                         "PRIORITY:5\r\n"
                         "STATUS:NEEDS-ACTION\r\n"
                         "END:VTODO\r\n"
                         "END:VCALENDAR\r\n";

// One row of the table. The first two flags choose the item and the way the last exchange
// happened, the last two choose who edits afterwards. The expected outcome is worked out from them
// in the test and not stored here.
struct TSideCase
{
    const char *name;
    bool task;
    bool fromImport; // else the first export made the item
    bool entryChanged;
    bool itemChanged;
};

// What each side changes: the user here changes one member, the user in the
// desktop another line of the item.
struct TKind
{
    // The item as the desktop first holds it. The test writes it out as item.ics before an import,
    // also in the rows that export, where it only serves to build the entry.
    QByteArray file;
    // FindByText looks the entry up by this before any edit. Both edited texts still begin with it
    // ("Budget talk moved", "Order paper and ink"), so a message check for it holds whichever text
    // the message quotes.
    QString subject;
    // Has to occur in an exported item exactly as in the imported one, since both kinds of row
    // search for it and replace it.
    QByteArray itemLine;     // as the last exchange left it
    QByteArray itemEdited;   // as the user changed it in the desktop
    QByteArray entryWritten; // the line the entry's change makes
    // Goes through the entry's setters, and the tests count on these to mark the entry changed:
    // nothing else marks it after SetChanged(false).
    std::function<void(T7650CalendarBasicEntry &)> edit;
};

// Both kinds are built on the first call that reaches them and live until the program ends, so a
// caller can keep the reference for a whole row.
const TKind &KindOf(bool task)
{
    static const TKind meeting{kMeeting,
                               QStringLiteral("Budget talk"),
                               "LOCATION:Room 1\r\n",
                               "LOCATION:Room 2\r\n",
                               "SUMMARY:Budget talk moved\r\n",
                               [](T7650CalendarBasicEntry &entry) {
                                   // The subject changes here while the desktop changes the
                                   // location. The two edits touch different lines on purpose: a
                                   // change on both sides counts as a conflict of the whole item,
                                   // even where the lines could be joined.
                                   entry.SetText(QStringLiteral("Budget talk moved"));
                               }};
    static const TKind todo{kTask,
                            QStringLiteral("Order paper"),
                            "SUMMARY:Order paper\r\n",
                            "SUMMARY:Order paper and ink\r\n",
                            "PRIORITY:1\r\n",
                            [](T7650CalendarBasicEntry &entry) {
                                // The cast is not checked at run time. It holds because this edit
                                // is paired with kTask, whose VTODO comes in as a to-do; pairing
                                // it with a meeting would be undefined behaviour.
                                static_cast<T7650CalendarToDo &>(entry).SetPriority(1);
                            }};
    return task ? todo : meeting;
}

class DesktopCalendarTwoSidesTest : public TWithDesktopCalendars<>
{
protected:
    // Gives the path only and creates nothing, so a test that writes an item there first calls
    // mkpath. The "calendars" part has to match the folder the fixture's SetUp puts into the
    // registry.
    QString Folder(bool task) const
    {
        return dir.filePath(task ? QStringLiteral("calendars/tasks") : QStringLiteral("calendars/default"));
    }
    // Full paths of the .ics files directly in that folder. A missing folder gives an empty list,
    // so asserting a size of 1 also proves that the folder exists, and first() may be used after
    // it.
    QStringList Files(bool task) const
    {
        const QDir folder(Folder(task));
        QStringList paths;
        for (const QString &name : folder.entryList({QStringLiteral("*.ics")}, QDir::Files))
            paths << folder.filePath(name);
        return paths;
    }
};

} // namespace

// Each row goes through the same steps: one exchange to set the starting point, then the edits the
// row asks for, then an export whose count, file bytes and messages are checked. Changed here only
// gives 1 and a new file; the other three combinations give 0 and the same bytes.
TEST_F(DesktopCalendarTwoSidesTest, AChangeWinsOnlyFromTheSideThatMadeIt)
{
    // Meetings cover all eight combinations of origin and edits. Tasks cover six: the exported
    // task that nobody changed and the one changed only here have no row.
    const TSideCase cases[] = {
        {"meeting imported, nobody changed it", false, true, false, false},
        {"meeting imported, changed here", false, true, true, false},
        {"meeting imported, changed in the desktop", false, true, false, true},
        {"meeting imported, changed on both sides", false, true, true, true},
        {"meeting exported, nobody changed it", false, false, false, false},
        {"meeting exported, changed here", false, false, true, false},
        {"meeting exported, changed in the desktop", false, false, false, true},
        {"meeting exported, changed on both sides", false, false, true, true},
        {"task imported, nobody changed it", true, true, false, false},
        {"task imported, changed here", true, true, true, false},
        {"task imported, changed in the desktop", true, true, false, true},
        {"task imported, changed on both sides", true, true, true, true},
        {"task exported, changed in the desktop", true, false, false, true},
        {"task exported, changed on both sides", true, false, true, true},
    };
    for (const TSideCase &row : cases) {
        SCOPED_TRACE(row.name);
        // The rows share one temporary folder. An item left by the row before would be met by this
        // row's import or export and would upset the counts of one.
        QDir(dir.filePath(QStringLiteral("calendars"))).removeRecursively();
        const TKind &kind = KindOf(row.task);
        auto calendar = MakeCalendar(S60Third.Model);
        QStringList told;
        // Captures by reference, so each call appends to the same list and the list has to be
        // cleared between the steps. The flag is true in the tests that handle tasks, while the
        // tests with meetings alone pass false.
        const auto exportAll = [&] {
            return ExportOutlookCalendarDefault(*calendar, {}, true, {}, {}, {}, {},
                                                [&told](const QString &line) { told << line; });
        };

        if (row.fromImport) {
            ASSERT_TRUE(QDir().mkpath(Folder(row.task)));
            WriteFile(QDir(Folder(row.task)).filePath(QStringLiteral("item.ics")), kind.file);
            ASSERT_EQ(ImportOutlookCalendarDefault(*calendar, true, {}, {}, {}), 1);
        } else {
            // The entry as the item would bring it in, made here and exported.
            ASSERT_TRUE(QDir().mkpath(Folder(row.task)));
            // The item is read into a second calendar just to get an entry with the right members.
            // The calendar under test has not imported it, so its first exchange is the export
            // below.
            WriteFile(QDir(Folder(row.task)).filePath(QStringLiteral("item.ics")), kind.file);
            auto source = MakeCalendar(S60Third.Model);
            ASSERT_EQ(ImportOutlookCalendarDefault(*source, true, {}, {}, {}), 1);
            T7650CalendarBasicEntry *made = source->FindByText(kind.subject);
            ASSERT_TRUE(made);
            auto copy = calendar->CreateEntryByKind(made->GetEntryKind());
            // The found entry belongs to the source calendar, which goes at the end of this block.
            // Copying its members into an entry of the target's own making keeps the target free
            // of pointers into the source.
            copy->Assign(made);
            calendar->AddEntry(std::move(copy));
            // Without this the export would meet the item used to build the entry. With the folder
            // gone, the export has to make the folder and the item itself, and the count of 1
            // shows that it did.
            QDir(dir.filePath(QStringLiteral("calendars"))).removeRecursively();
            EXPECT_EQ(exportAll(), 1);
        }
        // An exported item gets a file name chosen by the export, not item.ics, so the path is
        // taken from the folder listing in both kinds of row.
        ASSERT_EQ(Files(row.task).size(), 1);
        const QString path = Files(row.task).first();
        T7650CalendarBasicEntry *entry = calendar->FindByText(kind.subject);
        ASSERT_TRUE(entry);
        // Clears whatever mark the set-up left, so that GetChanged at the end of the row speaks of
        // this row's edit alone. It has to come before the edit.
        entry->SetChanged(false);
        told.clear();

        QByteArray userFile = ReadFile(path);
        // A replace that finds nothing changes nothing and says nothing. Without this check a row
        // meant to change the item could run with an unchanged one. From here on userFile is also
        // the content expected when the export leaves the file alone.
        ASSERT_TRUE(userFile.contains(kind.itemLine)) << userFile.constData();
        if (row.itemChanged) {
            userFile.replace(kind.itemLine, kind.itemEdited);
            WriteFile(path, userFile);
        }
        if (row.entryChanged)
            kind.edit(*entry);

        // Only a change made here alone may reach the file. For example, a meeting with both flags
        // set gives false: the export returns 0 and LOCATION:Room 2 stays in the file beside no
        // trace of the new subject.
        const bool written = row.entryChanged && !row.itemChanged;
        EXPECT_EQ(exportAll(), written ? 1 : 0);
        ASSERT_EQ(Files(row.task).size(), 1);
        const QByteArray after = ReadFile(path);
        if (written) {
            EXPECT_TRUE(after.contains(kind.entryWritten)) << after.constData();
            // The new file has to carry the edit and still hold the line that the desktop's user
            // could have edited, so an export that dropped the other members would fail here.
            EXPECT_TRUE(after.contains(kind.itemLine)) << after.constData();
        } else {
            // Not a byte of the user's file was written over.
            EXPECT_EQ(after.toStdString(), userFile.toStdString());
        }
        if (row.entryChanged && row.itemChanged) {
            // One message for the one item: a conflict reported twice, or once for each differing
            // line, would fail.
            ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
            EXPECT_TRUE(told.first().contains(kind.subject)) << told.first().toStdString();
            EXPECT_TRUE(told.first().contains(QStringLiteral("was changed both here and in the desktop calendar "
                                                             "since the last exchange; neither was written over")))
                << told.first().toStdString();
            // And what settles it.
            EXPECT_TRUE(told.first().contains(QStringLiteral("to keep one, delete the other and exchange again")))
                << told.first().toStdString();
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        }
        // The entry keeps the user's change here; the desktop's comes in by
        // an import, not by being written over.
        EXPECT_EQ(entry->GetChanged(), row.entryChanged);

        // An export after that, with nothing changed on either side since
        // (an item written just now, or kept as it was), writes nothing.
        if (written) {
            // The first export has to record the state it wrote as the new last exchange. The
            // entry is still marked changed at this point, so the 0 also shows that the mark alone
            // does not make an export write.
            told.clear();
            EXPECT_EQ(exportAll(), 0);
            EXPECT_EQ(ReadFile(path).toStdString(), after.toStdString());
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        }
    }
}

// The change in the desktop that an export left alone comes in by the next
// import, and the one after that writes nothing back.
TEST_F(DesktopCalendarTwoSidesTest, TheDesktopsChangeComesInAndStays)
{
    ASSERT_TRUE(QDir().mkpath(Folder(false)));
    const QString path = QDir(Folder(false)).filePath(QStringLiteral("item.ics"));
    WriteFile(path, kMeeting);
    auto calendar = MakeCalendar(S60Third.Model);
    // This import sets the state that both later exchanges compare with. Without it the edited
    // file would have no earlier state to differ from.
    ASSERT_EQ(ImportOutlookCalendarDefault(*calendar, false, {}, {}, {}), 1);
    QByteArray userFile = ReadFile(path);
    userFile.replace("LOCATION:Room 1\r\n", "LOCATION:Room 2\r\n");
    WriteFile(path, userFile);

    // The item differs from the last exchange and the entry does not, so the export leaves the
    // file alone and the edit survives for the import that follows.
    EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, false, {}, {}, {}, {}, {}), 0);
    ASSERT_EQ(ImportOutlookCalendarDefault(*calendar, false, {}, {}, {}), 1);
    T7650CalendarBasicEntry *entry = calendar->FindByText(QStringLiteral("Budget talk"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Location, QStringLiteral("Room 2"));
    // The import has to renew the recorded state of both sides. If it kept the old one, the entry,
    // now with Room 2, would look changed here and be written back.
    EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, false, {}, {}, {}, {}, {}), 0);
    EXPECT_EQ(ReadFile(path).toStdString(), userFile.toStdString());
}

// The digests of the last exchange live in the cache record beside the
// item's UID, and only once there was an exchange.
TEST_F(DesktopCalendarTwoSidesTest, TheLastExchangeIsKeptInTheCacheRecord)
{
    auto calendar = MakeCalendar(S60Third.Model);
    auto made = calendar->CreateEntryByKind(cekMeeting);
    made->SetText(QStringLiteral("Budget talk"));
    made->SetStartDate(At(2030, 3, 12, 10));
    made->SetEndDate(At(2030, 3, 12, 11));
    // AddEntry takes over the entry and leaves made empty, so the returned pointer is the one to
    // use from here on.
    T7650CalendarBasicEntry *entry = calendar->AddEntry(std::move(made));
    ASSERT_TRUE(entry);
    TRecordText before;
    entry->SaveToRecord(before);
    EXPECT_FALSE(before.Has("DesktopDigest"));
    EXPECT_FALSE(before.Has("DesktopItemDigest"));

    EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, false, {}, {}, {}, {}, {}), 1);
    // Checked before the round trip, because two empty digests would compare equal and the test
    // would pass without anything having been stored.
    ASSERT_FALSE(entry->DesktopDigest.isEmpty());
    ASSERT_FALSE(entry->DesktopItemDigest.isEmpty());
    TRecordText record;
    entry->SaveToRecord(record);
    // A bare entry that is not added to the calendar: what it holds after the load can only have
    // come from the record.
    auto back = calendar->CreateEntryByKind(cekMeeting);
    back->LoadFromRecord(record);
    EXPECT_EQ(back->DesktopDigest, entry->DesktopDigest);
    EXPECT_EQ(back->DesktopItemDigest, entry->DesktopItemDigest);
}

// A task with a reminder, exchanged by the whole calendar's import or the
// to-do list's: the user's change here alone keeps the item as it is, is not
// counted as taken in, and is told of as nothing; an item nobody changed
// brings nothing; a change in the desktop alone comes in. Both import paths
// read the task the same way.
TEST_F(DesktopCalendarTwoSidesTest, ATaskWithAReminderMeetsItsEntryAlikeOnEitherImport)
{
    // Works on a copy, as replace edits in place and kTask is shared by the other tests. The alarm
    // goes in just before END:VTODO, with a fixed UTC time as its trigger instead of an offset
    // from the due time.
    const QByteArray reminded = QByteArray(kTask).replace("END:VTODO\r\n", "BEGIN:VALARM\r\n"
                                                                           "ACTION:DISPLAY\r\n"
                                                                           "DESCRIPTION:Order paper\r\n"
                                                                           "TRIGGER;VALUE=DATE-TIME:20300601T080000Z\r\n"
                                                                           "END:VALARM\r\n"
                                                                           "END:VTODO\r\n");
    // No row sets both change flags. The expected values below add up the two cases separately and
    // would not fit a conflict.
    struct TRow
    {
        const char *name;
        // Chooses the import that first brings the task in. The second import is the to-do list's
        // in each row, so a false here checks that it understands what the whole calendar's import
        // recorded.
        bool firstByToDoList;
        bool entryChanged;
        bool itemChanged;
        int model;
    };
    const TRow rows[] = {
        {"S60: whole import, then the user's change", false, true, false, S60.Model},
        {"S60: to-do import, then the user's change", true, true, false, S60.Model},
        {"S60: whole import, nobody's change", false, false, false, S60.Model},
        {"S60: to-do import, a change in the desktop", true, false, true, S60.Model},
        {"S60 3rd: whole import, then the user's change", false, true, false, S60Third.Model},
        {"S60 3rd: to-do import, a change in the desktop", true, false, true, S60Third.Model},
    };
    for (const TRow &row : rows) {
        SCOPED_TRACE(row.name);
        QDir(dir.filePath(QStringLiteral("calendars"))).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folder(true)));
        const QString path = QDir(Folder(true)).filePath(QStringLiteral("item.ics"));
        WriteFile(path, reminded);
        auto calendar = MakeCalendar(row.model);
        QStringList told;
        const auto toDoImport = [&] {
            return ImportOutlookTasks(*calendar, exCalendarDefault, {},
                                      [&told](const QString &line) { told << line; });
        };
        if (row.firstByToDoList)
            ASSERT_EQ(toDoImport(), 1);
        else
            ASSERT_EQ(ImportOutlookCalendarDefault(*calendar, true, {}, {}, {}), 1);
        T7650CalendarBasicEntry *entry = calendar->FindByText(QStringLiteral("Order paper"));
        ASSERT_TRUE(entry);
        // Taken from the entry after the first import and not set to a fixed value: the check is
        // that the second import leaves the reminder as the first one read it, whichever model the
        // row uses.
        const bool alarm = entry->GetHasAlarm();
        entry->SetChanged(false);
        if (row.entryChanged)
            static_cast<T7650CalendarToDo &>(*entry).SetPriority(1);
        QByteArray userFile = ReadFile(path);
        if (row.itemChanged) {
            userFile.replace("SUMMARY:Order paper\r\n", "SUMMARY:Order paper and ink\r\n");
            WriteFile(path, userFile);
        }

        const qint32 taken = toDoImport();
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        // An item nobody changed still counts as 1, so the number tells of items accepted and not
        // of entries altered. It is 0 just where the entry holds a change of its own.
        EXPECT_EQ(taken, row.entryChanged ? 0 : 1);
        EXPECT_EQ(calendar->GetCount(), 1);
        // A change taken in from the desktop marks the entry as well as one made here does. With
        // no change on either side the second import has to leave the mark clear.
        EXPECT_EQ(entry->GetChanged(), row.entryChanged || row.itemChanged);
        EXPECT_EQ(entry->GetText(), row.itemChanged ? QStringLiteral("Order paper and ink") : QStringLiteral("Order paper"));
        // PRIORITY:5 in the item is read as 2, and the import must not put that back over the 1
        // set here.
        EXPECT_EQ(static_cast<T7650CalendarToDo &>(*entry).GetPriority(), row.entryChanged ? 1 : 3 - 1);
        EXPECT_EQ(entry->GetHasAlarm(), alarm);
        EXPECT_EQ(ReadFile(path).toStdString(), userFile.toStdString());
    }
}

// A location or description cleared here, in an appointment that came from
// the desktop or went there, leaves the item too; the rest of the item, the
// user's category among it, stays.
TEST_F(DesktopCalendarTwoSidesTest, AMemberClearedHereIsClearedInTheItem)
{
    const struct
    {
        const char *name;
        bool fromImport;
        bool location; // else the description
    } rows[] = {
        {"imported, location", true, true},
        {"imported, description", true, false},
        {"exported, location", false, true},
        {"exported, description", false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QDir(dir.filePath(QStringLiteral("calendars"))).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folder(false)));
        auto calendar = MakeCalendar(S60Third.Model);
        if (row.fromImport) {
            QByteArray meeting = kMeeting;
            // kMeeting has no description, so one is added to a copy of it. Each imported row then
            // starts with both members present, as the exported rows do.
            meeting.replace("LOCATION:Room 1\r\n", "LOCATION:Room 1\r\nDESCRIPTION:Bring the figures\r\n");
            WriteFile(QDir(Folder(false)).filePath(QStringLiteral("item.ics")), meeting);
            ASSERT_EQ(ImportOutlookCalendarDefault(*calendar, false, {}, {}, {}), 1);
        } else {
            auto made = calendar->CreateEntryByKind(cekMeeting);
            made->SetText(QStringLiteral("Budget talk"));
            made->SetStartDate(At(2030, 3, 12, 10));
            made->SetEndDate(At(2030, 3, 12, 11));
            made->Location = QStringLiteral("Room 1");
            made->NotesText = QStringLiteral("Bring the figures");
            ASSERT_TRUE(calendar->AddEntry(std::move(made)));
            ASSERT_EQ(ExportOutlookCalendarDefault(*calendar, {}, false, {}, {}, {}, {}, {}), 1);
        }
        ASSERT_EQ(Files(false).size(), 1);
        const QByteArray before = ReadFile(Files(false).first());
        // Both lines have to be there at the start, or the check that one has gone would pass for
        // an item that never had it.
        ASSERT_TRUE(before.contains("LOCATION:Room 1\r\n")) << before.constData();
        ASSERT_TRUE(before.contains("DESCRIPTION:Bring the figures\r\n")) << before.constData();

        T7650CalendarBasicEntry *entry = calendar->FindByText(QStringLiteral("Budget talk"));
        ASSERT_TRUE(entry);
        (row.location ? entry->Location : entry->NotesText).clear();
        // Location and NotesText are plain members, so clearing them marks nothing. The mark is
        // set by hand here, where the other tests leave that to the setters.
        entry->MarkChanged();
        QStringList told;
        EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, false, {}, {}, {}, {},
                                               [&](const QString &line) { told << line; }),
                  1);
        EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();
        const QByteArray after = ReadFile(Files(false).first());
        // Searches for the property name without a value, so an empty LOCATION: line left behind
        // would fail too. In a location row LOCATION: has to be gone and DESCRIPTION: still there;
        // a description row is the reverse.
        EXPECT_EQ(after.contains("LOCATION:"), !row.location) << after.constData();
        EXPECT_EQ(after.contains("DESCRIPTION:"), row.location) << after.constData();
        EXPECT_TRUE(after.contains("SUMMARY:Budget talk\r\n")) << after.constData();
        if (row.fromImport) {
            // An item made by the export never had this line, so it is looked for just in the
            // imported rows.
            EXPECT_TRUE(after.contains("CATEGORIES:Meetings\r\n")) << after.constData();
        }
    }
}

// Changed on both sides, the user is told to delete one copy and exchange
// again: deleting the copy here and importing brings the desktop's in;
// deleting the desktop's and exporting writes the one here.
TEST_F(DesktopCalendarTwoSidesTest, DeletingOneOfTwoChangedCopiesKeepsTheOther)
{
    const struct
    {
        const char *name;
        bool task;
        bool deleteHere; // else the desktop's item is deleted
    } rows[] = {
        {"meeting, the copy here deleted", false, true},
        {"meeting, the desktop's deleted", false, false},
        {"task, the copy here deleted", true, true},
        {"task, the desktop's deleted", true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QDir(dir.filePath(QStringLiteral("calendars"))).removeRecursively();
        const TKind &kind = KindOf(row.task);
        ASSERT_TRUE(QDir().mkpath(Folder(row.task)));
        const QString path = QDir(Folder(row.task)).filePath(QStringLiteral("item.ics"));
        WriteFile(path, kind.file);
        auto calendar = MakeCalendar(S60Third.Model);
        ASSERT_EQ(ImportOutlookCalendarDefault(*calendar, true, {}, {}, {}), 1);
        T7650CalendarBasicEntry *entry = calendar->FindByText(kind.subject);
        ASSERT_TRUE(entry);
        kind.edit(*entry);
        ReplaceInFile(path, kind.itemLine, kind.itemEdited);
        QStringList told;
        const auto report = [&told](const QString &line) { told << line; };
        // An import meets the conflict as an export does: it takes nothing in, returns 0 and gives
        // the same advice. The rest of the test then follows that advice from one side or the
        // other.
        EXPECT_EQ(ImportOutlookCalendarDefault(*calendar, true, {}, {}, {}, report), 0);
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        ASSERT_TRUE(told.first().contains(QStringLiteral("to keep one, delete the other and exchange again")));
        told.clear();

        if (row.deleteHere) {
            // The entry is marked deleted and stays in the calendar, which is why the pointer can
            // still be read below and why the import can bring the same entry back.
            calendar->DeleteEntry(entry);
            EXPECT_EQ(ImportOutlookCalendarDefault(*calendar, true, {}, {}, {}, report), 1);
            // The desktop's change comes in over the copy deleted here, told.
            ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
            EXPECT_TRUE(told.first().contains(QStringLiteral("it comes in again"))) << told.first().toStdString();
            // The item has to revive the deleted entry. A second entry added beside it would make
            // this 2.
            ASSERT_EQ(calendar->GetCount(), 1);
            EXPECT_FALSE(entry->Deleted);
            // The desktop's copy, which the next write takes to the phone.
            EXPECT_TRUE(entry->GetChanged());
            const QByteArray itemEdited = kind.itemEdited;
            if (row.task)
                EXPECT_EQ(entry->GetText(), QStringLiteral("Order paper and ink"));
            else
                EXPECT_EQ(entry->Location, QStringLiteral("Room 2"));
            EXPECT_TRUE(ReadFile(path).contains(itemEdited));
        } else {
            ASSERT_TRUE(QFile::remove(path));
            // A missing file must not be taken as a reason to skip an entry that was exchanged
            // before: the export makes the item anew from the copy here, and without a conflict
            // message.
            EXPECT_EQ(ExportOutlookCalendarDefault(*calendar, {}, true, {}, {}, {}, {}, report), 1);
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
            // The new item may have another file name than the removed item.ics, so it is looked
            // up in the folder again.
            ASSERT_EQ(Files(row.task).size(), 1);
            EXPECT_TRUE(ReadFile(Files(row.task).first()).contains(kind.entryWritten));
        }
    }
}
