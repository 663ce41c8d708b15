// The editors' shared operations on their working copy: the recurrence
// dialog's result, the summary and the seconds dropped from a time.

#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntry.h"
#include "windows/calendaredit/CalEditEntry.h"
#include "windows/calendaredit/Recur.h"

#include "EditorTestPhone.h"
#include "RecordingEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Hour and minute default to zero, so a call with a bare date gives midnight of that day.
TDateTime EditorDay(int year, int month, int day, int hour = 0, int minute = 0)
{
    return EncodeDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Finds a dialog control by its Qt object name, so renaming a control in the form breaks these
// tests at run time, not at compile time. EXPECT is used because gtest's ASSERT macros return void
// and can't stand in a function with a result; the name is printed to show which lookup failed.
template <typename T>
T *RecurChild(TRecurForm &form, const char *name)
{
    T *child = form.findChild<T *>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

class EditEntryFormTest : public ::testing::Test
{
protected:
    // A new meeting of an S60 phone starting at `start`.
    void Open(TDateTime start, int model = EditorModels::S60)
    {
        // The form is created first, then given its phone, a null entry for "new" and the kind.
        // The working copy must exist after these calls, since the dates below are written
        // straight into it.
        phone = std::make_unique<TEditorTestPhone>(model);
        editor = std::make_unique<TRecordingEditor>(QStringLiteral("Other"));
        editor->FormCreate();
        editor->SetPhone(phone.get());
        editor->SetEntry(nullptr);
        editor->SetEntryType(cekMeeting);
        ASSERT_NE(editor->WorkEntry, nullptr);
        // Start and end are the same moment, so the entry has no length and a test has one date to
        // reason about.
        editor->WorkEntry->SetStartDate(start);
        editor->WorkEntry->SetEndDate(start);
    }

    // Runs the recurrence dialog, which `answer` fills and closes.
    void EditRecurrence(std::function<int(TRecurForm &)> answer)
    {
        // The runner is global to the process, so it is taken out again right after the call.
        SetRecurFormRunner(std::move(answer));
        editor->EditRecurrence();
        SetRecurFormRunner({});
    }

    // Clears the runner also for tests that set it themselves or leave early, so that no later
    // test runs a stale answer.
    void TearDown() override { SetRecurFormRunner({}); }

    // Declared before the editor because members are destroyed in reverse order: the editor, which
    // holds a plain pointer to the phone, goes first.
    std::unique_ptr<TEditorTestPhone> phone;
    std::unique_ptr<TRecordingEditor> editor;
};

// The dialog ends "Repeat until" `end`, on the pattern `pattern`.
std::function<int(TRecurForm &)> SaveUntil(const char *pattern, QDate end)
{
    // Captures by value because the lambda runs after SaveUntil has returned. The pattern stays a
    // pointer, so callers must pass text that lives long enough, such as a literal.
    return [pattern, end](TRecurForm &form) {
        RecurChild<QRadioButton>(form, pattern)->click();
        RecurChild<QRadioButton>(form, "rbRepeatUntil")->click();
        RecurChild<QDateEdit>(form, "EditEndDate")->setDate(end);
        return int(QDialog::Accepted);
    };
}

} // namespace

TEST_F(EditEntryFormTest, CancelSwitchesTheRecurrenceOff)
{
    Open(EditorDay(2024, 3, 6, 9, 30));
    // Accepting the dialog untouched is enough to make the entry repeat.
    EditRecurrence([](TRecurForm &) { return int(QDialog::Accepted); });
    EXPECT_TRUE(editor->Repeating);
    EXPECT_FALSE(editor->RecurrenceText().isEmpty());
    // Cancel doesn't restore the recurrence accepted just before; it clears it, and the summary
    // becomes empty with it.
    EditRecurrence([](TRecurForm &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(editor->Repeating);
    EXPECT_TRUE(editor->RecurrenceText().isEmpty());
}

TEST_F(EditEntryFormTest, TheEndStaysBetweenTheStartAnd2100)
{
    Open(EditorDay(2024, 3, 6, 9, 30));
    // 1 March lies before the start on 6 March, so the end is raised to the start of the
    // repetition.
    EditRecurrence(SaveUntil("rbDaily", QDate(2024, 3, 1)));
    EXPECT_EQ(editor->WorkEntry->RepEndDate, editor->WorkEntry->RepStartDate);
    // Only the year is brought down: 1 June 2150 becomes 1 June 2100, not the last day of 2100.
    EditRecurrence(SaveUntil("rbDaily", QDate(2150, 6, 1)));
    EXPECT_EQ(DatePart(editor->WorkEntry->RepEndDate), QDate(2100, 6, 1));
    EXPECT_TRUE(editor->WorkEntry->IsRepeating);
    EXPECT_FALSE(editor->WorkEntry->RepeatForever);
}

TEST_F(EditEntryFormTest, YearlyOnADateMovesTheStartInItsYear)
{
    Open(EditorDay(2024, 3, 6, 9, 30));
    EditRecurrence([](TRecurForm &form) {
        RecurChild<QRadioButton>(form, "rbYearly")->click();
        RecurChild<QSpinBox>(form, "edDayOfMonth2")->setValue(14);
        // The month list counts from zero, so index 6 is July. The start moves from 6 March to 14
        // July 2024 and keeps its 9:30.
        RecurChild<QComboBox>(form, "cbMonthOfYear1")->setCurrentIndex(6);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(DecodeDateTime(editor->WorkEntry->GetStartDate()), QDateTime(QDate(2024, 7, 14), QTime(9, 30)));
    EXPECT_EQ(editor->RecurrenceType, 5);
    // The editor's own rule list and the working copy's list are separate: for a yearly date the
    // first stays empty while the second holds one rule.
    EXPECT_EQ(editor->RecDays.GetCount(), 0);
    EXPECT_EQ(editor->WorkEntry->RecDays.GetCount(), 1);
    EXPECT_EQ(editor->RecurrenceText(), QStringLiteral("Yearly. Every 1 year(s)."));
}

TEST_F(EditEntryFormTest, The29thOfFebruaryStartsInTheNextLeapYear)
{
    Open(EditorDay(2025, 3, 6, 8, 0));
    EditRecurrence([](TRecurForm &form) {
        RecurChild<QRadioButton>(form, "rbYearly")->click();
        // 2025, 2026 and 2027 have no 29 February, so the start moves on to 2028.
        RecurChild<QSpinBox>(form, "edDayOfMonth2")->setValue(29);
        RecurChild<QComboBox>(form, "cbMonthOfYear1")->setCurrentIndex(1);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(DecodeDateTime(editor->WorkEntry->GetStartDate()), QDateTime(QDate(2028, 2, 29), QTime(8, 0)));
}

TEST_F(EditEntryFormTest, WeeklyStartsOnTheFirstOccurrence)
{
    // Wednesday 31 December 2025; the rule is Fridays only.
    Open(EditorDay(2025, 12, 31, 18, 15));
    EditRecurrence([](TRecurForm &form) {
        RecurChild<QRadioButton>(form, "rbWeekly")->click();
        // The dialog opens with the start's weekday ticked, so Wednesday has to be unticked to
        // leave Friday alone. The first Friday after 31 December 2025 is 2 January 2026.
        RecurChild<QCheckBox>(form, "cbWednesday")->setChecked(false);
        RecurChild<QCheckBox>(form, "cbFriday")->setChecked(true);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(DecodeDateTime(editor->WorkEntry->GetStartDate()), QDateTime(QDate(2026, 1, 2), QTime(18, 15)));
    ASSERT_EQ(editor->WorkEntry->RecDays.GetCount(), 1);
    // The rule's year must follow the moved start across the year's end, in both lists.
    EXPECT_EQ(editor->WorkEntry->RecDays.GetDay(0)->Year, 2026);
    EXPECT_EQ(editor->RecDays.GetDay(0)->Year, 2026);
}

TEST_F(EditEntryFormTest, NothingWithoutAWorkingCopy)
{
    TRecordingEditor bare(QStringLiteral("Other"));
    bare.FormCreate();
    // The explicit int is needed because a body that only throws would be deduced as void. Opening
    // the dialog at all would fail the test through the exception.
    SetRecurFormRunner([](TRecurForm &) -> int { throw std::logic_error("must not run"); });
    bare.EditRecurrence();
    EXPECT_FALSE(bare.Repeating);
}

TEST(EditEntryFormTexts, RecurrenceTextByType)
{
    // Types 3 and 4 share a text, as do 5 and 6; type 7 has none and gives an empty string.
    const std::pair<int, const char *> cases[] = {
        {1, "Daily. Every 3 day(s)."},    {2, "Weekly. Every 3 week(s)."}, {3, "Monthly. Every 3 month(s)."},
        {4, "Monthly. Every 3 month(s)."}, {5, "Yearly. Every 3 year(s)."}, {6, "Yearly. Every 3 year(s)."},
        {7, ""}};
    TRecordingEditor editor(QStringLiteral("Other"));
    editor.Repeating = true;
    editor.Interval = 3;
    for (const auto &[type, text] : cases) {
        editor.RecurrenceType = type;
        EXPECT_EQ(editor.RecurrenceText(), QString::fromLatin1(text)) << type;
    }
    // Type 1 has a text, as the first case shows, so the empty result here comes from the switch
    // alone.
    editor.Repeating = false;
    editor.RecurrenceType = 1;
    EXPECT_TRUE(editor.RecurrenceText().isEmpty());
}

TEST(EditEntryFormTexts, TrimSecondsKeepsHourAndMinute)
{
    // 59.999 seconds would round up to 13:46; the expected 13:45 shows that they are cut off. The
    // date goes too: 30 December 1899 is day zero of a TDateTime.
    const TDateTime time = EncodeDateTime(QDate(2024, 5, 2), QTime(13, 45, 59, 999));
    EXPECT_EQ(TrimSeconds(time), EncodeDateTime(QDate(1899, 12, 30), QTime(13, 45)));
}
