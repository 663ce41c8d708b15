/*
 * Saves small calendars to files or devices and loads them into fresh calendars, comparing texts,
 * flags and raw bytes. A folder cache has one CalendarN.dat for each entry type from 1 to 5, with
 * the to-do lists in Calendar0.dat; a single file can hold several types at once. The tests go
 * from plain round trips through merging to damaged files, failing writes and changes made while a
 * save waits. Golden tests at the end pin the stored format. Most of them start from the same five
 * entries, whose order they rely on.
 */
#include "CalendarTestSupport.h"

#include "link/store/CacheFile.h"
#include "support/CacheSaveHold.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/NoRoomToSetAside.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace CalendarTest;

namespace {

// A calendar whose cache saves go through a failing device for files whose
// name ends with `FailingName`.
class TFailingCalendar : public TSymbianCalendar
{
public:
    using TSymbianCalendar::TSymbianCalendar;

    // While this is empty the writers pass through untouched, so a test can first save a good set
    // of files and then make one of them fail.
    QString FailingName;
    // The number of bytes the failing device takes before it gives up; 0 makes it fail from the
    // start.
    qint64 Limit = 0;

protected:
    // Hands back either the given writer or one that runs it on a device standing in front of the
    // real file. The save code itself is not changed, so the test sees how it deals with a write
    // that fails.
    std::function<bool(QIODevice &, QString *)>
    CacheFileWriter(const QString &fileName, std::function<bool(QIODevice &, QString *)> write) const override
    {
        if (FailingName.isEmpty() || !fileName.endsWith(FailingName))
            return write;
        // The limit is copied into the writer, so a later change of Limit does not reach a writer
        // already made. The save counts as good only if both the write and the commit after it
        // succeed.
        return [write, limit = Limit](QIODevice &file, QString *why) {
            FailDevice disk(FailDevice::Mode::AfterBytes, limit, &file);
            return write(disk, why) && disk.commit();
        };
    }
};

// Makes an entry that belongs to the caller and is not yet in the calendar. An id of 0 stands for
// an entry the phone does not have yet.
std::unique_ptr<T7650CalendarBasicEntry> Entry(TSymbianCalendar &calendar, int entryType, const QString &text,
                                               TDateTime start, qint32 id = 0)
{
    auto entry = calendar.CreateEntryByType(entryType);
    entry->SetText(text);
    entry->SetID(id);
    // Type 2 is the to-do, which takes the given time as its due date. The type number is what
    // makes the cast valid.
    if (entryType == 2)
        static_cast<T7650CalendarToDo *>(entry.get())->SetDueDate(start);
    else
        entry->SetStartDate(start);
    return entry;
}

// One entry of each type, two of them phone entries.
void Fill(TSymbianCalendar &calendar)
{
    // The order matters: the entry of type N ends up at index N - 1, and tests fetch the
    // appointment as entry 0, the to-do as 1 and the birthday as 3. The Cyrillic text makes the
    // round trips cover letters outside ASCII.
    calendar.AddEntry(Entry(calendar, 1, QStringLiteral("Встреча"), At(2024, 3, 12, 10), 7));
    calendar.AddEntry(Entry(calendar, 2, QStringLiteral("Milk"), At(2024, 5, 5), 8));
    calendar.AddEntry(Entry(calendar, 3, QStringLiteral("Conference"), At(2024, 4, 1)));
    calendar.AddEntry(Entry(calendar, 4, QStringLiteral("Birthday"), At(1950, 3, 12)));
    calendar.AddEntry(Entry(calendar, 5, QStringLiteral("Call"), At(2024, 4, 2, 9)));
    // Two lists with different members set: the first has a count, the second a sort order.
    // Reading both back shows that neither value is lost or moved to the other list.
    auto list = std::make_unique<TSymbianCalendarTodoList>();
    list->ID = 4;
    list->Name = QStringLiteral("Home");
    list->Count = 1;
    calendar.AddTodoList(std::move(list));
    auto work = std::make_unique<TSymbianCalendarTodoList>();
    work->ID = 9;
    work->Name = QStringLiteral("Work");
    work->SortOrder = 2;
    calendar.AddTodoList(std::move(work));
}

// In calendar order and with deleted entries included, since GetCount counts those too. A test
// that expects an entry to be live has to check Deleted itself.
QStringList Texts(const TSymbianCalendar &calendar)
{
    QStringList texts;
    for (int i = 0; i < calendar.GetCount(); ++i)
        texts << calendar.GetEntry(i)->GetText();
    return texts;
}

// A file that cannot be opened gives an empty array, the same as an empty file. Two missing files
// therefore compare equal, which is why several tests first check that the bytes are not empty.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CalendarCacheFiles : public testing::Test
{
protected:
    QString Path(const QString &name) const { return Dir.filePath(name); }
    // Sorted by name, so the result can be compared with a fixed list, and a leftover file of any
    // other name shows up as well.
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir Dir;
    // UIQ 3 has every EntryType.
    std::unique_ptr<TSymbianCalendar> Calendar = MakeCalendar(UIQ3.Model);
};

TEST_F(CalendarCacheFiles, ToDoTypesWriteOnlyTheirFileAndTheLists)
{
    Fill(*Calendar);
    QString error;
    ASSERT_TRUE(Calendar->SaveToDisk(Dir.path(), {2}, &error)) << error.toStdString();
    // The list file goes along with type 2 although the set does not name it. The entries of the
    // other four types leave no file.
    EXPECT_EQ(Files(), (QStringList{"Calendar0.dat", "Calendar2.dat"}));
    // A save of some types is enough to count as saved, even though four of the five entries were
    // not written.
    EXPECT_TRUE(Calendar->IsSaved());

    auto loaded = MakeCalendar(UIQ3.Model);
    ASSERT_TRUE(loaded->LoadFromDisk(Dir.path(), {2}, true, &error)) << error.toStdString();
    EXPECT_EQ(Texts(*loaded), QStringList{"Milk"});
    ASSERT_EQ(loaded->GetTodoListCount(), 2);
    const TSymbianCalendarTodoList *work = loaded->GetTodoList(1);
    EXPECT_EQ(loaded->GetTodoList(0)->GetID(), 4);
    EXPECT_EQ(loaded->GetTodoList(0)->GetName(), QStringLiteral("Home"));
    EXPECT_EQ(loaded->GetTodoList(0)->GetCount(), 1);
    EXPECT_EQ(work->GetID(), 9);
    EXPECT_EQ(work->GetName(), QStringLiteral("Work"));
    EXPECT_EQ(work->GetSortOrder(), 2);
    EXPECT_FALSE(work->GetChanged());
    // The list file ends its last line with CRLF too, so its lines can be read one by one without
    // a special case for the last.
    EXPECT_TRUE(Bytes(Path("Calendar0.dat")).endsWith("\r\n"));
}

TEST_F(CalendarCacheFiles, SavedLoadedAndSavedAgainWritesTheSameBytes)
{
    Fill(*Calendar);
    // One entry is cleared and the others keep their mark, so the files hold both states and a
    // load that set them all alike would be noticed.
    Calendar->GetEntry(0)->SetChanged(false);
    QString error;
    ASSERT_TRUE(Calendar->SaveToDisk(Dir.path(), kAllEntryTypes, &error)) << error.toStdString();
    QByteArrayList first;
    for (int type = 0; type <= 5; ++type)
        first << Bytes(Path(QStringLiteral("Calendar%1.dat").arg(type)));

    auto loaded = MakeCalendar(UIQ3.Model);
    ASSERT_TRUE(loaded->LoadFromDisk(Dir.path(), kAllEntryTypes, true, &error)) << error.toStdString();
    EXPECT_EQ(loaded->GetCount(), 5);
    // As stored: the changed entries are still to be sent, the others not.
    EXPECT_FALSE(loaded->GetEntry(0)->GetChanged());
    EXPECT_TRUE(loaded->GetEntry(1)->GetChanged());
    // Written over the files it was read from. The comparison is with the bytes kept in memory,
    // where the index is the type number and 0 is the list file.
    ASSERT_TRUE(loaded->SaveToDisk(Dir.path(), kAllEntryTypes, &error)) << error.toStdString();
    for (int type = 0; type <= 5; ++type) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(first[type].isEmpty());
        EXPECT_EQ(Bytes(Path(QStringLiteral("Calendar%1.dat").arg(type))), first[type]);
    }

