// The to-do list's clipboard text and its ".tdl" files: the record of a
// to-do with every field, the bytes of the text, what a paste takes of it,
// and which entries a file holds and merges.

#include "CalendarTestSupport.h"
#include "link/store/CacheFile.h"
#include "services/calendar/files/ToDoText.h"
#include "tests/support/Golden.h"
#include "tests/support/TestText.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace CalendarTest;

namespace {

// A to-do whose every field differs from its default; its subject and
// notes hold what a comma text would split on.
std::unique_ptr<T7650CalendarToDo> EveryFieldToDo(TSymbianCalendar &calendar)
{
    // The to-do is tied to the calendar but not added to it: the caller owns it and must keep the
    // calendar alive for as long. Its values are also the content of the golden record, so
    // changing one here means changing EveryField.rec and TwoEntries.txt too.
    auto todo = std::make_unique<T7650CalendarToDo>(&calendar);
    todo->SetID(4321);
    todo->SetStrUid("uid-4321");
    todo->SetLastModifiedDate(At(2024, 1, 2, 3, 4));
    todo->SetText(S("Buy \"milk\", eggs\r\nand 茶"));
    todo->HasCategories = true;
    todo->IsRepeating = true;
    todo->Recurrence = 2;
    todo->Interval = 3;
    todo->RepStartDate = At(2024, 3, 1, 9, 30);
    todo->RepEndDate = At(2025, 6, 30);
    todo->RepeatForever = false;
    todo->HasExceptions = true;
    todo->Exceptions.Add(45400);
    auto day = todo->RecDays.NewDay();
    day->Day = 2;
    todo->RecDays.AddDay(std::move(day));
    todo->SetStorage(1);
    todo->Location = S("Kitchen, shelf");
    todo->NotesText = S("first\r\nsecond");
    todo->BackgroundColor = 0x123456;
    todo->AlarmSoundName = S("C:\\Sounds\\Ring.wav");
    todo->SyncCount = 9;
    todo->SyncStatus = 3;
    todo->SyncDeleted = true;
    todo->SyncDate = At(2023, 12, 31, 23, 59);
    todo->NotesUid = "notes-1";
    todo->SetPriority(3);
    todo->SetDueDate(At(2024, 5, 10));
    todo->SetCrossedOut(true);
    // The date is set after the flag, so the record holds this fixed moment: 9 May 18:15, written
    // as 45421.7604166667.
    todo->SetCrossedOutDate(At(2024, 5, 9, 18, 15));
    todo->DisplayTimeInt = 5;
    todo->Duration = 60;
    todo->TodoListId = 7;
    // Comes after the due date, from which the alarm is counted: one day before 10 May, at 08:30.
    // HasAlarm is not set by hand, because on the older phones a to-do's alarm setter raises it.
    // All callers use S60; on a Symbian 9 phone the flag would stay off.
    todo->SetAlarmDateTime(At(2024, 5, 9, 8, 30));
    return todo;
}

// The name serves twice, as the file below the to-do test data and as the label of the case.
GoldenCase ToDoGolden(const char *name)
{
    return {TestDataPath(QStringLiteral("services/calendar/todo/") + QLatin1String(name)), QLatin1String(name)};
}

} // namespace

TEST(ToDoText, ATodoWithEveryFieldWritesItsKeysInOrder)
{
    auto calendar = MakeCalendar(S60.Model);
    auto todo = EveryFieldToDo(*calendar);
    // SaveToString ends without a line break, while the golden text file ends with one, so it is
    // added here.
    EXPECT_TRUE(MatchesGoldenFile(ToDoGolden("EveryField.rec"), todo->SaveToString() + '\n', GoldenForm::Text));
}

TEST(ToDoText, DecimalsUseAPointUnderACommaLocale)
{
    // Holds the default locale as it was. It must be built before setDefault, since a QLocale made
    // later would already be the German one.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The default locale belongs to the whole process, so it has to be put back however this test
    // ends, or the tests after it would run under German number rules.
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    auto calendar = MakeCalendar(S60.Model);
    auto todo = EveryFieldToDo(*calendar);
    const QByteArray record = todo->SaveToString();
    // A whole day is written without any decimals: 10 May 2024 is 45422. The comma in the searched
    // text is the separator to the next key, which shows that the number ends there.
    EXPECT_TRUE(record.contains("DueDate=45422,")) << record.constData();
    // 18:15 is 18.25 / 24 = 0.7604166667 of a day. With a German decimal comma the value would
    // fall apart into two items of the record.
    EXPECT_TRUE(record.contains("CrossedOutDate=45421.7604166667,")) << record.constData();
    EXPECT_TRUE(MatchesGoldenFile(ToDoGolden("EveryField.rec"), record + '\n', GoldenForm::Text));
}

TEST(ToDoText, TwoCopiedEntriesEndInExactlyThreeReturns)
{
    auto calendar = MakeCalendar(S60.Model);
    auto first = EveryFieldToDo(*calendar);
    auto second = std::make_unique<T7650CalendarToDo>(calendar.get());
    second->SetText(S("Call Anna"));
    second->SetPriority(1);
    // Fixed, so that the bytes do not follow the clock.
    second->RepStartDate = At(2024, 6, 1);
    second->SyncDate = At(2024, 6, 1);
    const QString text = ToDoClipboardText({first.get(), second.get()});
    // One return ends the marker line and one ends each of the two records: 1 + 2 = 3. The line
    // breaks inside the first entry's subject and notes do not count, as they are written in hex.
    EXPECT_EQ(text.count(QLatin1Char('\r')), 3);
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    EXPECT_TRUE(MatchesGoldenFile(ToDoGolden("TwoEntries.txt"), text.toLatin1(), GoldenForm::Hex));
}

