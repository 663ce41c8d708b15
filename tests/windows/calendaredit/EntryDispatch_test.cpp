// Which editor the dispatch routines open for a kind and a phone family,
// how they prepare it, and when the calendar is marked as edited.

#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntry.h"
#include "shell/MainIntf.h"
#include "shell/ShellServiceHooks.h"
#include "windows/calendaredit/EntryDispatch.h"

#include "EditorTestPhone.h"
#include "RecordingEditor.h"

#include <gtest/gtest.h>

namespace {

enum class TDispatchRoutine { Add, AddAt, AddWithText };

// One row of the table: the phone's model, the kind asked for and the routine called, then the
// editor and kind expected.
struct TDispatchCase
{
    int Model;
    int Kind;
    TDispatchRoutine Routine;
    const char *Editor; // the stand-in that ran
    int KindSet;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// TDispatchCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const TDispatchCase &c, std::ostream *os)
{
    *os << "model " << c.Model << ", kind " << c.Kind << ", routine " << int(c.Routine);
}

// Crosses 4 families, 8 kinds and 3 routines into 96 rows, so each routine is held to the same
// mapping of kinds.
std::vector<TDispatchCase> DispatchCases()
{
    struct TFamily
    {
        int Model;
        const char *Calendar;
        const char *ToDo;
        // The kind opened for each kind asked, 0 to 7: a kind the family
        // has no entries of opens its nearest, 7 its default.
        int KindSet[8];
    };
    // Read a row by index: a P800 asked for kind 1 opens kind 5, while a 7650 asked for kind 5
    // opens kind 1. The two UIQ rows map alike and differ just in their to-do procedure.
    const TFamily families[] = {
        {EditorModels::UIQ3, "UIQ", "UIQ3ToDo", {3, 5, 2, 3, 4, 5, 6, 3}},
        {EditorModels::UIQ2, "UIQ", "OtherToDo", {3, 5, 2, 3, 4, 5, 6, 3}},
        {EditorModels::S60, "Other", "OtherToDo", {0, 1, 2, 0, 0, 1, 6, 0}},
        {EditorModels::S60Third, "Other", "OtherToDo", {0, 1, 2, 0, 0, 1, 6, 0}},
    };
    std::vector<TDispatchCase> cases;
    for (const TFamily &family : families) {
        for (int kind = 0; kind <= 7; ++kind) {
            for (TDispatchRoutine routine :
                 {TDispatchRoutine::Add, TDispatchRoutine::AddAt, TDispatchRoutine::AddWithText}) {
                // The editor follows from the kind that is set, not the kind asked for, since the
                // mapping comes first.
                const int set = family.KindSet[kind];
                cases.push_back({family.Model, kind, routine, set == cekTask ? family.ToDo : family.Calendar, set});
            }
        }
    }
    return cases;
}

class EntryDispatchTableTest : public ::testing::TestWithParam<TDispatchCase>
{
protected:
    void SetUp() override { UseRecordingEditors(); }
    void TearDown() override { EntryEditorFactories() = TEntryEditorFactories(); }
};

// The year is fixed at 2024. Seconds can be given so that a test can see them dropped.
TDateTime DispatchAt(int month, int day, int hour, int minute, int second = 0)
{
    return EncodeDateTime(QDate(2024, month, day), QTime(hour, minute, second));
}

class EntryDispatchTest : public ::testing::Test
{
protected:
    void SetUp() override { UseRecordingEditors(); }
    void TearDown() override { EntryEditorFactories() = TEntryEditorFactories(); }
};

} // namespace

TEST_P(EntryDispatchTableTest, OpensTheEditorOfTheKindAndFamily)
{
    const TDispatchCase &c = GetParam();
    TEditorTestPhone phone(c.Model);
    switch (c.Routine) {
    case TDispatchRoutine::Add:
        AddCalendarEntry(&phone, c.Kind);
        break;
    case TDispatchRoutine::AddAt:
        AddCalendarEntryAt(&phone, c.Kind, DispatchAt(3, 1, 10, 7));
        break;
    case TDispatchRoutine::AddWithText:
        AddCalendarEntryWithText(&phone, QStringLiteral("Lunch"), c.Kind, DispatchAt(3, 1, 10, 7));
        break;
    }
    // Must stop the test here, because first() may not be called on an empty list.
    ASSERT_FALSE(EditorRecord().Calls.isEmpty());
    EXPECT_EQ(EditorRecord().Calls.first(), QString::fromLatin1(c.Editor) + QStringLiteral(" FormCreate"));
    EXPECT_EQ(EditorRecord().KindAtRun, c.KindSet);
    if (c.KindSet != cekTask) {
        EXPECT_EQ(EditorRecord().PhoneAtRun, &phone);
    }
}

INSTANTIATE_TEST_SUITE_P(FamiliesKindsRoutines, EntryDispatchTableTest, ::testing::ValuesIn(DispatchCases()));

TEST_F(EntryDispatchTest, AnAnniversaryRepeatsButOnUIQ3)
{
    for (const auto &[model, repeating] : {std::pair{EditorModels::S60, true}, std::pair{EditorModels::UIQ2, true},
                                           std::pair{EditorModels::UIQ3, false}}) {
        // SetUp resets the record once per test, not per round; without this line Runs would reach
        // 2 in the second round.
        EditorRecord() = TEditorRecord();
        TEditorTestPhone phone(model);
        AddCalendarEntry(&phone, cekAnniversary);
        EXPECT_EQ(EditorRecord().Runs, 1);
        EXPECT_EQ(EditorRecord().RepeatingAtRun, repeating) << model;
    }
}

TEST_F(EntryDispatchTest, NothingWithoutAPhoneOrItsCalendar)
{
    AddCalendarEntry(nullptr, cekMeeting);
    TEditorTestPhone noCalendar(EditorModels::S60, false);
    AddCalendarEntry(&noCalendar, cekMeeting);
    AddCalendarEntryAt(&noCalendar, cekTask, DispatchAt(3, 1, 10, 0));
    EditCalendarEntry(&noCalendar, nullptr);
    EXPECT_TRUE(EditorRecord().Calls.isEmpty());
}

TEST_F(EntryDispatchTest, OnlyOkMarksTheCalendar)
{
    for (const auto &[answer, marked] : {std::pair{TEditorRecord::Ok, true}, std::pair{TEditorRecord::Cancel, false},
                                         std::pair{TEditorRecord::Throw, false}}) {
        TEditorTestPhone phone(EditorModels::S60);
        // Puts the calendar into the saved state first, so that an unsaved one afterwards can come
        // only from the dispatch.
        phone.Calendar->SetLoadedFromDisk(true);
        EditorRecord().Answer = answer;
        // In the Throw round exec() raises a runtime_error. The call must still return normally,
        // as an exception passing through would end the test before the checks.
        AddCalendarEntry(&phone, cekMeeting);
        EXPECT_EQ(!phone.Calendar->IsSaved(), marked) << int(answer);
        EXPECT_EQ(phone.Calendar->GetCount(), 0);
    }
}

TEST_F(EntryDispatchTest, AddAtPresetsTheControlsInOrder)
{
    TEditorTestPhone phone(EditorModels::S60);
    AddCalendarEntryAt(&phone, cekMeeting, DispatchAt(3, 1, 10, 7, 45));
    // The type is selected twice, with EntryKind 7 and then 0, before the presets. Start and end
    // both get 10:07:00, the 45 seconds being dropped, and the alarm is five minutes earlier at
    // 10:02. ApplyControls has to follow all presets and precede exec.
    EXPECT_EQ(EditorRecord().Calls,
              QStringList({"Other FormCreate", "FillTypes", "SelectTypeItem 7", "SelectTypeItem 0",
                           "StartDate 2024-03-01", "StartTime 10:07:00", "EndDate 2024-03-01", "EndTime 10:07:00",
                           "AlarmDate 2024-03-01", "AlarmTime 10:02:00", "ApplyControls", "exec"}));
}

TEST_F(EntryDispatchTest, AnAlarmBeforeMidnightStaysOnTheStartDay)
{
    TEditorTestPhone phone(EditorModels::UIQ3);
    // Five minutes before 00:03 is 23:58 of the day before. The time wraps round, but the date
    // control still gets 1 March.
    AddCalendarEntryAt(&phone, cekAppointment, DispatchAt(3, 1, 0, 3));
    EXPECT_TRUE(EditorRecord().Calls.contains(QStringLiteral("AlarmDate 2024-03-01")));
    EXPECT_TRUE(EditorRecord().Calls.contains(QStringLiteral("AlarmTime 23:58:00")));
}

TEST_F(EntryDispatchTest, TheSubjectComesAfterThePresets)
{
    TEditorTestPhone phone(EditorModels::S60);
    AddCalendarEntryWithText(&phone, QStringLiteral("Meeting: Anna"), cekMeeting, DispatchAt(3, 1, 10, 0));
    const QStringList &calls = EditorRecord().Calls;
    ASSERT_GE(calls.size(), 3);
    // The last call is exec, so the subject is looked for one place before it, later than
    // ApplyControls.
    EXPECT_EQ(calls.at(calls.size() - 2), QStringLiteral("Subject Meeting: Anna"));
    EXPECT_LT(calls.indexOf(QStringLiteral("ApplyControls")), calls.size() - 2);
}

TEST_F(EntryDispatchTest, EditTakesTheEntryAndItsKind)
{
    TEditorTestPhone phone(EditorModels::S60);
    std::unique_ptr<T7650CalendarBasicEntry> made = phone.Calendar->CreateEntryByKind(cekMemo);
    made->SetText(QStringLiteral("Conference"));
    // The calendar takes ownership and hands back a plain pointer; `made` is empty from here on.
    T7650CalendarBasicEntry *entry = phone.Calendar->AddEntry(std::move(made));
    ASSERT_NE(entry, nullptr);
    // Comes after AddEntry, so the unsaved state checked below is due to the edit and not to
    // adding the entry.
    phone.Calendar->SetLoadedFromDisk(true);
    EditCalendarEntry(&phone, entry);
    EXPECT_EQ(EditorRecord().Calls, QStringList({"Other FormCreate", "FillTypes", "SelectTypeItem 1", "exec"}));
    // The form holds the very entry of the calendar, while its working copy already carries the
    // text. The count of 1 below shows that editing adds no second entry.
    EXPECT_EQ(EditorRecord().EntryAtRun, entry);
    EXPECT_EQ(EditorRecord().KindAtRun, cekMemo);
    EXPECT_EQ(EditorRecord().WorkTextAtRun, QStringLiteral("Conference"));
    EXPECT_FALSE(phone.Calendar->IsSaved());
    EXPECT_EQ(phone.Calendar->GetCount(), 1);
}

TEST_F(EntryDispatchTest, ATaskIsEditedByTheToDoProcedure)
{
    TEditorTestPhone phone(EditorModels::S60);
    std::unique_ptr<T7650CalendarBasicEntry> made = phone.ToDo->CreateEntryByKind(cekTask);
    T7650CalendarBasicEntry *task = phone.ToDo->AddEntry(std::move(made));
    ASSERT_NE(task, nullptr);
    EditCalendarEntry(&phone, task);
    // A single call in the record means that no calendar editor was created on the way.
    EXPECT_EQ(EditorRecord().Calls, QStringList({"OtherToDo FormCreate"}));
}

TEST_F(EntryDispatchTest, OtherWindowsReachAddWithTextThroughTheShell)
{
    // Registering only offers the hook; ApplyShellServiceHooks then fills the services object.
    // Both must run before the call below, and the assertion keeps an unset hook from being
    // called.
    RegisterCalendarEntryDispatch();
    TShellServices services;
    ApplyShellServiceHooks(services);
    ASSERT_TRUE(bool(services.AddCalendarEntryWithText));
    TEditorTestPhone phone(EditorModels::S60);
    services.AddCalendarEntryWithText(&phone, QStringLiteral("Call 555"), cekMemo,
                                      QDateTime(QDate(2024, 3, 2), QTime(9, 0)));
    EXPECT_TRUE(EditorRecord().Calls.contains(QStringLiteral("Subject Call 555")));
    EXPECT_TRUE(EditorRecord().Calls.contains(QStringLiteral("StartDate 2024-03-02")));
    EXPECT_EQ(EditorRecord().KindAtRun, cekMemo);
}