    // Not as stored: every entry loaded is marked changed.
    auto marked = MakeCalendar(UIQ3.Model);
    // The false asks for a load that is not as stored. This entry was saved as unchanged, so the
    // mark seen below has to come from the load.
    ASSERT_TRUE(marked->LoadFromDisk(Dir.path(), {1}, false));
    ASSERT_EQ(marked->GetCount(), 1);
    EXPECT_TRUE(marked->GetEntry(0)->GetChanged());
}

// An entry bound to a desktop item leaves its tombstone when it leaves the
// calendar: the phone's cache keeps it in its type's file, beside the
// records, and a load reads it back; a calendar file the user saves carries
// none, and a type's file without the line (as every older one) loads its
// entries and no tombstone.
TEST_F(CalendarCacheFiles, AnItemsTombstoneLivesInItsTypesCacheFileOnly)
{
    Fill(*Calendar);
    for (const int type : {1, 2}) {
        T7650CalendarBasicEntry *entry = Calendar->GetEntry(type == 1 ? 0 : 1);
        // The item's UID and digest are what tie an entry to the desktop. Just these two entries
        // get them, and they differ by type so that mixed-up tombstones would be seen.
        entry->DesktopUid = QStringLiteral("item-%1").arg(type);
        entry->DesktopItemDigest = "digest" + QByteArray::number(type);
    }
    ASSERT_TRUE(Calendar->SaveToDisk(Dir.path(), kAllEntryTypes));
    // Kept from before the removal: a file with the entry and no tombstone, used at the end as a
    // file written earlier.
    const QByteArray without = Bytes(Path("Calendar1.dat"));
    // The higher index goes first. Removing entry 0 before it would move the to-do down to index
    // 0, and the next call would take the wrong entry.
    Calendar->RemoveEntry(Calendar->GetEntry(1)); // the to-do
    Calendar->RemoveEntry(Calendar->GetEntry(0)); // the appointment
    // The removal has to clear the saved state, or the tombstones would be lost if nothing else
    // changed before the program ended.
    EXPECT_FALSE(Calendar->IsSaved());
    ASSERT_EQ(Calendar->DesktopTombstones.Count(), 2);
    QString error;
    ASSERT_TRUE(Calendar->SaveToFile(Path("export.dat"), kAllEntryTypes, &error)) << error.toStdString();
    ASSERT_TRUE(Calendar->SaveToDisk(Dir.path(), kAllEntryTypes, &error)) << error.toStdString();

    auto loaded = MakeCalendar(UIQ3.Model);
    ASSERT_TRUE(loaded->LoadFromDisk(Dir.path(), kAllEntryTypes, true, &error)) << error.toStdString();
    EXPECT_EQ(Texts(*loaded), (QStringList{"Conference", "Birthday", "Call"}));
    for (const int type : {1, 2}) {
        SCOPED_TRACE(type);
        // Found by the item's UID. The tombstone also has to carry the type, the digest and the
        // text of the entry, since the entry itself is no longer there to ask.
        const TDesktopTombstone *tombstone = loaded->DesktopTombstones.Find(QStringLiteral("item-%1").arg(type));
        ASSERT_TRUE(tombstone);
        EXPECT_EQ(tombstone->EntryType, type);
        EXPECT_EQ(tombstone->ItemDigest, "digest" + QByteArray::number(type));
        EXPECT_EQ(tombstone->Name, type == 1 ? QStringLiteral("Встреча") : QStringLiteral("Milk"));
    }

    auto fromFile = MakeCalendar(UIQ3.Model);
    ASSERT_TRUE(fromFile->LoadFromFile(Path("export.dat"), kAllEntryTypes, false));
    EXPECT_EQ(fromFile->GetCount(), 3);
    EXPECT_EQ(fromFile->DesktopTombstones.Count(), 0);

    // The appointments' file as it was before the entry left.
    QDir(Dir.path()).removeRecursively();
    // The removal above takes the temporary folder itself as well, so it has to be made again
    // before a file can be written into it.
    ASSERT_TRUE(QDir().mkpath(Dir.path()));
    WriteFile(Path("Calendar1.dat"), without);
    auto older = MakeCalendar(UIQ3.Model);
    ASSERT_TRUE(older->LoadFromDisk(Dir.path(), {1}, true, &error)) << error.toStdString();
    EXPECT_EQ(Texts(*older), QStringList{"Встреча"});
    EXPECT_EQ(older->DesktopTombstones.Count(), 0);
}