TEST(ToDoText, OnlyTheMarkerAndAReturnStartToDoText)
{
    // The marker has to be the whole first line, closed by a return or by the end of the text; a
    // line feed or a trailing space makes it foreign text. Between two records an empty line is
    // skipped, so "\r\r" adds no to-do.
    const struct
    {
        const char *text;
        bool todo;
        int records;
    } cases[] = {
        {"ZDLS II v1.0_TODO\r", true, 0},
        {"ZDLS II v1.0_TODO", true, 0},
        {"ZDLS II v1.0_TODO\n", false, 0},
        {"ZDLS II v1.0_TODO\nText=41\n", false, 0},
        {"ZDLS II v1.0_TODO \r", false, 0},
        {"ZDLS II v1.0_TODO\rText=41\r", true, 1},
        // What follows the last return is no record.
        {"ZDLS II v1.0_TODO\rText=41\rText=42", true, 1},
        {"ZDLS II v1.0_TODO\rText=41\r\rText=42\r", true, 2},
        {"", false, 0},
    };
    auto calendar = MakeCalendar(S60.Model);
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsToDoClipboardText(text), c.todo) << c.text;
        // Both functions are checked on the same text: what is not to-do text must also give no
        // entries, even when a Text item follows the marker.
        EXPECT_EQ(int(ToDosFromClipboardText(*calendar, text).size()), c.records) << c.text;
    }
}

TEST(ToDoText, APastedToDoKeepsEveryFieldButItsPhoneIdentity)
{
    auto source = MakeCalendar(S60.Model);
    auto todo = EveryFieldToDo(*source);
    // A second calendar, so that the last check can tell whether the pasted entry belongs to the
    // calendar it was pasted into or still to its source.
    auto target = MakeCalendar(S60.Model);
    auto pasted = ToDosFromClipboardText(*target, ToDoClipboardText({todo.get()}));
    ASSERT_EQ(pasted.size(), 1u);
    T7650CalendarToDo &copy = *pasted.front();
    EXPECT_EQ(copy.GetText(), todo->GetText()) << "commas, quotes and line breaks travel as hex";
    EXPECT_EQ(copy.NotesText, todo->NotesText);
    EXPECT_EQ(copy.Location, todo->Location);
    EXPECT_EQ(copy.GetPriority(), 3);
    EXPECT_TRUE(copy.GetCrossedOut());
    EXPECT_EQ(Show(copy.GetDueDate()), Show(todo->GetDueDate()));
    EXPECT_EQ(copy.TodoListId, 7);
    // The source has id 4321 and a unique id. A paste must drop both, or the new entry would pass
    // for the one already on the phone.
    EXPECT_EQ(copy.GetID(), 0);
    EXPECT_TRUE(copy.GetStrUid().isEmpty());
    EXPECT_EQ(copy.Calendar, target.get());
}

TEST(ToDoText, AToDoFileHoldsOnlyToDosAndAMergeTakesOnlyThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto calendar = MakeCalendar(S60.Model);
    calendar->AddEntry(EveryFieldToDo(*calendar));
    auto appointment = calendar->CreateEntryByType(1);
    appointment->SetText(S("Dentist"));
    appointment->SetStartDate(At(2024, 5, 2, 10));
    appointment->SetEndDate(At(2024, 5, 2, 11));
    calendar->AddEntry(std::move(appointment));

    const QString toDoFile = dir.filePath(QStringLiteral("list.tdl"));
    // The set holds the entry types to write. With 2 alone the appointment stays out, although it
    // is in the same calendar.
    ASSERT_TRUE(calendar->SaveToFile(toDoFile, TCalendarSet{2}));
    QByteArrayList lines;
    ASSERT_TRUE(LoadStringListFromCacheFile(toDoFile, QByteArray(), &lines));
    ASSERT_EQ(lines.size(), 1);
    // A line of the file is the type number, an equals sign and the record, so the type is known
    // before the record is read.
    EXPECT_TRUE(lines.first().startsWith("2="));

    // A calendar file of every type, merged into a to-do list.
    const QString calendarFile = dir.filePath(QStringLiteral("all.qcf"));
    ASSERT_TRUE(calendar->SaveToFile(calendarFile, kAllEntryTypes));
    auto toDoList = MakeCalendar(S60.Model);
    // Here the filter works on reading: the file holds both entries, and the set lets just the
    // to-do through.
    ASSERT_TRUE(toDoList->MergeFromFile(calendarFile, TCalendarSet{2}));
    ASSERT_EQ(toDoList->GetCount(), 1);
    EXPECT_EQ(toDoList->GetEntry(0)->GetEntryType(), 2);
    EXPECT_EQ(toDoList->GetEntry(0)->GetText(), S("Buy \"milk\", eggs\r\nand 茶"));
}