TEST_F(CalendarCacheFiles, LoadingWithoutIdsMakesEntriesNewForThePhone)
{
    Fill(*Calendar);
    ASSERT_TRUE(Calendar->SaveToFile(Path("export.dat"), kAllEntryTypes));
    auto loaded = MakeCalendar(UIQ3.Model);
    // Has to be set before the load. Entries 0 and 1 were saved with the ids 7 and 8, so ids of 0
    // below show that the load cleared them.
    loaded->SetClearIdsOnLoad(true);
    ASSERT_TRUE(loaded->LoadFromFile(Path("export.dat"), kAllEntryTypes, false));
    ASSERT_EQ(loaded->GetCount(), 5);
    for (int i = 0; i < loaded->GetCount(); ++i) {
        EXPECT_EQ(loaded->GetEntry(i)->GetID(), 0);
        EXPECT_TRUE(loaded->GetEntry(i)->GetStrUid().isEmpty());
    }
    // Loading the same file again adds nothing.
    ASSERT_TRUE(loaded->LoadFromFile(Path("export.dat"), kAllEntryTypes, false));
    // With the ids cleared, the second load cannot recognise the entries by them and has to match
    // by what they contain.
    EXPECT_EQ(loaded->GetCount(), 5);
}

TEST_F(CalendarCacheFiles, MergingRestoresADeletedCopyInsteadOfAddingOne)
{
    Fill(*Calendar);
    ASSERT_TRUE(Calendar->SaveToFile(Path("export.dat"), {1, 3}));
    auto target = MakeCalendar(UIQ3.Model);
    // The same meeting, under another phone identity and deleted.
    T7650CalendarBasicEntry *meeting = target->AddEntry(Entry(*target, 1, QStringLiteral("Встреча"), At(2024, 3, 12, 10), 99));
    target->DeleteEntry(meeting);
    // Deleting may leave the entry marked changed. Clearing the mark here shows that the merge
    // itself sets it, which the restored entry needs to get back to the phone.
    meeting->SetChanged(false);
    ASSERT_TRUE(target->MergeFromFile(Path("export.dat"), {1, 3}));
    // The file holds the meeting under id 7 and the calendar has it under 99. They have to be seen
    // as one: the meeting keeps its place and its own id, and only the conference is added.
    EXPECT_EQ(Texts(*target), (QStringList{"Встреча", "Conference"}));
    EXPECT_FALSE(meeting->Deleted);
    EXPECT_TRUE(meeting->GetChanged());
    EXPECT_EQ(meeting->GetID(), 99);
    EXPECT_TRUE(target->MatchPhoneIds);
    EXPECT_TRUE(target->GetEntry(1)->GetChanged());
}

TEST_F(CalendarCacheFiles, AnEntryTheFileKeepsAsDeletedStaysDeletedOnMerge)
{
    // What the calendar holds of the saved meeting before the merge.
    enum class TPresent { None, Live, Deleted };
    // The rule behind the rows is that a live copy on either side wins. The entry ends up deleted
    // only if the file has it deleted and the calendar has no live copy.
    struct Case
    {
        const char *Name;
        bool SavedDeleted;
        TPresent Present;
        bool DeletedAfter;
    };
    const Case cases[] = {
        {"saved live, not here: added", false, TPresent::None, false},
        {"saved live, deleted here: restored", false, TPresent::Deleted, false},
        {"saved deleted, not here: added as deleted", true, TPresent::None, true},
        {"saved deleted, deleted here: stays deleted", true, TPresent::Deleted, true},
        {"saved deleted, live here: stays live", true, TPresent::Live, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto saved = MakeCalendar(UIQ3.Model);
        T7650CalendarBasicEntry *meeting =
            saved->AddEntry(Entry(*saved, 1, QStringLiteral("Lunch"), At(2024, 3, 12, 12)));
        // The entry is saved with its deleted mark instead of being left out of the file; the rows
        // that expect a deleted result depend on that.
        if (c.SavedDeleted)
            saved->DeleteEntry(meeting);
        ASSERT_TRUE(saved->SaveToFile(Path("saved.scf"), kAllEntryTypes));

        auto target = MakeCalendar(UIQ3.Model);
        if (c.Present != TPresent::None) {
            T7650CalendarBasicEntry *here =
                target->AddEntry(Entry(*target, 1, QStringLiteral("Lunch"), At(2024, 3, 12, 12)));
            if (c.Present == TPresent::Deleted)
                target->DeleteEntry(here);
        }
        ASSERT_TRUE(target->MergeFromFile(Path("saved.scf"), kAllEntryTypes));
        ASSERT_EQ(target->GetCount(), 1) << "one copy whatever the file holds";
        EXPECT_EQ(target->GetEntry(0)->Deleted, c.DeletedAfter);
    }
}

TEST_F(CalendarCacheFiles, TheExtendedLoadTellsWhatTheFileHolds)
{
    struct Case
    {
        const char *Name;
        TCalendarSet Saved;
        bool Calendar, ToDo;
    };
    const Case cases[] = {
        {"reminders only", {5}, false, false},
        {"to-dos only", {2}, false, true},
        {"anniversaries", {4, 5}, true, false},
        {"everything", kAllEntryTypes, true, true},
    };
    Fill(*Calendar);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Calendar->SaveToFile(Path("part.dat"), c.Saved));
        auto loaded = MakeCalendar(UIQ3.Model);
        // Start as the opposite of the expected answers, so a call that leaves one of them unset
        // fails.
        bool calendar = !c.Calendar, todo = !c.ToDo;
        // What is loaded does not change what is reported.
        ASSERT_TRUE(loaded->LoadFromFileEx(Path("part.dat"), {3}, false, &calendar, &todo));
        EXPECT_EQ(calendar, c.Calendar);
        EXPECT_EQ(todo, c.ToDo);
        // The load asks for type 3 alone. Of the four files just the one with everything has such
        // an entry, so the count is 1 there and 0 for the others.
        EXPECT_EQ(loaded->GetCount(), c.Saved.Has(3) ? 1 : 0);
        calendar = todo = false;
        // An empty set merges nothing, and still the flags have to describe the file and not the
        // request.
        ASSERT_TRUE(loaded->MergeFromFileEx(Path("part.dat"), {}, &calendar, &todo));
        EXPECT_EQ(calendar, c.Calendar);
        EXPECT_EQ(todo, c.ToDo);
    }
    bool calendar = true, todo = true;
    // A missing file is not an error: the load succeeds and has to set both flags to false, over
    // the true they start with.
    EXPECT_TRUE(Calendar->LoadFromFileEx(Path("missing.dat"), kAllEntryTypes, false, &calendar, &todo));
    EXPECT_FALSE(calendar || todo);
}

TEST_F(CalendarCacheFiles, AFileCutAnywhereLoadsWithoutACrash)
{
    Fill(*Calendar);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Calendar->SaveToDevice(buffer, kAllEntryTypes));
    const QByteArray whole = buffer.data();
    // Tries each length from 0 up to one byte short of the whole, so the cut falls inside every
    // field and between all of them.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        QFile file(Path("cut.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(whole.left(size));
        file.close();
        auto loaded = MakeCalendar(UIQ3.Model);
        QString error;
        // Either outcome is allowed, as some cuts may leave a readable file. A load that fails has
        // to leave the calendar empty and give a reason; one that succeeds cannot bring more than
        // the five saved entries.
        if (!loaded->LoadFromFile(Path("cut.dat"), kAllEntryTypes, false, &error)) {
            EXPECT_EQ(loaded->GetCount(), 0);
            EXPECT_FALSE(error.isEmpty());
        }
        EXPECT_LE(loaded->GetCount(), 5);
    }
}

TEST_F(CalendarCacheFiles, ADamagedFileIsSetAsideAndTheOtherTypesStillLoad)
{
    Fill(*Calendar);
    ASSERT_TRUE(Calendar->SaveToDisk(Dir.path(), {1, 3, 4}));
    QByteArray damaged = Bytes(Path("Calendar1.dat"));
    // Half the file is enough to break it, and the shortened bytes are kept for comparing with the
    // copy that is set aside.
    damaged.truncate(damaged.size() / 2);
    QFile file(Path("Calendar1.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
    file.close();

    auto loaded = MakeCalendar(UIQ3.Model);
    QString error;
    // The result is false although two of the three types came in, so a caller must not take false
    // to mean that nothing was loaded.
    EXPECT_FALSE(loaded->LoadFromDisk(Dir.path(), {1, 3, 4}, true, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Calendar1.dat"))) << error.toStdString();
    EXPECT_EQ(Texts(*loaded), (QStringList{"Conference", "Birthday"}));
    // The load also has to leave the controls enabled when one of its files fails.
    EXPECT_TRUE(loaded->ControlsEnabled());
    const QStringList files = Files();
    EXPECT_FALSE(files.contains(QStringLiteral("Calendar1.dat")));
    const QStringList aside = files.filter(QStringLiteral(".err"));
    ASSERT_EQ(aside.size(), 1);
    // The copy keeps the whole file name in front, so it is clear which type it came from, and it
    // holds the damaged bytes unchanged.
    EXPECT_TRUE(aside.first().startsWith(QStringLiteral("Calendar1.dat.")));
    EXPECT_EQ(Bytes(Path(aside.first())), damaged);

    // The next save writes the types it has without touching the copy.
    ASSERT_TRUE(loaded->SaveToDisk(Dir.path(), {1, 3, 4}));
    EXPECT_EQ(Bytes(Path(aside.first())), damaged);
}

// A damaged file that cannot be set aside is never written over; once a
// load reads it whole again, it is a cache like any other and the next save
// writes it.
TEST_F(CalendarCacheFiles, AFileThatCannotBeSetAsideIsKeptUntilALoadReadsItWhole)
{
    // An empty result means the folder could not be prepared. The test stops then, since setting
    // the file aside might succeed and nothing below would apply.
    const QString folder = FolderLeavingNoRoomToSetAside(Dir.path(), QStringLiteral("Calendar1.dat"));
    ASSERT_FALSE(folder.isEmpty());
    const QString path = QDir(folder).filePath(QStringLiteral("Calendar1.dat"));
    Fill(*Calendar);
    ASSERT_TRUE(Calendar->SaveToDisk(folder, {1, 3}));
    const QByteArray whole = Bytes(path);
    const QByteArray damaged = whole.left(whole.size() / 2);
    WriteFile(path, damaged);

    auto loaded = MakeCalendar(UIQ3.Model);
    EXPECT_FALSE(loaded->LoadFromDisk(folder, {1, 3}, true));
    QString error;
    // The same calendar has to remember from its failed load that this file is not to be replaced.
    // Writing it would put a file without the meeting over the only bytes left of it.
    EXPECT_FALSE(loaded->SaveToDisk(folder, {1, 3}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Calendar1.dat"))) << error.toStdString();
    EXPECT_EQ(Bytes(path), damaged);

    WriteFile(path, whole);
    // A good load of the same file in the same calendar lifts the block. A fresh calendar would
    // not show this, as it would have nothing to remember.
    ASSERT_TRUE(loaded->LoadFromDisk(folder, {1, 3}, true));
    EXPECT_TRUE(loaded->SaveToDisk(folder, {1, 3}, &error)) << error.toStdString();
    auto reread = MakeCalendar(UIQ3.Model);
    ASSERT_TRUE(reread->LoadFromDisk(folder, {1, 3}, true));
    QStringList written = Texts(*reread);
    QStringList held = Texts(*loaded);
    // Sorted, because the two calendars may hold the entries in a different order: one was filled
    // by two loads, the other by a single one.
    written.sort();
    held.sort();
    EXPECT_EQ(written, held);
}

TEST_F(CalendarCacheFiles, AFailedSaveKeepsSavedClearAndTheOldFilesWhole)
{
    TFailingCalendar calendar(nullptr);
    calendar.ModelNumber = UIQ3.Model;
    // The model is set by hand here, as this class is not made by MakeCalendar. The flags that
    // follow from it have to be updated before Fill creates entries by type.
    calendar.UpdateModelFlags();
    Fill(calendar);
    // FailingName is still empty, so this save goes through and leaves the good files that the
    // failed ones are compared with.
    ASSERT_TRUE(calendar.SaveToDisk(Dir.path(), kAllEntryTypes));
    QByteArrayList before;
    for (int type = 0; type <= 5; ++type)
        before << Bytes(Path(QStringLiteral("Calendar%1.dat").arg(type)));

    const QString names[] = {QStringLiteral("Calendar1.dat"), QStringLiteral("Calendar0.dat"),
                             QStringLiteral("Calendar5.dat")};
    for (const QString &name : names) {
        // Fails once before a single byte is taken and once after 12, in the middle of the
        // content, where a half-written file could replace the old one.
        for (qint64 limit : {qint64(0), qint64(12)}) {
            SCOPED_TRACE(name.toStdString() + " after " + std::to_string(limit));
            calendar.AddEntry(Entry(calendar, 1, QStringLiteral("New %1 %2").arg(name).arg(limit), At(2024, 6, 1)));
            // Clears the saved state before the attempt, so the check below shows that a failed
            // save does not set it.
            calendar.SetLoadedFromDisk(false);
            calendar.FailingName = name;
            calendar.Limit = limit;
            QString error;
            EXPECT_FALSE(calendar.SaveToDisk(Dir.path(), kAllEntryTypes, &error));
            EXPECT_FALSE(error.isEmpty());
            EXPECT_FALSE(calendar.IsSaved());
            // Character 8 of the name is the type digit, so "Calendar5.dat" is compared with
            // before[5]. The other files are not compared, as they may have taken in the new
            // entry. Calendar1.dat comes first in the list, while its old bytes are still the ones
            // kept.
            EXPECT_EQ(Bytes(Path(name)), before[name.mid(8, 1).toInt()]);
            // Six files are the five types and the lists: a failed save must not leave a temporary
            // file behind.
            EXPECT_EQ(Files().size(), 6);
        }
    }

    QBuffer plain;
    // Without a file name or a cache writer, the failure has to be noticed by the code that writes
    // to the device itself.
    FailDevice full(20);
    QString error;
    EXPECT_FALSE(calendar.SaveToDevice(full, kAllEntryTypes, &error));
    EXPECT_FALSE(error.isEmpty());
    FailDevice fullLists(5);
    EXPECT_FALSE(calendar.SaveTodoListsToDevice(fullLists, &error));
}

TEST_F(CalendarCacheFiles, AChangeWhileTheFilesAreWrittenStaysToBeSaved)
{
    Fill(*Calendar);
    // A reference copy made by a plain save of the same state. The held save is later compared
    // with it file by file.
    ASSERT_TRUE(Calendar->SaveToDisk(Path("before"), kAllEntryTypes));
    // The user edits an entry while the files wait to be written.
    TCacheSaveHold hold;
    bool saving = false;
    bool editedDuringTheSave = false;
    const QObject test;
    // Runs when events are next handled, which here is inside SaveToDisk while it waits for the
    // held files. Release has to come last: it lets the save go on, and the edit must be in place
    // by then.
    QTimer::singleShot(0, &test, [&] {
        editedDuringTheSave = saving;
        Calendar->GetEntry(0)->SetText(QStringLiteral("Moved"));
        Calendar->SetLoadedFromDisk(false);
        hold.Release();
    });
    saving = true;
    QString error;
    ASSERT_TRUE(Calendar->SaveToDisk(Dir.path(), kAllEntryTypes, &error)) << error.toStdString();
    saving = false;
    // Proves that the edit fell within the save. Had the timer run after it, the remaining checks
    // would say nothing about a change made meanwhile.
    EXPECT_TRUE(editedDuringTheSave);
    // The save succeeds for the state it took at the start, but it must not mark the calendar
    // saved, or the new text would never be written.
    EXPECT_FALSE(Calendar->IsSaved());
    EXPECT_EQ(Calendar->GetEntry(0)->GetText(), QStringLiteral("Moved"));
    // The files hold the calendar as it was when the save began.
    for (int type = 0; type <= 5; ++type) {
        const QString name = QStringLiteral("Calendar%1.dat").arg(type);
        const QByteArray before = Bytes(Path(QStringLiteral("before/") + name));
        ASSERT_FALSE(before.isEmpty()) << name.toStdString();
        EXPECT_EQ(Bytes(Path(name)), before) << name.toStdString();
    }
}

TEST_F(CalendarCacheFiles, ASaveTheCalendarDoesNotOutliveStillWritesTheFilesWhole)
{
    // The calendar goes (its phone is closed, the program ends) while its
    // files wait to be written.
    Fill(*Calendar);
    ASSERT_TRUE(Calendar->SaveToDisk(Path("before"), kAllEntryTypes));
    TCacheSaveHold hold;
    const QObject test;
    // Destroys the calendar while its own SaveToDisk is still waiting further up the stack. After
    // the wait that method may use just what it holds itself, not the members of the calendar.
    QTimer::singleShot(0, &test, [&] {
        Calendar.reset();
        hold.Release();
    });
    // Calendar becomes null during the call, so the call goes through a plain pointer. That
    // pointer must not be used once the call has returned.
    TSymbianCalendar *const saving = Calendar.get();
    QString error;
    EXPECT_TRUE(saving->SaveToDisk(Dir.path(), kAllEntryTypes, &error)) << error.toStdString();
    // Waits for writes that may still be running, so that the files are complete before their
    // bytes are compared.
    Zandrel::WaitForPendingCacheSaves();
    EXPECT_EQ(Calendar, nullptr);
    for (int type = 0; type <= 5; ++type) {
        const QString name = QStringLiteral("Calendar%1.dat").arg(type);
        const QByteArray before = Bytes(Path(QStringLiteral("before/") + name));
        ASSERT_FALSE(before.isEmpty()) << name.toStdString();
        EXPECT_EQ(Bytes(Path(name)), before) << name.toStdString();
    }
}

TEST_F(CalendarCacheFiles, MissingFilesAndFoldersAreNoEntriesAndNoSave)
{
    // A phone without a cache yet is an ordinary start: the load succeeds with no entries, and the
    // calendar counts as saved.
    EXPECT_TRUE(Calendar->LoadFromDisk(Path("none"), kAllEntryTypes, true));
    EXPECT_EQ(Calendar->GetCount(), 0);
    EXPECT_TRUE(Calendar->IsSaved());
    Fill(*Calendar);
    QString error;
    // Two levels of folders are missing here and the save fails with a reason. With one level
    // missing, as for new/c.dat below, the folder is made.
    EXPECT_FALSE(Calendar->SaveToFile(Path("a/b/c.dat"), kAllEntryTypes, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(Calendar->SaveToFile(Path("new/c.dat"), kAllEntryTypes));
    // An export of no entries writes nothing.
    EXPECT_TRUE(Calendar->SaveEntriesToFile(Path("empty.dat"), {}));
    EXPECT_FALSE(QFileInfo::exists(Path("empty.dat")));
    // The null is skipped. The birthday, type 4, is passed before the to-do, type 2, yet the file
    // holds them by type, so Milk comes back first.
    ASSERT_TRUE(Calendar->SaveEntriesToFile(Path("two.dat"), {Calendar->GetEntry(3), nullptr, Calendar->GetEntry(1)}));
    auto loaded = MakeCalendar(UIQ3.Model);
    ASSERT_TRUE(loaded->LoadFromFile(Path("two.dat"), kAllEntryTypes, true));
    // By type, as the file holds them.
    EXPECT_EQ(Texts(*loaded), (QStringList{"Milk", "Birthday"}));
}

// The cache file of each type and "Calendar0.dat", pinned: every
// tests/data/services/calendar/CalendarN.rec holds records of type N (one a line),
// "Calendar0.rec" the lines of a to-do list file.
class CalendarCacheGolden : public GoldenTest
{
};

TEST_P(CalendarCacheGolden, FileIsAsReferenced)
{
    // The last character of the base name is the type: "Calendar3.rec" gives 3. A name that does
    // not end in a digit gives 0 and would be treated as a list file.
    const int type = QFileInfo(GetParam().fileName).baseName().right(1).toInt();
    auto calendar = MakeCalendar(UIQ3.Model);
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    if (type == 0) {
        ASSERT_TRUE(calendar->LoadTodoLists(GetParam().input));
        ASSERT_TRUE(calendar->SaveTodoListsToDevice(written));
        EXPECT_TRUE(MatchesGoldenFile(GetParam(), written.data(), GoldenForm::Text));
        // The list file is plain text in the form it is stored in, so reading and writing it has
        // to give back the input itself, besides matching the reference.
        EXPECT_EQ(written.data(), ReadTestFile(GetParam().input));
        return;
    }
    for (const QByteArray &line : ReadTestFile(GetParam().input).split('\n')) {
        // Skips the empty piece that split leaves after the last line end. Trimming also takes off
        // a CR, so records with either kind of line end are read alike.
        if (line.trimmed().isEmpty())
            continue;
        auto entry = calendar->CreateEntryByType(type);
        entry->SetAsString(line.trimmed());
        // Each record has to be accepted, or the reference would silently cover fewer entries than
        // the input has lines.
        ASSERT_NE(calendar->AddEntry(std::move(entry)), nullptr);
    }
    ASSERT_TRUE(calendar->SaveToDevice(written, {type}));
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), written.data(), GoldenForm::Hex));

    // Read back as stored and written again: the same bytes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(written.data());
    // Closed before the load opens the same path, so that the bytes are out of this file's buffer
    // by then.
    file.close();
    auto loaded = MakeCalendar(UIQ3.Model);
    // Loads without marking the entries changed, as the marks are part of the record and would
    // make the second output differ.
    ASSERT_TRUE(loaded->LoadFromFileAsStored(path, {type}));
    EXPECT_EQ(loaded->GetCount(), calendar->GetCount());
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    ASSERT_TRUE(loaded->SaveToDevice(again, {type}));
    EXPECT_EQ(again.data(), written.data());
}

ZANDREL_GOLDEN_ROWS(CalendarCacheGolden, "services/calendar", "*.rec");

} // namespace
